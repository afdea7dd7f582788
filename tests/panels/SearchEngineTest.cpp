/*
 * Checks the text search by compiling patterns and running them over small documents built in
 * memory. FindAll drives most of the tests: it compiles a pattern once, calls SearchRange
 * repeatedly, moves the request past the last match each time, and turns the matches into UTF-8
 * texts through RangeText. RunCases compares those texts with a table. The tests of the budget,
 * the fragment and cancelling fill in a TSearchRequest themselves, because they set members that
 * FindAll leaves alone. A request points to the compiled root token, so the root has to outlive
 * its searches.
 */
#include "panels/SearchEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/StyleSheet.h"
#include "document/model/CompoundFragment.h"
#include "document/model/FieldList.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"
#include "tests/support/ParagraphDoc.h"

namespace {

TContentBuilder Par(std::u16string_view text) { return TContentBuilder().Text(text).Mark(); }

// The option bits add up: 9 is an exact wildcard search, 8 a wildcard search that folds case.
struct TFindCase {
  const char16_t* pattern;
  uint8_t options;  // the option byte: 1 exact, 2 whole words, 4 backward, 8 wildcards
  std::vector<std::string> expected;  // the reported texts, in order
};

// The text of a range, paragraph marks as "^p".
std::string RangeText(TDoc& doc, const TTextRange& range) {
  std::u16string out;
  for (int32_t par = range.start.paragraph; par <= range.end.paragraph; ++par) {
    std::u16string text;
    doc.Par(par).BuildText(text);
    // Only the first paragraph begins at the range's start and only the last stops at its end;
    // those between are taken whole. A range from 0:5 to 1:2 gives paragraph 0 from character 5
    // on, then the first two characters of paragraph 1.
    const auto from = static_cast<size_t>(par == range.start.paragraph ? range.start.character : 0);
    const size_t to = par == range.end.paragraph ? static_cast<size_t>(range.end.character) : text.size();
    // The end character is exclusive, and the second condition keeps a range that reaches past the
    // text from reading beyond it.
    for (size_t i = from; i < to && i < text.size(); ++i) {
      if (text[i] == 2) {
        out += u"^p";
      } else {
        out.push_back(text[i]);
      }
    }
  }
  return platform::Utf16ToUtf8(out);
}

// Every match from the document's start (or, backward, its end), each search going on from the
// last match.
std::vector<std::string> FindAll(TDoc& doc, std::u16string_view pattern, uint8_t optionBits,
                                 const TFindFormat* format = nullptr) {
  const TSearchOptions options = TSearchOptions::FromByte(optionBits);
  TToken root;
  TSearchPatternInput input;
  input.text = pattern;
  input.wildcards = options.wildcards ? TWildcards::On : TWildcards::Off;
  input.wholeWords = options.wholeWords;
  // A pattern that does not compile gives the single text "refused", so it cannot be mistaken for
  // a search without matches.
  if (!CompileSearchPattern(root, input)) return {"refused"};
  TSearchRequest request;
  request.doc = &doc;
  request.root = &root;
  request.options = options;
  request.format = format;
  const int32_t last = doc.ParCount() - 1;
  std::u16string lastText;
  doc.Par(last).BuildText(lastText);
  // A backward search starts on the last character, not behind it: in a last paragraph of 23 units
  // that is character 22.
  request.start = options.backward ? PosAt(last, static_cast<int32_t>(lastText.size()) - 1) : PosAt(0, 0);
  std::vector<std::string> found;
  // The bound ends the loop even if a match leaves the start where it was. The longest list
  // expected below has 14 texts.
  for (int guard = 0; guard < 100; ++guard) {
    const TSearchResult result = SearchRange(request);
    if (!result.found) break;
    found.push_back(RangeText(doc, result.match));
    if (options.backward) {
      // Going backward, the last match must not be found again or overlapped: after a match that
      // starts at 19, the limit is 19 and the next search starts at 18.
      request.limit = result.complete.start;
      request.start = result.complete.start;
      --request.start.character;
    } else {
      // The search goes on from the complete range, while the match is what gets reported. The two
      // can differ, as "concat |cats" reports "cats" alone.
      request.start = result.complete.end;
    }
  }
  return found;
}

void RunCases(TDoc& doc, const std::vector<TFindCase>& cases) {
  for (const TFindCase& c : cases) {
    EXPECT_EQ(FindAll(doc, c.pattern, c.options), c.expected)
        << platform::Utf16ToUtf8(c.pattern) << " with options " << int(c.options);
  }
}

// Each pair is compared loosely and exactly, pattern character first. The order matters, since the
// folding of spaces works in one direction only. The character classes don't fold case:
// kFindAnyUpper refuses 'e' even in the loose comparison.
TEST(SearchEngine, CharactersCompareLooselyUnlessExact) {
  struct TCompareCase {
    char16_t pattern;
    char16_t text;
    bool loose;
    bool exact;
  };
  for (const TCompareCase& c : std::vector<TCompareCase>{
           {u'a', u'A', true, false},
           {u'e', u'\u00C9', true, false},    // accents fold away
           {u'\u201C', u'"', true, false},    // curly and straight double quotes
           {u'\'', u'\u2019', true, false},
           {u'-', u'\u2013', true, false},    // a hyphen finds an en dash
           {u' ', u'\u00A0', true, false},    // a space finds a non-breaking space
           {11, u'\u202F', true, false},      // ^s finds any non-breaking space
           {11, 11, true, true},
           {u'\u00A0', u' ', false, false},   // but a non-breaking space finds no plain space
           {kFindAnyDigit, u'7', true, true},
           {kFindAnyLetter, u'\u00DF', true, true},
           {kFindAnyUpper, u'\u00C9', true, true},
           {kFindAnyUpper, u'e', false, false},
           {kFindAnyLower, u'\u00E9', true, true},
           {kFindAnyChar, 2, true, true},
           {u'a', u'b', false, false},
       }) {
    EXPECT_EQ(CompareFindChar(c.pattern, c.text, false), c.loose) << int(c.pattern) << " / " << int(c.text);
    EXPECT_EQ(CompareFindChar(c.pattern, c.text, true), c.exact) << int(c.pattern) << " / " << int(c.text) << " exact";
  }
}

TEST(SearchEngine, LiteralAndWildcardPatterns) {
  TDoc doc;
  FillParagraphs(doc, {{Par(u"Caf\u00E9 CAFE cafe \u201Cquoted\u201D and \"straight\"")},
                       {Par(u"aaa b a cat concat cats 1-2 3\u20134")},
                       {Par(u"Smith, John; Doe, Jane")}});
  // The counts tell lazy from greedy. The text has twelve lowercase a's; "a*" stops after each
  // one, while "a{1,}" takes "aaa" as one match and so finds ten. In "Smith, Jo" the first "@"
  // must grow until the comma fits, but the last has nothing after it and stops at one letter,
  // unless ">" forces it to the word's end.
  RunCases(doc, {
      {u"cafe", 0, {"Caf\u00E9", "CAFE", "cafe"}},
      {u"cafe", 1, {"cafe"}},
      {u"\"", 0, {"\u201C", "\u201D", "\"", "\""}},
      {u"1-2", 0, {"1-2"}},
      {u"-", 0, {"-", "\u2013"}},
      {u"cat", 2, {"cat"}},                       // whole words
      {u"<cat>", 8, {"cat"}},
      {u"cat", 0, {"cat", "cat", "cat"}},
      {u"a*", 9, {"a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"}},  // the lazy star takes nothing
      {u"a{1,}", 9, {"a", "a", "a", "a", "aaa", "a", "a", "a", "a", "a"}},
      {u"<[A-Z][a-z]@>", 9, {"Smith", "John", "Doe", "Jane"}},
      {u"<[A-Z][a-z]@>", 8, {"Caf\u00E9", "CAFE", "cafe", "quoted", "and", "straight", "aaa", "cat", "concat", "cats",
                             "Smith", "John", "Doe", "Jane"}},  // without exact match letters fold
      {u"([A-Z][a-z]@), ([A-Z][a-z]@)", 9, {"Smith, Jo", "Doe, Ja"}},  // "@" is lazy
      {u"([A-Z][a-z]@), ([A-Z][a-z]@>)", 9, {"Smith, John", "Doe, Jane"}},
      {u"([a-z])\\1", 8, {"aa"}},
      {u"concat |cats", 8, {"cats"}},
      {u"^#", 0, {"1", "2", "3", "4"}},
      {u"b^pa", 8, {}},
      {u"Smith^p", 0, {}},
      {u"^p", 0, {"^p", "^p", "^p"}},
      {u"Jane^p", 0, {"Jane^p"}},
      {u"cat", 4, {"cat", "cat", "cat"}},        // backward
  });
}

TEST(SearchEngine, MatchesStopAtCellsAndStayInTheirStory) {
  TDoc doc;
  // The two table paragraphs end in special character 4 instead of a paragraph mark, and the note
  // follows the main text directly, so a match could run on if only adjacency counted.
  FillParagraphs(doc, {{Par(u"one")},
                       {TContentBuilder().Text(u"ab").Token(ttSpecialChar, 4), TStory::Main, true},
                       {TContentBuilder().Text(u"cd").Token(ttSpecialChar, 4), TStory::Main, true},
                       {Par(u"two")},
                       {Par(u"note"), TStory::Footnotes}});
  RunCases(doc, {
      {u"ab^?", 8, {}},          // never a cell end
      {u"b?c", 8, {}},           // never from one table paragraph into the next
      {u"one^ptwo", 0, {}},
      {u"two^pnote", 0, {}},     // never into another story
      {u"note", 0, {"note"}},
      {u"[a-d]{2}", 8, {"ab", "cd"}},
  });
}

TEST(SearchEngine, NoteMarksFindTheirKindOfNote) {
  TDoc doc;
  TField* footnote = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* endnote = CreateFieldOfKind(TFieldKind::NoteReference).release();
  // The other field keeps the kind it was created with, which the counts for "^f" below require to
  // be a footnote.
  endnote->noteKind = TNoteKind::Endnote;
  // All four numbers are the same token. A reference in the main text gets its kind from the field
  // around it, a number in a note from the story it stands in.
  FillParagraphs(doc, {{TContentBuilder().Text(u"a").Start(footnote->Handle()).Token(ttSpecialChar, scNoteNumber)
                            .End(footnote->Handle()).Text(u"b").Start(endnote->Handle())
                            .Token(ttSpecialChar, scNoteNumber).End(endnote->Handle()).Mark()},
                       {TContentBuilder().Token(ttSpecialChar, scNoteNumber).Text(u" foot").Mark(), TStory::Footnotes},
                       {TContentBuilder().Token(ttSpecialChar, scNoteNumber).Text(u" end").Mark(), TStory::Endnotes}},
                 {footnote, endnote});
  EXPECT_EQ(FindAll(doc, u"^f", 0).size(), 2u);  // the reference and the number in the note
  EXPECT_EQ(FindAll(doc, u"^e", 0).size(), 2u);
  // The field's start lies between "a" and the number and must not break the match.
  EXPECT_EQ(FindAll(doc, u"a^f", 0).size(), 1u);
  EXPECT_EQ(FindAll(doc, u"a^e", 0).size(), 0u);
}

TEST(SearchEngine, FormatConditionsSelectMatches) {
  TDoc doc;
  FillParagraphs(doc, {{TContentBuilder().Text(u"plain ").Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" plain").Mark()},
                       {Par(u"heading bold"), TStory::Main, false, 1}});
  TFindFormat bold;
  bold.chars[cpBold] = 1;
  // Both paragraphs contain "bold", so the single result shows that the format was tested too.
  EXPECT_EQ(FindAll(doc, u"bold", 0, &bold), std::vector<std::string>{"bold"});
  EXPECT_EQ(FindAll(doc, u"", 0, &bold).size(), 1u) << "an empty text finds any bold run";
  // A style name the document doesn't know must match nothing, rather than be dropped as a
  // condition.
  TFindFormat missingStyle;
  missingStyle.styleName = u"No Such Style";
  EXPECT_TRUE(FindAll(doc, u"bold", 0, &missingStyle).empty());
  TFindFormat styled;
  // Guards the access to style 1 on the next line.
  ASSERT_GT(doc.Styles().Count(), 1);
  styled.styleName = doc.Styles()[1].DisplayName;
  EXPECT_EQ(FindAll(doc, u"bold", 0, &styled), std::vector<std::string>{"bold"}) << "only the paragraph of style 1";
}

TEST(SearchEngine, NestedRepetitionsGiveUpWithinTheBudget) {
  TDoc doc;
  // Without a "c" in the text, nested repetitions can split the 30 a's into groups in 2^29 ways
  // from the first character alone, far more than could be tried one by one.
  FillParagraphs(doc, {{Par(std::u16string(30, u'a') + u"b")}});
  for (const char16_t* pattern : {u"(a@)@c", u"(a{1,}){1,}c"}) {
    TToken root;
    TSearchPatternInput input;
    input.text = pattern;
    input.wildcards = TWildcards::On;
    ASSERT_TRUE(CompileSearchPattern(root, input));
    TSearchRequest request;
    request.doc = &doc;
    request.root = &root;
    request.attemptBudget = 20'000;
    EXPECT_FALSE(SearchRange(request).found) << platform::Utf16ToUtf8(pattern);
  }
  // The same nesting succeeds when the text has the character that follows it; FindAll leaves the
  // budget at its default.
  EXPECT_EQ(FindAll(doc, u"(a@)@b", 8), std::vector<std::string>{std::string(30, 'a') + "b"});
}

TEST(SearchEngine, OptionalHyphensAreSteppedOverAndTrimmed) {
  TDoc doc;
  FillParagraphs(doc, {{TContentBuilder().Text(u"hy").Token(ttSpecialChar, scOptionalHyphen).Text(u"phen ")
                            .Token(ttSpecialChar, scOptionalHyphen).Text(u"x").Mark()}});
  // The range covers the hyphen that was stepped over, so the reported text contains it as
  // character 15.
  EXPECT_EQ(FindAll(doc, u"hyphen", 0), std::vector<std::string>{"hy\x0Fphen"});
  EXPECT_EQ(FindAll(doc, u"^-", 0).size(), 2u) << "a pattern naming the hyphen finds it";
  EXPECT_EQ(FindAll(doc, u" x", 0), std::vector<std::string>{" \x0Fx"});
}

TEST(SearchEngine, SearchesStayInTheirFragmentAndCanBeCancelled) {
  TDoc doc;
  FillParagraphs(doc, {{Par(u"cat cat")}, {Par(u"cat")}});
  TToken root;
  TSearchPatternInput input;
  input.text = u"cat";
  ASSERT_TRUE(CompileSearchPattern(root, input));
  TFragmentPtr fragment = NewCompoundFragment();
  // The fragment runs from character 2 of paragraph 0 to the start of paragraph 1, which leaves
  // only the "cat" at character 4 wholly inside.
  fragment->SetRange(0, 2, 1, 0);
  TSearchRequest request;
  request.doc = &doc;
  request.root = &root;
  request.fragment = fragment.get();
  request.start = PosAt(0, 0);
  TSearchResult result = SearchRange(request);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.match.start.character, 4) << "the first cat starts outside the fragment";
  request.start = result.match.end;
  EXPECT_FALSE(SearchRange(request).found) << "the last cat lies past the fragment";

  request.fragment = nullptr;
  request.start = PosAt(0, 0);
  // Esc is asked for once a second; every tick here is two seconds later.
  int polls = 0;
  // The first poll already answers yes, so a count of 1 at the end means that the search stopped
  // there without asking again.
  request.cancelRequested = [&] { return ++polls > 0; };
  uint32_t ticks = 0;
  platform::TTickSource previous = platform::SetTickSource([&] { return ticks += 2000; });
  result = SearchRange(request);
  // The source refers to the local tick counter, so it has to be put back before this test
  // returns.
  platform::SetTickSource(previous);
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(result.found);
  EXPECT_EQ(polls, 1);
}

}  // namespace
