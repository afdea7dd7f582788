#pragma once
// The file a document keeps open for its life, read-write and locked against other writers
// (others may read). A save closes it, puts the new file in its place and opens that again.

#include <filesystem>

class TDoc;

// Opens the document's file for reading and writing, others allowed to read; false when it
// cannot be opened or another holds it. An already open handle is closed first.
[[nodiscard]] bool OpenFileHandle(TDoc& doc, const std::filesystem::path& path);
// Closes the document's file and forgets it; nothing when there is none.
void CloseFileHandle(TDoc& doc);
bool HasFileHandle(const TDoc& doc);
