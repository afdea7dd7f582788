/*
 * Checks what the text conversion dialog previews and answers, on its model alone. A record in
 * Open mode is previewed by decoding its bytes, one in Save mode by showing which characters
 * survive the chosen encoding. ChooseEncoding takes an index into TextEncodingNames, which IndexOf
 * finds by name.
 */
#include "dialogs/TextConvModel.h"

#include <gtest/gtest.h>

#include "formats/text/TextEncodings.h"

namespace {

int IndexOf(const char* name) {
  for (int i = 0; i < kTextEncodingCount; ++i)
    if (std::string_view(TextEncodingNames[static_cast<size_t>(i)]) == name) return i;
  return -1;
}

TEST(TextConvModel, AUtf8SampleReadAsWindows1252ShowsEachMultiByteCharacterAsSeveral) {
  TTextConversionRecord record;
  record.mode = TTextConversionMode::Open;
  record.previewBytes = "caf\xC3\xA9 \xE2\x82\xAC";  // "café €" in UTF-8
  TTextConvModel model(record);
  EXPECT_EQ(model.Preview(), u"caf\u00E9 \u20AC");
  model.ChooseEncoding(IndexOf("Windows-1252 (Western European)"));
  EXPECT_EQ(model.Preview(), u"caf\u00C3\u00A9 \u00E2\u201A\u00AC");
  EXPECT_EQ(model.AnswerValue(), "Windows-1252 (Western European)");
}

TEST(TextConvModel, SavingPreviewsWhatTheCodePageKeeps) {
  TTextConversionRecord record;
  record.mode = TTextConversionMode::Save;
  record.previewText = u"caf\u00E9 \u0416";
  TTextConvModel model(record);
  EXPECT_EQ(model.Preview(), u"caf\u00E9 \u0416") << "Unicode encodings keep everything";
  model.ChooseEncoding(IndexOf("Windows-1251 (Cyrillic)"));
  // Windows-1251 has the Cyrillic letter but no accented e, which therefore turns into a question
  // mark.
  EXPECT_EQ(model.Preview(), u"caf? \u0416");
  model.ChooseLineEnds(1);
  EXPECT_EQ(model.AnswerValue(), "Windows-1251 (Cyrillic)\nCR only");
}

TEST(TextConvModel, LineEndsAreNormalisedAndThePreviewIsLimited) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"a\rb", u"a\r\nb"},         {u"a\nb", u"a\r\nb"},     {u"a\r\nb", u"a\r\nb"},
      {u"a\n\rb", u"a\r\nb"},       {u"a\r\rb", u"a\r\n\r\nb"}, {u"a\n\nb", u"a\r\n\r\nb"},
  };
  // A CR and an LF side by side count as one break in either order, so LF CR gives one CRLF while
  // CR CR gives two.
  for (const Case& c : cases) EXPECT_EQ(NormalizePreviewLineEnds(c.in), c.out);
  TTextConversionRecord record;
  record.mode = TTextConversionMode::Save;
  record.previewText = std::u16string(70000, u'x');
  EXPECT_EQ(TTextConvModel(record).Preview().size(), kTextPreviewLength);
}

}  // namespace
