/*
 * Answers questions about a document's lists by scanning its paragraphs, storing nothing between
 * calls. Almost everything rests on two helpers: SelectedParSpans turns fragments or the selection
 * into paragraph spans, and ListOfPar resolves a paragraph's list handle to the list object. Lists
 * are then compared by pointer, so two lists with equal formats still count as different.
 * CopyAutoLists and RestoreAutoLists work as a pair around changes to list formats.
 */
#include "document/model/ListQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/ListNumbering.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"

namespace {

// A range from paragraph 4 to character 0 of paragraph 7 gives 4..6. The second test keeps an
// empty range at the start of paragraph 4 as 4..4 instead of 4..3.
TParSpan ParsOf(const TTextRange& range) {
  TParSpan span{range.start.paragraph, range.end.paragraph};
  if (range.end.character == 0 && span.last > span.first) --span.last;
  return span;
}

bool IsMainStory(TStory story) { return story != TStory::HeadersFooters; }

}  // namespace

std::vector<TParSpan> SelectedParSpans(const TDoc& doc, const TCompoundFragment* fragments) {
  const TCompoundFragment& source = fragments != nullptr ? *fragments : doc.Selection();
  std::vector<TParSpan> spans;
  for (int32_t i = 0; i < source.GetCount(); ++i) spans.push_back(ParsOf(source.GetRange(i)));
  // Only the selection falls back to the caret. Given fragments without ranges yield no spans, so
  // callers that pass fragments must expect an empty result.
  if (fragments == nullptr && source.IsEmpty()) spans.assign(1, TParSpan{doc.caret.paragraph, doc.caret.paragraph});
  return spans;
}

TAutoList* ListOfPar(const TPar& par) {
  const int32_t list = GetParProp(par.Format(), ppList);
  // Both an unset property and the explicit no-list handle mean that the paragraph is in no list,
  // and neither reaches the handle table.
  if (list == kUnsetProp || list == static_cast<int32_t>(kNoHandle)) return nullptr;
  return AutoListHandles().Lookup(static_cast<THandle>(list));
}

int EffectiveListLevel(const TPar& par, const TAutoList& list) {
  if (list.IsSingleLevel()) return 0;
  return std::clamp(GetParProp(par.Format(), ppListLevel), 0, kListLevelCount - 1);
}

bool StyleLinksList(const TPar& par) {
  const TStyle* style = GetParStyle(par);
  return style != nullptr && style->HasList();
}

// Walks the paragraphs in document order and extends the last range while list paragraphs follow
// each other directly. List paragraphs 2, 3 and 5 give two ranges, 2..3 and 5..5.
std::vector<TTextRange> ListParRanges(TDoc& doc, const TAutoList& list, TListParScope scope) {
  std::vector<TTextRange> ranges;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const bool inHeaders = doc.StoryOfPar(p) == TStory::HeadersFooters;
    if ((scope == TListParScope::HeadersFooters && !inHeaders) || (scope == TListParScope::BeforeHeaders && inHeaders)) continue;
    if (ListOfPar(doc.Par(p)) != &list) continue;
    // A skipped paragraph leaves the last range ending before p - 1, so the next match opens a new
    // range.
    if (!ranges.empty() && ranges.back().end.paragraph == p - 1) {
      SetTextPos(ranges.back().end, p, doc.Par(p).CharCount());
      continue;
    }
    TTextRange range;
    SetTextRange(range, p, 0, p, doc.Par(p).CharCount());
    ranges.push_back(range);
  }
  return ranges;
}

std::vector<int32_t> ListParagraphs(TDoc& doc, const TAutoList& list) {
  std::vector<int32_t> pars;
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (IsMainStory(doc.StoryOfPar(p)) && ListOfPar(doc.Par(p)) == &list) pars.push_back(p);
  return pars;
}

// The first paragraph found at a level supplies its formats whole, and each later one only marks
// where it differs. Levels without paragraphs keep the all-unset formats from the first loop.
TListLevelFormats GetListLevelFormats(TDoc& doc, const TAutoList& list) {
  TListLevelFormats formats;
  std::array<bool, kListLevelCount> seen{};
  for (int n = 0; n < kListLevelCount; ++n) {
    formats.parFormats[n] = AllUnsetParFormat();
    ClearCharProps(formats.markProps[n]);
  }
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    if (ListOfPar(par) != &list) continue;
    const auto n = static_cast<size_t>(EffectiveListLevel(par, list));
    TParFormat format = par.Format();
    for (int attribute : {ppStyle, ppList, ppListLevel}) SetParProp(format, attribute, kUnsetProp);
    const TCharProps mark = ParMarkCharProps(par);
    // The first paragraph must be copied, not compared: against the all-unset start values its set
    // properties would count as differences.
    if (!seen[n]) {
      seen[n] = true;
      formats.parFormats[n] = format;
      formats.markProps[n] = mark;
      continue;
    }
    MarkDifferentParProps(formats.parFormats[n], format);
    MarkDifferentCharProps(formats.markProps[n], mark);
  }
  return formats;
}

// Stops at the first list paragraph that is neither in a span nor the caret's. A list, or level,
// without paragraphs therefore counts as wholly selected.
bool IsWholeListSelected(TDoc& doc, const TAutoList& list, int32_t level) {
  const std::vector<TParSpan> spans = SelectedParSpans(doc, nullptr);
  const bool anyLevel = level == kUnsetProp || list.IsSingleLevel();
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    if (ListOfPar(par) != &list || (!anyLevel && EffectiveListLevel(par, list) != level)) continue;
    const bool selected = p == doc.caret.paragraph ||
                          std::any_of(spans.begin(), spans.end(), [p](const TParSpan& s) { return p >= s.first && p <= s.last; });
    if (!selected) return false;
  }
  return true;
}

bool IsListUsedByStyle(const TDoc& doc, const TAutoList& list) {
  const TStyleList& styles = doc.Styles();
  for (int i = 0; i < styles.Count(); ++i)
    if (GetParProp(styles[i].ParFormat, ppList) == static_cast<int32_t>(list.Handle())) return true;
  return false;
}

bool InSameList(const TDoc& doc, int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= doc.ParCount() || b >= doc.ParCount()) return false;
  const TAutoList* list = ListOfPar(doc.Par(a));
  // The null test matters because two paragraphs outside every list would otherwise compare equal.
  return list != nullptr && list == ListOfPar(doc.Par(b));
}

std::vector<std::unique_ptr<TAutoList>> CopyAutoLists(const TDoc& doc) {
  std::vector<std::unique_ptr<TAutoList>> copies;
  for (const auto& list : doc.AutoLists()) copies.push_back(CloneAutoList(*list));
  return copies;
}

// Pairs copies with lists by position, so the order of the lists must not have changed since
// CopyAutoLists. The list objects stay in place and only take the format back, which keeps
// pointers to them valid. Lists beyond the number of copies keep their current format.
void RestoreAutoLists(TDoc& doc, std::vector<std::unique_ptr<TAutoList>> copies) {
  auto& lists = doc.AutoLists();
  for (size_t i = 0; i < copies.size() && i < lists.size(); ++i) lists[i]->AssignFormat(*copies[i]);
}

// Characters of numberText below kListLevelCount are placeholders for level indices, the rest is
// literal text. With placeholder 0, a full stop and placeholder 1, decimal formats and start
// numbers 2 and 5, the label is 2.5.
std::u16string BuildListNumberText(TDoc& doc, const TAutoList& list, int level,
                                   std::vector<std::pair<std::u16string, int>>* parts) {
  const TListLevel& own = list.EffectiveLevel(level);
  const TPar& languagePar = doc.Par(std::clamp(SelectedParSpans(doc, nullptr).front().first, 0, doc.ParCount() - 1));
  std::u16string text = own.numberText;
  // Going backwards keeps the positions still to be visited valid when a number is longer than its
  // placeholder, and inserted text is not scanned again. As a result parts receives the last
  // placeholder first.
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t u = text[i];
    if (u >= kListLevelCount) continue;
    std::u16string number;
    if (list.IsSingleLevel()) {
      // In a single-level list the level acts as an offset from the start number: start 1 and
      // level 2 show 3, whichever placeholder stands there.
      number = FormatListNumber(languagePar, list.levels[0].startNumber + level, list.levels[0].numberFormat);
    } else {
      const TListLevel& shown = list.levels[u];
      int32_t format = shown.numberFormat;
      // FormatListNumber gives no text for bullets, so a bullet level shown inside a label counts
      // in decimal. A legal level turns the other formats to decimal too, but keeps leading zeros.
      if ((own.legal != 0 && format != kListFormatLeadingZero) || IsBulletNumberFormat(format)) format = kListFormatDecimal;
      number = FormatListNumber(languagePar, shown.startNumber, format);
    }
    if (parts != nullptr) parts->emplace_back(number, u);
    text.replace(i, 1, number);
  }
  return text;
}

// Gathers the other lists in the story of the last span, then returns the first one that passes
// the format, style and distance tests. Bullet lists, and lists wanted in headers and footers,
// need no distance test because they are accepted as soon as format and style fit.
TAutoList* FindContinuableList(TDoc& doc, const TAutoList& list, const TCompoundFragment* fragments) {
  const std::vector<TParSpan> spans = SelectedParSpans(doc, fragments);
  if (spans.empty()) return nullptr;
  const TParSpan current = spans.back();
  const TStory story = doc.StoryOfPar(current.first);
  const int32_t storyFirst = doc.StoryFirstPar(story);
  const int32_t storyLast = doc.StoryLastPar(story);
  const auto inGiven = [&spans](int32_t p) {
    return std::any_of(spans.begin(), spans.end(), [p](const TParSpan& s) { return p >= s.first && p <= s.last; });
  };
  std::vector<TAutoList*> candidates;
  const auto consider = [&](int32_t p) {
    if (inGiven(p)) return;
    TAutoList* candidate = ListOfPar(doc.Par(p));
    if (candidate != nullptr && candidate != &list && std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
      candidates.push_back(candidate);
  };
  // Paragraphs before the span are visited first, nearest first, then those after it. This order
  // decides which list wins when several qualify.
  for (int32_t p = current.first - 1; p >= storyFirst; --p) consider(p);
  for (int32_t p = current.last + 1; p <= storyLast; ++p) consider(p);

  for (TAutoList* candidate : candidates) {
    if (!candidate->SameFormat(list) || IsListUsedByStyle(doc, *candidate)) continue;
    if (candidate->IsBulletList() || story == TStory::HeadersFooters) return candidate;
    const std::vector<int32_t> pars = ListParagraphs(doc, *candidate);
    if (pars.empty()) return candidate;
    const auto near = [&spans](int32_t p, int32_t distance) {
      return std::any_of(spans.begin(), spans.end(), [p, distance](const TParSpan& s) {
        return std::abs(s.first - p) <= distance || std::abs(s.last - p) <= distance;
      });
    };
    const bool beside = std::any_of(pars.begin(), pars.end(), [&spans](int32_t p) {
      return std::any_of(spans.begin(), spans.end(), [p](const TParSpan& s) { return p >= s.first - 1 && p <= s.last + 1; });
    });
    // A list paragraph inside a span or directly next to one is close enough, whatever the list's
    // own spacing.
    if (beside) return candidate;
    if (pars.size() == 1) {
      if (near(pars.front(), 10)) return candidate;
      continue;
    }
    // The allowed distance is twice the average number of foreign paragraphs between neighbours of
    // the list. Paragraphs 3, 5 and 9 have gaps of 1 and 3, so the average is 2 and the distance
    // 4. A list without gaps is continued only from directly beside it, which was tested above.
    int64_t gaps = 0;
    for (size_t i = 1; i < pars.size(); ++i) gaps += pars[i] - pars[i - 1] - 1;
    if (gaps == 0) continue;
    const auto distance = static_cast<int32_t>(std::lround(2.0 * static_cast<double>(gaps) / static_cast<double>(pars.size() - 1)));
    if (std::any_of(pars.begin(), pars.end(), [&near, distance](int32_t p) { return near(p, distance); })) return candidate;
  }
  return nullptr;
}
