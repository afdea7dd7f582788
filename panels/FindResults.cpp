#include "panels/FindResults.h"

#include <algorithm>

#include "document/model/ControlBoardHooks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "panels/FindInput.h"
#include "panels/FindReplaceState.h"
#include "panels/SearchEngine.h"
#include "platform/LocaleServices.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"

namespace {

// A shortened part keeps at least this many characters.
constexpr size_t kLeastKept = 9;
// Context read on each side of a match: far more than a shortened part keeps, so that only whole
// words are ever shown, without reading a long paragraph for each of its matches.
constexpr int32_t kContextWindow = 256;
constexpr char16_t kEllipsis[] = u" ... ";

bool IsWordChar(char16_t c) { return (c >= u'0' && c <= u'9') || platform::IsLetterUnit(c); }

// Control characters would be markup of the results list.
std::u16string Shown(std::u16string text) {
  for (char16_t& c : text)
    if (c < 32 && c != u'\r') c = u' ';
  return text;
}

// The paragraph's text without its mark, as the list shows it.
std::u16string ParText(TDoc& doc, int32_t par, int32_t from = 0, int32_t to = INT32_MAX) {
  const int32_t length = std::max(0, doc.Par(par).CharCount() - 1);
  const int32_t first = std::clamp(from, 0, length);
  const int32_t end = std::clamp(to, first, length);
  std::u16string text = GetRangeText(doc, TTextSpan{par, first, end - first}, rtPlain);
  for (char16_t& c : text)
    if (c < 32) c = u' ';
  return text;
}

int32_t ParLength(TDoc& doc, int32_t par) { return std::max(0, doc.Par(par).CharCount() - 1); }

void TrimEnd(std::u16string& text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
}
void TrimStart(std::u16string& text) { text.erase(0, text.find_first_not_of(u' ')); }

// A part read forwards from the position over at most two paragraphs: the first paragraph's text
// up to `end` (or its end); when that is short, a line break and the next paragraph's text up to
// `end` (or its end), trailing spaces removed.
std::u16string ForwardPart(TDoc& doc, const TTextPos& from, const TTextPos& end, int32_t lastPar) {
  const int32_t to = end.paragraph == from.paragraph ? end.character : INT32_MAX;
  std::u16string text = ParText(doc, from.paragraph, from.character, std::min(to, from.character + kContextWindow));
  const int32_t next = from.paragraph + 1;
  if (end.paragraph > from.paragraph && next <= lastPar && static_cast<int32_t>(text.size()) <= kResultPartLength) {
    text += u'\r';
    text += ParText(doc, next, 0, std::min(end.paragraph == next ? end.character : INT32_MAX, kContextWindow));
    TrimEnd(text);
  }
  return text;
}

}  // namespace

std::u16string ShortenResultText(std::u16string_view text, TCutEnd end) {
  std::u16string out(text);
  bool cut = false;
  while (out.size() > static_cast<size_t>(kResultPartLength)) {
    size_t drop = 1;
    if (end == TCutEnd::End) {
      if (IsWordChar(out.back()))
        while (drop < out.size() && IsWordChar(out[out.size() - drop - 1])) ++drop;
    } else if (IsWordChar(out.front())) {
      while (drop < out.size() && IsWordChar(out[drop])) ++drop;
    }
    if (out.size() - drop < kLeastKept) break;
    out.erase(end == TCutEnd::End ? out.size() - drop : 0, drop);
    cut = true;
  }
  if (!cut) return out;
  if (end == TCutEnd::End) {
    TrimEnd(out);
    return out + kEllipsis;
  }
  TrimStart(out);
  return kEllipsis + out;
}

std::u16string GetResultTextPart(TDoc& doc, const TTextRange& match, TResultPart part) {
  const TStory story = doc.StoryOfPar(match.start.paragraph);
  const int32_t firstPar = doc.StoryFirstPar(story);
  const int32_t lastPar = doc.StoryLastPar(story);
  switch (part) {
    case TResultPart::Match:
      return ShortenResultText(ForwardPart(doc, match.start, match.end, lastPar), TCutEnd::End);
    case TResultPart::After: {
      const TTextPos& end = match.end;
      if (end.character < ParLength(doc, end.paragraph))
        return ShortenResultText(ParText(doc, end.paragraph, end.character, end.character + kContextWindow), TCutEnd::End);
      // The match ends its paragraph: the next paragraph follows it.
      if (end.paragraph + 1 > lastPar) return {};
      return ShortenResultText(ParText(doc, end.paragraph + 1, 0, kContextWindow), TCutEnd::End);
    }
    case TResultPart::Before: {
      const TTextPos& start = match.start;
      std::u16string text = ParText(doc, start.paragraph, std::max(0, start.character - kContextWindow), start.character);
      if (start.character == 0 && start.paragraph > firstPar && static_cast<int32_t>(text.size()) <= kResultPartLength) {
        const int32_t length = ParLength(doc, start.paragraph - 1);
        std::u16string previous = ParText(doc, start.paragraph - 1, std::max(0, length - kContextWindow));
        TrimStart(previous);
        text = previous + u'\r' + text;
      }
      return ShortenResultText(text, TCutEnd::Start);
    }
  }
  return {};
}

std::string BuildResultText(TDoc& doc, const TTextRange& match) {
  const auto part = [&](TResultPart which) { return platform::Utf16ToUtf8(Shown(GetResultTextPart(doc, match, which))); };
  std::string out = "\x0F" + part(TResultPart::Before) + "\x0F\x0C";
  out += part(TResultPart::Match);
  out += "\x0C\x0F" + part(TResultPart::After) + "\x0F";
  return out;
}

void DropFindResults(TDoc& doc) {
  TFindHighlights& results = doc.Navigation().find;
  results.searched = false;
  results.resumeParagraph = -1;
}

void PrepareFindResults(TDoc& doc) {
  TFindHighlights& results = doc.Navigation().find;
  results.searched = true;
  results.matches->SetCount(0);
  results.fullRanges.clear();
  results.texts.clear();
  results.resumeParagraph = 0;
  // What collapsed headings hide is left out of the search; the list says so.
  const TTextRange whole = SearchRange(doc);
  TFragmentPtr shown = NewCompoundFragmentFromRange(whole);
  RemoveCollapsedFromFragments(doc, *shown);
  results.collapsedParts = NewCompoundFragmentFromRange(whole);
  results.collapsedParts->Subtract(*shown);
  if (results.collapsedParts->IsEmpty()) results.collapsedParts->SetCount(0);
}

bool FindResultsDone(const TDoc& doc) {
  const TFindHighlights& results = const_cast<TDoc&>(doc).Navigation().find;
  return results.searched && results.resumeParagraph < 0;
}

bool SearchDocumentForResults(TFindReplaceState& state, TToken& root, TDoc& doc, uint32_t sliceMs) {
  TFindHighlights& results = doc.Navigation().find;
  if (!results.searched) PrepareFindResults(doc);
  if (results.resumeParagraph < 0) return true;
  const TTextRange whole = SearchRange(doc);
  if (results.resumeParagraph > whole.end.paragraph) {
    results.resumeParagraph = -1;
    return true;
  }
  TFragmentPtr searched = NewCompoundFragmentFromRange({TextPosAt(std::max(results.resumeParagraph, whole.start.paragraph), 0), whole.end});
  RemoveCollapsedFromFragments(doc, *searched);
  if (searched->IsEmpty()) {
    results.resumeParagraph = -1;
    return true;
  }
  // The find commands' own scope and search fragment come back after the slice.
  TDocFindState& find = doc.Navigation().findState;
  struct TRestore {
    TDocFindState& find;
    TFindScope scope;
    TFragmentPtr fragment;
    ~TRestore() {
      find.scope = scope;
      find.searchFragment->Assign(*fragment);
    }
  } restore{find, find.scope, CloneCompoundFragment(*find.searchFragment)};
  find.scope = TFindScope::Selection;
  find.searchFragment->Assign(*searched);

  TSearchRequest request;
  request.doc = &doc;
  request.root = &root;
  request.options = state.options;
  request.options.backward = false;
  request.format = FindFormatUsed(state) ? &state.findFormat : nullptr;
  request.fragment = searched.get();
  request.start = searched->GetRange(0).start;
  const uint32_t started = platform::TickCount();
  for (;;) {
    const uint32_t elapsed = platform::TickDiff(platform::TickCount(), started);
    request.timeLimit = elapsed >= sliceMs ? 1 : sliceMs - elapsed;
    const TSearchResult result = SearchRange(request);
    if (!result.found) {
      results.resumeParagraph = result.stop.paragraph > whole.end.paragraph ? -1 : result.stop.paragraph;
      // The finished document shows its matches, or loses those of the search before.
      if (results.resumeParagraph < 0 && ControlBoard().HighlightsMatchesOf(doc)) doc.Layout().Paint(doc, nullptr);
      break;
    }
    TCompoundFragment& matches = *results.matches;
    matches.InsertRange(matches.GetCount(), result.match);
    results.fullRanges.push_back(result.complete);
    results.texts.push_back(BuildResultText(doc, result.match));
    results.found = true;
    // The next search starts after the match, in the next paragraph after a paragraph's end.
    TTextPos next = result.complete.end;
    if (next.character >= doc.Par(next.paragraph).CharCount() && next.paragraph < whole.end.paragraph) {
      next = TextPosAt(next.paragraph + 1, 0);
    } else if (ComparePositions(next, result.complete.start) <= 0) {
      ++next.character;  // an empty match must not be found again
    }
    request.start = next;
  }
  return results.resumeParagraph < 0;
}
