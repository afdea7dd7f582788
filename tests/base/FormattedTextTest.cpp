#include "base/FormattedText.h"

#include <functional>
#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/Memory.h"

namespace {

TParFormat Centred() {
  TParFormat format;
  SetParProp(format, ppAlignment, 1);
  return format;
}

void ParagraphMark(TMemory& m) { AppendContentToken(m, ttSpecialChar, scParagraphMark); }

}  // namespace

TEST(FormattedText, ValidBuffersSplitIntoParagraphsAndTail) {
  struct Case {
    const char* name;
    std::function<void(TMemory&)> build;
    std::vector<int32_t> contentLengths;
    std::vector<bool> hasFormat;
    int32_t tailLength;
  };
  const Case cases[] = {
      {"empty buffer", [](TMemory&) {}, {}, {}, 0},
      {"tail only", [](TMemory& m) { m.AppendText(u"abc"); }, {}, {}, 6},
      {"one paragraph with its record",
       [](TMemory& m) {
         m.AppendText(u"Hi");
         ParagraphMark(m);
         AppendParagraphEnd(m, Centred());
       },
       {4 + kTokenSize}, {true}, 0},
      {"paragraph without record, then a tail",
       [](TMemory& m) {
         AppendContentToken(m, cpBold, 1);
         m.AppendText(u"x");
         AppendContentToken(m, ttCellEnd, 0);
         m.AppendWord(kParagraphEndUnit);
         m.AppendText(u"tail");
       },
       {kTokenSize + 2 + kTokenSize}, {false}, 8},
      {"token values holding 0x001D and 0x001E bytes are skipped",
       [](TMemory& m) {
         AppendContentToken(m, ttFieldStart, 0x001E001D);
         ParagraphMark(m);
         m.AppendWord(kParagraphEndUnit);
         ParagraphMark(m);
         AppendParagraphEnd(m, Centred());
       },
       {2 * kTokenSize, kTokenSize}, {false, true}, 0},
      {"range marks may follow the paragraph mark",
       [](TMemory& m) {
         AppendContentToken(m, ttFieldStart, 5);
         ParagraphMark(m);
         AppendContentToken(m, ttFieldEnd, 5);
         m.AppendWord(kParagraphEndUnit);
       },
       {3 * kTokenSize}, {false}, 0},
      {"empty paragraph of a row end",
       [](TMemory& m) {
         AppendContentToken(m, ttRowEnd, 7);
         m.AppendWord(kParagraphEndUnit);
       },
       {kTokenSize}, {false}, 0},
  };
  for (const Case& c : cases) {
    TMemory m;
    c.build(m);
    TFormattedText text;
    ASSERT_EQ(ParseFormattedText(m, text), TFormattedTextError::None) << c.name;
    ASSERT_EQ(text.paragraphs.size(), c.contentLengths.size()) << c.name;
    int32_t expectedOffset = 0;
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
      EXPECT_EQ(text.paragraphs[i].contentOffset, expectedOffset) << c.name << " paragraph " << i;
      EXPECT_EQ(text.paragraphs[i].contentLength, c.contentLengths[i]) << c.name << " paragraph " << i;
      EXPECT_EQ(text.paragraphs[i].format.has_value(), c.hasFormat[i]) << c.name << " paragraph " << i;
      expectedOffset += c.contentLengths[i] + 2 + (c.hasFormat[i] ? 2 + kParFormatSize : 0);
    }
    EXPECT_EQ(text.tailLength, c.tailLength) << c.name;
    EXPECT_EQ(text.tailOffset + text.tailLength, m.Length()) << c.name;
  }
}

TEST(FormattedText, RecordIsReadBackByteForByte) {
  TMemory m;
  m.AppendText(u"A");
  ParagraphMark(m);
  TParFormat format = Centred();
  SetParProp(format, ppList, 0x0A0B0C0D);
  AppendParagraphEnd(m, format);
  TFormattedText text;
  ASSERT_EQ(ParseFormattedText(m, text), TFormattedTextError::None);
  ASSERT_EQ(text.paragraphs.size(), 1u);
  EXPECT_EQ(*text.paragraphs[0].format, format);
}

TEST(FormattedText, MalformedBuffersAreRejected) {
  struct Case {
    const char* name;
    std::function<void(TMemory&)> build;
    TFormattedTextError error;
  };
  const Case cases[] = {
      {"odd trailing byte", [](TMemory& m) { m.AppendText(u"a"); m.AppendByte('b'); }, TFormattedTextError::OddLength},
      {"token cut short",
       [](TMemory& m) {
         m.AppendText(u"a");
         AppendContentToken(m, cpBold, 1);
         m.SetLength(m.Length() - 3);
       },
       TFormattedTextError::TruncatedToken},
      {"token without its closing 1",
       [](TMemory& m) {
         AppendContentToken(m, cpBold, 1);
         m.Data()[7] = 2;
       },
       TFormattedTextError::MalformedToken},
      {"unknown tag", [](TMemory& m) { AppendContentToken(m, 30, 0); }, TFormattedTextError::MalformedToken},
      {"record cut short",
       [](TMemory& m) {
         ParagraphMark(m);
         AppendParagraphEnd(m, Centred());
         m.SetLength(m.Length() - 1);
       },
       TFormattedTextError::TruncatedFormat},
      {"0x001E at the end without a record",
       [](TMemory& m) {
         ParagraphMark(m);
         m.AppendWords(kParagraphEndUnit, kParFormatUnit);
       },
       TFormattedTextError::TruncatedFormat},
      {"stray 0x001E in the text", [](TMemory& m) { m.AppendText(u"a\u001Eb"); }, TFormattedTextError::StrayFormatMark},
      {"stray 0x001E after a record",
       [](TMemory& m) {
         ParagraphMark(m);
         AppendParagraphEnd(m, Centred());
         m.AppendWord(kParFormatUnit);
       },
       TFormattedTextError::StrayFormatMark},
      {"paragraph without an end token",
       [](TMemory& m) {
         m.AppendText(u"no end");
         m.AppendWord(kParagraphEndUnit);
       },
       TFormattedTextError::MissingParagraphEnd},
      {"end token in the middle of a paragraph",
       [](TMemory& m) {
         ParagraphMark(m);
         m.AppendText(u"more");
         m.AppendWord(kParagraphEndUnit);
       },
       TFormattedTextError::MisplacedParagraphEnd},
      {"end token in the tail", [](TMemory& m) { ParagraphMark(m); }, TFormattedTextError::MisplacedParagraphEnd},
      {"property token after the paragraph mark",
       [](TMemory& m) {
         ParagraphMark(m);
         AppendContentToken(m, cpBold, 1);
         m.AppendWord(kParagraphEndUnit);
       },
       TFormattedTextError::MisplacedParagraphEnd},
  };
  for (const Case& c : cases) {
    TMemory m;
    c.build(m);
    TFormattedText text;
    text.paragraphs.resize(3);
    EXPECT_EQ(ParseFormattedText(m, text), c.error) << c.name;
    EXPECT_TRUE(text.paragraphs.empty()) << c.name;
  }
}

TEST(FormattedText, EveryTruncationOfAValidBufferIsHandled) {
  TMemory m;
  m.AppendText(u"Title");
  AppendContentToken(m, cpBold, 1);
  ParagraphMark(m);
  AppendParagraphEnd(m, Centred());
  AppendContentToken(m, ttShape, 3);
  m.AppendText(u"x");
  for (int32_t length = 0; length <= m.Length(); ++length) {
    // Copy into a block of exactly that size so that the sanitizer sees any read past its end.
    std::vector<uint8_t> prefix(m.Data(), m.Data() + length);
    TFormattedText text;
    (void)ParseFormattedText(prefix.data(), length, text);
  }
}
