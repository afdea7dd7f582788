/*
 * Changes section formats, break kinds, note options, page numbers and document properties in ways
 * that can be undone. The sub-operations hold the new values and exchange them with the
 * document's, so that afterwards they hold the old ones and the same exchange leads back. The free
 * functions build such sub-operations and leave caret and selection in the post-actions.
 * ApplySettings goes further: it opens an operation of its own, turns a scope into target ranges,
 * inserting section breaks where needed, applies the settings to each and commits. The last
 * function registers the dispatcher's entry points.
 */
#include "document/ops/SectionOperations.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocShell.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/SectionQueries.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/AssignSectOperation.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/PageSettingsOperation.h"
#include "document/ops/Refresh.h"
#include "document/ops/SameAsPrevious.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

// The section is found through the break its last paragraph carries. Callers must expect null,
// which a paragraph number outside the document gives too.
TSection* SectionEndingAt(TDoc& doc, int32_t par) {
  if (par < 0 || par >= doc.ParCount()) return nullptr;
  return SectionHandles().Lookup(doc.Par(par).GetSectionBreak());
}

// Caret where it is with line hint 0, selection as it is.
void KeepCaretAndSelection(TDoc& doc) {
  TPostActions& post = doc.CurrentPostActions();
  post.caret = doc.caret;
  post.caret.line = 0;
  post.selection->Assign(doc.Selection());
}

// The sections over firstPar..lastPar, from the first paragraph's section on.
std::vector<TSection*> SectionsOverPars(TDoc& doc, int32_t firstPar, int32_t lastPar) {
  std::vector<TSection*> found;
  const auto& sections = doc.Sections();
  auto it = std::find(sections.begin(), sections.end(), &doc.SectionOfPar(firstPar));
  // A section belongs when it starts no later than lastPar. With sections over paragraphs 0 to 4,
  // 5 to 9 and 10 to 14, the paragraphs 6 to 10 give the second and the third.
  for (; it != sections.end() && (*it)->firstPar <= lastPar; ++it) found.push_back(*it);
  return found;
}

// Fills the unset parts of the given format from the section's own, so that one request can be
// applied to sections that differ. The column count decides which of the two formats is the base,
// and the other values are then settled one by one.
TSectionFormat MergedSectionFormat(TDoc& doc, const TSection& section, const TSectionFormat& given) {
  const TSectionFormat& own = section.format;
  TSectionFormat merged = given.columnCount != kUnsetProp ? given : own;
  // Column widths are worked out against the page settings of the page section that holds this
  // section's first paragraph.
  const TPageSettings& settings = doc.PageSectionOfPar(section.firstPar).pageSettings;
  if (given.equalWidth == kUnsetByte) {
    merged.equalWidth = own.equalWidth;
  } else if (given.equalWidth == kEqualWidthIfEqual) {
    // Equal widths survive only where the section already has several equal columns. Three equal
    // columns keep 1, while a single column or uneven ones get 0 and explicit widths.
    if (own.columnCount < 2 || own.equalWidth != 1) {
      merged.equalWidth = 0;
      MakeColumnWidthsExplicit(merged, settings);
    } else {
      merged.equalWidth = 1;
    }
  } else {
    merged.equalWidth = given.equalWidth;
    // Equal columns made unequal without a new count need widths written out, since the section
    // may have relied on the equal division until now. When a count is given, the widths that come
    // with it are used.
    if (given.columnCount == kUnsetProp && given.equalWidth == 0 && own.equalWidth == 1)
      MakeColumnWidthsExplicit(merged, settings);
  }
  merged.lineBetween = given.lineBetween == kUnsetByte ? own.lineBetween : given.lineBetween;
  if (static_cast<uint8_t>(given.breakType) == kKeepBreak) merged.breakType = own.breakType;
  return merged;
}

// Page settings that make sections start on a new page when they differ.
bool SamePageLayout(const TPageSettings& a, const TPageSettings& b) {
  return a.pageWidth == b.pageWidth && a.pageHeight == b.pageHeight && a.orientation == b.orientation &&
         a.marginLeft == b.marginLeft && a.marginRight == b.marginRight && a.marginTop == b.marginTop &&
         a.marginBottom == b.marginBottom && a.headerDistance == b.headerDistance &&
         a.footerDistance == b.footerDistance && a.differentFirstPage == b.differentFirstPage;
}

TTextPos StoryEnd(TDoc& doc, TStory story) {
  const int32_t last = doc.StoryLastPar(story);
  TTextPos pos;
  // The position is one past the last character: in a last paragraph of 12 characters it is
  // character 12.
  SetTextPos(pos, last, doc.Par(last).CharCount());
  return pos;
}

TTextRange WholeMainText(TDoc& doc) {
  TTextRange range;
  MakeTextRange(range, TTextPos{}, StoryEnd(doc, TStory::Main));
  return range;
}

bool IsSectionStart(TDoc& doc, const TTextPos& at) {
  return at.character == 0 && doc.SectionOfPar(at.paragraph).firstPar == at.paragraph;
}

// The target of one range of the scope; breaks are inserted where the scope needs them.
TTextRange ScopeTarget(TDoc& doc, TApplyTo scope, const TTextRange& selected) {
  switch (scope) {
    case TApplyTo::WholeDocument: return WholeMainText(doc);
    case TApplyTo::ThisPointForward: {
      TTextPos at = doc.caret;
      // On success InsertSectionBreakAt leaves the caret at the start of the new section, and the
      // target begins there. If a section already starts here it returns false and the caret's own
      // position serves.
      if (InsertSectionBreakAt(doc, at)) SetParStartPos(at, doc.caret.paragraph);
      TTextRange range;
      MakeTextRange(range, at, StoryEnd(doc, TStory::Main));
      return range;
    }
    case TApplyTo::SelectedText: {
      TTextRange range = selected;
      const int32_t countBefore = doc.ParCount();
      // The end is handled first, because a break at the start would move the paragraph that the
      // end position names.
      InsertSectionBreakAt(doc, range.end);
      if (InsertSectionBreakAt(doc, range.start)) {
        // The paragraphs after the first break moved down by those it made.
        const int32_t added = doc.ParCount() - countBefore;
        SetParStartPos(range.start, doc.caret.paragraph);
        range.end.paragraph += added;
      }
      doc.caret = range.start;
      return range;
    }
    case TApplyTo::ThisSection: {
      TTextRange range;
      // A range at the section's first character is enough, because formats and note options are
      // applied to whole sections found from the range.
      SetCharRange(range, doc.SectionOfPar(doc.caret.paragraph).firstPar, 0);
      return range;
    }
    case TApplyTo::SelectedSections: return selected;
  }
  return selected;
}

// Each kind uses only its own argument. When that pointer is null the target is left unchanged,
// though breaks inserted by ScopeTarget remain.
void ApplyToTarget(TDoc& doc, const TTextRange& target, const TNoteSettings* notes, const TSectionFormat* format,
                   const TPageSettings* settings, TSectionSettingsKind kind, const TLineNumbering* lineNumbering) {
  if (kind == TSectionSettingsKind::SectionFormat && format != nullptr) {
    FormatSections(doc, target, *format);
    return;
  }
  if (kind == TSectionSettingsKind::NoteOptions && notes != nullptr) {
    FormatNotes(doc, target.start.paragraph, target.end.paragraph, notes->footnotes, notes->endnotes,
                notes->footnoteRefFormat, notes->endnoteRefFormat);
    return;
  }
  if (kind != TSectionSettingsKind::PageSettings || settings == nullptr) return;
  const std::vector<TSection*> sections = SectionsOfRange(doc, target);
  // Must be asked before the settings are applied, because afterwards the sections would no longer
  // show that they differed.
  const bool differed = std::any_of(sections.begin(), sections.end(), [settings](const TSection* s) {
    return !SamePageLayout(s->pageSettings, *settings);
  });
  TChangePageSettingsArgs args;
  args.settings = settings;
  args.range = &target;
  RunOperationMethod(doc, TOperationKind::ChangePageSettings, args);
  // Page settings have been run through their operation method by now, inside the operation
  // already open, and line numbering follows for the same target.
  if (lineNumbering != nullptr) ChangeLineNumbering(doc, *lineNumbering, target);
  if (!differed || sections.empty()) return;
  // Page settings cannot change within a page: continuous breaks around the target start pages.
  const auto& all = doc.Sections();
  // A section's break kind describes the break at its own end, so the break in front of the target
  // belongs to the previous section. With sections A, B and C and B as target, the breaks of A and
  // B are the ones turned from continuous to new page.
  const auto first = std::find(all.begin(), all.end(), sections.front());
  if (first != all.begin() && (*std::prev(first))->format.breakType == TSectionBreak::Continuous)
    ChangeSectionBreak(doc, (*std::prev(first))->lastPar, TSectionBreak::NewPage);
  // The document's last section has no section after it to push to a new page, so its break kind
  // is left as it is.
  if (sections.back() != all.back() && sections.back()->format.breakType == TSectionBreak::Continuous)
    ChangeSectionBreak(doc, sections.back()->lastPar, TSectionBreak::NewPage);
}

}  // namespace

// ---- Sub-operations

TFormatSectOperation::TFormatSectOperation(TDoc& doc, std::vector<TSection*> sections, std::vector<TSectionFormat> formats)
    : TSubOperation(doc), m_sections(std::move(sections)), m_formats(std::move(formats)) {}

// Only one of the two value lists is filled by each constructor. The other stays empty, and its
// loop in Undo does not run.
TFormatSectOperation::TFormatSectOperation(TDoc& doc, std::vector<TSection*> sections,
                                           std::vector<TPageNumberSettings> pageNumbers)
    : TSubOperation(doc), m_sections(std::move(sections)), m_pageNumbers(std::move(pageNumbers)) {}

// Running this twice gives back the first state. Ranges are updated first because the first
// section's paragraph is read below, and the sections must be in document order for repagination
// to begin early enough.
void TFormatSectOperation::Undo() {
  m_doc.UpdateSectionRanges();
  for (size_t i = 0; i < m_sections.size() && i < m_formats.size(); ++i) std::swap(m_sections[i]->format, m_formats[i]);
  for (size_t i = 0; i < m_sections.size() && i < m_pageNumbers.size(); ++i) {
    TSection& section = *m_sections[i];
    // The current numbering is saved before it is overwritten. A section starting at 1 with a held
    // start of 5 ends with 5 while the operation holds 1, ready for the way back.
    const TPageNumberSettings current{section.pageNumberFormat, section.pageNumberStart};
    section.pageNumberFormat = m_pageNumbers[i].format;
    section.pageNumberStart = m_pageNumbers[i].start;
    m_pageNumbers[i] = current;
  }
  if (!m_pageNumbers.empty()) m_doc.Flags().Set(TDocFlag::PageFieldsStale);
  m_doc.Flags().Set(TDocFlag::ColumnFitsStale);
  if (!m_sections.empty()) MarkRepaginateFrom(m_doc, m_sections.front()->firstPar);
  SectionFormattingChanged = true;
}

TChangeSectBreakOperation::TChangeSectBreakOperation(TDoc& doc, int32_t par, TSectionBreak kind)
    : TSubOperation(doc), m_par(par), m_kind(kind) {}

void TChangeSectBreakOperation::Undo() {
  // The section is looked up by its last paragraph's number on each run, so that number must mean
  // the same paragraph whenever this is undone or redone.
  TSection* section = SectionEndingAt(m_doc, m_par);
  if (section == nullptr) return;
  // Decided before the swap, while both kinds can still be told apart. Between two kinds that
  // break the page, layout is redone from the break's paragraph only. When either is continuous,
  // the section's own pages can change too, so it is redone from the section's start.
  const bool bothBreakPages = section->format.breakType != TSectionBreak::Continuous && m_kind != TSectionBreak::Continuous;
  std::swap(section->format.breakType, m_kind);
  m_doc.Flags().Set(TDocFlag::SectionRangesStale);
  // The ranges are rebuilt before the section's first paragraph is read in the next line.
  m_doc.UpdateSectionRanges();
  MarkRepaginateFrom(m_doc, bothBreakPages ? m_par : section->firstPar);
  SectionFormattingChanged = true;
}

TFormatNotesOperation::TFormatNotesOperation(TDoc& doc, int32_t firstPar, int32_t lastPar, std::vector<TNoteOptions> footnotes,
                                             std::vector<TNoteOptions> endnotes, const TCharProps& footnoteRefFormat,
                                             const TCharProps& endnoteRefFormat)
    : TSubOperation(doc),
      m_firstPar(firstPar),
      m_lastPar(lastPar),
      m_footnotes(std::move(footnotes)),
      m_endnotes(std::move(endnotes)),
      m_footnoteRefFormat(footnoteRefFormat),
      m_endnoteRefFormat(endnoteRefFormat) {}

// Exchanges only what differs and reports through the changed field whether anything did, which
// FormatNotes uses to decide on recording.
void TFormatNotesOperation::Undo() {
  changed = false;
  // Sections are found again from the paragraph numbers, and the held options are matched to them
  // by position. The sections over these paragraphs must therefore be the same ones in the same
  // order on every run.
  const std::vector<TSection*> sections = SectionsOverPars(m_doc, m_firstPar, m_lastPar);
  bool exchanged = false;
  uint8_t placement = 0;
  for (size_t i = 0; i < sections.size() && i < m_footnotes.size() && i < m_endnotes.size(); ++i) {
    TSection& section = *sections[i];
    if (section.footnotes == m_footnotes[i] && section.endnotes == m_endnotes[i]) continue;
    std::swap(section.footnotes, m_footnotes[i]);
    std::swap(section.endnotes, m_endnotes[i]);
    exchanged = true;
    // The last section exchanged decides the placement that is then given to all sections,
    // including those outside the paragraph range.
    placement = section.endnotes.placement;
  }
  if (exchanged) {
    changed = true;
    MarkRepaginateFrom(m_doc, 0);
    // Where endnotes go is one setting of the whole document.
    for (TSection* section : m_doc.Sections()) section->endnotes.placement = placement;
  }
  // Each reference format is compared before the swap, so that settings equal to the document's do
  // not count as a change.
  if (!SameCharProps(m_footnoteRefFormat, m_doc.footnoteReferenceFormat)) {
    std::swap(m_footnoteRefFormat, m_doc.footnoteReferenceFormat);
    changed = true;
  }
  if (!SameCharProps(m_endnoteRefFormat, m_doc.endnoteReferenceFormat)) {
    std::swap(m_endnoteRefFormat, m_doc.endnoteReferenceFormat);
    changed = true;
  }
  SectionFormattingChanged = true;
}

void TNoteSeparatorOperation::Undo() {
  std::swap(m_separators, m_doc.noteSeparators);
  // The separators belong to the document, not to one section, so layout is redone from the first
  // paragraph.
  MarkRepaginateFrom(m_doc, 0);
}

void TChangeDocPropsOperation::Undo() {
  TDocProps& props = m_doc.properties;
  // These values stay with the document in both directions. Undoing a change of properties must
  // not bring back their earlier state, so they are set aside and restored after the swap.
  const TAutoDocProps kept = props.autoProps;
  std::swap(props, m_props);
  props.autoProps = kept;
  m_doc.Flags().Set(TDocFlag::PageFieldsStale);
}

// ---- Operations

void FormatSections(TDoc& doc, const TTextRange& range, const TSectionFormat& format) {
  std::vector<TSection*> sections = SectionsOfRange(doc, range);
  std::vector<TSectionFormat> formats;
  // Merging section by section keeps what was not given. If only a line between columns is
  // requested, a section with one column and another with three keep their counts.
  for (const TSection* section : sections) formats.push_back(MergedSectionFormat(doc, *section, format));
  Perform(std::make_unique<TFormatSectOperation>(doc, std::move(sections), std::move(formats)));
  KeepCaretAndSelection(doc);
}

void ApplyFirstSectionToMainText(TDoc& doc, const TSectionFormat& format, const TPageSettings& settings) {
  const TTextRange mainText = MainTextRange(doc);
  FormatSections(doc, mainText, format);
  ChangePageSettings(doc, settings, mainText);
}

void SetPageNumbers(TDoc& doc, const TPageNumberSettings& settings) {
  std::vector<TSection*> sections;
  if (doc.Selection().IsEmpty()) sections.push_back(&doc.SectionOfPar(doc.caret.paragraph));
  else sections = SectionsOfFragment(doc, doc.Selection());
  // All sections reached get the same settings, one entry for each, because the sub-operation
  // pairs sections and values by position.
  std::vector<TPageNumberSettings> numbering(sections.size(), settings);
  Perform(std::make_unique<TFormatSectOperation>(doc, std::move(sections), std::move(numbering)));
  KeepCaretAndSelection(doc);
}

namespace {

// The page numbers of the sections new numbering settings reached are brought up to date in the
// same undo step: while a header or footer is edited the section of its page, else those of the
// selection or the caret's.
void UpdatePageFieldsAfterNumbering(TDoc& doc, const TOperationArgs&, bool) {
  doc.UpdateSectionRanges();
  const TSection* first = nullptr;
  const TSection* last = nullptr;
  if (IsEditingHeaderFooter(doc)) {
    // The caret is in the headers and footers story during such editing, so the section comes from
    // the page shown and not from the caret.
    first = last = &SectionOfPage(doc, doc.Navigation().headerFooter.page);
  } else if (!doc.Selection().IsEmpty()) {
    const std::vector<TSection*> sections = SectionsOfFragment(doc, doc.Selection());
    if (sections.empty()) return;
    first = sections.front();
    last = sections.back();
  } else {
    first = last = &doc.SectionOfPar(doc.caret.paragraph);
  }
  TTextRange range;
  // The range stops before the last character of the last section's final paragraph: with 8
  // characters it ends at 7. An empty paragraph gives 0.
  SetTextRange(range, first->firstPar, 0, last->lastPar, std::max(0, doc.Par(last->lastPar).CharCount() - 1));
  TUpdateFieldsArgs update;
  update.range = &range;
  update.fieldTypes.set(kFieldTypePage);
  update.fieldTypes.set(kFieldTypePageRef);
  // Set before the update runs, so that the field update carries the name of the page number
  // change it is chained to.
  doc.nameOverride = unPageNumbers;
  PerformOperation(doc, TOperationKind::UpdateFields, update);
  ChainLastOperation(doc);
}

}  // namespace

void ChangeSectionBreak(TDoc& doc, int32_t par, TSectionBreak kind) {
  const TSection* section = SectionEndingAt(doc, par);
  // An unknown section or an unchanged kind ends here, before anything is recorded and before the
  // post-actions are touched.
  if (section == nullptr || section->format.breakType == kind) return;
  Perform(std::make_unique<TChangeSectBreakOperation>(doc, par, kind));
  TPostActions& post = doc.CurrentPostActions();
  post.caret = doc.caret;
  post.caret.line = 0;
  post.selection->Clear();
}

bool FormatNotes(TDoc& doc, int32_t firstPar, int32_t lastPar, const TNoteOptions& footnotes, const TNoteOptions& endnotes,
                 const TCharProps& footnoteRefFormat, const TCharProps& endnoteRefFormat) {
  const std::vector<TSection*> sections = SectionsOverPars(doc, firstPar, lastPar);
  auto sub = std::make_unique<TFormatNotesOperation>(doc, firstPar, lastPar,
                                                     std::vector<TNoteOptions>(sections.size(), footnotes),
                                                     std::vector<TNoteOptions>(sections.size(), endnotes),
                                                     footnoteRefFormat, endnoteRefFormat);
  // The sub-operation is run directly before it is recorded, because only the run shows whether
  // anything changed. If nothing did, it is dropped here and the history does not see it.
  sub->Redo();
  if (!sub->changed) return false;
  doc.History().AddSubOperation(std::move(sub));
  KeepCaretAndSelection(doc);
  return true;
}

void SetNoteSeparator(TDoc& doc, uint8_t separators) {
  Perform(std::make_unique<TNoteSeparatorOperation>(doc, separators));
  KeepCaretAndSelection(doc);
}

void RemoveSectionBreak(TDoc& doc, TSection& first, TSection& second) {
  doc.UpdateSectionRanges();
  // The section assignment is recorded before the text changes, while the ranges updated above
  // still hold and both sections exist.
  Perform(std::make_unique<TAssignSectOperation>(doc, first, second));
  // A paragraph break in front of the section break leaves it alone in a paragraph of its own,
  // from which it is deleted.
  const int32_t par = std::min(first.lastPar, second.lastPar);
  TTextPos breakAt;
  // The break is the paragraph's last character: in a paragraph of 10 characters it is character
  // 9.
  SetTextPos(breakAt, par, std::max(doc.Par(par).CharCount() - 1, 0));
  doc.caret = breakAt;
  UpdateTypingAttrs(doc, breakAt, true);
  const TTextPos after = InsertPlainText(doc, u"\r", breakAt, 0);
  // The range covers exactly one character, the break that now follows the inserted paragraph
  // mark.
  TTextPos end = after;
  end.character += 1;
  DeleteRange(doc, nullptr, after, dfLeaveNotes, end);
  doc.Flags().Set(TDocFlag::SectionRangesStale);
}

void ChangeDocProps(TDoc& doc, const TDocProps& props) { Perform(std::make_unique<TChangeDocPropsOperation>(doc, props)); }

bool InsertSectionBreakAt(TDoc& doc, TTextPos at) {
  // A position at or past the paragraph's final mark moves to the next paragraph, so that no empty
  // paragraph is split off. In a paragraph of 6 characters, 5 and 6 move on while 4 stays.
  // Character 0 stays too, and so does a position in the main text's last paragraph.
  if (at.paragraph < doc.ParCount() && at.character > 0 && at.character >= doc.Par(at.paragraph).CharCount() - 1 &&
      at.paragraph + 1 <= doc.StoryLastPar(TStory::Main))
    SetParStartPos(at, at.paragraph + 1);
  // No second break is made where a section already starts. The caret has not been moved at this
  // point, and ScopeTarget relies on that.
  if (IsSectionStart(doc, at)) return false;
  const int32_t countBefore = doc.ParCount();
  // The text is built from single characters because it contains a null, at which a plain string
  // literal would be cut short. The break kind travels as the third character.
  const std::u16string text{u'\f', u'\0', static_cast<char16_t>(TSectionBreak::Continuous)};
  UpdateTypingAttrs(doc, at, true);
  InsertPlainText(doc, text, at, ifSectionBreaks);
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.caret = at;
  // The caret moves down by the number of paragraphs gained: if the insertion at paragraph 4 added
  // one, it stands at the start of paragraph 5.
  SetParStartPos(doc.caret, at.paragraph + (doc.ParCount() - countBefore));
  return doc.ParCount() > countBefore;
}

namespace {

// Runs one settings change from opening the operation to committing it. An explicit range is used
// as the target as it stands, and without one the scope is worked out for each selected range.
bool ApplySettings(TDoc& doc, TApplyTo scope, const TTextRange* range, const TNoteSettings* notes,
                   const TSectionFormat* format, const TPageSettings* settings, TSectionSettingsKind kind,
                   const TLineNumbering* lineNumbering) {
  const uint8_t name = kind == TSectionSettingsKind::SectionFormat ? unFormatSections
                       : kind == TSectionSettingsKind::NoteOptions ? unNotes
                                                                   : unChangePageSettings;
  doc.BeginGuardedChange();
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(name);
  // Held in an optional so that recording can be ended before the commit, while the operation is
  // still in use.
  std::optional<TRecordingScope> recording(std::in_place, history);
  // Work is done on a copy, because inserting breaks and placing the caret may alter the
  // document's own selection.
  TFragmentPtr ranges = CloneCompoundFragment(doc.Selection());
  if (scope == TApplyTo::SelectedText) {
    ranges->Normalize();
    doc.Selection().Clear();
  }
  if (range != nullptr) {
    ranges->SetRange(range->start.paragraph, range->start.character, range->end.paragraph, range->end.character);
  } else if (ranges->IsEmpty()) {
    // Without a selection the caret becomes an empty range, so that the loop below still runs
    // once.
    ranges->SetRange(doc.caret.paragraph, doc.caret.character, doc.caret.paragraph, doc.caret.character);
  }
  // The ranges are taken from last to first, so that breaks inserted for a later one do not shift
  // the paragraph numbers of those still to come.
  for (int32_t i = ranges->GetCount() - 1; i >= 0; --i) {
    const TTextRange target = range != nullptr ? *range : ScopeTarget(doc, scope, ranges->GetRange(i));
    ApplyToTarget(doc, target, notes, format, settings, kind, lineNumbering);
  }
  recording.reset();
  const bool changed = CommitWhenRecorded(doc, std::move(op));
  doc.EndGuardedChange();
  return changed;
}

}  // namespace

bool ApplySectionFormatting(TDoc& doc, TApplyTo scope, const TTextRange* range, const TNoteSettings* notes,
                            const TSectionFormat* format, const TPageSettings* settings, TSectionSettingsKind kind) {
  return ApplySettings(doc, scope, range, notes, format, settings, kind, nullptr);
}

bool TogglePageOrientation(TDoc& doc) {
  // Without a dialog to choose from, the scope is the one FillApplyToList returns for page
  // settings.
  const TApplyTo scope = FillApplyToList(doc, nullptr, kPageSettingsScopes);
  // Only the orientation is given: the merge turns each page and keeps the rest.
  TPageSettings turned;
  ClearPageParams(turned);
  // The caret's page section decides for the whole scope: 1 becomes 0 and any other value becomes
  // 1. Sections in the scope thus end up with the same orientation, even if they differed.
  turned.orientation = doc.PageSectionOfPar(doc.caret.paragraph).pageSettings.orientation == 1 ? 0 : 1;
  return ApplySettings(doc, scope, nullptr, nullptr, nullptr, &turned, TSectionSettingsKind::PageSettings, nullptr);
}

bool ApplyPageSettings(TDoc& doc, TApplyTo scope, const TPageSettings& settings, const TLineNumbering& lineNumbering) {
  return ApplySettings(doc, scope, nullptr, nullptr, nullptr, &settings, TSectionSettingsKind::PageSettings, &lineNumbering);
}

// Each method unpacks the argument type that belongs to its kind, so callers must pass exactly
// that type. A missing pointer makes the method return false before it changes anything.
void InstallSectionOperationMethods() {
  SetOperationMethods(TOperationKind::FormatSections, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TFormatSectionsArgs>(args);
                        if (a.format == nullptr) return false;
                        TTextRange range;
                        if (a.range != nullptr) range = *a.range;
                        else MakeTextRange(range, doc.caret, doc.caret);
                        FormatSections(doc, range, *a.format);
                        return true;
                      }});
  SetOperationMethods(TOperationKind::ChangeSectionBreak, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TSectionBreakArgs>(args);
                        // Kinds above 3 are cut to 3 before the cast, so a value of 7 is treated
                        // as 3.
                        ChangeSectionBreak(doc, a.par, static_cast<TSectionBreak>(std::min<uint8_t>(a.breakKind, 3)));
                        return true;
                      }});
  SetOperationMethods(TOperationKind::ToggleSameAsPrevious,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return ToggleSameAsPrevious(doc); }});
  SetOperationMethods(TOperationKind::RemoveSectionBreak, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TRemoveSectionBreakArgs>(args);
                        // Both sections are needed and must differ, as the removal joins one to
                        // the other.
                        if (a.section == nullptr || a.formatFrom == nullptr || a.section == a.formatFrom) return false;
                        RemoveSectionBreak(doc, *a.section, *a.formatFrom);
                        return true;
                      }});
  // The page fields are updated in a separate operation after the commit, which
  // UpdatePageFieldsAfterNumbering chains to this one.
  SetOperationMethods(TOperationKind::SetPageNumbers, {.method =
                                                           [](TDoc& doc, const TOperationArgs& args) {
                                                             const TPageNumberSettings* settings =
                                                                 std::get<TPageNumbersArgs>(args).settings;
                                                             if (settings == nullptr) return false;
                                                             SetPageNumbers(doc, *settings);
                                                             return true;
                                                           },
                                                       .afterCommit = UpdatePageFieldsAfterNumbering});
  SetOperationMethods(TOperationKind::SetNoteSeparator, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        SetNoteSeparator(doc, std::get<TNoteSeparatorArgs>(args).separator);
                        return true;
                      }});
  SetOperationMethods(TOperationKind::ChangeDocProps, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const TDocProps* props = std::get<TDocPropsArgs>(args).props;
                        if (props == nullptr) return false;
                        ChangeDocProps(doc, *props);
                        return true;
                      }});
}
