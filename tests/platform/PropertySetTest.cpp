/*
 * Feeds ReadPropertySets streams with known properties, whole and damaged, and checks what comes
 * back. Text stays as raw bytes when read; PropertyText turns it into UTF-16 and needs the set's
 * code page for that.
 */
#include "platform/PropertySet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "tests/support/PropertySetBytes.h"

using namespace platform;

namespace {

using testsupport::I2;
using testsupport::I4;
using testsupport::Lpstr;

std::vector<uint8_t> Stream(const TFormatId& id, const std::vector<testsupport::TRawProperty>& properties) {
  return testsupport::PropertySetStream(id, properties);
}

TEST(PropertySet, SummaryValuesReadInTheSetsCodePage) {
  // An entry is a property id, a type and the value's bytes. Property 1 gives the code page for
  // the text. The time is stored low byte first, so its bytes stand in reverse in the expected
  // number.
  const std::vector<uint8_t> stream = Stream(kSummaryInformationId, {
      {1, 2, I2(1253)},
      {2, 30, Lpstr("\xC1\xE8\xE2")},        // Greek in code page 1253
      {14, 3, I4(12)},
      {13, 64, {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01}},
      {99, 0x101E, I4(0)},                  // a vector: passed over
      {15, 3, I4(345)},
  });
  std::vector<TPropertySet> sets;
  ASSERT_TRUE(ReadPropertySets(stream, sets));
  ASSERT_EQ(sets.size(), 1u);
  const TPropertySet& set = sets[0];
  EXPECT_EQ(set.formatId, kSummaryInformationId);
  EXPECT_EQ(set.codePage, 1253);
  EXPECT_EQ(PropertyText(set.values.at(2), set.codePage), u"\u0391\u03B8\u03B2");
  EXPECT_EQ(set.values.at(14).integer, 12);
  EXPECT_EQ(set.values.at(15).integer, 345);
  EXPECT_EQ(set.values.at(13).fileTime, 0x019DB1DED53E8000u);
  EXPECT_EQ(set.values.count(99), 0u);
}

TEST(PropertySet, UnicodeCodePagesKeepEveryCharacter) {
  TPropertyValue utf8;
  utf8.type = TPropertyType::Lpstr;
  utf8.bytes = "A\xF0\x9F\x98\x80";  // beyond 16 bits: a surrogate pair
  EXPECT_EQ(PropertyText(utf8, 65001), u"A\U0001F600");
  TPropertyValue utf16;
  utf16.type = TPropertyType::Lpstr;
  // The length is given because a literal without it would end at the first zero, after the A. The
  // closing zero pair does not reach the text.
  utf16.bytes = std::string("\x41\x00\x3A\x04\x00\x00", 6);
  EXPECT_EQ(PropertyText(utf16, 1200), u"A\u043A");
  EXPECT_EQ(PropertyText(utf8, 0), u"A\u00F0\u0178\u02DC\u20AC") << "no code page: the ANSI default";
}

TEST(PropertySet, DamagedStreamsAreRefusedOrCutShort) {
  // The damage below writes at fixed offsets: set count at 24, set start at 44, set size at 48,
  // property count at 52, second value's offset at 68. The text ends the stream with a 4-byte
  // length and 8 bytes, so its length is 12 from the end.
  const std::vector<uint8_t> good = Stream(kDocSummaryInformationId, {{1, 2, I2(1252)}, {2, 30, Lpstr("Reports")}});
  struct TDamage {
    const char* what;
    void (*damage)(std::vector<uint8_t>& bytes);
    bool readable;
    size_t values;
  };
  // 0x20000000 entries of 8 bytes make 0x100000000, which is 0 in 32 bits, so a wrapped product
  // would hide the huge count. Where the text is lost, the code page property still counts as one
  // value.
  const TDamage cases[] = {
      {"intact", [](std::vector<uint8_t>&) {}, true, 2},
      {"too short", [](std::vector<uint8_t>& b) { b.resize(20); }, false, 0},
      {"byte order", [](std::vector<uint8_t>& b) { b[0] = 0; }, false, 0},
      {"huge set count", [](std::vector<uint8_t>& b) { WriteU32LE(b.data() + 24, 0x10000000); }, false, 0},
      {"set past the end", [](std::vector<uint8_t>& b) { WriteU32LE(b.data() + 44, 0x7FFFFFF0); }, false, 0},
      {"huge property count", [](std::vector<uint8_t>& b) { WriteU32LE(b.data() + 52, 0x20000000); }, false, 0},
      {"value past the set", [](std::vector<uint8_t>& b) { WriteU32LE(b.data() + 48 + 20, 0x7FFFFFF0); }, true, 1},
      {"text longer than the set", [](std::vector<uint8_t>& b) { WriteU32LE(b.data() + b.size() - 12, 5000); }, true, 1},
      {"stated size beyond the stream", [](std::vector<uint8_t>& b) { WriteU32LE(b.data() + 48, 900000); }, true, 2},
  };
  for (const TDamage& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::vector<TPropertySet> sets;
    ASSERT_EQ(ReadPropertySets(bytes, sets), c.readable) << c.what;
    if (c.readable) {
      ASSERT_EQ(sets.size(), 1u) << c.what;
      EXPECT_EQ(sets[0].values.size(), c.values) << c.what;
    }
  }
}

}  // namespace
