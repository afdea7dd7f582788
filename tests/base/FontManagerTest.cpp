/*
 * Checks the font manager: its table of faces, the question about unknown names, the caches of
 * selected fonts and kerning tables, and the refresh. A font property holds the handle of a face
 * record, and SelectFont and GetKerningPairs turn such properties plus a height into shared
 * objects. The fixture frees the manager around each test, so the next FontManager call builds a
 * new one with empty caches. The tests need Liberation and DejaVu fonts on the system and expect
 * Arial to be absent.
 */
#include "base/FontManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/Folders.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "platform/FileIo.h"
#include "platform/LocaleServices.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace {

// Counts the requests for a new layout in place of carrying them out.
class TRelayoutShell : public TNullShellServices {
 public:
  int relayouts = 0;
  void RelayoutAllDocuments() override { ++relayouts; }
};

// Every test starts with a fresh font manager and no remembered answers.
class FontManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // A remembered Yes would answer for the user without asking and so upset the tests that count
    // questions.
    OptionalMessageAnswers().fill(0);
    FreeFontManager();
  }
  void TearDown() override {
    FreeFontManager();
    SetShellServices(nullptr);
  }

  // FindOrAddFont makes a record if the face has none, so the handle is valid for any name,
  // installed or not.
  static TCharProps Props(std::u16string_view face) {
    TCharProps props = DefaultCharProps();
    props[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(face, kAnsiCharset).Handle);
    return props;
  }
};

// A copy of a system font whose family name is replaced by another of the same length.
void WriteRenamedFont(const std::filesystem::path& path, std::string_view from, std::string_view to) {
  // The new name must be as long as the old one, because the bytes are exchanged in place: the
  // offsets and lengths stored in the font then stay right. The checksums aren't brought up to
  // date.
  std::vector<uint8_t> bytes = platform::ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  auto replaceAll = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The search resumes behind the bytes just written, so a replacement is never searched again.
    for (auto it = std::search(bytes.begin(), bytes.end(), a.begin(), a.end()); it != bytes.end();
         it = std::search(it + static_cast<ptrdiff_t>(b.size()), bytes.end(), a.begin(), a.end()))
      std::copy(b.begin(), b.end(), it);
  };
  // Makes big-endian UTF-16, a zero byte before each character, which holds for ASCII names only.
  auto utf16 = [](std::string_view text) {
    std::vector<uint8_t> out;
    for (char c : text) out.insert(out.end(), {0, static_cast<uint8_t>(c)});
    return out;
  };
  // A font can store its names both in single bytes and in UTF-16, so both forms are replaced.
  replaceAll(std::vector<uint8_t>(from.begin(), from.end()), std::vector<uint8_t>(to.begin(), to.end()));
  replaceAll(utf16(from), utf16(to));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(FontManagerTest, FontTable) {
  TFontManager& fonts = FontManager();
  // The lookup ignores case, and the record keeps the font's own spelling.
  TRegFont* liberation = fonts.FindFont(u"liberation SANS");
  ASSERT_NE(liberation, nullptr);
  EXPECT_TRUE(liberation->Installed);
  EXPECT_EQ(liberation->Name, u"Liberation Sans");
  EXPECT_EQ(liberation->PitchAndFamily, kVariablePitch);
  EXPECT_EQ(fonts.FindFont(u"DejaVu Sans Mono")->PitchAndFamily, kFixedPitch | kFamilyModern);

  // The program's fonts exist from the start, installed or not.
  TRegFont& arial = fonts.DefaultFont();
  EXPECT_EQ(arial.Name, u"Arial");
  EXPECT_FALSE(arial.Installed);
  EXPECT_EQ(arial.Charset, kDefaultCharset);
  EXPECT_EQ(fonts.SymbolFont().Name, u"Symbol");
  EXPECT_EQ(fonts.WingdingsFont().Name, u"Wingdings");
  EXPECT_EQ(fonts.FallbackFontName(), u"Arial");
  // The default character properties take their font from the manager. They have no font again
  // once it is freed, as the end of this test shows.
  EXPECT_EQ(DefaultCharProps()[cpFont], static_cast<int32_t>(fonts.TimesFont().Handle));
  EXPECT_EQ(TFontManager::FontOfHandle(fonts.TimesFont().Handle), &fonts.TimesFont());

  // Script suffixes fall back to the base face; other endings are names of their own.
  EXPECT_EQ(&fonts.FindOrAddFont(u"Arial CE", kAnsiCharset), &arial);
  EXPECT_EQ(&fonts.FindOrAddFont(u"arial baltic", kAnsiCharset), &arial);
  // "Narrow" is no script suffix, so this becomes a record of its own and doesn't fall back to
  // Arial. The second request in capitals finds the same record.
  TRegFont& narrow = fonts.FindOrAddFont(u"Arial Narrow", kAnsiCharset);
  EXPECT_NE(&narrow, &arial);
  EXPECT_EQ(narrow.Name, u"Arial Narrow");
  EXPECT_EQ(&fonts.FindOrAddFont(u"ARIAL NARROW", kAnsiCharset), &narrow);
  // The name ends in a script suffix but has no base face to fall back to, so it is kept whole.
  TRegFont& symbols = fonts.FindOrAddFont(u"Fancy Symbols CE", kSymbolCharset);
  EXPECT_EQ(symbols.Name, u"Fancy Symbols CE");
  EXPECT_TRUE(symbols.IsSymbol);
  EXPECT_TRUE(IsSymbolFont(symbols.Handle));
  EXPECT_FALSE(IsSymbolFont(arial.Handle));
  // Every name must be strictly less than the next without regard to case, which rules out
  // duplicates as well as disorder.
  for (size_t i = 1; i < fonts.Fonts().size(); ++i)
    EXPECT_LT(platform::CompareTextNoCase(fonts.Fonts()[i - 1]->Name, fonts.Fonts()[i]->Name), 0);

  // The format descriptions name fonts through the manager.
  TCharProps props;
  ClearCharProps(props);
  props[cpFont] = static_cast<int32_t>(narrow.Handle);
  EXPECT_EQ(DescribeFormat(&props, nullptr, "; ", TDescribeFlags::None), "font: Arial Narrow");

  // Favourites come first; only the installed faces follow.
  fonts.Favorites = {u"DejaVu Serif", u"Arial Narrow", u"Not Known"};
  const std::vector<TRegFont*> list = fonts.FillFontNames();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0]->Name, u"DejaVu Serif");
  EXPECT_EQ(list[1], &narrow);
  // A favourite isn't repeated among the installed faces that follow.
  EXPECT_EQ(std::count(list.begin(), list.end(), fonts.FindFont(u"DejaVu Serif")), 1);
  for (size_t i = 2; i < list.size(); ++i) EXPECT_TRUE(list[i]->Installed);
  fonts.FavoritesOnly = true;
  // Only the two favourites that have records are left.
  EXPECT_EQ(fonts.FillFontNames().size(), 2u);

  FreeFontManager();
  EXPECT_EQ(DefaultCharProps()[cpFont], static_cast<int32_t>(kNoHandle));
  EXPECT_FALSE(GetFormatDescriptionServices().fontName);
}

TEST_F(FontManagerTest, ValidateFontNameAsksThroughTheSeam) {
  TFontManager& fonts = FontManager();
  platform::TScriptedPrompts prompts;
  THandle font = fonts.DefaultFont().Handle;

  prompts.PushChoice("No");
  // After No, the caller's handle keeps its value and no record is made for the name.
  EXPECT_FALSE(fonts.ValidateFontName(font, u"Imaginary Face"));
  EXPECT_EQ(font, fonts.DefaultFont().Handle);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("The \"Imaginary Face\" font is unavailable on this system."), std::string::npos);
  EXPECT_EQ(fonts.FindFont(u"Imaginary Face"), nullptr);

  int focused = 0;
  prompts.PushChoice("Yes");
  // Yes adds the record, puts its handle into font and runs the callback once.
  EXPECT_TRUE(fonts.ValidateFontName(font, u"Imaginary Face", [&] { ++focused; }));
  EXPECT_EQ(focused, 1);
  ASSERT_NE(fonts.FindFont(u"Imaginary Face"), nullptr);
  EXPECT_EQ(font, fonts.FindFont(u"Imaginary Face")->Handle);

  // A known name takes its record without a question.
  EXPECT_TRUE(fonts.ValidateFontName(font, u"liberation serif"));
  EXPECT_EQ(font, fonts.FindFont(u"Liberation Serif")->Handle);
  EXPECT_EQ(prompts.Asked().size(), 2u);

  // Empty: refused where a font is required, accepted unchanged where fonts may be mixed.
  EXPECT_FALSE(fonts.ValidateFontName(font, u""));
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[2].text, "This value cannot be blank.");
  // An unset property stands for text in several fonts. An empty name then means leaving them as
  // they are, so it passes without a question and the value stays unset.
  THandle mixed = static_cast<THandle>(kUnsetProp);
  EXPECT_TRUE(fonts.ValidateFontName(mixed, u""));
  EXPECT_EQ(mixed, static_cast<THandle>(kUnsetProp));

  // A remembered Yes accepts further unknown names unseen.
  prompts.PushChoice("Yes", true);
  EXPECT_TRUE(fonts.ValidateFontName(font, u"Second Imaginary Face"));
  EXPECT_TRUE(fonts.ValidateFontName(font, u"Third Imaginary Face"));
  EXPECT_EQ(prompts.Asked().size(), 4u);
}

TEST_F(FontManagerTest, SharedFontsAndWidths) {
  TFontManager& fonts = FontManager();
  TCharProps props = Props(u"Liberation Sans");
  TSharedFont& font = fonts.SelectFont(props, -20);
  EXPECT_EQ(font.Height(), -20);
  EXPECT_EQ(font.Props()[cpColor], props[cpColor]);

  // Colour and underline are no part of the key; bold, italic, scale and height are.
  TCharProps coloured = props;
  coloured[cpColor] = 0x000000FF;
  coloured[cpUnderline] = 1;
  // The same object comes back although colour and underline differ, so code that draws can't rely
  // on the shared font for them. The request still counts as a second use.
  EXPECT_EQ(&fonts.SelectFont(coloured, -20), &font);
  EXPECT_EQ(font.UseCount, 2);
  TCharProps bold = props;
  bold[cpBold] = 1;
  TSharedFont& boldFont = fonts.SelectFont(bold, -20);
  EXPECT_NE(&boldFont, &font);
  EXPECT_EQ(fonts.CurrentFont(), &boldFont);
  EXPECT_EQ(&fonts.SelectFont(props, -20), &font);
  EXPECT_EQ(font.UseCount, 3);
  EXPECT_NE(&fonts.SelectFont(props, -21), &font);
  // One font each for height -20, bold at -20 and height -21; the repeated requests added none.
  EXPECT_EQ(fonts.SharedFontCount(), 3u);

  // A negative height is the em; the metrics add up.
  const TTextMetrics& metrics = font.Metrics();
  // Cell height less internal leading is the em, here the 20 that was asked for.
  EXPECT_EQ(metrics.height - metrics.internalLeading, 20);
  EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
  EXPECT_GT(font.LineHeight(), 20);
  EXPECT_EQ(font.LineHeight(), font.Metrics().ascent + font.BaselineShift() + font.Descent2());
  EXPECT_EQ(boldFont.Metrics().weight, 700);
  // A positive height is the cell height.
  EXPECT_NEAR(fonts.SelectFont(props, 20).Metrics().height, 20, 1);

  // These spaces are worked out from the em of 20: a half, the whole and a quarter.
  EXPECT_EQ(font.GetCharWidth(0x2002), 10);
  EXPECT_EQ(font.GetCharWidth(0x2003), 20);
  EXPECT_EQ(font.GetCharWidth(0x2005), 5);
  const int32_t widthA = font.GetCharWidth(u'A');
  // An A is about 0.667 em wide, so about 13.3 at 20; the range leaves room for rounding.
  EXPECT_GE(widthA, 12);
  EXPECT_LE(widthA, 14);
  EXPECT_EQ(font.GetCharWidth(u'A'), widthA);
  EXPECT_GT(font.GetCharWidth(0x0416), 0);  // Cyrillic Zhe, measured into the sorted list
  EXPECT_GT(boldFont.GetCharWidth(u'r'), font.GetCharWidth(u'r'));  // 0.389 and 0.333 em

  TCharProps wide = props;
  wide[cpScale] = 200;
  TSharedFont& wideFont = fonts.SelectFont(wide, -20);
  // The scale is a percentage, so 200 doubles the widths. The margin is needed because a rounded
  // width doubled can differ from a doubled width rounded.
  EXPECT_NEAR(wideFont.GetCharWidth(u'A'), 2 * widthA, 2);
  EXPECT_NEAR(wideFont.Metrics().aveCharWidth, 2 * metrics.aveCharWidth, 1);
}

TEST_F(FontManagerTest, EmSpacesAreFractionsOfTheEm) {
  TTextMetrics metrics;
  // The em is 20 - 4 = 16, which gives 8 for the half, 4 for the quarter and 16 for the whole.
  // 0x2004 isn't among the computed spaces and yields no value.
  metrics.height = 20;
  metrics.internalLeading = 4;
  EXPECT_EQ(EmSpaceWidth(0x2002, metrics), 8);
  EXPECT_EQ(EmSpaceWidth(0x2005, metrics), 4);
  EXPECT_EQ(EmSpaceWidth(0x2003, metrics), 16);
  EXPECT_EQ(EmSpaceWidth(0x2004, metrics), std::nullopt);
  metrics.height = 19;  // 15 x 50 / 100 and 15 x 25 / 100 round half away from zero
  EXPECT_EQ(EmSpaceWidth(0x2002, metrics), 8);
  EXPECT_EQ(EmSpaceWidth(0x2005, metrics), 4);
}

TEST_F(FontManagerTest, CacheTrimAndRendering) {
  TFontManager& fonts = FontManager();
  const TCharProps props = Props(u"DejaVu Sans");
  // Makes 150 fonts, of which the next loop uses 130 a second time. With the one at -160 there are
  // 151, more than the cache keeps.
  for (int height = 1; height <= 150; ++height) fonts.SelectFont(props, -height);
  for (int height = 1; height <= 130; ++height) fonts.SelectFont(props, -height);  // used twice
  TSharedFont& current = fonts.SelectFont(props, -160);  // used once, but current
  EXPECT_EQ(fonts.SharedFontCount(), 151u);
  fonts.TrimFontCache();
  // The most used 128 (the newest first among equals: 130 down to 3) and the current font stay.
  EXPECT_EQ(fonts.SharedFontCount(), kSharedFontCacheSize + 1);
  EXPECT_EQ(fonts.CurrentFont(), &current);
  EXPECT_EQ(&fonts.SelectFont(props, -160), &current);
  // It survived with two uses, so this request is its third. The font at -2 also had two uses but
  // was older, so it was dropped and starts again at one.
  EXPECT_EQ(fonts.SelectFont(props, -3).UseCount, 3);
  EXPECT_EQ(fonts.SelectFont(props, -2).UseCount, 1);

  fonts.SetTextRendering(0);  // unchanged: the cache stays
  // The 128 most used, the font at -160, and the one at -2 that was just made again.
  EXPECT_EQ(fonts.SharedFontCount(), kSharedFontCacheSize + 2);
  // A real change of rendering empties the cache, because stored widths and metrics belong to the
  // old setting. References from earlier SelectFont calls, such as current, must not be used after
  // this.
  fonts.SetTextRendering(3);
  EXPECT_EQ(fonts.SharedFontCount(), 0u);
  EXPECT_EQ(fonts.CurrentFont(), nullptr);
  EXPECT_EQ(fonts.TextRendering(), 3);
  EXPECT_GT(fonts.SelectFont(props, -12).GetCharWidth(u'm'), 0);
}

TEST_F(FontManagerTest, KerningAndCoverage) {
  TFontManager& fonts = FontManager();
  const TCharProps props = Props(u"Liberation Sans");
  // An em of 2048 equals this font's own units, so the kerning values come out without loss from
  // scaling.
  const TKerningPairs& pairs = fonts.GetKerningPairs(props, -2048);
  EXPECT_EQ(fonts.CurrentKerningPairs(), &pairs);
  EXPECT_FALSE(pairs.Pairs().empty());
  EXPECT_LT(pairs.FindKerning(u'A', u'V'), 0);
  EXPECT_LT(pairs.FindKerning(u'T', u'o'), 0);
  EXPECT_EQ(pairs.FindKerning(u'x', u'x'), 0);
  // The same key finds the same table; another height reads another.
  TCharProps coloured = props;
  coloured[cpColor] = 0x00FF0000;
  EXPECT_EQ(&fonts.GetKerningPairs(coloured, -2048), &pairs);
  const TKerningPairs& small = fonts.GetKerningPairs(props, -20);
  EXPECT_NE(&small, &pairs);
  // Asking for another height in between must not discard or move the first table.
  EXPECT_EQ(&fonts.GetKerningPairs(props, -2048), &pairs);
  // Both values are negative. At 20 the kerning is about 1/102 of that at 2048, so 1/50 is a loose
  // bound that allows for rounding.
  EXPECT_GE(small.FindKerning(u'A', u'V'), pairs.FindKerning(u'A', u'V') / 50);

  EXPECT_TRUE(fonts.FontCoversChar(u"DejaVu Sans", 0x0416));
  EXPECT_FALSE(fonts.FontCoversChar(u"Liberation Sans", 0x4E00));
  EXPECT_FALSE(fonts.FontCoversChar(u"Liberation Sans", 0x85));  // C1 controls never count
  const std::vector<int32_t>& codes = fonts.FontCharacters(*fonts.FindFont(u"Liberation Serif"));
  // The binary search relies on ascending codes, which the next check confirms.
  EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), 0x20AC));
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
}

TEST_F(FontManagerTest, RefreshAndPortableFonts) {
  TRelayoutShell shell;
  SetShellServices(&shell);
  const std::filesystem::path folder = testsupport::TempDir() / "portable";
  std::filesystem::create_directories(folder);
  // The extension is in capitals, so the scan of the program folder has to ignore its case.
  WriteRenamedFont(folder / "Private.TTF", "DejaVu Sans Mono", "Corvanta TestMon");
  const bool wasPortable = PortableMode;
  const std::filesystem::path wasFolder = ProgramFolder;
  // Both globals must be set before the first FontManager call below, because the new manager
  // looks for fonts in the program folder only in portable mode.
  PortableMode = true;
  ProgramFolder = folder;

  TFontManager& fonts = FontManager();
  TRegFont* portable = fonts.FindFont(u"Corvanta TestMon");
  ASSERT_NE(portable, nullptr);
  EXPECT_TRUE(portable->Installed);

  int refills = 0;
  fonts.SetFontListRefreshHook([&] { ++refills; });
  // A selected font and a character list are made first, so that the refresh has something to
  // discard.
  fonts.SelectFont(Props(u"Liberation Sans"), -12);
  (void)fonts.FontCharacters(*portable);
  fonts.Refresh();
  EXPECT_EQ(shell.relayouts, 1);
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(fonts.SharedFontCount(), 0u);
  EXPECT_EQ(fonts.CurrentKerningPairs(), nullptr);
  // The record itself survives a refresh, so pointers to it stay usable; only its character list
  // is dropped, to be read again when needed.
  EXPECT_FALSE(portable->Characters);
  EXPECT_TRUE(portable->Installed);

  PortableMode = wasPortable;
  ProgramFolder = wasFolder;
}
