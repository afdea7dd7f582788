#include "document/model/ListGallery.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"

namespace {

// Stands in for the RTF reader: reads the list table of the gallery with a few patterns, one
// list per "\list" group and one level per "\listlevel" with its "\levelnfc" number format.
class TListTableReader : public TDocumentFiles {
 public:
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    ++loads;
    if (fail || options.source != TDocSource::Memory || options.format != TDocFormat::Rtf) return {TDocFileError::CannotRead, {}};
    const std::string rtf(reinterpret_cast<const char*>(options.data), static_cast<size_t>(options.length));
    if (rtf.rfind("{\\rtf1", 0) != 0) return {TDocFileError::DamagedFile, {}};
    const std::regex list(R"(\{\\list\\listtemplateid[0-9]+)");
    const std::regex level(R"(\\levelnfc([0-9]+))");
    std::vector<size_t> starts;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), list); it != std::sregex_iterator(); ++it)
      starts.push_back(static_cast<size_t>(it->position()));
    starts.push_back(rtf.find("\\listoverridetable"));
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
      const std::string group = rtf.substr(starts[i], starts[i + 1] - starts[i]);
      auto made = CreateAutoList();
      int n = 0;
      for (auto it = std::sregex_iterator(group.begin(), group.end(), level); it != std::sregex_iterator() && n < kListLevelCount;
           ++it)
        made->levels[static_cast<size_t>(n++)].numberFormat = std::stoi((*it)[1]);
      if (n == 1) made->flags |= TAutoList::kSingleLevelFlag;
      levelsPerList.push_back(n);
      doc.AutoLists().push_back(std::move(made));
    }
    return {};
  }
  bool fail = false;
  int loads = 0;
  std::vector<int> levelsPerList;
};

}  // namespace

TEST(ListGallery, DefaultListsOfEachKindFromTheGalleryResource) {
  TListTableReader reader;
  TDocumentFiles* previous = SetDocumentFiles(&reader);
  const std::unique_ptr<TAutoList> bullets = GetDefaultGalleryList(TListKind::Bulleted);
  ASSERT_NE(bullets, nullptr);
  EXPECT_TRUE(bullets->IsBulletList());
  EXPECT_FALSE(bullets->IsSingleLevel());
  const std::unique_ptr<TAutoList> numbers = GetDefaultGalleryList(TListKind::Numbered);
  ASSERT_NE(numbers, nullptr);
  for (int n = 0; n < kListLevelCount; ++n) EXPECT_TRUE(numbers->IsNumberedLevel(n)) << n;
  // Every list of the gallery has nine levels.
  ASSERT_FALSE(reader.levelsPerList.empty());
  for (int levels : reader.levelsPerList) EXPECT_EQ(levels, kListLevelCount);

  // A gallery that cannot be read gives no list.
  reader.fail = true;
  EXPECT_EQ(GetDefaultGalleryList(TListKind::Bulleted), nullptr);
  SetDocumentFiles(previous);
  // Without any reader installed the answer is the same.
  EXPECT_EQ(GetDefaultGalleryList(TListKind::Numbered), nullptr);
}
