#pragma once
// AutoCorrect and AutoFormat as the user types (the AutoCorrectTypedChar operation kind) and one
// rule at a time over existing text (the AutoCorrectRange kind, driven by the AutoCorrect run).
// Both run the rule engine of AutoFormatAsYouType and undo as "AutoCorrect".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;

// Bits of the program-wide option word ("Autocorrect" "Flags").
enum TAutoCorrectOption : uint32_t {
  acoAsYouType = 0x1,
  acoTwoInitialCapitals = 0x2,
  acoSentenceCapitals = 0x4,
  acoCapsLock = 0x8,
  acoSmartSpaces = 0x10,
  acoReplaceText = 0x20,
  acoOrdinals = 0x40,
  acoFractions = 0x80,
  acoHyperlinks = 0x100,
  acoAutomaticLists = 0x200,
  acoChangeAllAddsReplacement = 0x400,
  acoTables = 0x800,
  acoHorizontalLines = 0x1000,
};

// The engine's rules, in the order it applies them.
enum TAutoCorrectRuleNumber : uint8_t {
  acrReplaceText = 0,
  acrTwoInitialCapitals = 1,
  acrCapsLock = 2,
  acrSentenceCapital = 3,
  acrQuotes = 4,
  acrSpareSpaces = 5,
  acrMissingSpaces = 6,
  acrNonBreakingSpaces = 7,
  acrOrdinals = 8,
  acrFractions = 9,
  acrHyperlinks = 10,
  acrAutomaticLists = 11,
  acrLanguageRule1 = 12,
  acrLanguageRule2 = 13,
  acrLanguageRule3 = 14,
  acrTables = 15,
  acrHorizontalLines = 16,
};
constexpr int kAutoCorrectRuleCount = 17;
constexpr uint32_t RuleBit(int rule) { return 1u << rule; }

enum class TAutoFormatMode : uint8_t { Run = 1, Typing = 2 };

// What the AutoCorrect run asks for each rule: 0 ask, 1 accept all, 2 reject all (skipped in both
// modes). All zero outside a run.
enum TRunRuleDecision : uint8_t { rrdAsk = 0, rrdAcceptAll = 1, rrdRejectAll = 2 };
std::array<uint8_t, kAutoCorrectRuleCount>& RunRuleState();
// Matched texts whose replacement the run rejected for all; replacement skips them in run mode.
std::vector<std::u16string>& RunRejectedTexts();

// The engine's last change, for the run's prompt and report.
struct TAutoCorrectLastChange {
  int32_t replacementIndex = -1;      // line of the replacement list
  std::u16string replacementKey;      // the list's key of that line
  std::u16string rawReplacement;      // the list's replacement as stored
  std::u16string insertedReplacement;  // as put into the text
  std::u16string matchedText;          // the text it replaced, as it stood
  TTextRange range;                    // the replaced (or changed) range
  TTextRange superscript;              // the "^^" part of a replacement
  char16_t oldQuote = 0;
  char16_t newQuote = 0;
  TTextRange removedSpaces;
  bool spaceInsertedBefore = false;
  bool spaceInsertedAfter = false;
  int rule = -1;  // the rule that changed something last
};
TAutoCorrectLastChange& AutoCorrectLastChange();

// Performs the AutoCorrect of a typed character (kind 25) when the option word allows it: the
// character was just inserted and position is the caret after it (for special-character
// insertion: the first inserted character and the position before it). A correction the user
// undid is not made again at its place while only separators follow it there. True when the
// document changed; the caller then fires kSoundAutoCorrect.
bool AutoCorrectTypedChar(TDoc& doc, char16_t character, const TTextPos& position);

// Performs one rule in run mode at the position (kind 26), in the language there; the caret stays
// where the engine left it. True when the document changed.
bool AutoCorrectRule(TDoc& doc, const TTextPos& position, int rule);

// The rule engine, inside an operation under way: each rule of the mask (bit n: rule n) that the
// options and RunRuleState allow, at the position, in the language. Returns the position as the
// changes moved it.
TTextPos AutoFormatAsYouType(TDoc& doc, const TTextPos& position, uint32_t ruleMask, int32_t languageId,
                             TAutoFormatMode mode);

// Installs the methods of both operation kinds.
void InstallAutoCorrectMethods();
