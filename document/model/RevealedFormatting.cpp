/*
 * Lists which formatting occurs where in a fragment, and uses the same lists to select all text
 * formatted like the caret. RevealFormatting clears the document's stored state, then CollectPiece
 * walks each paragraph and files character properties, paragraph properties and special characters
 * in three lists, where Add joins adjoining places of one value. SelectSimilarFormatting fills
 * these lists for the whole searched text and intersects the places of each property the caret
 * has. It therefore overwrites what an earlier RevealFormatting left, and drops the stored
 * fragment to show that.
 */
#include "document/model/RevealedFormatting.h"

#include <algorithm>
#include <utility>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"

namespace {

bool IsRowEndPar(const TPar& par) { return par.CharCount() == 1 && par.GetEndObject(ttRowEnd) != kNoHandle; }

// The kind a one-character object is listed under, 0 when it is not listed.
int32_t SpecialKind(const TContentToken& token) {
  switch (token.tag) {
    case ttSpecialChar:
      switch (token.value) {
        case scColumnBreak: case scLineBreak: case scPageBreak: case scTab:
        case scNonBreakingSpace: case scNonBreakingHyphen: case scOptionalHyphen:
          return token.value;
        default:
          return 0;
      }
    case ttSectionBreak: return 3;
    case ttShape: return 10;
    default: return 0;
  }
}

// En, em and four-per-em spaces and the en and em dash are ordinary text units without a token, so
// SpecialKind does not see them and they are picked out by value.
bool IsListedSpaceOrDash(char16_t c) { return c == 0x2002 || c == 0x2003 || c == 0x2005 || c == 0x2013 || c == 0x2014; }

TTextRange Span(int32_t par, int32_t first, int32_t last) {
  TTextRange range;
  SetRangeInPar(range, par, first, last);
  return range;
}

// A range that ends where the next one starts, across a paragraph end too.
bool Continues(TDoc& doc, const TTextRange& last, const TTextRange& next) {
  // The last paragraph of one story and the first of the next can have adjacent indexes, but a
  // range must not run from one into the other.
  if (doc.StoryOfPar(last.end.paragraph) != doc.StoryOfPar(next.start.paragraph)) return false;
  if (last.end.paragraph == next.start.paragraph) return last.end.character >= next.start.character;
  // A range ending at character 12 of a 12-character paragraph 3 is continued by one that starts
  // at character 0 of paragraph 4.
  return next.start.character == 0 && last.end.paragraph + 1 == next.start.paragraph &&
         last.end.character >= doc.Par(last.end.paragraph).CharCount();
}

// With differences only: the formats of the paragraph's style, which are left out.
struct TStyleFormats {
  bool active = false;
  int32_t style = TRevealedFormatting::kAnyStyle;
  TCharProps chars{};
  TParFormat par;
};

TStyleFormats StyleFormatsOf(const TPar& par, const TRevealSwitches& switches) {
  TStyleFormats formats;
  if (!switches.differencesOnly) return formats;
  formats.active = true;
  formats.style = GetParProp(par.Format(), ppStyle);
  // The defaults go in first, so a paragraph whose style index is invalid is compared with them.
  formats.chars = DefaultCharProps();
  formats.par = DefaultParFormat();
  if (const TStyle* style = GetParStyle(par)) ResolveStyleFormats(*style, &formats.chars, &formats.par);
  return formats;
}

void CollectPiece(TDoc& doc, TRevealedState& state, const TRevealSwitches& switches, int32_t p, int32_t first,
                  int32_t last) {
  TPar& par = doc.Par(p);
  TRevealedFormatting& chars = state.lists[0];
  TRevealedFormatting& attrs = state.lists[1];
  TRevealedFormatting& specials = state.lists[2];
  if (IsMergedContinuationCell(doc, p)) return;
  if (IsRowEndPar(par)) {
    // The row-end mark joins the ranges that reach the end of the row's last cell.
    for (TRevealedFormatting* list : {&chars, &attrs}) {
      for (const TRevealedEntry& entry : list->Entries()) {
        TTextRange& range = entry.places->Current();
        // Nothing is collected for the row-end paragraph itself, so without this step the ranges
        // would stop at the cell and the next row could not continue them.
        if (range.end.paragraph == p - 1 && range.end.character >= doc.Par(p - 1).CharCount())
          SetTextPos(range.end, p, par.CharCount());
      }
    }
    return;
  }
  const TParFormat& format = par.Format();
  const TTextRange whole = Span(p, first, last);
  const TStyleFormats style = StyleFormatsOf(par, switches);
  // A property is left out when the paragraph does not set it or, with differences only, when its
  // style already gives the same value.
  const auto listed = [&](int n) {
    return !IsParPropUnset(format, n) && !(style.active && GetParProp(format, n) == GetParProp(style.par, n));
  };
  // The first-line indent is filed as the partner of the left indent, so 720 with -360 and 720
  // with 0 are two entries. Line spacing is paired with its mode in the same way, because the
  // number alone does not tell how it is meant.
  if (listed(ppLeftIndent))
    attrs.Add(doc, ppLeftIndent, GetParProp(format, ppLeftIndent), GetParProp(format, ppFirstIndent), whole, true, style.style);
  if (listed(ppLineSpacing))
    attrs.Add(doc, ppLineSpacing, GetParProp(format, ppLineSpacing), GetParProp(format, ppLineSpacingMode), whole, true,
              style.style);
  // The start and the skipped stretch rely on the numeric order of the property constants, so the
  // place of a new one decides whether it is listed here. SelectSimilarFormatting must skip the
  // same stretch, or it would look for entries that are not there.
  for (int n = ppRightIndent; n < kParPropCount; ++n) {
    if (n >= ppList && n <= ppCollapsed) continue;
    if (listed(n)) attrs.Add(doc, n, GetParProp(format, n), 0, whole, true, style.style);
  }

  TCharProps props = DefaultCharProps();
  // With the text's own properties hidden, the caret's typing properties stand for every run.
  const bool typing = !switches.showAll && doc.Selection().IsEmpty();
  // Counts characters from the paragraph's start even when the piece begins later, because the
  // property tokens before the piece decide the formatting in effect where it starts.
  int32_t counter = 0;
  int32_t runStart = -1;
  // Files the open run under each property in effect and marks it closed. With no run open the
  // call does nothing, so it may be made at every property change and once more at the end.
  auto closeRun = [&](int32_t end) {
    const TCharProps& shown = typing ? doc.typingAttrs : props;
    if (runStart >= 0 && end > runStart)
      for (size_t n = 0; n < kCharPropCount; ++n) {
        if (n == cpCharStyle || shown[n] == kUnsetProp || (style.active && shown[n] == style.chars[n])) continue;
        chars.Add(doc, static_cast<int32_t>(n), shown[n], 0, Span(p, runStart, end), true, style.style);
      }
    runStart = -1;
  };
  auto character = [&](int32_t kind) {
    if (counter >= first && counter < last) {
      // A run opens at a character and not at a property token, so several tokens in a row produce
      // no empty runs.
      if (runStart < 0) runStart = counter;
      // Not continuable: three tabs in a row stay three places.
      if (kind != 0) specials.Add(doc, kind, kind, 0, Span(p, counter, counter + 1), false);
    }
    ++counter;
    // Closes the run as soon as the piece is complete: for 2 to 5 the counter reaches 5 after
    // character 4 and the run 2 to 5 is filed, before a later token can change the properties.
    if (counter == last) closeRun(counter);
  };
  for (const TContentItem& item : TContentWalker(par.Content().Data(), par.Content().Length())) {
    if (!item.isToken) {
      // Offsets count bytes and a text unit takes two of them, hence the step.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2) {
        const char16_t unit = ReadTextUnit(par.Content().Data(), offset);
        character(IsListedSpaceOrDash(unit) ? unit : 0);
      }
    } else if (item.token.tag < kCharPropCount) {
      // The run must be filed before the property changes, or its characters would be listed with
      // the value that starts only after them. If the token repeats the old value, Add joins the
      // two runs again.
      closeRun(counter);
      props[item.token.tag] = item.token.value;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      character(SpecialKind(item.token));
    }
  }
  // Files a run still open when the content ends before the counter reaches the end of the piece.
  closeRun(std::min(counter, last));
}

TRevealedState& State(TDoc& doc) { return doc.Navigation().revealed; }

void CollectAnchoredShapes(const TPar& par, std::vector<TShape*>& shapes) {
  for (TShape* shape : par.AnchoredShapes())
    if (shape->IsFloating() && std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) shapes.push_back(shape);
}

// A PAGEREF, NOTEREF or HYPERLINK without an address whose bookmark does not exist.
bool LinksToMissingBookmark(TDoc& doc, const TField& field) {
  if (field.Kind() != TFieldKind::Field) return false;
  std::u16string bookmark;
  switch (field.FieldType()) {
    case kFieldTypePageRef: bookmark = ParsePageRefField(field.text).bookmark; break;
    case kFieldTypeNoteRef: bookmark = ParseNoteRefField(field.text).bookmark; break;
    case kFieldTypeHyperlink: {
      const THyperlinkTarget target = ParseHyperlinkField(field.text);
      // With an address the link leads to another target, so a bookmark missing from this document
      // proves nothing.
      if (!target.address.empty()) return false;
      bookmark = target.bookmark;
      break;
    }
    default: return false;
  }
  return FindBookmark(doc, bookmark) == nullptr;
}

// The parts of a covered by b.
TFragmentPtr Intersect(const TCompoundFragment& a, const TCompoundFragment& b) {
  TFragmentPtr out = NewCompoundFragment();
  // Starting with no ranges lets a count of 0 stand for no overlap, which Narrow relies on. For
  // example, 0-10 and 20-30 against 5-25 give 5-10 and 20-25.
  out->SetCount(0);
  for (int32_t i = 0; i < a.GetCount(); ++i)
    for (int32_t j = 0; j < b.GetCount(); ++j) {
      TTextRange overlap;
      if (IntersectRanges(&overlap, a.GetRange(i), b.GetRange(j))) out->InsertRange(out->GetCount(), overlap);
    }
  return out;
}

// Narrows the result to the places of the pair; false when nothing is left.
bool Narrow(TFragmentPtr& result, const TRevealedEntry* entry) {
  // No entry means that no collected text has this value, so the whole combination cannot occur
  // either.
  if (entry == nullptr) return false;
  // The first entry is copied, not used directly, because Tidy changes the result later and the
  // collected lists must keep their places.
  result = result ? Intersect(*result, *entry->places) : CloneCompoundFragment(*entry->places);
  return result->GetCount() > 0;
}

void Tidy(TDoc& doc, TCompoundFragment& result) {
  // Runs from the last range to the first, so a deletion does not shift the ranges still to be
  // visited.
  for (int32_t i = result.GetCount() - 1; i >= 0; --i) {
    TTextRange& range = result.GetRange(i);
    if (range.end.character == 0 && range.end.paragraph > range.start.paragraph)
      SetTextPos(range.end, range.end.paragraph - 1, doc.Par(range.end.paragraph - 1).CharCount());
    if (range.start.character >= doc.Par(range.start.paragraph).CharCount() && range.start.paragraph + 1 < doc.ParCount())
      SetParStartPos(range.start, range.start.paragraph + 1);
    // Drops what covers only a paragraph boundary: from the end of paragraph 3 to character 0 of
    // paragraph 4, the end moves back to paragraph 3 and the start on to paragraph 4, so the range
    // is turned round and goes.
    if (ComparePositions(range.start, range.end) >= 0) result.DeleteRange(i);
  }
  if (result.GetCount() > 1) result.Normalize();
}

TTextRange StoryRange(TDoc& doc, TStory story) {
  const int32_t last = doc.StoryLastPar(story);
  TTextRange range;
  SetTextRange(range, doc.StoryFirstPar(story), 0, last, doc.Par(last).CharCount());
  return range;
}

}  // namespace

const TRevealedEntry* TRevealedFormatting::Find(int32_t property, int32_t value, int32_t partner) const {
  for (const TRevealedEntry& entry : m_entries)
    if (entry.property == property && entry.value == value && entry.partner == partner) return &entry;
  return nullptr;
}

// Files a place under the entry with the same property, value and partner, or makes a new entry.
// Given a style, it also wants the entry's current place to lie in a paragraph of that style, so
// equal values that differ from two different styles are kept apart.
void TRevealedFormatting::Add(TDoc& doc, int32_t property, int32_t value, int32_t partner, const TTextRange& range,
                              bool continuable, int32_t style) {
  for (TRevealedEntry& entry : m_entries) {
    if (entry.property != property || entry.value != value || entry.partner != partner) continue;
    TTextRange& last = entry.places->Current();
    if (style != kAnyStyle && GetParProp(doc.Par(last.start.paragraph).Format(), ppStyle) != style) continue;
    if (continuable && Continues(doc, last, range)) {
      // The end only moves forward, so a range lying inside the current place does not shorten it.
      if (ComparePositions(range.end, last.end) > 0) last.end = range.end;
    } else {
      entry.places->InsertRange(entry.places->GetCount(), range);
    }
    return;
  }
  m_entries.push_back({property, value, partner, NewCompoundFragmentFromRange(range)});
}

TRevealSwitches& RevealSwitches() { return OptionRecords().Get<TRevealSwitches>(); }

void RevealFormatting(TDoc& doc, const TCompoundFragment& fragment, const TRevealSwitches& switches) {
  TRevealedState& state = State(doc);
  TFlagGuard raw(doc.Flags(), TDocFlag::RawCharAttributes);
  for (TRevealedFormatting& list : state.lists) list.Clear();
  state.tables.clear();
  state.rangeObjects.clear();
  state.anchoredShapes.clear();
  state.missingBookmarks.clear();
  for (int32_t r = 0; r < fragment.GetCount(); ++r) {
    const TTextRange& range = fragment.GetRange(r);
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
      const int32_t count = doc.Par(p).CharCount();
      const int32_t first = p == range.start.paragraph ? range.start.character : 0;
      // A range end beyond the paragraph is cut to its count; a paragraph before the last one of
      // the range is taken to its end.
      const int32_t last = std::min(p == range.end.paragraph ? range.end.character : count, count);
      CollectPiece(doc, state, switches, p, first, last);
      // Shapes count only when their paragraph is covered from its first character to its last; a
      // partly covered one adds none.
      if (first == 0 && last >= count) CollectAnchoredShapes(doc.Par(p), state.anchoredShapes);
      if (IsTablePar(doc, p)) {
        const TTextRange table = TableRange(doc, p);
        const bool known = std::any_of(state.tables.begin(), state.tables.end(), [&](const TTextRange& t) {
          // The first paragraph identifies a table, so one that fills many paragraphs of the
          // fragment is listed once.
          return t.start.paragraph == table.start.paragraph;
        });
        if (!known) state.tables.push_back(table);
      }
    }
    CollectFields(doc, range, state.rangeObjects);
  }
  for (TField* field : state.rangeObjects)
    if (LinksToMissingBookmark(doc, *field)) state.missingBookmarks.push_back(field);
  // Keeps a copy, so that later changes to the caller's fragment do not alter the record of what
  // was collected.
  state.revealed = CloneCompoundFragment(fragment);
}

const TRevealedFormatting& RevealedList(TDoc& doc, TRevealedList list) {
  return State(doc).lists[static_cast<size_t>(list)];
}

// Selects the stretches that share the compared properties with the caret. Each property narrows
// the result in turn, and the first without a match ends the search. It returns the number of
// places, or 0 with a message and an unchanged selection when nothing else is formatted alike.
int32_t SelectSimilarFormatting(TDoc& doc, TSimilarBy by) {
  TFragmentPtr everything = NewCompoundFragment();
  everything->SetCount(0);
  // While a container such as a header is being edited, the search stays inside it; otherwise it
  // covers the main text and the notes.
  if (TField* container = EditedContainer(doc)) {
    everything->InsertRange(0, FieldRange(doc, *container));
  } else {
    for (TStory story : {TStory::Main, TStory::Footnotes, TStory::Endnotes})
      if (doc.StoryParCount(story) > 0) everything->InsertRange(everything->GetCount(), StoryRange(doc, story));
  }
  // Everything the text carries counts, whatever the pane shows.
  RevealFormatting(doc, *everything, {.showAll = true, .differencesOnly = false});
  State(doc).revealed.reset();  // the pane collects anew

  const TPar& par = doc.Par(doc.caret.paragraph);
  TFragmentPtr result;
  bool failed = false;
  if (static_cast<int>(by) & static_cast<int>(TSimilarBy::Characters)) {
    TCharProps props;
    CharPropsAt(par, doc.caret.character, props);
    // If the caret's first property holds at 0-10 and 30-40 and the next at 5-35, 5-10 and 30-35
    // are left. Unset properties and the character style are passed over because CollectPiece does
    // not file them.
    for (int n = cpKerning; n >= 0 && !failed; --n)
      if (n != cpCharStyle && props[static_cast<size_t>(n)] != kUnsetProp)
        failed = !Narrow(result, RevealedList(doc, TRevealedList::Characters).Find(n, props[static_cast<size_t>(n)]));
  }
  if (!failed && (static_cast<int>(by) & static_cast<int>(TSimilarBy::Paragraphs))) {
    const TParFormat& format = par.Format();
    for (int n = kParPropCount - 1; n > 0 && !failed; --n) {
      if (n == ppLineSpacingMode || n == ppStyle || (n >= ppList && n <= ppCollapsed) || IsParPropUnset(format, n)) continue;
      // Find compares the partner as well, so it must be the one CollectPiece filed: with 0 in
      // place of a first-line indent of -360 the entry would be missed.
      const int32_t partner = n == ppLeftIndent ? GetParProp(format, ppFirstIndent)
                              : n == ppLineSpacing ? GetParProp(format, ppLineSpacingMode)
                                                   : 0;
      failed = !Narrow(result, RevealedList(doc, TRevealedList::Paragraphs).Find(n, GetParProp(format, n), partner));
    }
  }
  if (result) Tidy(doc, *result);
  // The result is still null when the caret had no property to compare, and that counts as nothing
  // found.
  const int32_t found = failed || !result ? 0 : result->GetCount();
  bool same = false;
  if (found > 0) {
    if (by == TSimilarBy::Paragraphs) {
      TFragmentPtr own = NewCompoundFragmentFromRange(
          Span(doc.caret.paragraph, 0, doc.Par(doc.caret.paragraph).CharCount()));
      // A result of just the caret's own paragraph means that no other paragraph matches.
      same = result->SameAs(*own);
    } else {
      // Only the caret's own stretch is nothing else formatted alike.
      same = result->SameAs(doc.Selection()) ||
             (doc.Selection().IsEmpty() && result->GetCount() == 1 && PosInRangeInclusive(doc.caret, result->Current()));
    }
  }
  if (found == 0 || same) {
    ShowInfo(kMsgNoSimilarFormatting);
    return 0;
  }
  doc.Selection().Assign(*result);
  doc.Layout().SelectionChanged(doc);
  {
    // Held only while the caret is placed; the block ends it before the test below, which scrolls
    // only when the first place is off screen.
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    doc.Layout().SetCaretPos(doc, result->GetRange(0).start, 0);
  }
  if (!doc.Layout().IsRangeOnScreen(doc, result->GetRange(0))) doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  doc.Layout().Paint(doc, nullptr);
  ShowInfoFmtInt(kMsgSimilarFormattingFound, found);
  return found;
}
