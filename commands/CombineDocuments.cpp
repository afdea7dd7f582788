/*
 * Builds one new document out of several by passing each through RTF in memory.
 * CombineSelectedDocuments writes a source into a buffer and pastes it into the new document, one
 * after another; then PointLinksIntoCombined rewrites the hyperlinks between the sources, and last
 * the undo history is cleared. Links are matched by normalised file path, so a source without a
 * file name cannot be a link's destination.
 */
#include "commands/CombineDocuments.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Memory.h"
#include "commands/FileCommandHooks.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "formats/SavingCommands.h"

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kFileScheme = u"file://";

// The link's file as a path; a relative one lies beside the first combined document.
fs::path LinkedFile(std::u16string_view address, const fs::path& folder) {
  // With folder /docs, "sub/../b.rtf" and "/docs/b.rtf" both become /docs/b.rtf, so different
  // spellings of one path compare equal.
  if (address.starts_with(kFileScheme)) address.remove_prefix(kFileScheme.size());
  const fs::path file(address);
  return (file.is_absolute() ? file : folder / file).lexically_normal();
}

bool IsOneOf(const fs::path& file, const std::vector<TDoc*>& documents) {
  return std::ranges::any_of(documents, [&file](const TDoc* doc) {
    return !doc->fileName.empty() && doc->fileName.lexically_normal() == file;
  });
}

// A link to a bookmark of one of the combined documents keeps only the bookmark.
void PointLinksIntoCombined(TDoc& combined, const std::vector<TDoc*>& documents) {
  const fs::path folder = documents.front()->fileName.parent_path();
  // Collected first, so that changing field codes below does not disturb the walk over the
  // document's fields.
  std::vector<TField*> links;
  for (TField* field : combined.RangeObjects())
    if (field->FieldType() == kFieldTypeHyperlink) links.push_back(field);
  for (TField* link : links) {
    THyperlinkTarget target = ParseHyperlinkField(link->text);
    if (target.address.empty() || target.bookmark.empty()) continue;
    if (!IsOneOf(LinkedFile(target.address, folder), documents)) continue;
    target.address.clear();
    (void)PerformOperation(combined, TOperationKind::SetFieldCode, TFieldCodeArgs{link, BuildHyperlinkField(target)});
  }
}

}  // namespace

void CombineSelectedDocuments(const std::vector<TDoc*>& documents) {
  if (documents.empty() || !FileCommandHooks().NewDocument({}, SavingOptions().defaultFormat, false)) return;
  TDoc* combined = DocShell().ActiveDocument();
  // Pasting a source into itself is ruled out here: the active document must not be among those to
  // combine.
  if (combined == nullptr || std::ranges::find(documents, combined) != documents.end()) return;
  for (TDoc* doc : documents) {
    // The main text with its notes: headers and footers stay behind.
    TMemory rtf;
    TDocSavingOptions saving;
    saving.flags = sfCopy | sfNoHeadersFooters;
    saving.format = TDocFormat::Rtf;
    saving.target = &rtf;
    // A document that cannot be written is left out and the others still go in.
    if (!DocumentFiles().WriteToFile(*doc, saving).Ok()) continue;
    TPasteData data;
    data.kind = TPasteKind::RtfBuffer;
    data.command = kCmdPaste;
    data.payload = &rtf;
    (void)PerformOperation(*combined, TOperationKind::Paste, TPasteArgs{&data});
  }
  // Runs once all texts are in, so the links of every pasted source are there to be rewritten.
  PointLinksIntoCombined(*combined, documents);
  combined->History().ClearUndoHistory();
}
