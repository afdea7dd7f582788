/*
 * Builds small plugin files byte by byte in the temporary folder and checks how they are read. U32
 * and Element make the bytes, WritePlugin stores them, and TDataPlugin::Open then fills the
 * element list and, on failure, the message. The last test covers the choice between a given path
 * and the user folder.
 */
#include "base/DataPlugin.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSoundScheme = 0xAFE54C04;

// Low byte first: 0x12345678 becomes 78 56 34 12. The braces build the string from single
// characters, so zero bytes are kept.
std::string U32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// An element as stored: size (of what follows it), kind, name length, name, data.
std::string Element(std::string_view name, std::string_view data, uint8_t kind = 1, int32_t sizeDelta = 0) {
  // The 2 counts the kind and name-length bytes, so "SOUND" with "abc" stores 2 + 5 + 3 = 10. A
  // nonzero sizeDelta makes the stored size disagree with the bytes that follow.
  const auto size = static_cast<uint32_t>(2 + name.size() + data.size() + sizeDelta);
  return U32(size) + static_cast<char>(kind) + static_cast<char>(name.size()) + std::string(name) + std::string(data);
}

fs::path WritePlugin(const std::string& name, const std::string& bytes) {
  const fs::path path = testsupport::TempDir() / name;
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // path is used.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(DataPlugin, ValidFilesListTheirElements) {
  TDataPlugin empty;
  ASSERT_TRUE(empty.Open(WritePlugin("empty.csn", U32(kSoundScheme)), kSoundScheme));
  EXPECT_EQ(empty.Elements().Count(), 0u);

  const fs::path path = WritePlugin(
      "sounds.csn", U32(kSoundScheme) + Element("SOUND", "first", 7) + Element("sound", "lower") +
                        Element("", "nameless") + Element("SOUND", "second"));
  TDataPlugin plugin;
  ASSERT_TRUE(plugin.Open(path, kSoundScheme)) << plugin.Message();
  const TDPElementList& elements = plugin.Elements();
  ASSERT_EQ(elements.Count(), 4u);
  // Two elements bear this name and the first one stored is found. Case matters, as the lookups of
  // "sound" and "Sound" show.
  EXPECT_EQ(elements.FindByName("SOUND")->ReadDataText(), "first");
  EXPECT_EQ(elements.FindByName("SOUND")->kind, 7);
  EXPECT_EQ(elements.FindByName("sound")->ReadDataText(), "lower");
  EXPECT_EQ(elements.FindByName("Sound"), nullptr);
  EXPECT_EQ(elements[2].name, "");
  EXPECT_EQ(elements[2].DataLength(), 8u);  // size - 2 bytes
  EXPECT_EQ(elements[2].ReadDataText(), "nameless");
  EXPECT_EQ(elements.GetElementText("missing", "default"), "default");
  EXPECT_EQ(elements.GetElementText("sound", "default"), "lower");
  std::string buffer(6, '\0');
  EXPECT_EQ(elements[3].ReadData(reinterpret_cast<uint8_t*>(buffer.data())), 6u);
  EXPECT_EQ(buffer, "second");
}

TEST(DataPlugin, DamagedFilesAreRejectedWithTheirMessage) {
  const std::string good = Element("SOUND", "abc");
  struct Case {
    const char* what;
    std::string bytes;
    size_t listed;  // elements kept before the damage
  };
  // "LAST" with "xy" takes 8 bytes but claims 9. "LONGNAME" claims 7 where its header and name
  // alone need 10, and the padding after it keeps the end of the file from being the reason for
  // the refusal.
  const Case cases[] = {
      {"wrong signature", U32(0x12345678) + good, 0},
      {"shorter than a signature", "ab", 0},
      {"last element one byte past the end", U32(kSoundScheme) + good + Element("LAST", "xy", 1, 1), 1},
      {"size smaller than the name", U32(kSoundScheme) + Element("LONGNAME", "", 1, -3) + "padding", 0},
      {"size of zero", U32(kSoundScheme) + std::string(4, '\0') + good, 0},
      {"truncated element header", U32(kSoundScheme) + good + "\x05", 1},
  };
  for (const Case& c : cases) {
    const fs::path path = WritePlugin("bad.csn", c.bytes);
    TDataPlugin plugin;
    EXPECT_FALSE(plugin.Open(path, kSoundScheme)) << c.what;
    EXPECT_EQ(plugin.Message(), "File \"" + path.string() + "\" is not a valid data plugin.") << c.what;
    // Elements read before the damage stay listed even though Open has failed.
    EXPECT_EQ(plugin.Elements().Count(), c.listed) << c.what;
  }
  TDataPlugin missing;
  const fs::path absent = testsupport::TempDir() / "absent.csn";
  EXPECT_FALSE(missing.Open(absent, kSoundScheme));
  EXPECT_EQ(missing.Message(), "Cannot open file \"" + absent.string() + "\".");
}

TEST(DataPlugin, PathsFallBackToTheUserFolder) {
  const fs::path userFolder = testsupport::TempDir() / "user";
  fs::create_directories(userFolder);
  std::ofstream(userFolder / "Standard.csn") << "x";
  const fs::path existing = WritePlugin("Existing.csn", "x");
  const fs::path programCopy = testsupport::TempDir() / "program" / "Standard.csn";
  const fs::path nowhere = testsupport::TempDir() / "program" / "Nowhere.csn";
  // An existing path is kept. Otherwise the same file name is tried in the user folder, and if
  // that is absent too the given path comes back unchanged.
  EXPECT_EQ(ResolvePluginPath(existing, userFolder), existing);
  EXPECT_EQ(ResolvePluginPath(programCopy, userFolder), userFolder / "Standard.csn");
  EXPECT_EQ(ResolvePluginPath(nowhere, userFolder), nowhere);
}
