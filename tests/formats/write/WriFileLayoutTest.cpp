// The test that tells Write files from others by their first page and size.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "formats/write/WriFileLayout.h"
#include "tests/formats/write/WriFileBuilder.h"

// The cases change a fresh copy of one built file or just the size passed with it, one thing at a
// time, so a failure points to a single condition.
TEST(WriFileLayout, WriteFilesAreKnownByIdentifiersPageCountAndSize) {
  writest::TWriFileBuilder builder;
  builder.AddParagraph("text");
  const std::vector<uint8_t> file = builder.Build();
  const auto size = static_cast<int64_t>(file.size());
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    int64_t size;
    bool isWrite;
  } cases[] = {
      {"as built", [](auto&) {}, size, true},
      {"with objects", [](auto& b) { writest::Put16(b, 0, 0xBE32); }, size, true},
      {"size not a multiple of 128", [](auto&) {}, size + 1, false},
      {"empty", [](auto&) {}, 0, false},
      {"other identifier", [](auto& b) { writest::Put16(b, 0, 0xBE33); }, size, false},
      {"other tool", [](auto& b) { writest::Put16(b, 4, 0xAB01); }, size, false},
      {"no pages", [](auto& b) { writest::Put16(b, 96, 0); }, size, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = file;
    c.change(bytes);
    // The check sees the header page and is told the file size separately, so the wrong sizes need
    // no files of that length.
    EXPECT_EQ(IsWriteFileHeader(std::span(bytes).first(128), c.size), c.isWrite) << c.name;
  }
  // Fewer bytes than a header page are never a Write file.
  EXPECT_FALSE(IsWriteFileHeader(std::span(file).first(96), size));
}
