/*
 * Makes bookmark names out of document text and moves the caret to bookmarks. Name making runs
 * from a range's text through cleaning to a search for a free name, and each candidate is tested
 * against the document's current bookmarks. Every visit ends in one routine that leaves header
 * editing, sets caret and selection, scrolls, and records the bookmark's handle. Stepping
 * backwards or forwards reads the list in document order whatever the sort option says, and relies
 * on the field list having been refreshed first.
 */
#include "document/model/Bookmarks.h"

#include <algorithm>

#include "base/CharClasses.h"
#include "base/ProgramOptions.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/HyperlinkHistory.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SplitView.h"

namespace {

bool IsQuotationMark(char16_t c) {
  switch (c) {
    case 0x0022: case 0x0027: case 0x0060: case 0x00AB: case 0x00BB:
    case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x201E:
      return true;
    default:
      return false;
  }
}

bool EndsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }

// The end of the sentence that holds the position: behind its closing mark, else the end of the
// paragraph's text.
TTextPos SentenceEnd(TDoc& doc, const TTextPos& pos) {
  const TPar& par = doc.Par(pos.paragraph);
  std::u16string text;
  par.BuildText(text);
  const int32_t last = std::max<int32_t>(0, par.CharCount() - 1);  // the paragraph mark stays out
  TTextPos end = pos;
  // A caret at or behind the paragraph mark is pulled back to last, so the loop never reads beyond
  // the text. With "Hi. Go" and its mark, last is 6: from character 0 the scan stops at the full
  // stop, index 2, and the end becomes 3; from character 4 it finds no closing mark and returns 6.
  int32_t i = std::min(pos.character, last);
  while (i < last && !EndsSentence(text[static_cast<size_t>(i)])) ++i;
  end.character = i < last ? i + 1 : last;
  return end;
}

// Leaving header editing and changing pane come before the range is read and the caret moved, so
// both work on the view that will show the bookmark. The hyperlink is pushed to the history only
// after the move.
void VisitBookmark(TDoc& doc, TField& bookmark, TBookmarkSelect select, TField* hyperlink) {
  LeaveHeaderFooterEditing(doc);
  FollowIntoOtherPane(doc);
  const TTextRange range = FieldRange(doc, bookmark);
  {
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    doc.Layout().SetCaretPos(doc, range.end, 4);
    if (select == TBookmarkSelect::Yes) {
      doc.Selection().SetRange(range.start.paragraph, range.start.character, range.end.paragraph,
                               range.end.character);
      doc.Layout().SelectionChanged(doc);
    }
  }
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  doc.View().RequestSpotlightCentering();
  // The layout was given the range's end, and the scrolling has used it; the caret itself then
  // goes to the start by plain assignment, which leaves the selection and the scrolled view alone.
  doc.caret = range.start;
  if (hyperlink) PushHyperlinkHistory(doc, *hyperlink);
  doc.Navigation().lastVisitedBookmark = bookmark.Handle();
}

TTextPos ReferencePos(TDoc& doc, bool atEnd) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return doc.caret;
  return atEnd ? selection.Current().end : selection.Current().start;
}

}  // namespace

const std::vector<TField*>& GetBookmarkList(TDoc& doc) {
  // The lists returned by RangeObjects are read straight after this refresh; callers that use
  // another list afterwards depend on it too.
  RefreshFieldList(doc);
  return doc.RangeObjects(BookmarksSortedByName() ? kSortedBookmarkList : kBookmarkList);
}

bool BookmarksSortedByName() { return (GeneralOptions().flags & kGeneralFlagSortBookmarksByName) != 0; }

void SetBookmarksSortedByName(bool byName) {
  uint32_t& flags = GeneralOptions().flags;
  flags = byName ? flags | kGeneralFlagSortBookmarksByName : flags & ~kGeneralFlagSortBookmarksByName;
}

bool BookmarkExists(TDoc& doc, std::u16string_view name) { return FindBookmark(doc, name) != nullptr; }

std::u16string SanitizeBookmarkName(std::u16string_view text) {
  std::u16string name(text.substr(0, kMaxMadeBookmarkName));
  // Replacement comes before the digit test and the trimming, so an opening quotation mark already
  // shields a digit. The text 2' becomes 2_, then _2_, then _2. Text made up of quotation marks
  // alone is trimmed to nothing, and callers must expect an empty name.
  for (char16_t& c : name)
    if (IsNonWordChar(c) || IsQuotationMark(c)) c = u'_';
  if (!name.empty() && name[0] >= u'0' && name[0] <= u'9') name.insert(name.begin(), u'_');
  while (!name.empty() && name.back() == u'_') name.pop_back();
  return name;
}

bool ReplaceBadBookmarkChars(std::u16string& name) {
  bool changed = false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t& c = name[i];
    const bool leadingDigit = i == 0 && c >= u'0' && c <= u'9';
    // An underscore is passed over first so that it does not count as a change. For 1'a the digit
    // and the quotation mark are both replaced, giving __a and true; a digit further in stays.
    if (c == u'_' || !(leadingDigit || IsNonWordChar(c) || IsQuotationMark(c))) continue;
    c = u'_';
    changed = true;
  }
  return changed;
}

std::vector<std::u16string> AllBookmarkNames(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<std::u16string> names;
  for (const TField* bookmark : doc.RangeObjects(kSortedBookmarkList)) names.push_back(bookmark->text);
  return names;
}

std::u16string UniqueBookmarkName(TDoc& doc, std::u16string_view base, int firstSuffix) {
  if (!BookmarkExists(doc, base)) return std::u16string(base);
  return NumberedBookmarkName(doc, base, firstSuffix);
}

std::u16string NumberedBookmarkName(TDoc& doc, std::u16string_view base, int firstSuffix) {
  // The loop has no upper bound; it ends because a document holds a finite number of bookmarks.
  // With Intro and Intro_2 taken and a first suffix of 2, the result is Intro_3.
  for (int i = firstSuffix;; ++i) {
    const std::string suffix = "_" + std::to_string(i);
    std::u16string candidate(base);
    candidate.append(suffix.begin(), suffix.end());
    if (!BookmarkExists(doc, candidate)) return candidate;
  }
}

std::u16string RangeText(TDoc& doc, const TTextRange& range, size_t maxLength) {
  std::u16string out;
  std::u16string text;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount() && out.size() < maxLength;
       ++p) {
    text.clear();
    doc.Par(p).BuildText(text);
    // Only the first and last paragraphs are cut; those between are taken whole. The end is
    // exclusive and is limited to the text's length below, and a start at or behind it adds
    // nothing. Characters 2 to 5 of "abcdef" give "cde".
    const size_t first = p == range.start.paragraph ? static_cast<size_t>(std::max(0, range.start.character)) : 0;
    const size_t last = p == range.end.paragraph ? static_cast<size_t>(std::max(0, range.end.character)) : text.size();
    if (first < std::min(last, text.size())) out += text.substr(first, std::min(last, text.size()) - first);
  }
  if (out.size() > maxLength) out.resize(maxLength);
  return out;
}

std::u16string MakeBookmarkName(TDoc& doc, const TTextRange& range) {
  TTextRange source = range;
  if (IsRangeEmpty(source)) {
    source.start = doc.caret;
    source.end = SentenceEnd(doc, doc.caret);
    // A caret behind the paragraph mark lies after the sentence end, which stops before the mark.
    // Moving the start back makes the range empty instead of reversed, so the list label gets its
    // turn.
    if (ComparePositions(source.start, source.end) > 0) source.start = source.end;
  }
  std::u16string text = RangeText(doc, source, kMaxMadeBookmarkName);
  if (text.empty() && source.start.paragraph < doc.ParCount()) text = GetListLabelText(doc.Par(source.start.paragraph));
  const std::u16string name = SanitizeBookmarkName(text);
  // Text that cleans down to nothing does not fall back to the label; it goes straight to the
  // numbered default name.
  if (!name.empty()) return UniqueBookmarkName(doc, name, 1);
  return NumberedBookmarkName(doc, u"Bookmark", 1);
}

bool GoToBookmark(TDoc& doc, std::u16string_view name, TBookmarkSelect select, TField* hyperlink) {
  TField* bookmark = FindBookmark(doc, name);
  if (bookmark == nullptr) return false;
  VisitBookmark(doc, *bookmark, select, hyperlink);
  return true;
}

void GoToPreviousBookmark(TDoc& doc) {
  // Besides the empty test, which makes back() valid below, this call refreshes the field list
  // that the next line reads.
  if (GetBookmarkList(doc).empty()) return;
  const std::vector<TField*>& inOrder = doc.RangeObjects(kBookmarkList);
  const TTextPos reference = ReferencePos(doc, false);
  TField* target = inOrder.back();
  for (auto it = inOrder.rbegin(); it != inOrder.rend(); ++it)
    if (ComparePositions((*it)->range.end, reference) < 0) {
      target = *it;
      break;
    }
  VisitBookmark(doc, *target, TBookmarkSelect::No, nullptr);
}

void GoToNextBookmark(TDoc& doc) {
  if (GetBookmarkList(doc).empty()) return;
  const std::vector<TField*>& inOrder = doc.RangeObjects(kBookmarkList);
  const TTextPos reference = ReferencePos(doc, true);
  TField* target = inOrder.front();
  for (TField* bookmark : inOrder)
    if (ComparePositions(bookmark->range.start, reference) > 0) {
      target = bookmark;
      break;
    }
  VisitBookmark(doc, *target, TBookmarkSelect::No, nullptr);
}

TField* LastVisitedBookmark(TDoc& doc) {
  TField* field = FieldHandles().Lookup(doc.Navigation().lastVisitedBookmark);
  if (field == nullptr) return nullptr;
  // The handle table is not tied to a document, so a handle that still resolves is not enough; the
  // field must also be among this document's range objects.
  const std::vector<TField*>& all = doc.RangeObjects();
  return std::find(all.begin(), all.end(), field) != all.end() ? field : nullptr;
}
