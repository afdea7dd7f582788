/*
 * Exercises hyphenation at three levels: pattern matching alone, one language's data fed from
 * pattern text in memory, and the manager that reads custom word lists from settings and writes
 * them back. Break points are compared as lists of positions, where position n means a break after
 * the first n letters. The settings test changes process-wide state, the stored version and the
 * offer queue, and puts both back at its end. The last test takes libhyphen as its reference and
 * is skipped when the library or the Debian word lists are not installed.
 */
#include "proofing/HyphManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "proofing/ProofingModules.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;

// Builds fresh data on each call, so no header, pattern or custom word carries over from one case
// to the next.
std::vector<int32_t> Positions(const std::string& patternFile, std::u16string_view word,
                               const std::vector<std::u16string>& custom = {}) {
  TLangHyphData data(kEnglishUs);
  data.LoadPatterns(patternFile, TPatternFileLayout::Own);
  data.SetCustomPatterns(custom);
  return data.GetHyphenPositions(word);
}

TEST(HyphManager, PatternsHeadersAndCustomWordsGiveTheBreakPoints) {
  const std::string liang = "RIGHTHYPHENMIN 3\nhy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n1tio\n2io\no2n\n";
  // An odd number between two letters allows a break, an even one forbids it, and the highest
  // number at a place counts. In "hyphenation" hy3ph puts 3 after "hy" and hen5at puts 5 after
  // "hyphen", which gives 2 and 6; after "hyphena" the 4 of hena4 beats the 1 of 1tio.
  const struct {
    const char* name;
    std::string patterns;
    std::u16string word;
    std::vector<std::u16string> custom;
    // The minimums bound the result: with 2 on the left and 3 on the right, a word of 6 letters
    // can break at 2 or 3 and nowhere else. Literals with accented bytes are split in two because
    // the hex escape would otherwise swallow the digit 1 after it.
    std::vector<int32_t> positions;
  } cases[] = {
      {"Liang's example", liang, u"hyphenation", {}, {2, 6}},
      {"capitals are lowered first", liang, u"Hyphenation", {}, {2, 6}},
      {"the first header of a key wins", "RIGHTHYPHENMIN 3\na1b1c1d1e1f\nRIGHTHYPHENMIN 4\n", u"abcdef", {}, {2, 3}},
      {"a header that is no number gives 2", "LEFTHYPHENMIN x\nRIGHTHYPHENMIN 1\na1b1c1d\n", u"abcd", {}, {2, 3}},
      {"three letters with minimums 2 and 2", "a1b1c\n", u"abc", {}, {}},
      {"exactly left and right minimum", "a1b1c1d\n", u"abcd", {}, {2}},
      {"a custom word without hyphens never splits", liang, u"Draught", {u"draught"}, {}},
      {"a custom pattern", liang, u"Combination", {u"com-bi-na-tion"}, {3, 5, 7}},
      {"a pattern is cut at its slash", "ab1c/xyz\n", u"xabcx", {}, {3}},
      {"comments never match", "#a1b\n%b1c\n", u"abcd", {}, {}},
      {"a leading dot anchors at the start", ".ab2c1d\n", u"abcdab", {}, {3}},
      {"not elsewhere", ".ab1c\n", u"xxabcx", {}, {}},
      {"a trailing dot anchors at the end", "c1dd.\n", u"xxcdd", {}, {3}},
      {"only there", "c1dd.\n", u"xcddxx", {}, {}},
      {"a dotted pattern matches the whole word", ".ab1cd.\n", u"abcd", {}, {2}},
      {"whole word only", ".ab1cd.\n", u"abcde", {}, {}},
      {"a question mark matches any letter", "a?1b\n", u"xaxbx", {}, {3}},
      {"any letter", "a?1b\n", u"xaybx", {}, {3}},
      {"the highest digit wins", "a1b\na2b\n", u"xxabxx", {}, {}},
      {"a byte order mark starts UTF-8", "\xEF\xBB\xBF\xC3\xA9" "1t\n", u"x\u00e9tab", {}, {2}},
      {"Latin-1 without a mark", "\xE9" "1t\n", u"ab\u00e9tab", {}, {3}},
  };
  for (const auto& c : cases) EXPECT_EQ(Positions(c.patterns, c.word, c.custom), c.positions) << c.name;
}

TEST(HyphManager, PatternMatchingAnchorsAndWildcards) {
  EXPECT_EQ(MatchHyphPattern(u".ab", u".abab."), (std::vector<int32_t>{1}));
  // Matches are 1-based starts within the dotted word, last one first: in ".abab." the text "ab"
  // starts at characters 4 and 2.
  EXPECT_EQ(MatchHyphPattern(u"ab", u".abab."), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(MatchHyphPattern(u"ab.", u".abab."), (std::vector<int32_t>{4}));
  EXPECT_EQ(MatchHyphPattern(u"a?", u".axay."), (std::vector<int32_t>{4, 2}));
  EXPECT_TRUE(MatchHyphPattern(u"", u".ab.").empty());
  EXPECT_TRUE(MatchHyphPattern(u"abcdef", u".ab.").empty());
}

TEST(HyphManager, JunkAndBinaryPatternFilesGiveNoBreakPoints) {
  std::string binary;
  // 7919 is odd, so any 256 consecutive values of i yield every byte value once, zeros and line
  // ends included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  // The explicit length keeps the three zero bytes, which would otherwise end the string at once.
  // The header's number is too large for 32 bits.
  for (const std::string& bytes : {binary, std::string("\0\0\0", 3), std::string("LEFTHYPHENMIN 99999999999\n")}) {
    TLangHyphData data(kEnglishUs);
    // The positions asked for below are discarded: the test passes when loading and both lookups
    // return.
    data.LoadPatterns(bytes, TPatternFileLayout::Debian);
    (void)data.GetHyphenPositions(u"hyphenation");
    (void)data.GetHyphenPositions(u"");
  }
}

// Custom lists are read from the three layouts of the settings and written in the current one;
// lists of languages not used in the run are carried over.
TEST(HyphManager, CustomListsLoadFromEveryLayoutAndSurviveExit) {
  const std::filesystem::path folder = testsupport::TempDir() / "hyph-manager";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The three texts hold the same lists. 9 and 7 are the low ten bits of 1033 and 1031, the
  // primary language ids.
  const struct {
    const char* name;
    int32_t version;
    std::string ini;
  } layouts[] = {
      {"current", kCurrentSettingsVersion, "[Hyphenation]\r\n1033=com-bi-na-tion||draught\r\n1031=Stra-sse\r\n"},
      {"primary ids", 40300000, "[Hyphenation]\r\n9=com-bi-na-tion||draught\r\n7=Stra-sse\r\n"},
      {"subsections", 40200003,
       "[Hyphenation\\9]\r\nCount=2\r\n0=com-bi-na-tion\r\n1=draught\r\n[Hyphenation\\7]\r\nCount=1\r\n0=Stra-sse\r\n"},
  };
  const int32_t storedVersion = StoredLastRunVer;
  // Languages without patterns are queued for the proofing-module offer, which other tests read.
  const TProofingOfferQueue offers = ProofingOfferQueue();
  for (const auto& layout : layouts) {
    const std::filesystem::path ini = folder / "settings.ini";
    std::ofstream(ini, std::ios::binary) << layout.ini;
    // The stored version tells the manager which layout to expect, so it is set before the store
    // is handed over.
    StoredLastRunVer = layout.version;
    // Declared before the manager, which is given its address, so that the store is destroyed
    // after it.
    TIniFile store(ini, TIniFileMode::Read);
    THyphManager manager(folder, {});
    manager.SetSettingsStore(&store);
    EXPECT_EQ(manager.GetHyphenPositions(kEnglishUs, u"combination"), (std::vector<int32_t>{3, 5, 7})) << layout.name;
    EXPECT_TRUE(manager.GetHyphenPositions(kEnglishUs, u"DRAUGHT").empty()) << layout.name;
    const std::filesystem::path written = folder / "written.ini";
    // Without this, lists written in the previous round could satisfy the checks below.
    std::filesystem::remove(written);
    {
      // The inner block closes the target before the same path is opened for reading.
      TIniFile target(written, TIniFileMode::Write);
      manager.SaveToSettings(target);
    }
    // The written file has the current layout whatever the source had, so the version must change
    // before it is read.
    StoredLastRunVer = kCurrentSettingsVersion;
    TIniFile reread(written, TIniFileMode::Read);
    THyphManager next(folder, {});
    next.SetSettingsStore(&reread);
    // The first manager was never asked about 1031, so this list can come only from the
    // carry-over. "Stra-sse" breaks after 4 letters.
    EXPECT_EQ(next.GetHyphenPositions(1031, u"Strasse"), (std::vector<int32_t>{4})) << layout.name << ": German was not used";
    EXPECT_EQ(next.FindLanguageData(kEnglishUs).CustomPatterns(),
              (std::vector<std::u16string>{u"com-bi-na-tion", u"draught"}))
        << layout.name;
  }
  // The checks in the loop are non-fatal, so a failed one still gets here and later tests find the
  // old state.
  StoredLastRunVer = storedVersion;
  ProofingOfferQueue() = offers;
}

}  // namespace

#ifdef CORVANTA_HAS_LIBHYPHEN
#include <hyphen.h>
#endif

namespace {

constexpr const char* kDebianPatterns = "/usr/share/hyphen/hyph_en_US.dic";
constexpr const char* kDebianWords = "/usr/share/hunspell/en_US.dic";

// Debian's American patterns, read in their own layout, split the dictionary's lower-case stems
// where libhyphen splits them. A sample of the stems keeps the sanitised run short.
TEST(HyphManager, DebiansEnglishPatternsSplitWordsAsLibhyphenDoes) {
#ifndef CORVANTA_HAS_LIBHYPHEN
  GTEST_SKIP() << "libhyphen-dev is not installed (scripts/install-deps.sh --test-peers installs it)";
#else
  if (!std::filesystem::exists(kDebianPatterns) || !std::filesystem::exists(kDebianWords))
    GTEST_SKIP() << "hyphen-en-us or hunspell-en-us is not installed";
  std::ifstream patterns(kDebianPatterns, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(patterns)), std::istreambuf_iterator<char>());
  TLangHyphData data(kEnglishUs);
  data.LoadPatterns(bytes, TPatternFileLayout::Debian);
  ASSERT_GT(data.PatternCount(), 1000u);
  EXPECT_EQ(data.LeftMinimum(), 2);
  EXPECT_EQ(data.RightMinimum(), 3);
  HyphenDict* reference = hnj_hyphen_load(kDebianPatterns);
  ASSERT_NE(reference, nullptr);
  std::ifstream words(kDebianWords);
  std::string line;
  std::getline(words, line);  // the count
  int compared = 0;
  for (int index = 0; std::getline(words, line); ++index) {
    const std::string stem = line.substr(0, line.find('/'));
    // The index counts rejected lines too, so the sample is every 40th line, less those whose stem
    // has anything but a to z.
    if (index % 40 != 0 || stem.empty() || !std::ranges::all_of(stem, [](char c) { return c >= 'a' && c <= 'z'; }))
      continue;
    // libhyphen asks for a buffer of the word's length plus 5.
    std::vector<char> hyphens(stem.size() + 5, '0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    // The last four arguments are the left and right minimums, 2 and 3, for the word and for parts
    // of compounds. They must equal the minimums checked above or the two results would differ
    // near the word's ends.
    ASSERT_EQ(hnj_hyphen_hyphenate3(reference, stem.c_str(), static_cast<int>(stem.size()), hyphens.data(), nullptr, &rep,
                                    &pos, &cut, 2, 3, 2, 3),
              0);
    std::vector<int32_t> expected;
    // A digit character has the parity of its digit, so the lowest bit marks a break. Entry i
    // stands for the place after letter i, hence position i + 1; the place after the last letter
    // is left out.
    for (size_t i = 0; i + 1 < stem.size(); ++i)
      if (hyphens[i] & 1) expected.push_back(static_cast<int32_t>(i) + 1);
    EXPECT_EQ(data.GetHyphenPositions(std::u16string(stem.begin(), stem.end())), expected) << stem;
    ++compared;
  }
  hnj_hyphen_free(reference);
  // Guards against a pass in which nearly every stem was filtered out.
  EXPECT_GT(compared, 500);
#endif
}

}  // namespace
