/*
 * Checks the scan of font folders and the table of Unicode blocks. The scan reads a real font,
 * small fonts built in memory and damaged files, and must give each family four styles from
 * whichever files it has. Names and files come back in two lists joined by an index, which the
 * test flattens into text and style pairs for comparison.
 */
#include "base/FontFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/UnicodeBlocks.h"
#include "tests/base/SfntBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds a font from just the two tables the scan needs here: head for the style bits and name for
// the family. It has no glyphs.
std::vector<uint8_t> FontFile(std::u16string_view family, uint16_t macStyle) {
  return sfnt::Font({{"head", sfnt::Head(2048, macStyle)}, {"name", sfnt::Name({{3, 1, 1, sfnt::Utf16Be(family)}})}});
}

}  // namespace

TEST(FontFiles, ScanGivesEveryFamilyFourStyles) {
  const std::filesystem::path folder = testsupport::TempDir() / "fonts";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", folder / "mono.ttf");
  WriteFile(folder / "serif-bold.ttf", FontFile(u"Test Serif", 1));
  WriteFile(folder / "serif-italic.otf", FontFile(u"test serif", 2));
  // Damaged files are skipped: truncated, a name table past the end, no font at all.
  std::vector<uint8_t> truncated = FontFile(u"Broken", 0);
  truncated.resize(truncated.size() - 10);
  WriteFile(folder / "truncated.ttf", truncated);
  WriteFile(folder / "notes.txt", {'h', 'e', 'l', 'l', 'o'});
  std::vector<uint8_t> hostile = FontFile(u"Hostile", 0);
  // The font header takes 12 bytes and the first directory entry 16; in the second entry the
  // offset follows the 4-byte tag and the 4-byte checksum. Byte 36 is therefore its highest byte,
  // and the offset lands beyond 0x7F000000.
  hostile[12 + 16 + 8] = 0x7F;  // the name table's offset
  WriteFile(folder / "hostile.ttf", hostile);

  // A folder that doesn't exist adds nothing and doesn't stop the scan.
  const TFontFileNames result = ScanFontFiles({folder, testsupport::TempDir() / "missing"});
  std::vector<std::pair<std::u16string, int>> styles;
  for (const auto& [name, file] : result.names) {
    const TFontFileStyle& entry = result.files[static_cast<size_t>(file)];
    styles.emplace_back(name + u" " + entry.path.filename().u16string(), entry.style);
  }
  // Sorting makes the comparison independent of the order in which the folder lists its files.
  std::sort(styles.begin(), styles.end());
  // The style is 1 for bold plus 2 for italic. The single DejaVu file serves all four. The bold
  // serif stands in for regular and bold italic too, but italic has a file of its own. The two
  // serif spellings count as one family, and each entry keeps the spelling from its file.
  const std::vector<std::pair<std::u16string, int>> expected = {
      {u"DejaVu Sans Mono mono.ttf", 0},         {u"DejaVu Sans Mono mono.ttf", 1},
      {u"DejaVu Sans Mono mono.ttf", 2},         {u"DejaVu Sans Mono mono.ttf", 3},
      {u"Test Serif serif-bold.ttf", 0},         {u"Test Serif serif-bold.ttf", 1},
      {u"Test Serif serif-bold.ttf", 3},         {u"test serif serif-italic.otf", 2},
  };
  EXPECT_EQ(styles, expected);
  // The names are sorted without regard to case.
  EXPECT_EQ(result.names.front().first, u"DejaVu Sans Mono");
}

TEST(FontFiles, UnicodeBlocks) {
  const std::pair<uint32_t, std::string_view> cases[] = {
      {0x41, "Basic Latin"}, {0xE9, "Latin-1"},  {0x416, "Cyrillic"}, {0x4E00, "CJK Unified Ideographs"},
      {0xFFEF, "Halfwidth and Fullwidth Forms"},
  };
  for (const auto& [code, name] : cases) {
    const std::optional<int> index = FindUnicodeBlock(code);
    ASSERT_TRUE(index) << code;
    EXPECT_EQ(UnicodeBlock(*index).name, name);
  }
  // Both ends are tried: 0x10 lies before the first block, which starts at 0x20, and 0x10000 after
  // the last, which ends at 0xFFEF.
  EXPECT_EQ(FindUnicodeBlock(0x10), std::nullopt);
  EXPECT_EQ(FindUnicodeBlock(0x0800), std::nullopt);  // between Thaana and Devanagari
  EXPECT_EQ(FindUnicodeBlock(0x10000), std::nullopt);
  EXPECT_EQ(UnicodeBlock(0).first, 0x20);
  EXPECT_EQ(UnicodeBlock(kUnicodeBlockCount - 1).last, 0xFFEF);
  // Blocks ascend without overlapping, so a code belongs to at most one. Gaps between them are
  // allowed.
  for (int i = 1; i < kUnicodeBlockCount; ++i) EXPECT_GT(UnicodeBlock(i).first, UnicodeBlock(i - 1).last);
}
