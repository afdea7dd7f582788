#pragma once
// The find pattern language: "Find what" and "Replace with" texts compiled into a tree of pattern
// elements whose codes share the code space of the plain paragraph text, so that the matcher
// compares a pattern code with a text code directly. Caret codes ("^p", "^t", "^u8212" ...) are
// always active; the wildcard operators only with "Use wildcards".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Class codes of the pattern language; they never occur in paragraph text.
constexpr char16_t kFindAnyChar = 20;
constexpr char16_t kFindAnyDigit = 21;
constexpr char16_t kFindAnyLetter = 22;
constexpr char16_t kFindAnyUpper = 23;
constexpr char16_t kFindAnyLower = 24;
constexpr char16_t kFindWhiteSpace = 25;
constexpr char16_t kFindFootnoteMark = 26;
constexpr char16_t kFindEndnoteMark = 27;
constexpr char16_t kFindFoundText = 28;  // replacement only
constexpr char16_t kFindClipboard = 29;  // replacement only

constexpr int32_t kFindNoMaximum = 0x7FFFFFFF;
constexpr int32_t kFindNoMarker = INT32_MIN;
// The group number of a reference to the whole found text ("^&").
constexpr int32_t kFindWholeMatch = -1;

enum class TTokenKind : uint8_t {
  Sequence = 0,  // the root of a pattern or a bracketed group
  Char = 1,      // one character or class code
  CharSet = 2,
  NegatedCharSet = 3,
  GroupRef = 4,
  WordStart = 5,
  WordEnd = 6,
  ParStart = 7,
};

struct TFindTextPos {
  int32_t par = 0;
  int32_t ch = 0;
};

// An inclusive range of codes of a character set.
struct TFindCharRange {
  char16_t first = 0;
  char16_t last = 0;
  bool exact = false;
};

// The matcher's state of an element, saved and restored while it backtracks.
struct TTokenMatchState {
  int32_t count = 0;
  int32_t limit = kFindNoMaximum;
  TFindTextPos start;
  TFindTextPos end;
};

// One pattern element. An element owns its children; the root's groups list only points into
// its children.
struct TToken {
  TTokenKind kind = TTokenKind::Sequence;
  bool countDown = false;  // greedy: gives back repetitions one at a time when backtracking
  bool exhausted = false;
  bool exact = false;  // matches exactly, whatever the "Exact match" option says
  int32_t count = 0;
  int32_t minimum = 1;
  int32_t maximum = 1;
  int32_t limit = kFindNoMaximum;
  TFindTextPos start;
  TFindTextPos end;
  std::vector<std::unique_ptr<TToken>> children;  // Sequence only
  std::vector<TToken*> groups;                     // root only, in closing order
  char16_t code = 0;                               // Char only
  std::vector<TFindCharRange> ranges;              // CharSet and NegatedCharSet
  int32_t groupNumber = 0;                         // GroupRef: index into groups, or kFindWholeMatch
  bool referenced = false;
  bool placed = false;
  int32_t firstMarker = kFindNoMarker;  // root children before the first "|"
  int32_t secondMarker = kFindNoMarker;
  TTokenMatchState saved[2];

  bool IsWordBoundary() const {
    return kind == TTokenKind::WordStart || kind == TTokenKind::WordEnd || kind == TTokenKind::ParStart;
  }
};

enum class TPatternUse { Find, Replace };
enum class TWildcards { Off, On };
// What the find format sets, which chooses the built-in pattern of an empty find text.
enum class TFindFormatKind { None, Character, ParagraphOrStyle };

struct TSearchPatternInput {
  std::u16string_view text;
  TPatternUse use = TPatternUse::Find;
  TWildcards wildcards = TWildcards::Off;
  bool wholeWords = false;                            // find only
  TFindFormatKind formatKind = TFindFormatKind::None;  // find only
  const TToken* findRoot = nullptr;                   // replacement: the compiled "Find what"
};

// What the last compile of a find text left for the matcher and the messages.
struct TFindCompileState {
  std::u16string errorText;  // the detail of the last failure; empty when none is known
  bool defaultPattern = false;
  bool skipOptionalHyphens = false;
};
TFindCompileState& FindCompileState();

// Compiles the text into the root. False on a refusal, with the detail in FindCompileState().
[[nodiscard]] bool CompileSearchPattern(TToken& root, const TSearchPatternInput& input);

// The message of a refused pattern: the heading, then the detail when there is one.
std::u16string InvalidPatternMessage(TPatternUse use, std::u16string_view detail);

// The "Find what" text made of a selection's text already written with caret codes (carets
// doubled): with wildcards on, a "\" goes before every operator.
std::u16string EscapeFindWhatText(std::u16string_view caretCodedText, TWildcards wildcards);


// An item of the "Add special symbol" menu: its caption and the caret code it inserts.
struct TFindCaretCode {
  const char* caption;
  std::u16string code;
};
// The caret codes allowed where the text is used, in the menu's order.
std::vector<TFindCaretCode> FindCaretCodes(TPatternUse use);
