/*
 * Checks how word lists are read, searched and written, both in the compressed fixed form and as
 * plain text. The fixed-form tests build an image in memory, with EncodeZlx from words or with
 * ZlxImage from a hand-written stream whose word count and block size can be set apart from what
 * it holds. ReadFixed decodes the image, and the words and the ranges from Find are compared. The
 * text tests feed bytes to ReadText, or go through AddWord and Save and compare the bytes of the
 * file.
 */
#include "proofing/SpellcheckLexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "proofing/LanguageCodePage.h"
#include "proofing/ZlxEncoder.h"
#include "tests/proofing/DebianEnglishStems.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kRussian = 1049;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::string> WordsOf(const TSpellcheckLexicon& lexicon) {
  std::vector<std::string> words;
  for (size_t i = 0; i < lexicon.WordCount(); ++i) words.emplace_back(lexicon.Word(i));
  return words;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FixedLexicon, DebianEnglishStemsDecodeToTheirSourceWords) {
  std::vector<std::string> stems = testsupport::DebianEnglishStems();
  if (stems.empty()) GTEST_SKIP() << "Debian's en_US dictionary is not installed (hunspell-en-us)";
  const auto lexicon = TSpellcheckLexicon::ReadFixed(EncodeZlx(stems, kEnglishUs), "en.zlx");
  std::vector<std::string> decoded = WordsOf(*lexicon);
  ASSERT_EQ(decoded.size(), stems.size());
  // The list holds its words in the case-blind order of its language, each found by lookup.
  const TLanguageCodePage& page = lexicon->CodePage();
  for (size_t i = 1; i < decoded.size(); ++i) ASSERT_LE(page.CompareIgnoringCase(decoded[i - 1], decoded[i]), 0);
  // Looks up one word in 97. Find returns a half-open range that spellings differing in case
  // share, so the test asks that i lies inside it, not that it comes first.
  for (size_t i = 0; i < decoded.size(); i += 97) {
    const TLexiconRange range = lexicon->Find(decoded[i]);
    ASSERT_TRUE(range.first <= i && i < range.last) << decoded[i];
  }
  // The decoded words stand in case-blind order and stems in byte order, so without this sort the
  // same words could compare unequal.
  std::sort(decoded.begin(), decoded.end());
  EXPECT_EQ(decoded, stems);
}

TEST(FixedLexicon, ZeroBeforeTheEndFlipsTheFirstLettersCase) {
  // "Apple", then four letters of it, "e", 0: the same word with a small first letter.
  const std::string stream = std::string("Apple\x7F") + "\x04" + "e" + '\0' + "\x7F" + "\x02" + "ricot\x7F";
  // The numbers count decoded words: Apple, apple and apricot with a closing byte each take 6 + 6
  // + 8 = 20 bytes. The last entry borrows two letters from the word before it as it stands after
  // the case flip, so it begins with "ap" and not "Ap".
  const auto lexicon = TSpellcheckLexicon::ReadFixed(ZlxImage(stream, 3, 20, kEnglishUs), "a.zlx");
  EXPECT_EQ(WordsOf(*lexicon), (std::vector<std::string>{"Apple", "apple", "apricot"}));
  // Both spellings lie in the range searched for either case of the first letter.
  const TLexiconRange range = lexicon->Find("APPLE");
  EXPECT_EQ(range.last - range.first, 2u);

  const std::vector<std::string> words{"Polish", "polish", "Paris", "pa", "2nd"};
  const auto encoded = TSpellcheckLexicon::ReadFixed(EncodeZlx(words, kEnglishUs), "b.zlx");
  std::vector<std::string> decoded = WordsOf(*encoded);
  std::sort(decoded.begin(), decoded.end());
  EXPECT_EQ(decoded, (std::vector<std::string>{"2nd", "Paris", "Polish", "pa", "polish"}));
}

TEST(FixedLexicon, TabsSplitKnownMisspellingsFromTheirReplacements) {
  const auto lexicon = TSpellcheckLexicon::ReadFixed(
      EncodeZlx({"teh\tthe", "recieve\treceive\trecipe", "the"}, kEnglishUs,
                             TZlxTabs::Replacements),
      "r.zlx");
  const TLexiconRange teh = lexicon->Find("teh");
  ASSERT_EQ(teh.last - teh.first, 1u);
  EXPECT_EQ(lexicon->Word(teh.first), "teh");
  EXPECT_EQ(lexicon->Replacements(teh.first), (std::vector<std::string_view>{"the"}));
  const TLexiconRange recieve = lexicon->Find("Recieve");
  ASSERT_FALSE(recieve.empty());
  EXPECT_EQ(lexicon->Replacements(recieve.first), (std::vector<std::string_view>{"receive", "recipe"}));
  const TLexiconRange the = lexicon->Find("the");
  ASSERT_FALSE(the.empty());
  EXPECT_FALSE(lexicon->HasReplacements(the.first));
}

TEST(FixedLexicon, OnlyTwentyFourBytesWithTheMagicMakeAFixedImage) {
  const std::vector<uint8_t> image = EncodeZlx({"word"}, kEnglishUs);
  EXPECT_TRUE(TSpellcheckLexicon::IsFixedImage(image));
  EXPECT_FALSE(TSpellcheckLexicon::IsFixedImage(std::span(image).first(23)));
  std::vector<uint8_t> otherMagic = image;
  otherMagic[3] ^= 1;
  EXPECT_FALSE(TSpellcheckLexicon::IsFixedImage(otherMagic));
}

TEST(FixedLexicon, DamagedFilesAreRefusedWithoutReadingOrWritingOutOfBounds) {
  // The literal is split after \x02 because a hex escape takes in the hex digits that follow it:
  // "\x02d" would be one character.
  const std::string good = "abc\x7F\x02" "d\x7F";  // "abc", "abd": 8 bytes of block
  std::vector<uint8_t> damagedZlib = ZlxImage(good, 2, 8, kEnglishUs);
  damagedZlib.resize(damagedZlib.size() - 3);
  std::vector<uint8_t> corruptZlib = ZlxImage(good, 2, 8, kEnglishUs);
  // Byte 24 is the first after the header, so the header stays valid and the damage is met when
  // the zlib data is expanded.
  corruptZlib[24] ^= 0xFF;
  std::vector<uint8_t> longerStream = ZlxImage(good, 2, 8, kEnglishUs);
  longerStream[8] = 0xFF;  // claims far more than the file can expand to
  longerStream[11] = 0x7F;
  // The two words need 4 + 4 = 8 bytes of block, so the first two cases lower one number at a
  // time: a count of 1, then a block of 7. The "0 inside a word" case passes the length 4 because
  // the string would otherwise end at its zero.
  const struct {
    const char* name;
    std::vector<uint8_t> image;
  } cases[] = {
      {"more words than counted", ZlxImage(good, 1, 8, kEnglishUs)},
      {"block smaller than the words", ZlxImage(good, 2, 7, kEnglishUs)},
      {"prefix longer than the last word", ZlxImage("abc\x7F\x04" "d\x7F", 2, 9, kEnglishUs)},
      {"unterminated word", ZlxImage("abc\x7F\x02" "d", 2, 8, kEnglishUs)},
      {"word without its own byte", ZlxImage("abc\x7F\x02\x7F", 2, 8, kEnglishUs)},
      {"0 inside a word", ZlxImage(std::string("a\0c\x7F", 4), 1, 4, kEnglishUs)},
      {"truncated zlib", damagedZlib},
      {"corrupt zlib", corruptZlib},
      {"stream larger than the file allows", longerStream},
  };
  for (const auto& [name, image] : cases) {
    EXPECT_THROW(TSpellcheckLexicon::ReadFixed(image, "x.zlx"), ELexiconDamaged) << name;
  }
  // A header that counts more words than the stream holds is read with the words there are.
  const auto fewer = TSpellcheckLexicon::ReadFixed(ZlxImage(good, 5, 100, kEnglishUs), "x.zlx");
  EXPECT_EQ(WordsOf(*fewer), (std::vector<std::string>{"abc", "abd"}));
}

// After the mark, C3 A9 is read as UTF-8 and kept as the code page's single byte E9. The words
// come out sorted whatever their order in the file.
TEST(TextLexicon, ReadsUtf8AfterAMarkElseTheLanguagesCodePageAndDropsComments) {
  const auto utf8 = TSpellcheckLexicon::ReadText(Bytes("\xEF\xBB\xBF" "zeta\r\ncaf\xC3\xA9\r\n# note\r\n\r\n;x\r\nAlpha"),
                                                 kEnglishUs, "u.tlx");
  EXPECT_EQ(WordsOf(*utf8), (std::vector<std::string>{"Alpha", "caf\xE9", "zeta"}));
  EXPECT_TRUE(utf8->Changed());

  const auto cyrillic = TSpellcheckLexicon::ReadText(Bytes("\xE4\xEE\xEC\r\n\xE0\xE1"), kRussian, "r.tlx");
  EXPECT_EQ(WordsOf(*cyrillic), (std::vector<std::string>{"\xE0\xE1", "\xE4\xEE\xEC"}));
  // The two words were out of order in the input, yet the lexicon is not marked changed: sorting
  // on reading does not by itself call for a save.
  EXPECT_FALSE(cyrillic->Changed());
  // The text form is UTF-8 with a mark although the input was in the Russian code page, and no
  // line end follows the last word.
  EXPECT_EQ(cyrillic->TextFileBytes(), "\xEF\xBB\xBF\xD0\xB0\xD0\xB1\r\n\xD0\xB4\xD0\xBE\xD0\xBC");

  // The explicit length 5 keeps the zero and what follows it; from the bare literal the view would
  // stop after "ab".
  EXPECT_THROW(TSpellcheckLexicon::ReadText(Bytes(std::string_view("ab\0cd", 5)), kEnglishUs, "j.tlx"), ELexiconDamaged);
}

TEST(TextLexicon, WritesAMarkOnlyBeyondAsciiAndKeepsTheFileWhenSavingFails) {
  const std::filesystem::path path = testsupport::TempDir() / "user.tlx";
  auto lexicon = TSpellcheckLexicon::MakeText(kEnglishUs, path);
  EXPECT_TRUE(lexicon->AddWord("zebra"));
  EXPECT_TRUE(lexicon->AddWord("Apple"));
  EXPECT_FALSE(lexicon->AddWord("Apple"));
  ASSERT_TRUE(lexicon->Save());
  EXPECT_EQ(ReadFile(path), "Apple\r\nzebra");
  EXPECT_FALSE(lexicon->Changed());

  lexicon->AddWord("na\xEFve");
  ASSERT_TRUE(lexicon->Save());
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF" "Apple\r\nna\xC3\xAFve\r\nzebra");

  // A save that cannot write leaves the lexicon changed for the next attempt.
  auto unsaved = TSpellcheckLexicon::MakeText(kEnglishUs, testsupport::TempDir() / "no-such-folder" / "user.tlx");
  unsaved->AddWord("word");
  EXPECT_FALSE(unsaved->Save());
  EXPECT_TRUE(unsaved->Changed());
}

}  // namespace
