/*
 * Puts paragraphs into automatic lists, takes them out again and edits the lists themselves.
 * Membership and level are paragraph properties (ppList, ppListLevel), so the functions gather
 * paragraph spans, fill an otherwise unset format with the properties to change and pass it to
 * FormatParagraphs. ApplyList works on the document's selection; MergePastedLists and
 * ChangeListFormat therefore select a list's paragraphs, call it and put the saved selection back.
 * Changes to a list object itself run through two sub-operations that swap the old and new format.
 * Functions that can alter numbering set ListNumbersStale, and several also write the caret and
 * selection to the current post actions.
 */
#include "document/ops/ListOperations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/Memory.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/ListNumbering.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParContent.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PostActions.h"
#include "document/model/Shape.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"

namespace {

// A typed marker is looked for in this many characters.
constexpr size_t kTypedMarkerReach = 13;
// Bounds for StepListLevelFontSize: 144 half points are 72 points, and 8 are 4 points.
constexpr int32_t kLargestLabelSize = 144;  // half points
constexpr int32_t kSmallestLabelSize = 8;

int32_t StyleOf(const TPar& par) { return GetParProp(par.Format(), ppStyle); }

// An unset indent or level counts as 0, because callers add, compare and clamp the result and the
// marker value would spoil that arithmetic.
int32_t IndentOf(const TParFormat& format, int attribute) {
  const int32_t value = GetParProp(format, attribute);
  return value == kUnsetProp ? 0 : value;
}

// The end is the last paragraph's CharCount, which includes the paragraph mark, so the range
// covers the paragraphs whole.
TTextRange ParsRange(TDoc& doc, int32_t first, int32_t last) {
  TTextRange range;
  SetTextRange(range, first, 0, last, doc.Par(last).CharCount());
  return range;
}

void FormatPars(TDoc& doc, int32_t first, int32_t last, const TParFormat& format) {
  const TTextRange range = ParsRange(doc, first, last);
  FormatParagraphs(doc, nullptr, &range, format);
}

// The list as one of the document's: a list the document does not have is added as a copy.
TAutoList& OwnList(TDoc& doc, TAutoList& list) {
  // Ownership is decided by address, not by content: an equal list held elsewhere is still cloned.
  // Callers must go on with the returned reference, since the clone is the one the document holds.
  for (const auto& own : doc.AutoLists())
    if (own.get() == &list) return list;
  doc.AutoLists().push_back(CloneAutoList(list));
  return *doc.AutoLists().back();
}

// Hyphens and dashes count as bullets as well as the star, the angle bracket and the round bullet,
// so a line typed as "- item" qualifies.
bool IsManualBullet(char16_t c) {
  switch (c) {
    case u'*':
    case u'>':
    case u'\u2022':
    case u'-':
    case u'\u2010':
    case u'\u2011':
    case u'\u2013':
    case u'\u2014':
    case u'\u2015':
    case 12:  // non-breaking hyphen
    case 15:  // optional hyphen
      return true;
    default:
      return false;
  }
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// In a symbol font a character code stands for another glyph, so a star there need not be a typed
// bullet. RemoveTypedLabel then tests the start as a number instead.
bool StartsWithSymbolFont(const TPar& par) {
  TCharProps props;
  CharPropsAt(par, 0, props);
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
  return font != nullptr && font->IsSymbol;
}

// Takes a typed number ("1.", "(a)") with the blank after it, or a manual bullet with its blank,
// off the paragraph's start, keeping the caret where it was in the text.
void RemoveTypedLabel(TDoc& doc, int32_t p) {
  const TPar& par = doc.Par(p);
  std::u16string text;
  par.BuildText(text);
  if (text.empty()) return;
  int32_t count = 0;
  // Two forms are tried. "1. Text" has its blank at index 2 and "1." is a marker, so count becomes
  // 3; a manual bullet takes a fixed two characters.
  if (!IsManualBullet(text[0]) || StartsWithSymbolFont(par)) {
    // The marker must have 1 to 12 characters before the first blank; a paragraph that begins with
    // a blank, or has none, keeps its text.
    const size_t blank = text.find_first_of(u" \t");
    if (blank != std::u16string::npos && blank > 0 && blank < kTypedMarkerReach &&
        IsTypedListMarker(std::u16string_view(text).substr(0, blank)))
      count = static_cast<int32_t>(blank) + 1;
  } else if (text.size() > 2 && IsBlank(text[1]) && !IsBlank(text[2]) && text[2] >= 0x20) {
    // "* Item" becomes "Item". The third character must be neither a blank nor a control code, so
    // a bullet with two blanks after it, or with nothing behind its blank, is left alone.
    count = 2;
  }
  if (count == 0) return;
  // The deletion may move the document's caret, so it is saved here and then corrected by hand.
  const TTextPos caret = doc.caret;
  TTextPos start;
  TTextPos end;
  SetTextPos(start, p, 0);
  SetTextPos(end, p, count);
  DeleteRange(doc, nullptr, start, dfKeepRangeAsIs, end);
  doc.caret = caret;
  // With count 3, a caret at character 5 goes to 2, and one at character 1, inside the removed
  // label, goes to 0.
  if (caret.paragraph == p) doc.caret.character = std::max(0, caret.character - count);
}

// First-line and left indents of the group: those every paragraph of the list and level in the
// caret's story shares, else the level's own.
std::pair<int32_t, int32_t> GroupIndents(TDoc& doc, const TAutoList& list, int level) {
  const TStory story = doc.StoryOfPar(doc.caret.paragraph);
  bool found = false;
  bool shared = true;
  int32_t first = 0;
  int32_t left = 0;
  // The scan stops at the first paragraph whose indents differ from the earlier ones. By then
  // first and left hold the differing pair, which is why shared is tested along with found
  // afterwards.
  for (int32_t p = doc.StoryFirstPar(story); p <= doc.StoryLastPar(story) && shared; ++p) {
    const TPar& par = doc.Par(p);
    if (ListOfPar(par) != &list || EffectiveListLevel(par, list) != level) continue;
    const int32_t f = IndentOf(par.Format(), ppFirstIndent);
    const int32_t l = IndentOf(par.Format(), ppLeftIndent);
    if (found && (f != first || l != left)) shared = false;
    found = true;
    first = f;
    left = l;
  }
  if (found && shared) return {first, left};
  // Reached when the story has no member at this level yet or its members disagree.
  const TParFormat& own = list.EffectiveLevel(level).parFormat;
  return {IndentOf(own, ppFirstIndent), IndentOf(own, ppLeftIndent)};
}

// Outdented paragraphs of a multilevel list become higher levels.
void LevelsFromPositions(TDoc& doc, const std::vector<TParSpan>& spans) {
  std::vector<int32_t> candidates;
  std::set<int32_t> positions;
  // Paragraphs already in a list, or linked to one through their style, neither get a level here
  // nor add a position. The position is the sum of both indents, which is where the first line
  // starts.
  for (const TParSpan& span : spans)
    for (int32_t p = span.first; p <= span.last; ++p) {
      const TPar& par = doc.Par(p);
      if (ListOfPar(par) != nullptr || StyleLinksList(par)) continue;
      candidates.push_back(p);
      positions.insert(IndentOf(par.Format(), ppFirstIndent) + IndentOf(par.Format(), ppLeftIndent));
    }
  // A single position gives no hint of levels, and with more than eight the paragraphs keep the
  // levels they have.
  if (positions.size() < 2 || positions.size() > 8) return;
  const std::vector<int32_t> sorted(positions.begin(), positions.end());
  for (int32_t p : candidates) {
    const TParFormat& format = doc.Par(p).Format();
    const int32_t position = IndentOf(format, ppFirstIndent) + IndentOf(format, ppLeftIndent);
    TParFormat level = AllUnsetParFormat();
    // The level is the rank of the paragraph's position among the distinct ones. With positions 0,
    // 360 and 720, a paragraph at 360 gets level 1 and one at 720 gets level 2.
    SetParProp(level, ppListLevel, static_cast<int32_t>(std::lower_bound(sorted.begin(), sorted.end(), position) - sorted.begin()));
    FormatPars(doc, p, p, level);
  }
}

// The indents a paragraph leaving its list takes: of the nearest paragraph of its style without
// a list, else the style's own.
std::pair<int32_t, int32_t> IndentsWithoutList(TDoc& doc, int32_t first, int32_t last, int32_t style) {
  const TStory story = doc.StoryOfPar(doc.caret.paragraph);
  const int32_t storyFirst = doc.StoryFirstPar(story);
  const int32_t storyLast = doc.StoryLastPar(story);
  // A paragraph can lend its indents only if it has the same style and is in no list.
  const auto plain = [&doc, style](int32_t p) { return StyleOf(doc.Par(p)) == style && ListOfPar(doc.Par(p)) == nullptr; };
  const auto indents = [&doc](int32_t p) {
    return std::pair{IndentOf(doc.Par(p).Format(), ppFirstIndent), IndentOf(doc.Par(p).Format(), ppLeftIndent)};
  };
  int32_t found = -1;
  // The search goes upward from just above the block. Clamping the start to storyLast keeps it
  // inside the caret's story when the block lies below that story.
  for (int32_t p = std::min(first - 1, storyLast); p >= storyFirst && found < 0; --p)
    if (plain(p)) found = p;
  const bool nextIsPlain = last + 1 <= storyLast && last + 1 >= storyFirst && plain(last + 1);
  // A plain paragraph directly below wins over a more distant one above, but not over one directly
  // above. For a block 5 to 7 with plain paragraphs 2 and 8, paragraph 8 is used; if 4 is plain, 4
  // is used.
  if (found >= 0 && found != first - 1 && nextIsPlain) return indents(last + 1);
  if (found >= 0) return indents(found);
  // Nothing above fitted, so the nearest plain paragraph below the block is taken.
  for (int32_t p = std::max(last + 1, storyFirst); p <= storyLast; ++p)
    if (plain(p)) return indents(p);
  // The format starts unset, so an indent the style does not define, or an invalid style index,
  // ends up as 0.
  TParFormat own = AllUnsetParFormat();
  const TStyleList& styles = doc.Styles();
  if (styles.IsValidIndex(style)) ResolveStyleFormats(styles[style], nullptr, &own);
  return {IndentOf(own, ppFirstIndent), IndentOf(own, ppLeftIndent)};
}

void RemoveListsFromSpans(TDoc& doc, const std::vector<TParSpan>& spans, bool keepIndents) {
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    // Runs within a span go downward, so a run that follows one just taken out, in the same style,
    // finds it as its plain neighbour and takes over its indents.
    for (int32_t p = span->first; p <= span->last;) {
      const TPar& par = doc.Par(p);
      const TAutoList* list = ListOfPar(par);
      // A list that comes through the style is not removed by paragraph formatting here;
      // UnlinkListFromStyles has to cut that link first.
      if (list == nullptr || StyleLinksList(par)) {
        ++p;
        continue;
      }
      // A run holds neighbours with the same list and the same style, because one pair of indents
      // is worked out for the whole run and depends on the style.
      int32_t last = p;
      while (last + 1 <= span->last && ListOfPar(doc.Par(last + 1)) == list && StyleOf(doc.Par(last + 1)) == StyleOf(par)) ++last;
      TParFormat format = AllUnsetParFormat();
      // Unset would mean "leave as it is", so leaving the list needs the explicit value kNoHandle.
      SetParProp(format, ppList, static_cast<int32_t>(kNoHandle));
      SetParProp(format, ppListLevel, 0);
      if (!keepIndents) {
        const auto [firstIndent, leftIndent] = IndentsWithoutList(doc, p, last, StyleOf(par));
        SetParProp(format, ppFirstIndent, firstIndent);
        SetParProp(format, ppLeftIndent, leftIndent);
      }
      FormatPars(doc, p, last, format);
      p = last + 1;
    }
  }
}

// Replaces the document's selection with the ranges in the order given. An empty vector leaves the
// selection cleared.
void SelectRanges(TDoc& doc, const std::vector<TTextRange>& ranges) {
  TCompoundFragment& selection = doc.Selection();
  selection.Clear();
  if (ranges.empty()) return;
  selection.SetRange(ranges[0].start.paragraph, ranges[0].start.character, ranges[0].end.paragraph, ranges[0].end.character);
  for (size_t i = 1; i < ranges.size(); ++i) selection.InsertRange(static_cast<int32_t>(i), ranges[i]);
}

}  // namespace

// ---- Sub-operations

TFormatListLevelOperation::TFormatListLevelOperation(TDoc& doc, TAutoList& list, int level, const TCharProps& format)
    : TSubOperation(doc), m_list(list), m_level(level), m_format(format) {}

// The swap leaves the replaced format in m_format, so the same call applies the change, takes it
// back and applies it again. A level outside the list's levels makes at() throw.
void TFormatListLevelOperation::Undo() {
  std::swap(m_list.levels.at(static_cast<size_t>(m_level)).charProps, m_format);
  m_doc.Flags().Set(TDocFlag::ListNumbersStale);
}

// The new format is cloned, so the caller's object need not outlive the constructor. The list
// itself is held by reference and must live as long as the operation.
TFormatAutoListOperation::TFormatAutoListOperation(TDoc& doc, TAutoList& list, const TAutoList& format)
    : TSubOperation(doc), m_list(list), m_saved(CloneAutoList(format)) {}

void TFormatAutoListOperation::Undo() {
  // The present format must be cloned before AssignFormat overwrites it. It then becomes the saved
  // one, so the next run exchanges the two again.
  std::unique_ptr<TAutoList> former = CloneAutoList(m_list);
  m_list.AssignFormat(*m_saved);
  m_saved = std::move(former);
  m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  m_doc.Flags().Set(TDocFlag::DocumentMapStale);
}

// ---- Operations

bool IsTypedListMarker(std::u16string_view text) {
  // Only the parser's verdict is used; the formats and values it fills in are thrown away.
  std::vector<int32_t> formats;
  std::vector<int32_t> values;
  return ParseListMarker(text, nullptr, formats, values);
}

void ApplyList(TDoc& doc, TAutoList& given) {
  TAutoList& list = OwnList(doc, given);
  const std::vector<TParSpan> spans = SelectedParSpans(doc);
  // Empty paragraphs normally stay out of the list, but a selection of nothing but empty ones is
  // put into it. A CharCount of 1 is the paragraph mark alone.
  bool allEmpty = true;
  for (const TParSpan& span : spans)
    for (int32_t p = span.first; p <= span.last; ++p) allEmpty = allEmpty && doc.Par(p).CharCount() <= 1;
  // This has to come before the runs are formed, because levelOf reads the level from the
  // paragraph's format.
  if (!list.IsSingleLevel()) LevelsFromPositions(doc, spans);

  // With "A", an empty paragraph and "B" selected, A and B enter the list and the empty one is
  // skipped, unless it is already in some list. Paragraphs linked to a list by their style are
  // passed over.
  const auto qualifies = [&doc, allEmpty](int32_t p) {
    const TPar& par = doc.Par(p);
    return (par.CharCount() > 1 || allEmpty || ListOfPar(par) != nullptr) && !StyleLinksList(par);
  };
  // An unset level reads as 0, and a stored level beyond the last one is brought into range before
  // it is used as an index.
  const auto levelOf = [&doc, &list](int32_t p) {
    return list.IsSingleLevel() ? 0 : std::clamp(IndentOf(doc.Par(p).Format(), ppListLevel), 0, kListLevelCount - 1);
  };
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    for (int32_t p = span->first; p <= span->last;) {
      if (!qualifies(p)) {
        ++p;
        continue;
      }
      int32_t last = p;
      // Style and level must match throughout a run, since the run gets a single pair of indents,
      // and those belong to one level.
      while (last + 1 <= span->last && qualifies(last + 1) && StyleOf(doc.Par(last + 1)) == StyleOf(doc.Par(p)) &&
             levelOf(last + 1) == levelOf(p))
        ++last;
      // Read before the run itself is formatted, so present members of the list at this level
      // decide, including runs this call has already put in if they are in the caret's story.
      const auto [firstIndent, leftIndent] = GroupIndents(doc, list, levelOf(p));
      // Only characters at a paragraph's start go, never a paragraph, so p and last still mark the
      // run afterwards.
      for (int32_t q = p; q <= last; ++q) RemoveTypedLabel(doc, q);
      TParFormat format = AllUnsetParFormat();
      // The list level is not set here: the paragraphs keep the one they have or got from
      // LevelsFromPositions.
      SetParProp(format, ppList, static_cast<int32_t>(list.Handle()));
      SetParProp(format, ppFirstIndent, firstIndent);
      SetParProp(format, ppLeftIndent, leftIndent);
      FormatPars(doc, p, last, format);
      p = last + 1;
    }
  }
  doc.Flags().Set(TDocFlag::ListNumbersStale);
}

void RemoveListFromSelection(TDoc& doc) {
  RemoveListsFromSpans(doc, SelectedParSpans(doc), false);
  doc.Flags().Set(TDocFlag::ListNumbersStale);
}

namespace {

// Appends the label's content; a picture bullet, which stays the list's, becomes a picture of the
// text's own at the label's scale.
void AppendLabelAsText(TDoc& doc, const TPar& label, TMemory& text) {
  const TMemory& content = label.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    // Everything but a shape token is copied as raw bytes, so the label's text and its formatting
    // tokens pass over unchanged.
    if (!item.isToken || item.token.tag != ttShape) {
      text.Append(content.Data() + item.offset, item.size);
      continue;
    }
    // The token's value is the handle of the list's own picture. Copying the token as it is would
    // make the text and the list share one shape, hence the clone with a handle of its own.
    TShape* bullet = ShapeHandles().Lookup(static_cast<THandle>(item.token.value));
    TShape* copy = bullet != nullptr ? CloneShape(doc, *bullet) : nullptr;
    if (copy == nullptr) continue;  // a picture whose file cannot be copied is left out
    copy->Props().scaleX = copy->Props().scaleY = label.listState.pictureScale;
    AppendContentToken(text, ttShape, static_cast<int32_t>(copy->Handle()));
  }
}

// Styles that link the list lose it, in one change of the style sheet.
void UnlinkListFromStyles(TDoc& doc, const TAutoList& list) {
  // The edits go into info's style list and reach the document only through FormatDocumentStyles.
  // If no style names the list, info is simply dropped.
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  bool changed = false;
  for (int i = 0; i < info->Styles->Count(); ++i) {
    TStyle& style = (*info->Styles)[i];
    if (GetParProp(style.ParFormat, ppList) != static_cast<int32_t>(list.Handle())) continue;
    ClearParProp(style.ParFormat, ppList);
    ClearParProp(style.ParFormat, ppListLevel);
    changed = true;
  }
  if (changed) FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
}

void RemoveListEverywhereKeeping(TDoc& doc, TAutoList& list, bool keepIndents) {
  // Saved up front and written back at the end. Taking paragraphs out of a list changes formats
  // but no text, so the saved positions still fit.
  TFragmentPtr kept = CloneCompoundFragment(doc.Selection());
  // Must come first: RemoveListsFromSpans skips paragraphs whose style links the list, and they
  // would stay in it.
  UnlinkListFromStyles(doc, list);
  // Collected before the removal, since the paragraphs no longer belong to the list after it. The
  // first one becomes the caret position.
  const std::vector<int32_t> mainPars = ListParagraphs(doc, list);
  for (TListParScope scope : {TListParScope::HeadersFooters, TListParScope::BeforeHeaders}) {
    const std::vector<TTextRange> ranges = ListParRanges(doc, list, scope);
    if (ranges.empty()) continue;
    std::vector<TParSpan> spans;
    for (const TTextRange& range : ranges) spans.push_back({range.start.paragraph, range.end.paragraph});
    RemoveListsFromSpans(doc, spans, keepIndents);
  }
  doc.Selection().Assign(*kept);
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Assign(*kept);
  if (!mainPars.empty()) SetParStartPos(post.caret, mainPars.front());
  doc.Flags().Set(TDocFlag::ListNumbersStale);
}

}  // namespace

void RemoveListEverywhere(TDoc& doc, TAutoList& list) { RemoveListEverywhereKeeping(doc, list, false); }

void ConvertListToText(TDoc& doc, TAutoList& list) {
  // The label text is read from the paragraphs below, so the numbers must be current before it is
  // turned into ordinary text.
  RenumberLists(doc);
  for (int32_t p = doc.ParCount() - 1; p >= 0; --p) {
    const TPar& par = doc.Par(p);
    const TPar* label = par.ListLabel();
    if (ListOfPar(par) != &list || label == nullptr || label->CharCount() == 0) continue;
    TMemory text;
    // The fragment opens with the default character properties, which gives the label's own
    // formatting tokens a known base.
    AppendCharPropTokens(text, DefaultCharProps(), nullptr);
    AppendLabelAsText(doc, *label, text);
    const TTextPos caret = doc.caret;
    TTextPos start;
    SetParStartPos(start, p);
    // The insertion starts at character 0, so the character of the returned end position is the
    // length of the inserted label.
    const int32_t length = InsertFragment(doc, text, start, 0, doc.StoryOfPar(p), 0).character;
    doc.caret = caret;
    // A caret in this paragraph moves along with its text: at character 2, after a label of three
    // characters, it goes to 5.
    if (caret.paragraph == p) doc.caret.character += length;
  }
  // Only now may the list go, because the loop above needed its labels. The indents are kept, so
  // the paragraphs do not shift.
  RemoveListEverywhereKeeping(doc, list, true);
  // Replaces the caret and selection that the removal has just written to the post actions.
  TPostActions& post = doc.CurrentPostActions();
  post.caret = doc.caret;
  post.selection->Clear();
}

void MergePastedLists(TDoc& doc) {
  // Taken out and cleared at once, so these lists count as pasted for this call alone, even if it
  // returns early.
  const std::vector<TAutoList*> pasted = std::move(doc.pastedLists);
  doc.pastedLists.clear();
  const auto isPasted = [&pasted](const TAutoList* list) {
    return std::find(pasted.begin(), pasted.end(), list) != pasted.end();
  };
  const TStory story = doc.StoryOfPar(doc.caret.paragraph);
  // Joins are collected first and carried out later. ApplyList reformats paragraphs and can append
  // to doc.AutoLists(), which must not happen while that container is being iterated.
  std::vector<std::pair<std::vector<TTextRange>, TAutoList*>> joins;
  for (const std::unique_ptr<TAutoList>& owned : doc.AutoLists()) {
    if (!isPasted(owned.get())) continue;
    std::vector<TTextRange> ranges = ListParRanges(doc, *owned, TListParScope::All);
    // Ranges outside the caret's story are dropped, so a pasted list's paragraphs elsewhere keep
    // their list.
    std::erase_if(ranges, [&](const TTextRange& r) { return doc.StoryOfPar(r.start.paragraph) != story; });
    if (ranges.empty()) continue;
    TFragmentPtr pars = NewCompoundFragment();
    pars->SetCount(0);
    for (const TTextRange& r : ranges) pars->InsertRange(pars->GetCount(), r);
    TAutoList* target = FindContinuableList(doc, *owned, pars.get());
    if (target != nullptr && !isPasted(target)) joins.emplace_back(std::move(ranges), target);
  }
  if (joins.empty()) return;
  TFragmentPtr kept = CloneCompoundFragment(doc.Selection());
  for (const auto& [ranges, target] : joins) {
    // ApplyList takes its paragraphs from the selection, so the ranges are selected for it and the
    // user's selection is put back after the loop.
    SelectRanges(doc, ranges);
    ApplyList(doc, *target);
  }
  doc.Selection().Assign(*kept);
  doc.CurrentPostActions().selection->Assign(*kept);
}

void ApplyListCopy(TDoc& doc, TAutoList& list) {
  // Must be read before ApplyList runs, since that changes the lists and indents of the selected
  // paragraphs.
  const TListLevelFormats formats = GetListLevelFormats(doc, list);
  // The copy is added to the document here, so OwnList finds it by address and does not clone it a
  // second time. The reference stays valid if the container grows, because the list is held by
  // pointer.
  doc.AutoLists().push_back(CloneAutoList(list));
  TAutoList& copy = *doc.AutoLists().back();
  ApplyList(doc, copy);
  for (int level = 0; level < copy.UsedLevelCount(); ++level) {
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      const TPar& par = doc.Par(p);
      if (ListOfPar(par) != &copy || EffectiveListLevel(par, copy) != level) continue;
      TParFormat format = formats.parFormats[static_cast<size_t>(level)];
      // List and level are unset so that this formatting leaves the paragraph in the copy, at the
      // level it has.
      SetParProp(format, ppList, kUnsetProp);
      SetParProp(format, ppListLevel, kUnsetProp);
      FormatPars(doc, p, p, format);
      TTextRange text;
      // The paragraph mark is left out: with a CharCount of 6 the range is 0 to 5. An empty
      // paragraph gives an empty range and gets no character format.
      SetRangeInPar(text, p, 0, std::max(doc.Par(p).CharCount() - 1, 0));
      if (!IsRangeEmpty(text)) FormatCharacterRange(doc, text, formats.markProps[static_cast<size_t>(level)]);
    }
  }
}

bool StepListLevelFontSize(TDoc& doc, bool grow, bool perform) {
  // scratchMark collects the levels the selection touches, so a level is stepped once however many
  // of its paragraphs are selected. Old marks must be cleared first.
  for (const auto& list : doc.AutoLists())
    for (TListLevel& level : list->levels) level.scratchMark = 0;
  for (const TParSpan& span : SelectedParSpans(doc))
    for (int32_t p = span.first; p <= span.last; ++p)
      if (TAutoList* list = ListOfPar(doc.Par(p)); list != nullptr)
        list->levels[static_cast<size_t>(EffectiveListLevel(doc.Par(p), *list))].scratchMark = 1;
  bool changed = false;
  for (const auto& list : doc.AutoLists()) {
    for (int n = 0; n < kListLevelCount; ++n) {
      TListLevel& level = list->levels[static_cast<size_t>(n)];
      if (level.scratchMark == 0) continue;
      int32_t size = level.charProps[cpSize];
      // A level without a size of its own borrows from the paragraph marks of its members, taking
      // the largest when growing and the smallest when shrinking. Marks of 20 and 24 give 24 for
      // growing.
      if (size == kUnsetProp) {
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
          const TPar& par = doc.Par(p);
          if (ListOfPar(par) != list.get() || EffectiveListLevel(par, *list) != n) continue;
          const int32_t markSize = ParMarkCharProps(par)[cpSize];
          if (size == kUnsetProp || (grow ? markSize > size : markSize < size)) size = markSize;
        }
      }
      if (size == kUnsetProp) continue;
      // The step is 15 percent, but at least 4 half points. Size 24 gives 3.6, rounded to 4, and
      // grows to 28; size 40 gives 6 and grows to 46; size 140 gives 21 and is held at 144.
      const int32_t step = std::max(4, static_cast<int32_t>(std::lround(size * 15 / 100.0)));
      const int32_t newSize = grow ? std::min(kLargestLabelSize, size + step) : std::max(kSmallestLabelSize, size - step);
      if (newSize == size) continue;
      changed = true;
      if (!perform) continue;
      // The operation exchanges the level's whole character format, so the new size is set in a
      // full copy and the other properties stay.
      TCharProps format = level.charProps;
      format[cpSize] = newSize;
      Perform(std::make_unique<TFormatListLevelOperation>(doc, *list, n, format));
    }
  }
  // A mere query leaves the post actions as they are.
  if (perform) {
    TPostActions& post = doc.CurrentPostActions();
    post.caret = doc.caret;
    post.selection->Assign(doc.Selection());
  }
  return changed;
}

void ChangeListFormat(TDoc& doc, TAutoList& list, const TAutoList& format) {
  // The old indents must be noted before the operation overwrites the levels; they tell later
  // which levels moved.
  std::array<std::pair<int32_t, int32_t>, kListLevelCount> indents{};
  for (int n = 0; n < kListLevelCount; ++n) {
    const TParFormat& own = list.levels[static_cast<size_t>(n)].parFormat;
    indents[static_cast<size_t>(n)] = {GetParProp(own, ppFirstIndent), GetParProp(own, ppLeftIndent)};
  }
  const bool wasSingle = list.IsSingleLevel();
  Perform(std::make_unique<TFormatAutoListOperation>(doc, list, format));

  TFragmentPtr kept = CloneCompoundFragment(doc.Selection());
  // The list is applied again to all its own paragraphs, which also renews their indents, so the
  // loop over the levels has to come after it.
  SelectRanges(doc, ListParRanges(doc, list, TListParScope::All));
  ApplyList(doc, list);
  doc.Selection().Assign(*kept);
  doc.CurrentPostActions().selection->Assign(*kept);

  // When the list turns from single-level to multilevel or back, paragraphs may follow another
  // level than before, so unchanged indents are no reason to skip a level.
  const bool allLevels = wasSingle != list.IsSingleLevel();
  for (int n = 0; n < list.UsedLevelCount(); ++n) {
    const TParFormat& own = list.levels[static_cast<size_t>(n)].parFormat;
    const bool moved = indents[static_cast<size_t>(n)] !=
                       std::pair{GetParProp(own, ppFirstIndent), GetParProp(own, ppLeftIndent)};
    if (!allLevels && !moved) continue;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      const TPar& par = doc.Par(p);
      // In a single-level list each member follows the one level, whatever level its own format
      // stores.
      if (ListOfPar(par) == &list && (list.IsSingleLevel() || EffectiveListLevel(par, list) == n)) FormatPars(doc, p, p, own);
    }
  }
  doc.Flags().Set(TDocFlag::ListNumbersStale);
}

void InstallListOperationMethods() {
  // Wraps a function that takes a list as an operation method. A null list makes the method return
  // false without running anything.
  const auto withList = [](void (*run)(TDoc&, TAutoList&)) {
    return TOperationMethods{.method = [run](TDoc& doc, const TOperationArgs& args) {
      TAutoList* list = std::get<TListArgs>(args).list;
      if (list == nullptr) return false;
      run(doc, *list);
      return true;
    }};
  };
  SetOperationMethods(TOperationKind::ApplyList, withList(ApplyList));
  SetOperationMethods(TOperationKind::RemoveListEverywhere, withList(RemoveListEverywhere));
  SetOperationMethods(TOperationKind::ApplyListCopy, withList(ApplyListCopy));
  SetOperationMethods(TOperationKind::ConvertListToText, withList(ConvertListToText));
  SetOperationMethods(TOperationKind::RemoveListFromSelection, {.method = [](TDoc& doc, const TOperationArgs&) {
                        RemoveListFromSelection(doc);
                        return true;
                      }});
  SetOperationMethods(TOperationKind::StepListLevelFontSize, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        // Direction 1 grows and any other value shrinks. The result tells whether
                        // a level changed.
                        return StepListLevelFontSize(doc, std::get<TStepListFontSizeArgs>(args).direction == 1, true);
                      }});
  SetOperationMethods(TOperationKind::ChangeListFormat, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TChangeListFormatArgs>(args);
                        if (a.list == nullptr || a.format == nullptr) return false;
                        ChangeListFormat(doc, *a.list, *a.format);
                        return true;
                      }});
}
