#include "document/ops/Paste.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/TableStructure.h"
#include "document/ops/ColumnBlockTargets.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/FloatingShapePaste.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/ListOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/PasteContent.h"
#include "document/ops/PasteSituation.h"
#include "document/ops/PastedContentShaping.h"
#include "document/ops/PastedFormatAdaptation.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/TablePaste.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/Clipboard.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

bool PreferPlainTextPaste = false;
bool SelectPastedText = false;

namespace {

constexpr int kClipboardTimeoutMs = 10000;
constexpr char kNoteMarkMessage[] =
    "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";

// Pastes nested inside other pastes (clips, find and replace) can tell they are nested.
int PasteNesting = 0;
const platform::TClipboardSource* g_pastingClipboard = nullptr;

// The clipboard a paste reads, for its lifetime; a file or buffer pasted inside a clipboard paste
// does not come from the clipboard.
class TPastingClipboard {
 public:
  explicit TPastingClipboard(const platform::TClipboardSource* clip)
      : m_outer(std::exchange(g_pastingClipboard, clip)) {}
  ~TPastingClipboard() { g_pastingClipboard = m_outer; }
  TPastingClipboard(const TPastingClipboard&) = delete;
  TPastingClipboard& operator=(const TPastingClipboard&) = delete;

 private:
  const platform::TClipboardSource* m_outer;
};
class TPasteNesting {
 public:
  TPasteNesting() { ++PasteNesting; }
  ~TPasteNesting() { --PasteNesting; }
  TPasteNesting(const TPasteNesting&) = delete;
  TPasteNesting& operator=(const TPasteNesting&) = delete;
};

class TOpenClipboard {
 public:
  TOpenClipboard() : m_source(platform::ClipboardSource()), m_open(m_source.Open(kClipboardTimeoutMs)) {}
  ~TOpenClipboard() {
    if (m_open) m_source.Close();
  }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;
  bool IsOpen() const { return m_open; }
  platform::TClipboardSource& Source() const { return m_source; }

 private:
  platform::TClipboardSource& m_source;
  bool m_open;
};

bool SelectionHoldsNoteEnd(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (const TField* field : doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::NoteText) continue;
    const TTextRange note = FieldRange(doc, *field);
    TTextPos mark;
    SetTextPos(mark, note.end.paragraph, std::max(0, doc.Par(note.end.paragraph).CharCount() - 1));
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const TTextRange& r = selection.GetRange(i);
      if (!IsRangeEmpty(r) && ComparePositions(r.start, mark) <= 0 && ComparePositions(mark, r.end) < 0) return true;
    }
  }
  return false;
}

void DropSelection(TDoc& doc) {
  doc.Selection().Clear();
  doc.CurrentPostActions().selection->Clear();
}

// Smart spaces go around pasted text under the smart-cut option when it is known to be whole
// words: a file, the clipboard unless the program's own copy says otherwise, an RTF buffer unless
// its drag says otherwise; never a picture, a symbol or a paste that keeps the structure.
uint32_t SmartSpaceFlags(TDoc& doc, const TPasteSituation& situation, const TLoadedContent& content) {
  if (!(EditOptions().flags & kEditSmartCutAndPaste) || doc.Flags().Test(TDocFlag::ReapplyReplacedFormats) ||
      content.picture || situation.structureLocked)
    return 0;
  bool wholeWords = false;
  switch (situation.kind) {
    case TPasteKind::File:
      wholeWords = true;
      break;
    case TPasteKind::Clipboard:
      wholeWords = !(situation.programWord & pwNotWholeWords);
      break;
    case TPasteKind::RtfBuffer:
      wholeWords = !(situation.flags & pdNotWholeWords);
      break;
    case TPasteKind::Symbol:
      break;
  }
  return wholeWords ? uint32_t{ifSmartSpaces} : 0u;
}

// insertFlags: the insertion flags for smart spaces and for selecting the pasted text, or 0.
void PastePlain(TDoc& doc, TLoadedContent& content, uint32_t insertFlags = 0) {
  if (content.format == cfFileGroupDescriptor) {
    THyperlinkTarget target;
    target.address = content.plainText;
    RunOperationMethod(doc, TOperationKind::InsertHyperlink, THyperlinkArgs{BuildHyperlinkField(target), 0, content.plainText});
    return;
  }
  if (content.plain) {
    InsertTextAtCaret(doc, content.plainText, insertFlags);
    return;
  }
  if (doc.Flags().Test(TDocFlag::Pasting)) MovePastedShapesClear(doc, *content.temp);
  if (content.onlyFloatingShapes) {
    PasteFloatingShapes(doc, *content.temp);
    return;
  }
  const TTextPos from = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().GetOuterRange().start;
  const TPasteDestinationFormat destination = CapturePasteDestination(doc, from);
  TMemory buffer;
  ImportDocumentContent(doc, *content.temp, content.parEnds, buffer);
  InsertFragmentAtCaret(doc, buffer, content.parEnds, insertFlags);
  AdaptPastedFormatting(doc, TTextRange{from, doc.CurrentPostActions().caret}, destination, content.picture);
}

// The paragraphs of the work document's main text but its row ends.
std::vector<int32_t> ContentPars(const TDoc& temp) {
  std::vector<int32_t> pars;
  const int32_t last = temp.StoryLastPar(TStory::Main);
  for (int32_t p = temp.StoryFirstPar(TStory::Main); p <= last; ++p)
    if (!IsRowEnd(temp, p)) pars.push_back(p);
  return pars;
}

// The content's lines: the paragraphs of the text (cell paragraphs each a line of their own), or
// the lines of plain text.
std::vector<std::u16string> ContentLines(TLoadedContent& content) {
  std::vector<std::u16string> lines;
  if (content.plain) {
    const std::u16string& text = content.plainText;
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = std::min(text.find_first_of(u"\r\n", start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
    }
    return lines;
  }
  TDoc& temp = *content.temp;
  for (const int32_t p : ContentPars(temp)) {
    std::u16string line;
    temp.Par(p).BuildText(line);
    while (!line.empty() && line.back() < 0x20 && line.back() != u'\t') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The content's paragraphs go one below the other at the caret's horizontal place, each
// without its mark, from the last so that the places found stay valid; empty ones leave their
// line alone.
void PasteColumnBlock(TDoc& doc, TLoadedContent& content) {
  TTextPos start = doc.caret;
  if (!doc.Selection().IsEmpty()) {
    start = doc.Selection().GetOuterRange().start;
    DropSelection(doc);
  }
  if (content.plain) {
    const std::vector<std::u16string> lines = ContentLines(content);
    const std::vector<TTextPos> targets = PrepareColumnBlockTargets(doc, start, static_cast<int32_t>(lines.size()));
    for (size_t k = targets.size(); k-- > 0;) {
      if (lines[k].empty()) continue;
      const TCharProps typing = TypingAttributesAt(doc, targets[k]);
      InsertPlainText(doc, lines[k], targets[k], 0, &typing);
    }
    return;
  }
  TDoc& temp = *content.temp;
  const std::vector<int32_t> pars = ContentPars(temp);
  const std::vector<TTextPos> targets = PrepareColumnBlockTargets(doc, start, static_cast<int32_t>(pars.size()));
  for (size_t k = targets.size(); k-- > 0;)
    if (HasTextBeforeEnd(temp.Par(pars[k]))) PasteCellRange(doc, temp, pars[k], pars[k], targets[k], TLastMark::Dropped);
}

// The pasted rows go in front of the caret's row.
void PasteAsNewRows(TDoc& doc, TLoadedContent& content) {
  const TTextPos at = RowRange(doc, doc.caret.paragraph).start;
  TMemory buffer;
  ImportDocumentContent(doc, *content.temp, content.parEnds, buffer);
  InsertFragment(doc, buffer, at, 0, doc.StoryOfPar(at.paragraph), content.parEnds);
}

// Text pasted into a cell stays in it: tables in the content become paragraphs, and in a cell
// every paragraph becomes a cell paragraph. From a row end the text goes to the end of the row's
// last cell.
void PasteAsCellContents(TDoc& doc, TLoadedContent& content) {
  TDoc& temp = *content.temp;
  if (!content.plain) content.parEnds = std::max(0, content.parEnds - FlattenTables(temp));
  if (!content.plain && IsTablePar(doc, doc.caret.paragraph)) {
    const int32_t last = temp.StoryLastPar(TStory::Main);
    for (int32_t p = temp.StoryFirstPar(TStory::Main); p <= last; ++p) SetParProp(temp.Par(p).Format(), ppInTable, 1);
  }
  if (doc.Selection().IsEmpty() && IsRowEnd(doc, doc.caret.paragraph) && doc.caret.paragraph > 0) {
    const int32_t lastCellPar = doc.caret.paragraph - 1;
    doc.caret = TextPosAt(lastCellPar, std::max(0, doc.Par(lastCellPar).CharCount() - 1));
  }
  PastePlain(doc, content);
}

// The content is loaded anew for every range, since a paste consumes it. A range in one table
// takes it cell by cell, in each cell's text without its cell-end mark.
void PasteIntoEveryRange(TDoc& doc, const platform::TClipboardSource* clip, const TPasteData& request, bool plain,
                         const TCompoundFragment& selection) {
  const TFlagGuard waits(doc.Flags(), TDocFlag::TableRepairWaits);
  const TFlagGuard cellEnds(doc.Flags(), TDocFlag::CellEndsDeletable);
  const auto pasteInto = [&](const TTextRange& range, bool inCell) {
    TLoadedContent piece;
    piece.plain = plain;
    ReadPasteData(doc, clip, request, piece);
    if (!piece.ok) return false;
    doc.Selection().SetRange(range.start.paragraph, range.start.character, range.end.paragraph, range.end.character);
    doc.caret = range.end;
    if (inCell) PasteAsCellContents(doc, piece);
    else PastePlain(doc, piece);
    return true;
  };
  for (int32_t i = selection.GetCount(); i-- > 0;) {
    const TTextRange range = selection.GetRange(i);
    if (!IsTablePar(doc, range.start.paragraph) || !InSameTable(doc, range.start.paragraph, range.end.paragraph)) {
      if (!pasteInto(range, false)) return;
      continue;
    }
    TFragmentPtr cells = NewCompoundFragmentFromRange(range);
    if (!InSameCell(doc, range.start.paragraph, range.end.paragraph)) {
      cells = SplitFragmentsAtRows(doc, *cells);
      ExpandFragmentsToCells(doc, *cells);
    }
    for (int32_t k = cells->GetCount(); k-- > 0;) {
      TTextRange cell = cells->GetRange(k);
      if (IsRowEnd(doc, cell.start.paragraph) || IsMergedContinuationCell(doc, cell.start.paragraph)) continue;
      // The cell keeps its end mark.
      if (EndsCell(doc, cell.end.paragraph) && cell.end.character >= doc.Par(cell.end.paragraph).CharCount())
        cell.end.character = doc.Par(cell.end.paragraph).CharCount() - 1;
      if (ComparePositions(cell.end, cell.start) < 0) cell.end = cell.start;
      if (!pasteInto(cell, true)) return;
    }
  }
}

// Each paragraph of the content, tables flattened and tab-separated values split, is one value
// for the selected cells.
void PasteValues(TDoc& doc, TLoadedContent& content, const TCompoundFragment& selection) {
  // Values take on nothing of the cells they fill.
  const TEditFlagsScope values(0, kEditFlagPreparedInsertion);
  TDoc& temp = *content.temp;
  const int32_t first = temp.StoryFirstPar(TStory::Main);
  if (content.plain && temp.StoryLastPar(TStory::Main) == first && !HasTextBeforeEnd(temp.Par(first)))
    FillWithPlainText(temp, content.plainText);
  FlattenTables(temp);
  SplitTabbedParagraphs(temp);
  PasteValuesIntoCells(doc, temp, selection);
}

// A pasted symbol takes its font; in a symbol font a SYMBOL field keeps its code and font.
void AdaptPastedSymbol(TDoc& doc, const TPasteData& data, const TLoadedContent& content) {
  if (data.symbolFont.empty()) return;
  const TTextPos end = doc.CurrentPostActions().caret;
  const TTextPos start = TextPosAt(end.paragraph, end.character - static_cast<int32_t>(content.plainText.size()));
  if (start.character < 0) return;
  const TTextRange range{start, end};
  const TRegFont& font = FontManager().FindOrAddFont(data.symbolFont, kDefaultCharset);
  TCharProps props;
  props.fill(kUnsetProp);
  props[cpFont] = static_cast<int32_t>(font.Handle);
  FormatCharacterRange(doc, range, props);
  if (!font.IsSymbol) return;
  std::unique_ptr<TField> field = CreateField(kFieldTypeSymbol);
  field->text = BuildSymbolField(static_cast<int32_t>(data.symbolCode), data.symbolFont);
  InsertFieldAt(doc, std::move(field), range.start, range.end, TMarkPlacement::Inside);
}

// The types of the fields a prepared insertion brings: their results describe the document they
// came from until they are updated where they land.
TFieldTypeSet PastedFieldTypes(const TDoc& temp) {
  TFieldTypeSet types;
  if ((ProgramEditFlags & kEditFlagPreparedInsertion) == 0) return types;
  for (const TField* field : temp.RangeObjects())
    if (field->Kind() == TFieldKind::Field && UpdatableFieldTypes().test(field->FieldType()))
      types.set(field->FieldType());
  return types;
}

void UpdatePastedFields(TDoc& doc, TStory story, const TFieldTypeSet& types) {
  if (types.none() || doc.Window() == nullptr || doc.History().IsRecordingSuspended()) return;
  const int32_t last = doc.StoryLastPar(story);
  TTextRange range;
  SetTextRange(range, doc.StoryFirstPar(story), 0, last, doc.Par(last).CharCount());
  const TFlagGuard noRulers(doc.Flags(), TDocFlag::UpdateRulersAfterScroll, false);
  UpdateFields(doc, nullptr, &range, types);
}

// Runs the chosen command with the loaded content. request is what was loaded, so that a
// command that consumes the content for each range can load it again.
void ApplyPaste(TDoc& doc, const TPasteData& request, const platform::TClipboardSource* clip,
                const TPasteSituation& situation, TLoadedContent& content) {
  content.onlyFloatingShapes = situation.onlyFloatingShapes;
  const TPasteDecision decision = ChoosePasteCommand(situation);
  // The cell-wise commands work on the selection that is dropped before they run.
  const TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  if (!situation.structureLocked &&
      ((request.flags & pdAtCaretOnly) || (decision.command != kCmdPaste && decision.command != kCmdPasteAsEnvironment &&
                                           decision.command != kCmdPasteColumnBlock)))
    DropSelection(doc);
  const int32_t caretPar = doc.caret.paragraph;
  const TStory caretStory = doc.StoryOfPar(caretPar);
  const TFieldTypeSet fieldTypes = content.plain ? TFieldTypeSet{} : PastedFieldTypes(*content.temp);
  // Rows and cells go into a table only from a content that starts with one.
  const bool tableIntoTable = situation.caretInTable && !content.plain && content.temp->ParCount() > 0 &&
                              IsTablePar(*content.temp, content.temp->StoryFirstPar(TStory::Main));
  {
    // Pasting inserts, whatever the insert mode: overtype would take the text after the caret.
    const TFlagGuard noOvertype(doc.Flags(), TDocFlag::NoOvertype);
    // Plain text from the clipboard takes the clipboard's language rather than the keyboard's.
    std::optional<TFlagGuard> fromClipboard;
    if (request.kind == TPasteKind::Clipboard && content.plain)
      fromClipboard.emplace(doc.Flags(), TDocFlag::TextFromClipboard);
    switch (decision.command) {
      case kCmdPasteAsNewRows:
        PasteAsNewRows(doc, content);
        break;
      case kCmdPasteAsCellContents:
        PasteAsCellContents(doc, content);
        break;
      case kCmdPasteAsNewColumns:
        if (tableIntoTable)
          PasteAsNewColumns(doc, *content.temp);
        else
          PasteAsCellContents(doc, content);
        break;
      case kCmdPasteCells:
        if (tableIntoTable)
          PasteCells(doc, *content.temp);
        else
          PasteAsCellContents(doc, content);
        break;
      case kCmdPasteOverCells:
        PasteOverCells(doc, *content.temp, *selection);
        break;
      case kCmdPasteEveryRange:
        PasteIntoEveryRange(doc, clip, request, content.plain, *selection);
        break;
      case kCmdPasteValuesIntoCells:
        PasteValues(doc, content, *selection);
        break;
      case kCmdPasteColumnBlock:
        PasteColumnBlock(doc, content);
        break;
      default:
        PastePlain(doc, content,
                   SmartSpaceFlags(doc, situation, content) |
                       ((request.flags & pdSelectPasted) ? uint32_t{ifSelectInserted} : 0u));
        break;
    }
  }
  MergePastedLists(doc);
  if (request.kind == TPasteKind::Symbol) AdaptPastedSymbol(doc, request, content);
  MergePastedLists(doc);
  const bool rowsChanged = decision.command == kCmdPasteAsNewRows || decision.command == kCmdPasteAsNewColumns ||
                           decision.command == kCmdPasteCells;
  if (!situation.structureLocked && (rowsChanged || decision.repairTable) && caretPar < doc.ParCount())
    EditingHooks().FixUpTable(doc, caretPar);
  if (!situation.structureLocked) UpdatePastedFields(doc, caretStory, fieldTypes);
}

bool PasteMethod(TDoc& doc, const TOperationArgs& args) {
  const TPasteData* data = std::get<TPasteArgs>(args).data;
  return data && Paste(doc, *data);
}

// The caret's typing attributes before the symbol went in; the symbol's font must not stay
// with the text typed after it.
std::optional<TCharProps>& NotedTypingAttributes() {
  static std::optional<TCharProps> noted;
  return noted;
}

bool InsertSymbolMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertSymbolArgs>(args);
  NotedTypingAttributes() = doc.typingAttrs;
  return InsertSymbol(doc, static_cast<char32_t>(a.character), a.fontName);
}

// The typing attributes noted before the symbol are given back to the caret, chained to the
// symbol's operation.
void RestoreTypingAttributesAfterSymbol(TDoc& doc, const TOperationArgs&, bool) {
  const std::optional<TCharProps> noted = std::exchange(NotedTypingAttributes(), std::nullopt);
  if (!noted) return;
  TDocumentOptions& options = DocumentOptions();
  const bool formatWithoutSelection = std::exchange(options.formatWithoutSelection, false);
  const TFlagGuard noWord(doc.Flags(), TDocFlag::FormatWordAtCaret, false);
  doc.nameOverride = unInsertSymbol;
  try {
    PerformOperation(doc, TOperationKind::FormatCharacters,
                     TFormatCharactersArgs{{.fragments = &doc.Selection(), .range = nullptr}, &*noted, 0});
  } catch (...) {
    options.formatWithoutSelection = formatWithoutSelection;
    throw;
  }
  options.formatWithoutSelection = formatWithoutSelection;
  ChainLastOperation(doc);
}

}  // namespace

void GetAvailableSpaceAtCaret(TDoc& doc, int32_t& width, int32_t& height) {
  const TPageSettings& page = doc.PageSectionOfPar(doc.caret.paragraph).pageSettings;
  width = page.textWidth > 0 ? page.textWidth : page.pageWidth - page.marginLeft - page.marginRight;
  height = page.pageHeight - page.marginTop - page.marginBottom;
  TPar& par = doc.Par(doc.caret.paragraph);
  if (!IsPlaced(par)) return;
  // A column wrapped to the window says nothing of the printed page.
  if (doc.View().ViewMode() == TViewMode::DraftWrapped && !IsTablePar(doc, doc.caret.paragraph)) return;
  for (const TBox* box = par.Lines().front()->Box; box != nullptr && box->kind != TBoxKind::Page; box = box->parent) {
    if (box->kind == TBoxKind::Cell || box->HasFlag(bfColumn)) {
      width = box->InnerWidth();
      return;
    }
  }
}

bool Paste(TDoc& doc, const TPasteData& in) {
  TPasteData data = in;
  if (SelectPastedText) data.flags |= pdSelectPasted;
  const TPasteNesting nesting;
  if (!(data.flags & pdAtCaretOnly) && SelectionHoldsNoteEnd(doc)) {
    ShowInfo(kNoteMarkMessage);
    return false;
  }
  std::optional<TOpenClipboard> clipboard;
  const platform::TClipboardSource* clip = nullptr;
  if (data.kind == TPasteKind::Clipboard) {
    clipboard.emplace();
    if (!clipboard->IsOpen()) return false;
    clip = &clipboard->Source();
  }
  const TPastingClipboard pasting(clip);
  uint32_t format = data.format;
  if (clip && (format == cfFileDrop || (format == cfAuto && clip->HasFiles()))) {
    if (doc.Flags().Test(TDocFlag::PasteKeepsStructure)) return false;
    const uint32_t before = doc.History().LastOperationId();
    PasteHooks().insertDroppedFiles(doc, clip->Files());
    // Files that went in nowhere were not pasted; a bitmap beside them still may be.
    if (doc.History().LastOperationId() != before) return true;
    if (format != cfAuto || !clip->HasImage()) return false;
    format = cfBitmap;
  }
  TPasteData request = data;
  request.format = format;
  TLoadedContent content;
  if (!LoadPasteContent(doc, clip, request, content)) return false;
  const TPasteSituation situation = DescribePaste(doc, data, content, clip ? clip->ProgramWord().value_or(0) : 0);
  ApplyPaste(doc, request, clip, situation, content);
  return true;
}

const platform::TClipboardSource* PastingClipboard() { return g_pastingClipboard; }

bool InsertFile(TDoc& doc, const std::filesystem::path& path, int32_t formatCode) {
  TPasteData data;
  data.kind = TPasteKind::File;
  data.text = platform::Utf8ToUtf16(path.string());
  data.value = formatCode;
  return PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data});
}

bool InsertSymbol(TDoc& doc, char32_t code, std::u16string_view fontName) {
  TPasteData data;
  data.kind = TPasteKind::Symbol;
  data.symbolCode = code;
  data.symbolFont = fontName;
  const TFlagGuard inserting(doc.Flags(), TDocFlag::InsertingSymbol);
  return Paste(doc, data);
}

TPasteHooks& PasteHooks() {
  static TPasteHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(PasteHooks);

void InstallPasteOperationMethods() {
  SetOperationMethods(TOperationKind::Paste, {.method = PasteMethod});
  SetOperationMethods(TOperationKind::InsertSymbol,
                      {.method = InsertSymbolMethod, .afterCommit = RestoreTypingAttributesAfterSymbol});
}
