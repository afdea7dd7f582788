/*
 * Checks a single spellchecker: how it opens from a ".csc" settings file, how it judges words and
 * hyphenated tokens, what it suggests, and how changes to its lists and settings take effect. A
 * checker is built from a settings path and a TLexiconPool, and Open has to succeed before words
 * are checked. The hunspell tests link Debian's dictionaries into a temporary folder and skip when
 * the one they need is not installed. The other tests write small word lists of their own. Words
 * are passed as bytes of the language's code page, not as UTF-8.
 */
#include "proofing/Spellchecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "proofing/LexiconPool.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

const std::filesystem::path kDebianDictionaries = "/usr/share/hunspell";

std::filesystem::path MakeFolder(const std::string& name) {
  const std::filesystem::path folder = testsupport::TempDir() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A folder holding a ".csc" and links to Debian's ".aff"/".dic" of one dictionary.
std::filesystem::path HunspellSettings(const std::string& folderName, const std::string& dictionary, int language,
                                       const std::string& lexiconLines) {
  // The folder has to be empty before the links are made, because create_symlink throws when the
  // name already exists.
  const std::filesystem::path folder = MakeFolder(folderName);
  for (const char* extension : {".aff", ".dic"}) {
    const std::filesystem::path source = kDebianDictionaries / (dictionary + extension);
    // A dictionary that is not installed gets no link and raises no error, so a caller can name
    // one such as "xx_XX" and get settings that point at nothing.
    if (std::filesystem::exists(source)) std::filesystem::create_symlink(source, folder / (dictionary + extension));
  }
  const std::filesystem::path settings = folder / (dictionary + ".csc");
  WriteFile(settings, "[General]\nLanguage=" + std::to_string(language) + "\nEngine=hunspell\n[Fixed Lexicons]\n" +
                          lexiconLines);
  return settings;
}

bool HasDictionary(const std::string& dictionary) {
  return std::filesystem::exists(kDebianDictionaries / (dictionary + ".dic"));
}

std::set<std::string> SplitWords(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  // The added space ends the last word, which would otherwise be lost at the end of the text. An
  // apostrophe counts as a letter, so "cat's" stays one word.
  for (const char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

TEST(Spellchecker, HunspellFindsTheMisspellingsHunspellFinds) {
  if (!HasDictionary("en_US")) GTEST_SKIP() << "Debian's hunspell-en-us is not installed";
  if (!testsupport::RunQuietly("hunspell -v")) GTEST_SKIP() << "the hunspell program is not installed (--test-peers)";
  const std::filesystem::path settings = HunspellSettings("hunspell-us", "en_US", 1033, "Count=1\nLexicon1=en_US.dic\n");
  const std::string text =
      "The quick brown fox jumpd over the lazzy dog while the recieve of the definately seperate letters "
      "went through the goverment office in Chicago and Paris on Wednesdy with acommodation taken care of";
  const std::filesystem::path textFile = settings.parent_path() / "text.txt";
  WriteFile(textFile, text);
  const std::filesystem::path listed = settings.parent_path() / "listed.txt";
  const std::string command = "hunspell -d " + testsupport::Quoted(settings.parent_path() / "en_US") + " -l " +
                              testsupport::Quoted(textFile) + " > " + testsupport::Quoted(listed);
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::string> lines = testsupport::NonEmptyLines(testsupport::ReadText(listed));
  const std::set<std::string> expected(lines.begin(), lines.end());
  // Without this, two empty sets would compare equal and the test would pass having compared
  // nothing.
  ASSERT_FALSE(expected.empty());

  TLexiconPool pool;
  TSpellchecker checker(settings, pool);
  ASSERT_TRUE(checker.Open());
  EXPECT_TRUE(checker.UsesHunspell());
  std::set<std::string> found;
  for (const std::string& word : SplitWords(text)) {
    if (checker.CheckWord(word, true, nullptr, checker.LanguageId()) == TWordVerdict::Misspelt) found.insert(word);
  }
  EXPECT_EQ(found, expected);

  std::vector<std::string> suggestions;
  EXPECT_EQ(checker.CheckWord("recieve", true, &suggestions, checker.LanguageId()), TWordVerdict::Misspelt);
  EXPECT_NE(std::ranges::find(suggestions, "receive"), suggestions.end());
}

TEST(Spellchecker, AHunspellCheckerOpensOnlyWithOneDictionaryThatExists) {
  if (!HasDictionary("en_US")) GTEST_SKIP() << "Debian's hunspell-en-us is not installed";
  struct TCase {
    const char* name;
    std::string dictionary;
    std::string lexicons;
    bool opens;
  };
  // The settings must list exactly one fixed lexicon: the same file listed twice fails just as
  // none does. In the last case the named file does exist at its full path, but the folder holds
  // nothing called en_US.dic, because links were tried for "xx_XX" alone.
  const TCase cases[] = {
      {"one dictionary", "en_US", "Count=1\nLexicon1=en_US.dic\n", true},
      {"two fixed lexicons", "en_US", "Count=2\nLexicon1=en_US.dic\nLexicon2=en_US.dic\n", false},
      {"no fixed lexicon", "en_US", "", false},
      {"missing dictionary", "xx_XX", "Count=1\nLexicon1=xx_XX.dic\n", false},
      {"a path elsewhere is only a name in the folder", "xx_XX", "Count=1\nLexicon1=/usr/share/hunspell/en_US.dic\n",
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLexiconPool pool;
    // The cases share one folder name and the folder is emptied for each; a link to en_US.dic left
    // by an earlier case would let the last one open.
    TSpellchecker checker(HunspellSettings("hunspell-open", c.dictionary, 1033, c.lexicons), pool);
    EXPECT_EQ(checker.Open(), c.opens);
    EXPECT_EQ(checker.IsOpen(), c.opens);
  }
}

TEST(Spellchecker, FrenchHunspellOffersTheAccentedWord) {
  if (!HasDictionary("fr_FR") && !HasDictionary("fr")) GTEST_SKIP() << "hunspell-fr is not installed (--test-peers)";
  const std::string dictionary = HasDictionary("fr_FR") ? "fr_FR" : "fr";
  TLexiconPool pool;
  TSpellchecker checker(
      HunspellSettings("hunspell-fr", dictionary, 1036, "Count=1\nLexicon1=" + dictionary + ".dic\n"), pool);
  ASSERT_TRUE(checker.Open());
  EXPECT_EQ(checker.CheckWord("\xE9l\xE8ve", true, nullptr, checker.LanguageId()), TWordVerdict::Correct);
  std::vector<std::string> suggestions;
  EXPECT_EQ(checker.CheckWord("eleve", true, &suggestions, checker.LanguageId()), TWordVerdict::Misspelt);
  EXPECT_NE(std::ranges::find(suggestions, "\xE9l\xE8ve"), suggestions.end());
}

// An own-engine English checker over a small word list and a user dictionary.
class OwnLexiconChecker : public testing::Test {
 protected:
  // The fixture gives each test a new folder and an open checker, so a test may change lists or
  // settings without affecting the next. The "-teh" line does not make "teh" a word: the tests
  // below expect it to be misspelt.
  void SetUp() override {
    m_folder = MakeFolder("own-checker");
    WriteFile(m_folder / "words.tlx", "cat\r\nbox\r\nboxes\r\nword\r\nParis\r\nCaesar\r\n");
    WriteFile(m_folder / "user.tlx", "New York\r\n-teh\r\n");
    WriteFile(m_folder / "own.csc",
              "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n"
              "[Editable Lexicons]\nCount=1\nLexicon1=user.tlx\n");
    m_checker = std::make_unique<TSpellchecker>(m_folder / "own.csc", m_pool);
    ASSERT_TRUE(m_checker->Open());
  }

  std::filesystem::path m_folder;
  // Declared before the checker that is built on it and therefore destroyed after it; with the two
  // swapped, the checker would outlive its pool.
  TLexiconPool m_pool;
  std::unique_ptr<TSpellchecker> m_checker;
};

TEST_F(OwnLexiconChecker, CheckWordFollowsOptionsCaseAndEnglishEndings) {
  using namespace spellcheck_flags;
  constexpr uint32_t kDefaults = 0x01F0 | kCaseMustFit;
  struct TCase {
    const char* word;
    uint32_t flags;
    TWordVerdict verdict;
    // Compared with the start of the list the checker returns; an empty vector checks nothing
    // about the suggestions.
    std::vector<std::string> firstSuggestions;
  };
  // "cat9" fails unless words with numbers are ignored, while "12-3.5", which has no letters,
  // passes anyway. "paris" is listed as "Paris" and passes once the case need not fit; "CAT"
  // passes for "cat", but "cAt" does not. An ending is accepted after a known stem, so "cat's"
  // passes and "dgo's" fails. "word'S" mixes cases, and its first suggestion keeps the apostrophe
  // that was typed, plain or \x92.
  const TCase cases[] = {
      {"cat", kDefaults, TWordVerdict::Correct, {}},
      {"dgo", kDefaults, TWordVerdict::Misspelt, {}},
      {"cat9", kDefaults, TWordVerdict::Misspelt, {}},
      {"cat9", kDefaults | kIgnoreWithNumbers, TWordVerdict::Correct, {}},
      {"12-3.5", kDefaults, TWordVerdict::Correct, {}},
      {"Dgo", kDefaults | kIgnoreCapitalized, TWordVerdict::Correct, {}},
      {"DGO", kDefaults | kIgnoreAllCaps, TWordVerdict::Correct, {}},
      {"dGo", kDefaults | kIgnoreMixedCase, TWordVerdict::Correct, {}},
      {"dGo", kDefaults, TWordVerdict::Misspelt, {}},
      {"paris", kDefaults, TWordVerdict::Misspelt, {}},
      {"paris", kDefaults & ~kCaseMustFit, TWordVerdict::Correct, {}},
      {"CAT", kDefaults, TWordVerdict::Correct, {}},
      {"cAt", kDefaults, TWordVerdict::Misspelt, {}},
      {"cat's", kDefaults, TWordVerdict::Correct, {}},
      {"cat\x92s", kDefaults, TWordVerdict::Correct, {}},
      {"cat'll", kDefaults, TWordVerdict::Correct, {}},
      {"dgo's", kDefaults, TWordVerdict::Misspelt, {}},
      {"word'S", kDefaults, TWordVerdict::Misspelt, {"word's"}},
      {"word\x92S", kDefaults, TWordVerdict::Misspelt, {"word\x92s"}},
      {"WORD'S", kDefaults, TWordVerdict::Correct, {}},
      {"teh", kDefaults, TWordVerdict::Misspelt, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word);
    testsupport::TScopedOptions options(OptionRecords().Get<TGeneralOptions>());
    options->spellCheckFlags = static_cast<int32_t>(c.flags);
    // Verdicts are remembered, and the table asks about the same word under different flags:
    // "cat9" is wrong in one row and right in the next.
    m_checker->ClearCaches();
    std::vector<std::string> suggestions;
    EXPECT_EQ(m_checker->CheckWord(c.word, true, &suggestions, m_checker->LanguageId()), c.verdict);
    for (size_t i = 0; i < c.firstSuggestions.size(); ++i) {
      ASSERT_LT(i, suggestions.size());
      EXPECT_EQ(suggestions[i], c.firstSuggestions[i]);
    }
  }
}

TEST_F(OwnLexiconChecker, CachedWordsStayCorrectUntilTheListsChange) {
  // Asked before the list is removed, so that the word has already been judged correct once when
  // the last check of this test expects the verdict to change.
  EXPECT_EQ(m_checker->CheckWord("box", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);
  m_checker->IgnoreAllLexicon().AddWord("qwzx");
  EXPECT_EQ(m_checker->CheckWord("qwzx", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);

  m_checker->AddChangeAll("dgo", "dog");
  std::vector<std::string> suggestions;
  EXPECT_EQ(m_checker->CheckWord("dgo", true, &suggestions, m_checker->LanguageId()), TWordVerdict::ChangeAll);
  EXPECT_EQ(suggestions, std::vector<std::string>{"dog"});

  // Removing the word list makes its words wrong again, cached or not.
  m_checker->RemoveLexiconFile(0, TLexiconEntry::Fixed);
  EXPECT_EQ(m_checker->CheckWord("box", true, nullptr, m_checker->LanguageId()), TWordVerdict::Misspelt);
}

TEST_F(OwnLexiconChecker, AutocorrectExceptionsAreWordsAndReopeningKeepsIgnoredWords) {
  // Neither word is in the fixture's lists; they are accepted through AutoCorrect's exceptions,
  // and "approx." is asked with its full stop.
  EXPECT_EQ(m_checker->CheckWord("MHz", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);
  EXPECT_EQ(m_checker->CheckWord("approx.", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);
  m_checker->IgnoreAllLexicon().AddWord("qwzx");
  // The ignored word stands in none of the fixture's files, so reading them again cannot bring it
  // back; Reopen has to carry it over.
  ASSERT_TRUE(m_checker->Reopen());
  EXPECT_EQ(m_checker->CheckWord("qwzx", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);
  EXPECT_EQ(m_checker->CheckWord("MHz", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);
}

TEST_F(OwnLexiconChecker, AutocorrectReplacementsAreOffered) {
  std::vector<std::string> suggestions;
  EXPECT_EQ(m_checker->CheckWord("teh", true, &suggestions, m_checker->LanguageId()), TWordVerdict::Misspelt);  // AutoCorrect: "teh" "the"
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions.front(), "the");
  EXPECT_EQ(m_checker->CheckWord("Teh", true, &suggestions, m_checker->LanguageId()), TWordVerdict::Misspelt);
  ASSERT_FALSE(suggestions.empty());
  // The replacement takes over the capital of the typed word. The vector still held the
  // suggestions of the first check, so this also shows that old ones do not stay in front.
  EXPECT_EQ(suggestions.front(), "The");
}

TEST_F(OwnLexiconChecker, AWordWrittenWithALigatureIsOfferedWithIt) {
  std::vector<std::string> suggestions;
  // The list holds "Caesar" with two separate letters. The byte E6 is matched as "ae", and the
  // suggestion goes back to the ligature that was typed: "C\xE6sarr" leads to "C\xE6sar".
  EXPECT_EQ(m_checker->CheckWord("C\xE6sarr", true, &suggestions, m_checker->LanguageId()), TWordVerdict::Misspelt);
  EXPECT_NE(std::ranges::find(suggestions, "C\xE6sar"), suggestions.end());
  EXPECT_EQ(m_checker->CheckWord("C\xE6sar", true, nullptr, m_checker->LanguageId()), TWordVerdict::Correct);
}

TEST_F(OwnLexiconChecker, MultiWordEntriesWidenTheSpanUpToEleven) {
  EXPECT_EQ(m_checker->MultiWordSpan(), 3);
  // A longer entry widens the span to one less than its number of words: five words give 4. The
  // fifteen words below would give 14, but the span stops at 11. It already stands at 3
  // beforehand, although "New York" has just two words.
  m_checker->NoteMultiWordEntry("a b c d e");
  EXPECT_EQ(m_checker->MultiWordSpan(), 4);
  m_checker->NoteMultiWordEntry("one two three four five six seven eight nine ten eleven twelve thirteen fourteen x");
  EXPECT_EQ(m_checker->MultiWordSpan(), 11);
}

TEST_F(OwnLexiconChecker, SettingsAreWrittenWithFileNamesOnlyAndReadBack) {
  m_checker->AddLexiconFile(m_folder / "second.tlx", TLexiconEntry::Editable);
  EXPECT_TRUE(std::filesystem::exists(m_folder / "second.tlx"));
  EXPECT_TRUE(m_checker->Changed());
  ASSERT_TRUE(m_checker->SaveSettings());
  const std::string written = testsupport::ReadText(m_folder / "own.csc");
  EXPECT_NE(written.find("Lexicon2=second.tlx"), std::string::npos);
  EXPECT_EQ(written.find(m_folder.string()), std::string::npos);

  // A second pool keeps this reading apart from the lists the fixture's checker holds.
  // LoadSettings is enough here, since the test looks at the settings and checks no words.
  TLexiconPool pool;
  TSpellchecker again(m_folder / "own.csc", pool);
  again.LoadSettings();
  ASSERT_TRUE(again.Loaded());
  EXPECT_EQ(again.LanguageId(), 1033);
  EXPECT_FALSE(again.UsesHunspell());
  EXPECT_EQ(again.FixedLexiconFiles(), std::vector<std::filesystem::path>{m_folder / "words.tlx"});
  EXPECT_EQ(again.EditableLexiconFiles(),
            (std::vector<std::filesystem::path>{m_folder / "user.tlx", m_folder / "second.tlx"}));
}

TEST(Spellchecker, HyphenatedTokensAreJudgedWholeOrByParts) {
  const std::filesystem::path folder = MakeFolder("compounds");
  WriteFile(folder / "words.tlx", "well\r\nknown\r\ncat\r\nlike\r\nbox\r\nfree\r\nboxfree\r\nself-made\r\n");
  WriteFile(folder / "own.csc", "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n");
  TLexiconPool pool;
  TSpellchecker checker(folder / "own.csc", pool);
  ASSERT_TRUE(checker.Open());
  struct TCase {
    const char* token;
    bool whole;
  };
  // True means that the token is judged as one word, false that it is left to its parts.
  // "slef-made" is true because "self-made" is in the list, while "box-free" is false although
  // "boxfree" is listed.
  const TCase cases[] = {
      {"self-made", true},   // a dictionary word
      {"well-known", false}, // correct parts, not in the dictionary
      {"cat-like", false},
      {"cat-xqzv", false},   // one misspelt part is marked alone
      {"xqzv-wvjk", true},   // two misspelt parts and nothing to offer
      {"box-free", false},   // the only suggestion is the token without its hyphen
      {"slef-made", true},   // a suggestion for the whole
      {"a-", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(checker.CheckCompoundWhole(c.token), c.whole);
    EXPECT_EQ(checker.CheckCompoundWhole(c.token), c.whole) << "remembered";
  }
}

TEST(Spellchecker, SettingsWithoutALanguageOrFileAreNotLoaded) {
  const std::filesystem::path folder = MakeFolder("no-language");
  WriteFile(folder / "none.csc", "[General]\nEngine=hunspell\n");
  TLexiconPool pool;
  // The first file exists but names no language, and the second does not exist. Both are reported
  // through the results of Open and Loaded, not by an exception.
  for (const std::filesystem::path& path : {folder / "none.csc", folder / "missing.csc"}) {
    TSpellchecker checker(path, pool);
    EXPECT_FALSE(checker.Open());
    EXPECT_FALSE(checker.Loaded());
  }
}

}  // namespace
