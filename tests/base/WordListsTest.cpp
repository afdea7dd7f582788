/*
 * Tests the path a word list takes from resource to memory: inflate the zlib stream, split it into
 * lines, expand the front coding. Loading and expanding are separate calls, so a coded list is
 * only readable after ExpandFrontCoding has run on it. Unknown names and damaged streams give an
 * empty result instead of an error.
 */
#include "base/WordLists.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "resources/Resources.h"

TEST(WordLists, FrontCodingExpandsBothParts) {
  std::vector<std::string> list = {"--\t\xE2\x80\x93 ", "-x\t\x10", "abc", "\x0Ex", "a\tb", "\x0E"
                                   "c", "\x1F" "long"};
  // A leading code from 14 to 31 copies code - 13 units from the same tab-separated part of the
  // line before: 14 copies one, 16 three, 31 eighteen. Lines are expanded in order, since each may
  // build on the one just expanded.
  ExpandFrontCoding(list);
  EXPECT_EQ(list[1], "-x\t\xE2\x80\x93");  // code 16 copies three bytes: the en dash alone
  EXPECT_EQ(list[3], "ax");
  EXPECT_EQ(list[5], "ac");  // no tab: only the first part, from the line before
  EXPECT_EQ(list[6], "aclong");  // a copy longer than the part copies what is there

  std::vector<std::u16string> wide = {u"abc\tdef", u"\x0F" u"x\t\x0E" u"y"};
  ExpandFrontCoding(wide);
  EXPECT_EQ(wide[1], u"abx\tdy");
  // The first line has nothing before it to copy from, so its code stays in place.
  std::vector<std::string> single = {"\x0Fx"};
  ExpandFrontCoding(single);
  EXPECT_EQ(single[0], "\x0Fx");
}

TEST(WordLists, ResourcesLoadPlainAndZipped) {
  std::vector<std::string> list;
  LoadFromTxtResource(list, "ORDINALS_9");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], "1st");

  LoadFromZippedTxtResource(list, "RPLCTXT_9");
  ExpandFrontCoding(list);
  EXPECT_NE(std::find(list.begin(), list.end(), "recieve\treceive"), list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), "recieved\treceived"), list.end());

  LoadFromZippedTxtResource(list, "CAPSENTEX_7");
  ExpandFrontCoding(list);
  EXPECT_NE(std::find(list.begin(), list.end(), "z.B."), list.end());

  // The list still holds the previous resource here, so an unknown name must also clear it.
  LoadFromZippedTxtResource(list, "RPLCTXT_99");
  EXPECT_TRUE(list.empty());
  LoadFromTxtResource(list, "NOSUCHLIST");
  EXPECT_TRUE(list.empty());
  for (const char* name : {"CAPSENTEX_9", "CAPSENTEX_10", "CAPSENTEX_12", "HOMOPHONES_9", "INFLECTEDFORMS_9",
                           "PRIORITYWORDS_9", "RPLCTXT_7", "RPLCTXT_10", "RPLCTXT_12", "RPLCTXT_DEF"}) {
    LoadFromZippedTxtResource(list, name);
    EXPECT_FALSE(list.empty()) << name;
  }
}

TEST(WordLists, DamagedStreamsGiveNothing) {
  const std::string text = "one\r\ntwo\rthree\n";
  // All three kinds of line break end a line, and the final one adds no empty line.
  EXPECT_EQ(SplitTextLines(text), (std::vector<std::string>{"one", "two", "three"}));
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> packed(size);
  ASSERT_EQ(compress(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  packed.resize(size);
  EXPECT_EQ(InflateZlibStream(packed), text);
  // The limit is inclusive: exactly the text's size passes, one byte less fails.
  EXPECT_EQ(InflateZlibStream(packed, text.size()), text);
  EXPECT_FALSE(InflateZlibStream(packed, text.size() - 1).has_value());
  // The three missing bytes belong to the four-byte checksum at the end. All the text could be
  // unpacked, yet the stream is refused.
  EXPECT_FALSE(InflateZlibStream(std::span(packed).first(packed.size() - 3)).has_value());
  // Flips the first byte after the two-byte zlib header, so the damage hits the compressed data
  // itself.
  packed[2] ^= 0xFF;
  EXPECT_FALSE(InflateZlibStream(packed).has_value());
}
