/*
 * Checks that ParseFormattedText splits a byte buffer into paragraphs plus a tail, or refuses it
 * with one specific error. The tests append text, 9-byte tokens, paragraph ends and format records
 * to a TMemory, parse it and compare offsets and lengths, which count bytes, not characters.
 * Tables list accepted and refused layouts, and the last test parses each prefix of one valid
 * buffer. A paragraph needs an end token in its content before the closing 0x001D unit; a 0x001E
 * unit directly behind that unit starts the optional record.
 */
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

// Appends only the 9-byte end token. The caller still has to close the paragraph with
// kParagraphEndUnit or AppendParagraphEnd, or the token is left in the tail and the buffer is
// refused as MisplacedParagraphEnd.
void ParagraphMark(TMemory& m) { AppendContentToken(m, ttSpecialChar, scParagraphMark); }

}  // namespace

TEST(FormattedText, ValidBuffersSplitIntoParagraphsAndTail) {
  struct Case {
    const char* name;
    std::function<void(TMemory&)> build;
    // Counts from a paragraph's start up to its 0x001D unit, so tokens are included but the unit
    // and the record are not: "Hi" plus its mark is 4 + 9 = 13.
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
         // The content is 9 + 2 + 9 = 20 bytes, 0x001D takes 20..22 and the tail's four characters
         // fill the last 8. The cell end serves as end token, so no paragraph mark is needed.
         AppendContentToken(m, cpBold, 1);
         m.AppendText(u"x");
         AppendContentToken(m, ttCellEnd, 0);
         m.AppendWord(kParagraphEndUnit);
         m.AppendText(u"tail");
       },
       {kTokenSize + 2 + kTokenSize}, {false}, 8},
      {"token values holding 0x001D and 0x001E bytes are skipped",
       [](TMemory& m) {
         // The value's own bytes contain both control units, so a token has to be stepped over
         // whole; a plain search for 0x001D would end the paragraph inside it.
         AppendContentToken(m, ttFieldStart, 0x001E001D);
         ParagraphMark(m);
         m.AppendWord(kParagraphEndUnit);
         ParagraphMark(m);
         AppendParagraphEnd(m, Centred());
       },
       {2 * kTokenSize, kTokenSize}, {false, true}, 0},
      {"range marks may follow the paragraph mark",
       [](TMemory& m) {
         // Three 9-byte tokens put 0x001D at offset 27, so units cannot be assumed to sit at even
         // offsets.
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
    // Has to be fatal, because the loop below indexes contentLengths and hasFormat by paragraph
    // number.
    ASSERT_EQ(text.paragraphs.size(), c.contentLengths.size()) << c.name;
    int32_t expectedOffset = 0;
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
      EXPECT_EQ(text.paragraphs[i].contentOffset, expectedOffset) << c.name << " paragraph " << i;
      EXPECT_EQ(text.paragraphs[i].contentLength, c.contentLengths[i]) << c.name << " paragraph " << i;
      EXPECT_EQ(text.paragraphs[i].format.has_value(), c.hasFormat[i]) << c.name << " paragraph " << i;
      // The next paragraph starts behind 0x001D (2 bytes) and, if there is a record, behind its
      // 0x001E (2) and the 40 record bytes: 13 + 2 + 42 = 57 for the "Hi" case.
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
  // Four different bytes, so a record read back in another byte order than it was written would
  // not compare equal.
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
         // Leaves 2 + 6 = 8 bytes, an even length, so the error can only come from the incomplete
         // token.
         m.SetLength(m.Length() - 3);
       },
       TFormattedTextError::TruncatedToken},
      {"token without its closing 1",
       [](TMemory& m) {
         AppendContentToken(m, cpBold, 1);
         // Bytes 7 and 8 are the last two of the nine; the length stays right, so only the token's
         // closing value gives it away.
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
         // A 0x001E starts a record only directly after 0x001D. Here it follows a finished record
         // and is stray.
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
         // An end token is present but text follows it, hence Misplaced and not Missing.
         ParagraphMark(m);
         m.AppendText(u"more");
         m.AppendWord(kParagraphEndUnit);
       },
       TFormattedTextError::MisplacedParagraphEnd},
      {"end token in the tail", [](TMemory& m) { ParagraphMark(m); }, TFormattedTextError::MisplacedParagraphEnd},
      {"property token after the paragraph mark",
       [](TMemory& m) {
         ParagraphMark(m);
         // A field end may follow the mark, as an accepted case above shows; a property token may
         // not.
         AppendContentToken(m, cpBold, 1);
         m.AppendWord(kParagraphEndUnit);
       },
       TFormattedTextError::MisplacedParagraphEnd},
  };
  for (const Case& c : cases) {
    TMemory m;
    c.build(m);
    TFormattedText text;
    // Stale entries prove that a failed parse clears the result instead of leaving it untouched.
    text.paragraphs.resize(3);
    EXPECT_EQ(ParseFormattedText(m, text), c.error) << c.name;
    EXPECT_TRUE(text.paragraphs.empty()) << c.name;
  }
}

TEST(FormattedText, EveryTruncationOfAValidBufferIsHandled) {
  // "Title" (0..10), bold token (10..19), paragraph mark (19..28), 0x001D (28..30), 0x001E and its
  // record (30..72), shape token (72..81), "x" (81..83).
  TMemory m;
  m.AppendText(u"Title");
  AppendContentToken(m, cpBold, 1);
  ParagraphMark(m);
  AppendParagraphEnd(m, Centred());
  AppendContentToken(m, ttShape, 3);
  m.AppendText(u"x");
  ASSERT_EQ(m.Length(), 83);

  // A cut between items reads the complete paragraphs and keeps the rest as tail; a cut inside an
  // item is refused with the error that names it.
  struct Cut {
    int32_t first, last;  // prefix lengths, both included
    // OddLength means a single byte is left where an item should start, not that the total is odd:
    // 19 is valid as 10 + 9, while 11 leaves one byte of the bold token.
    TFormattedTextError error;
    size_t paragraphs = 0;
    int32_t tailOffset = 0;
  };
  const Cut cuts[] = {
      {0, 10, TFormattedTextError::None, 0, 0},       // odd lengths are refused below
      {11, 11, TFormattedTextError::OddLength},
      {12, 18, TFormattedTextError::TruncatedToken},
      {19, 19, TFormattedTextError::None, 0, 0},
      {20, 20, TFormattedTextError::OddLength},
      {21, 27, TFormattedTextError::TruncatedToken},
      {28, 28, TFormattedTextError::MisplacedParagraphEnd},  // the mark without its 0x001D
      {29, 29, TFormattedTextError::OddLength},
      {30, 30, TFormattedTextError::None, 1, 30},
      {31, 31, TFormattedTextError::OddLength},
      {32, 71, TFormattedTextError::TruncatedFormat},
      {72, 72, TFormattedTextError::None, 1, 72},
      {73, 73, TFormattedTextError::OddLength},
      {74, 80, TFormattedTextError::TruncatedToken},
      {81, 81, TFormattedTextError::None, 1, 72},
      {82, 82, TFormattedTextError::OddLength},
      {83, 83, TFormattedTextError::None, 1, 72},
  };
  // The next length due. Each range has to start here, so the table can neither skip nor repeat
  // one of the 84 lengths from 0 to 83.
  int32_t covered = 0;
  for (const Cut& cut : cuts) {
    ASSERT_EQ(cut.first, covered);
    covered = cut.last + 1;
    for (int32_t length = cut.first; length <= cut.last; ++length) {
      // Copy into a block of exactly that size so that the sanitizer sees any read past its end.
      std::vector<uint8_t> prefix(m.Data(), m.Data() + length);
      TFormattedText text;
      // The first range mixes both parities: 4 parses as a two-character tail, 5 splits a
      // character.
      const TFormattedTextError expected =
          cut.first == 0 && length % 2 == 1 ? TFormattedTextError::OddLength : cut.error;
      EXPECT_EQ(ParseFormattedText(prefix.data(), length, text), expected) << "length " << length;
      if (expected != TFormattedTextError::None) {
        EXPECT_TRUE(text.paragraphs.empty()) << "length " << length;
        continue;
      }
      ASSERT_EQ(text.paragraphs.size(), cut.paragraphs) << "length " << length;
      if (cut.paragraphs == 1) {
        EXPECT_EQ(text.paragraphs[0].contentLength, 28) << "length " << length;
        // From 30 on the paragraph is complete, but its record is whole only at 72.
        EXPECT_EQ(text.paragraphs[0].format.has_value(), length >= 72) << "length " << length;
      }
      EXPECT_EQ(text.tailOffset, cut.tailOffset) << "length " << length;
      EXPECT_EQ(text.tailLength, length - cut.tailOffset) << "length " << length;
    }
  }
  EXPECT_EQ(covered, m.Length() + 1);
}
