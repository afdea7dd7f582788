/*
 * Collects the places where the selected words occur, a slice at a time while the program is idle,
 * and lets the selection be exchanged for them. StartInstanceSearch clears the last result, checks
 * the selection and stores its text; RunInstanceSearchIdle then scans paragraph after paragraph
 * into the found fragment. The state field steers this: zero or more is the next paragraph to
 * scan, negative values mean idle or finished. Toggling needs a finished search, while selecting
 * all takes whatever has been found so far and ends the search.
 */
#include "document/model/InstanceSearch.h"

#include "base/CharClasses.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/TemporaryShow.h"
#include "platform/TickClock.h"

namespace {

bool IsWordUnit(char16_t c) { return c != 0 && !IsNonWordChar(c); }

// The stretch first..first+length of the text has no word character right before or after it.
bool IsWholeWords(const std::u16string& text, size_t first, size_t length) {
  // An edge fails only when word characters stand on both sides of it: "cat" is refused inside
  // "cats", but a text ending in a comma may be followed directly by a letter.
  if (first > 0 && IsWordUnit(text[first - 1]) && IsWordUnit(text[first])) return false;
  const size_t end = first + length;
  // The tests of end come first so that neither index leaves the string.
  return end >= text.size() || end == 0 || !IsWordUnit(text[end]) || !IsWordUnit(text[end - 1]);
}

bool HasLetterOrDigit(const std::u16string& text) {
  for (char16_t c : text)
    if (IsWordUnit(c) && c != u'_') return true;
  return false;
}

void ScanParagraph(TDoc& doc, int32_t p, TInstanceSearchState& search) {
  std::u16string text;
  doc.Par(p).BuildText(text);
  // Matching is exact, so case counts. Going on from at + 1 also finds overlapping places: "aa aa"
  // is found in "aa aa aa" at 0 and at 3. The search text must not be empty, which
  // StartInstanceSearch ensures.
  for (size_t at = text.find(search.text); at != std::u16string::npos; at = text.find(search.text, at + 1)) {
    if (!IsWholeWords(text, at, search.text.size())) continue;
    TTextRange range;
    SetRangeInPar(range, p, static_cast<int32_t>(at), static_cast<int32_t>(at + search.text.size()));
    search.found->InsertRange(search.found->GetCount(), range);
  }
}

// The scan ends with the main text, whichever story the selection is in.
int32_t LastSearchPar(TDoc& doc) { return doc.StoryLastPar(TStory::Main); }

}  // namespace

TInstanceSearchState::TInstanceSearchState() : found(NewCompoundFragment()) { found->SetCount(0); }

void StartInstanceSearch(TDoc& doc) {
  TInstanceSearchState& search = doc.Navigation().instances;
  search.state = kInstanceSearchIdle;
  search.found->SetCount(0);
  search.text.clear();
  // Counting from now delays the first slice by more than 100 ms, so a selection that keeps
  // changing restarts the wait and not a scan.
  search.tick = platform::TickCount();
  search.progressCounter = 0;
  search.progressTick = search.tick;
  const TCompoundFragment& selection = doc.Selection();
  if (!NavigationOptions().highlightInstances || doc.View().IsSpotlightOn() || selection.GetCount() != 1) return;
  TTextRange range = selection.GetRange(0);
  if (IsRangeEmpty(range) || range.start.paragraph != range.end.paragraph) return;
  if (range.end.character - range.start.character > static_cast<int32_t>(kMaxInstanceText)) return;
  std::u16string text;
  doc.Par(range.start.paragraph).BuildText(text);
  // The character before the end is read next, so an end beyond the built text is refused.
  if (range.end.character > static_cast<int32_t>(text.size())) return;
  // A cell or row end as the last character stays out.
  const char16_t last = text[static_cast<size_t>(range.end.character - 1)];
  if (last == 4 || last == 5) --range.end.character;
  const size_t first = static_cast<size_t>(range.start.character);
  const size_t length = static_cast<size_t>(range.end.character - range.start.character);
  // Dropping the end mark can leave nothing, for instance when only the mark was selected.
  if (length == 0 || !IsWholeWords(text, first, length)) return;
  search.text = text.substr(first, length);
  if (HasLetterOrDigit(search.text)) search.state = doc.StoryFirstPar(doc.StoryOfPar(range.start.paragraph));
}

void StopInstanceSearch(TDoc& doc) {
  TInstanceSearchState& search = doc.Navigation().instances;
  // A repaint is needed only if a finished search had several places to show; the found ranges
  // themselves are kept.
  if (search.state == kInstanceSearchFinished && search.found->GetCount() > 1) doc.Layout().Paint(doc, nullptr);
  search.state = kInstanceSearchIdle;
}

bool InstanceSearchRunning(TDoc& doc) { return doc.Navigation().instances.state >= 0; }

bool RunInstanceSearchIdle(TDoc& doc) {
  TInstanceSearchState& search = doc.Navigation().instances;
  if (search.state < 0) return false;
  const uint32_t start = platform::TickCount();
  if (platform::TickDiff(start, search.tick) > kInstanceSliceMs) {
    const int32_t last = LastSearchPar(doc);
    while (search.state >= 0 && search.state <= last) {
      // The state is advanced before the clock is checked, so each slice scans at least one
      // paragraph and the next slice resumes at the right one.
      ScanParagraph(doc, search.state++, search);
      if (platform::TickDiff(platform::TickCount(), start) >= kInstanceSliceMs) break;
    }
    // Taken at the end of the slice, so the pause is measured from there and not from its start.
    search.tick = platform::TickCount();
    if (search.state > last) {
      search.state = kInstanceSearchFinished;
      if (search.found->GetCount() > 1) doc.Layout().Paint(doc, nullptr);
      return true;
    }
  }
  // Reached also when no slice was due, which keeps the counter moving between slices.
  if (platform::TickDiff(platform::TickCount(), search.progressTick) < kInstanceProgressMs) return false;
  search.progressTick = platform::TickCount();
  ++search.progressCounter;
  return true;
}

bool CanToggleInstances(TDoc& doc) {
  const TInstanceSearchState& search = doc.Navigation().instances;
  return search.state == kInstanceSearchFinished && !doc.View().PrintPreview() && search.found->GetCount() >= 2 &&
         doc.Selection().GetCount() == 1;
}

void ToggleInstanceSelection(TDoc& doc) {
  TInstanceSearchState& search = doc.Navigation().instances;
  TCompoundFragment& selection = doc.Selection();
  // An empty saved range means the instances are not swapped in yet; clearing it below makes the
  // next call take this branch again.
  if (IsRangeEmpty(search.saved)) {
    search.saved = selection.Current();
    selection.Assign(*search.found);
    // Runs backwards because deleting a range shifts those after it.
    for (int32_t i = selection.GetCount() - 1; i >= 0; --i)
      if (SameRange(selection.GetRange(i), search.saved)) selection.DeleteRange(i);
  } else {
    selection.SetRange(search.saved.start.paragraph, search.saved.start.character, search.saved.end.paragraph,
                       search.saved.end.character);
    ClearTextRange(search.saved);
  }
  search.swappedHighlights = !search.swappedHighlights;
  doc.Layout().SelectionChanged(doc);
  doc.Layout().Paint(doc, nullptr);
}

void SelectAllInstances(TDoc& doc) {
  TInstanceSearchState& search = doc.Navigation().instances;
  KeepTemporaryShow(doc, TKeepShow::Selection);
  if (search.found->GetCount() > 0) doc.Selection().Assign(*search.found);
  // Leaving the finished state also makes CanToggleInstances false until another search has
  // finished.
  search.state = kInstanceSearchIdle;
  doc.Layout().SelectionChanged(doc);
  doc.Layout().Paint(doc, nullptr);
}

void MarkFindStart(TDoc& doc) {
  TFindStart& start = doc.Navigation().findStart;
  if (start.stored) return;
  // The stored range is empty, start and end both being the caret, so the flag and not the range
  // tells whether a start is remembered.
  MakeTextRange(start.range, doc.caret, doc.caret);
  start.stored = true;
}

void ResetFindStart(TDoc& doc) { doc.Navigation().findStart.stored = false; }
