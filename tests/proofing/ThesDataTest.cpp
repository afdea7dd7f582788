// The thesaurus file: indexing without regard to case, prefixes, and damaged files that keep the
// entries read before the fault; which file a language uses and when the window is not shown.

#include "proofing/ThesData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/LangManager.h"
#include "platform/UserPrompt.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/ThesaurusDialog.h"
#include "tests/support/TestSupport.h"

namespace {

// A file with content must begin with this mark: without it the reader keeps no entry at all, as
// the last damaged case below shows.
constexpr const char* kBom = "\xEF\xBB\xBF";

// The data mixes all three kinds of line end, has a blank line between two entries and none after
// the last text. Entries come out sorted without regard to case, so "happen" is first and "zebra",
// read first, is last.
TEST(ThesData, IndexesHeadwordsWithoutRegardToCaseAndKeepsEachEntrysMeanings) {
  const TThesData data = TThesData::FromBytes(std::string(kBom) +
                       "zebra|1\r\n(noun)|equine\r\n\r\nHappy|2\n(adj)|glad|felicitous (similar term)\n(adj)|content\n"
                       "happen|1\r(verb)|occur\rhappiness|1\n(noun)|joy");
  ASSERT_TRUE(data.Valid());
  ASSERT_EQ(data.Count(), 4u);
  EXPECT_EQ(data.Headword(0), u"happen");
  EXPECT_EQ(data.Headword(3), u"zebra");
  const std::optional<size_t> happy = data.Find(u"hAPPY");
  ASSERT_TRUE(happy);
  EXPECT_EQ(data.Headword(*happy), u"Happy");
  // A meaning is returned as its whole line, bars and notes included; it is not split into words
  // here.
  EXPECT_EQ(data.Meanings(*happy), (std::vector<std::u16string_view>{u"(adj)|glad|felicitous (similar term)", u"(adj)|content"}));
  EXPECT_EQ(data.Meanings(*data.Find(u"happiness")), (std::vector<std::u16string_view>{u"(noun)|joy"}));
  // Find needs the complete headword: "happ" begins three of them and still matches none.
  EXPECT_FALSE(data.Find(u"happ"));
  EXPECT_FALSE(data.Find(u""));
  std::vector<std::u16string_view> prefixed;
  // The callback returns true to go on to the next entry. "Happy" comes after "happiness" because
  // y sorts after i, whatever the capital.
  data.ForEachWithPrefix(u"HAP", [&](size_t index) {
    prefixed.push_back(data.Headword(index));
    return true;
  });
  EXPECT_EQ(prefixed, (std::vector<std::u16string_view>{u"happen", u"happiness", u"Happy"}));
}

TEST(ThesData, ADamagedFileIsInvalidAndKeepsTheEntriesBeforeTheFault) {
  // One complete entry stands before each fault, so a count of 1 shows that reading stopped there
  // and kept nothing of the damaged entry. For "beta|3" two meanings follow, and neither they nor
  // the headword are kept.
  const std::string good = std::string(kBom) + "alpha|1\n(noun)|first\n";
  struct TCase {
    const char* name;
    std::string bytes;
    size_t kept;
  };
  const std::vector<TCase> cases = {
      {"a count of 0", good + "beta|0\n", 1},
      {"a header without a bar", good + "beta 1\n(noun)|second\n", 1},
      {"an empty headword", good + "|1\n(noun)|second\n", 1},
      {"a count that is no number", good + "beta|x\n(noun)|second\n", 1},
      {"a count past the end", good + "beta|3\n(noun)|second\n(verb)|third\n", 1},
      {"no byte-order mark", "alpha|1\n(noun)|first\n", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TThesData data = TThesData::FromBytes(c.bytes);
    EXPECT_FALSE(data.Valid());
    EXPECT_EQ(data.Count(), c.kept);
  }
  EXPECT_TRUE(TThesData::FromBytes(good + "beta|1\n(noun)|second").Valid()) << "the last line needs no line end";
  // A file with only the mark and one with no bytes at all both count as valid and empty.
  EXPECT_TRUE(TThesData::FromBytes(std::string(kBom)).Valid());
  EXPECT_TRUE(TThesData::FromBytes("").Valid());
}

// The header of "beta" promises nine meanings and one follows. Loading by path reports this to the
// user but still leaves "alpha" usable.
TEST(ThesData, AnInvalidFileSaysSoWithItsPath) {
  const std::filesystem::path path = testsupport::TempDir() / "thes-invalid.thes";
  std::ofstream(path, std::ios::binary) << kBom << "alpha|1\n(noun)|first\nbeta|9\n(noun)|second\n";
  platform::TScriptedPrompts prompts;
  const TThesData data(path);
  EXPECT_EQ(data.Count(), 1u);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "File \"" + path.string() + "\" is not a valid thesaurus file.");
}

// The folder holds a spellchecker for German alone and no thesaurus file, so the tests can tell
// names that are fixed from names taken from a spellchecker.
class ThesaurusPathTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempDir() / "thesaurus-path";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Deutsch.csc", std::ios::binary) << "[General]\r\nLanguage=1031\r\n";
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
  }
  // The form is kept outside the fixture, and the one set below refers to a local counter. It is
  // taken away here so that no later test calls it after that counter is gone.
  void TearDown() override { SetThesaurusForm({}); }

  std::filesystem::path folder;
  std::unique_ptr<TSpellcheckManager> manager;
};

// The path is worked out without looking for the file, as none exists here. British English (2057)
// shares the American file, and Swiss German (2055) takes the name of Deutsch.csc, the
// spellchecker for 1031. An empty path means that there is no thesaurus for the language.
TEST_F(ThesaurusPathTest, EachLanguageFindsItsFileByItsFixedOrItsSpellcheckersName) {
  EXPECT_EQ(GetThesaurusPath(*manager, 1033), folder / "English (American).thes");
  EXPECT_EQ(GetThesaurusPath(*manager, 2057), folder / "English (American).thes");
  EXPECT_EQ(GetThesaurusPath(*manager, 1044), folder / "Norwegian (Bokmal).thes");
  EXPECT_EQ(GetThesaurusPath(*manager, 2055), folder / "Deutsch.thes");
  EXPECT_EQ(GetThesaurusPath(*manager, 1036), std::filesystem::path()) << "French has no spellchecker here";
  EXPECT_EQ(GetThesaurusPath(*manager, 1041), std::filesystem::path()) << "Japanese has no thesaurus";
}

TEST_F(ThesaurusPathTest, AnUnsupportedLanguageWarnsAndAMissingFileOffersTheModule) {
  int shown = 0;
  SetThesaurusForm([&](const TThesData&, const std::u16string&, int) -> std::optional<std::u16string> {
    ++shown;
    // The blanks around the word are there to show that the caller trims what the form returns.
    return u"  glad ";
  });
  platform::TScriptedPrompts prompts;
  EXPECT_FALSE(ShowThesaurusDialog(*manager, u"word", 1041));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Sorry, but the thesaurus tool is not yet available for language " + GetLanguageName(1041) + ".");

  // German has a file name but no file yet, so the language is put in the queue of modules to
  // offer and no form opens.
  EXPECT_FALSE(ShowThesaurusDialog(*manager, u"word", 1031));
  EXPECT_EQ(ProofingOfferQueue().Languages().back(), 1031);
  EXPECT_EQ(shown, 0);

  // Once the file is there, the same call for German goes through to the form, with no new manager
  // needed.
  std::ofstream(folder / "Deutsch.thes", std::ios::binary) << kBom << "froh|1\n(adj)|heiter\n";
  EXPECT_EQ(ShowThesaurusDialog(*manager, u"froh", 1031), u"glad") << "blanks trimmed";
  EXPECT_EQ(shown, 1);
}

}  // namespace
