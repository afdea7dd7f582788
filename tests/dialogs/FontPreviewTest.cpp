// The Font Format dialog's preview painted from a hidden document, compared with the PNGs in
// tests/data/images/ (see GoldenImage.h; CORVANTA_UPDATE_GOLDEN=1 rewrites them).

#include "dialogs/FontPreview.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/OptionRecords.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "tests/support/GoldenImage.h"

namespace {

// Swaps two program-wide settings for the time of one test, the option records and the document
// window factory, and puts the previous ones back in the destructor. The member initializers run
// before the constructor's body, so the fixture's own records are already in place when the form
// factory is installed.
class FontPreviewTest : public ::testing::Test {
 protected:
  FontPreviewTest() {
    // Setting an empty factory serves to read the previous one, which the setter returns and the
    // destructor needs.
    m_previousFactory = SetDocWindowFactory({});
    InstallDocFormFactory();
  }
  ~FontPreviewTest() override {
    SetDocWindowFactory(m_previousFactory);
    SetOptionRecords(m_previousRecords);
  }

  // Paints into a fresh 380 by 66 bitmap of 32 bits. The size is checked with EXPECT because
  // gtest's ASSERT macros return without a value and cannot be used in a function that returns a
  // picture.
  static platform::TBitmap Preview(const TCharProps& format, const std::u16string& text) {
    platform::TBitmap picture;
    EXPECT_TRUE(picture.SetSize(380, 66, platform::TPixelFormat::Bits32));
    PaintFontPreview(picture, format, text, 0xFFFFFF, 0x808080);
    return picture;
  }
  // Starts from properties that are all unset, so a case's picture depends on just the ones it
  // lists.
  static TCharProps Format(std::initializer_list<std::pair<int, int32_t>> props) {
    TCharProps format = AllUnsetCharProps();
    for (const auto& [property, value] : props) format[static_cast<size_t>(property)] = value;
    return format;
  }

 private:
  TOptionRecords m_records;
  // Declared after m_records so that the records are constructed before their address is handed
  // out.
  TOptionRecords* m_previousRecords = SetOptionRecords(&m_records);
  TDocWindowFactory m_previousFactory;
};

// Each source is trimmed and passed over when nothing is left: the selection of three spaces gives
// way to the font name.
TEST(FontPreviewText, TheCallersTextTheSelectionTheFontNameOrPreview) {
  EXPECT_EQ(FontPreviewText(u"  1.  ", u"chosen", u"Arial"), u"1.");
  EXPECT_EQ(FontPreviewText(u"", u" chosen words ", u"Arial"), u"chosen words");
  EXPECT_EQ(FontPreviewText(u"", u"   ", u"Arial"), u"Arial");
  EXPECT_EQ(FontPreviewText(u"", u"", u""), u"Preview");
}

TEST_F(FontPreviewTest, TheSampleIsDrawnInTheSetsFormatBetweenTheRules) {
  const THandle serif = FontManager().FindOrAddFont(u"Liberation Serif", 0).Handle;
  struct TCase {
    const char* name;
    TCharProps format;
  };
  const TCase cases[] = {
      {"font-preview-bold-red", Format({{cpFont, static_cast<int32_t>(serif)}, {cpSize, 28}, {cpBold, 1}, {cpColor, 0x0000FF}})},
      // "(Any)" highlight is drawn as none: the same picture as without a highlight.
      {"font-preview-plain", Format({{cpFont, static_cast<int32_t>(serif)}, {cpHighlight, static_cast<int32_t>(kColorAny)}})},
      // A tall underlined line moves up so that its underline shows.
      {"font-preview-tall-underlined", Format({{cpFont, static_cast<int32_t>(serif)}, {cpSize, 96}, {cpUnderline, 1}})},
  };
  for (const TCase& c : cases) EXPECT_TRUE(testsupport::MatchesGoldenImage(Preview(c.format, u"Sample"), c.name)) << c.name;
  // No highlight property at all is compared with the same PNG as the "(Any)" case above, which
  // proves that the two look alike.
  EXPECT_TRUE(testsupport::MatchesGoldenImage(
      Preview(Format({{cpFont, static_cast<int32_t>(serif)}}), u"Sample"), "font-preview-plain"))
      << "no highlight";
}

}  // namespace
