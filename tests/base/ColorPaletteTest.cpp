// The palette's settings forms: which "ColPal" texts give the built-in colours, which none, and
// which their own; which palettes are written; the custom colours' bytes and their text.

#include "base/ColorPalette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the automatic entry in front, where PaletteFromText returns it and PaletteText expects it,
// so the cases can list the plain colours. The vector comes by value, which leaves the built-in
// list unchanged.
std::vector<uint32_t> WithAutomatic(std::vector<uint32_t> colors) {
  colors.insert(colors.begin(), kPaletteAutomatic);
  return colors;
}

TEST(ColorPaletteTest, PaletteTextsGiveTheirColoursOrTheBuiltInOnes) {
  struct TCase {
    const char* what;
    std::string text;
    std::vector<uint32_t> colors;  // without the automatic entry
  };
  const std::vector<uint32_t>& builtIn = DefaultPaletteColors();
  // Every eight digits are four bytes, lowest first: "12345600" is 12 34 56 00 and reads as
  // 0x00563412. One bad digit or a wrong length drops the whole text in favour of the built-in
  // colours, even when an earlier group is good. A single character is the exception and gives an
  // empty palette.
  const TCase cases[] = {
      {"missing or empty", "", builtIn},
      {"one character: no colours", "?", {}},
      {"any one character", "x", {}},
      {"a length not a multiple of 8", "00ff000", builtIn},
      {"a length neither 1 nor a multiple of 8", "00ff00", builtIn},
      {"two colours in memory order", "0000ff0012345600", {0xFF0000, 0x563412}},
      {"upper-case digits", "ABCDEF00", {0xEFCDAB}},
      {"the high byte kept", "000000fe", {0xFE000000}},
      {"a digit that is not hexadecimal", "0000ff0012345g00", builtIn},
      {"a sign is no digit", "+0000000", builtIn},
  };
  for (const TCase& c : cases) EXPECT_EQ(PaletteFromText(c.text), WithAutomatic(c.colors)) << c.what;
  // An empty text stands for this list, so changing it also changes the colours of settings that
  // hold no palette.
  EXPECT_EQ(builtIn.size(), 72u);
  EXPECT_EQ(builtIn[9], 0x008000u);
  EXPECT_EQ(builtIn[71], 0xFFFFFFu);
}

TEST(ColorPaletteTest, OnlyAPaletteUnlikeTheBuiltInOneIsWritten) {
  // No value means there is nothing to write. An empty palette needs the "?" of the next check,
  // because an empty text would be read back as the built-in colours.
  EXPECT_FALSE(PaletteText(WithAutomatic(DefaultPaletteColors())));
  EXPECT_EQ(PaletteText(WithAutomatic({})), "?");
  EXPECT_EQ(PaletteText(WithAutomatic({0xFF0000, 0x563412})), "0000ff0012345600");
  std::vector<uint32_t> reordered = DefaultPaletteColors();
  // The same colours in another order are a different palette, so they have to be written.
  std::swap(reordered[0], reordered[1]);
  const std::optional<std::string> text = PaletteText(WithAutomatic(reordered));
  ASSERT_TRUE(text);
  EXPECT_EQ(PaletteFromText(*text), WithAutomatic(reordered)) << "a round trip";
  std::vector<uint32_t> shorter = DefaultPaletteColors();
  // A list that matches the built-in one but ends early must be written too, so comparing only the
  // shared entries would not be enough.
  shorter.pop_back();
  EXPECT_TRUE(PaletteText(WithAutomatic(shorter)));
}

TEST(ColorPaletteTest, CustomColorTextsFillTheStartOrNothing) {
  struct TCase {
    const char* what;
    std::string text;
    std::vector<uint8_t> start;  // the bytes read; every other byte 0xFF
  };
  // A bad text is dropped whole: "0a0z" gives no bytes although 0a is good, and 130 digits are
  // refused instead of being cut to the 128 that fill 64 bytes.
  const TCase cases[] = {
      {"missing", "", {}},
      {"one byte", "0a", {0x0A}},
      {"odd length", "0a0", {}},
      {"all 64 bytes", std::string(128, '1'), std::vector<uint8_t>(64, 0x11)},
      {"over 128 characters", std::string(130, '1'), {}},
      {"not hexadecimal", "0a0z", {}},
  };
  for (const TCase& c : cases) {
    TCustomColors expected;
    expected.fill(0xFF);
    std::copy(c.start.begin(), c.start.end(), expected.begin());
    EXPECT_EQ(CustomColorsFromText(c.text), expected) << c.what;
  }

  TCustomColors colors;
  colors.fill(0xFF);
  EXPECT_EQ(CustomColorsText(colors), "") << "all 0xFF: not written";
  colors[0] = 0x00;
  colors[2] = 0xAB;
  // The 0xFF at index 1 is written because a later byte is set. Those after index 2 can be left
  // off, since reading fills the rest with 0xFF.
  EXPECT_EQ(CustomColorsText(colors), "00ffab") << "trailing 0xFF bytes left off";
}

TEST(ColorPaletteTest, TheColorDialogsCustomColorsKeepUntouchedSlots) {
  // A slot is four bytes, so this text fills slot 0 only and leaves slot 1 as ff ff ff ff, which
  // marks it unused.
  TCustomColors before = CustomColorsFromText("11223300");
  std::array<uint32_t, 16> values = CustomColorValues(before);
  EXPECT_EQ(values[0], 0x332211u);
  EXPECT_EQ(values[1], 0xFFFFFFu) << "an unused slot shows white";
  values[2] = 0x0000FF;
  // The old bytes are passed along because an unused slot and a chosen white both show as
  // 0xFFFFFF. Slot 1 still has the value it was shown with, so it keeps its ff bytes.
  const TCustomColors after = CustomColorBytes(values, before);
  EXPECT_EQ(CustomColorsText(after), "11223300ffffffffff000000") << "slot 1 stays unused, slot 2 takes red";
}

TEST(ColorPaletteTest, MoreColorsReadsADecimalNumberOrZero) {
  EXPECT_EQ(MoreColorsFromText("255"), 255u);
  EXPECT_EQ(MoreColorsFromText(""), 0u);
  // Digits followed by anything else count as no number: the result is 0, not 12.
  EXPECT_EQ(MoreColorsFromText("12x"), 0u);
}

}  // namespace
