#pragma once
// Loading a document: opening its file (or taking a memory block), settling the format, running
// the format's reader in a loader context and completing what the reader leaves: the final
// paragraph mark, the stories, the caret, and the file the document keeps open.

#include <string_view>

#include "document/model/DocumentFiles.h"

struct TDocLoadContext;

// Shown when a reader could read only part of a damaged file, which then opens read-only.
constexpr std::string_view kMsgDamagedDocument = "The document is damaged: only part of it could be read.";

// The document files' Load; writing stays with the base class until the writers exist.
class TDocumentLoader : public TDocumentFiles {
 public:
  // Shows its own messages; the result's error says why nothing was loaded.
  [[nodiscard]] TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override;
};

// Installs the program-wide loader behind TDoc::Load (start-up, tools and tests).
void InstallDocumentLoader();

// Opens the options' file into the document's handle, asking the user what to do with a file
// another program holds, opening read-only when writing is refused, and offering Retry when it
// cannot be opened at all. Sets OpenedPath (and the copy's path). False when the user gave up.
[[nodiscard]] bool OpenDocumentFile(TDocLoadContext& context);
