/*
 * Checks the word lists kept per language: the user's inflection and homophone groups, the ignore
 * and unwanted lists, and the built-in tables unpacked from compressed resources. The fixture
 * swaps the resource lookup and the cache folder for its own and then drops all loaded data, so
 * the next LoadOverusedWordsData builds its tables from what the test has set. Resources and
 * stored user data therefore have to be in place before the first load, or be followed by a reset.
 * After a direct change to the user groups, RebuildCustomIndexes has to run before a lookup.
 */
#include "proofing/OverusedWordsData.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <functional>
#include <map>

#include "base/ProgramOptions.h"
#include "base/WordLists.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t kEnglish = 9;
constexpr int32_t kGerman = 7;

std::string Deflated(std::string_view text) { return DeflateZlibStream(text).value(); }

// The span only points into the string, so the string has to outlive it; the resources live in a
// map of the fixture for that reason.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Hand-made resources and a cache folder of the test's own, for one test.
class OverusedWordsData : public ::testing::Test {
 protected:
  // The old sources are saved before they are replaced, and the reset comes last so that nothing
  // loaded earlier through other sources is reused. The folder carries the test's name and is
  // emptied first, because a cache left by an earlier run would change what a load does.
  void SetUp() override {
    m_saved = OverusedWordsSources();
    m_folder = testsupport::TempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    OverusedWordsSources().resource = [this](std::string_view name) -> std::span<const uint8_t> {
      const auto it = m_resources.find(std::string(name));
      return it == m_resources.end() ? std::span<const uint8_t>() : Bytes(it->second);
    };
    OverusedWordsSources().cacheFolder = [this] { return m_folder; };
    ResetOverusedWordsData();
  }
  // Both replaced sources capture this fixture, so they must not stay in the shared
  // OverusedWordsSources once the test object is gone.
  void TearDown() override {
    ResetOverusedWordsData();
    OverusedWordsSources() = m_saved;
  }
  void SetResource(const std::string& name, std::string_view text) { m_resources[name] = Deflated(text); }
  std::filesystem::path CachePath() const { return m_folder / "infl9.tmp"; }

  testsupport::TScopedOptions<TOverusedWordsOptions> m_options{OverusedWordsOptions()};
  std::map<std::string, std::string> m_resources;
  TOverusedWordsSources m_saved;
  std::filesystem::path m_folder;
};

// Both lookups add to one vector, so the forms from the user's groups come before those from the
// built-in ones.
std::vector<std::string> FormsOf(const TOverusedWords_LangData& data, std::string_view word) {
  std::vector<TNumberedForm> forms;
  LookupInflectedForms(data, word, 0, forms, data.userInflectionIndex, data.userInflections);
  LookupInflectedForms(data, word, 0, forms, data.builtinForms, data.builtinGroups);
  std::vector<std::string> texts;
  for (const TNumberedForm& form : forms) texts.push_back(form.form);
  return texts;
}

}  // namespace

TEST_F(OverusedWordsData, UserGroupsSharingAFormMerge) {
  struct TCase {
    std::vector<std::string> lines;
    std::vector<std::string> groups;
  };
  // Merging joins the lines as they are and keeps doubles: "sing,sang" takes in "sang,sung", and
  // through "sung" also "sung,singing". In the last case "Worse" meets "worse" despite its
  // capital, and the unrelated group between them stays.
  const TCase cases[] = {
      {{"go,went", "went,gone"}, {"go,went,went,gone"}},
      // Each merged line goes and the one after it is still visited.
      {{"sing,sang", "sang,sung", "sung,singing"}, {"sing,sang,sang,sung,sung,singing"}},
      {{"bad,worse", "close,closing", "Worse,worst"}, {"bad,worse,Worse,worst", "close,closing"}},
  };
  for (const TCase& c : cases) {
    TOverusedWords_LangData data(kEnglish);
    data.userInflections = c.lines;
    data.RebuildCustomIndexes();
    EXPECT_EQ(data.userInflections, c.groups);
    // Looks up the first form of the last line, which by now sits inside the first group.
    // "go,went,went,gone" has three commas, so four forms are expected: the group is given once
    // although "went" stands in it twice.
    EXPECT_EQ(FormsOf(data, c.lines.back().substr(0, c.lines.back().find(','))).size(),
              std::count(c.groups[0].begin(), c.groups[0].end(), ',') + 1u);
  }
}

TEST_F(OverusedWordsData, ComparisonsIgnoreCase) {
  // 9 | 0x400 is 0x409, and the data still comes back under 9, so regional variants share one set
  // of lists.
  TOverusedWords_LangData& data = LoadOverusedWordsData(kEnglish | 0x400);
  EXPECT_EQ(data.languageId, kEnglish);
  EXPECT_EQ(data.ignoreList.Texts(),
            (std::vector<std::string>{"a,a", "a,an", "an,an", "as,as", "of,of", "the,the", "to,to"}));
  EXPECT_TRUE(IsIgnoredPair("the", "The", data));
  // The list holds "a,an"; the pair matches in either order. Having both words somewhere in the
  // list is not enough, as "an" with "the" shows.
  EXPECT_TRUE(IsIgnoredPair("an", "a", data));
  EXPECT_FALSE(IsIgnoredPair("an", "the", data));
  EXPECT_TRUE(data.SameText("Word", "wORD"));
  EXPECT_FALSE(LoadOverusedWordsData(kGerman).HoldsUserData());
  EXPECT_TRUE(LoadOverusedWordsData(kGerman).ignoreList.Empty());
  // A repeated load hands out the same object, also after another language was loaded in between,
  // so the reference taken above stays good.
  EXPECT_EQ(&LoadOverusedWordsData(kEnglish), &data);

  // "eye" stands in two groups. Being homophones does not carry over from one group to the next:
  // "I" and "aye" both pair with "eye" but not with each other.
  data.userHomophones = {"I,eye", "allusion,elusion,illusion", "eye,aye"};
  data.RebuildCustomIndexes();
  EXPECT_EQ(data.userHomophones.size(), 3u) << "homophone groups never merge";
  EXPECT_TRUE(IsHomophonePair(data, "Eye", "i", data.userHomophoneIndex));
  EXPECT_TRUE(IsHomophonePair(data, "illusion", "allusion", data.userHomophoneIndex));
  EXPECT_FALSE(IsHomophonePair(data, "I", "aye", data.userHomophoneIndex));
  EXPECT_FALSE(IsHomophonePair(data, "eye", "unknown", data.userHomophoneIndex));
}

TEST_F(OverusedWordsData, ListEntriesAsTheEditorTakesThem) {
  struct TCase {
    std::string_view entry;
    TOverusedList list;
    bool accepted;
  };
  // An ignore entry is a pair, so three words are refused there but accepted as an inflection
  // group. One word alone makes no group, and an empty item spoils an entry whether it stands at
  // the end or in the middle.
  const TCase cases[] = {
      {"problem,problematic", TOverusedList::Ignore, true},
      {"one,two,three", TOverusedList::Ignore, false},
      {"one,two,three", TOverusedList::Inflections, true},
      {"single", TOverusedList::Homophones, false},
      {"walk,", TOverusedList::Inflections, false},
      {"walk,,walked", TOverusedList::Inflections, false},
      {"", TOverusedList::Ignore, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(ValidateListEntry(c.entry, c.list), c.accepted) << c.entry;

  // Blanks around each item go, and empty items with them. "lone , " is left with a single word,
  // which makes no entry, so the whole line is dropped.
  std::vector<std::string> entries = {" walk , walked ", "lone , ", "a ,b,  c"};
  NormalizeListEntries(entries);
  EXPECT_EQ(entries, (std::vector<std::string>{"walk,walked", "a,b,c"}));
}

TEST_F(OverusedWordsData, StoredUserDataRoundTripsPerLanguage) {
  // Inflections, homophones, ignored pairs and unwanted words follow the language in each record;
  // the last two hold one entry per line, parted by CR LF.
  const std::vector<TOverusedWordsRecord> stored = {
      {kGerman, "gehen,ging", "", "", "eigentlich"},
      {kEnglish, "go,went", "I,eye", "a,a\r\nthe,the", "in order to\r\nvery"},
  };
  OverusedWordsOptions().customData = Deflated(EncodeCustomData(stored));
  EXPECT_EQ(OverusedWordsCustomData(), OverusedWordsOptions().customData) << "written back unchanged until taken";

  TOverusedWords_LangData& english = LoadOverusedWordsData(kEnglish);
  EXPECT_EQ(english.userInflections, std::vector<std::string>{"go,went"});
  // The stored ignore list replaces the seven pairs English starts with and is not added to them.
  EXPECT_EQ(english.ignoreList.Texts(), (std::vector<std::string>{"a,a", "the,the"}));
  EXPECT_EQ(english.unwantedList.Texts(), (std::vector<std::string>{"in order to", "very"}));
  EXPECT_EQ(FormsOf(english, "Went"), (std::vector<std::string>{"go", "went"}));
  EXPECT_EQ(LoadOverusedWordsData(kGerman).unwantedList.Texts(), std::vector<std::string>{"eigentlich"});

  // Compared as decoded records, not as compressed bytes. German still comes first although
  // English was loaded first.
  const std::optional<std::string> written = InflateZlibStream(Bytes(OverusedWordsCustomData()));
  ASSERT_TRUE(written);
  EXPECT_EQ(DecodeCustomData(*written), stored);

  // A language whose lists are all as they started is not written.
  ResetOverusedWordsData();
  // The reset above would be of no use if the stored lists stayed, since the next load would take
  // them again. English does start with seven ignored pairs, but these count as unchanged and
  // leave nothing to write.
  OverusedWordsOptions().customData.clear();
  (void)LoadOverusedWordsData(kEnglish);
  (void)LoadOverusedWordsData(kGerman);
  EXPECT_EQ(OverusedWordsCustomData(), "");
}

TEST_F(OverusedWordsData, DamagedUserDataKeepsTheRecordsBeforeTheDamage) {
  const std::string good = EncodeCustomData({{kGerman, "", "", "", "doch"}});
  std::string overlong = EncodeCustomData({{kEnglish, "", "", "", "very"}});
  // "very" fills the last four bytes, so the byte eight from the end is the first of the four that
  // hold its length.
  overlong[overlong.size() - 8] = '\x7F';  // the unwanted list's length runs past the end
  const std::vector<TOverusedWordsRecord> kept = {{kGerman, "", "", "", "doch"}};
  EXPECT_EQ(DecodeCustomData(good + overlong), kept);
  EXPECT_EQ(DecodeCustomData(good + "\x09\x00"), kept);
  EXPECT_TRUE(DecodeCustomData(overlong.substr(0, 6)).empty());

  // Data that cannot be unpacked counts as none at all, so English falls back to its seven
  // starting pairs.
  OverusedWordsOptions().customData = "not a zlib stream";
  EXPECT_TRUE(LoadOverusedWordsData(kEnglish).unwantedList.Empty());
  EXPECT_EQ(LoadOverusedWordsData(kEnglish).ignoreList.Size(), 7u);
}

TEST_F(OverusedWordsData, BuiltInTablesAreFrontCodedAcrossLines) {
  // "\x11" takes four characters of the item before it, also from the line before.
  SetResource("INFLECTEDFORMS_9", "bad,worse,worst\n\x11t,\x12s\nwalk,\x11" "ed,\x11ing");
  // \x13 takes six characters, so all of "except" is kept and "s" makes it "excepts".
  SetResource("HOMOPHONES_9", "accept,accepts,except,\x13s");
  TOverusedWords_LangData& data = LoadOverusedWordsData(kEnglish);
  EXPECT_EQ(data.builtinGroups, (std::vector<std::string>{"bad,worse,worst", "worst,worsts", "walk,walked,walking"}));
  EXPECT_EQ(FormsOf(data, "WALKED"), (std::vector<std::string>{"walk", "walked", "walking"}));
  EXPECT_TRUE(IsHomophonePair(data, "accepts", "excepts", data.builtinHomophones));
  EXPECT_FALSE(IsHomophonePair(data, "accept", "walk", data.builtinHomophones));
  // Only the inflected forms are cached on disk; the homophones are unpacked anew.
  EXPECT_FALSE(std::filesystem::exists(m_folder / "homo9.tmp"));
}

TEST_F(OverusedWordsData, CacheIsWrittenOnceAndReadAfter) {
  SetResource("INFLECTEDFORMS_9", "go,went,gone\nbe,was,were");
  (void)LoadOverusedWordsData(kEnglish);
  ASSERT_TRUE(std::filesystem::exists(CachePath()));

  // A cache made for this resource is taken as it is: its own forms show it was read.
  const uint32_t crc = [&] {
    // The checksum that ties a cache to its resource is taken over the compressed bytes, as the
    // resource lookup returns them.
    const std::string& resource = m_resources["INFLECTEDFORMS_9"];
    return static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), Bytes(resource).data(), resource.size()));
  }();
  TWordIndex index(kEnglish);
  index.Append("cached", 0);
  index.Append("forms", 0);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next load opens it.
  std::ofstream(CachePath(), std::ios::binary | std::ios::trunc)
      << Deflated(EncodeWordListCache(crc, {"cached,forms"}, index));
  ResetOverusedWordsData();
  EXPECT_EQ(LoadOverusedWordsData(kEnglish).builtinGroups, std::vector<std::string>{"cached,forms"});

  struct TCase {
    std::string name;
    std::function<void()> damage;
  };
  // Each pass leaves a good cache behind for the next one to damage. The last case is a
  // well-formed cache whose checksum is one off, so only that comparison can turn it down.
  const TCase cases[] = {
      {"deleted", [&] { std::filesystem::remove(CachePath()); }},
      {"empty", [&] { std::ofstream(CachePath(), std::ios::trunc); }},
      {"not zlib", [&] { std::ofstream(CachePath(), std::ios::trunc) << "garbage"; }},
      {"four bytes", [&] { std::ofstream(CachePath(), std::ios::trunc) << Deflated(std::string(4, '\0')); }},
      {"cut short", [&] { std::ofstream(CachePath(), std::ios::trunc) << Deflated(EncodeWordListCache(crc, {"go,went"}, index).substr(0, 20)); }},
      {"other resource", [&] { std::ofstream(CachePath(), std::ios::trunc) << Deflated(EncodeWordListCache(crc + 1, {"x,y"}, index)); }},
  };
  for (const TCase& c : cases) {
    c.damage();
    ResetOverusedWordsData();
    EXPECT_EQ(LoadOverusedWordsData(kEnglish).builtinGroups, (std::vector<std::string>{"go,went,gone", "be,was,were"}))
        << c.name;
    std::vector<std::string> groups;
    TWordIndex reread(kEnglish);
    const std::vector<uint8_t> file = [&] {
      std::ifstream in(CachePath(), std::ios::binary);
      return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    // A file that does not unpack becomes an empty string, which the decoder refuses, so the
    // failure is reported under the case's name. Two groups of three forms make the six index
    // entries.
    EXPECT_TRUE(DecodeWordListCache(InflateZlibStream(file).value_or(""), crc, groups, reread)) << c.name;
    EXPECT_EQ(reread.Size(), 6u) << c.name;
  }
}

TEST_F(OverusedWordsData, MissingResourcesGiveEmptyTables) {
  TOverusedWords_LangData& data = LoadOverusedWordsData(kEnglish);
  EXPECT_TRUE(data.builtinGroups.empty());
  EXPECT_TRUE(data.builtinForms.Empty());
  EXPECT_TRUE(data.builtinHomophones.Empty());
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

TEST(OverusedWordsCache, LengthsPastTheEndAreRefused) {
  TWordIndex index(kEnglish);
  index.Append("go", 0);
  const std::string good = EncodeWordListCache(5, {"go,went"}, index);
  std::vector<std::string> groups;
  TWordIndex read(kEnglish);
  ASSERT_TRUE(DecodeWordListCache(good, 5, groups, read));
  // Every shorter length is tried, down to nothing. The full decode above filled both outputs, so
  // the check also shows that a refused cache leaves them empty and not holding older data.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(DecodeWordListCache(good.substr(0, cut), 5, groups, read)) << cut;
    EXPECT_TRUE(groups.empty() && read.Empty());
  }
  std::string wrongGroup = good;
  wrongGroup[wrongGroup.size() - 4] = 1;  // the form points past the group lines
  EXPECT_FALSE(DecodeWordListCache(wrongGroup, 5, groups, read));
  std::string hugeCount = good;
  hugeCount[7] = '\x7F';
  EXPECT_FALSE(DecodeWordListCache(hugeCount, 5, groups, read));
}
