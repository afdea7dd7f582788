// Single characters to code-page bytes: exact mappings only, never a best-fit look-alike.

#include "platform/CodePageBytes.h"

#include <gtest/gtest.h>

#include <optional>

TEST(CodePageBytes, ExactMappingsOnly) {
  struct TCase {
    char16_t c;
    int codePage;
    std::optional<uint8_t> byte;
  };
  const TCase cases[] = {
      {u'A', 1252, 0x41},        {u'\u00e9', 1252, 0xE9}, {u'\u20ac', 1252, 0x80},
      {u'\u0416', 1251, 0xC6},   {u'\u03a9', 1253, 0xD9}, {u'\u0161', 1250, 0x9A},
      // A best-fit mapping would give 'a', 'Z' or '?' for these; the page does not hold them.
      {u'\u0101', 1252, std::nullopt}, {u'\u0416', 1252, std::nullopt}, {u'\u4e2d', 1250, std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(platform::EncodeCharToByte(c.c, c.codePage), c.byte) << int(c.c) << " " << c.codePage;
}
