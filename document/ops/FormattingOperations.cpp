/*
 * Turns formatting commands into document changes: character and paragraph formats, font, indent
 * and list-level steps, tabs, language, hyphenation, resets to the style and the format brush.
 * InstallFormattingOperationMethods binds them to operation kinds, whose arguments it unpacks.
 * Most commands first settle a target as a copy of the fragments or range, falling back to the
 * caret. The step commands then split it into runs or groups with equal old values, so that one
 * computed format fits each piece. Character changes end in FormatCharacters, while tabs, language
 * and hyphenation are performed as operation objects.
 */
#include "document/ops/FormattingOperations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/FindHighlights.h"
#include "document/model/DocumentOptions.h"
#include "document/model/LayoutServices.h"
#include "document/ops/ListGallery.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/DocumentSettingOperations.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/FormatTabsOperation.h"
#include "document/ops/ListOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/PageSettingsOperation.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/UndoHistory.h"

namespace {

// A marker rather than a distance: a step down from it gives 0 and a step up gives 340, so nothing
// is ever added to -20 itself.
constexpr int32_t kAutoSpacing = -20;
constexpr int32_t kAutoSpacingUp = 340;
constexpr int32_t kSpacingStep = 60;

// Copies the selection and caret as they stand at the moment of the call, so a command calls it
// after its changes.
void SetPostActionsSelection(TDoc& doc) {
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
}

// The word around the position within its paragraph: the characters about it that break no word.
void WordAround(const TPar& par, int32_t character, int32_t& first, int32_t& end) {
  // Control characters, which lie below the space, end a word without a question to
  // IsWordBreakChar.
  const auto inWord = [&par](int32_t i) {
    const char16_t c = GetParChar(par, i);
    return c >= u' ' && !IsWordBreakChar(par, c, i);
  };
  // The search tests the character before the position going left and the one at it going right,
  // so a position at either edge still finds the word. Between two breaking characters first and
  // end stay equal, which means no word.
  first = character;
  while (first > 0 && inWord(first - 1)) --first;
  end = character;
  while (end < par.CharCount() && inWord(end)) ++end;
}

// What a character format given without a selection applies to: the caret's word or an empty
// paragraph's mark; an empty range when neither.
void ChooseWordAtCaret(TDoc& doc, const TCharProps& props, TCompoundFragment& work) {
  const TTextPos caret = doc.caret;
  const TPar& par = doc.Par(caret.paragraph);
  int32_t first = 0;
  int32_t end = 0;
  WordAround(par, caret.character, first, end);
  // With the flag on and a language among the properties, a caret that touches the word's edge
  // counts as inside; otherwise it needs word characters on both sides. For a word from 3 to 8,
  // carets 3 and 8 qualify only in the first case, carets 4 to 7 in both.
  const bool anywhereInWord = doc.Flags().Test(TDocFlag::FormatWordAtCaret) && props[cpLanguage] != kUnsetProp;
  const bool inside = anywhereInWord ? caret.character >= first && caret.character <= end
                                     : caret.character > first && caret.character < end;
  if (end > first && inside) work.SetRange(caret.paragraph, first, caret.paragraph, end);
  else if (par.CharCount() == 1) work.SetRange(caret.paragraph, 0, caret.paragraph, 1);
}

// The property's value at each character from..to-1 of the paragraph, as runs of one value.
struct TValueRun {
  int32_t first = 0;
  int32_t end = 0;
  int32_t value = 0;
};
std::vector<TValueRun> PropertyRuns(const TPar& par, int32_t property, int32_t from, int32_t to) {
  std::vector<TValueRun> runs;
  // Text ahead of the first token of this property has the default value.
  int32_t value = DefaultCharProps()[property];
  int32_t index = 0;
  const auto add = [&](int32_t count) {
    const int32_t a = std::max(index, from);
    const int32_t b = std::min(index + count, to);
    index += count;
    if (a >= b) return;
    // Tokens of other properties can split the text without changing this value, so touching
    // pieces of equal value are joined into one run.
    if (!runs.empty() && runs.back().end == a && runs.back().value == value) runs.back().end = b;
    else runs.push_back({a, b, value});
  };
  const TMemory& content = par.Content();
  TContentWalker walker(content.Data(), content.Length());
  TContentItem item;
  while (walker.Next(item) && index < to) {
    // Text sizes are in bytes, two for each char16_t. A token of the property changes the value
    // without taking a position, while a token that stands for a character advances the index by
    // one; this keeps the index equal to the paragraph's character positions.
    if (!item.isToken) add(item.size / 2);
    else if (item.token.tag == property) value = item.token.value;
    else if (TokenCountsAsCharacter(item.token.tag)) add(1);
  }
  return runs;
}

// Each run of equal value in the range steps by itself.
void StepRunByRun(TDoc& doc, const TTextRange& range, int32_t property, int32_t step) {
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
    const TPar& par = doc.Par(p);
    const int32_t from = p == range.start.paragraph ? range.start.character : 0;
    const int32_t to = p == range.end.paragraph ? range.end.character : par.CharCount();
    // PropertyRuns hands back its own vector, so the formatting in the loop can change the content
    // without disturbing the iteration. Within the allowed range, runs of size 20 and 24 stepped
    // by -1 become 19 and 23 and keep their difference.
    for (const TValueRun& run : PropertyRuns(par, property, from, to)) {
      TCharProps props = AllUnsetCharProps();
      props[property] = SteppedFontValue(property, run.value, step);
      TTextRange piece;
      SetRangeInPar(piece, p, run.first, run.end);
      FormatCharacters(doc, nullptr, &piece, 0, props);
    }
  }
}

// Reads a property for arithmetic: kUnsetProp is a marker and must not enter a sum.
int32_t ParPropOr(const TParFormat& format, int n, int32_t fallback) {
  const int32_t value = GetParProp(format, n);
  return value == kUnsetProp ? fallback : value;
}

bool IsListStep(TParagraphStep action) {
  return action == TParagraphStep::ListLevelDown || action == TParagraphStep::ListLevelUp;
}

// Two paragraphs go into one step group when they share what the action looks at.
bool SameStepKey(const TParFormat& a, const TParFormat& b, TParagraphStep action) {
  const auto same = [&](std::initializer_list<int> props) {
    for (int n : props)
      if (GetParProp(a, n) != GetParProp(b, n)) return false;
    return true;
  };
  // For indents and spacing these are the properties that IndentOrSpacingStep computes from. If it
  // came to use another one, that property would have to be compared here too, or later paragraphs
  // of a group would get a value worked out from the first one's.
  switch (action) {
    case TParagraphStep::LeftIndent:
    case TParagraphStep::LeftIndentKeepFirstLine: return same({ppLeftIndent, ppFirstIndent});
    case TParagraphStep::SpaceBeforeDown:
    case TParagraphStep::SpaceBeforeUp: return same({ppSpaceBefore});
    case TParagraphStep::SpaceAfterDown:
    case TParagraphStep::SpaceAfterUp: return same({ppSpaceAfter});
    default: return same({ppList, ppListLevel});
  }
}

// The indent or spacing change of a group, computed from its first paragraph's format.
TParFormat IndentOrSpacingStep(const TParFormat& old, const TPageSettings& page, TParagraphStep action, int32_t step) {
  TParFormat format = AllUnsetParFormat();
  const int32_t left = ParPropOr(old, ppLeftIndent, 0);
  const int32_t first = ParPropOr(old, ppFirstIndent, 0);
  // Wide margins can make this negative, which the upper bounds for the indents allow for.
  const int32_t textWidth = page.pageWidth - page.marginLeft - page.marginRight;
  const int32_t spaceLimit = page.pageHeight * 4 / 10;
  const auto spacing = [&](int n) { return ParPropOr(old, n, 0); };
  switch (action) {
    case TParagraphStep::LeftIndent: {
      // A hanging first line never moves left of the margin.
      const int32_t lowest = first < 0 ? -first : 0;
      // With left 400, first -300 and step -200 the sum of 200 is raised to 300, which puts the
      // first line exactly at 0. The upper bound is never below the lowest value, so a narrow text
      // width cannot pull the paragraph back under it.
      SetParProp(format, ppLeftIndent, std::min(std::max(left + step, lowest), std::max(textWidth, lowest)));
      SetParProp(format, ppFirstIndent, first);
      break;
    }
    case TParagraphStep::LeftIndentKeepFirstLine: {
      // std::clamp requires a lower bound that does not exceed the upper one, hence the max with 0
      // for a negative text width.
      const int32_t newLeft = std::clamp(left + step, 0, std::max(textWidth, 0));
      SetParProp(format, ppLeftIndent, newLeft);
      // The first line stays where it is, at left plus first: left 720, first 0 and step 360 give
      // left 1080 and first -360.
      SetParProp(format, ppFirstIndent, left + first - newLeft);
      break;
    }
    case TParagraphStep::SpaceBeforeDown:
    case TParagraphStep::SpaceAfterDown: {
      const int n = action == TParagraphStep::SpaceBeforeDown ? ppSpaceBefore : ppSpaceAfter;
      const int32_t value = spacing(n);
      // The marker falls straight to 0; ordinary values stop there, so 100 goes to 40 and 40 to 0.
      SetParProp(format, n, value == kAutoSpacing ? 0 : std::max(0, value - kSpacingStep));
      break;
    }
    case TParagraphStep::SpaceBeforeUp:
    case TParagraphStep::SpaceAfterUp: {
      const int n = action == TParagraphStep::SpaceBeforeUp ? ppSpaceBefore : ppSpaceAfter;
      const int32_t value = spacing(n);
      const int32_t raised = value == kAutoSpacing ? kAutoSpacingUp : value + kSpacingStep;
      // The limit, four tenths of the page height, applies after the raise: on a page 15840 high
      // it is 6336, so 6300 becomes 6336 and not 6360.
      SetParProp(format, n, std::min(raised, spaceLimit));
      break;
    }
    default:
      break;
  }
  return format;
}

// A single-level list going down a level becomes the default gallery's multilevel list of its
// kind, with this list's level 0 and levels stepped 360 twips from the paragraph's indents.
void MakeMultilevel(TDoc& doc, TAutoList& list, const TParFormat& par) {
  std::unique_ptr<TAutoList> gallery = GetDefaultGalleryList(list.GetListKind());
  // Without a gallery list of this kind the list stays single-level, and the caller carries on
  // with it as it is.
  if (!gallery) return;
  gallery->levels[0] = list.levels[0];
  const int32_t left = ParPropOr(par, ppLeftIndent, 0);
  const int32_t first = ParPropOr(par, ppFirstIndent, 0);
  // Level 0 is included, so the indents copied with it give way to the paragraph's. With a left
  // indent of 720, levels 0, 1 and 2 get 720, 1080 and 1440.
  for (int n = 0; n < kListLevelCount; ++n) {
    SetParProp(gallery->levels[n].parFormat, ppLeftIndent, left + n * 360);
    SetParProp(gallery->levels[n].parFormat, ppFirstIndent, first);
  }
  ChangeListFormat(doc, list, *gallery);
}

// The list-level step of a group whose style links no list: the level moves by one, the unset
// attributes come from the new level, and the indents that every paragraph of the document at
// that level shares.
TParFormat ListLevelStep(TDoc& doc, const TParFormat& old, TParagraphStep action) {
  TParFormat format = AllUnsetParFormat();
  const auto handle = static_cast<THandle>(GetParProp(old, ppList));
  TAutoList* list = AutoListHandles().Lookup(handle);
  const int32_t level = ParPropOr(old, ppListLevel, 0) + (action == TParagraphStep::ListLevelUp ? 1 : -1);
  SetParProp(format, ppListLevel, level);
  if (!list) return format;
  // The list has to gain its levels before the effective level is read below, or the attributes
  // would come from the single-level list.
  if (list->IsSingleLevel() && level > 0) MakeMultilevel(doc, *list, old);
  // Only unset properties are filled, so the level set above survives. Style and list are unset
  // again afterwards, because the step leaves both as the paragraphs have them.
  FillUnsetParProps(format, list->EffectiveLevel(level).parFormat);
  SetParProp(format, ppStyle, kUnsetProp);
  SetParProp(format, ppList, kUnsetProp);
  std::optional<std::pair<int32_t, int32_t>> shared;
  bool allSame = true;
  // The group's own paragraphs still have the old level and take no part. The scan stops at the
  // first pair of indents that differs; then, or when no paragraph has the new level, the indents
  // filled in from the list level remain.
  for (int32_t p = 0; p < doc.ParCount() && allSame; ++p) {
    const TParFormat& f = doc.Par(p).Format();
    if (static_cast<THandle>(GetParProp(f, ppList)) != handle || ParPropOr(f, ppListLevel, 0) != level) continue;
    const std::pair<int32_t, int32_t> indents{GetParProp(f, ppFirstIndent), GetParProp(f, ppLeftIndent)};
    if (!shared) shared = indents;
    else allSame = *shared == indents;
  }
  if (shared && allSame) {
    SetParProp(format, ppFirstIndent, shared->first);
    SetParProp(format, ppLeftIndent, shared->second);
  }
  return format;
}

// The first paragraphs of sections, which step groups do not cross.
std::set<int32_t> SectionStarts(TDoc& doc) {
  // The section ranges are brought up to date first, since firstPar is read from them.
  doc.UpdateSectionRanges();
  std::set<int32_t> starts;
  for (const TSection* section : doc.Sections()) starts.insert(section->firstPar);
  return starts;
}

// Works out one change from the group's first paragraph and applies it to all of them. Indent and
// spacing steps always end in paragraph formatting, whereas a list step can instead switch the
// group to another style or leave it untouched.
void StepGroup(TDoc& doc, int32_t first, int32_t last, TParagraphStep action, int32_t step) {
  const TParFormat& old = doc.Par(first).Format();
  TTextRange group;
  SetTextRange(group, first, 0, last, doc.Par(last).CharCount());
  if (!IsListStep(action)) {
    // The last paragraph's section can speak for the group, because indent and spacing groups stop
    // before a section start.
    const TParFormat format = IndentOrSpacingStep(old, doc.PageSectionOfPar(last).pageSettings, action, step);
    FormatParagraphs(doc, nullptr, &group, format);
    return;
  }
  const auto handle = static_cast<THandle>(GetParProp(old, ppList));
  const int32_t level = ParPropOr(old, ppListLevel, 0);
  // Levels run from 0 to kListLevelCount - 1. A step past either end leaves the group unchanged,
  // as does a handle that finds no list.
  const bool atEdge = action == TParagraphStep::ListLevelDown ? level <= 0 : level >= kListLevelCount - 1;
  if (!AutoListHandles().Lookup(handle) || atEdge) return;
  const TStyle* style = GetParStyle(doc.Par(first));
  if (style && style->HasList()) {
    // Styles that link a list carry their levels: the style of the next level takes over.
    const int32_t styleLevel = ParPropOr(style->ParFormat, ppListLevel, 0);
    const int next = doc.Styles().FindListStyle(handle, styleLevel + (action == TParagraphStep::ListLevelUp ? 1 : -1));
    // A negative index means that no style was found for the neighbouring level, and the group
    // keeps its style and level.
    if (next >= 0) ApplyStyle(doc, nullptr, &group, nullptr, nullptr, TApplyFormats::Yes, next);
    return;
  }
  FormatParagraphs(doc, nullptr, &group, ListLevelStep(doc, old, action));
}

// The brush's row formats over the cells of the selection: the i-th row takes brush row i, the
// last brush row repeating, and each selected cell its brush cell likewise.
void BrushTableRows(TDoc& doc, const TFormatBrush& brush, TCompoundFragment& target) {
  // The start paragraph of each range stands for one cell below, so the fragments are widened to
  // cells first.
  ExpandFragmentsToCells(doc, target);
  const bool wholeRows = brush.kind == 2 || brush.kind == 3;
  TFormatRowsInfo info;
  std::vector<std::vector<int32_t>> columns;  // the selected cells of each row
  for (int32_t i = 0; i < target.GetCount(); ++i) {
    const int32_t par = target.GetRange(i).start.paragraph;
    TTableRow* row = RowProps(doc, par);
    if (!row) continue;
    // Rows, NewRows and columns share the index r, in the order the rows are first met. NewRows
    // starts from the row's present format, so whatever the brush does not paint keeps its value.
    const auto found = std::find(info.Rows.begin(), info.Rows.end(), row);
    const size_t r = static_cast<size_t>(found - info.Rows.begin());
    if (found == info.Rows.end()) {
      info.Rows.push_back(row);
      info.NewRows.push_back(row->format);
      columns.emplace_back();
    }
    columns[r].push_back(CellColumn(doc, par));
  }
  if (info.Rows.empty()) return;
  for (size_t r = 0; r < info.Rows.size(); ++r) {
    // The brush needs at least one row, or the subtraction wraps around; ApplyFormatBrush checks
    // this before the call. Two brush rows over four selected rows are used as 0, 1, 1, 1.
    const TRowFormat& from = brush.rows[std::min(r, brush.rows.size() - 1)];
    TRowFormat& to = info.NewRows[r];
    if (wholeRows) {
      to.alignment = from.alignment;
      to.leftEdge = from.leftEdge;
      to.paddings = from.paddings;
      to.keepTogether = from.keepTogether;
      to.headerRow = from.headerRow;
    }
    if (from.cellCount <= 0) continue;
    for (size_t j = 0; j < columns[r].size(); ++j) {
      // The index j counts the selected cells of the row, not its columns: a selection that begins
      // in column 2 still starts with brush cell 0. With three brush cells, the fourth and later
      // selected cells take brush cell 2.
      const TCellFormat& cell = from.cells[std::min<size_t>(j, static_cast<size_t>(std::min(from.cellCount, kMaxTableCells)) - 1)];
      const int32_t column = columns[r][j];
      // A merged brush cell paints nothing, so the table cell opposite it keeps its format.
      if (cell.merged || column < 0 || column >= kMaxTableCells) continue;
      TCellFormat& painted = to.cells[static_cast<size_t>(column)];
      painted.paddings = cell.paddings;
      painted.verticalAlignment = cell.verticalAlignment;
      painted.borders = cell.borders;
      painted.shading = cell.shading;
      painted.working[0] = cell.working[0];
      painted.working[1] = cell.working[1];
    }
  }
  info.Par = TableRange(doc, target.GetRange(0).start.paragraph).start.paragraph;
  FormatRows(doc, info);
}

}  // namespace

// Has two outcomes. With a target, each of its ranges is formatted and the selection and caret go
// to the post actions; without one, the properties go into the typing attributes and the pending
// typing format, and no text changes.
void FormatCharacters(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, uint8_t options,
                      const TCharProps& given) {
  TCharProps props = given;
  ResolveExclusiveCharProps(props);
  // A request with nothing set ends here, before it can touch the typing attributes or the Find
  // matches.
  if (std::all_of(props.begin(), props.end(), [](int32_t v) { return v == kUnsetProp; })) return;
  TDocStateFlags& flags = doc.Flags();
  TFragmentPtr work = FormatWorkingCopy(fragments, range);
  // The caret's word is tried only when the option or the document flag asks for it, and the
  // working copy can still be empty afterwards.
  if (work->IsEmpty() && (DocumentOptions().formatWithoutSelection || flags.Test(TDocFlag::FormatWordAtCaret)))
    ChooseWordAtCaret(doc, props, *work);
  if (work->IsEmpty()) {
    ApplyCharProps(doc.typingAttrs, props);
    ApplyCharProps(PendingTypingFormat(doc), props);
    if (flags.Test(TDocFlag::UpdateRulersAfterScroll)) flags.Set(TDocFlag::TypingAttributesChanged);
    // Formatting at the caret ends the highlighting of the Find page's matches.
    doc.Navigation().find.matches->SetCount(0);
    return;
  }
  // Changed typing attributes supply only what the caller left unset, so the given values win.
  if (flags.Test(TDocFlag::TypingAttributesChanged)) FillUnsetCharProps(props, doc.typingAttrs);
  for (int32_t i = 0; i < work->GetCount(); ++i) FormatCharacterRange(doc, work->GetRange(i), props);
  TPostActions& post = doc.CurrentPostActions();
  if (options & fcoClearSelection) post.selection->Clear();
  else post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
}

// For cpSize the step is read in several ways: exactly -2000 or 2000 moves to the neighbouring
// size of the list, a step between them is added, and one above 2000 is a percentage with 2000
// added. The other two properties add the step. An unset old value starts from the default,
// results pass through CharPropInRange, and a property without a case comes back unchanged.
int32_t SteppedFontValue(int32_t property, int32_t oldValue, int32_t step) {
  if (oldValue == kUnsetProp) oldValue = DefaultCharProps()[property];
  switch (property) {
    case cpSize: {
      constexpr int32_t kNextSize = 2000;
      const std::vector<int32_t>& sizes = DocumentOptions().fontSizeList;
      int32_t value = oldValue;
      if (step == -kNextSize) {
        // The last smaller size wins, so the list must be in ascending order, as upper_bound below
        // also requires. With sizes 16, 20 and 24, an old value of 20 goes down to 16 or up to 24;
        // past either end of the list it stays as it is.
        for (int32_t size : sizes)
          if (size < oldValue) value = size;
      } else if (step == kNextSize) {
        const auto next = std::upper_bound(sizes.begin(), sizes.end(), oldValue);
        if (next != sizes.end()) value = *next;
      } else if (step > -kNextSize && step < kNextSize) {
        value = oldValue + step;
      } else {
        // A step of 2150 means 150 percent, so 20 becomes 30.
        value = static_cast<int32_t>(std::lround(static_cast<double>(oldValue) * (step - kNextSize) / 100.0));
      }
      return CharPropInRange(cpSize, value);
    }
    case cpSpacing: {
      // An odd spacing moves to the even value away from zero before the step.
      const int32_t even = static_cast<int32_t>(std::lround(oldValue / 2.0)) * 2;
      return CharPropInRange(cpSpacing, even + step);
    }
    case cpVerticalOffset: return CharPropInRange(cpVerticalOffset, oldValue + step);
    default: return oldValue;
  }
}

// Steps from the typing attributes when nothing is selected. Otherwise it uses the value common to
// the whole selection where there is one, which needs one call for each range, and goes run by run
// where there is none.
void StepFontProperty(TDoc& doc, int32_t property, int32_t step) {
  if (property != cpSize && property != cpSpacing && property != cpVerticalOffset) return;
  TFragmentPtr selection = FormatWorkingCopy(&doc.Selection(), nullptr);
  if (selection->IsEmpty()) {
    TCharProps props = AllUnsetCharProps();
    props[property] = SteppedFontValue(property, doc.typingAttrs[property], step);
    FormatCharacters(doc, nullptr, nullptr, 0, props);
    return;
  }
  TCharProps common;
  GetCommonCharFormat(doc, *selection, common);
  for (int32_t i = 0; i < selection->GetCount(); ++i) {
    const TTextRange& range = selection->GetRange(i);
    if (IsRangeEmpty(range)) continue;
    // The common value covers all ranges together, so two ranges that are uniform in themselves
    // but differ from each other also take this path.
    if (common[property] == kUnsetProp) {
      StepRunByRun(doc, range, property, step);
      continue;
    }
    TCharProps props = AllUnsetCharProps();
    props[property] = SteppedFontValue(property, common[property], step);
    // A value that its limits hold in place steps to itself, and the call is left out.
    if (props[property] != common[property]) FormatCharacters(doc, nullptr, &range, 0, props);
  }
}

// Lowers the size of each run of the main text by 1 and lays the document out again, until the
// number of pages changes or all the text has size 2. Only the first ending returns true.
bool ShrinkPageCount(TDoc& doc) {
  TLayoutServices& layout = doc.Layout();
  // The page count compared in the loop must come from a complete layout, so the document is
  // paginated to its end first.
  layout.Paginate(doc, 0, INT32_MAX);
  // Both guards last until the function returns, so restoring the selection at the end also runs
  // under them.
  TFlagGuard quiet(doc.Flags(), {TDocFlag::QuietSelectionChange, TDocFlag::KeepClientSize});
  TFlagGuard noRulerUpdate(doc.Flags(), TDocFlag::UpdateRulersAfterScroll, false);
  TFragmentPtr saved = CloneCompoundFragment(doc.Selection());
  bool succeeded = false;
  for (;;) {
    const TTextRange main = MainTextRange(doc);
    doc.Selection().SetRange(main.start.paragraph, main.start.character, main.end.paragraph, main.end.character);
    TCharProps common;
    GetCommonCharFormat(doc, main, common);
    // Mixed sizes give an unset common value, so the loop goes on until the whole main text is at
    // 2.
    if (common[cpSize] == 2) {
      // Nothing is left to shrink: the whole attempt is taken back.
      if (TOperation* op = doc.History().CurrentOperation()) {
        // The undo has to come before the clearing, which drops the recorded steps it works from.
        // The pagination that follows replaces the layout made with the shrunken text.
        op->Undo();
        op->ClearSubOperations();
      }
      layout.Paginate(doc, 0, INT32_MAX);
      break;
    }
    const size_t pages = doc.Pages().size();
    StepRunByRun(doc, main, cpSize, -1);
    layout.Paginate(doc, 0, INT32_MAX);
    if (doc.Pages().size() != pages) {
      succeeded = true;
      break;
    }
  }
  doc.Selection().Assign(*saved);
  layout.SelectionChanged(doc);
  SetPostActionsSelection(doc);
  return succeeded;
}

// Applies the formats resolved from each paragraph's style as ordinary character or paragraph
// formatting. The target is cut into pieces whose paragraphs share a style, so one resolved format
// serves a whole piece.
void ResetToStyleFormat(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, TResetTarget target) {
  TFragmentPtr work = FormatWorkingCopy(fragments, range);
  if (work->IsEmpty()) work->SetRange(doc.caret.paragraph, doc.caret.character, doc.caret.paragraph, doc.caret.character);
  std::vector<TTextRange> pieces;
  for (int32_t i = 0; i < work->GetCount(); ++i) {
    const TTextRange& r = work->GetRange(i);
    if (r.start.paragraph == r.end.paragraph) {
      pieces.push_back(r);
      continue;
    }
    TTextRange piece;
    // A range from paragraph 2, character 5, to paragraph 6, character 3, becomes the rest of
    // paragraph 2, paragraphs 3 to 5 grouped by style, and the first three characters of paragraph
    // 6.
    SetTextRange(piece, r.start.paragraph, r.start.character, r.start.paragraph, doc.Par(r.start.paragraph).CharCount());
    pieces.push_back(piece);
    // Whole paragraphs in between go by runs of one style.
    for (int32_t p = r.start.paragraph + 1; p < r.end.paragraph;) {
      int32_t last = p;
      const int32_t style = GetParProp(doc.Par(p).Format(), ppStyle);
      while (last + 1 < r.end.paragraph && GetParProp(doc.Par(last + 1).Format(), ppStyle) == style) ++last;
      SetTextRange(piece, p, 0, last, doc.Par(last).CharCount());
      pieces.push_back(piece);
      p = last + 1;
    }
    SetTextRange(piece, r.end.paragraph, 0, r.end.paragraph, r.end.character);
    pieces.push_back(piece);
  }
  for (const TTextRange& piece : pieces) {
    // The first paragraph can stand for the piece, since all its paragraphs have the same style
    // index. A piece without a style is passed over.
    const TStyle* style = GetParStyle(doc.Par(piece.start.paragraph));
    if (!style) continue;
    TCharProps chars;
    TParFormat par;
    ResolveStyleFormats(*style, &chars, &par, TResolveFlags::ListIndents);
    if (target == TResetTarget::Characters) FormatCharacters(doc, nullptr, &piece, 0, chars);
    else FormatParagraphs(doc, nullptr, &piece, par);
  }
}

// Covers every paragraph the target touches, even partly, and the caret's paragraph when there is
// no selection. Each group is formatted before the next one is formed, so grouping reads the
// formats as they are by then.
void StepParagraphs(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, TParagraphStep action,
                    int32_t step) {
  TFragmentPtr work = FormatWorkingCopy(fragments, range);
  if (work->IsEmpty()) work->SetRange(doc.caret.paragraph, doc.caret.character, doc.caret.paragraph, doc.caret.character);
  // List steps do not use the page settings, so their groups may run across sections and the set
  // stays empty.
  const std::set<int32_t> sectionStarts = IsListStep(action) ? std::set<int32_t>{} : SectionStarts(doc);
  for (int32_t i = 0; i < work->GetCount(); ++i) {
    const TTextRange r = work->GetRange(i);
    for (int32_t first = r.start.paragraph; first <= r.end.paragraph;) {
      int32_t last = first;
      // Each paragraph is compared with the first of the group, whose format StepGroup computes
      // from. Left indents 0, 0, 360 make two groups, the first two paragraphs and the third.
      while (last < r.end.paragraph && !sectionStarts.count(last + 1) &&
             SameStepKey(doc.Par(first).Format(), doc.Par(last + 1).Format(), action))
        ++last;
      // Both an unset list property and 0 mean that the paragraph is in no list; list steps skip
      // such groups.
      const bool listed = GetParProp(doc.Par(first).Format(), ppList) != kUnsetProp &&
                          GetParProp(doc.Par(first).Format(), ppList) != 0;
      if (!IsListStep(action) || listed) StepGroup(doc, first, last, action, step);
      first = last + 1;
    }
  }
}

// The operation outlives this call and takes ownership of its own copy of the selection, so later
// selection changes do not alter which paragraphs it formats on its first run.
void FormatTabs(TDoc& doc, int32_t defaultTabWidth, int32_t tabTable) {
  TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  if (selection->IsEmpty())
    selection->SetRange(doc.caret.paragraph, doc.caret.character, doc.caret.paragraph, doc.caret.character);
  Perform(std::make_unique<TFormatTabsOperation>(doc, defaultTabWidth, tabTable, std::move(selection)));
}

// Does nothing when the language is already set or no operation is open to take the change.
void SetDefaultLanguage(TDoc& doc, int32_t language) {
  if (language == doc.defaultLanguage || !doc.History().CurrentOperation()) return;
  Perform(std::make_unique<TChangeDefLangOperation>(doc, language));
  SetPostActionsSelection(doc);
}

void SetHyphenationOptions(TDoc& doc, const THyphenationSettings& options) {
  const THyphenationSettings& current = doc.layoutState.hyphenation;
  // All four settings must match for the call to be dropped; a new field in the settings needs a
  // comparison here, or a change to it alone would be ignored.
  if (options.automatic == current.automatic && options.capitals == current.capitals && options.zone == current.zone &&
      options.consecutiveLimit == current.consecutiveLimit)
    return;
  if (!doc.History().CurrentOperation()) return;
  Perform(std::make_unique<TChangeHyphOptionsOperation>(doc, options));
  SetPostActionsSelection(doc);
}

// With everything unset, applying these two formats changes nothing: FormatCharacters returns at
// once and the paragraph call is skipped.
TFormatBrush::TFormatBrush() : chars(AllUnsetCharProps()), par(AllUnsetParFormat()) {}

// One brush serves all documents, so a format picked up in one can be applied in another. It is
// created on the first call and callers share the same object.
TFormatBrush& FormatBrush() {
  static TFormatBrush brush;
  return brush;
}

// A brush with a style name applies that style and nothing else. Otherwise characters, paragraphs
// and table rows follow in turn, all on the same copy of the selection.
void ApplyFormatBrush(TDoc& doc) {
  const TFormatBrush& brush = FormatBrush();
  TFragmentPtr target = SelectionCopy(doc);
  if (!brush.styleName.empty()) {
    // The style is looked up by name in this document's own list. If it has none of that name, no
    // format changes.
    const int style = doc.Styles().IndexOfDisplayName(brush.styleName);
    if (style >= 0) ApplyStyle(doc, target.get(), nullptr, nullptr, nullptr, TApplyFormats::Yes, style);
    SetPostActionsSelection(doc);
    return;
  }
  FormatCharacters(doc, target.get(), nullptr, 0, brush.chars);
  if (!IsParPropsEmpty(brush.par)) FormatParagraphs(doc, target.get(), nullptr, brush.par);
  const bool onRowEnd = IsRowEnd(doc, doc.caret.paragraph);
  // BrushTableRows relies on the check for a non-empty row list. With the caret on a row end, only
  // brushes of kind 2 or 3 paint the table.
  if (!brush.rows.empty() && IsSelectionInTable(doc) && (brush.kind == 2 || brush.kind == 3 || !onRowEnd))
    BrushTableRows(doc, brush, *target);
}

// Binds each operation kind to a function that unpacks its arguments. The arguments must hold the
// type belonging to the kind, because std::get throws on any other. A true result does not promise
// a change: a missing paragraph or character format, for instance, is skipped and still returns
// true.
void InstallFormattingOperationMethods() {
  SetOperationMethods(TOperationKind::ChangePageSettings, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TChangePageSettingsArgs>(args);
    if (!a.settings) return false;
    // Without a range, the outer range of the selection decides where the page settings go.
    const TTextRange range = a.range ? *a.range : doc.Selection().GetOuterRange();
    ChangePageSettings(doc, *a.settings, range);
    return true;
  }});
  SetOperationMethods(TOperationKind::FormatParagraphs, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TFormatParagraphsArgs>(args);
    if (a.format) FormatParagraphs(doc, a.fragments, a.range, *a.format);
    return true;
  }});
  SetOperationMethods(TOperationKind::FormatCharacters, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TFormatCharactersArgs>(args);
    if (a.props) FormatCharacters(doc, a.fragments, a.range, a.options, *a.props);
    return true;
  }});
  SetOperationMethods(TOperationKind::StepFontProperty, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TStepFontPropertyArgs>(args);
    StepFontProperty(doc, a.property, a.step);
    return true;
  }});
  SetOperationMethods(TOperationKind::ApplyFormatBrush, {.method = [](TDoc& doc, const TOperationArgs&) {
    ApplyFormatBrush(doc);
    return true;
  }});
  SetOperationMethods(TOperationKind::ShrinkPageCount,
                      {.method = [](TDoc& doc, const TOperationArgs&) { return ShrinkPageCount(doc); }});
  SetOperationMethods(TOperationKind::FormatTabs, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TFormatTabsArgs>(args);
    FormatTabs(doc, a.defaultTabWidth, a.tabTable);
    return true;
  }});
  SetOperationMethods(TOperationKind::ResetToStyleFormat, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TResetToStyleArgs>(args);
    // Only the value 1 selects characters; every other value resets paragraphs.
    ResetToStyleFormat(doc, a.fragments, a.range, a.characters == 1 ? TResetTarget::Characters : TResetTarget::Paragraphs);
    return true;
  }});
  SetOperationMethods(TOperationKind::SetDefaultLanguage, {.method = [](TDoc& doc, const TOperationArgs& args) {
    SetDefaultLanguage(doc, std::get<TLanguageArgs>(args).language);
    return true;
  }});
  SetOperationMethods(TOperationKind::SetHyphenationOptions, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const THyphenationSettings* options = std::get<THyphenationArgs>(args).options;
    if (options == nullptr) return false;
    SetHyphenationOptions(doc, *options);
    return true;
  }});
  SetOperationMethods(TOperationKind::StepParagraphs, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TStepParagraphsArgs>(args);
    // The number is checked before the cast, so values above ListLevelUp are refused; a step added
    // after it in the enumeration needs this bound moved.
    if (a.action > static_cast<uint8_t>(TParagraphStep::ListLevelUp)) return false;
    StepParagraphs(doc, a.fragments, a.range, static_cast<TParagraphStep>(a.action), a.step);
    return true;
  }});
}
