/*
 * Checks how the word at a text position is cut out of a paragraph, how its language picks the
 * checker, and how the surrounding text can change the verdict. The fixture writes small word
 * lists and builds a manager over them. Tests then fill the document and either ask for a word's
 * range and read its text, or have the word at the caret checked and read the result the manager
 * stores. The option flags are consulted during those calls, so a test sets them beforehand.
 */
#include "proofing/WordFinder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "platform/Utf.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kFrench = 1036;
// Leaves out ignoring addresses and reporting doubled words, which the tests concerned add for
// themselves.
constexpr uint32_t kDefaultFlags =
    spellcheck_flags::kCaseMustFit | spellcheck_flags::kCheckAsYouType | spellcheck_flags::kUnderlineMisspellings;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A manager over two own-engine checkers with small word lists: English with a user dictionary
// holding a two-word entry, and French.
class WordFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = testsupport::TempDir() / "word-finder";
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    // What is missing matters as much as what is listed: "ad", "hoc", "s" and "es" are not words
    // here, so they can pass only through the text around them.
    WriteFile(m_folder / "en.tlx",
              "a\r\nsee\r\nword\r\nwell\r\nknown\r\nthe\r\nitem\r\nitems\r\nbox\r\nboxes\r\nend\r\nnext\r\nthis\r\n"
              "is\r\nwait\r\nwhat\r\nan\r\nmeeting\r\nnow\r\ne.g.\r\netc.\r\nMr.\r\nsaid\r\nhello\r\n");
    WriteFile(m_folder / "user.tlx", "ad hoc\r\n");
    WriteFile(m_folder / "en.csc", "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=en.tlx\n"
                                   "[Editable Lexicons]\nCount=1\nLexicon1=user.tlx\n");
    WriteFile(m_folder / "fr.tlx", "arbre\r\nle\r\n");
    WriteFile(m_folder / "fr.csc", "[General]\nLanguage=1036\n[Fixed Lexicons]\nCount=1\nLexicon1=fr.tlx\n");
    // Built after all files are written, as it looks for its checkers in this folder. The empty
    // second path keeps Hunspell out, so these short lists alone decide.
    m_manager = std::make_unique<TSpellcheckManager>(m_folder, std::filesystem::path());
    m_options->spellCheckFlags = static_cast<int32_t>(kDefaultFlags);
  }

  // The language token goes before the text and takes up no character position, so positions in
  // the tests count from the first letter.
  void Fill(std::u16string_view text, int language = kEnglishUs) {
    FillParagraphs(m_doc, {{TContentBuilder().Token(cpLanguage, language).Text(text).Mark()}});
  }
  // Returns the text of the found range, which is empty when there is no word at the position. The
  // language found by the search is passed on to read that text.
  std::string TokenAt(int32_t character, bool* excluded = nullptr) {
    int language = 0;
    const TWordRange range = m_manager->FindWordToCheck(m_doc, PosAt(0, character), language);
    if (excluded) *excluded = range.excluded;
    return GetWordText(m_doc, range, language);
  }

  std::filesystem::path m_folder;
  testsupport::TScopedOptions<TGeneralOptions> m_options{OptionRecords().Get<TGeneralOptions>()};
  std::unique_ptr<TSpellcheckManager> m_manager;
  TDoc m_doc;
};

TEST_F(WordFinderTest, TokensFollowHyphensPeriodsQuotesAndJoiningPunctuation) {
  // Positions count from 0 and lie inside the expected token: in "a well-known word", 3 is in
  // "well" and 8 in "known". In "a 1,000.50 b", position 4 is behind the comma, which does not
  // join digits, so the token starts at "000". In "le l'arbre", position 3 is the elided article
  // itself and yields nothing.
  const struct {
    const char16_t* text;
    int32_t position;
    const char* token;
    int language = kEnglishUs;
  } cases[] = {
      {u"a well-known word", 3, "well"},            // correct parts, checked part by part
      {u"a well-known word", 8, "known"},
      {u"see xqzv-wkpt now", 5, "xqzv-wkpt"},       // two misspelt parts and nothing to offer: whole
      {u"see e.g. this", 5, "e.g."},                // abbreviations stay whole
      {u"see etc and", 5, "etc"},                   // an abbreviation written without its period
      {u"see x.y.z. now", 5, "x.y.z."},
      {u"the end.", 5, "end"},                      // a sentence's period is no part of the word
      {u"the end.Next one", 5, "end.Next"},         // glued words are one unit
      {u"a word,word b", 3, "word,word"},
      {u"said \"hello\" now", 7, "hello"},          // quotation marks are no part of the word
      {u"said \u201Chello\u201D now", 7, "hello"},
      {u"wait... what", 2, "wait"},
      {u"item(s) now", 5, "s"},                     // "(s)" stays apart from its word
      {u"a 1,000.50 b", 4, "000.50"},               // numbers join nothing
      {u"a xq,12 b", 3, "xq"},                       // nor are they joined
      {u"a -- b", 3, ""},
      {u"le l'arbre", 6, "arbre", kFrench},         // after an elided article only the word
      {u"le l'arbre", 3, "", kFrench},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.text) + " @" + std::to_string(c.position));
    Fill(c.text, c.language);
    EXPECT_EQ(TokenAt(c.position), c.token);
  }
}

TEST_F(WordFinderTest, AddressesAreExcludedWithTheOptionOnly) {
  Fill(u"see http://example.com/page now");
  bool excluded = false;
  // With the option on, the colon, slashes and periods no longer divide the address: it comes back
  // as one unit, marked so that it is not checked.
  m_options->spellCheckFlags = static_cast<int32_t>(kDefaultFlags | spellcheck_flags::kIgnoreAddresses);
  EXPECT_EQ(TokenAt(10, &excluded), "http://example.com/page");
  EXPECT_TRUE(excluded);
  Fill(u"see /home/user/notes.txt now");
  EXPECT_EQ(TokenAt(8, &excluded), "/home/user/notes.txt");
  EXPECT_TRUE(excluded);

  m_options->spellCheckFlags = static_cast<int32_t>(kDefaultFlags);
  Fill(u"see http://example.com/page now");
  // Only the whole address is ruled out as the result; which part is found is left open. The
  // variable still holds true from the call before, so the search must actively reset it.
  EXPECT_NE(TokenAt(10, &excluded), "http://example.com/page");
  EXPECT_FALSE(excluded);
}

TEST_F(WordFinderTest, ANoteMarkAfterAWordIsNoPartOfIt) {
  // The content refers to the field by its handle, so the field has to exist before the paragraph
  // is built. Both are then handed to FillParagraphs together.
  auto* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  const auto handle = static_cast<int32_t>(reference->Handle());
  FillParagraphs(m_doc, {{TContentBuilder()
                              .Token(cpLanguage, kEnglishUs)
                              .Text(u"see word")
                              .Start(handle)
                              .Text(u"a")
                              .End(handle)
                              .Text(u" now")
                              .Mark()}},
                 {reference});
  // The mark's letter "a" follows "word" directly, so a search that ran across the start of the
  // field would return "worda".
  EXPECT_EQ(TokenAt(5), "word");
  // The mark yields no word of its own either, although "a" is in the English list.
  EXPECT_EQ(TokenAt(9), "");
}

TEST_F(WordFinderTest, TheLanguageOfTheWordDecidesTheChecker) {
  FillParagraphs(m_doc, {{TContentBuilder()
                              .Token(cpLanguage, kEnglishUs)
                              .Text(u"see ")
                              .Token(cpLanguage, kFrench)
                              .Text(u"arbre")
                              .Mark()}});
  // Starts with a value that is no language, so the French expected below can only come from the
  // search. Position 4 is the first letter after the change of language.
  int language = 0;
  const TWordRange range = m_manager->FindWordToCheck(m_doc, PosAt(0, 4), language);
  EXPECT_EQ(language, kFrench);
  EXPECT_EQ(GetWordText(m_doc, range, language), "arbre");
}

TEST_F(WordFinderTest, TwoWordEntriesAndParenthesisedEndingsPassInContext) {
  struct TCase {
    const char16_t* text;
    int32_t position;
    TWordVerdict verdict;
    std::vector<std::string> suggestions;
  };
  // The verdict depends on the word joined with its surroundings: "item(s)" passes because "items"
  // is listed. "boxs" is not, but "boxes" is, so "box(s)" is misspelt and "es" is suggested for
  // the ending.
  const TCase cases[] = {
      {u"an ad hoc meeting", 4, TWordVerdict::Correct, {}},
      {u"an ad hoc meeting", 7, TWordVerdict::Correct, {}},
      {u"an ad meeting", 4, TWordVerdict::Misspelt, {}},
      {u"see item(s) now", 9, TWordVerdict::Correct, {}},
      {u"see box(s) now", 8, TWordVerdict::Misspelt, {"es"}},
      {u"see box(es) now", 8, TWordVerdict::Correct, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.text));
    Fill(c.text);
    int language = 0;
    const TWordRange range = m_manager->FindWordToCheck(m_doc, PosAt(0, c.position), language);
    TSpellchecker* checker = m_manager->GetSpellchecker(language, true);
    ASSERT_NE(checker, nullptr);
    const std::string word = GetWordText(m_doc, range, language);
    std::vector<std::string> suggestions;
    // Each word must fail when checked alone; otherwise a Correct verdict from the context check
    // below would show nothing.
    ASSERT_EQ(checker->CheckWord(word, true, &suggestions, checker->LanguageId()), TWordVerdict::Misspelt) << word;
    // Drops what the check without context suggested, so that the comparison sees only what the
    // context adds.
    suggestions.clear();
    EXPECT_EQ(checker->CheckWordInContext(m_doc, range, language, &suggestions, word), c.verdict);
    // Suggestions are compared only in the case that names some; the other cases leave them open.
    if (!c.suggestions.empty()) {
      EXPECT_EQ(suggestions, c.suggestions);
    }
  }
}

TEST_F(WordFinderTest, TheCaretChecksTheWordBeforeItAndReportsDoubledWords) {
  struct TCase {
    const char16_t* text;
    int32_t caret;
    uint32_t flags;
    const char* word;
    bool misspelt;
    bool doubled;
    const char* joined = "";
  };
  const uint32_t doubledOn = kDefaultFlags | spellcheck_flags::kReportDoubledWords;
  // "The" is a listed word, so with reporting on it counts as misspelt only because it repeats
  // "the", whatever the case. The joined text keeps both blanks of "the  the". Repeated numbers
  // and words parted by a comma are not reported.
  const TCase cases[] = {
      {u"see wrod ", 9, kDefaultFlags, "wrod", true, false},  // after "word "
      {u"see wrod,", 9, kDefaultFlags, "wrod", true, false},  // after "word,"
      {u"see word", 6, kDefaultFlags, "word", false, false},
      {u"the The end", 5, doubledOn, "The", true, true, "the The"},
      {u"the  the end", 6, doubledOn, "the", true, true, "the  the"},
      {u"the The end", 5, kDefaultFlags, "The", false, false},
      {u"see 12 12 now", 8, doubledOn, "12", false, false},
      {u"the, the end", 6, doubledOn, "the", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.text));
    m_options->spellCheckFlags = static_cast<int32_t>(c.flags);
    Fill(c.text);
    m_manager->CheckWordAtCaret(m_doc, PosAt(0, c.caret));
    // Refers to the result kept in the manager, so it has to be read before the next check
    // replaces it.
    const TMisspeltWordAtCaretPos& result = m_manager->WordAtCaret();
    EXPECT_EQ(result.word, c.word);
    EXPECT_EQ(result.misspelt, c.misspelt);
    EXPECT_EQ(result.doubled, c.doubled);
    EXPECT_EQ(result.joinedWords, c.joined);
    EXPECT_EQ(result.language, kEnglishUs);
    EXPECT_FALSE(result.noSpellchecker);
  }
}

TEST_F(WordFinderTest, ASplitAtAStraightQuoteWritesTheQuotesTheTextUses) {
  // The quote may open the second word or close the first, so two splits are offered, in that
  // order. They use straight quotes if the rest of the text does, and curly ones, bytes 0x93 and
  // 0x94, if it uses those or has no other quotes.
  const struct {
    const char16_t* text;
    int32_t caret;
    std::vector<std::string> suggestions;
  } cases[] = {
      {u"see end\"next now", 5, {"end \x93next", "end\x94 next"}},
      {u"said \"this\" end\"next", 15, {"end \"next", "end\" next"}},
      {u"said \u201Cthis\u201D end\"next", 15, {"end \x93next", "end\x94 next"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.text));
    Fill(c.text);
    m_manager->CheckWordAtCaret(m_doc, PosAt(0, c.caret));
    // With a letter on both sides the quote does not end the word, so the whole unit is checked
    // and found misspelt.
    EXPECT_EQ(m_manager->WordAtCaret().word, "end\"next");
    EXPECT_TRUE(m_manager->WordAtCaret().misspelt);
    EXPECT_EQ(m_manager->CaretSuggestions(), c.suggestions);
  }
}

TEST_F(WordFinderTest, ListingTheCheckersAnewForgetsTheWordAtTheCaret) {
  Fill(u"see wrod ");
  m_manager->CheckWordAtCaret(m_doc, PosAt(0, 9));
  // Makes sure there is a checker to forget, since the null expected after the scan could
  // otherwise have been there from the start.
  ASSERT_NE(m_manager->WordAtCaret().spellchecker, nullptr);
  // The stored result points to a checker of the old listing, so it must be reset together with
  // its suggestions when the list is made anew.
  m_manager->ScanSpellcheckers();
  EXPECT_EQ(m_manager->WordAtCaret().spellchecker, nullptr);
  EXPECT_TRUE(m_manager->CaretSuggestions().empty());
}

TEST_F(WordFinderTest, ALanguageWithoutAChecker) {
  // 1031 matches neither of the two settings files, which name 1033 and 1036. The word is still
  // found and stored, but with no list to judge it by it is not called misspelt.
  Fill(u"Wort", 1031);
  m_manager->CheckWordAtCaret(m_doc, PosAt(0, 2));
  EXPECT_TRUE(m_manager->WordAtCaret().noSpellchecker);
  EXPECT_EQ(m_manager->WordAtCaret().word, "Wort");
  EXPECT_FALSE(m_manager->WordAtCaret().misspelt);
}

}  // namespace
