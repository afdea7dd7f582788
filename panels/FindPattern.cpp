/*
 * Turns "Find what" or "Replace with" text into a tree of TToken elements, and supplies the caret
 * codes and the escaping such text needs. A compile reads the text once from left to right,
 * appends elements to the root and goes down one level for a parenthesised group; a finishing step
 * then adds whole-word boundaries or turns "^&" into a reference. Flags and the error detail go to
 * one shared state, and the next compile clears the detail, so it has to be read before then. A
 * replacement checks its "\1" references against the compiled find tree, so the find text is
 * compiled first.
 */
#include "panels/FindPattern.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

#include "base/CharClasses.h"
#include "base/TextFormat.h"
#include "platform/CodePage.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

// Which of the two texts accepts a caret form. Allowed() applies it while compiling and
// FindCaretCodes() when listing the symbols, so the menu and the compiler agree.
enum class TCaretPlace { Find, Replace, Both };

// One row serves both the parser and the menu: "^" plus the letter is what the user writes, and
// the code is what the compiled element holds. "^p" therefore becomes an element with code 2.
struct TCaretRow {
  char16_t letter;
  TCaretPlace place;
  char16_t code;
  const char* caption;  // of the "Add special symbol" menu
};

// In the order of the "Add special symbol" menu.
constexpr std::array<TCaretRow, 23> kCaretTable = {{
    {u'p', TCaretPlace::Both, 2, "&Paragraph End Mark"},
    {u'l', TCaretPlace::Both, 7, "&Line Break"},
    {u'n', TCaretPlace::Both, 6, "Col&umn Break"},
    {u'm', TCaretPlace::Both, 8, "P&age Break"},
    {u'b', TCaretPlace::Find, 3, "Section &Break"},
    {u't', TCaretPlace::Both, 9, "&Tab"},
    {u'g', TCaretPlace::Find, 10, "Pi&cture"},
    {u'f', TCaretPlace::Find, kFindFootnoteMark, "&Footnote Mark"},
    {u'e', TCaretPlace::Find, kFindEndnoteMark, "Endnote Mar&k"},
    {u'w', TCaretPlace::Find, kFindWhiteSpace, "&White Space"},
    {u's', TCaretPlace::Both, 11, "Nonbreaking &Space"},
    {u'~', TCaretPlace::Both, 12, "Nonbreaking &Hyphen"},
    {u'-', TCaretPlace::Both, 15, "Optio&nal Hyphen"},
    {u'+', TCaretPlace::Both, 8212, "Long &Dash"},
    {u'=', TCaretPlace::Both, 8211, "Sho&rt Dash"},
    {u'^', TCaretPlace::Both, u'^', "L&id Symbol"},
    {u'?', TCaretPlace::Find, kFindAnyChar, "An&y Character"},
    {u'#', TCaretPlace::Find, kFindAnyDigit, "Any Di&git"},
    {u'$', TCaretPlace::Find, kFindAnyLetter, "Any L&etter"},
    {u'U', TCaretPlace::Find, kFindAnyUpper, "Any Uppercase Letter"},
    {u'L', TCaretPlace::Find, kFindAnyLower, "Any Lowercase Letter"},
    {u'&', TCaretPlace::Replace, kFindFoundText, "Find What Text"},
    {u'c', TCaretPlace::Replace, kFindClipboard, "Clipboard Contents"},
}};

// This and the next constant repeat the codes of the "^s" and "^-" rows of kCaretTable; a change
// there has to be made here too, because the special treatment of both characters compares against
// these values.
constexpr char16_t kNonBreakingSpaceCode = 11;
constexpr char16_t kOptionalHyphenCode = 15;

// The white space that ^w stands for inside a set.
constexpr std::array<TFindCharRange, 10> kWhiteSpaceRanges = {{
    {9, 9, false},
    {kNonBreakingSpaceCode, kNonBreakingSpaceCode, false},
    {0x20, 0x20, false},
    {0xA0, 0xA0, false},
    {0x1680, 0x1680, false},
    {0x2000, 0x200B, false},
    {0x202F, 0x202F, false},
    {0x205F, 0x205F, false},
    {0x3000, 0x3000, false},
    {0xFEFF, 0xFEFF, false},
}};

// The operators that a "\" must protect in a wildcard "Find what" text.
constexpr std::u16string_view kWildcardOperators = u"()*<>?@[\\]{|}";

// Accepts ASCII digits alone, so subtracting u'0' afterwards yields 0 to 9; digits of other
// scripts count as ordinary characters.
bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) {
  return IsDecimalDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A character or caret form read from the text: one code, or a surrogate pair for a numeric form
// beyond the 16-bit range.
struct TReadCode {
  // Holds one unit, or two for a character above 0xFFFF. A set refuses the two-unit case, and
  // AddCodes wraps it in a sub-sequence.
  std::u16string codes;
  // Stays false for typed and escaped characters. Caret forms set it, except where they yield the
  // nonbreaking space through "^s" or through plain decimal digits.
  bool exact = false;
};

std::u16string Quoted(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }
std::u16string NotAllowed(std::u16string_view text) { return Quoted(text) + u" is not allowed."; }
std::u16string MissingClosing(std::u16string_view bracket) {
  return u"Missing closing bracket " + Quoted(bracket) + u".";
}
const std::u16string kBackslashAtEnd = u"\"\\\" must be followed by a character.";

// A recursive-descent compiler good for one compile: CompileRoot does not set m_pos or the bar and
// reference flags back, so each text needs a new object. Methods that read text leave m_pos just
// past what they consumed when they succeed.
class TPatternCompiler {
 public:
  // Keeps a reference to the input and a view of its text, so both must outlive the compiler.
  TPatternCompiler(const TSearchPatternInput& input, TFindCompileState& state)
      : m_input(input), m_text(input.text), m_state(state) {}

  // On failure the root keeps whatever was compiled up to that point, so its content means nothing
  // unless the result is true.
  bool CompileRoot(TToken& root) {
    m_root = &root;
    // Frees the elements of an earlier compile. For a replacement, the find root has to be another
    // object, or the groups it refers to would be gone here.
    ResetElement(root);
    root.groups.clear();
    m_state.errorText.clear();
    m_wildcards = m_input.wildcards == TWildcards::On;
    // A replacement leaves both flags as the find compile set them, so they go on describing the
    // find pattern.
    if (m_input.use == TPatternUse::Find) {
      m_state.defaultPattern = false;
      m_state.skipOptionalHyphens = true;
      // Empty find text, as in a search for formatting alone, gets a built-in pattern. For
      // paragraph or style formatting it takes a run without paragraph or section marks plus at
      // most one such mark; otherwise it takes one or more characters of any kind. Both are
      // written with operators, so wildcards are switched on whatever the input says.
      if (m_text.empty()) {
        m_state.defaultPattern = true;
        m_wildcards = true;
        m_text = m_input.formatKind == TFindFormatKind::ParagraphOrStyle ? u"[!^p^b]{0,}[^p^b]{0,1}" : u"?{1,}";
      }
    }
    if (!CompileSequence(root, 0)) return false;
    return m_input.use == TPatternUse::Find ? FinishFind(root) : FinishReplacement(root);
  }

 private:
  bool Replacing() const { return m_input.use == TPatternUse::Replace; }
  // In "Replace with" only the escape is an operator.
  bool IsOperator(char16_t c) const {
    // Without wildcards even "\" is a plain character. Caret forms still work, because
    // CompileSequence looks for "^" before it asks about operators.
    if (!m_wildcards) return false;
    if (Replacing()) return c == u'\\';
    return kWildcardOperators.find(c) != std::u16string_view::npos;
  }

  // Returns false so that a bool method can fail in one statement; methods returning a pointer or
  // an optional call it and then return their own empty value. An empty detail leaves just the
  // general sentence of InvalidPatternMessage.
  bool Fail(std::u16string detail = {}) {
    m_state.errorText = std::move(detail);
    return false;
  }

  static void ResetElement(TToken& element) { element = TToken{}; }

  // Elements are held by pointer, so the returned reference, and the group pointers kept in the
  // root, stay valid while the children vector grows. Adding an element also ends the "just after
  // a bar" condition.
  TToken& Add(TToken& sequence, TTokenKind kind) {
    auto element = std::make_unique<TToken>();
    element->kind = kind;
    sequence.children.push_back(std::move(element));
    m_afterBar = false;
    return *sequence.children.back();
  }

  void AddCodes(TToken& sequence, const TReadCode& read) {
    // The usual case: a single unit goes straight into the sequence with no wrapper.
    if (read.codes.size() == 1) {
      AddChar(sequence, read.codes[0], read.exact);
      return;
    }
    // A character beyond the 16-bit range is a pair of units in the text; a sub-sequence keeps
    // a repetition applying to the whole character.
    TToken& pair = Add(sequence, TTokenKind::Sequence);
    for (char16_t unit : read.codes) AddChar(pair, unit, read.exact);
  }

  TToken& AddChar(TToken& sequence, char16_t code, bool exact) {
    TToken& element = Add(sequence, TTokenKind::Char);
    element.code = code;
    element.exact = exact;
    return element;
  }

  // Sees the given sequence alone. In "a(@b)" the "@" finds nothing before it inside the group and
  // fails, rather than repeating the "a".
  TToken* Previous(TToken& sequence) {
    return sequence.children.empty() ? nullptr : sequence.children.back().get();
  }

  // Reads the sequence up to the end of the text, or at level 1 up to and including ")".
  bool CompileSequence(TToken& sequence, int level) {
    while (m_pos < m_text.size()) {
      const char16_t c = m_text[m_pos];
      // Tested before the operators, so "^?" is read as one caret form and its "?" never reaches
      // CompileOperator.
      if (c == u'^') {
        std::optional<TReadCode> read = ReadCaretForm(/*inSet=*/false);
        if (!read) return false;
        AddCodes(sequence, *read);
        continue;
      }
      if (!IsOperator(c)) {
        std::optional<TReadCode> read = ReadTypedCharacter();
        if (!read) return false;
        AddCodes(sequence, *read);
        continue;
      }
      // Consumes the bracket and hands control back to CompileGroup. At level 0 the same bracket
      // falls through to CompileOperator, which reports it as having no opening one.
      if (c == u')' && level == 1) {
        ++m_pos;
        return true;
      }
      if (!CompileOperator(sequence, level)) return false;
    }
    // The text ended inside a group.
    if (level == 1) return Fail(MissingClosing(u")"));
    return true;
  }

  bool CompileOperator(TToken& sequence, int level) {
    const char16_t c = m_text[m_pos];
    switch (c) {
      case u'?': {
        ++m_pos;
        AddChar(sequence, kFindAnyChar, false);
        return true;
      }
      case u'*': {
        ++m_pos;
        TToken& any = AddChar(sequence, kFindAnyChar, false);
        // "*" is an any-character element that may also match nothing, whereas "?" keeps the
        // default counts.
        any.minimum = 0;
        any.maximum = kFindNoMaximum;
        return true;
      }
      case u'@': return CompileLazyRepeat(sequence);
      case u'{': return CompileRepetition(sequence);
      case u'<': return CompileWordStart(sequence);
      case u'>': return CompileWordEnd(sequence);
      case u'[': return CompileSet(sequence);
      case u'(': return CompileGroup(sequence, level);
      case u'\\': return CompileEscape(sequence);
      case u'|': return CompileBar(sequence, level);
      default:  // ")" at level 0, "]" and "}"
        return Fail(u"Closing bracket " + Quoted(std::u16string(1, c)) + u" with no opening bracket.");
    }
  }

  // A group whose children can all match nothing cannot be repeated.
  static bool CanMatchNothing(const TToken& element) {
    // Looks at groups alone, so a single character passes whatever its counts. In
    // "(a{0,2}b{0,1})@" both children have a minimum of 0, and the repetition is refused because
    // each round could match nothing.
    if (element.kind != TTokenKind::Sequence) return false;
    return std::all_of(element.children.begin(), element.children.end(),
                       [](const auto& child) { return child->minimum == 0; });
  }

  // The checks that "@" and "{" share; nullptr when the compile failed.
  TToken* RepeatTarget(TToken& sequence, char16_t op) {
    const std::u16string written(1, op);
    // Has to come before the lookup: in "a|@" the last element is still the "a" on the far side of
    // the bar, and the repetition would bind to it across the marker.
    if (m_afterBar) {
      Fail(NotAllowed(u"|" + written));
      return nullptr;
    }
    TToken* previous = Previous(sequence);
    if (!previous) {
      Fail(Quoted(written) + u" must be preceded by a character.");
      return nullptr;
    }
    return previous;
  }

  bool CompileLazyRepeat(TToken& sequence) {
    TToken* previous = RepeatTarget(sequence, u'@');
    if (!previous) return false;
    ++m_pos;
    // Repeating a boundary changes nothing, so the "@" is consumed and dropped.
    if (previous->IsWordBoundary()) return true;
    if (CanMatchNothing(*previous)) return Fail();
    // The minimum stays as it was: "a{2}@" means two or more, as few as will do.
    previous->maximum = kFindNoMaximum;
    previous->countDown = false;
    return true;
  }

  void SkipSpaces() {
    while (m_pos < m_text.size() && m_text[m_pos] == u' ') ++m_pos;
  }

  // Decimal digits at the position; -1 when there are none or they overflow.
  int32_t ReadNumber() {
    int64_t value = 0;
    bool any = false;
    while (m_pos < m_text.size() && IsDecimalDigit(m_text[m_pos])) {
      // The cap keeps the next multiplication by ten well inside 64 bits however many digits
      // follow, and still lies above INT32_MAX, so a number that is too long ends up as -1.
      value = std::min<int64_t>(value * 10 + (m_text[m_pos] - u'0'), int64_t{1} << 40);
      any = true;
      ++m_pos;
    }
    if (!any || value > INT32_MAX) return -1;
    return static_cast<int32_t>(value);
  }

  // Takes the first unit of the locale's list separator besides four fixed marks, so "{2,5}" and
  // "{2;5}" are read alike under any locale.
  bool IsSeparator(char16_t c) const {
    if (c == u',' || c == u'-' || c == u':' || c == u';') return true;
    const std::u16string list = platform::Utf8ToUtf16(platform::LocaleListSeparator());
    return !list.empty() && c == list[0];
  }

  // Accepts "{n}", "{n,}" and "{n,m}" with spaces around the numbers. "a{2}" gives 2 and 2,
  // "a{2,}" gives 2 and no maximum, and "a{2,5}" gives 2 and 5. A further repetition replaces the
  // counts of the one before it.
  bool CompileRepetition(TToken& sequence) {
    TToken* previous = RepeatTarget(sequence, u'{');
    if (!previous) return false;
    const size_t close = m_text.find(u'}', m_pos);
    // The whole brace expression, or the rest of the text when it is not closed, is copied for the
    // error messages before the position moves on.
    const std::u16string braceText(m_text.substr(m_pos, close == std::u16string_view::npos ? std::u16string_view::npos : close - m_pos + 1));
    ++m_pos;
    SkipSpaces();
    const int32_t minimum = ReadNumber();
    // The first number is required, so "{,3}" fails here, as does a number too large for 32 bits.
    if (minimum < 0) return Fail(NotAllowed(braceText));
    SkipSpaces();
    if (m_pos >= m_text.size()) return Fail(MissingClosing(u"}"));
    int32_t maximum = minimum;
    if (m_text[m_pos] == u'}') {
      // "{0}" would ask for no occurrence at all; a minimum of 0 needs a maximum above it.
      if (minimum == 0) return Fail(NotAllowed(braceText));
    } else {
      if (!IsSeparator(m_text[m_pos])) return Fail(NotAllowed(braceText));
      ++m_pos;
      SkipSpaces();
      // Tells a missing maximum, which means no limit, from one that is written but too large: the
      // latter comes back as -1 and is refused below.
      const bool hasMaximum = m_pos < m_text.size() && IsDecimalDigit(m_text[m_pos]);
      maximum = hasMaximum ? ReadNumber() : kFindNoMaximum;
      if (maximum < 0 || maximum < minimum) return Fail(NotAllowed(braceText));
      if (minimum == 0 && maximum == 0) return Fail(NotAllowed(u"{0,0}"));
      SkipSpaces();
      if (m_pos >= m_text.size() || m_text[m_pos] != u'}') return Fail(MissingClosing(u"}"));
    }
    ++m_pos;
    if (CanMatchNothing(*previous)) return Fail();
    // A boundary keeps a count of one whatever the braces say.
    if (previous->IsWordBoundary()) {
      previous->minimum = previous->maximum = 1;
      return true;
    }
    previous->minimum = minimum;
    previous->maximum = maximum;
    // Must follow the two assignments above, because the choice depends on the new maximum.
    previous->countDown = BecomesGreedy(*previous);
    return true;
  }

  static bool IsAnyChar(const TToken& element) {
    return element.kind == TTokenKind::Char && element.code == kFindAnyChar;
  }

  // "?{1,}" stays lazy like "?@", except in the built-in pattern; a group is greedy only when it
  // holds something more than boundaries and any-character elements.
  bool BecomesGreedy(const TToken& element) const {
    // Other bounded forms fall through: "?{2,5}" is a plain element and becomes greedy on the next
    // line.
    if (IsAnyChar(element) && element.maximum == kFindNoMaximum) return m_state.defaultPattern;
    if (element.kind != TTokenKind::Sequence) return true;
    const bool holdsRealElement = std::any_of(element.children.begin(), element.children.end(), [](const auto& child) {
      return !child->IsWordBoundary() && !IsAnyChar(*child);
    });
    return holdsRealElement ? true : element.countDown;
  }

  bool CompileWordStart(TToken& sequence) {
    TToken* previous = Previous(sequence);
    if (previous && previous->kind == TTokenKind::WordEnd) return Fail(NotAllowed(u"><"));
    ++m_pos;
    // A second "<" turns the word start into a paragraph start instead of adding an element. In
    // "<<<<" the first two give ParStart, the third adds a WordStart after it, and the fourth
    // finds that pair and is refused.
    if (previous && previous->kind == TTokenKind::WordStart) {
      const size_t count = sequence.children.size();
      if (count >= 2 && sequence.children[count - 2]->kind == TTokenKind::ParStart) {
        return Fail(NotAllowed(u"<<<<"));
      }
      previous->kind = TTokenKind::ParStart;
      return true;
    }
    Add(sequence, TTokenKind::WordStart);
    return true;
  }

  bool CompileWordEnd(TToken& sequence) {
    TToken* previous = Previous(sequence);
    if (previous && previous->kind == TTokenKind::WordEnd) return Fail(NotAllowed(u">>"));
    // A start directly followed by an end encloses nothing.
    if (previous && (previous->kind == TTokenKind::WordStart || previous->kind == TTokenKind::ParStart)) {
      return Fail(NotAllowed(u"<>"));
    }
    ++m_pos;
    Add(sequence, TTokenKind::WordEnd);
    return true;
  }

  bool CompileGroup(TToken& sequence, int level) {
    // Groups do not nest, so each one is a direct child of the root; GroupIsReported relies on
    // that to compare child positions with the markers.
    if (level != 0) return Fail(NotAllowed(u"(...(...)...)"));
    if (m_pos + 1 >= m_text.size()) return Fail(MissingClosing(u")"));
    ++m_pos;
    TToken& group = Add(sequence, TTokenKind::Sequence);
    if (!CompileSequence(group, 1)) return false;
    const bool holdsRealElement = std::any_of(group.children.begin(), group.children.end(),
                                              [](const auto& child) { return !child->IsWordBoundary(); });
    // Refuses "()" and groups of nothing but boundaries, such as "(<)".
    if (!holdsRealElement) return Fail();
    // Registered only after its closing bracket, so "(a\1)" cannot refer to itself. Without
    // nesting, the order of closing is also the order from left to right, which gives the numbers
    // "\1", "\2" and so on.
    m_root->groups.push_back(&group);
    m_afterBar = false;
    return true;
  }

  bool CompileEscape(TToken& sequence) {
    if (m_pos + 1 >= m_text.size()) return Fail(kBackslashAtEnd);
    const char16_t next = m_text[m_pos + 1];
    m_pos += 2;
    // A single digit is taken, so "\10" is a reference to group 1 followed by the character "0".
    if (IsDecimalDigit(next)) return CompileGroupReference(sequence, next - u'0');
    // Codes below 32 stand for special elements, and an escape must not bring one in; those are
    // written as caret forms.
    if (next < 32) return Fail();
    AddChar(sequence, next, false);
    return true;
  }

  bool CompileGroupReference(TToken& sequence, int number) {
    // In the find text a reference can reach the groups closed so far; in a replacement it reaches
    // those of the compiled find tree. With no find tree the count is 0 and any reference fails.
    const TToken* groupsOwner = Replacing() ? m_input.findRoot : m_root;
    const size_t closedGroups = groupsOwner ? groupsOwner->groups.size() : 0;
    const std::u16string written = u"\\" + std::u16string(1, static_cast<char16_t>(u'0' + number));
    if (number == 0 || static_cast<size_t>(number) > closedGroups) {
      return Fail(Quoted(written) + u" is not a valid group number.");
    }
    if (Replacing() && !GroupIsReported(*groupsOwner, number - 1)) return Fail(NotAllowed(written));
    TToken& reference = Add(sequence, TTokenKind::GroupRef);
    // Written numbers start at 1, stored ones at 0.
    reference.groupNumber = number - 1;
    m_hasGroupReference = true;
    return true;
  }

  // A group of the find pattern that lies between its selection markers, the part replaced.
  static bool GroupIsReported(const TToken& findRoot, int groupIndex) {
    const TToken* group = findRoot.groups[static_cast<size_t>(groupIndex)];
    const auto found = std::find_if(findRoot.children.begin(), findRoot.children.end(),
                                    [group](const auto& child) { return child.get() == group; });
    const auto index = static_cast<int32_t>(found - findRoot.children.begin());
    // For "a|(b)|(c)" the children are "a", "(b)" and "(c)" and the markers 1 and 2. Group 1 sits
    // at index 1 and may be used; group 2 sits at index 2, past the second marker, and is refused.
    if (findRoot.firstMarker != kFindNoMarker && index < findRoot.firstMarker) return false;
    if (findRoot.secondMarker != kFindNoMarker && index >= findRoot.secondMarker) return false;
    return true;
  }

  bool CompileBar(TToken& sequence, int level) {
    if (level != 0) return Fail(NotAllowed(u"(...|...)"));
    ++m_pos;
    // A marker is the index of the first child after the bar, so a bar at the very start gives 0.
    const auto children = static_cast<int32_t>(sequence.children.size());
    if (sequence.firstMarker == kFindNoMarker) {
      sequence.firstMarker = children;
    } else if (sequence.secondMarker == kFindNoMarker) {
      // Equal counts mean nothing stands between the two bars.
      if (children == sequence.firstMarker) return Fail(NotAllowed(u"||"));
      sequence.secondMarker = children;
    } else {
      return Fail(NotAllowed(u"...|...|...|..."));
    }
    // Stops a following "@" or "{" from repeating the element before the bar; the next Add clears
    // it.
    m_afterBar = true;
    return true;
  }

  std::optional<TReadCode> ReadTypedCharacter() {
    const char16_t c = m_text[m_pos++];
    // A nonzero result replaces the typed character by its special code. Control characters that
    // have no such code are refused.
    const int special = SpecialCharCode(c);
    if (special != 0) return TReadCode{std::u16string(1, static_cast<char16_t>(special)), false};
    if (c < 32) {
      Fail();
      return std::nullopt;
    }
    return TReadCode{std::u16string(1, c), false};
  }

  bool Allowed(TCaretPlace place) const {
    if (place == TCaretPlace::Both) return true;
    return (place == TCaretPlace::Replace) == Replacing();
  }

  // From a "^" at the position; a set refuses "^?".
  std::optional<TReadCode> ReadCaretForm(bool inSet) {
    // Also covers a lone "^" at the end of the text.
    if (m_pos + 1 >= m_text.size()) {
      Fail(u"\"^\" must be followed by a character to form a valid special character.");
      return std::nullopt;
    }
    const char16_t letter = m_text[m_pos + 1];
    // These letters open numeric forms, which have no row in the table, so they have to be dealt
    // with before the lookup.
    if (letter == u'u' || letter == u'x' || IsDecimalDigit(letter)) return ReadNumericForm(letter);
    m_pos += 2;
    const std::u16string written = u"^" + std::u16string(1, letter);
    const auto row = std::find_if(kCaretTable.begin(), kCaretTable.end(),
                                  [letter](const TCaretRow& r) { return r.letter == letter; });
    if (letter >= 128 || row == kCaretTable.end() || !Allowed(row->place)) {
      Fail(NotAllowed(written));
      return std::nullopt;
    }
    if (inSet && row->code == kFindAnyChar) {
      Fail(NotAllowed(u"[...^?...]"));
      return std::nullopt;
    }
    // The pattern names the optional hyphen itself, so the default of skipping such hyphens is
    // withdrawn for the whole find pattern. A replacement must not touch this flag.
    if (row->code == kOptionalHyphenCode && !Replacing()) m_state.skipOptionalHyphens = false;
    return TReadCode{std::u16string(1, row->code), row->code != kNonBreakingSpaceCode};
  }

  // "^u" with decimal digits, "^x" with up to four hexadecimal digits, or "^" with decimal digits.
  std::optional<TReadCode> ReadNumericForm(char16_t form) {
    const size_t formStart = m_pos;
    // Passes "^" alone for "^65", but "^u" or "^x" for the other two forms, so that digitsStart is
    // the first digit in each case.
    m_pos += IsDecimalDigit(form) ? 1 : 2;
    const size_t digitsStart = m_pos;
    int64_t value = 0;
    if (form == u'x') {
      while (m_pos < m_text.size() && m_pos - digitsStart < 4 && m_text[m_pos] <= 255 && IsHexDigit(m_text[m_pos])) ++m_pos;
      std::string digits;
      for (size_t i = digitsStart; i < m_pos; ++i) digits.push_back(static_cast<char>(m_text[i]));
      value = std::max<int32_t>(HexToInt(digits), 0);
    } else {
      bool overflow = false;
      while (m_pos < m_text.size() && IsDecimalDigit(m_text[m_pos])) {
        value = value * 10 + (m_text[m_pos] - u'0');
        // Held at the limit so that further digits cannot overflow, while the flag remembers it.
        // The value then becomes 0, which no special code matches, so the form is refused below.
        if (value > INT32_MAX) overflow = true, value = INT32_MAX;
        ++m_pos;
      }
      if (overflow) value = 0;
    }
    const std::u16string written(m_text.substr(formStart, m_pos - formStart));
    const bool plainDecimal = IsDecimalDigit(form);

    TReadCode read;
    read.exact = true;
    if (plainDecimal && value >= 32 && value <= 255) {
      // A leading zero chooses the code page: "^0228" reads byte 228 in the system's ANSI page,
      // "^228" reads it in the OEM page.
      const int codePage = m_text[digitsStart] == u'0' ? platform::SystemAnsiCodePage() : platform::kCodePageOem;
      const std::string byte(1, static_cast<char>(value));
      const std::u16string decoded = platform::DecodeCodePage(byte, codePage);
      const int special = SpecialCharCode(decoded[0]);
      read.codes.assign(1, static_cast<char16_t>(special != 0 ? special : decoded[0]));
    } else if (value < 32) {
      std::optional<char16_t> code = SpecialNumericCode(static_cast<int>(value));
      if (!code) {
        Fail(NotAllowed(written));
        return std::nullopt;
      }
      // Picture and note mark can be searched for but not inserted.
      if ((value == 1 || value == 2) && Replacing()) {
        Fail(NotAllowed(u"^" + std::u16string(1, static_cast<char16_t>(u'0' + value))));
        return std::nullopt;
      }
      read.codes.assign(1, *code);
    } else if (value <= 0xFFFF) {
      const int special = SpecialCharCode(static_cast<char16_t>(value));
      read.codes.assign(1, static_cast<char16_t>(special != 0 ? special : value));
    } else if (value <= 0x10FFFF) {
      // Beyond the 16-bit range the value names a character, kept whole as a surrogate pair.
      read.codes.clear();
      // "^u128512" is 0x1F600 and is stored as the pair D83D DE00.
      platform::AppendUtf16(read.codes, static_cast<char32_t>(value));
    } else {
      Fail(NotAllowed(written));
      return std::nullopt;
    }
    if (read.codes.size() == 1) {
      const char16_t code = read.codes[0];
      if (code == kNonBreakingSpaceCode && plainDecimal) read.exact = false;
      if (code == kOptionalHyphenCode && !Replacing()) m_state.skipOptionalHyphens = false;
    }
    return read;
  }

  // The codes below 32 that a numeric form may name.
  static std::optional<char16_t> SpecialNumericCode(int value) {
    switch (value) {
      case 1: return char16_t{10};   // picture or shape
      case 2: return char16_t{16};   // note reference mark
      case 9: return char16_t{9};    // tab
      case 11: return char16_t{7};   // line break
      case 12: return char16_t{8};   // page break
      case 13: return char16_t{2};   // paragraph mark
      case 14: return char16_t{6};   // column break
      default: return std::nullopt;
    }
  }

  // One member of a set: an escaped character, a caret form or a typed character.
  std::optional<TReadCode> ReadSetMember() {
    const char16_t c = m_text[m_pos];
    if (c == u'\\') {
      // Asks for one character more than CompileEscape does, since the closing bracket must still
      // follow the escaped one.
      if (m_pos + 2 >= m_text.size()) {
        Fail(kBackslashAtEnd);
        return std::nullopt;
      }
      const char16_t escaped = m_text[m_pos + 1];
      m_pos += 2;
      if (escaped < 32) {
        Fail();
        return std::nullopt;
      }
      // An escaped "-" or "]" comes through here as an ordinary member, so it neither makes a
      // range nor closes the set.
      return TReadCode{std::u16string(1, escaped), false};
    }
    if (c == u'^') return ReadCaretForm(/*inSet=*/true);
    return ReadTypedCharacter();
  }

  // Collects the members as ranges and adds the element once the set is closed. "[b-d]" first
  // stores b to b, notes the dash, then stretches that range to b to d.
  bool CompileSet(TToken& sequence) {
    if (m_pos + 1 >= m_text.size()) return Fail(MissingClosing(u"]"));
    ++m_pos;
    TTokenKind kind = TTokenKind::CharSet;
    // Negates in first place only; further on, "!" is an ordinary member.
    if (m_text[m_pos] == u'!') {
      kind = TTokenKind::NegatedCharSet;
      ++m_pos;
    }
    std::vector<TFindCharRange> ranges;
    bool pendingDash = false;
    bool closed = false;
    // The text's last character can only be the closing bracket.
    while (m_pos < m_text.size()) {
      const char16_t c = m_text[m_pos];
      if (c == u']') {
        ++m_pos;
        closed = true;
        break;
      }
      // A last character other than "]" cannot close the set, so the loop ends and the missing
      // bracket is reported. This also makes the look-ahead at the next character below valid.
      if (m_pos + 1 >= m_text.size()) break;
      if (c == u'-') {
        // A dash needs a plain character on both sides: it may not come first, follow another
        // dash, follow a special code below 32 or stand right before the "]".
        if (ranges.empty()) return Fail(NotAllowed(u"[-"));
        if (pendingDash) return Fail(NotAllowed(u"[...--"));
        if (ranges.back().last < 32) return Fail(NotAllowed(u"[^...-"));
        if (m_text[m_pos + 1] == u']') return Fail(NotAllowed(u"...-]"));
        pendingDash = true;
        ++m_pos;
        continue;
      }
      // Noted before the member is read, because reading moves the position past the "^w".
      const bool whiteSpace = c == u'^' && m_text[m_pos + 1] == u'w';
      std::optional<TReadCode> member = ReadSetMember();
      if (!member) return false;
      // A range holds single 16-bit units, so a character stored as a surrogate pair cannot be a
      // member.
      if (member->codes.size() != 1) return Fail(NotAllowed(u"[...^u...]"));
      const char16_t code = member->codes[0];
      if (pendingDash) {
        pendingDash = false;
        TFindCharRange& range = ranges.back();
        if (code < 32) return Fail(NotAllowed(u"[...-^..."));
        if (code < range.first) return Fail(NotAllowed(u"[...z-a..."));
        range.last = code;
        AddLigatures(ranges);
        continue;
      }
      if (whiteSpace) {
        ranges.insert(ranges.end(), kWhiteSpaceRanges.begin(), kWhiteSpaceRanges.end());
        continue;
      }
      ranges.push_back({code, code, member->exact});
    }
    if (!closed) return Fail(MissingClosing(u"]"));
    // Catches "[!]" as well as "[]".
    if (ranges.empty()) return Fail(NotAllowed(u"[]"));
    TToken& set = Add(sequence, kind);
    set.ranges = std::move(ranges);
    return true;
  }

  // The letter ranges also take the ligatures that sort among them.
  static void AddLigatures(std::vector<TFindCharRange>& ranges) {
    // A copy, because the push_back calls below may move the vector's storage.
    const TFindCharRange range = ranges.back();
    // Only the full alphabets qualify; "[a-y]" gets no ligatures.
    if (range.first == u'a' && range.last == u'z') {
      ranges.push_back({u'\u00E6', u'\u00E6', range.exact});
      ranges.push_back({u'\u0153', u'\u0153', range.exact});
    } else if (range.first == u'A' && range.last == u'Z') {
      ranges.push_back({u'\u00C6', u'\u00C6', range.exact});
      ranges.push_back({u'\u0152', u'\u0152', range.exact});
    }
  }

  static bool IsWordCharacterOrClass(const TToken& element) {
    if (element.kind != TTokenKind::Char) return false;
    // Compares by position, so the class codes from kFindAnyChar to kFindAnyLower have to stay
    // together in numeric order.
    if (element.code >= kFindAnyChar && element.code <= kFindAnyLower) return true;
    return element.code > 32 && platform::IsAlphaNumericUnit(element.code);
  }

  bool FinishFind(TToken& root) {
    const bool holdsRealElement = std::any_of(root.children.begin(), root.children.end(),
                                              [](const auto& child) { return !child->IsWordBoundary(); });
    if (!holdsRealElement) return Fail();
    // With wildcards on, the user writes boundaries with "<" and ">", so the option counts just
    // for plain text and the built-in pattern.
    const bool wholeWords = m_input.wholeWords && (m_input.wildcards == TWildcards::Off || m_state.defaultPattern);
    if (!wholeWords) return true;
    // An edge gets a boundary only where it is a word character or a class: "cat" gets both,
    // "cat." gets the start alone.
    if (m_state.defaultPattern || IsWordCharacterOrClass(*root.children.back())) {
      auto end = std::make_unique<TToken>();
      end->kind = TTokenKind::WordEnd;
      root.children.push_back(std::move(end));
    }
    if (m_state.defaultPattern || IsWordCharacterOrClass(*root.children.front())) {
      auto start = std::make_unique<TToken>();
      start->kind = TTokenKind::WordStart;
      root.children.insert(root.children.begin(), std::move(start));
      // Markers are child indexes, so inserting at the front moves them along by one.
      if (root.firstMarker != kFindNoMarker) ++root.firstMarker;
      if (root.secondMarker != kFindNoMarker) ++root.secondMarker;
    }
    return true;
  }

  bool FinishReplacement(TToken& root) {
    bool hasFoundText = false;
    for (auto& child : root.children) {
      if (child->kind != TTokenKind::Char || child->code != kFindFoundText) continue;
      // "^&" was compiled as an ordinary character and becomes a reference to the whole match
      // here.
      child->kind = TTokenKind::GroupRef;
      child->groupNumber = kFindWholeMatch;
      hasFoundText = true;
    }
    // Whole-match text and numbered groups cannot be mixed, so "^&\1" is refused.
    if (hasFoundText && m_hasGroupReference) return Fail(NotAllowed(u"^&...\\n"));
    return true;
  }

  const TSearchPatternInput& m_input;
  // Views the input's text or one of the built-in pattern literals, which last for the whole
  // program.
  std::u16string_view m_text;
  TFindCompileState& m_state;
  TToken* m_root = nullptr;
  size_t m_pos = 0;
  bool m_wildcards = false;
  bool m_afterBar = false;
  bool m_hasGroupReference = false;
};

}  // namespace

// One object for the whole program, created on the first call. The find flags kept in it outlast a
// replacement compile.
TFindCompileState& FindCompileState() {
  static TFindCompileState state;
  return state;
}

// When the result is false, the detail is in FindCompileState().errorText and may be empty;
// InvalidPatternMessage turns it into the text to show.
bool CompileSearchPattern(TToken& root, const TSearchPatternInput& input) {
  TPatternCompiler compiler(input, FindCompileState());
  return compiler.CompileRoot(root);
}

std::u16string InvalidPatternMessage(TPatternUse use, std::u16string_view detail) {
  std::u16string message = use == TPatternUse::Find ? u"The \"Find what\" pattern is invalid."
                                                     : u"The \"Replace with\" pattern is invalid.";
  if (!detail.empty()) message += u"\r\r" + std::u16string(detail);
  return message;
}

// With wildcards on, "a*b" becomes "a\*b". The caret is not among the operators, so "^p" passes
// unchanged and is still a paragraph mark when compiled.
std::u16string EscapeFindWhatText(std::u16string_view caretCodedText, TWildcards wildcards) {
  if (wildcards == TWildcards::Off) return std::u16string(caretCodedText);
  std::u16string escaped;
  escaped.reserve(caretCodedText.size());
  for (char16_t c : caretCodedText) {
    if (kWildcardOperators.find(c) != std::u16string_view::npos) escaped.push_back(u'\\');
    escaped.push_back(c);
  }
  return escaped;
}

// Keeps the order of the table. The find text is offered 21 of the 23 rows, the replacement 13,
// since 11 rows serve both.
std::vector<TFindCaretCode> FindCaretCodes(TPatternUse use) {
  std::vector<TFindCaretCode> symbols;
  const TCaretPlace own = use == TPatternUse::Find ? TCaretPlace::Find : TCaretPlace::Replace;
  for (const TCaretRow& row : kCaretTable) {
    if (row.place == TCaretPlace::Both || row.place == own) symbols.push_back({row.caption, {u'^', row.letter}});
  }
  return symbols;
}
