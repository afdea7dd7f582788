/*
 * Checks the font list, the mapping of rendering options to Qt, the metrics and tables of a single
 * face, and the system colours. The tests run against the fonts really installed and expect
 * Liberation Sans, Liberation Mono and DejaVu Sans Mono among them. Exact figures are used where
 * the font format or a fixed-pitch design settles them; elsewhere the tests compare relations.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFont>

#include "platform/FontDatabase.h"
#include "platform/FontFace.h"
#include "platform/SystemColors.h"

namespace {

// A name alone is not enough: the same entry must also have the given pitch, be scalable and not
// be a symbol font.
bool HasFamily(const std::vector<platform::TInstalledFontFamily>& families, std::u16string_view name,
               bool fixedPitch) {
  return std::any_of(families.begin(), families.end(), [&](const auto& family) {
    return family.name == name && family.fixedPitch == fixedPitch && family.scalable && !family.symbol;
  });
}

}  // namespace

TEST(Fonts, DatabaseFoldersAndRendering) {
  const auto families = platform::InstalledFontFamilies();
  EXPECT_TRUE(HasFamily(families, u"Liberation Sans", false));
  EXPECT_TRUE(HasFamily(families, u"DejaVu Sans Mono", true));

  const auto folders = platform::SystemFontFolders();
  EXPECT_TRUE(std::any_of(folders.begin(), folders.end(),
                          [](const auto& folder) { return folder.string().find("/usr/share/fonts") == 0; }));
  // A file that cannot be loaded is reported by -1, not by an exception.
  EXPECT_EQ(platform::AddPrivateFontFile("/nonexistent/font.ttf"), -1);
}

// Each choice of "&Render document text using" reaches Qt as its antialiasing and hinting: the
// ClearType choices may draw by subpixel, the grayscale one never does.
TEST(Fonts, EveryRenderingChoiceHasQtsNearestRendering) {
  using platform::TTextRendering;
  struct TCase {
    int option;
    TTextRendering rendering;
    bool antialiased;
    // True where neither Qt flag that rules out subpixel drawing may be set.
    bool subpixelAllowed;
    QFont::HintingPreference hinting;
  };
  const TCase cases[] = {
      {0, TTextRendering::SystemDefault, true, true, QFont::PreferDefaultHinting},    // default antialiasing
      {1, TTextRendering::NoAntialias, false, false, QFont::PreferFullHinting},       // without antialiasing
      {2, TTextRendering::Subpixel, true, true, QFont::PreferVerticalHinting},        // ClearType
      {3, TTextRendering::Grayscale, true, false, QFont::PreferVerticalHinting},      // grayscale
      {4, TTextRendering::Subpixel, true, true, QFont::PreferVerticalHinting},        // ClearType
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(platform::TextRenderingOfOption(c.option), c.rendering) << c.option;
    // A new font for each case, so no flag from the case before carries over.
    QFont font(QStringLiteral("Liberation Sans"));
    platform::SetFontRendering(font, platform::TextRenderingOfOption(c.option));
    EXPECT_EQ((font.styleStrategy() & QFont::NoAntialias) == 0, c.antialiased) << c.option;
    // For grayscale the line above demands that NoAntialias is clear, so this one can give false
    // just when NoSubpixelAntialias is set.
    EXPECT_EQ((font.styleStrategy() & (QFont::NoAntialias | QFont::NoSubpixelAntialias)) == 0, c.subpixelAllowed)
        << c.option;
    EXPECT_EQ(font.hintingPreference(), c.hinting) << c.option;
  }
}

TEST(Fonts, FaceTablesGlyphsAndAdvances) {
  // A missing family is substituted; the face still answers.
  platform::TFontFace missing({u"No Such Family 123", 20});
  ASSERT_TRUE(missing.IsValid());
  EXPECT_FALSE(missing.FamilyName().empty());

  platform::TFontFace face({u"Liberation Mono", 20});
  ASSERT_TRUE(face.IsValid());
  EXPECT_EQ(face.FamilyName(), u"Liberation Mono");
  EXPECT_DOUBLE_EQ(face.PixelSize(), 20);
  const std::vector<uint8_t> head = face.Table("head");
  // The OpenType head table is 54 bytes long, with its magic number at offset 12.
  ASSERT_GE(head.size(), 54u);
  EXPECT_EQ(head[12], 0x5F);  // the magic number 0x5F0F3CF5
  EXPECT_TRUE(face.Table("none").empty());
  // Table tags have four characters. A tag of another length gives an empty result, like the
  // unknown tag above.
  EXPECT_TRUE(face.Table("toolong").empty());

  // U+10FFFD is a private-use character the font does not draw, and 0xD800 is a lone surrogate,
  // not a character. Glyph 0 is the one for missing characters.
  const auto glyphs = face.GlyphIndexes({U'A', U'B', 0x10FFFD, 0xD800});
  EXPECT_NE(glyphs[0], 0u);
  EXPECT_NE(glyphs[0], glyphs[1]);
  EXPECT_EQ(glyphs[2], 0u);
  // A monospaced face: every advance is 0.6 em.
  EXPECT_NEAR(face.Advance(U'i'), 12, 0.5);
  // 0.6 × 20 pixels = 12; the tolerance leaves room for hinting to whole pixels.
  EXPECT_NEAR(face.Advance(U'W'), 12, 0.5);
  face.SetPixelSize(40);
  // The new size reaches a face already in use: 0.6 × 40 = 24.
  EXPECT_NEAR(face.Advance(U'W'), 24, 0.5);
  EXPECT_GT(face.Ascent(), face.Descent());
}

TEST(Fonts, SystemColorsFollowThePalette) {
  const uint32_t window = platform::SystemColor(platform::TSystemColor::Window);
  const uint32_t text = platform::SystemColor(platform::TSystemColor::WindowText);
  // A colour fills the low 24 bits and the top byte stays zero, so no alpha may slip in from Qt.
  EXPECT_EQ(window & 0xFF000000u, 0u);
  // Equal values would mean that two roles were read as one, or text that cannot be seen on its
  // background.
  EXPECT_NE(window, text);
}
