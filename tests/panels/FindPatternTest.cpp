/*
 * Compiles Find and Replace pattern text into a tree of tokens and compares that tree, written out
 * as text, with what each case expects. Compile fills a root token, and Codes and Dump call each
 * other to flatten its children into one line, so a table row can hold either a dump or a refusal.
 * What the dump leaves out, such as markers, groups, the optional-hyphen switch and the
 * default-pattern flag, is read from the root or from FindCompileState(). That state is shared
 * between compiles, so a test reads it right after the compile it asks about.
 */
#include "panels/FindPattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf.h"

namespace {

// Declared ahead because the two functions are mutually recursive: Dump needs it for a
// sub-sequence, and it needs Dump for each child.
std::string Codes(const TToken& element);

// One element as text: a code with "!" when exact, "[...]" a set, "(...)" a sub-sequence, "\N"
// a group reference, "<", ">" and "<<" the boundaries; then "{min,max}" when repeated, "*" for
// no maximum, and "g" when greedy.
std::string Dump(const TToken& element) {
  std::string out;
  switch (element.kind) {
    case TTokenKind::Char:
      out = std::to_string(element.code) + (element.exact ? "!" : "");
      break;
    case TTokenKind::CharSet:
    case TTokenKind::NegatedCharSet: {
      out = element.kind == TTokenKind::CharSet ? "[" : "[!";
      // A range of one code prints as that code alone, so "[a-z]" begins with 97-122 while "[\]]"
      // gives just 93. Exactness belongs to each range, not to the set: "[^#x]" gives 21! beside a
      // plain 120.
      for (size_t i = 0; i < element.ranges.size(); ++i) {
        const TFindCharRange& range = element.ranges[i];
        if (i > 0) out += ",";
        out += std::to_string(range.first);
        if (range.last != range.first) out += "-" + std::to_string(range.last);
        if (range.exact) out += "!";
      }
      out += "]";
      break;
    }
    case TTokenKind::Sequence: out = "(" + Codes(element) + ")"; break;
    case TTokenKind::GroupRef:
      // The token counts groups from 0 and the pattern text from 1, so groupNumber 1 prints as
      // "\2". The whole match is a reserved value in the same field and has to be tested first, or
      // it would print as a numbered group.
      out = element.groupNumber == kFindWholeMatch ? "^&" : "\\" + std::to_string(element.groupNumber + 1);
      break;
    case TTokenKind::WordStart: out = "<"; break;
    case TTokenKind::WordEnd: out = ">"; break;
    case TTokenKind::ParStart: out = "<<"; break;
  }
  // Exactly one occurrence is the normal case and prints no braces, so a bare "97" in an expected
  // string also asserts a minimum and maximum of 1.
  if (element.minimum != 1 || element.maximum != 1) {
    out += "{" + std::to_string(element.minimum) + "," +
           (element.maximum == kFindNoMaximum ? "*" : std::to_string(element.maximum)) + "}";
  }
  if (element.countDown) out += "g";
  return out;
}

std::string Codes(const TToken& element) {
  std::string out;
  // The separator depends on out already holding something, so there is no leading space, and a
  // root without children dumps as nothing.
  for (const auto& child : element.children) out += (out.empty() ? "" : " ") + Dump(*child);
  return out;
}

// Both outcomes share one string, so a single comparison checks a dump and a refusal alike; ok is
// for tests that cannot go on after a refusal.
struct TCompiled {
  bool ok = false;
  std::string result;  // the dump, or the refusal's detail
};

// The root belongs to the caller, who can look at its markers and groups afterwards. findRoot is
// the compiled find pattern whose groups a replacement may refer to; only the reference test
// passes one.
TCompiled Compile(TToken& root, std::u16string_view text, TPatternUse use, TWildcards wildcards,
                  const TToken* findRoot = nullptr) {
  TSearchPatternInput input;
  input.text = text;
  input.use = use;
  input.wildcards = wildcards;
  input.findRoot = findRoot;
  const bool ok = CompileSearchPattern(root, input);
  // The detail can be empty, and then the result is just "error: ". Cases that expect exactly that
  // assert a refusal without an explanation, not any refusal at all.
  return {ok, ok ? Codes(root) : "error: " + platform::Utf16ToUtf8(FindCompileState().errorText)};
}

struct TCase {
  const char16_t* text;
  TPatternUse use;
  const char* expected;  // the dump, or "error: " and the detail
};

constexpr TPatternUse F = TPatternUse::Find;
constexpr TPatternUse R = TPatternUse::Replace;

// Each case gets its own root, and EXPECT lets the remaining rows run after a mismatch. The use is
// printed with the text because many rows repeat one pattern for both uses with different results.
void RunCases(const std::vector<TCase>& cases, TWildcards wildcards) {
  for (const TCase& c : cases) {
    TToken root;
    EXPECT_EQ(Compile(root, c.text, c.use, wildcards).result, c.expected)
        << platform::Utf16ToUtf8(c.text) << (c.use == F ? " (find)" : " (replace)");
  }
}

// The numbers are token codes. Some are the character itself, as 94 for "^^" and 8212 for "^+",
// while others stand for a kind of character, as 20 for "^?". The letter's case counts: "^l" is 7
// and "^L" is 24, and "^p" compiles while "^P" is refused. "^s" is the one code here that comes
// out inexact. A caret at the very end has no character to quote, so it gets a message of its own.
TEST(FindPattern, CaretCodesGiveTheirCodesWhereAllowed) {
  RunCases(
      {
          {u"^p", F, "2!"}, {u"^p", R, "2!"}, {u"^l", F, "7!"}, {u"^n", R, "6!"}, {u"^m", F, "8!"},
          {u"^b", F, "3!"}, {u"^b", R, "error: \"^b\" is not allowed."},
          {u"^t", R, "9!"}, {u"^g", F, "10!"}, {u"^g", R, "error: \"^g\" is not allowed."},
          {u"^f", F, "26!"}, {u"^e", F, "27!"}, {u"^e", R, "error: \"^e\" is not allowed."},
          {u"^w", F, "25!"}, {u"^w", R, "error: \"^w\" is not allowed."},
          {u"^s", F, "11"}, {u"^s", R, "11"}, {u"^~", F, "12!"}, {u"^-", F, "15!"},
          {u"^+", F, "8212!"}, {u"^=", R, "8211!"}, {u"^^", F, "94!"}, {u"^^", R, "94!"},
          {u"^?", F, "20!"}, {u"^?", R, "error: \"^?\" is not allowed."},
          {u"^#", F, "21!"}, {u"^$", F, "22!"}, {u"^U", F, "23!"}, {u"^L", F, "24!"},
          {u"^L", R, "error: \"^L\" is not allowed."},
          {u"^&", F, "error: \"^&\" is not allowed."}, {u"^&", R, "^&"},
          {u"^c", F, "error: \"^c\" is not allowed."}, {u"^c", R, "29!"},
          {u"^q", F, "error: \"^q\" is not allowed."}, {u"^P", F, "error: \"^P\" is not allowed."},
          {u"^\u00E9", F, "error: \"^\u00E9\" is not allowed."},
          {u"a^", F, "error: \"^\" must be followed by a character to form a valid special character."},
      },
      TWildcards::Off);
}

// Numbers that name a special character give the same codes as the letter forms: 13 becomes 2 like
// "^p", 11 becomes 7 like "^l", 12 becomes 8 like "^m" and 14 becomes 6 like "^n". "^x" needs four
// hexadecimal digits, so "^x1F" is refused, while "^x00411" reads 0041 as 65 and leaves the "1" as
// a typed character, 49.
TEST(FindPattern, NumericFormsReadTheirValues) {
  // Above 65535 the character becomes a sub-sequence of two UTF-16 units: 65601 - 65536 = 65,
  // which gives 55296 + 0 and 56320 + 65 = 56385. The last code point, 1114111, still compiles and
  // 1114112 is refused. The eleven-digit row checks that a number too large for 32 bits is refused
  // too and does not wrap round to a valid one.
  RunCases(
      {
          {u"^0169", F, "169!"},   // the ANSI code page
          {u"^169", F, "8976!"},   // the OEM code page
          {u"^u169", F, "169!"},
          {u"^x00A9", F, "169!"},
          {u"^x00411", F, "65! 49"},  // four hexadecimal digits at most
          {u"^x", F, "error: \"^x\" is not allowed."},
          {u"^u", F, "error: \"^u\" is not allowed."},
          {u"^u7", F, "error: \"^u7\" is not allowed."},
          {u"^x1F", F, "error: \"^x1F\" is not allowed."},
          {u"^13", F, "2!"}, {u"^u13", R, "2!"}, {u"^9", F, "9!"}, {u"^11", F, "7!"}, {u"^12", F, "8!"},
          {u"^14", F, "6!"},
          {u"^1", F, "10!"}, {u"^2", F, "16!"},
          {u"^1", R, "error: \"^1\" is not allowed."}, {u"^u2", R, "error: \"^2\" is not allowed."},
          {u"^0160", F, "11"},   // a non-breaking space by the plain decimal form stays inexact
          {u"^u160", F, "11!"},  // ... and by ^u matches only U+00A0
          {u"^u8212", F, "8212!"},
          {u"^u65601", F, "(55296! 56385!)"},  // beyond 16 bits: the character itself
          {u"^u1114111", F, "(56319! 57343!)"},
          {u"^u1114112", F, "error: \"^u1114112\" is not allowed."},
          {u"^u99999999999", F, "error: \"^u99999999999\" is not allowed."},
      },
      TWildcards::Off);
}

// Typed characters share codes with the caret forms but stay inexact: a typed U+00AD gives 15
// where "^-" gives 15!, and a typed tab gives 9 where "^t" gives 9!. Dropping the "!" from an
// expected string therefore changes what the case asserts.
TEST(FindPattern, TypedCharactersTakeTheirSpecialCodes) {
  RunCases(
      {
          {u"ab", F, "97 98"},
          {u"a\tb", F, "97 9 98"},
          {u"\u00A0", F, "11"},
          {u"\u00AD", F, "15"},
          {u"\u2011", R, "12"},
          {u"a\x01", F, "error: "},  // a control character: refused without detail
          {u"*?(a)", F, "42 63 40 97 41"},  // operators are characters without wildcards
      },
      TWildcards::Off);
}

// The switch is not part of the token tree, so the dump cannot show it. Naming the optional hyphen
// in any of three ways turns skipping off: "^-", or its number 173 by "^u" or by the plain decimal
// form.
TEST(FindPattern, OptionalHyphensAreSkippedUnlessThePatternNamesThem) {
  struct TSkipCase {
    const char16_t* text;
    TPatternUse use;
    bool skips;
  };
  for (const TSkipCase& c : std::vector<TSkipCase>{
           {u"ab", F, true}, {u"a^-b", F, false}, {u"a^u173", F, false}, {u"a^0173", F, false}}) {
    TToken root;
    ASSERT_TRUE(Compile(root, c.text, c.use, TWildcards::Off).ok);
    EXPECT_EQ(FindCompileState().skipOptionalHyphens, c.skips) << platform::Utf16ToUtf8(c.text);
  }
  // A replacement leaves the find text's setting alone.
  TToken find;
  TToken replace;
  // The order matters: the find text sets the switch to true first, and then the replacement "^-"
  // is the very text that would turn it off if it were read as find text.
  ASSERT_TRUE(Compile(find, u"ab", F, TWildcards::Off).ok);
  ASSERT_TRUE(Compile(replace, u"^-", R, TWildcards::Off).ok);
  EXPECT_TRUE(FindCompileState().skipOptionalHyphens);
}

// "*" is an element of its own, 20{0,*}, whereas "@" and braces change the limits of the element
// before them. So "a{2,3}" is one element with minimum 2 and maximum 3. Comma, semicolon, hyphen
// and colon all separate the limits, and spaces are dropped, which is why "{ 0 - 0 }" is reported
// as "{0,0}". Braces usually make the element greedy and "@" leaves it lazy; the rows marked as
// lazy are the exceptions.
TEST(FindPattern, WildcardRepetitions) {
  // A repeated group must take up at least one character: "(a*){2}" compiles because of its "a",
  // but "(*){2}" could repeat over nothing and is refused. A count that ends in the wrong bracket,
  // as "{2,3]", is reported as unclosed.
  RunCases(
      {
          {u"?", F, "20"},
          {u"*b", F, "20{0,*} 98"},
          {u"b*", F, "98 20{0,*}"},  // never a repetition of b
          {u"a@", F, "97{1,*}"},
          {u"a{2}", F, "97{2,2}g"},
          {u"a{2,3}", F, "97{2,3}g"},
          {u"a{ 2 ; 3 }", F, "97{2,3}g"},
          {u"a{2-3}", F, "97{2,3}g"},
          {u"a{2:3}", F, "97{2,3}g"},
          {u"a{2,}", F, "97{2,*}g"},
          {u"a{0,1}", F, "97{0,1}g"},
          {u"?{1,}", F, "20{1,*}"},  // stays lazy like ?@
          {u"?{2,5}", F, "20{2,5}g"},
          {u"(a*){2}", F, "(97 20{0,*}){2,2}g"},
          {u"(?){2}", F, "(20){2,2}"},  // nothing but any-characters: stays lazy
          {u"(*){2}", F, "error: "},     // a group that can match nothing
          {u"(*)@", F, "error: "},
          {u"<{3}a", F, "< 97"},         // a boundary repeats exactly once
          {u"<@a", F, "< 97"},
          {u"a{3,2}", F, "error: \"{3,2}\" is not allowed."},
          {u"a{}", F, "error: \"{}\" is not allowed."},
          {u"a{x}", F, "error: \"{x}\" is not allowed."},
          {u"a{0}", F, "error: \"{0}\" is not allowed."},
          {u"a{0,0}", F, "error: \"{0,0}\" is not allowed."},
          {u"a{ 0 - 0 }", F, "error: \"{0,0}\" is not allowed."},
          {u"a{2/3}", F, "error: \"{2/3}\" is not allowed."},
          {u"a{2", F, "error: Missing closing bracket \"}\"."},
          {u"a{2,3", F, "error: Missing closing bracket \"}\"."},
          {u"a{2,3]", F, "error: Missing closing bracket \"}\"."},
          {u"{2}", F, "error: \"{\" must be preceded by a character."},
          {u"@", F, "error: \"@\" must be preceded by a character."},
          {u"a|@", F, "error: \"|@\" is not allowed."},
          {u"a|{2}", F, "error: \"|{\" is not allowed."},
      },
      TWildcards::On);
}

// "<" signs pair up from the left, so "<<<a" is a paragraph start followed by a word start, and
// four are refused. Inside a set a hyphen must join two plain characters in rising order, so it
// may not stand first or last or touch a caret code. "[a-z]" also takes in 230 and 339, and
// "[A-Z]" their capitals 198 and 338.
TEST(FindPattern, WildcardBoundariesSetsGroupsAndMarkers) {
  // A group reference must follow its group, so "(a)(b)\2\1" compiles and "\1(a)" does not;
  // numbers start at 1, groups do not nest, and a group holding only a boundary is refused. The
  // root has room for two "|" markers, so a third is an error.
  RunCases(
      {
          {u"<", F, "error: "},
          {u"<a", F, "< 97"},
          {u"<<a", F, "<< 97"},
          {u"<<<a", F, "<< < 97"},
          {u"<<<<a", F, "error: \"<<<<\" is not allowed."},
          {u"a><b", F, "error: \"><\" is not allowed."},
          {u"a>>", F, "error: \">>\" is not allowed."},
          {u"<>", F, "error: \"<>\" is not allowed."},
          {u"a>", F, "97 >"},
          {u"[a-z]", F, "[97-122,230,339]"},
          {u"[A-Z]", F, "[65-90,198,338]"},
          {u"[!ab]", F, "[!97,98]"},
          {u"[\\]]", F, "[93]"},
          {u"[^p^b]", F, "[2!,3!]"},
          {u"[^#x]", F, "[21!,120]"},
          {u"[^w]", F, "[9,11,32,160,5760,8192-8203,8239,8287,12288,65279]"},
          {u"[-a]", F, "error: \"[-\" is not allowed."},
          {u"[a-]", F, "error: \"...-]\" is not allowed."},
          {u"[a--b]", F, "error: \"[...--\" is not allowed."},
          {u"[^p-z]", F, "error: \"[^...-\" is not allowed."},
          {u"[a-^p]", F, "error: \"[...-^...\" is not allowed."},
          {u"[z-a]", F, "error: \"[...z-a...\" is not allowed."},
          {u"[^?]", F, "error: \"[...^?...]\" is not allowed."},
          {u"[]", F, "error: \"[]\" is not allowed."},
          {u"[a", F, "error: Missing closing bracket \"]\"."},
          {u"[", F, "error: Missing closing bracket \"]\"."},
          {u"[\\]", F, "error: \"\\\" must be followed by a character."},
          {u"(a)(b)\\2\\1", F, "(97) (98) \\2 \\1"},
          {u"\\1(a)", F, "error: \"\\1\" is not a valid group number."},
          {u"(a)\\0", F, "error: \"\\0\" is not a valid group number."},
          {u"((a))", F, "error: \"(...(...)...)\" is not allowed."},
          {u"()", F, "error: "},
          {u"(<)", F, "error: "},
          {u"(a", F, "error: Missing closing bracket \")\"."},
          {u"a(", F, "error: Missing closing bracket \")\"."},
          {u"(a|b)", F, "error: \"(...|...)\" is not allowed."},
          {u"a)", F, "error: Closing bracket \")\" with no opening bracket."},
          {u"a]", F, "error: Closing bracket \"]\" with no opening bracket."},
          {u"a}", F, "error: Closing bracket \"}\" with no opening bracket."},
          {u"\\*\\<", F, "42 60"},
          {u"a\\", F, "error: \"\\\" must be followed by a character."},
          {u"a|b|c|d", F, "error: \"...|...|...|...\" is not allowed."},
          {u"a||b", F, "error: \"||\" is not allowed."},
          {u"x(y)*[a]", R, "120 40 121 41 42 91 97 93"},  // in a replacement only "\" acts
          {u"^&^&", R, "^& ^&"},
          {u"", R, ""},
      },
      TWildcards::On);
}

// A marker is stored as the number of root children before it and adds no child itself. "a|(b)|c"
// has three children and markers 1 and 2, which makes the group children[1]. The groups list
// points at elements held by children, so its pointers last only as long as that tree.
TEST(FindPattern, MarkersAndGroupsAreRecordedOnTheRoot) {
  TToken root;
  ASSERT_TRUE(Compile(root, u"abc|def", F, TWildcards::On).ok);
  EXPECT_EQ(root.firstMarker, 3);
  EXPECT_EQ(root.secondMarker, kFindNoMarker);
  ASSERT_TRUE(Compile(root, u"a|(b)|c", F, TWildcards::On).ok);
  EXPECT_EQ(root.firstMarker, 1);
  EXPECT_EQ(root.secondMarker, 2);
  ASSERT_EQ(root.groups.size(), 1u);
  EXPECT_EQ(root.groups[0], root.children[1].get());
  // A new compile starts from nothing.
  ASSERT_TRUE(Compile(root, u"x", F, TWildcards::On).ok);
  // The compile before left a group and two markers in this same root. A group that stayed in the
  // list would point at an element of the old tree.
  EXPECT_TRUE(root.groups.empty());
  EXPECT_EQ(root.firstMarker, kFindNoMarker);
}

// The markers bound the part of the match that is reported: after the first and before the second.
// "x|(a)" may therefore use "\1", while "(a)|x" and "x|y|(a)" may not. A group that does not exist
// gets a different message from one outside that part. "^&" works alone but not beside a group
// reference, and without wildcards "\1" is just the characters 92 and 49.
TEST(FindPattern, ReplacementReferencesOnlyReportedGroupsOfTheFindPattern) {
  struct TReferenceCase {
    const char16_t* find;
    const char16_t* replace;
    TWildcards wildcards;
    const char* expected;
  };
  for (const TReferenceCase& c : std::vector<TReferenceCase>{
           {u"(a)(b)", u"\\2\\1", TWildcards::On, "\\2 \\1"},
           {u"(a)", u"\\2", TWildcards::On, "error: \"\\2\" is not a valid group number."},
           {u"x|(a)", u"\\1", TWildcards::On, "\\1"},
           {u"(a)|x", u"\\1", TWildcards::On, "error: \"\\1\" is not allowed."},
           {u"x|y|(a)", u"\\1", TWildcards::On, "error: \"\\1\" is not allowed."},
           {u"(a)", u"\\1^&", TWildcards::On, "error: \"^&...\\n\" is not allowed."},
           {u"(a)", u"^&x", TWildcards::On, "^& 120"},
           {u"(a)", u"\\1", TWildcards::Off, "92 49"},
       }) {
    // Handed to the second compile by address, so it has to stay alive and unchanged until the
    // replacement is done.
    TToken find;
    TToken replace;
    ASSERT_TRUE(Compile(find, c.find, F, c.wildcards).ok);
    EXPECT_EQ(Compile(replace, c.replace, R, c.wildcards, &find).result, c.expected)
        << platform::Utf16ToUtf8(c.find) << " -> " << platform::Utf16ToUtf8(c.replace);
  }
}

// With no text the format decides the pattern. For characters it is a run of at least one of any
// character; for paragraphs it is everything up to an end mark, 2 or 3, and then at most one such
// mark, so text without a closing mark still matches.
TEST(FindPattern, EmptyFindTextTakesTheBuiltInPatternOfItsFormat) {
  struct TDefaultCase {
    TFindFormatKind format;
    bool wholeWords;
    const char* expected;
  };
  for (const TDefaultCase& c : std::vector<TDefaultCase>{
           {TFindFormatKind::Character, false, "20{1,*}g"},
           {TFindFormatKind::ParagraphOrStyle, false, "[!2!,3!]{0,*}g [2!,3!]{0,1}g"},
           {TFindFormatKind::Character, true, "< 20{1,*}g >"},
       }) {
    TToken root;
    TSearchPatternInput input;
    input.formatKind = c.format;
    input.wholeWords = c.wholeWords;
    ASSERT_TRUE(CompileSearchPattern(root, input));
    EXPECT_EQ(Codes(root), c.expected);
    EXPECT_TRUE(FindCompileState().defaultPattern);
  }
  // The last case left defaultPattern true in the shared state, so this compile has to turn it
  // off, not merely leave it alone.
  TToken root;
  ASSERT_TRUE(Compile(root, u"a", F, TWildcards::Off).ok);
  EXPECT_FALSE(FindCompileState().defaultPattern);
}

// Each end is judged by itself, and a boundary is added only next to a word character. "cat." ends
// in 46 and gets only "<", while " cat" starts with 32 and gets only ">". The any-digit code of
// "^#" and accented letters count as word characters.
TEST(FindPattern, WholeWordsAddBoundariesAroundWordCharacters) {
  struct TWholeCase {
    const char16_t* text;
    TWildcards wildcards;
    const char* expected;
  };
  for (const TWholeCase& c : std::vector<TWholeCase>{
           {u"cat", TWildcards::Off, "< 99 97 116 >"},
           {u"cat.", TWildcards::Off, "< 99 97 116 46"},
           {u" cat", TWildcards::Off, "32 99 97 116 >"},
           {u"^#1", TWildcards::Off, "< 21! 49 >"},
           {u"\u00E9t\u00E9", TWildcards::Off, "< 233 116 233 >"},
           {u"cat", TWildcards::On, "99 97 116"},  // wildcards bring their own boundaries
       }) {
    TToken root;
    TSearchPatternInput input;
    input.text = c.text;
    input.wildcards = c.wildcards;
    input.wholeWords = true;
    ASSERT_TRUE(CompileSearchPattern(root, input));
    EXPECT_EQ(Codes(root), c.expected) << platform::Utf16ToUtf8(c.text);
  }
}

// Escaping puts a backslash before wildcard operators and leaves caret codes as they are, so "^^"
// is the same in both results. Without wildcards the text comes back unchanged.
TEST(FindPattern, EscapedSelectionTextFindsItselfWithWildcards) {
  EXPECT_EQ(EscapeFindWhatText(u"a^^b(c)*", TWildcards::Off), u"a^^b(c)*");
  EXPECT_EQ(EscapeFindWhatText(u"a^^b(c)*", TWildcards::On), u"a^^b\\(c\\)\\*");
  // Mixes the wildcard operators with two caret codes. Compiled literally and compiled after
  // escaping, it must give the same tokens, so the check holds whichever way the escaping is
  // written.
  const std::u16string selection = u"1+1=(2)? <x> [y] {z} a|b @\\ ^p^^";
  TToken literal;
  TToken escaped;
  ASSERT_TRUE(Compile(literal, selection, F, TWildcards::Off).ok);
  const std::u16string text = EscapeFindWhatText(selection, TWildcards::On);
  const TCompiled compiled = Compile(escaped, text, F, TWildcards::On);
  ASSERT_TRUE(compiled.ok) << compiled.result;
  EXPECT_EQ(compiled.result, Codes(literal));
}

// The two carriage returns belong to the detail: without one the message ends after its first
// sentence and has no blank lines behind it.
TEST(FindPattern, RefusalsReadAsTheUserSeesThem) {
  EXPECT_EQ(InvalidPatternMessage(TPatternUse::Find, u"\"^q\" is not allowed."),
            u"The \"Find what\" pattern is invalid.\r\r\"^q\" is not allowed.");
  EXPECT_EQ(InvalidPatternMessage(TPatternUse::Replace, u""), u"The \"Replace with\" pattern is invalid.");
}

}  // namespace
