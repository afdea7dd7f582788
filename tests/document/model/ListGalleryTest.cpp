#include "document/model/ListGallery.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"

namespace {

// Stands in for the RTF reader: reads the list table of the gallery with a few patterns, one
// list per "\list" group and one level per "\listlevel" with its "\levelnfc" number format and
// the number placeholders of its "\leveltext".
class TListTableReader : public TDocumentFiles {
 public:
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    ++loads;
    if (fail || options.source != TDocSource::Memory || options.format != TDocFormat::Rtf) return {TDocFileError::CannotRead, {}};
    const std::string rtf(reinterpret_cast<const char*>(options.data), static_cast<size_t>(options.length));
    if (rtf.rfind("{\\rtf1", 0) != 0) return {TDocFileError::DamagedFile, {}};
    const std::regex list(R"(\{\\list\\listtemplateid[0-9]+)");
    const std::regex level(R"(\\levelnfc([0-9]+)[^{]*\{\\leveltext\\'[0-9a-f]{2}([^;]*);)");
    const std::regex placeholder(R"(\\'0([0-8]))");
    std::vector<size_t> starts;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), list); it != std::sregex_iterator(); ++it)
      starts.push_back(static_cast<size_t>(it->position()));
    starts.push_back(rtf.find("\\listoverridetable"));
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
      const std::string group = rtf.substr(starts[i], starts[i + 1] - starts[i]);
      auto made = CreateAutoList();
      int n = 0;
      for (auto it = std::sregex_iterator(group.begin(), group.end(), level); it != std::sregex_iterator() && n < kListLevelCount;
           ++it) {
        TListLevel& madeLevel = made->levels[static_cast<size_t>(n++)];
        madeLevel.numberFormat = std::stoi((*it)[1]);
        const std::string text = (*it)[2];
        for (auto p = std::sregex_iterator(text.begin(), text.end(), placeholder); p != std::sregex_iterator(); ++p)
          madeLevel.numberText.push_back(static_cast<char16_t>(std::stoi((*p)[1])));
      }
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
  // The outline list is another one: its levels show the numbers of the levels above (the
  // reader here keeps the placeholders only).
  const std::unique_ptr<TAutoList> outline = GetDefaultGalleryList(TListKind::MultiLevel);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->levels[1].numberText, std::u16string(u"\0\1", 2));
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

namespace {

// Gives the gallery the lists it is made with: per list the number format and the level text of
// its first level; the other eight levels copy it with their own number.
class TGivenGallery : public TDocumentFiles {
 public:
  struct TList {
    int32_t format;
    std::u16string firstText;
    bool singleLevel = false;
  };
  explicit TGivenGallery(std::vector<TList> lists) : m_lists(std::move(lists)) {}
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions&) override {
    for (const TList& given : m_lists) {
      auto made = CreateAutoList();
      if (given.singleLevel) made->flags |= TAutoList::kSingleLevelFlag;
      for (int n = 0; n < kListLevelCount; ++n) {
        TListLevel& level = made->levels[static_cast<size_t>(n)];
        level.numberFormat = given.format;
        level.numberText = given.firstText;
        for (char16_t& c : level.numberText)
          if (c == u'\0') c = static_cast<char16_t>(n);
      }
      doc.AutoLists().push_back(std::move(made));
    }
    return {};
  }

 private:
  std::vector<TList> m_lists;
};

}  // namespace

TEST(ListGallery, TheDefaultIndexPicksInTheKindsViewAndFallsBackToTheFirst) {
  const std::u16string number(u"\0.", 2);
  const std::u16string legal(u"\0.\1.", 4);
  // Gallery order: bullet "a", number ")", bullet "b", legal outline, single-level number ".",
  // single-level bullet "c".
  TGivenGallery reader({{kListFormatBullet, u"a"},
                        {kListFormatDecimal, std::u16string(u"\0)", 2)},
                        {kListFormatBullet, u"b"},
                        {kListFormatDecimal, legal},
                        {kListFormatLowerRoman, number, true},
                        {kListFormatBullet, u"c", true}});
  TDocumentFiles* previous = SetDocumentFiles(&reader);
  struct TCase {
    const char* what;
    TListKind kind;
    int32_t stored;
    int32_t format;           // of the list given
    std::u16string firstText;
    int32_t storedAfter;
  };
  const TCase cases[] = {
      {"first bullets", TListKind::Bulleted, 0, kListFormatBullet, u"a", 0},
      {"third bullets: a single-level list", TListKind::Bulleted, 2, kListFormatBullet, u"c", 2},
      {"bullets past the view's end", TListKind::Bulleted, 3, kListFormatBullet, u"a", 0},
      {"second numbering", TListKind::Numbered, 1, kListFormatLowerRoman, number, 1},
      {"numbering far past the end", TListKind::Numbered, 2147483647, kListFormatDecimal, std::u16string(u"\0)", 2), 0},
      {"the outline list", TListKind::MultiLevel, 0, kListFormatDecimal, legal, 0},
  };
  for (const TCase& c : cases) {
    int32_t& index = c.kind == TListKind::Bulleted   ? GeneralOptions().defaultBulletList
                     : c.kind == TListKind::Numbered ? GeneralOptions().defaultNumberList
                                                     : GeneralOptions().defaultOutlineList;
    index = c.stored;
    const std::unique_ptr<TAutoList> list = GetDefaultGalleryList(c.kind);
    ASSERT_NE(list, nullptr) << c.what;
    EXPECT_EQ(list->levels[0].numberFormat, c.format) << c.what;
    EXPECT_EQ(list->levels[0].numberText, c.firstText) << c.what;
    EXPECT_EQ(index, c.storedAfter) << c.what;
    index = 0;
  }
  SetDocumentFiles(previous);
}

TEST(ListGallery, AnEmptyViewGivesNoList) {
  TGivenGallery reader({{kListFormatBullet, u"a"}});
  TDocumentFiles* previous = SetDocumentFiles(&reader);
  EXPECT_NE(GetDefaultGalleryList(TListKind::Bulleted), nullptr);
  EXPECT_EQ(GetDefaultGalleryList(TListKind::Numbered), nullptr);
  EXPECT_EQ(GetDefaultGalleryList(TListKind::MultiLevel), nullptr);
  SetDocumentFiles(previous);
}
