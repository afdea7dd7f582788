/*
 * Works out which encoding unmarked bytes are in, in two independent steps. IsUtf8Text walks the
 * bytes and gives up at the first one that cannot belong to a UTF-8 sequence. Where that fails,
 * GuessCodePageEncoding scores the same bytes under the eight code-page encodings through
 * ScoreCodePage and takes the best. The scores rest on weight tables that are parsed once from the
 * strings below and then shared by later calls. SystemTextEncoding supplies the encoding that is
 * preferred when scores tie.
 */
#include "formats/text/EncodingDetection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <mutex>
#include <string_view>

#include "formats/text/TextEncodings.h"
#include "platform/CodePage.h"

namespace {

// Codes 4 to 11 become array indexes by subtracting 4, so kLetterWeights must stay in code order:
// entry 0 belongs to code 4 and entry 7 to code 11.
constexpr int kFirstCodePageEncoding = 4;
constexpr int kLastCodePageEncoding = 11;
constexpr int kCodePageEncodingCount = kLastCodePageEncoding - kFirstCodePageEncoding + 1;
// Bytes from the letter A up count in the divisor of a score even where the page gives them no
// weight; spaces and digits lie below and leave the score alone.
constexpr uint8_t kLowestCountedByte = 0x41;
constexpr TTextEncoding kWindows1252 = TTextEncoding{6};

// Bytes below the threshold add no weight. Pages whose own letters lie above ASCII have a high
// threshold, so Latin letters bring nothing to their sums.
struct TLetterWeightsSource {
  uint8_t threshold;
  std::string_view weights;  // "byte:weight" pairs, byte in hexadecimal, weight in decimal
};

// Relative letter frequencies of each code page's languages; upper- and lower-case letters
// mostly share a weight and bytes that are no letters weigh nothing.
constexpr std::array<TLetterWeightsSource, kCodePageEncodingCount> kLetterWeights = {{
    {0x41,  // Windows-1250
     "41:11270 42:2170 43:3890 44:3730 45:8680 46:310 47:1630 48:2330 49:10040 4A:5150 4B:3850 4C:5160 "
     "4D:3280 4E:6390 4F:9010 50:3160 51:10 52:5470 53:5110 54:5720 55:4330 56:3940 57:4110 58:90 59:4030 "
     "5A:5330 61:11270 62:2170 63:3890 64:3730 65:8680 66:310 67:1630 68:2330 69:10040 6A:5150 6B:3850 "
     "6C:5160 6D:3280 6E:6390 6F:9010 70:3160 71:10 72:5470 73:5110 74:5720 75:4330 76:3940 77:4110 78:90 "
     "79:4030 7A:5330 8A:820 8C:720 8D:30 8E:1220 8F:80 9A:820 9C:720 9D:30 9E:1220 9F:80 A3:2380 A5:790 "
     "AF:930 B3:2380 B9:790 BF:930 C1:1850 C6:600 C8:920 C9:1210 CA:1130 CC:1930 CD:2530 CF:50 D0:200 "
     "D1:160 D2:40 D3:790 D8:1160 D9:380 DA:120 DD:800 E1:1850 E6:600 E8:920 E9:1210 EA:1130 EC:1930 "
     "ED:2530 EF:50 F0:200 F1:160 F2:40 F3:790 F8:1160 F9:380 FA:120 FD:800"},
    {0x81,  // Windows-1251
     "81:130 83:130 8A:10 8C:360 8D:170 8F:70 9A:10 9C:360 9D:170 9F:70 A1:2360 A2:2360 A3:1810 A5:10 "
     "A8:310 AA:390 AF:840 B2:6230 B3:6230 B4:10 B8:310 BA:390 BC:1810 BD:20 BE:20 BF:840 C0:16380 "
     "C1:2010 C2:5500 C3:100 C4:3780 C5:8750 C6:1010 C7:2350 C8:9660 C9:1240 CA:4000 CB:4960 CC:3170 "
     "CD:7280 CE:11180 CF:2920 D0:5480 D1:4970 D2:7060 D3:3380 D4:420 D5:1170 D6:2040 D7:1400 D8:820 "
     "D9:320 DA:20 DB:4420 DC:1840 DD:1240 DE:700 DF:3390 E0:16380 E1:2010 E2:5500 E3:2100 E4:3780 "
     "E5:8750 E6:1010 E7:2350 E8:9660 E9:1240 EA:4000 EB:4960 EC:3170 ED:7280 EE:11180 EF:2920 F0:5480 "
     "F1:4970 F2:7060 F3:3380 F4:420 F5:1170 F6:2040 F7:1400 F8:820 F9:320 FA:20 FB:4420 FC:1840 FD:1240 "
     "FE:700 FF:3390"},
    {0x41,  // Windows-1252
     "41:12210 42:1960 43:3870 44:6650 45:19310 46:2200 47:4880 48:4980 49:10460 4A:2070 4B:4920 4C:5870 "
     "4D:5070 4E:10530 4F:10220 50:3030 51:1110 52:7880 53:7910 54:9680 55:6050 56:2900 57:1780 58:420 "
     "59:1710 5A:1620 61:12210 62:1960 63:3870 64:6650 65:19310 66:2200 67:4880 68:4980 69:10460 6A:2070 "
     "6B:4920 6C:5870 6D:5070 6E:10530 6F:10220 70:3030 71:1110 72:7630 73:7910 74:9680 75:6050 76:2900 "
     "77:1780 78:420 79:1710 7A:1620 8A:10 8C:10 8E:10 9A:10 9C:10 9E:10 C0:540 C1:440 C2:30 C3:830 "
     "C4:5210 C5:1660 C6:970 C7:400 C8:350 C9:2130 CA:360 CB:30 CD:700 CE:30 CF:10 D1:170 D3:760 D4:70 "
     "D5:40 D6:1500 D8:980 D9:20 DA:120 DB:50 DC:650 DF:370 E0:540 E1:440 E2:30 E3:830 E4:5210 E5:1480 "
     "E6:970 E7:400 E8:350 E9:2130 EA:360 EB:30 ED:700 EE:30 EF:10 F1:170 F3:760 F4:70 F5:40 F6:390 "
     "F8:980 F9:20 FA:120 FB:50 FC:650"},
    {0xA2,  // Windows-1253
     "A2:2330 B8:2110 B9:1530 BA:2480 BC:2330 BE:1020 BF:580 C1:10750 C2:740 C3:1620 C4:1550 C5:7370 "
     "C6:330 C7:3250 C8:1160 C9:6700 CA:3660 CB:2540 CC:3550 CD:6170 CE:420 CF:7150 D0:3950 D1:4120 "
     "D3:6670 D4:7890 D5:2940 D6:720 D7:1260 D8:150 D9:1160 DC:2330 DD:2110 DE:1530 DF:2480 E1:10750 "
     "E2:740 E3:1620 E4:1550 E5:7370 E6:330 E7:3250 E8:1160 E9:6700 EA:3660 EB:2540 EC:3550 ED:6170 "
     "EE:420 EF:7150 F0:3950 F1:4120 F3:6670 F4:7890 F5:2940 F6:720 F7:1260 F8:150 F9:1160 FC:2330 "
     "FD:1020 FE:580"},
    {0x41,  // Windows-1254
     "41:11560 42:2830 43:1120 44:4620 45:9390 46:530 47:1500 48:1330 49:3840 4A:160 4B:4700 4C:6080 "
     "4D:3440 4E:6800 4F:3590 50:750 52:6810 53:3270 54:3300 55:3420 56:1730 59:2730 5A:1430 61:11560 "
     "62:2830 63:1120 64:4620 65:9390 66:530 67:1500 68:1330 69:3840 6A:160 6B:4700 6C:6080 6D:3440 "
     "6E:6800 6F:3590 70:750 72:6810 73:3270 74:3300 75:3420 76:1730 79:2730 7A:1430 C2:10 C7:1350 CE:10 "
     "D0:910 D6:710 DB:10 DC:1770 DD:8610 DE:1560 E2:10 E7:1350 EE:10 F0:910 F6:710 FB:10 FC:1770 FE:1560"},
    {0xE0,  // Windows-1255
     "E0:6340 E1:4740 E2:1300 E3:2590 E4:10870 E5:10380 E6:1330 E7:2480 E8:1240 E9:11060 EA:810 EB:2700 "
     "EC:7390 ED:3030 EE:4590 EF:1100 F0:2860 F1:1480 F2:3230 F3:270 F4:1690 F5:120 F6:1240 F7:2140 "
     "F8:5610 F9:4410 FA:5010"},
    {0xC1,  // Windows-1256
     "C1:200 C2:100 C4:50 C6:180 C7:12500 C8:4500 C9:3200 CA:800 CB:1100 CC:1800 CD:800 CE:900 CF:2500 "
     "D0:800 D1:4100 D2:400 D3:2300 D4:700 D5:900 D6:400 D8:500 D9:100 DA:3900 DB:300 DD:2700 DE:2600 "
     "DF:1900 E1:12000 E3:6300 E4:6400 E6:5800 ED:6200"},
    {0x41,  // Windows-1257
     "41:12770 42:1670 43:1190 44:4410 45:10820 46:330 47:1970 48:1810 49:9530 4A:2550 4B:4720 4C:6230 "
     "4D:3880 4E:5350 4F:4080 50:2890 52:5580 53:8060 54:7510 55:5660 56:2840 5A:1820 61:12770 62:1670 "
     "63:1190 64:4410 65:10820 66:330 67:1970 68:1810 69:9530 6A:2550 6B:4720 6C:6230 6D:3880 6E:5350 "
     "6F:4080 70:2890 72:5580 73:8060 74:7510 75:5660 76:2840 7A:1820 C2:4090 C4:1360 C7:1660 C8:80 "
     "CC:160 CD:140 CE:1920 CF:400 D0:950 D2:380 D5:1240 D6:290 DB:400 DC:780 DE:210 E2:4090 E4:1360 "
     "E7:1660 E8:80 EC:160 ED:140 EE:1920 EF:400 F0:950 F2:380 F5:1240 F6:290 FB:400 FC:780 FE:210"},
}};

// The parsed form of one source entry, indexed directly by byte value, with 0 for bytes the string
// does not list. The largest weight is 19310, so 16 bits are enough.
struct TLetterWeights {
  uint8_t threshold = 0;
  std::array<uint16_t, 256> weight{};
};

// Parses the strings of the whole set on first use; call_once makes concurrent first callers wait
// until the tables are complete. The encoding must be a code from 4 to 11, because the index at
// the end is formed without a check.
const TLetterWeights& LetterWeights(TTextEncoding encoding) {
  static std::array<TLetterWeights, kCodePageEncodingCount> tables;
  static std::once_flag once;
  std::call_once(once, [] {
    for (size_t i = 0; i < kLetterWeights.size(); ++i) {
      tables[i].threshold = kLetterWeights[i].threshold;
      std::string_view rest = kLetterWeights[i].weights;
      while (!rest.empty()) {
        // Cuts one pair off the front. The last pair has no space behind it, so it takes the
        // remainder and leaves an empty view that ends the loop.
        const size_t space = rest.find(' ');
        const std::string_view pair = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        const size_t colon = pair.find(':');
        unsigned byte = 0;
        unsigned weight = 0;
        // The pair "41:11270" sets weight[0x41] to 11270. The strings must keep this form, since
        // the results of from_chars are not looked at.
        std::from_chars(pair.data(), pair.data() + colon, byte, 16);
        std::from_chars(pair.data() + colon + 1, pair.data() + pair.size(), weight);
        tables[i].weight[byte & 0xFF] = static_cast<uint16_t>(weight);
      }
    }
  });
  return tables[static_cast<size_t>(static_cast<int>(encoding) - kFirstCodePageEncoding)];
}

// The bytes a lead byte takes in all, and the range its second byte must be in; 0 for a byte
// that starts no sequence.
int SequenceLength(uint8_t b, uint8_t& secondLow, uint8_t& secondHigh) {
  // The full continuation range holds for the second byte unless the lead is E0, F0 or F4, which
  // narrow it below.
  secondLow = 0x80;
  secondHigh = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) {
    // E0 with a second byte below A0 would be an overlong form of a character under U+0800. ED is
    // not narrowed, so surrogate halves written as three bytes each pass as UTF-8.
    if (b == 0xE0) secondLow = 0xA0;
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    // F0 with a second byte below 90 would be overlong too, and F4 with one above 8F would go past
    // U+10FFFF.
    if (b == 0xF0) secondLow = 0x90;
    if (b == 0xF4) secondHigh = 0x8F;
    return 4;
  }
  return 0;
}

}  // namespace

// Empty input gives true with sevenBitOnly true. After a false result sevenBitOnly covers just the
// bytes before the rejected sequence, so read it only together with true.
bool IsUtf8Text(const uint8_t* data, const uint8_t* end, bool& sevenBitOnly) {
  sevenBitOnly = true;
  for (const uint8_t* p = data; p < end;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    uint8_t secondLow = 0;
    uint8_t secondHigh = 0;
    const int length = SequenceLength(*p, secondLow, secondHigh);
    if (length == 0) return false;
    sevenBitOnly = false;
    // A window may end inside a sequence: what it holds of it must fit.
    for (int k = 1; k < length && p + k < end; ++k) {
      // Bytes after the second use the plain range. E2 82 AC passes, while E0 82 AC fails at 82
      // because E0 asks for at least A0.
      const uint8_t low = k == 1 ? secondLow : 0x80;
      const uint8_t high = k == 1 ? secondHigh : 0xBF;
      if (p[k] < low || p[k] > high) return false;
    }
    // A sequence cut off by the end moves p exactly to the end, never past it.
    p += std::min<ptrdiff_t>(length, end - p);
  }
  return true;
}

// Averages the weights over the counted bytes, so texts of different lengths and pages with
// different thresholds stay comparable. Under Windows-1251 the bytes 41 C0 give (0 + 16380) / 2 =
// 8190: the Latin A is below the threshold 0x81 but still counts. Under Windows-1252 the same
// bytes give (12210 + 540) / 2 = 6375.
int32_t ScoreCodePage(const uint8_t* data, const uint8_t* end, TTextEncoding encoding) {
  const TLetterWeights& table = LetterWeights(encoding);
  int64_t sum = 0;
  int64_t count = 0;
  for (const uint8_t* p = data; p < end; ++p) {
    if (*p >= table.threshold) {
      sum += table.weight[*p];
      ++count;
    } else if (*p >= kLowestCountedByte) {
      // An ASCII letter under a page with a high threshold lowers the average without adding to
      // the sum.
      ++count;
    }
  }
  // Text of nothing but digits and spaces has no counted byte; this also keeps the division from
  // dividing by zero.
  return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}

// The system encoding must itself be a code from 4 to 11, as SystemTextEncoding returns, because
// it is used as an index into the scores.
TTextEncoding GuessCodePageEncoding(const uint8_t* data, const uint8_t* end, TTextEncoding systemEncoding) {
  std::array<int32_t, kCodePageEncodingCount> scores{};
  int best = kLastCodePageEncoding;
  // Going down from 11 with a strict comparison leaves the higher code in place on a tie. The best
  // score compared against has already been computed at each step.
  for (int code = kLastCodePageEncoding; code >= kFirstCodePageEncoding; --code) {
    scores[static_cast<size_t>(code - kFirstCodePageEncoding)] = ScoreCodePage(data, end, static_cast<TTextEncoding>(code));
    if (scores[static_cast<size_t>(code - kFirstCodePageEncoding)] > scores[static_cast<size_t>(best - kFirstCodePageEncoding)])
      best = code;
  }
  const auto scoreOf = [&](TTextEncoding encoding) {
    return scores[static_cast<size_t>(static_cast<int>(encoding) - kFirstCodePageEncoding)];
  };
  const int32_t bestScore = scores[static_cast<size_t>(best - kFirstCodePageEncoding)];
  // The order of these two checks matters: the system encoding is preferred to Windows-1252, and
  // both to another page with the same score. When no byte counts, the scores are 0 throughout and
  // the system encoding is returned.
  if (bestScore == scoreOf(systemEncoding)) return systemEncoding;
  if (bestScore == scoreOf(kWindows1252)) return kWindows1252;
  return static_cast<TTextEncoding>(best);
}

// A system page outside 1250 to 1257, such as 932 or 65001, has no code here, so the result is
// usable as a score index on such systems too.
TTextEncoding SystemTextEncoding() {
  TTextEncoding encoding{};
  return EncodingOfCodePage(platform::SystemAnsiCodePage(), encoding) ? encoding : kWindows1252;
}
