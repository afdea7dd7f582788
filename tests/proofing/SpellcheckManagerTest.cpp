/*
 * Checks how a folder of settings files becomes a set of spellcheckers, which of them answers for
 * a language, and what happens when one is missing or cannot open. Several tests write ".csc"
 * files with WriteSettings, build a TSpellcheckManager over the folder and call GetSpellchecker
 * with a language id, which is reduced to a key that regions can share. The hook tests ask through
 * TSpellcheckHooks instead, where the region of the text counts as well. The AutoCorrect options
 * and the queue of missing languages outlive a single test, so tests restore them or measure
 * against what they find.
 */
#include "proofing/SpellcheckManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/UserPrompt.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/AutocorrectOptions.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckHooks.h"
#include "tests/support/TestSupport.h"

namespace {

// Emptying the folder first matters because the manager scans it: a settings file left by an
// earlier run would add a checker.
std::filesystem::path MakeFolder(const std::string& name) {
  const std::filesystem::path folder = testsupport::TempDir() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteSettings(const std::filesystem::path& path, int language, const std::string& word) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path words = path.parent_path() / (path.stem().string() + ".tlx");
  // The stream is a temporary, so the file is closed at the end of the statement and is complete
  // before a manager reads it.
  std::ofstream(words, std::ios::binary) << word << "\r\n";
  std::ofstream(path, std::ios::binary) << "[General]\nLanguage=" << language << "\n[Fixed Lexicons]\nCount=1\nLexicon1="
                                        << words.filename().string() << "\n";
}

TEST(SpellcheckManager, LanguagesMapToTheKeysTheirCheckersHave) {
  // The primary language alone does not decide the key. 1050, 2074, 3098 and 7194 share the low
  // ten bits 0x1A, yet the first two go to 1050 and the others to 3098; 1044 and 2068 share 0x14
  // and stay apart. Among the English ids, 3081 goes to 2057 while 13321 goes to 1033.
  const struct {
    int language;
    int key;
  } cases[] = {
      {1033, 1033}, {3081, 2057}, {13321, 1033}, {2057, 2057}, {1031, 1031}, {2055, 1031}, {3084, 1036},
      {1050, 1050}, {2074, 1050}, {3098, 3098}, {7194, 3098}, {1044, 1044}, {2068, 2068}, {2070, 2070},
  };
  for (const auto& c : cases) EXPECT_EQ(TSpellcheckManager::LanguageKey(c.language), c.key) << c.language;
}

TEST(SpellcheckManager, TheLastFileOfALanguageWinsAndSublanguagesFindTheirKey) {
  const std::filesystem::path folder = MakeFolder("manager-scan");
  WriteSettings(folder / "a-english.csc", 2057, "first");
  WriteSettings(folder / "sub" / "b-english.csc", 2057, "second");
  WriteSettings(folder / "us.csc", 1033, "us");
  WriteSettings(folder / "croatian.csc", 1050, "hr");
  std::ofstream(folder / "none.csc") << "[General]\n";
  TSpellcheckManager manager(folder, {});
  // Five files were written, but the one without a language gives no checker. Both files for 2057
  // are counted, although a lookup picks the later one.
  EXPECT_EQ(manager.Spellcheckers().size(), 4u);

  TSpellchecker* british = manager.GetSpellchecker(3081, true);
  ASSERT_NE(british, nullptr);
  EXPECT_EQ(british->SettingsPath(), folder / "sub" / "b-english.csc");
  EXPECT_EQ(british->CheckWord("second", true, nullptr, british->LanguageId()), TWordVerdict::Correct);
  EXPECT_EQ(british->CheckWord("first", true, nullptr, british->LanguageId()), TWordVerdict::Misspelt);

  TSpellchecker* american = manager.GetSpellchecker(13321, true);
  ASSERT_NE(american, nullptr);
  EXPECT_EQ(american->SettingsPath(), folder / "us.csc");
  EXPECT_TRUE(manager.HasLanguage(1050));
  EXPECT_FALSE(manager.HasLanguage(3098));
}

TEST(SpellcheckManager, ACheckerThatCannotOpenIsRetiredWithItsFileRenamed) {
  const std::filesystem::path folder = MakeFolder("manager-retire");
  WriteSettings(folder / "a-good.csc", 1031, "gut");
  // This file sorts after the good one, so it is tried first. Its dictionary does not exist, so
  // opening fails and the manager falls back to a-good.csc.
  std::ofstream(folder / "b-broken.csc") << "[General]\nLanguage=1031\nEngine=hunspell\n[Fixed Lexicons]\nCount=1\n"
                                          "Lexicon1=missing.dic\n";
  // The name the retired file will get is already taken, so the renaming has to replace this older
  // file; the text read back below shows which of the two survived.
  std::ofstream(folder / "b-broken._sc") << "an older retired file";
  TSpellcheckManager manager(folder, {});
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  TSpellchecker* german = manager.GetSpellchecker(1031, true);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->SettingsPath(), folder / "a-good.csc");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Error initializing the \"" + (folder / "b-broken.csc").string() + "\" spellchecker.");
  EXPECT_FALSE(std::filesystem::exists(folder / "b-broken.csc"));
  std::ifstream retired(folder / "b-broken._sc");
  const std::string retiredText((std::istreambuf_iterator<char>(retired)), std::istreambuf_iterator<char>());
  EXPECT_NE(retiredText.find("Engine=hunspell"), std::string::npos);
  EXPECT_EQ(manager.Spellcheckers().size(), 1u);
}

// The manager lives until the exit's static destruction, when no message can be shown: closing
// at shut-down saves what changed, reports a failure then, and leaves nothing to save later.
TEST(SpellcheckManager, ClosingAllSavesWhatChangedAndLeavesNothingForTheExit) {
  for (const bool writable : {true, false}) {
    const std::filesystem::path folder = MakeFolder("manager-close-all");
    WriteSettings(folder / "us.csc", 1033, "us");
    // Declared outside the manager's block so that it also records a message shown by the
    // manager's destructor. The count after the block must equal the one inside it.
    platform::TScriptedPrompts prompts;
    {
      TSpellcheckManager manager(folder, {});
      TSpellchecker* american = manager.GetSpellchecker(1033, true);
      ASSERT_NE(american, nullptr);
      american->AddLexiconFile(folder / "mine.tlx", TLexiconEntry::Editable);
      // With its folder gone, the changed settings cannot be written, which makes the save fail
      // without relying on file permissions.
      if (!writable) std::filesystem::remove_all(folder);
      manager.CloseAll();
      EXPECT_TRUE(manager.Spellcheckers().empty());
      EXPECT_EQ(prompts.Asked().size(), writable ? 0u : 1u) << writable;
      if (writable) {
        std::ifstream saved(folder / "us.csc");
        const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("mine.tlx"), std::string::npos) << text;
      }
    }
    EXPECT_EQ(prompts.Asked().size(), writable ? 0u : 1u) << "nothing is saved or shown once the manager goes";
  }
}

TEST(SpellcheckManager, DebianDictionariesComeFirstAndASettingsFileOfTheLanguageWins) {
  if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
  const std::filesystem::path folder = MakeFolder("manager-debian");
  {
    // The folder is empty, so the checker has to come from the Debian directory. The block ends
    // without CloseAll, and the settings file must exist once the manager is gone.
    TSpellcheckManager manager(folder, "/usr/share/hunspell");
    TSpellchecker* american = manager.GetSpellchecker(1033, true);
    ASSERT_NE(american, nullptr);
    EXPECT_TRUE(american->UsesHunspell());
    EXPECT_EQ(american->CheckWord("receive", true, nullptr, american->LanguageId()), TWordVerdict::Correct);
    EXPECT_EQ(american->CheckWord("qwzxv", true, nullptr, american->LanguageId()), TWordVerdict::Misspelt);
    // A user dictionary added to it writes settings that name the dictionary by file name.
    american->AddLexiconFile(folder / "mine.tlx", TLexiconEntry::Editable);
  }
  ASSERT_TRUE(std::filesystem::exists(folder / "en_US.csc"));
  TSpellcheckManager again(folder, "/usr/share/hunspell");
  TSpellchecker* american = again.GetSpellchecker(1033, true);
  ASSERT_NE(american, nullptr);
  EXPECT_EQ(american->SettingsPath(), folder / "en_US.csc");
  // The settings give the dictionary by its file name alone, yet it resolves to the Debian
  // directory, because the user's folder holds no such file.
  EXPECT_EQ(american->FixedLexiconFiles(), std::vector<std::filesystem::path>{"/usr/share/hunspell/en_US.dic"});
  EXPECT_EQ(american->CheckWord("receive", true, nullptr, american->LanguageId()), TWordVerdict::Correct);
}

TEST(ProofingModules, MissingLanguagesAreQueuedOnceAndOfferedWithTheirDebianPackage) {
  const std::filesystem::path folder = MakeFolder("manager-offer");
  TSpellcheckManager manager(folder, {});
  TProofingOfferQueue& queue = ProofingOfferQueue();
  // The queue is shared by the whole process and other tests may have added languages to it, so
  // the test checks its growth and its last entry.
  const size_t before = queue.Languages().size();
  EXPECT_EQ(manager.GetSpellchecker(3098, true), nullptr);
  EXPECT_EQ(manager.GetSpellchecker(3098, true), nullptr);
  EXPECT_EQ(manager.GetSpellchecker(0x0C1A, false), nullptr);  // also Serbian: the same key
  EXPECT_EQ(queue.Languages().size(), before + 1);
  EXPECT_EQ(queue.Languages().back(), 3098);

  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  prompts.PushChoice("OK");
  queue.OfferProofingModuleDownload();
  ASSERT_GE(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[prompts.Asked().size() - 2].text.find("proofing module for language"), std::string::npos);
  EXPECT_NE(prompts.Asked().back().text.find("\"hunspell-sr\""), std::string::npos);
  // Offered once: a second run asks nothing.
  const size_t asked = prompts.Asked().size();
  queue.OfferProofingModuleDownload();
  EXPECT_EQ(prompts.Asked().size(), asked);
}

TEST(ProofingModules, TheTableMatchesPrimaryLanguagesAndNorwegianWhole) {
  // A null code means that no entry is found. 3092 is 0x0C14, Norwegian by its low bits but
  // neither 1044 nor 2068, so it finds nothing; 1142 has an entry but no package. 3081 and 1033
  // share the code "en" and still differ in package.
  const struct {
    int language;
    const char* code;
    const char* package;
  } cases[] = {
      {3098, "sr", "hunspell-sr"},       {3081, "en", "hunspell-en-gb"},    {1033, "en", "hunspell-en-us"},
      {1036, "fr", "hunspell-fr"},       {1031, "de_new", "hunspell-de-de"}, {1044, "no_bokmal", "hunspell-no"},
      {2068, "no_nynorsk", "hunspell-no"}, {3092, nullptr, ""},             {1142, "la", ""},
      {1041, nullptr, ""},
  };
  for (const auto& c : cases) {
    const int index = FindProofingLanguageIndex(c.language);
    if (!c.code) {
      EXPECT_EQ(index, -1) << c.language;
    } else {
      ASSERT_GE(index, 0) << c.language;
      EXPECT_EQ(ProofingModule(index).code, c.code);
    }
    EXPECT_EQ(DebianDictionaryPackage(c.language), c.package) << c.language;
  }
}

}  // namespace

namespace {

TEST(SpellcheckHooks, DocumentsAskTheManagersCheckers) {
  const std::filesystem::path folder = MakeFolder("manager-hooks");
  WriteSettings(folder / "us.csc", 1033, "colour");
  TSpellcheckManager manager(folder, {});
  TSpellcheckHooks hooks(manager);
  EXPECT_EQ(hooks.SpellCheckerCount(), 1);
  EXPECT_TRUE(hooks.IsWordKnown("colour", 1033));
  EXPECT_TRUE(hooks.IsWordKnown("colour", 13321));
  EXPECT_FALSE(hooks.IsWordKnown("colr", 1033));
  EXPECT_FALSE(hooks.IsWordKnown("colour", 1031));
  const uint32_t generation = hooks.SpellCheckerGeneration();
  manager.ResetResults();
  EXPECT_EQ(hooks.SpellCheckerGeneration(), generation + 1);
  // Sentence rules ask for AutoCorrect's abbreviations.
  EXPECT_TRUE(hooks.IsAbbreviation(u"approx.", 1033));
  EXPECT_TRUE(hooks.IsAbbreviation(u"Approx.", 2057));
  EXPECT_FALSE(hooks.IsAbbreviation(u"approx", 1033));
}

// The words of Swiss German and French texts as the documents ask for them: each checker serves
// every region of its language, and the text's region decides the rules.
TEST(SpellcheckHooks, RegionalRulesApplyToTheTextsOfTheirRegion) {
  const std::filesystem::path folder = MakeFolder("manager-regions");
  // The literals are split so that the letter after the hex escape is not read as part of it:
  // "\xDFe" would be a single escape.
  WriteSettings(folder / "swiss.csc", 2055, "Stra\xDF" "e");
  WriteSettings(folder / "french.csc", 1036, "\xE9" "dition");
  TSpellcheckManager manager(folder, {});
  TSpellcheckHooks hooks(manager);
  ASSERT_NE(manager.GetSpellchecker(2055, true), nullptr) << "a user's Swiss German checker";
  TAutocorrectLangOptions& french = AutocorrectManager().GetLangOptions(1036);
  // The options belong to the process, so the flags are kept here and put back at the end. The
  // checks in between use EXPECT, which carries on after a failure; an ASSERT would return early
  // and leave the flag set for later tests.
  const uint32_t frenchFlags = french.Flags;
  french.Flags |= TAutocorrectLangOptions::kFrenchUnaccentedCapitals;
  // The two checkers answer for the keys 1031 and 1036. With the sharp s in the list, "Strasse"
  // passes in Swiss text (2055) and fails in German text (1031). "EDITION" may drop its accent
  // because it is in capitals, while "edition" may not.
  const struct {
    const char* word;
    int language;
    bool known;
  } cases[] = {
      {"Strasse", 2055, true},  {"Strasse", 1031, false}, {"Stra\xDF" "e", 1031, true},
      {"EDITION", 3084, true},  {"EDITION", 1036, true},  {"edition", 3084, false},
  };
  for (const auto& c : cases) EXPECT_EQ(hooks.IsWordKnown(c.word, c.language), c.known) << c.word << " " << c.language;
  french.Flags &= ~TAutocorrectLangOptions::kFrenchUnaccentedCapitals;
  // The same word was accepted just above, so a remembered verdict must not outlast the change of
  // the flag.
  EXPECT_FALSE(hooks.IsWordKnown("EDITION", 3084)) << "without AutoCorrect's unaccented capitals";
  french.Flags = frenchFlags;
}

TEST(SpellcheckHooks, RegionalRulesApplyToDebiansDictionaries) {
  for (const char* dictionary : {"de_DE", "fr_CA"}) {
    if (!std::filesystem::exists(std::string("/usr/share/hunspell/") + dictionary + ".dic"))
      GTEST_SKIP() << dictionary << " is not installed (scripts/install-deps.sh --test-peers installs it)";
  }
  TSpellcheckManager manager(MakeFolder("manager-debian-regions"), "/usr/share/hunspell");
  TSpellcheckHooks hooks(manager);
  TAutocorrectLangOptions& french = AutocorrectManager().GetLangOptions(1036);
  const uint32_t frenchFlags = french.Flags;
  french.Flags |= TAutocorrectLangOptions::kFrenchUnaccentedCapitals;
  EXPECT_TRUE(hooks.IsWordKnown("Strasse", 2055));
  EXPECT_TRUE(hooks.IsWordKnown("Stra\xDF" "e", 2055));
  EXPECT_FALSE(hooks.IsWordKnown("Strasse", 1031));
  EXPECT_TRUE(hooks.IsWordKnown("EDITION", 3084));
  EXPECT_TRUE(hooks.IsWordKnown("\xC9" "DITION", 3084));
  // The rule forgives a missing accent, not a wrong letter: a misspelling in capitals is still an
  // error.
  EXPECT_FALSE(hooks.IsWordKnown("EDITIOM", 3084));
  french.Flags = frenchFlags;
}

}  // namespace
