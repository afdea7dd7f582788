#pragma once
// The one counting routine of the document: words, sentences, characters, paragraphs, lines,
// pages, notes, tables and pictures of the selection or of the whole text. The statistics box
// counts everything; word-count fields count in fields mode; the live counts of the status bar
// and the writing target count in count-only mode, one paragraph at a time, so that they can
// cache per paragraph.

#include <cstdint>
#include <functional>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;

// What the live counts keep per paragraph.
struct TTextCounts {
  int64_t charsWithoutSpaces = 0;
  int64_t charsWithSpaces = 0;
  int64_t words = 0;
  TTextCounts& operator+=(const TTextCounts& other);
  bool operator==(const TTextCounts&) const = default;
};

enum class TCountMode : uint8_t {
  Full,       // every count, after paginating the whole document
  Fields,     // words, characters and pages
  CountOnly,  // words and characters; nothing is paginated
};

// The statistics record, in the order the statistics keep it.
struct TStatistics {
  int64_t pages = 0;
  int64_t words = 0;
  int64_t sentences = 0;
  int64_t charsWithoutSpaces = 0;
  int64_t charsWithSpaces = 0;
  int64_t paragraphs = 0;
  int64_t lines = 0;
  int64_t footnotes = 0;
  int64_t endnotes = 0;
  int64_t pictures = 0;
  int64_t tables = 0;
  int64_t fileSize = 0;   // the size recorded for the document's file
  int32_t formatCode = 0;
  bool operator==(const TStatistics&) const = default;
};

// The main text with its footnotes and endnotes: from the document's start to the end of the
// endnotes story.
std::vector<TTextRange> WholeTextRanges(const TDoc& doc);
// The selection's ranges; without a selection the whole text.
std::vector<TTextRange> StatisticsRanges(const TDoc& doc);

// Counts the ranges; step, when given, is called once per paragraph counted.
TStatistics CountRanges(TDoc& doc, TCountMode mode, const std::vector<TTextRange>& ranges,
                        const std::function<void()>& step = {});
// Counts the selection (the whole text without one); with progress, the status bar shows
// "Preparing statistics..." with one step per paragraph.
TStatistics CountStatistics(TDoc& doc, TCountMode mode, bool showProgress);
// The count-only counts of characters first..end (exclusive; past the paragraph's end: to its
// end) of one paragraph: what the live counts cache.
TTextCounts CountParagraphText(TDoc& doc, int32_t par, int32_t first, int32_t end);
