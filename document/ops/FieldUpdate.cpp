/*
 * Computes what fields show and puts changed results into the text. UpdateFields lays out pages
 * where results depend on them, computes and queues the results of the fields in its ranges, drops
 * nested ones and then applies the queue, so all results come from the text as it was before.
 * Fields in headers and footers read the page, section and counts from doc.headerFooterValues,
 * which UpdateFieldsOfPage and UpdatePageFields fill beforehand. A TFieldUpdateContext carries the
 * queue and the word counts through one update. InstallFieldUpdateOperation must run before the
 * dispatcher or the page layout can reach this code.
 */
#include "document/ops/FieldUpdate.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/ListNumbering.h"
#include "document/model/PageFieldUpdate.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PostActions.h"
#include "document/model/TextStatistics.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FastReplaceTextOperation.h"
#include "document/ops/FieldPropsOperations.h"
#include "document/ops/InsDelFieldOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "platform/HookSlot.h"

namespace {

constexpr uint8_t kTitle = 15;
constexpr uint8_t kSubject = 16;
constexpr uint8_t kAuthor = 17;
constexpr uint8_t kKeywords = 18;
constexpr uint8_t kComments = 19;
constexpr uint8_t kLastSavedBy = 20;
constexpr uint8_t kCreateDate = 21;
constexpr uint8_t kSaveDate = 22;
constexpr uint8_t kPrintDate = 23;
constexpr uint8_t kNumPages = 26;
constexpr uint8_t kNumChars = 28;
constexpr uint8_t kFileName = 29;
constexpr uint8_t kDate = 31;
constexpr uint8_t kSection = 65;
constexpr uint8_t kSectionPages = 66;
constexpr uint8_t kFileSize = 69;

// Documents of this many pages update their page fields only after the user paused.
constexpr int32_t kLargeDocumentPages = 1000;
// Half a minute without input, in milliseconds as the idle clock reports it.
constexpr int64_t kIdleWaitMs = 30000;

TFieldTypeSet MakeSet(std::initializer_list<uint8_t> types) {
  TFieldTypeSet set;
  for (uint8_t type : types) set.set(type);
  return set;
}

TRequiredHookFor<TIdleClock>& IdleClock() {
  static TRequiredHookFor<TIdleClock> clock{"TIdleClock"};
  return clock;
}
CORVANTA_REGISTER_HOOK_SLOT(IdleClock);

// Empty until SetFieldClock installs one; CurrentTime then falls back to the system time. A fixed
// clock makes date and time results repeatable.
TFieldClock& FieldClock() {
  static TFieldClock clock;
  return clock;
}

bool InHeaderFooterStory(const TDoc& doc, const TField& field) {
  return doc.StoryOfPar(field.range.start.paragraph) == TStory::HeadersFooters;
}

// The line of the paragraph that holds the character; null when it is not laid out.
const TLine* LineOfPosition(const TDoc& doc, const TTextPos& pos) {
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return nullptr;
  const std::vector<TLine*>& lines = doc.Par(pos.paragraph).Lines();
  const TLine* found = nullptr;
  for (const TLine* line : lines) {
    if (line->Box == nullptr) continue;
    // The last laid-out line that starts at or before the character wins. With lines starting at
    // 0, 40 and 80, character 50 is on the second. If the first laid-out line starts behind the
    // character, that line serves.
    if (found == nullptr || line->FirstChar <= pos.character) found = line;
  }
  return found;
}

const TPage* PageOfLine(const TLine* line) {
  if (line == nullptr || line->Box == nullptr) return nullptr;
  // A line may sit directly in the page, which is itself a box, or in a box that points to its
  // page.
  return line->Box->kind == TBoxKind::Page ? static_cast<const TPage*>(line->Box) : line->Box->page;
}

int32_t PageIndexOf(const TDoc& doc, const TPage* page) {
  const auto it = std::find(doc.Pages().begin(), doc.Pages().end(), page);
  return it == doc.Pages().end() ? kNoPage : static_cast<int32_t>(it - doc.Pages().begin());
}

// The line's top on its page, in layout units.
int32_t LineTopOnPage(const TLine* line) {
  // Box positions are relative to their parents, so the tops are added up until the page is
  // reached.
  int32_t y = line->Top;
  for (const TBox* box = line->Box; box != nullptr && box->kind != TBoxKind::Page; box = box->parent) y += box->rect.top;
  return y;
}

// A section set in headerFooterValues goes first, because a header's own paragraph does not tell
// for which section it is being laid out.
TSection& FieldSection(TDoc& doc, const TField& field) {
  if (doc.headerFooterValues.section != nullptr) return *doc.headerFooterValues.section;
  return doc.SectionOfPar(field.range.start.paragraph);
}

std::u16string PageResult(TDoc& doc, const TField& field) {
  TSection& section = FieldSection(doc, field);
  int32_t number = 0;
  if (doc.Flags().Test(TDocFlag::HeaderFooterPageFields)) {
    number = doc.headerFooterValues.pageNumber;
  } else {
    const int32_t page = PageIndexOf(doc, PageOfLine(LineOfPosition(doc, field.range.start)));
    // A field that is not laid out yet gets the number of pages, as if it stood on the last one.
    number = page == kNoPage ? static_cast<int32_t>(doc.Pages().size()) : PageNumberOf(doc, page, section);
  }
  return FormatNumberResult(field.text, number, section.pageNumberFormat);
}

std::u16string PageRefResult(TDoc& doc, const TField& field) {
  const TRefFieldTarget target = ParsePageRefField(field.text);
  const TField* bookmark = FindBookmark(doc, target.bookmark);
  if (bookmark == nullptr) return u"?";
  const TLine* markLine = LineOfPosition(doc, bookmark->range.start);
  const int32_t markPage = PageIndexOf(doc, PageOfLine(markLine));
  if (markPage == kNoPage) {
    // The bookmark exists but has no page yet, so the page fields are marked for another update
    // and the question mark stands until then.
    doc.Flags().Set(TDocFlag::PageFieldsStale);
    return u"?";
  }
  TSection& section = doc.SectionOfPar(bookmark->range.start.paragraph);
  const std::u16string number = FormatNumberResult(field.text, PageNumberOf(doc, markPage, section), section.pageNumberFormat);
  // A relative answer needs a fixed place for the field, which one in a header or footer lacks, so
  // those show the plain number.
  if (!target.secondSwitch || InHeaderFooterStory(doc, field)) return number;
  const TLine* fieldLine = LineOfPosition(doc, field.range.start);
  // For a bookmark on page 3 and a field on page 5 this gives "on page 3". On the same page the
  // tops decide, and on the same line the order in the text.
  if (PageIndexOf(doc, PageOfLine(fieldLine)) != markPage) return u"on page " + number;
  const int32_t markTop = LineTopOnPage(markLine);
  const int32_t fieldTop = LineTopOnPage(fieldLine);
  const bool above = markTop < fieldTop ||
                     (markTop == fieldTop && ComparePositions(bookmark->range.start, field.range.start) < 0);
  return above ? u"above" : u"below";
}

std::u16string NoteRefResult(TDoc& doc, const TField& field, TFieldUpdatedValueInfo& info) {
  const TField* reference = FindReferencedNote(doc, field);
  if (reference == nullptr) return u"Note reference not found!";
  const TRefFieldTarget target = ParseNoteRefField(field.text);
  // With the second switch the result takes the character properties of the note reference itself,
  // otherwise those at the field.
  const TTextPos at = target.secondSwitch ? reference->range.start : field.range.start;
  if (at.paragraph < doc.ParCount()) CharPropsAt(doc.Par(at.paragraph), at.character, info.props);
  // An automatic note has its number text ready. For any other note the mark is the one character
  // at the reference's start, or nothing if the paragraph's text ends before it.
  if ((reference->flags & ffAutoNumber) != 0) return reference->noteNumberText;
  std::u16string text;
  doc.Par(reference->range.start.paragraph).BuildText(text);
  const auto character = static_cast<size_t>(reference->range.start.character);
  return character < text.size() ? text.substr(character, 1) : std::u16string();
}

// A paragraph STYLEREF may show: of the style, and not empty unless only its label is asked for.
bool IsStyleRefCandidate(const TPar& par, const TStyleRefTarget& target) {
  if (GetParProp(par.Format(), ppStyle) != target.style) return false;
  return par.CharCount() > 1 || (target.numberOnly && HasListLabel(par));
}

// The main-text paragraphs laid out on the last page with main-text lines at or before the
// page; false when none is laid out.
bool MainParsOfPage(TDoc& doc, int32_t pageIndex, int32_t& first, int32_t& last) {
  int32_t page = kNoPage;
  for (int32_t p = doc.StoryFirstPar(TStory::Main); p <= doc.StoryLastPar(TStory::Main); ++p) {
    for (const TLine* line : doc.Par(p).Lines()) {
      const int32_t index = PageIndexOf(doc, PageOfLine(line));
      if (index == kNoPage || index > pageIndex) continue;
      // A later page restarts the range, and the next test then extends it. Asked for page index 2
      // with paragraph 4 on page 1, paragraph 5 on pages 1 and 2 and paragraph 6 on page 2, the
      // result is 5 to 6. A paragraph that runs across the page break belongs to the page too.
      if (page == kNoPage || index > page) {
        page = index;
        first = p;
      }
      if (index == page) last = p;
    }
  }
  return page != kNoPage;
}

// The nearest candidate paragraph: for a header or footer laid out for a page, on that page
// (from its bottom with "\l"), then before it, then after it; otherwise before the field, then
// after it. -1 when none.
int32_t FindStyleRefPar(TDoc& doc, const TField& field, const TStyleRefTarget& target) {
  const int32_t mainFirst = doc.StoryFirstPar(TStory::Main);
  const int32_t mainLast = doc.StoryLastPar(TStory::Main);
  // Both ends are inclusive, and a start beyond the end finds nothing, so callers need not check
  // for empty stretches.
  const auto search = [&](int32_t from, int32_t to, int32_t step) {
    for (int32_t p = from; step > 0 ? p <= to : p >= to; p += step)
      if (IsStyleRefCandidate(doc.Par(p), target)) return p;
    return -1;
  };
  // The field's own paragraph is left out of both directions, so a field cannot show the paragraph
  // that contains it.
  int32_t before = field.range.start.paragraph - 1;
  int32_t after = field.range.start.paragraph + 1;
  if (doc.Flags().Test(TDocFlag::HeaderFooterPageFields)) {
    int32_t first = 0;
    int32_t last = 0;
    // The kept page number counts from 1 and page indexes from 0. When no main text is laid out,
    // the whole main text is searched from its start.
    if (!MainParsOfPage(doc, doc.headerFooterValues.pageNumber - 1, first, last)) return search(mainFirst, mainLast, 1);
    const int32_t onPage = target.fromPageBottom ? search(last, first, -1) : search(first, last, 1);
    if (onPage >= 0) return onPage;
    before = first - 1;
    after = last + 1;
  }
  // A field outside the main text has neighbours outside it as well. The bounds pull both starts
  // back into the main text, so a field in a story behind it searches backwards from the last main
  // paragraph.
  const int32_t found = search(std::min(before, mainLast), mainFirst, -1);
  return found >= 0 ? found : search(std::max(after, mainFirst), mainLast, 1);
}

// The list label as STYLEREF "\n" shows it: without the level's follower and without trailing
// control characters and full stops.
std::u16string StyleRefLabelText(TPar& par) {
  std::u16string text;
  par.ListLabel()->BuildText(text);
  const TAutoList* list = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(par.Format(), ppList)));
  // Without a known list a follower is assumed, so a closing tab or space still goes.
  const bool hasFollower =
      list == nullptr || list->EffectiveLevel(par.listState.level).follower != TListFollower::Nothing;
  // One follower is removed, then the control characters and full stops behind the number:
  // "2.1.\t" becomes "2.1". Full stops inside the label stay.
  if (hasFollower && !text.empty() && (text.back() == u'\t' || text.back() == u' ')) text.pop_back();
  while (!text.empty() && (text.back() < u' ' || text.back() == u'.')) text.pop_back();
  return text;
}

// The STYLEREF result; message tells that it is a message rather than document text.
std::u16string StyleRefResult(TDoc& doc, const TField& field, TFieldUpdatedValueInfo& info, bool& message) {
  const TStyleRefTarget target = ParseStyleRefField(doc.Styles(), field.text);
  // Labels are made by numbering.
  if (target.numberOnly && doc.Flags().Test(TDocFlag::ListNumbersStale)) RenumberLists(doc);
  const int32_t found = target.style < 0 ? -1 : FindStyleRefPar(doc, field, target);
  // Stays set until a paragraph with usable text is found, so ComputeFieldResult does not apply
  // the field's case switch to the two messages below.
  message = true;
  if (found < 0) return u"No paragraph with style \"" + target.styleName + u"\" could be found!";
  TPar& par = doc.Par(found);
  if (target.numberOnly && !HasListLabel(par))
    return u"The closest paragraph with style \"" + target.styleName + u"\" doesn't include numbering!";
  message = false;
  TCharProps props;
  CharPropsAt(par, 0, props);
  // The language of the shown paragraph replaces that at the field, since the text comes from
  // there.
  info.language = props[cpLanguage];
  if (target.numberOnly) return StyleRefLabelText(par);
  std::u16string text;
  par.BuildText(text);
  // The last character is the paragraph mark, which must not get into the result.
  text.resize(std::min(text.size(), static_cast<size_t>(std::max(par.CharCount() - 1, 0))));
  return text;
}

// Words and characters of the main text, counted once per update.
void TakeStatistics(TDoc& doc, TFieldUpdateContext& context) {
  // Counting goes through the whole text, so several word and character fields in one update share
  // a single count. The context ends with the update, and the next one counts anew.
  if (context.statisticsTaken) return;
  context.statisticsTaken = true;
  const TStatistics counts = CountRanges(doc, TCountMode::Fields, WholeTextRanges(doc));
  context.words = static_cast<int32_t>(counts.words);
  context.characters = static_cast<int32_t>(counts.charsWithSpaces);
}

int32_t SectionPageCount(TDoc& doc, const TSection& section) {
  // While a page's headers are being laid out the kept counts are used, since the pages are still
  // changing. Outside that the count comes from the layout: pages 3 to 5 make 3, and a section not
  // fully laid out gives 0.
  const std::vector<int32_t>& kept = doc.headerFooterValues.sectionPageCounts;
  if (doc.Flags().Test(TDocFlag::HeaderFooterPageFields) && section.number < static_cast<int32_t>(kept.size()))
    return kept[static_cast<size_t>(section.number)];
  const int32_t first = doc.PageOfPar(section.firstPar);
  const int32_t last = doc.PageOfPar(section.lastPar);
  return first == kNoPage || last == kNoPage ? 0 : last - first + 1;
}

// The range's text with one plain code per character token.
std::u16string RangeText(const TDoc& doc, const TTextRange& range) {
  std::u16string out;
  std::u16string text;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    doc.Par(p).BuildText(text);
    // The first paragraph starts at the range's start and the last stops before its end;
    // paragraphs between them are taken whole, marks included. A start beyond the built text adds
    // nothing.
    const auto from = static_cast<size_t>(p == range.start.paragraph ? range.start.character : 0);
    const size_t to = p == range.end.paragraph ? std::min(text.size(), static_cast<size_t>(range.end.character)) : text.size();
    if (from < to) out.append(text, from, to - from);
  }
  return out;
}

bool IsBasicLetterOrDigit(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// A range the header and footer layout cannot update in place: it spans paragraphs, or holds
// marks of other objects, shapes or structural characters.
bool IsComplexRange(const TDoc& doc, const TField& field) {
  const TTextRange& range = field.range;
  if (range.start.paragraph != range.end.paragraph) return true;
  const TPar& par = doc.Par(range.start.paragraph);
  // Only what lies between the field's own marks counts: a container or bookmark opening at the
  // same character (a header's own container) sits outside them.
  bool inside = false;
  for (const TContentItem& item : TContentWalker(par.Content().Data(), par.Content().Length())) {
    if (!item.isToken) continue;
    const uint8_t tag = item.token.tag;
    const bool ownMark = (tag == ttFieldStart || tag == ttFieldEnd) && static_cast<THandle>(item.token.value) == field.Handle();
    if (ownMark && tag == ttFieldEnd) break;
    if (ownMark) {
      inside = true;
      continue;
    }
    if (inside && (tag == ttFieldStart || tag == ttFieldEnd || tag == ttShape)) return true;
    // The values 2 to 5 include the paragraph mark. Column, line and page breaks, 6 to 8, do not
    // make a range complex.
    if (inside && tag == ttSpecialChar && item.token.value >= 2 && item.token.value <= 5) return true;
  }
  return false;
}

void MoveMark(TDoc& doc, TField& field, bool isStart, bool out, const TTextPos& at) {
  // One mark moves per call, in or out, so start and end are given the same position and marks
  // tells which of them is meant.
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, out, &field);
  sub->marks = isStart ? fmStart : fmEnd;
  sub->options = fmoNotOwned;
  sub->startPar = sub->endPar = at.paragraph;
  sub->startChar = sub->endChar = at.character;
  // Back in: the start behind marks already there, the end in front of them, so that the field
  // stays inside whatever encloses it.
  sub->startSkip = std::numeric_limits<int32_t>::max();
  sub->endSkip = 0;
  Perform(std::move(sub));
}

// Replaces the field's text by the result, its marks taken out meanwhile so that neither the
// deletion nor the insertion can take them.
void ReplaceFieldText(TDoc& doc, TFieldUpdatedValueInfo& info) {
  TField& field = *info.field;
  const TTextRange range = FieldRange(doc, field);
  const TTextPos caretBefore = doc.caret;
  // The look at the field's start is read before the deletion removes the text that carries it.
  // The properties the result brings along are then laid over it, and the new text is inserted
  // with the outcome.
  TCharProps look;
  CharPropsAt(doc.Par(range.start.paragraph), range.start.character, look);
  TCharProps changes = info.props;
  RemoveEqualCharProps(changes, look);
  ApplyCharProps(look, changes);

  // The end goes first while both positions still hold. On the way back the start comes first, and
  // the end follows behind the inserted text.
  MoveMark(doc, field, false, true, range.end);
  MoveMark(doc, field, true, true, range.start);
  if (ComparePositions(range.start, range.end) < 0)
    DeleteRange(doc, nullptr, range.start, dfKeepRangeAsIs | dfLeaveNotes, range.end);
  const TTextPos newEnd = InsertPlainText(doc, info.text, range.start, 0, &look);
  MoveMark(doc, field, true, false, range.start);
  MoveMark(doc, field, false, false, newEnd);

  doc.caret = caretBefore;
  // A caret behind the field moves with the text: if a field at 5 to 8 now ends at 10, a caret at
  // 12 goes to 14. A caret in front of the field or in another paragraph keeps its place.
  if (!SamePos(newEnd, range.end) && caretBefore.paragraph == range.end.paragraph &&
      range.start.paragraph == range.end.paragraph && caretBefore.character >= range.end.character)
    doc.caret.character += newEnd.character - range.end.character;
}

void ApplyQueue(TDoc& doc, TFieldUpdateContext& context) {
  for (TFieldUpdatedValueInfo& info : context.queue) {
    const std::vector<TField*>& objects = doc.RangeObjects();
    // An earlier replacement may have deleted a field that is still queued. The pointer is looked
    // up among the document's objects before it is used, and skipped if it is gone.
    if (std::find(objects.begin(), objects.end(), info.field) == objects.end()) continue;
    if (info.inPlace) {
      // The range is read again because earlier replacements may have moved the field since it was
      // queued. Equal length means that the marks can stay where they are.
      const TTextRange range = FieldRange(doc, *info.field);
      Perform(std::make_unique<TFastReplaceTextOperation>(doc, range.start.paragraph, range.start.character, info.text));
      continue;
    }
    ReplaceFieldText(doc, info);
  }
}

// Drops every queued result whose range lies within another's: the outer result replaces it.
void DropNestedReplacements(TFieldUpdateContext& context) {
  std::vector<bool> dropped(context.queue.size(), false);
  for (size_t i = 0; i < context.queue.size(); ++i) {
    // A dropped entry does not drop others, so two equal ranges cannot remove each other. What
    // lies inside it also lies inside the range that dropped it. With 10 to 30 and 15 to 20
    // queued, the second goes.
    if (dropped[i]) continue;
    const TTextRange& outer = context.queue[i].range;
    for (size_t j = 0; j < context.queue.size(); ++j) {
      const TTextRange& inner = context.queue[j].range;
      if (j != i && !dropped[j] && PosInRange(inner.start, outer) && ComparePositions(inner.end, outer.end) <= 0)
        dropped[j] = true;
    }
  }
  std::vector<TFieldUpdatedValueInfo> kept;
  for (size_t i = 0; i < context.queue.size(); ++i)
    if (!dropped[i]) kept.push_back(std::move(context.queue[i]));
  context.queue = std::move(kept);
}

TDateTime CurrentTime() { return FieldClock() ? FieldClock()() : Now(); }

TDateTime EpochSecondsToDateTime(int64_t seconds) {
  // Zero stands for no date and stays 0 instead of becoming a day in 1970.
  if (seconds == 0) return 0;
  return LocalDateTimeFromUnixSeconds(seconds);
}

}  // namespace

// A start of -1 means that the section continues the numbering, so the search goes back to the
// nearest section with a start of its own. If that one starts with 10 on page index 4, page index
// 6 gets 10 + 6 - 4 = 12. Without such a section the number is the index plus 1.
int32_t PageNumberOf(TDoc& doc, int32_t pageIndex, const TSection& section) {
  const std::vector<TSection*>& sections = doc.Sections();
  auto it = std::find(sections.begin(), sections.end(), &section);
  while (it != sections.end() && (*it)->pageNumberStart == -1 && it != sections.begin()) --it;
  if (it == sections.end() || (*it)->pageNumberStart == -1) return pageIndex + 1;
  const int32_t firstPage = std::max(doc.PageOfPar((*it)->firstPar), 0);
  return (*it)->pageNumberStart + pageIndex - firstPage;
}

const TFieldTypeSet& UpdatableFieldTypes() {
  static const TFieldTypeSet set =
      MakeSet({kFieldTypeStyleRef, kTitle, kSubject, kAuthor, kKeywords, kComments, kLastSavedBy, kCreateDate, kSaveDate,
               kPrintDate, kNumPages, kFieldTypeNumWords, kNumChars, kFileName, kDate, kFieldTypeTime, kFieldTypePage,
               kFieldTypePageRef, kSection, kSectionPages, kFileSize, kFieldTypeNoteRef});
  return set;
}

// UpdateFields takes the presence of one of these types as the reason to lay out all pages first,
// so a type whose result needs page positions belongs here.
const TFieldTypeSet& PageDependentFieldTypes() {
  static const TFieldTypeSet set = MakeSet({kFieldTypeStyleRef, kNumPages, kFieldTypePage, kFieldTypePageRef});
  return set;
}

void ComputeFieldResult(TDoc& doc, TField& field, TFieldUpdatedValueInfo& info, TFieldUpdateContext& context) {
  info.field = &field;
  info.range = FieldRange(doc, field);
  // Empty properties mean that the result keeps the look of the field. Of the types below, the
  // note reference fills them in.
  ClearCharProps(info.props);
  {
    TCharProps here;
    CharPropsAt(doc.Par(info.range.start.paragraph), info.range.start.character, here);
    info.language = here[cpLanguage];
  }
  std::u16string& text = info.text;
  text.clear();
  // A stored result goes back exactly as it was, without the case switch and the length limit.
  if (doc.Flags().Test(TDocFlag::RestoringFieldResults)) {
    text = field.storedResult;
    return;
  }
  const TDocProps& props = doc.properties;
  const bool inHeaderFooter = InHeaderFooterStory(doc, field);
  bool message = false;
  switch (field.FieldType()) {
    case kFieldTypeStyleRef: text = StyleRefResult(doc, field, info, message); break;
    case kTitle: text = props.title; break;
    case kSubject: text = props.subject; break;
    case kAuthor: text = props.author; break;
    case kKeywords: text = props.keywords; break;
    case kComments: text = props.comments; break;
    case kLastSavedBy:
      // The author stands in when no last-saved name was set and the field for it is empty. A name
      // deliberately set to nothing stays empty.
      text = props.autoProps.lastSavedBySet != 0 || !props.autoProps.lastSavedBy.empty() ? props.autoProps.lastSavedBy
                                                                                         : props.author;
      break;
    case kCreateDate:
    case kSaveDate:
    case kPrintDate:
    case kDate:
    case kFieldTypeTime: {
      const TDateTime value = field.FieldType() == kCreateDate ? EpochSecondsToDateTime(doc.creationTime)
                              : field.FieldType() == kSaveDate ? props.autoProps.revisionTime
                              : field.FieldType() == kPrintDate ? props.autoProps.printTime
                                                                : CurrentTime();
      text = FormatDateTimeResult(field.text, field.FieldType(), info.language, value);
      break;
    }
    case kNumPages: {
      // During a header layout the current number of pages is still growing, so the count kept
      // from the previous complete layout is shown.
      const bool kept = doc.Flags().Test(TDocFlag::HeaderFooterValuesKept) || inHeaderFooter;
      const int32_t pages = kept ? doc.headerFooterValues.pageCount : static_cast<int32_t>(doc.Pages().size());
      text = FormatNumberResult(field.text, pages, 0);
      break;
    }
    case kFieldTypeNumWords:
    case kNumChars: {
      int32_t count = 0;
      // Headers take the counts UpdatePageFields has stored, which spares counting the text again
      // for the headers of each page.
      if (inHeaderFooter) {
        count = field.FieldType() == kNumChars ? doc.headerFooterValues.charCount : doc.headerFooterValues.wordCount;
      } else {
        TakeStatistics(doc, context);
        count = field.FieldType() == kNumChars ? context.characters : context.words;
      }
      text = FormatNumberResult(field.text, count, 0);
      break;
    }
    case kFileName:
      text = field.text.find(u"\\p") != std::u16string::npos ? doc.fileName.u16string() : doc.fileName.filename().u16string();
      break;
    case kFieldTypePage: text = PageResult(doc, field); break;
    case kFieldTypePageRef: text = PageRefResult(doc, field); break;
    case kSection: text = FormatNumberResult(field.text, FieldSection(doc, field).number + 1, 0); break;
    case kSectionPages: text = FormatNumberResult(field.text, SectionPageCount(doc, FieldSection(doc, field)), 0); break;
    case kFileSize: {
      // The division drops the remainder: 5000000 bytes with "\k" show as 4882. If both switches
      // are present "\k" applies, and sizes beyond the int32_t range are capped at its maximum.
      int64_t size = doc.fileSize;
      if (field.text.find(u"\\k") != std::u16string::npos) size /= 1024;
      else if (field.text.find(u"\\m") != std::u16string::npos) size /= 1048576;
      text = FormatNumberResult(field.text, static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)), 0);
      break;
    }
    case kFieldTypeNoteRef:
      text = NoteRefResult(doc, field, info);
      // The message is recognised by its wording, so this text and the one in NoteRefResult must
      // change together.
      message = text == u"Note reference not found!";
      break;
    default: break;
  }
  if (!message) text = ApplyFieldCaseSwitch(text, FieldCaseSwitch(field.text));
  if (text.size() > kMaxFieldResult) text.resize(kMaxFieldResult);
}

void QueueFieldReplacement(TDoc& doc, const TFieldUpdatedValueInfo& info, TFieldUpdateContext& context) {
  std::u16string text = info.text;
  // The result must stay within one paragraph, so it is cut at the first line end or paragraph
  // mark code.
  const size_t breakAt = text.find_first_of(u"\r\n\x02");
  if (breakAt != std::u16string::npos) text.resize(breakAt);
  // Text in place of an empty result keeps something visible between the field's marks.
  if (text.empty()) text = u"(None)";
  const std::u16string current = RangeText(doc, info.range);
  TCharProps look;
  CharPropsAt(doc.Par(info.range.start.paragraph), info.range.start.character, look);
  TCharProps changes = info.props;
  RemoveEqualCharProps(changes, look);
  // An unchanged result with an unchanged look queues nothing, so updating a current field leaves
  // no trace in the undo history.
  if (current == text && IsCharPropsEmpty(changes)) return;
  TFieldUpdatedValueInfo queued = info;
  queued.text = std::move(text);
  // Equal length and plain letters and digits on both sides allow an exchange of units: "12" to
  // "13" goes in place, while "9" to "10" needs a full replacement.
  queued.inPlace = current.size() == queued.text.size() && std::all_of(current.begin(), current.end(), IsBasicLetterOrDigit) &&
                   std::all_of(queued.text.begin(), queued.text.end(), IsBasicLetterOrDigit);
  context.queue.push_back(std::move(queued));
}

void UpdateFields(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, const TFieldTypeSet& types) {
  TDocStateFlags& flags = doc.Flags();
  // Updates for one page's header run with HeaderFooterPageFields set and use the kept values, and
  // restored results are already stored, so neither needs a new layout.
  const bool paginate = (types & PageDependentFieldTypes()).any() && !flags.Test(TDocFlag::HeaderFooterPageFields) &&
                        !flags.Test(TDocFlag::RestoringFieldResults);
  // Page positions are needed from the print layout, so another view is switched for the duration
  // and left again at the end.
  const bool temporaryView = paginate && doc.View().ViewMode() != TViewMode::PrintLayout;
  if (temporaryView) doc.View().EnterTemporaryViewMode(TViewMode::PrintLayout);
  if (paginate) doc.Layout().Paginate(doc, 0, INT32_MAX);

  std::vector<TTextRange> ranges;
  // Fragments take precedence over the range. With neither, no field is visited and the text stays
  // as it is.
  if (fragments != nullptr) {
    for (int32_t i = 0; i < fragments->GetCount(); ++i) ranges.push_back(fragments->GetRange(i));
  } else if (range != nullptr) {
    ranges.push_back(*range);
  }
  TFieldUpdateContext context;
  std::vector<TField*> taken;
  // Ranges and fields are walked from the back, so that replacements further on are queued first.
  // The list of taken fields keeps one that touches two fragments from being queued twice.
  for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
    const std::vector<TField*> candidates = FieldsInRange(doc, *r);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      TField& field = **it;
      if (field.Kind() != TFieldKind::Field || field.FieldType() >= types.size() || !types.test(field.FieldType())) continue;
      // The last test catches a range that begins inside the field, such as a bare caret in its
      // result.
      const bool overlaps = IntersectRanges(nullptr, field.range, *r) || PosInRangeInclusive(field.range.start, *r) ||
                            PosInRange(r->start, field.range);
      if (!overlaps || std::find(taken.begin(), taken.end(), &field) != taken.end()) continue;
      if (InHeaderFooterStory(doc, field) && IsComplexRange(doc, field)) continue;
      taken.push_back(&field);
      // A section set by the caller, as for a page's header, is left alone. Otherwise the field's
      // own section is lent for this one computation and withdrawn again.
      const bool setSection = doc.headerFooterValues.section == nullptr;
      if (setSection) doc.headerFooterValues.section = &doc.SectionOfPar(field.range.start.paragraph);
      TFieldUpdatedValueInfo info;
      ComputeFieldResult(doc, field, info, context);
      if (setSection) doc.headerFooterValues.section = nullptr;
      QueueFieldReplacement(doc, info, context);
    }
  }
  DropNestedReplacements(context);
  const TTextPos caret = doc.caret;
  ApplyQueue(doc, context);
  // The queue still holds its entries after being applied, so this tells whether there was
  // anything to replace. A shorter result can leave the caret behind the end of its paragraph,
  // hence the clamp.
  if (!context.queue.empty()) {
    doc.caret.character = std::clamp(doc.caret.character, 0, doc.Par(doc.caret.paragraph).CharCount());
    doc.CurrentPostActions().caret = doc.caret;
  } else {
    doc.caret = caret;
  }
  if (temporaryView) doc.View().LeaveTemporaryViewMode(true);
}

namespace {

void UpdateFieldsOfPage(TDoc& doc, int32_t pageIndex, TTextRange range) {
  TFlagGuard pageFields(doc.Flags(), {TDocFlag::HeaderFooterPageFields, TDocFlag::KeepHeaderFooterEditing});
  doc.headerFooterValues.pageNumber = pageIndex + 1;
  const TPage* page = pageIndex >= 0 && pageIndex < static_cast<int32_t>(doc.Pages().size()) ? doc.Pages()[pageIndex] : nullptr;
  TSection* section = nullptr;
  // The last section that starts on or before the page wins. With sections starting on page
  // indexes 0, 3 and 7, index 5 belongs to the second. The first section serves when no other
  // qualifies.
  for (TSection* s : doc.Sections()) {
    const int32_t first = doc.PageOfPar(s->firstPar);
    if (section == nullptr || (page != nullptr && first != kNoPage && first <= pageIndex)) section = s;
  }
  doc.headerFooterValues.section = section;
  const TTextPos caret = doc.caret;
  {
    // Recording is suspended because these replacements follow from the layout and are made again
    // with it; they must not become undo steps.
    TRecordingScope suspended(doc.History(), nullptr);
    UpdateFields(doc, nullptr, &range, UpdatableFieldTypes());
  }
  doc.headerFooterValues.section = nullptr;
  doc.caret = caret;
}

}  // namespace

bool UpdatePageFields(TDoc& doc, bool forced) {
  TDocStateFlags& flags = doc.Flags();
  const bool runs = flags.Test(TDocFlag::AllPagesExist) && flags.Test(TDocFlag::PageFieldsStale) &&
                    !flags.Test(TDocFlag::PageFieldsBlocked) && doc.View().ViewMode() == TViewMode::PrintLayout;
  if (!runs) {
    // Outside the print layout, or before all pages exist, the request is dropped rather than kept
    // waiting.
    flags.Clear(TDocFlag::PageFieldsStale);
    return false;
  }
  // Page and section numbers alone do not call for another layout. The other types may show totals
  // that are known only once all pages exist.
  const bool pageCounts = flags.Test(TDocFlag::HeaderFooterFieldsStale) ||
                          HeadersHaveFieldOfTypes(doc, UpdatableFieldTypes() & ~MakeSet({kFieldTypePage, kSection}));
  if (!pageCounts) {
    flags.Clear(TDocFlag::PageFieldsStale);
    return false;
  }
  if (!forced && static_cast<int32_t>(doc.Pages().size()) >= kLargeDocumentPages) {
    const int64_t idle = IdleClock()();
    if (idle < kIdleWaitMs) return false;  // asked again by the next idle pass
  }
  // The typing report and the header or footer being edited survive the new layout.
  TFlagGuard keepState(flags, {TDocFlag::KeepTypingReport, TDocFlag::KeepHeaderFooterEditing});
  THeaderFooterValues& kept = doc.headerFooterValues;
  // The values are stored before the layout below, because the header fields read them while it
  // runs. Words are counted just when some header shows them, since that takes a pass over the
  // whole text.
  if (HeadersHaveFieldOfTypes(doc, MakeSet({kFieldTypeNumWords, kNumChars}))) {
    const TStatistics counts = CountRanges(doc, TCountMode::Fields, WholeTextRanges(doc));
    kept.wordCount = static_cast<int32_t>(counts.words);
    kept.charCount = static_cast<int32_t>(counts.charsWithSpaces);
  }
  kept.pageCount = static_cast<int32_t>(doc.Pages().size());
  kept.sectionPageCounts.clear();
  doc.UpdateSectionRanges();
  // HeaderFooterPageFields is not set by this function, so the counts normally come from the
  // finished layout. They are stored in section order, as SectionPageCount looks them up by
  // section number.
  for (const TSection* section : doc.Sections()) kept.sectionPageCounts.push_back(SectionPageCount(doc, *section));
  flags.Set(TDocFlag::HeaderFooterValuesKept);
  flags.Clear(TDocFlag::UpdateRulersAfterScroll);
  {
    TFlagGuard paginating(flags, {TDocFlag::KeepClientSize, TDocFlag::Paginating});
    doc.Layout().Paginate(doc, 0, INT32_MAX);
  }
  // Paginating set: the edited header or footer is put back on its page here.
  RelayoutEditedHeaderFooter(doc);
  // The values were valid for this layout; from here on a page count field in the text takes the
  // current number of pages again.
  flags.Clear(TDocFlag::HeaderFooterValuesKept);
  {
    TFlagGuard keepView(flags, {TDocFlag::KeepView, TDocFlag::KeepStylesPaneState});
    doc.Layout().SetCaretPos(doc, doc.caret, 8);
  }
  doc.Layout().Paint(doc, nullptr);
  flags.Clear(TDocFlag::HeaderFooterFieldsStale);
  flags.Clear(TDocFlag::PageFieldsStale);
  return true;
}

void ChangeFieldProps(TDoc& doc, const std::vector<TField*>& fields, uint8_t fieldType,
                      const std::vector<std::u16string>& parameters) {
  TFieldTypeSet type;
  if (fieldType < type.size()) type.set(fieldType);
  // The fields are changed from the last to the first, so updating one leaves those still to come
  // in front of it unmoved. Index i also picks the parameter, and a missing or empty one leaves
  // the bare keyword as code.
  for (size_t i = fields.size(); i-- > 0;) {
    TField& field = *fields[i];
    std::u16string code(FieldKeyword(fieldType));
    if (i < parameters.size() && !parameters[i].empty()) code += u" " + parameters[i];
    Perform(std::make_unique<TChangeFieldPropsOperation>(doc, field, fieldType, std::move(code)));
    // The range is read after the change, and the update is limited to the new type, so other
    // fields inside the range are not refreshed along with it.
    const TTextRange range = FieldRange(doc, field);
    UpdateFields(doc, nullptr, &range, type);
  }
}

void UpdateFieldsPaginated(TDoc& doc, const TTextRange& range) {
  if (doc.RangeObjects().empty()) return;
  // The first layout gives page-dependent fields their positions. The second is needed because new
  // results can be longer or shorter and move lines and pages.
  doc.Layout().Paginate(doc, 0, INT_MAX);
  TUpdateFieldsArgs update;
  update.range = &range;
  update.fieldTypes = UpdatableFieldTypes();
  PerformOperation(doc, TOperationKind::UpdateFields, update);
  doc.Layout().Paginate(doc, 0, INT_MAX);
}

TIdleClock SetIdleClock(TIdleClock clock) { return IdleClock().Install(std::move(clock)); }

// Returns the previous clock, so a caller can put it back afterwards.
TFieldClock SetFieldClock(TFieldClock clock) { return std::exchange(FieldClock(), std::move(clock)); }

void UpdateFieldsOnEnteringPrintPreview(TDoc& doc) {
  // Fields in the text go first because their results can change the number of pages that headers
  // show. The forced pass after it does not wait for the user to pause, even in a large document.
  if (DocumentOptions().updateFieldsOnPrint) UpdateFieldsPaginated(doc, MainTextRange(doc));
  UpdatePageFields(doc, true);
}

void InstallFieldUpdateOperation() {
  SetPageFieldUpdater(UpdateFieldsOfPage);
  SetPreviewFieldUpdater(UpdateFieldsOnEnteringPrintPreview);
  SetOperationMethods(TOperationKind::UpdateFields, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TUpdateFieldsArgs>(args);
                        // An empty type set stands for all updatable types, and with neither
                        // fragments nor range the selection is updated.
                        const TFieldTypeSet types = a.fieldTypes.any() ? a.fieldTypes : UpdatableFieldTypes();
                        if (a.fragments == nullptr && a.range == nullptr) {
                          UpdateFields(doc, &doc.Selection(), nullptr, types);
                        } else {
                          UpdateFields(doc, a.fragments, a.range, types);
                        }
                        return true;
                      }});
  SetOperationMethods(TOperationKind::ChangeFieldProps, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TFieldPropsArgs>(args);
                        ChangeFieldProps(doc, a.fields, a.fieldType, a.parameters);
                        // Without fields nothing was changed, which the result tells the
                        // dispatcher.
                        return !a.fields.empty();
                      }});
}
