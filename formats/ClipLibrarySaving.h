#pragma once
// Add To Vavi Dodezoz: the selection saved as a clip file (a document, or a picture when it is
// one picture) inside the Vavi Dodezoz folder.

#include <filesystem>

#include "formats/SavingCommands.h"

class TDoc;

TSaveResult AddToClipLibrary(TDoc& doc);
// The path's folder below the Vavi Dodezoz folder; empty for the folder itself or outside it.
std::filesystem::path ClipSubfolderOf(const std::filesystem::path& path);
