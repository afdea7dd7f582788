/*
 * Checks the code-page lookup for all 65536 UTF-16 code units and the in-place translation of Mac
 * Roman bytes to ANSI. The first test expands a compact text table into an array of expected
 * groups, so a character the table does not list is expected to give 0. The second tries single
 * bytes, then sends all 256 byte values through one call and judges the result as a whole.
 */
#include "base/CodePageTables.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace {

// The table as the documentation states it, one line per code-page group.
constexpr const char* kCodePageTable[] = {
    "3 0000-00FF 0110 0152 0153 0160 0161 0178 017D 017E 0189 0191 0192 02C6 02C9 02CA 02DA 02DC 0301 0304 0305 "
    "0308 030A 0327 2018 2019 201C-201E 2026 20AC",
    "8 0100 0101 0112 0113 0116 0117 0122 0123 012A 012B 012E 012F 0136 0137 013B 013C 0145 0146 014C 014D 0156 "
    "0157 016A 016B 0172 0173",
    "1 0102-0107 010C-010F 0111 0118-011B 0139 013A 013D 013E 0141-0144 0147 0148 0150 0151 0154 0155 0158-015B "
    "015E 015F 0162-0165 016E-0171 0179-017C 02BB 02C7 02D8 02D9 02DB 02DD 0306 0307 030C",
    "5 011E 011F 0130 0131 0303 030E",
    "4 030D 0384-0386 0388-038A 038C 038E-03CE",
    "2 0401-040C 040E-044F 0451-045C 045E 045F 0490 0491",
    "6 05B0-05C3 05D0-05EA 05F0-05F4",
    "7 060C 061B 061F 0621-063A 0640-0652 0679 067E 0686 0688 0691 0698 06A9 06AF 06BA 06BE 06C1 06CC 06D2",
};

}  // namespace

TEST(CodePageTables, CodePageOfEveryCharacterMatchesTheTable) {
  std::array<int, 65536> expected{};
  for (const char* line : kCodePageTable) {
    std::istringstream words(line);
    int group = 0;
    // The first word of a line is the group; the rest are hexadecimal characters or inclusive
    // ranges. "4 030D 0384-0386" puts 030D and 0384 to 0386 in group 4.
    words >> group;
    std::string item;
    while (words >> item) {
      const size_t dash = item.find('-');
      const int first = std::stoi(item.substr(0, dash), nullptr, 16);
      const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1), nullptr, 16);
      for (int c = first; c <= last; ++c) {
        // 0 doubles as "not listed yet", which works because the groups start at 1. Without this
        // check a later line would silently win.
        ASSERT_EQ(expected[c], 0) << std::hex << c << " listed twice";
        expected[c] = group;
      }
    }
  }
  for (int c = 0; c < 65536; ++c) ASSERT_EQ(CodePageOfChar(static_cast<char16_t>(c)), expected[c]) << std::hex << c;
}

TEST(CodePageTables, MacRomanTranslatesInPlace) {
  const std::pair<uint8_t, uint8_t> mapped[] = {
      {0x80, 0xC4}, {0x8E, 0xE9}, {0xA7, 0xDF}, {0xCA, 0xA0}, {0xD8, 0xFF}, {0xDB, 0xA4}, {0xFC, 0xB8},
  };
  for (const auto& [mac, ansi] : mapped) {
    uint8_t byte = mac;
    MacRomanToAnsi(&byte, 1);
    EXPECT_EQ(byte, ansi) << std::hex << int(mac);
  }
  // 76 bytes are mapped, every other byte stays; the mapped ones never collide.
  std::array<uint8_t, 256> bytes{};
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<uint8_t>(b);
  MacRomanToAnsi(bytes.data(), bytes.size());
  int changed = 0;
  std::array<int, 256> seen{};
  for (int b = 0; b < 256; ++b) {
    if (bytes[b] != b) ++changed;
    if (b < 0x80) {
      EXPECT_EQ(bytes[b], b);
    }
    // Only changed bytes are counted, since a mapped byte may land on the value of one that stays:
    // 0xCA becomes 0xA0, and 0xA0 itself is unmapped.
    if (bytes[b] != b) ++seen[bytes[b]];
  }
  EXPECT_EQ(changed, 76);
  for (int b = 0; b < 256; ++b) EXPECT_LE(seen[b], 1) << std::hex << b;
  for (uint8_t unmapped : {0xA0, 0xA2, 0xA5, 0xD0, 0xFF}) {
    uint8_t byte = unmapped;
    MacRomanToAnsi(&byte, 1);
    EXPECT_EQ(byte, unmapped);
  }
}
