/*
 * Moves the caret or the selection to the previous or next object of the kind kept in
 * GeneralOptions().navigationObjectType. ExecuteBrowseCommand either stores a kind or starts a
 * browse. BrowseToObject hands find, repetitions and overlong sentences to their own tools and
 * sends the other kinds to a search here, after ending header or footer editing. Headings,
 * sections, pages and tables are found by walking outward from the caret or through the
 * paragraphs; the remaining kinds are collected from the document's range objects, sorted and
 * compared with the caret. Where a search finds nothing but the caret already stands on such an
 * object, that place is scrolled into view.
 */
#include "commands/BrowseCommands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/DocView.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "proofing/OverusedWordsWindowModel.h"

namespace {

bool Forward(TBrowseDirection direction) { return direction == TBrowseDirection::Forward; }

bool IsHeadingPar(const TDoc& doc, int32_t par) {
  const TStyle* style = GetParStyle(doc.Par(par));
  return style != nullptr && style->IsHeading();
}

// The paragraphs browsing searches: main text, footnotes and endnotes.
bool IsSearchedPar(const TDoc& doc, int32_t par) { return doc.StoryOfPar(par) != TStory::HeadersFooters; }

// A range is selected and the caret put at its start, because BrowseRangeObject compares the
// starts of objects with the caret on the next browse. The position pos is used only when there is
// no range.
void GoToBrowseTarget(TDoc& doc, const TTextPos& pos, const std::optional<TTextRange>& range, TBrowseDirection direction) {
  if (range) {
    SelectRange(doc, range->start, range->end, sfReplace);
    MoveCaretToSelectionStart(doc);
  } else {
    MoveCaretTo(doc, pos.paragraph, pos.character, -1, cfClearSelection);
  }
  doc.Layout().ScrollToCaret(doc, Forward(direction) ? TScrollMode::ContextBelow : TScrollMode::ContextAbove);
  doc.Layout().Paint(doc, nullptr);
}

void ShowCaret(TDoc& doc) {
  doc.Layout().ScrollToCaret(doc, TScrollMode::NearTop);
  doc.Layout().Paint(doc, nullptr);
}

// Starts at the paragraph next to the caret's, so the caret's own heading is never the target:
// going back from the middle of a heading leads to the heading before it. Hidden headings are
// stepped over. With no further heading, the one under the caret is only scrolled into view.
void BrowseHeading(TDoc& doc, TBrowseDirection direction) {
  const int32_t from = doc.caret.paragraph;
  const int32_t step = Forward(direction) ? 1 : -1;
  for (int32_t par = from + step; par >= 0 && par < doc.ParCount(); par += step) {
    if (!IsSearchedPar(doc, par) || IsParHidden(doc, par) || !IsHeadingPar(doc, par)) continue;
    GoToBrowseTarget(doc, TextPosAt(par, 0), std::nullopt, direction);
    return;
  }
  if (IsHeadingPar(doc, from)) ShowCaret(doc);
}

// The caret's section is looked up by address in the section list, and its neighbour is the
// target. In the first section going back, or the last going forward, there is no target.
void BrowseSection(TDoc& doc, TBrowseDirection direction) {
  const std::vector<TSection*>& sections = doc.Sections();
  const TSection* current = &doc.SectionOfPar(doc.caret.paragraph);
  const auto at = std::find(sections.begin(), sections.end(), current);
  if (at == sections.end()) return;
  const TSection* target = nullptr;
  if (Forward(direction) && at + 1 != sections.end()) target = *(at + 1);
  if (!Forward(direction) && at != sections.begin()) target = *(at - 1);
  int32_t par = doc.caret.paragraph;
  if (target) {
    // Paragraphs of other stories can belong to the target section too, so only one of the main
    // text is taken as its beginning.
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      if (&doc.SectionOfPar(p) != target || doc.StoryOfPar(p) != TStory::Main) continue;
      par = p;
      break;
    }
  } else {
    par = doc.caret.paragraph;
  }
  // Without a target the caret is set to where it already is, which clears the selection and
  // scrolls the caret into view.
  GoToBrowseTarget(doc, TextPosAt(par, target ? 0 : doc.caret.character), std::nullopt, direction);
}

// A box that names no page is taken to be the page itself. FirstLineOfPage only compares the
// result by address; a line without a box gives null and so matches no page.
const TPage* PageOfLine(const TLine& line) {
  if (!line.Box) return nullptr;
  return line.Box->page ? line.Box->page : reinterpret_cast<const TPage*>(line.Box);
}

// The first line of the main text or notes on the page.
std::optional<TTextPos> FirstLineOfPage(TDoc& doc, const TPage* page) {
  // The walk goes by paragraph index and then by line, so a paragraph that runs over from the page
  // before gives its first line on this page, which may start in mid-paragraph.
  for (int32_t par = 0; par < doc.ParCount(); ++par) {
    if (doc.StoryOfPar(par) == TStory::HeadersFooters) continue;
    for (const TLine* line : doc.Par(par).Lines())
      if (PageOfLine(*line) == page) return TTextPos{.paragraph = par, .character = line->FirstChar, .line = line->Index};
  }
  return std::nullopt;
}

// Does nothing in draft view. Pagination comes first because the page list, the caret's page and
// the lines' boxes are all read from its result. The page is located on a copy, which leaves the
// document's caret alone.
void BrowsePage(TDoc& doc, TBrowseDirection direction) {
  if (doc.View().IsDraft()) return;
  doc.Layout().Paginate(doc, 0, INT32_MAX);
  TTextPos caret = doc.caret;
  doc.Layout().LocatePosition(doc, caret);
  std::vector<TPage*>& pages = doc.Pages();
  const int32_t count = static_cast<int32_t>(pages.size());
  // The inner max keeps the clamp's bounds in order when there are no pages. With 5 pages and the
  // caret on page index 4, forward gives 5 and the next line returns.
  int32_t page = std::clamp(caret.page, 0, std::max(count - 1, 0)) + (Forward(direction) ? 1 : -1);
  if (page < 0 || page >= count) return;
  std::optional<TTextPos> target = FirstLineOfPage(doc, pages[static_cast<size_t>(page)]);
  // A page without lines (only a picture, say): one further.
  if (!target) {
    page += Forward(direction) ? 1 : -1;
    if (page < 0 || page >= count) return;
    target = FirstLineOfPage(doc, pages[static_cast<size_t>(page)]);
  }
  // The view scrolls to 10 above the page's top even if no line was found there; the caret then
  // stays where it was.
  if (const auto rect = doc.Layout().GetPageRect(doc, page)) doc.View().ScrollToY(std::max(rect->top - 10, 0));
  if (!target || EditedHeaderFooter(doc)) return;
  MoveCaretTo(doc, target->paragraph, target->character, target->line, cfClearSelection);
  doc.Layout().Paint(doc, nullptr);
}

// Skips the whole table the caret is in: with a table in paragraphs 10 to 20 and the caret in 12,
// forward starts at 21 and backward at 9. Outside a table, an empty range at the caret's paragraph
// makes both loops start at its neighbours.
void BrowseTable(TDoc& doc, TBrowseDirection direction) {
  const int32_t caretPar = doc.caret.paragraph;
  const bool inTable = IsTablePar(doc, caretPar);
  const TTextRange table = inTable ? TableRange(doc, caretPar) : TTextRange{TextPosAt(caretPar, 0), TextPosAt(caretPar, 0)};
  if (Forward(direction)) {
    for (int32_t par = table.end.paragraph + 1; par < doc.ParCount(); ++par) {
      if (!IsSearchedPar(doc, par) || !IsTablePar(doc, par)) continue;
      GoToBrowseTarget(doc, TextPosAt(par, 0), std::nullopt, direction);
      return;
    }
  } else {
    for (int32_t par = table.start.paragraph - 1; par >= 0; --par) {
      if (!IsSearchedPar(doc, par) || !IsTablePar(doc, par)) continue;
      // Going back, the first hit is the last paragraph of a table, so its range is needed to
      // reach the start.
      GoToBrowseTarget(doc, TableRange(doc, par).start, std::nullopt, direction);
      return;
    }
  }
  if (inTable) ShowCaret(doc);
}

// Hyperlinks are fields too but have a kind of their own, so the field kind leaves them out along
// with index entries and symbols.
bool IsOfKind(const TField& field, TBrowseKind kind) {
  switch (kind) {
    case TBrowseKind::Field:
      return field.Kind() == TFieldKind::Field && field.FieldType() != kFieldTypeIndexEntry &&
             field.FieldType() != kFieldTypeSymbol && field.FieldType() != kFieldTypeHyperlink;
    case TBrowseKind::Hyperlink: return field.Kind() == TFieldKind::Field && field.FieldType() == kFieldTypeHyperlink;
    case TBrowseKind::Bookmark: return field.IsVisibleBookmark();
    case TBrowseKind::Footnote:
      return field.Kind() == TFieldKind::NoteReference && field.noteKind == TNoteKind::Footnote;
    case TBrowseKind::Endnote:
      return field.Kind() == TFieldKind::NoteReference && field.noteKind == TNoteKind::Endnote;
    case TBrowseKind::Graphic: return field.Kind() == TFieldKind::ShapeAnchor;
    default: return false;
  }
}

// Fields, hyperlinks, bookmarks, note references and graphics, in document order from the
// caret; the object that is the current selection only shows that the current one is of the kind.
void BrowseRangeObject(TDoc& doc, TBrowseKind kind, TBrowseDirection direction) {
  RefreshFieldList(doc);
  std::vector<TField*> candidates;
  for (TField* field : doc.RangeObjects(kAllRangeObjects)) {
    if (!IsOfKind(*field, kind) || !IsSearchedPar(doc, field->range.start.paragraph)) continue;
    // An empty field has nothing to select. Bookmarks, notes and graphics are not held to this
    // test.
    if (field->Kind() == TFieldKind::Field && IsRangeEmpty(field->range)) continue;
    if (IsParHidden(doc, field->range.start.paragraph)) continue;
    candidates.push_back(field);
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const TField* a, const TField* b) { return ComparePositions(a->range.start, b->range.start) < 0; });
  const bool bookmarks = kind == TBrowseKind::Bookmark;
  const TTextRange current = HasSelection(doc) ? doc.Selection().GetRange(0) : TTextRange{doc.caret, doc.caret};
  // Browsing to a bookmark only places the caret, so the current one is known by its start; other
  // objects get selected and are known by their whole range. Bookmarks that share a start all
  // count as current and are passed together.
  const auto isCurrent = [&](const TField* f) {
    return bookmarks ? SamePos(f->range.start, doc.caret) : SameRange(f->range, current);
  };
  bool currentIsOfKind = false;
  const TField* found = nullptr;
  if (Forward(direction)) {
    for (const TField* f : candidates) {
      if (isCurrent(f)) {
        currentIsOfKind = true;
        continue;
      }
      // An object starting exactly at the caret is accepted going forward: with the caret just
      // before an unselected field, the field is found. Once selected it counts as current, and
      // the next browse moves on. Backward needs a start strictly before the caret.
      if (ComparePositions(f->range.start, doc.caret) >= 0) {
        found = f;
        break;
      }
    }
  } else {
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      if (isCurrent(*it)) {
        currentIsOfKind = true;
        continue;
      }
      if (ComparePositions((*it)->range.start, doc.caret) < 0) {
        found = *it;
        break;
      }
    }
  }
  if (found) {
    if (bookmarks) GoToBrowseTarget(doc, found->range.start, std::nullopt, direction);
    else GoToBrowseTarget(doc, found->range.start, found->range, direction);
    return;
  }
  if (currentIsOfKind) ShowCaret(doc);
}

}  // namespace

TBrowseKind CurrentBrowseKind() {
  // The stored number may lie outside the enum: 15 becomes 12 (Table) and -1 becomes 0 (Find). The
  // upper bound has to follow the last value of TBrowseKind.
  return static_cast<TBrowseKind>(std::clamp(GeneralOptions().navigationObjectType, 0, 12));
}

void BrowseToObject(TDoc& doc, TBrowseDirection direction) {
  TEditCommandHooks& hooks = EditCommandHooks();
  const TBrowseKind kind = CurrentBrowseKind();
  switch (kind) {
    case TBrowseKind::Find:
      // FindOnce takes true for a backward search; when it returns false, the Find command runs
      // instead.
      if (!hooks.FindOnce(!Forward(direction))) ExecuteCommand(kCmdFind);
      return;
    case TBrowseKind::Repetition:
    case TBrowseKind::OverlongSentence:
      ShowOverusedWordsWindow({kind == TBrowseKind::OverlongSentence ? TOverusedPage::Sentences : TOverusedPage::Repetitions,
                               Forward(direction) ? TSearchDirection::Next : TSearchDirection::Previous});
      return;
    default: break;
  }
  // The searches below start from the caret and pass over headers and footers, so editing one is
  // ended first. The kinds handled above return before this and leave it open.
  if (EditedHeaderFooter(doc)) ExecuteCommand(kCmdLeaveHeaderFooter);
  switch (kind) {
    case TBrowseKind::Heading: BrowseHeading(doc, direction); break;
    case TBrowseKind::Section: BrowseSection(doc, direction); break;
    case TBrowseKind::Page: BrowsePage(doc, direction); break;
    case TBrowseKind::Table: BrowseTable(doc, direction); break;
    default: BrowseRangeObject(doc, kind, direction); break;
  }
}

void ExecuteBrowseCommand(TDoc* doc, int32_t id) {
  if (id == kCmdBrowsePrevious || id == kCmdBrowseNext) {
    if (doc) BrowseToObject(*doc, id == kCmdBrowseNext ? TBrowseDirection::Forward : TBrowseDirection::Backward);
    return;
  }
  if (id == kCmdSelectBrowseObject) {
    if (doc) EditCommandHooks().ShowBrowseToolbar(*doc);
    return;
  }
  // Every other id is taken as a choice of kind and needs no document: kCmdBrowseKindFirst + 4
  // stores 4, Page. The number is stored as it comes, and CurrentBrowseKind limits it on reading.
  GeneralOptions().navigationObjectType = id - kCmdBrowseKindFirst;
  EditCommandHooks().HideBrowseToolbar();
}
