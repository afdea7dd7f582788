/*
 * Counts text by walking ranges paragraph by paragraph. CountRanges lays out the missing pages
 * first when the mode needs them, then feeds the covered part of each paragraph to one TCounter,
 * which adds to a shared TStatistics and remembers what it has already counted. Pages and notes
 * are counted from the ranges as a whole, outside that walk. The mode decides how much of this
 * happens: count-only touches neither layout nor notes, and keeps no memory of words between
 * ranges.
 */
#include "document/model/TextStatistics.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <unordered_map>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "platform/LocaleServices.h"

namespace {

constexpr char16_t kShapeCode = 10;

// Both ends are exclusive, so touching is not overlapping: a word at 4..9 does not belong to the
// stretch 9..12.
bool Overlaps(const TTextSpan& span, int32_t first, int32_t end) {
  return span.first < end && span.first + span.length > first;
}

// The index of the laid-out line that shows the character (the last line past them all); -1
// when the paragraph is not laid out.
int32_t LineHolding(const std::vector<TLine*>& lines, int32_t character) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (character < lines[i]->FirstChar + lines[i]->CharCount) return static_cast<int32_t>(i);
  return static_cast<int32_t>(lines.size()) - 1;
}

// The caller must have clamped first and end to the text, as the index is not checked here.
// Pictures go out separately because TTextCounts has no field for them.
TTextCounts CountCharacters(const std::u16string& text, int32_t first, int32_t end, int64_t& pictures) {
  TTextCounts counts;
  for (int32_t i = first; i < end; ++i) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (c == kShapeCode) ++pictures;
    // Control codes are no characters, apart from the two non-breaking ones. The shape code is
    // below 0x20 too, so a picture has been added above and goes no further.
    if (c < 0x20 && c != scNonBreakingSpace && c != scNonBreakingHyphen) continue;
    ++counts.charsWithSpaces;
    if (!WhitespaceSet().Contains(c)) ++counts.charsWithoutSpaces;
  }
  return counts;
}

bool HasLetter(std::u16string_view text) { return std::ranges::any_of(text, platform::IsLetterUnit); }

// What was counted of a paragraph already, so that a paragraph reached by two ranges counts once.
struct TParSeen {
  std::vector<int32_t> words, sentences, lines;
};

// Searches only on a revisit. On the first visit the keys are recorded unchecked, so one stretch
// must supply distinct keys itself.
bool FirstTime(std::vector<int32_t>& seen, int32_t key, bool revisit) {
  if (revisit && std::ranges::find(seen, key) != seen.end()) return false;
  seen.push_back(key);
  return true;
}

// The page that shows the line holding the character; -1 when the paragraph is not laid out.
int32_t PageOfCharacter(const TDoc& doc, int32_t par, int32_t character,
                        const std::unordered_map<const TPage*, int32_t>& pageIndexes) {
  const std::vector<TLine*>& lines = doc.Par(par).Lines();
  const int32_t index = LineHolding(lines, character);
  const TLine* line = index >= 0 ? lines[static_cast<size_t>(index)] : nullptr;
  if (!line || !line->Box) return -1;
  // A line's box is either the page itself or something placed on a page, which then names it.
  const TPage* page = line->Box->kind == TBoxKind::Page ? static_cast<const TPage*>(line->Box) : line->Box->page;
  const auto found = pageIndexes.find(page);
  return found == pageIndexes.end() ? -1 : found->second;
}

// The layout rows of the paragraph from the line that shows the first character to the one that
// shows the last; a paragraph not laid out shows one.
std::vector<int32_t> RowsOfStretch(TPar& par, int32_t first, int32_t end) {
  const std::vector<TLine*>& lines = par.Lines();
  if (lines.empty()) return {0};
  std::vector<int32_t> rows;
  // end is exclusive, so the last character is end - 1; the maximum keeps an empty stretch on the
  // line of first.
  const int32_t last = LineHolding(lines, std::max(end - 1, first));
  for (int32_t i = LineHolding(lines, first); i <= last; ++i) {
    // Neighbouring lines can share one visual row, which counts once. Only the previous row is
    // compared, so equal rows must follow each other.
    const int32_t row = lines[static_cast<size_t>(i)]->VisualLine;
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  }
  return rows;
}

// Running totals over many stretches. One counter has to serve all ranges of a count, since m_seen
// and m_tables are what stop a paragraph, row, word, sentence or table from being counted twice;
// m_text is a buffer refilled for each stretch.
class TCounter {
 public:
  TCounter(TDoc& doc, TCountMode mode) : m_doc(doc), m_mode(mode) {}

  void CountStretch(int32_t par, int32_t first, int32_t end) {
    if (IsRowEnd(m_doc, par) || IsMergedContinuationCell(m_doc, par)) return;
    TPar& paragraph = m_doc.Par(par);
    paragraph.BuildText(m_text);
    const auto length = static_cast<int32_t>(m_text.size());
    // The paragraph mark ends every stretch.
    end = std::clamp(end, 0, std::max(length - 1, 0));
    // first is limited by the end clamped just before, so the order matters. With 6 units of text
    // including the mark, first 8 and end INT32_MAX both become 5; an empty text gives 0 and 0.
    first = std::clamp(first, 0, end);
    // Must be asked before the subscript below, which creates the entry and would make every
    // paragraph look revisited.
    const bool revisit = m_seen.contains(par);
    TParSeen& seen = m_seen[par];
    const bool structure = m_mode == TCountMode::Full;
    if (structure) {
      if (!revisit) ++m_result.paragraphs;
      for (const int32_t row : RowsOfStretch(paragraph, first, end))
        if (FirstTime(seen.lines, row, revisit)) ++m_result.lines;
      // All paragraphs of a table lead to the same first paragraph, so the set holds one entry per
      // table.
      if (IsTablePar(m_doc, par)) m_tables.insert(TableRange(m_doc, par).start.paragraph);
    }
    for (const TTextSpan& word : GetParWords(paragraph, first, end)) {
      if (!Overlaps(word, first, end)) continue;
      // A word partly covered counts whole. Its start is the key, so two ranges that cut into the
      // same word count it once, except in count-only mode, where it counts for both.
      if (m_mode == TCountMode::CountOnly || FirstTime(seen.words, word.first, revisit)) ++m_result.words;
    }
    // Characters count once per range that covers them, as the selection shows them.
    const TTextCounts characters = CountCharacters(m_text, first, end, m_result.pictures);
    m_result.charsWithSpaces += characters.charsWithSpaces;
    m_result.charsWithoutSpaces += characters.charsWithoutSpaces;
    if (!structure) return;
    for (const TTextSpan& sentence : GetParSentences(paragraph, first, end)) {
      if (!Overlaps(sentence, first, end)) continue;
      const std::u16string_view text =
          std::u16string_view(m_text).substr(static_cast<size_t>(sentence.first), static_cast<size_t>(sentence.length));
      // A sentence needs a letter: one holding only digits and punctuation is not counted.
      if (HasLetter(text) && FirstTime(seen.sentences, sentence.first, revisit)) ++m_result.sentences;
    }
  }

  TStatistics Finish() {
    m_result.tables = static_cast<int64_t>(m_tables.size());
    return m_result;
  }
  TStatistics& Result() { return m_result; }

 private:
  TDoc& m_doc;
  TCountMode m_mode;
  TStatistics m_result;
  std::u16string m_text;
  std::unordered_map<int32_t, TParSeen> m_seen;
  std::set<int32_t> m_tables;  // by the table's first paragraph
};

// Takes the pages from a range's first to its last as covered and unites them in a set: ranges on
// pages 2..4 and 4..5 give 4 pages. The page indexes are mapped beforehand so that each lookup
// needs no search through the page list.
void CountPages(TDoc& doc, const std::vector<TTextRange>& ranges, TStatistics& result) {
  std::unordered_map<const TPage*, int32_t> pageIndexes;
  for (size_t i = 0; i < doc.Pages().size(); ++i) pageIndexes.emplace(doc.Pages()[i], static_cast<int32_t>(i));
  std::set<int32_t> pages;
  for (const TTextRange& range : ranges) {
    const int32_t first = PageOfCharacter(doc, range.start.paragraph, range.start.character, pageIndexes);
    const int32_t last = PageOfCharacter(doc, range.end.paragraph, std::max(range.end.character - 1, 0), pageIndexes);
    if (first < 0) continue;
    // last is -1 when the end is not laid out; the maximum then leaves just the first page. A
    // range whose start has no page adds nothing.
    for (int32_t page = first; page <= std::max(first, last); ++page) pages.insert(page);
  }
  result.pages = static_cast<int64_t>(pages.size());
}

bool FieldInRanges(const TField& field, const std::vector<TTextRange>& ranges) {
  return std::ranges::any_of(ranges, [&](const TTextRange& range) {
    // An empty field range never intersects anything, so its start position is tested as well.
    return IntersectRanges(nullptr, field.range, range) || PosInRange(field.range.start, range);
  });
}

// A note counts when its reference or its text lies in the ranges, once either way.
void CountNotes(TDoc& doc, const std::vector<TTextRange>& ranges, TStatistics& result) {
  // The list must be rebuilt before the loop reads it, or the fields in it may be out of date.
  if (doc.Flags().Test(TDocFlag::RangeObjectsStale)) RefreshFieldList(doc);
  std::set<const TField*> notes;
  for (const TField* field : doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::NoteReference && field->Kind() != TFieldKind::NoteText) continue;
    if (!FieldInRanges(*field, ranges)) continue;
    // Reference and text are both reduced to the reference, so a note reached through either
    // enters the set once. A text without a partner stands for itself.
    const TField* reference = field->Kind() == TFieldKind::NoteReference || !field->partner ? field : field->partner;
    if (notes.insert(reference).second) ++(reference->noteKind == TNoteKind::Endnote ? result.endnotes : result.footnotes);
  }
}

}  // namespace

TTextCounts& TTextCounts::operator+=(const TTextCounts& other) {
  charsWithoutSpaces += other.charsWithoutSpaces;
  charsWithSpaces += other.charsWithSpaces;
  words += other.words;
  return *this;
}

std::vector<TTextRange> WholeTextRanges(const TDoc& doc) {
  // Relies on these three stories filling the front of the paragraph list. With 10, 2 and 1
  // paragraphs the last index is 12.
  const int32_t last = doc.StoryParCount(TStory::Main) + doc.StoryParCount(TStory::Footnotes) +
                       doc.StoryParCount(TStory::Endnotes) - 1;
  if (last < 0 || last >= doc.ParCount()) return {};
  TTextRange whole;
  SetTextRange(whole, 0, 0, last, doc.Par(last).CharCount());
  return {whole};
}

std::vector<TTextRange> StatisticsRanges(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return WholeTextRanges(doc);
  std::vector<TTextRange> ranges;
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    if (!IsRangeEmpty(selection.GetRange(i))) ranges.push_back(selection.GetRange(i));
  return ranges;
}

TStatistics CountRanges(TDoc& doc, TCountMode mode, const std::vector<TTextRange>& ranges,
                        const std::function<void()>& step) {
  // Pages and rows are read from the layout, so the missing pages have to exist before CountPages
  // and CountStretch run. Count-only mode reads neither and skips the cost.
  if (mode != TCountMode::CountOnly && !doc.Flags().Test(TDocFlag::AllPagesExist))
    doc.Layout().Paginate(doc, static_cast<int32_t>(doc.Pages().size()), INT32_MAX);
  TCounter counter(doc, mode);
  if (mode != TCountMode::CountOnly) CountPages(doc, ranges, counter.Result());
  for (const TTextRange& range : ranges) {
    const int32_t last = std::min(range.end.paragraph, doc.ParCount() - 1);
    for (int32_t p = std::max(range.start.paragraph, 0); p <= last; ++p) {
      // A range from (3, 5) to (5, 2) gives paragraph 3 from character 5, all of paragraph 4, and
      // characters 0..2 of paragraph 5. INT32_MAX means to the end and is cut down in
      // CountStretch.
      const int32_t first = p == range.start.paragraph ? range.start.character : 0;
      const int32_t end = p == range.end.paragraph ? range.end.character : INT32_MAX;
      counter.CountStretch(p, first, end);
      // Called also for paragraphs that CountStretch passes over, so the steps match a total made
      // from paragraph numbers.
      if (step) step();
    }
  }
  TStatistics result = counter.Finish();
  if (mode == TCountMode::CountOnly) return result;
  if (mode == TCountMode::Full) CountNotes(doc, ranges, result);
  result.fileSize = doc.fileSize;
  result.formatCode = static_cast<int32_t>(doc.fileFormat);
  return result;
}

TStatistics CountStatistics(TDoc& doc, TCountMode mode, bool showProgress) {
  const std::vector<TTextRange> ranges = StatisticsRanges(doc);
  if (!showProgress) return CountRanges(doc, mode, ranges);
  int32_t total = 0;
  for (const TTextRange& range : ranges) total += range.end.paragraph - range.start.paragraph + 1;
  // The maximum keeps the display from getting a total of 0 when there is nothing to count.
  TProgressDisplay progress("Preparing statistics...", std::max(total, 1));
  int32_t done = 0;
  return CountRanges(doc, mode, ranges, [&] { progress.Step(++done); });
}

TTextCounts CountParagraphText(TDoc& doc, int32_t par, int32_t first, int32_t end) {
  // A new counter per call, so no result depends on an earlier one and each can be cached by
  // itself.
  TCounter counter(doc, TCountMode::CountOnly);
  counter.CountStretch(par, first, end);
  const TStatistics result = counter.Finish();
  return {.charsWithoutSpaces = result.charsWithoutSpaces, .charsWithSpaces = result.charsWithSpaces, .words = result.words};
}
