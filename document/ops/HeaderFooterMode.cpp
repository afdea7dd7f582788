/*
 * Makes empty header and footer containers, switches header and footer editing on and off, and
 * fills the containers with page fields. InsertPageNumbers enters the mode through
 * ToggleHeaderFooterEditing when it is off, which records missing containers as one step, and then
 * records page settings and fields as a second step chained to the first. Both steps go through
 * RecordOperation, which opens an operation, runs the given steps and commits what they recorded.
 * The functions that make styles and containers record into the operation already open, so they
 * must be called inside one.
 */
#include "document/ops/HeaderFooterMode.h"

#include <array>
#include <memory>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/ops/BuiltinStyleImport.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/Operation.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/Refresh.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/SubOperation.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

// Ids of built-in styles, not positions: IndexOfBuiltIn turns them into an index in a document's
// style list.
constexpr int kHeaderStyle = 31;
constexpr int kFooterStyle = 32;

bool IsFooterLink(int link) { return link == hlEvenFooter || link == hlFooter || link == hlFirstFooter; }

}  // namespace

TField* MakeEmptyHeaderContainer(TDoc& doc, int link) {
  // Released from its unique pointer because the text carries the field by handle; the caller must
  // not delete the pointer it gets back.
  TField* container = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  TParFormat format = DefaultParFormat();
  // A negative index means the document lacks the style; the paragraph then takes style 0 and the
  // default character properties.
  const int style = doc.Styles().IndexOfBuiltIn(IsFooterLink(link) ? kFooterStyle : kHeaderStyle);
  SetParProp(format, ppStyle, style < 0 ? 0 : style);
  // Text typed in takes the properties in front of the mark: the style's, not the defaults.
  TCharProps look = DefaultCharProps();
  if (style >= 0) ResolveStyleFormats(doc.Styles()[style], &look, nullptr);
  TMemory text;
  AppendContentToken(text, ttFieldStart, static_cast<int32_t>(container->Handle()));
  AppendCharPropTokens(text, look, &DefaultCharProps());
  AppendContentToken(text, ttSpecialChar, scParagraphMark);
  // The end mark stands behind the paragraph mark but before the paragraph's end, so the container
  // encloses the mark and still closes within its own paragraph.
  AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(container->Handle()));
  AppendParagraphEnd(text, format);
  // Appended as a whole paragraph (headers and footers are the last story): inserted in front of
  // another container, the text would go inside that container's start mark. The insertion
  // takes over the container with its start mark.
  Perform(TInsDelOperation::Insertion(doc, TStory::HeadersFooters, doc.ParCount(), 0, text, TTextObjects::Held));
  return container;
}

bool MakeMissingFirstSectionContainers(TDoc& doc) {
  doc.UpdateSectionRanges();
  TSection& first = *doc.Sections().front();
  // The slots are filled in a copy; the section itself changes through one SetSectionHeaders call
  // after the loop.
  THeaderLinks links = first.headers;
  bool created = false;
  for (int link = 0; link < kHeaderLinkCount; ++link) {
    if (links[static_cast<size_t>(link)] != nullptr) continue;
    // The styles come before the first container because MakeEmptyHeaderContainer looks them up.
    // When no slot is empty, the styles are not touched either.
    if (!created) EnsureHeaderFooterStyles(doc);
    links[static_cast<size_t>(link)] = MakeEmptyHeaderContainer(doc, link);
    created = true;
  }
  if (created) SetSectionHeaders(doc, first, links);
  return created;
}

namespace {

// Runs the steps as one operation; committed (and refreshed) when it recorded something in a
// document with a window. Returns whether it recorded.
template <typename TSteps>
bool RecordOperation(TDoc& doc, uint8_t nameIndex, TSteps steps) {
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(nameIndex);
  // The steps may move caret and selection, so both are kept here and put back afterwards, in the
  // document and in its post actions.
  const TTextPos caret = doc.caret;
  TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  {
    // Recording ends with this block, before the field results are saved and the view is
    // refreshed.
    TRecordingScope recording(history);
    doc.BeginGuardedChange();
    steps();
    doc.EndGuardedChange();
  }
  // An empty operation is dropped here without being committed, so it leaves no undo step.
  if (op->Count() == 0) return false;
  doc.caret = caret;
  doc.Selection().Assign(*selection);
  TPostActions& post = doc.PostActions();
  post.caret = caret;
  post.selection->Assign(*selection);
  // Without a window the operation is not committed, though true still tells that something was
  // recorded. A caller that wants to change the newest history entry has to check for a window
  // first, as InsertPageNumbers does at its end.
  if (doc.Window() == nullptr) return true;
  op->SaveFieldResultsAfter();
  {
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    RefreshAfterOperation(doc);
  }
  history.CommitOperation(std::move(op));
  return true;
}

// A section's page settings, exchanged with the stored ones on every run.
class TPageSettingsOperation : public TSubOperation {
 public:
  TPageSettingsOperation(TDoc& doc, TSection& section, const TPageSettings& settings)
      : TSubOperation(doc), m_section(section), m_settings(settings) {}
  // The swap lets one method serve both directions: m_settings holds the new settings before the
  // first run, the old ones after it, and the new ones again after an undo.
  void Undo() override {
    std::swap(m_section.pageSettings, m_settings);
    m_doc.Flags().Set(TDocFlag::SectionRangesStale);
  }

 private:
  // Held by reference, so the section has to outlive this step in the undo history.
  TSection& m_section;
  TPageSettings m_settings;
};

// InsertPageNumbers relies on the order: index 0 is the even-page slot, 1 the odd-page slot and 2
// the first page's.
std::array<int, 3> ChosenLinks(TPageNumberPosition position) {
  if (position == TPageNumberPosition::Header) return {hlEvenHeader, hlHeader, hlFirstHeader};
  return {hlEvenFooter, hlFooter, hlFirstFooter};
}

// Every paragraph with text ends in a PAGE field that reaches its last character.
bool HoldsOnlyPageNumbers(TDoc& doc, TField& container) {
  const TTextRange range = FieldRange(doc, container);
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    const int32_t count = doc.Par(p).CharCount();
    // A count of 1 is the paragraph mark alone, so an empty paragraph passes.
    if (count <= 1) continue;
    TTextPos last;
    // Position count - 1 is the paragraph mark, so count - 2 is the last character of the text.
    // "Page 5" with its mark counts 7: position 5 is looked up and the field has to end at 6 or
    // later. Text in front of the field, like "Page ", is accepted.
    SetTextPos(last, p, count - 2);
    TField* page = FieldOfTypeAt(doc, last, kFieldTypePage);
    if (page == nullptr || FieldRange(doc, *page).end.character < count - 1) return false;
  }
  return true;
}

// Empties the container, puts one PAGE field at its start and aligns its paragraphs; a null
// container is passed over.
void PutPageNumber(TDoc& doc, TField* container, int alignment) {
  if (container == nullptr) return;
  TTextRange range = FieldRange(doc, *container);
  // Runs from the last paragraph to the first, so a deletion cannot shift the ones still to come.
  // The range stops before the paragraph mark, which keeps the paragraphs themselves.
  for (int32_t p = range.end.paragraph; p >= range.start.paragraph; --p) {
    const int32_t count = doc.Par(p).CharCount();
    if (count <= 1) continue;
    TTextPos start;
    TTextPos end;
    SetTextPos(start, p, 0);
    SetTextPos(end, p, count - 1);
    DeleteRange(doc, nullptr, start, dfKeepRangeAsIs, end);
  }
  range = FieldRange(doc, *container);
  // InsertFieldOfType is given no position, so the caret has to stand at the start of the
  // container first.
  doc.caret = range.start;
  InsertFieldOfType(doc, kFieldTypePage, u"");
  // The slots besides the alignment stay unset, so the paragraphs keep their style and their other
  // properties.
  TParFormat format = AllUnsetParFormat();
  SetParProp(format, ppAlignment, alignment);
  range = FieldRange(doc, *container);
  FormatParagraphs(doc, nullptr, &range, format);
}

}  // namespace

void EnsureHeaderFooterStyles(TDoc& doc) {
  const int ids[] = {kHeaderStyle, kFooterStyle};
  // Style changes are gathered in info and handed over by one FormatDocumentStyles call at the
  // end, which is left out when nothing was imported.
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  bool changed = false;
  if (const std::shared_ptr<TDoc> formatTemplate = DocShell().FormatTemplate(doc))
    changed = ImportBuiltinStyles(doc, *info, formatTemplate->Styles(), ids, TExistingStyles::Keep);
  std::vector<int> fromDefaults;
  for (const int id : ids)
    if (info->Styles->IndexOfBuiltIn(id) < 0) fromDefaults.push_back(id);
  if (ImportBuiltinStyles(doc, *info, StyleManager().Styles(), fromDefaults, TExistingStyles::Keep)) {
    // The default set's styles get the usual stops of a header line: centre and right margin.
    doc.UpdateSectionRanges();
    // A text width of 9000 gives a centre stop at 4500 and a right stop at 9000.
    const int32_t width = doc.SectionOfPar(0).pageSettings.textWidth;
    TTabTable table;
    table.AddTabStop(width / 2, TTabAlign::Center, TTabLeader::None);
    table.AddTabStop(width, TTabAlign::Right, TTabLeader::None);
    const int32_t tabs = TabManager().InternTable(table);
    // Styles that the document or its template supplied are not in fromDefaults and keep their own
    // tabs.
    for (const int id : fromDefaults)
      if (const int index = info->Styles->IndexOfBuiltIn(id); index >= 0)
        SetParProp((*info->Styles)[index].ParFormat, ppTabTable, tabs);
    changed = true;
  }
  if (changed) FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
}

void ToggleHeaderFooterEditing(TDoc& doc, TField* container, int32_t page, const TTextPos* caret) {
  if (IsEditingHeaderFooter(doc)) {
    LeaveHeaderFooterEditing(doc, caret);
    return;
  }
  const TTextPos saved = doc.caret;
  if (doc.View().PrintPreview()) doc.View().SetPrintPreview(false);
  doc.View().SetViewMode(TViewMode::PrintLayout);
  doc.UpdateSectionRanges();
  TSection& first = *doc.Sections().front();
  RecordOperation(doc, unHeaderFooter, [&] { MakeMissingFirstSectionContainers(doc); });
  // Read after the operation, because the first section's header may only just have been made.
  TField* target = container ? container : first.headers[hlHeader];
  if (target == nullptr) return;
  EditHeaderFooter(doc, *target, page);
  // Set after the switch and from the copy taken at the top, so it is the caret from before the
  // mode was entered.
  doc.Navigation().headerFooter.savedCaret = saved;
}

bool InsertPageNumbers(TDoc& doc, const TPageNumberChoice& choice) {
  doc.UpdateSectionRanges();
  const std::array<int, 3> chosen = ChosenLinks(choice.position);
  // The chosen slots of all sections are checked before anything is recorded, so a refusal leaves
  // no half-done change. First-page containers are checked even when onFirstPage is off.
  for (TSection* section : doc.Sections())
    for (int link : chosen)
      if (TField* container = section->headers[static_cast<size_t>(link)])
        if (!HoldsOnlyPageNumbers(doc, *container)) {
          ShowInfo(kMsgHeadersNotEmpty);
          return false;
        }
  // A changed id after entering the mode shows that containers were made; that step then takes the
  // name of the page number command.
  const uint32_t before = doc.History().LastOperationId();
  if (!IsEditingHeaderFooter(doc)) ToggleHeaderFooterEditing(doc, nullptr, 0);
  const bool created = doc.History().LastOperationId() != before;
  if (created) doc.History().At(doc.History().Count() - 1).nameIndex = unPageNumbers;

  TSection& first = *doc.Sections().front();
  // Left, Center and Right pass straight on as paragraph alignments 0 to 2. Inside and Outside
  // have no such value and become 0 or 2 by page side below.
  const int alignment = static_cast<int>(choice.alignment);
  const bool facing = choice.alignment == TPageNumberAlignment::Inside || choice.alignment == TPageNumberAlignment::Outside;
  // The edited container switches to the chosen kind.
  if (TField* edited = EditedContainer(doc)) {
    const bool editingFooter = edited == first.headers[hlFooter] || edited == first.headers[hlEvenFooter] ||
                               edited == first.headers[hlFirstFooter];
    if (editingFooter != (choice.position == TPageNumberPosition::Footer))
      if (TField* other = first.headers[static_cast<size_t>(chosen[1])])
        EditHeaderFooter(doc, *other, doc.Navigation().headerFooter.page);
  }
  // PutPageNumber moves the caret at each insertion, so the place left by the mode switch is kept
  // and restored at the end of the steps.
  const TTextPos caret = doc.caret;
  const bool recorded = RecordOperation(doc, unPageNumbers, [&] {
    TPageSettings settings = first.pageSettings;
    // Inside and Outside need facing pages; the other alignments leave that setting as it was.
    if (facing) settings.facingPages = 1;
    settings.differentFirstPage = choice.onFirstPage ? 0 : 1;
    if (!(settings == first.pageSettings)) Perform(std::make_unique<TPageSettingsOperation>(doc, first, settings));
    for (TSection* section : doc.Sections()) {
      const THeaderLinks& links = section->headers;
      TField* odd = links[static_cast<size_t>(chosen[1])];
      TField* even = links[static_cast<size_t>(chosen[0])];
      if (facing) {
        const bool inside = choice.alignment == TPageNumberAlignment::Inside;
        // The inner edge is the left one on an odd page and the right one on an even page: Inside
        // gives odd 0 and even 2, Outside the reverse.
        PutPageNumber(doc, odd, inside ? 0 : 2);
        PutPageNumber(doc, even, inside ? 2 : 0);
        continue;
      }
      PutPageNumber(doc, odd, alignment);
      PutPageNumber(doc, even, alignment);
      if (choice.onFirstPage) PutPageNumber(doc, links[static_cast<size_t>(chosen[2])], alignment);
    }
    doc.caret = caret;
  });
  // Made with the containers, it undoes with them.
  if (recorded && created && doc.Window() != nullptr)
    doc.History().At(doc.History().Count() - 1).flags |= ofChained;
  return true;
}
