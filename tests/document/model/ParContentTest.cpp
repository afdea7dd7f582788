/*
 * Checks the byte stream that holds paragraph content: text in units of two bytes, mixed with
 * tokens of nine. AdmitOutsideContent either refuses a stream and leaves it untouched, or accepts
 * it and replaces harmful text units in place; SanitizeOutsideText does the same replacement for a
 * plain string. TContentWalker then steps through a stream item by item and stops where no whole
 * item is left.
 */
#include "document/model/ParContent.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ContentBuilder.h"
#include "base/HandleTable.h"

namespace {

// The top hex digit of a handle tells its kind. None of these handles is registered here, yet the
// well-formed stream passes, so admission goes by the kind and does not look the object up.
constexpr int32_t kShapeHandle = 0x50000001;   // kind Shape
constexpr int32_t kFieldHandle = 0x60000001;   // kind RangeObject
constexpr int32_t kSectionHandle = 0x30000001;
constexpr int32_t kRowHandle = 0x40000001;
constexpr int32_t kFontHandle = 0x10000001;

std::vector<uint8_t> Bytes(const TContentBuilder& b) {
  return std::vector<uint8_t>(b.Memory().Data(), b.Memory().Data() + b.Memory().Length());
}

}  // namespace

TEST(ParContent, AdmitOutsideContentRefusesBrokenStreams) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    TParContentError expected;
  };
  // Two letters take 4 bytes and the mark 9; without the last three bytes, 6 of the token's 9
  // remain.
  std::vector<uint8_t> cut = Bytes(TContentBuilder().Text(u"ab").Mark());
  for (int i = 0; i < 3; ++i) cut.pop_back();
  std::vector<uint8_t> odd = Bytes(TContentBuilder().Text(u"ab"));
  odd.push_back('c');
  std::vector<uint8_t> badTag = Bytes(TContentBuilder().Text(u"a").Token(30, 0));
  std::vector<uint8_t> badEnd = Bytes(TContentBuilder().Token(cpBold, 1).Text(u"a"));
  // Bytes 7 and 8 are the token's last unit, which must be 1 and is stored low byte first; this
  // makes it 2.
  badEnd[7] = 2;
  // A special character is the low byte of its token's value, so 0x100 means character 0 and is
  // refused.
  const Case cases[] = {
      {"well formed", Bytes(TContentBuilder()
                                .Token(cpFont, kFontHandle)
                                .Text(u"a")
                                .Token(ttShape, kShapeHandle)
                                .Start(kFieldHandle)
                                .End(kFieldHandle)
                                .Token(ttCellEnd, 0)
                                .Token(ttRowEnd, kRowHandle)
                                .Token(ttSectionBreak, kSectionHandle)),
       TParContentError::None},
      {"empty", {}, TParContentError::None},
      {"cut inside a token", cut, TParContentError::TruncatedToken},
      {"lone byte", odd, TParContentError::OddLength},
      {"tag above 29", badTag, TParContentError::UnknownTag},
      {"last unit not 1", badEnd, TParContentError::MissingTokenEnd},
      {"shape token with a field handle", Bytes(TContentBuilder().Token(ttShape, kFieldHandle)),
       TParContentError::WrongHandleKind},
      {"field start with a raw number", Bytes(TContentBuilder().Token(ttFieldStart, 12345)),
       TParContentError::WrongHandleKind},
      {"field end with a shape handle", Bytes(TContentBuilder().Token(ttFieldEnd, kShapeHandle)),
       TParContentError::WrongHandleKind},
      {"section break with a row handle", Bytes(TContentBuilder().Token(ttSectionBreak, kRowHandle)),
       TParContentError::WrongHandleKind},
      {"row end without handle", Bytes(TContentBuilder().Token(ttRowEnd, 0)), TParContentError::WrongHandleKind},
      {"special character 0", Bytes(TContentBuilder().Text(u"a").Token(ttSpecialChar, 0x100)),
       TParContentError::NullCharacter},
      {"font without handle", Bytes(TContentBuilder().Token(cpFont, 0)), TParContentError::WrongHandleKind},
  };
  for (const Case& c : cases) {
    // Admission may write to its input, so it gets a copy. Comparing with the original shows that
    // a refused stream is unchanged, which means that nothing may be replaced before the whole
    // stream has passed.
    std::vector<uint8_t> bytes = c.bytes;
    EXPECT_EQ(AdmitOutsideContent(bytes.data(), static_cast<int32_t>(bytes.size())), c.expected) << c.name;
    if (c.expected != TParContentError::None) {
      EXPECT_EQ(bytes, c.bytes) << c.name << ": changed though refused";
    }
  }
}

TEST(ParContent, OutsideTextLosesUnitsThatBreakTheStream) {
  // 0x0001 would read as a token's end walking backwards; 0x1D and 0x1E end formatted-text
  // paragraphs. They become U+FFFD, tokens stay as they are.
  TContentBuilder builder;
  // The literal is split before the b because a hex escape takes every hex digit that follows, and
  // b is one.
  builder.Text(u"a\x0001" u"b\x001D\x001E").Token(cpBold, 1).Text(u"\x0001").Mark();
  std::vector<uint8_t> bytes = Bytes(builder);
  ASSERT_EQ(AdmitOutsideContent(bytes.data(), static_cast<int32_t>(bytes.size())), TParContentError::None);
  TMemory sanitized;
  sanitized.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
  // 65533 is U+FFFD in decimal. The bold token also ends in a unit of 1 but stays whole, since
  // only text units are replaced.
  EXPECT_EQ(DescribeContent(sanitized), "a\\u65533b\\u65533\\u65533<2:1>\\u65533<mark>");

  std::u16string text = u"x?y\x0001\x001D\x001E\t";
  // The zero is put in by index because one written in the literal would end the string there.
  text[1] = 0;
  SanitizeOutsideText(text);
  EXPECT_EQ(text, u"x\xFFFDy\xFFFD\xFFFD\xFFFD\t");
}

TEST(ParContent, WalkerStopsBeforeAnIncompleteItem) {
  std::vector<uint8_t> bytes = Bytes(TContentBuilder().Text(u"ab").Token(cpBold, 1).Text(u"c"));
  // These three bytes begin a token whose other six are missing. The walker returns the items of
  // 4, 9 and 2 bytes and stays at offset 15 of 18.
  bytes.push_back(0);
  bytes.push_back(0);
  bytes.push_back(5);
  TContentWalker walker(bytes.data(), static_cast<int32_t>(bytes.size()));
  TContentItem item;
  std::vector<int32_t> sizes;
  while (walker.Next(item)) sizes.push_back(item.size);
  EXPECT_EQ(sizes, (std::vector<int32_t>{4, 9, 2}));
  EXPECT_EQ(walker.Offset(), 15);

  // The limit is in bytes and the result in units: three bytes hold one whole unit. With the
  // larger limit the run ends at the bold token after "ab".
  EXPECT_EQ(GetTextRunLength(bytes.data(), 3), 1);
  EXPECT_EQ(GetTextRunLength(bytes.data(), 40), 2);
  // The plain code is the low byte of a special character, here 9; a field token has none and
  // gives 0.
  EXPECT_EQ(PlainCode({ttSpecialChar, 0x109}), 9);
  EXPECT_EQ(PlainCode({ttFieldStart, kFieldHandle}), 0);
}
