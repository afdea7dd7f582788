/*
 * Checks the RTF word scanner, the sorted keyword table behind the lookup, and the two hex
 * decoders. Text goes through the scanner into a token, and the token answers every later
 * question: its keyword, the length of its parameter, its value and its meaning as a switch. The
 * hex tests call their decoders directly and check how many bytes were taken as well as the
 * result, because a caller has to go on from exactly that place.
 */
#include "formats/rtf/RtfKeywords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The scanner's own answer is dropped, so a text that ends right after its digits, such as
// "trwWidth0", still gives a token to look up.
TRtfToken Scan(std::string_view text) {
  TRtfToken token;
  ScanRtfControlWord(Bytes(text), Bytes(text) + text.size(), token);
  return token;
}

TEST(RtfKeywordsTest, TableIsSortedByByteValueAndEveryWordIsFound) {
  for (int k = 0; k < kRtfKeywordCount; ++k) {
    const std::string_view word = RtfKeywordName(k);
    if (k > 0) {
      // Strictly less, so a duplicate word fails as well as one out of order.
      EXPECT_LT(RtfKeywordName(k - 1), word) << word;
    }
    // "private1" only exists for the writer: its digit scans as a parameter.
    if (word.back() >= '0' && word.back() <= '9') continue;
    // The space ends the word; without it the scanner would take the word as cut off by the end of
    // the bytes.
    const std::string text = std::string(word) + " ";
    EXPECT_EQ(LookupRtfKeyword(Scan(text)), k) << word;
  }
  EXPECT_EQ(RtfKeywordName(kwZoridavuro), "zoridavuro");
  // Checking the last word as well as one from the middle catches names and constants that have
  // slipped against each other.
  EXPECT_EQ(kwZoridavuro, kRtfKeywordCount - 1);
  EXPECT_EQ(RtfKeywordName(kwPar), "par");
}

TEST(RtfKeywordsTest, LookupFoldsCaseAndRejectsUnknownWords) {
  EXPECT_EQ(LookupRtfKeyword(Scan("B ")), kwB);
  EXPECT_EQ(LookupRtfKeyword(Scan("trwWidth0")), kwTrwwidth);
  EXPECT_EQ(LookupRtfKeyword(Scan("rtf1")), kNoRtfKeyword);
  EXPECT_EQ(LookupRtfKeyword(Scan("ansi ")), kNoRtfKeyword);
  EXPECT_EQ(LookupRtfKeyword(Scan("brdrabcdefghijklmnop ")), kNoRtfKeyword);
  EXPECT_EQ(LookupRtfKeyword(Scan("zz ")), kNoRtfKeyword);
}

TEST(RtfKeywordsTest, ScannerTakesParameterAndOneSpace) {
  struct Case {
    std::string_view text;
    // Bytes of the word, its parameter and one space: "li-720 " is 2 + 4 + 1 = 7.
    int length;
    // The minus sign counts, so "-720" is 4; 0 means there is no parameter.
    int paramLength;
    int32_t value;
    // The word read as a switch: a bare "b" is 1, "b0" is 0, and any other parameter is passed on
    // as it is.
    int32_t flag;
  };
  // The last row overflows 32 bits and wraps: 99999999999 less 23 times 4294967296 is 1215752191.
  const Case cases[] = {
      {"li-720 x", 7, 4, -720, -720},  // the space is eaten
      {"li-x", 3, 1, 0, 0},            // a lone minus is a parameter of 0; "x" stays
      {"b0\\i", 2, 1, 0, 0},
      {"b\\i", 1, 0, 0, 1},
      {"b1 ", 3, 1, 1, 1},
      {"par \r", 4, 0, 0, 1},
      {"fs{", 2, 0, 0, 1},
      {"u-4064?", 6, 5, -4064, -4064},
      {"li99999999999 ", 14, 11, static_cast<int32_t>(99999999999LL % 4294967296LL),
       static_cast<int32_t>(99999999999LL % 4294967296LL)},
  };
  for (const Case& c : cases) {
    const TRtfToken token = Scan(c.text);
    EXPECT_EQ(token.length, c.length) << c.text;
    EXPECT_EQ(RtfParamLength(token), c.paramLength) << c.text;
    EXPECT_EQ(RtfParamValue(token), c.value) << c.text;
    EXPECT_EQ(RtfFlagValue(token), c.flag) << c.text;
  }
}

TEST(RtfKeywordsTest, ScannerReportsAWordCutByTheEndOfTheBytes) {
  TRtfToken token;
  const std::string_view text = "pard";
  // After "pa" the word might go on, so the answer is false; the "rd" behind the given end must
  // play no part.
  EXPECT_FALSE(ScanRtfControlWord(Bytes(text), Bytes(text) + 2, token));
  EXPECT_FALSE(ScanRtfControlWord(Bytes("fs24"), Bytes("fs24") + 4, token));
  EXPECT_TRUE(ScanRtfControlWord(Bytes("fs24}"), Bytes("fs24}") + 5, token));
}

TEST(RtfKeywordsTest, DestinationAndListLevelSets) {
  EXPECT_TRUE(IsRtfDestination(kwFonttbl));
  EXPECT_TRUE(IsRtfDestination(kwAutosavedorigname));
  EXPECT_FALSE(IsRtfDestination(kwPar));
  EXPECT_TRUE(IsRtfListLevelWord(kwFs));
  EXPECT_FALSE(IsRtfListLevelWord(kwPard));
}

TEST(RtfKeywordsTest, HexEscapesDecodeAsOneString) {
  struct Case {
    std::string_view text;
    // A whole escape takes 4 bytes and one with a single digit 3; 0 tells the caller that there is
    // no escape here.
    size_t taken;
    std::string decoded;
  };
  const Case cases[] = {
      {"\\'e4\\'f6", 8, "\xe4\xf6"},
      {"\\'e4x", 4, "\xe4"},
      {"\\'ex", 3, "\x0e"},   // a missing second digit: the first alone, the letter stays
      {"\\'zz", 0, ""},       // no digit: not an escape
      {"\\'e", 3, "\x0e"},    // cut by the end of the bytes
      {"\\'4", 3, "\x04"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(DecodeRtfHexEscapes(Bytes(c.text), c.text.size(), out), c.taken) << c.text;
    EXPECT_EQ(out, c.decoded) << c.text;
  }
}

TEST(RtfKeywordsTest, HexDataRoundTripsAndStopsAtAnOddOrForeignCharacter) {
  const std::string_view data = "0a1B2c3D4eF";
  const uint8_t* p = Bytes(data);
  uint8_t out[8] = {};
  // Eleven digits make five whole bytes. The pointer is moved along and stops on the odd last
  // digit, at offset 10.
  EXPECT_EQ(HexToBin(p, Bytes(data) + data.size(), out, sizeof out), 5u);
  EXPECT_EQ(p, Bytes(data) + 10);
  char text[10];
  BytesToHexText(out, text, 5);
  // The text has no terminating zero, so its length is given here; the digits come back in lower
  // case.
  EXPECT_EQ(std::string_view(text, 10), "0a1b2c3d4e");
  const std::string_view broken = "0aZ1";
  p = Bytes(broken);
  EXPECT_EQ(HexToBin(p, Bytes(broken) + broken.size(), out, sizeof out), 1u);
  p = Bytes(data);
  // Room for two bytes stops the decoding, although five pairs are there.
  EXPECT_EQ(HexToBin(p, Bytes(data) + data.size(), out, 2), 2u);
}

}  // namespace
