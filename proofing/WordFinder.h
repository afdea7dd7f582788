#pragma once
// What the word to check is at a place of a document: where it starts and ends, its language and
// whether it is to be checked at all. Hyphens, periods, apostrophes and quotation marks in and
// around words decide it; the document's own word, address and file-name searches find the text.

#include <cstdint>
#include <string>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TSpellcheckManager;

struct TWordRange {
  int32_t paragraph = 0;
  int32_t first = 0;
  int32_t page = 0;  // layout hints of the position searched from
  int32_t line = 0;
  int32_t length = 0;     // 0: no word there
  bool excluded = false;  // an Internet or file address the options leave unchecked
};

// The word at the position and its language (the language found even when there is no word).
TWordRange FindWordToCheck(TSpellcheckManager& manager, TDoc& doc, const TTextPos& pos, int& language);

// The range's text in the code page of the language.
std::string GetWordText(TDoc& doc, const TWordRange& range, int language);

// The words around the range in its paragraph, each in the language's code page with its
// apostrophes straightened: up to `count` before it (nearest first) and after it. Blanks and
// control characters separate them, a quotation mark is a word of its own, and other punctuation
// or the paragraph's ends stop the collection. Hyphens join words.
struct TNeighbourWords {
  std::vector<std::string> before;
  std::vector<std::string> after;
};
TNeighbourWords CollectNeighbourWords(TDoc& doc, const TWordRange& range, int language, int count);

// An English "s" or "es" written in parentheses directly after a word, as in "word(s)": the
// word before the "(" (empty when the range is no such ending).
std::string WordBeforeParenthesisedEnding(TDoc& doc, const TWordRange& range, int language);

// The text around the word uses straight double quotes: the nearest double quote or guillemet
// before it (else after it) is a straight one.
bool UsesStraightQuotesAround(TDoc& doc, const TWordRange& range);

// Publishes the word the caret check is judging while it lives, so that suggestions can write
// quotes the way the text around it does.
class TWordBeingCheckedScope {
 public:
  TWordBeingCheckedScope(TDoc& doc, const TWordRange& range);
  ~TWordBeingCheckedScope();
  TWordBeingCheckedScope(const TWordBeingCheckedScope&) = delete;
  TWordBeingCheckedScope& operator=(const TWordBeingCheckedScope&) = delete;

  // The text around the word being checked uses straight quotes; false when none is published.
  static bool UsesStraightQuotes();

 private:
  TDoc& m_doc;
  TWordRange m_range;
  TWordBeingCheckedScope* m_previous;
};
