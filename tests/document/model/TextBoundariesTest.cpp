/*
 * Pins down where words, sentences, addresses and file names begin and end in paragraph text. Most
 * tests are tables: a row's text is filled into the document, a position is found by searching for
 * a piece of that text, and the returned span is turned back into a string for comparison. Word
 * moves are instead recorded as a chain of paragraph:character positions. Options, proofing hooks
 * and the language in the content change some of the answers, so the tests that depend on them set
 * them explicitly.
 */
#include "document/model/TextBoundaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/Field.h"
#include "document/model/ProofingHooks.h"
#include "platform/Utf.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

constexpr int32_t kEnglish = 1033;
constexpr int32_t kGerman = 1031;

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }

std::string Show(const TTextPos& pos) { return std::to_string(pos.paragraph) + ":" + std::to_string(pos.character); }

class TextBoundariesTest : public testing::Test {
 protected:
  // One paragraph per content, each closed by its mark.
  void Fill(const std::vector<TContentBuilder>& contents) {
    std::vector<TParDescription> pars;
    // Works on a copy of the builder, because the mark is appended to it and the passed contents
    // are const.
    for (const TContentBuilder& content : contents) pars.push_back({TContentBuilder(content).Mark()});
    FillParagraphs(doc, pars);
    doc.caret = PosAt(0, 0);
  }
  void FillText(std::u16string_view text) { Fill({Text(text)}); }

  // The positions one move after another reaches from pos, until it stays.
  std::string Walk(TTextPos (*move)(TDoc&, const TTextPos&), TTextPos pos) {
    std::string out;
    for (int step = 0; step < 20; ++step) {
      const TTextPos next = move(doc, pos);
      if (SamePos(next, pos)) break;
      out += (out.empty() ? "" : " ") + Show(next);
      pos = next;
    }
    return out;
  }
  std::u16string SpanText(const TTextSpan& span) {
    // An empty span means nothing was found, so its paragraph is not looked up.
    if (span.length == 0) return u"";
    const TParText text = GetParText(doc.Par(span.paragraph));
    return std::u16string(text.Text().substr(static_cast<size_t>(span.first), static_cast<size_t>(span.length)));
  }
  // Takes the length from the character offsets alone, so it holds only for a sentence that starts
  // and ends in the same paragraph.
  std::u16string SentenceText(const TTextRange& range) {
    return SpanText({range.start.paragraph, range.start.character, range.end.character - range.start.character});
  }
  // The position of the first character of the word in paragraph 0.
  TTextPos At(std::u16string_view word) {
    const TParText text = GetParText(doc.Par(0));
    const size_t found = text.Text().find(word);
    EXPECT_NE(found, std::u16string_view::npos) << platform::Utf16ToUtf8(word);
    return PosAt(0, static_cast<int32_t>(found));
  }

  // Declared before shown and therefore destroyed after it, since document content carries this
  // field's handle.
  TField symbolField{TFieldKind::Field, kFieldTypeSymbol};
  // Gives each test default options to start from; a test changes them through this member.
  testsupport::TScopedOptions<TTextBoundaryOptions> options{TextBoundaryOptions()};
  TShownDocument shown;
  TDoc& doc = *shown.doc;
};

TEST_F(TextBoundariesTest, WordMovesWithinAParagraph) {
  // In "foo.bar baz" the words start at 0, 3, 4 and 8, the mark is at 11 and the paragraph's
  // length is 12. Moves to the right stop at the mark and then at the length; moves to the left
  // start on the mark. The start and end of the symbol field take no character position, so its S
  // is character 2 and "cd" begins at 3.
  struct Case {
    const char* name;
    TContentBuilder content;
    int32_t from;
    std::string right;  // Ctrl+Right from `from`
    std::string left;   // Ctrl+Left from the paragraph's end
  } cases[] = {
      {"punctuation is a word of its own", Text(u"foo.bar baz"), 0, "0:3 0:4 0:8 0:11 0:12", "0:8 0:4 0:3 0:0"},
      {"a tab is crossed", Text(u"a\tb"), 1, "0:2 0:3 0:4", "0:2 0:1 0:0"},
      {"blanks go with the word before them", Text(u"one  two"), 0, "0:5 0:8 0:9", "0:5 0:0"},
      {"a break ends a run of punctuation", Text(u"x.,").Token(ttSpecialChar, scLineBreak).Text(u"y"), 1,
       "0:3 0:4 0:5 0:6", "0:4 0:3 0:1 0:0"},
      {"symbols are punctuation", Text(u"ab").Start(symbolField.Handle()).Text(u"S").End(symbolField.Handle()).Text(u"cd"),
       0, "0:2 0:3 0:5 0:6", "0:3 0:2 0:0"},
  };
  for (const Case& c : cases) {
    Fill({c.content});
    EXPECT_EQ(Walk(GetWordRight, PosAt(0, c.from)), c.right) << c.name;
    EXPECT_EQ(Walk(GetWordLeft, PosAt(0, doc.Par(0).CharCount() - 1)), c.left) << c.name;
  }
}

TEST_F(TextBoundariesTest, WordMovesAcrossParagraphsSkipHiddenOnes) {
  Fill({Text(u"Head"), Text(u"x"), Text(u"y"), Text(u"Next")});
  // Level 0 makes Head and Next the headings, with x and y below Head at level 9. Nothing is
  // collapsed yet, so the first two checks move between neighbouring paragraphs.
  for (int32_t par = 0; par < 4; ++par) SetParProp(doc.Par(par).Format(), ppOutlineLevel, par == 0 || par == 3 ? 0 : 9);
  EXPECT_EQ(Show(GetWordRight(doc, PosAt(0, 4))), "1:0");
  // 0:4 is the mark of "Head", so moving left out of a paragraph stops at the previous mark and
  // not at its last word.
  EXPECT_EQ(Show(GetWordLeft(doc, PosAt(1, 0))), "0:4");

  SetParProp(doc.Par(0).Format(), ppCollapsed, 1);
  // The property was written straight into the paragraph format, so the collapsed ranges must be
  // flagged as out of date before the next move uses them.
  doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  EXPECT_EQ(Show(GetWordRight(doc, PosAt(0, 4))), "3:0");  // from the mark over the collapsed text
  EXPECT_EQ(Show(GetWordLeft(doc, PosAt(3, 0))), "0:4");
  EXPECT_EQ(Show(GetWordLeft(doc, PosAt(0, 0))), "0:0");   // the navigation range's first paragraph
  EXPECT_EQ(Show(GetWordRight(doc, PosAt(3, 4))), "3:5");  // the last mark: to the paragraph's length
  // The length is the end of the document's text, and a further move stays there.
  EXPECT_EQ(Show(GetWordRight(doc, PosAt(3, 5))), "3:5");
}

TEST_F(TextBoundariesTest, AnAddressIsOneWordOnlyWithTheOption) {
  FillText(u"see www.example.org now");
  // The address is found without the option; the option only decides whether the word functions
  // treat it as one word. Until it is set, moving right from "www" at 4 stops at the first full
  // stop, 0:7.
  EXPECT_EQ(SpanText(GetAddressAt(doc, At(u"example"))), u"www.example.org");
  EXPECT_EQ(SpanText(GetWordAt(doc, At(u"example"))), u"example");
  EXPECT_EQ(Show(GetWordRight(doc, At(u"www"))), "0:7");

  options->addressesAsOneWord = true;
  EXPECT_EQ(SpanText(GetWordAt(doc, At(u"example"))), u"www.example.org");
  EXPECT_EQ(Show(GetWordRight(doc, At(u"www"))), Show(At(u"now")));
  // Starting inside the address also leaves it as a whole, instead of stopping at the next full
  // stop.
  EXPECT_EQ(Show(GetWordRight(doc, At(u"example"))), Show(At(u"now")));
  EXPECT_EQ(Show(GetWordLeft(doc, At(u"now"))), Show(At(u"www")));
}

TEST_F(TextBoundariesTest, AddressesAndFileNames) {
  struct Case {
    std::u16string text;
    std::u16string at;  // the position: the first character of this text
    std::u16string address;
    std::u16string fileName;
  } cases[] = {
      {u"(see http://x.com/a.)", u"x.com", u"http://x.com/a", u""},
      {u"mail ann@example.com, please", u"example", u"ann@example.com", u""},
      {u"foo.bar is no address", u"bar", u"", u""},
      {u"+44.example.com", u"44", u"+44.example.com", u""},
      {u"open C:\\docs\\notes.txt now", u"notes", u"", u"C:\\docs\\notes.txt"},
      {u"open /home/ann/notes.txt.", u"ann", u"", u"/home/ann/notes.txt"},
      {u"in \"~/letters\"", u"letters", u"", u"~/letters"},
      {u"at \\\\server\\share\\x here", u"share", u"", u"\\\\server\\share\\x"},
      {u"read notes.TXT first", u"notes", u"", u"notes.TXT"},
      {u"in docs\\sub here", u"sub", u"", u""},  // a folder path without a drive
      {u"file notes.xyz", u"notes", u"", u""},  // an unknown extension
      {u"and/or", u"or", u"", u""},
      {u"a / b", u"/", u"", u""},
  };
  for (const Case& c : cases) {
    FillText(c.text);
    const TTextPos pos = At(c.at);
    EXPECT_EQ(SpanText(GetAddressAt(doc, pos)), c.address) << platform::Utf16ToUtf8(c.text);
    EXPECT_EQ(SpanText(GetFileNameAt(doc, pos)), c.fileName) << platform::Utf16ToUtf8(c.text);
    // An address is expected ahead of a file name; no row has both, and a row with neither expects
    // an empty link.
    EXPECT_EQ(SpanText(GetLinkAt(doc, pos)), c.address.empty() ? c.fileName : c.address);
  }
  FillText(u"read notes.txt first");
  EXPECT_EQ(SpanText(GetLinkOrWordAt(doc, At(u"read"))), u"read");
  // Replaces the whole list, so "txt", accepted by default, is no longer known.
  options->fileExtensions = {u"doc"};
  EXPECT_EQ(SpanText(GetFileNameAt(doc, At(u"notes"))), u"");
}

TEST_F(TextBoundariesTest, LinesAskTheTextBoundariesForWordsAndLinks) {
  FillText(u"l'homme www.example.org");
  TPar& par = doc.Par(0);
  // Character 4 is the m of "homme". By default the apostrophe joins "l" to the word, while Break
  // starts the word after it, at 2.
  EXPECT_EQ(SpanText(GetParWordAt(par, 4, TApostrophes::AsConfigured)), u"l'homme");
  EXPECT_EQ(SpanText(GetParWordAt(par, 4, TApostrophes::Break)), u"homme");
  EXPECT_FALSE(HasLinkAt(par, 4));
  // Character 12 is the first letter of "example", inside the address that starts at 8.
  EXPECT_TRUE(HasLinkAt(par, 12));
}

TEST_F(TextBoundariesTest, Sentences) {
  // The sentence runs from its first character, including an opening quote, inverted mark or list
  // marker, through its closing punctuation. Blanks between sentences belong to neither, so asking
  // on one yields the sentence that follows.
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string at;
    std::u16string sentence;
  } cases[] = {
      {"dotted initials", u"We use e.g. tools here. Next one.", u"tools", u"We use e.g. tools here."},
      {"a list marker belongs to the first sentence", u"1. First words here. Second.", u"words",
       u"1. First words here."},
      {"asked on the marker itself", u"1. First words here. Second.", u"1", u"1. First words here."},
      {"a question in quotes goes on", u"\"Why?\" he asked. Then.", u"he", u"\"Why?\" he asked."},
      {"a full stop in quotes ends", u"\"Stop.\" He went. Then.", u"He", u"He went."},
      {"after three dots no sentence starts", u"Wait... then go. Now.", u"then", u"Wait... then go."},
      {"inverted marks open the sentence", u"Bien. \u00BFQu\u00E9 tal? Si.", u"tal", u"\u00BFQu\u00E9 tal?"},
      {"the blanks after a sentence stay out", u"One.  Two.", u"One", u"One."},
      {"between two sentences: the next one", u"One.  Two.", u" ", u"Two."},
  };
  for (const Case& c : cases) {
    FillText(c.text);
    EXPECT_EQ(SentenceText(GetSentenceAt(doc, At(c.at))), c.sentence) << c.name;
  }
}

// Knows a single abbreviation and ignores the language. It is matched with its full stop, so the
// caller has to pass the word with the stop attached.
class TAbbreviations : public TProofingHooks {
 public:
  bool IsAbbreviation(std::u16string_view word, int) const override { return word == u"etc."; }
};

TEST_F(TextBoundariesTest, SentenceStarts) {
  struct Case {
    const char* name;
    int32_t language;
    std::u16string text;
    std::u16string at;
    bool start;
  } cases[] = {
      {"after a full stop", kEnglish, u"One. Two", u"Two", true},
      {"inside a sentence", kEnglish, u"One two", u"two", false},
      {"after a question in quotes", kEnglish, u"\"Why?\" he asked", u"he", false},
      {"after a full stop in quotes", kEnglish, u"\"Stop.\" He went", u"He", true},
      {"after three dots", kGerman, u"Wait... then", u"then", false},
      {"after a spaced ellipsis in English", kEnglish, u"Wait . . . then", u"then", false},
      {"after a spaced ellipsis in German", kGerman, u"Wait . . . then", u"then", true},
      {"after a bullet typed as a character", kEnglish, u"* item", u"item", true},
      {"after an abbreviation of the list", kEnglish, u"We had etc. and more", u"and", true},
  };
  for (const Case& c : cases) {
    // The language token comes before the text so that it applies to the whole of it; only the
    // spaced ellipsis rows give different answers for the two languages.
    Fill({TContentBuilder().Token(cpLanguage, c.language).Text(c.text)});
    EXPECT_EQ(IsSentenceStart(doc, At(c.at)), c.start) << c.name;
  }
  TAbbreviations abbreviations;
  TProofingHooks* previous = SetProofingHooks(&abbreviations);
  // The document still holds the last row's text, "We had etc. and more", so that row has to stay
  // last. Without the hook the same position counted as a sentence start.
  EXPECT_FALSE(IsSentenceStart(doc, At(u"and")));  // the language's abbreviation now
  // The hooks object is a local, so the previous hooks must be back before it goes out of scope.
  SetProofingHooks(previous);
}

TEST(FileNames, WhatLooksLikeAFileName) {
  // A root is enough by itself for "C:" and "~/", but not for a lone slash or a server without a
  // share. Without a root the extension decides: "docs/notes.pdf" passes, while "docs\notes" and
  // "notes." do not.
  const struct {
    std::u16string text;
    bool fileName;
  } cases[] = {
      {u"C:\\docs\\notes.txt", true}, {u"C:", true},           {u"C:\\docs", true},   {u"/home/ann", true},
      {u"~/", true},                  {u"notes.txt", true},    {u"docs\\notes", false}, {u"notes.", false},
      {u"/", false},                  {u"\\\\server", false},  {u"docs/notes.pdf", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFileNameLike(c.text), c.fileName) << platform::Utf16ToUtf8(c.text);
}

}  // namespace
