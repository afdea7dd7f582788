/*
 * Builds or modifies a document's index and marks the entries that feed it. The commands prepare
 * field codes, let the user edit them in a dialog where one applies, and pass them to
 * PerformOperation, which makes the change. IndexAutoMark gathers its texts and codes from a table
 * in a chosen document and joins NewIndexEntry's "Mark All" path in MarkAll. The range-object list
 * is refreshed before it is read, because operations add and remove fields. The code for the next
 * new index is shared through RememberedIndexCode.
 */
#include "commands/IndexCommands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <set>
#include <vector>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "commands/FileCommandHooks.h"
#include "commands/IndexEntryDialog.h"
#include "commands/RangeObjectCommands.h"
#include "commands/ReferenceDialogHooks.h"
#include "commands/WindowCommands.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/OpenFileDialog.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMsgIndexExists =
    "This document already contains an index.\r\rClick \"Yes\" to modify the selected index.\r\rClick \"No\" to create a new "
    "index.";
constexpr std::string_view kMsgEntriesAdded = "New entries added: %d";
constexpr std::string_view kMsgNoTwoColumnTable = "The \"%s\" document doesn't contain a two-column table.";

// Strips spaces and tabs from both ends: "\t cat " has first 2 and last 4, so three characters
// remain. Text made of blanks alone returns early, since substr would throw on npos.
std::u16string Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string_view::npos) return {};
  const size_t last = text.find_last_not_of(u" \t");
  return std::u16string(text.substr(first, last - first + 1));
}

// Returns the first INDEX field in list order, or null when there is none. The list can hold other
// kinds of range objects, so the kind is tested before the field type.
TField* FirstIndexOfDocument(TDoc& doc) {
  RefreshFieldList(doc);
  for (TField* field : doc.RangeObjects(kAllRangeObjects))
    if (field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeIndex) return field;
  return nullptr;
}

// The Index dialog edits the code; false when cancelled. remembered: the code a new index leaves
// for the next one.
bool AskIndexCode(TDoc& doc, std::u16string& code, std::u16string& remembered, bool outsideTable) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Index";
  prompt.choices = {"OK", "Cancel"};
  prompt.option = outsideTable ? "Columns" : "";
  prompt.value = platform::Utf16ToUtf8(code);
  // Set only when the installed dialog was confirmed; it then carries both the edited code and the
  // code to remember. Otherwise the text of the prompt's answer serves as both.
  std::optional<std::pair<std::u16string, std::u16string>> fromWindow;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer shown;
    std::u16string edited = code;
    std::u16string kept;
    if (!ReferenceDialogs().index || !ReferenceDialogs().index(doc, edited, kept, outsideTable)) return shown;
    fromWindow.emplace(std::move(edited), std::move(kept));
    shown.choice = 0;
    return shown;
  });
  if (answer.choice != 0) return false;
  code = fromWindow ? fromWindow->first : platform::Utf8ToUtf16(answer.value);
  remembered = fromWindow ? fromWindow->second : code;
  return true;
}

std::u16string XeCode(std::u16string_view text) { return u"XE \"" + EscapeFieldArgument(text) + u"\""; }

size_t IndexEntryCount(TDoc& doc) {
  RefreshFieldList(doc);
  return doc.RangeObjects(kIndexEntryList).size();
}

// Marks every occurrence of each text and reports how many entries that added.
void MarkAll(TDoc& doc, std::vector<std::u16string> texts, std::vector<std::u16string> codes) {
  // The operation's own result is dropped, so the number comes from counting entries before and
  // after: 12 and then 15 reports 3. The comparison below keeps the unsigned subtraction from
  // wrapping if the count fell.
  const size_t before = IndexEntryCount(doc);
  (void)PerformOperation(doc, TOperationKind::MarkAllIndexEntries, TMarkAllIndexEntriesArgs{std::move(texts), std::move(codes)});
  const size_t after = IndexEntryCount(doc);
  ShowInfoFmtInt(kMsgEntriesAdded, static_cast<int>(after > before ? after - before : 0));
}

// A paragraph's text without its mark.
std::u16string ParagraphText(TDoc& doc, int32_t par) {
  // The mark is the last character, so a count of 5 gives a span of 4; max keeps a count of 0 from
  // becoming a length of -1.
  return GetRangeText(doc, TTextSpan{par, 0, std::max(0, doc.Par(par).CharCount() - 1)}, 0);
}

struct TConcordanceRow {
  std::vector<std::u16string> cells;
};

// The rows of the table that starts at the paragraph, with each cell's trimmed text.
std::vector<TConcordanceRow> ReadTableRows(TDoc& doc, int32_t first, int32_t last) {
  std::vector<TConcordanceRow> rows;
  TConcordanceRow row;
  std::u16string cell;
  // The walk ends at the first paragraph outside this table. A row is stored only when its row-end
  // paragraph is reached.
  for (int32_t par = first; par <= last && IsTablePar(doc, par) && InSameTable(doc, first, par); ++par) {
    if (IsRowEnd(doc, par)) {
      rows.push_back(std::move(row));
      row = {};
      continue;
    }
    // A cell may hold several paragraphs, joined with a space: "red" and "fox" become "red fox".
    // Empty paragraphs at the start of a cell add none.
    if (!cell.empty()) cell += u' ';
    cell += ParagraphText(doc, par);
    if (EndsCell(doc, par)) {
      row.cells.push_back(Trimmed(cell));
      cell.clear();
    }
  }
  return rows;
}

// The first table of the main text and notes whose first row has two cells; empty when none.
std::vector<TConcordanceRow> FindConcordance(TDoc& doc) {
  // A negative result means there are no endnotes, and the scan then runs to the last paragraph of
  // the document.
  const int32_t last = doc.StoryLastPar(TStory::Endnotes) >= 0 ? doc.StoryLastPar(TStory::Endnotes) : doc.ParCount() - 1;
  for (int32_t par = 0; par <= last && par < doc.ParCount(); ++par) {
    if (doc.StoryOfPar(par) == TStory::HeadersFooters || !IsTablePar(doc, par) || !StartsRow(doc, par)) continue;
    // A row preceded by a paragraph of the same table is not the table's first, so each table is
    // read once, from its top.
    if (par > 0 && InSameTable(doc, par - 1, par)) continue;
    std::vector<TConcordanceRow> rows = ReadTableRows(doc, par, last);
    // Only the first row decides. Later rows with another number of cells stay in the result, and
    // IndexAutoMark passes over them.
    if (!rows.empty() && rows.front().cells.size() == 2) return rows;
  }
  return {};
}

// Compares the files themselves, so two spellings of one path match. With the error code, a
// missing file counts as no match instead of throwing.
TDoc* OpenDocumentAt(const fs::path& path) {
  std::error_code error;
  for (TDoc* doc : WindowCommandHooks().Documents())
    if (!doc->fileName.empty() && fs::equivalent(doc->fileName, path, error)) return doc;
  return nullptr;
}

}  // namespace

// Hands out a reference to one static string, so that EditIndex can overwrite it for the whole
// program. The starting code asks for two columns.
std::u16string& RememberedIndexCode() {
  static std::u16string code = u"INDEX \\c \"2\"";
  return code;
}

void EditIndex(TDoc& doc, TIndexSource source, TIndexDialog dialog) {
  // Fills doc.selectionObjects, which the Selection branch reads next.
  ClassifySelectionObjects(doc, kAnyFieldType);
  TField* index = nullptr;
  if (source == TIndexSource::Selection) {
    if (doc.selectionObjects.indexes.empty()) return;
    index = doc.selectionObjects.indexes.front();
  } else {
    const TTextPos start = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().Current().start;
    index = FindInnermostField(doc, start, nullptr, nullptr, kFieldTypeIndex);
    if (index == nullptr) {
      if (TField* existing = FirstIndexOfDocument(doc)) {
        // The existing index is scrolled into view and selected so that the user sees which one
        // the question means. The old caret is kept for the answers No and Cancel.
        const TTextPos caret = doc.caret;
        doc.caret = FieldRange(doc, *existing).start;
        doc.Layout().ScrollToCaret(doc, TScrollMode::NearTop);
        SelectRangeObjects(doc, {existing});
        const int answer = ShowMessageBox(kMsgIndexExists, TMessageKind::Confirmation, kMbYes | kMbNo | kMbCancel);
        if (answer == kResultYes) {
          index = existing;
        } else {
          // Any answer but Yes puts the caret back and leaves nothing selected. After No, index is
          // still null, so the code below starts from the remembered one.
          doc.Selection().Clear();
          doc.caret = caret;
          SelectionChanged(doc);
          if (answer != kResultNo) return;
        }
      }
    }
  }
  std::u16string code = index != nullptr ? index->text : RememberedIndexCode();
  std::u16string remembered = code;
  if (dialog == TIndexDialog::Show && !AskIndexCode(doc, code, remembered, !IsTablePar(doc, doc.caret.paragraph))) return;
  // Modifying an index leaves the remembered code alone. With the dialog skipped, remembered still
  // equals the stored code and the assignment changes nothing.
  if (index == nullptr) RememberedIndexCode() = remembered;
  (void)PerformOperation(doc, TOperationKind::BuildIndex, TBuildIndexArgs{code});
}

void NewIndexEntry(TDoc& doc) {
  std::u16string text;
  const TTextRange selected = doc.Selection().IsEmpty() ? TTextRange{doc.caret, doc.caret} : doc.Selection().Current();
  // Only a selection within one paragraph supplies the text: characters 4 to 9 give a span of
  // length 5. Otherwise the word at the caret is used.
  if (!IsRangeEmpty(selected) && selected.start.paragraph == selected.end.paragraph) {
    text = GetRangeText(doc, TTextSpan{selected.start.paragraph, selected.start.character, selected.end.character - selected.start.character}, 0);
  } else {
    text = GetRangeText(doc, GetWordAt(doc, doc.caret), 0);
  }
  text = Trimmed(text);
  std::u16string code = XeCode(text);
  switch (ShowIndexEntryDialog(doc, code, TIndexEntryMode::Mark)) {
    case kIndexEntryMarked: {
      RefreshFieldList(doc);
      // A copy of the list as it was; an entry that is not in it after the operation is the new
      // one.
      const std::vector<TField*> before = doc.RangeObjects(kIndexEntryList);
      (void)PerformOperation(doc, TOperationKind::MarkIndexEntry, TIndexEntryArgs{code});
      RefreshFieldList(doc);
      // The new entry becomes the Index page's current one.
      for (const TField* entry : doc.RangeObjects(kIndexEntryList))
        if (std::find(before.begin(), before.end(), entry) == before.end())
          doc.Navigation().boardLists.indexEntries.current = entry->Handle();
      ShellServices().InvalidateUserInterface();
      break;
    }
    // The search uses the original text, while the code carries whatever the user changed in the
    // dialog.
    case kIndexEntryMarkAll: MarkAll(doc, {text}, {code}); break;
    default: break;
  }
}

void IndexAutoMark(TDoc& doc) {
  const TFileDialogText dialogText = FileCommandHooks().FileDialog(TFileDialogKind::OpenDocument);
  platform::TOpenFileRequest request;
  request.title = dialogText.title;
  request.types = OpenFileTypes(dialogText.filter);
  request.typeIndex = 0;
  const auto choice = platform::AskOpenFileNames(request);
  if (!choice || choice->paths.empty()) return;
  const fs::path& path = choice->paths.front();

  // A document that is already open is read as it stands in memory. Otherwise hidden owns the
  // loaded one until the function ends, and source only points to it.
  TDoc* source = OpenDocumentAt(path);
  std::unique_ptr<TDoc> hidden;
  if (source == nullptr) {
    hidden = CreateWindowlessDocument(nullptr);
    TDocOpeningOptions options;
    options.fileName = path;
    if (!hidden->Load(options)) return;
    source = hidden.get();
  }
  std::vector<std::u16string> texts;
  std::vector<std::u16string> codes;
  std::set<std::u16string> seen;
  const std::vector<TConcordanceRow> rows = FindConcordance(*source);
  if (rows.empty()) {
    ShowInfoFmtW(kMsgNoTwoColumnTable, path.u16string());
    return;
  }
  for (const TConcordanceRow& row : rows) {
    if (row.cells.size() != 2 || row.cells[0].empty() || row.cells[1].empty()) continue;
    // The first row for a text wins. The comparison is exact, so "Cat" and "cat" each keep their
    // own row. Both vectors grow together, which pairs text and code by position.
    if (!seen.insert(row.cells[0]).second) continue;
    texts.push_back(row.cells[0]);
    codes.push_back(XeCode(row.cells[1]));
  }
  MarkAll(doc, std::move(texts), std::move(codes));
}
