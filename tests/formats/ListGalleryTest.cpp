// The List Gallery read through the program's own RTF reader and written back by its writer.
#include "document/ops/ListGallery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "formats/WriterFrame.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the List Gallery, a process-wide set of list templates in three kinds, against a table of
// expected lists, and follows it through edits, storing and reloading. `ListGallery()` loads it on
// first use from the stored text in the general options, or from the built-in lists when that text
// is empty or unusable. A test therefore sets the options first, and calls `FreeListGallery()`
// before it expects other options to count. Lists are looked up by their place in the document,
// where bulleted, numbered and multi-level ones follow in that order, or within the view of one
// kind.
class ListGalleryTest : public testing::Test {
 protected:
  // Starts with no gallery loaded, so that the first call in the test reads the options that test
  // has set.
  ListGalleryTest() {
    InstallDocumentWriter();
    FreeListGallery();
  }
  ~ListGalleryTest() override {
    FreeListGallery();
    // The function set by the picture test refers to that test's local paths, so it must be gone
    // before a later gallery load could call it.
    SetBulletPictureFiles(nullptr);
  }
  testsupport::TInstalledLoader m_loader;
  testsupport::TScopedOptions<TGeneralOptions> m_options{GeneralOptions()};
};

// A level of the built-in gallery: {n} placeholders written as \0..\8.
struct TLevel {
  int32_t format;
  // The character with value n stands for the number of level n. The first level is thus a zero
  // character, and a literal holding one needs its length given.
  std::u16string text;
  // Null when the level sets no font of its own.
  const char16_t* font;
  // In twips and relative to `leftIndent`; a negative value lets the label hang to the left of the
  // text.
  int32_t firstIndent;
  int32_t leftIndent;
  uint8_t alignment = 0;
  uint8_t legal = 0;
};

struct TGalleryList {
  // Compared with the list's `fileNumber`. The numbers don't follow the gallery order: 65555
  // stands fifth, between 65539 and 65540.
  int32_t id;
  TListKind kind;
  // Holds just the levels in use: one for a simple list, nine for a multi-level one.
  std::vector<TLevel> levels;
};

std::u16string T(std::u16string_view text) { return std::u16string(text); }

// With the default indents the bullet starts at 720 - 360 = 360 twips and the text at 720.
TLevel Bullet(char16_t code, const char16_t* font, int32_t left = 720, int32_t first = -360) {
  return {kListFormatBullet, std::u16string(1, code), font, first, left};
}
// The text is the level's own number and one closing character, so a decimal level with a dot
// reads "1.", then "2.". The braces build it from characters, which keeps the leading zero.
TLevel Number(int32_t format, char16_t after, uint8_t alignment = 0) {
  return {format, std::u16string{u'\0', after}, nullptr, -360, 720, alignment};
}

// The expected gallery in document order: eight bulleted, seven numbered and five multi-level
// lists. The tests rely on these counts for their indexes; the first numbered list, for example,
// is at 8.
std::vector<TGalleryList> BuiltInGallery() {
  std::vector<TGalleryList> lists = {
      {65536, TListKind::Bulleted, {Bullet(0xB7, u"Symbol")}},
      {65537, TListKind::Bulleted, {Bullet(0xB0, u"Symbol")}},
      {65538, TListKind::Bulleted, {Bullet(0xA7, u"Wingdings")}},
      {65539, TListKind::Bulleted, {Bullet(0x71, u"Wingdings")}},
      {65555, TListKind::Bulleted, {Bullet(0x2D, u"Symbol")}},
      {65540, TListKind::Bulleted, {Bullet(0x76, u"Wingdings")}},
      {65541, TListKind::Bulleted, {Bullet(0xD8, u"Wingdings")}},
      {65542, TListKind::Bulleted, {Bullet(0xFC, u"Wingdings")}},
      {65543, TListKind::Numbered, {Number(kListFormatDecimal, u'.')}},
      {65544, TListKind::Numbered, {Number(kListFormatDecimal, u')')}},
      {65545, TListKind::Numbered, {Number(kListFormatUpperRoman, u'.', 2)}},
      {65546, TListKind::Numbered, {Number(kListFormatUpperLetter, u'.')}},
      {65547, TListKind::Numbered, {Number(kListFormatLowerLetter, u')')}},
      {65548, TListKind::Numbered, {Number(kListFormatLowerLetter, u'.')}},
      {65549, TListKind::Numbered, {Number(kListFormatLowerRoman, u'.', 2)}},
  };
  TGalleryList parens{65550, TListKind::MultiLevel, {}};
  const int32_t cycle[] = {kListFormatDecimal, kListFormatLowerLetter, kListFormatLowerRoman};
  // The number format repeats every three levels, and the punctuation changes every three: level 1
  // reads "1)", level 4 "(1)" and level 7 "1.". The left indent grows by 360 a level, from 360 to
  // 3240.
  for (int n = 0; n < 9; ++n) {
    const char16_t p = static_cast<char16_t>(n);
    const std::u16string text = n < 3 ? std::u16string{p, u')'} : n < 6 ? std::u16string{u'(', p, u')'} : std::u16string{p, u'.'};
    parens.levels.push_back({cycle[n % 3], text, nullptr, -360, 360 * (n + 1)});
  }
  lists.push_back(parens);
  TGalleryList legal{65551, TListKind::MultiLevel, {}};
  // Pairs of first-line and left indent. The hang widens with the longer labels, yet the labels
  // themselves start 360 twips apart: 360 - 360 = 0, 792 - 432 = 360, 1224 - 504 = 720, up to 4320
  // - 1440 = 2880.
  const int32_t indents[9][2] = {{-360, 360},   {-432, 792},   {-504, 1224},  {-648, 1728}, {-792, 2232},
                                 {-936, 2736}, {-1080, 3240}, {-1224, 3744}, {-1440, 4320}};
  std::u16string joined;
  for (int n = 0; n < 9; ++n) {
    // Carries on from the level above, so the third level holds the numbers of levels 1 to 3, each
    // with a dot, and reads like "1.1.1.".
    joined += {static_cast<char16_t>(n), u'.'};
    legal.levels.push_back({kListFormatDecimal, joined, nullptr, indents[n][0], indents[n][1]});
  }
  lists.push_back(legal);
  // The left indents rise by 360 with the usual hang of 360, so the first bullet stands at 0 and
  // each further one where the text of the level above begins.
  lists.push_back({65552,
                   TListKind::MultiLevel,
                   {Bullet(0x76, u"Wingdings", 360), Bullet(0xD8, u"Wingdings", 720), Bullet(0xA7, u"Wingdings", 1080),
                    Bullet(0xB7, u"Symbol", 1440), Bullet(0xA8, u"Symbol", 1800), Bullet(0xD8, u"Wingdings", 2160),
                    Bullet(0xA7, u"Wingdings", 2520), Bullet(0xB7, u"Symbol", 2880), Bullet(0xA8, u"Symbol", 3240)}});
  // Escapes in these texts are octal, so `\10` is the single character 8, the number of the ninth
  // level. The given lengths count it as one.
  lists.push_back({65553,
                   TListKind::MultiLevel,
                   {{kListFormatUpperRoman, T(u"Article \0.") + u"", nullptr, 0, 0},
                    {kListFormatLeadingZero, std::u16string(u"Section \0.\1", 11), nullptr, 0, 0, 0, 1},
                    {kListFormatLowerLetter, std::u16string(u"(\2)", 3), nullptr, -432, 720},
                    {kListFormatLowerRoman, std::u16string(u"(\3)", 3), nullptr, -144, 864},
                    {kListFormatDecimal, std::u16string(u"\4)", 2), nullptr, -432, 1008},
                    {kListFormatLowerLetter, std::u16string(u"\5)", 2), nullptr, -432, 1152},
                    {kListFormatLowerRoman, std::u16string(u"\6)", 2), nullptr, -288, 1296},
                    {kListFormatLowerLetter, std::u16string(u"\7.", 2), nullptr, -432, 1440},
                    {kListFormatLowerRoman, std::u16string(u"\10.", 2), nullptr, -144, 1584}}});
  // A view made from a bare literal ends at the zero character, which leaves only "Article " in
  // the entry above. The length of ten brings back the number and the dot.
  lists.back().levels[0].text = std::u16string(u"Article \0.", 10);
  lists.push_back({65554,
                   TListKind::MultiLevel,
                   {{kListFormatUpperRoman, std::u16string(u"\0.", 2), nullptr, 0, 0},
                    {kListFormatUpperLetter, std::u16string(u"\1.", 2), nullptr, 0, 720},
                    {kListFormatDecimal, std::u16string(u"\2.", 2), nullptr, 0, 1440},
                    {kListFormatLowerLetter, std::u16string(u"\3)", 2), nullptr, 0, 2160},
                    {kListFormatDecimal, std::u16string(u"(\4)", 3), nullptr, 0, 2880},
                    {kListFormatLowerLetter, std::u16string(u"(\5)", 3), nullptr, 0, 3600},
                    {kListFormatLowerRoman, std::u16string(u"(\6)", 3), nullptr, 0, 4320},
                    {kListFormatLowerLetter, std::u16string(u"(\7)", 3), nullptr, 0, 5040},
                    {kListFormatLowerRoman, std::u16string(u"(\10)", 3), nullptr, 0, 5760}}});
  return lists;
}

// Tells three cases apart: an empty name for a level without a font, "?" for a handle that leads
// to no font, and otherwise the font's name. A stale handle thus can't pass for an unset one.
std::u16string FontOf(const TListLevel& level) {
  if (level.charProps[cpFont] == kUnsetProp) return {};
  const auto* font = TFontManager::FontOfHandle(static_cast<THandle>(level.charProps[cpFont]));
  return font ? font->Name : u"?";
}

// Only the pixel size matters to the caller, so the picture is one flat colour. The stream is a
// temporary that closes at the end of its statement, so the file is complete when the path is
// returned.
std::filesystem::path WritePng(const std::string& name, int width, int height) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x0000FF);
  const std::filesystem::path path = testsupport::TempDir() / name;
  const std::vector<uint8_t> bytes = platform::EncodePng(bitmap);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace

TEST_F(ListGalleryTest, TheBuiltInGalleryHoldsTheTwentyPresetListsLevelByLevel) {
  // Has to precede the first `ListGallery()` call, which would otherwise load whatever text is
  // stored.
  GeneralOptions().listGallery.clear();
  const TListGallery& gallery = ListGallery();
  const auto& lists = gallery.Document().AutoLists();
  const std::vector<TGalleryList> expected = BuiltInGallery();
  // Stops the test on a wrong count, since the loop indexes both arrays with the same number.
  ASSERT_EQ(lists.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const TAutoList& list = *lists[i];
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(list.fileNumber, expected[i].id);
    EXPECT_EQ(list.GetListKind(), expected[i].kind);
    ASSERT_EQ(list.UsedLevelCount(), static_cast<int>(expected[i].levels.size()));
    for (size_t n = 0; n < expected[i].levels.size(); ++n) {
      const TLevel& want = expected[i].levels[n];
      const TListLevel& level = list.levels[n];
      // Levels are counted from one in failure messages, while the arrays count from zero.
      SCOPED_TRACE(n + 1);
      EXPECT_EQ(level.numberFormat, want.format);
      EXPECT_EQ(level.numberText, want.text);
      EXPECT_EQ(FontOf(level), want.font ? want.font : u"");
      EXPECT_EQ(GetParProp(level.parFormat, ppFirstIndent), want.firstIndent);
      EXPECT_EQ(GetParProp(level.parFormat, ppLeftIndent), want.leftIndent);
      EXPECT_EQ(level.alignment, want.alignment);
      EXPECT_EQ(level.legal, want.legal);
      EXPECT_EQ(level.follower, TListFollower::Tab);
    }
  }
  // The views divide the twenty lists by kind: 8 + 7 + 5.
  EXPECT_EQ(gallery.View(TListKind::Bulleted).size(), 8u);
  EXPECT_EQ(gallery.View(TListKind::Numbered).size(), 7u);
  EXPECT_EQ(gallery.View(TListKind::MultiLevel).size(), 5u);
  EXPECT_FALSE(GeneralOptions().flags & kGeneralListGalleryChanged) << "the built-in gallery is not written back";
}

TEST_F(ListGalleryTest, BulletPicturesFollowTheEighthBulletedListInFolderOrderAndBadFilesAreSkipped) {
  const std::filesystem::path wide = WritePng("bullet-wide.png", 40, 10);
  const std::filesystem::path damaged = testsupport::TempDir() / "bullet-damaged.png";
  // Begins with the proper PNG signature, so the file is recognised as a PNG and only fails when
  // its content is decoded.
  std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
  const std::filesystem::path square = WritePng("bullet-square.png", 12, 12);
  // Must be set before the gallery loads, as the picture lists are made during loading. The
  // damaged file stands in the middle to show that the one after it is still read.
  SetBulletPictureFiles([&] { return std::vector<std::filesystem::path>{wide, damaged, square}; });
  GeneralOptions().listGallery.clear();
  const TListGallery& gallery = ListGallery();
  const auto& lists = gallery.Document().AutoLists();
  // The twenty built-in lists and one for each readable picture, which take places 8 and 9 behind
  // the eight bulleted lists.
  ASSERT_EQ(lists.size(), 22u);
  EXPECT_EQ(gallery.View(TListKind::Bulleted).size(), 10u);
  EXPECT_EQ(lists[10]->fileNumber, 65543) << "the first numbered list comes after the pictures";
  const TShape* first = ShapeHandles().Lookup(lists[8]->levels[0].pictureBullet);
  const TShape* second = ShapeHandles().Lookup(lists[9]->levels[0].pictureBullet);
  ASSERT_TRUE(first && second);
  // One pixel counts as 15 twips, the size at 96 dpi, so 40 pixels become 600.
  EXPECT_EQ(first->Props().naturalWidth, 40 * 15);
  EXPECT_EQ(first->Props().naturalHeight, 10 * 15);
  EXPECT_EQ(second->Props().naturalWidth, 12 * 15);
  // The hanging indent of the 600-twip picture grows in 90-twip steps to hold 105 % of it (630).
  EXPECT_EQ(GetParProp(lists[8]->levels[0].parFormat, ppFirstIndent), -360 - 3 * 90);
  // The left indent grows by as much as the hang, 270 twips, so the label still starts at 990 -
  // 630 = 360.
  EXPECT_EQ(GetParProp(lists[8]->levels[0].parFormat, ppLeftIndent), 720 + 3 * 90);
  // The square picture is 180 twips wide and 105 % of that is 189, which fits the usual hang of
  // 360, so nothing grows.
  EXPECT_EQ(GetParProp(lists[9]->levels[0].parFormat, ppFirstIndent), -360);
  EXPECT_EQ(FontOf(lists[8]->levels[0]), u"Symbol") << "a copy of the first list";
}

TEST_F(ListGalleryTest, AChangedGalleryIsWrittenAndLoadsBackEqual) {
  GeneralOptions().listGallery.clear();
  TListGallery& gallery = ListGallery();
  // The stored value goes through unchanged while the gallery is not loaded.
  FreeListGallery();
  EXPECT_EQ(ListGallerySettingsText("kept as it was"), "kept as it was");
  TListGallery& loaded = ListGallery();
  std::unique_ptr<TAutoList> added = CreateAutoList();
  // Copies the third numbered list, the upper Roman one, and a start number of 4 then sets the
  // copy apart from its model.
  added->AssignFormat(*loaded.View(TListKind::Numbered)[2]);
  added->levels[0].startNumber = 4;
  loaded.Insert(std::move(added));
  // A swap of the first two bulleted lists, so that the reloaded order is tested too.
  loaded.Move(*loaded.View(TListKind::Bulleted)[1], -1);
  MarkListGalleryChanged();
  const std::string text = ListGallerySettingsText({});
  ASSERT_FALSE(text.empty());
  // In RTF a backslash right before a line end means a paragraph break, so neither kind of line
  // end may follow one in the stored text.
  EXPECT_EQ(text.find("\\\n"), std::string::npos);
  EXPECT_EQ(text.find("\\\r"), std::string::npos);
  // The lists belong to the gallery, which is about to be freed, so clones are kept for the
  // comparison.
  std::vector<std::unique_ptr<TAutoList>> before;
  for (const auto& list : loaded.Document().AutoLists()) before.push_back(CloneAutoList(*list));

  FreeListGallery();
  GeneralOptions().listGallery = text;
  const TListGallery& reloaded = ListGallery();
  EXPECT_TRUE(GeneralOptions().flags & kGeneralListGalleryChanged) << "a stored gallery is written again";
  const auto& after = reloaded.Document().AutoLists();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(after[i]->SameFormat(*before[i])) << i;
  EXPECT_EQ(reloaded.View(TListKind::Numbered).size(), 8u);
  // An inserted list goes to the end of its kind, so the copy that starts at 4 is the eighth and
  // last numbered list.
  EXPECT_EQ(reloaded.View(TListKind::Numbered).back()->levels[0].startNumber, 4);
  (void)gallery;
}

TEST_F(ListGalleryTest, UnusableStoredGalleriesAndDefaultsFallBack) {
  // A stored gallery of bulleted and numbered lists only, written by the program itself.
  GeneralOptions().listGallery.clear();
  TListGallery& gallery = ListGallery();
  while (!gallery.View(TListKind::MultiLevel).empty()) gallery.Remove(*gallery.View(TListKind::MultiLevel).front());
  // This text is sound RTF from the program's own writer; it is unusable only because one of the
  // three kinds has no list.
  const std::string withoutOutlines = ListGallerySettingsText({});
  FreeListGallery();

  struct TCase {
    const char* name;
    std::string stored;
    int32_t defaultNumbered;
    size_t lists;
    int32_t expectedNumbered;
    bool changed;
  };
  // The default is an index into the seven numbered lists, so 6 is the highest that stays and 9
  // becomes 0. The first three cases start with a valid 3 and still end at 0, because rejecting a
  // stored gallery resets the defaults along with it.
  const TCase cases[] = {
      {"no outline list: the built-in gallery, all defaults 0", withoutOutlines, 3, 20, 0, false},
      {"damaged text: the built-in gallery", "{\\rtf1 {\\*\\listtable{\\list{\\listlevel", 3, 20, 0, false},
      {"not RTF at all", std::string("\0\1garbage", 9), 3, 20, 0, false},
      {"DefNumList 9 with 7 numbered lists reads 0", {}, 9, 20, 0, false},
      {"DefNumList 6 stays", {}, 6, 20, 6, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A gallery that is already loaded would be returned as it is, and the options set below would
    // not be read.
    FreeListGallery();
    GeneralOptions().listGallery = c.stored;
    GeneralOptions().defaultBulletList = 2;
    GeneralOptions().defaultNumberList = c.defaultNumbered;
    const TListGallery& loaded = ListGallery();
    EXPECT_EQ(loaded.Document().AutoLists().size(), c.lists);
    EXPECT_EQ(GeneralOptions().defaultNumberList, c.expectedNumbered);
    // The bulleted default follows the same rule: the valid 2 survives when nothing is stored, and
    // is reset when a stored gallery is rejected.
    EXPECT_EQ(GeneralOptions().defaultBulletList, c.stored.empty() ? 2 : 0);
    EXPECT_EQ((GeneralOptions().flags & kGeneralListGalleryChanged) != 0, c.changed);
  }
}

TEST_F(ListGalleryTest, EditsKeepTheDefaultOnTheSameList) {
  GeneralOptions().listGallery.clear();
  GeneralOptions().defaultNumberList = 2;
  TListGallery& gallery = ListGallery();
  // The pointer identifies the list through the edits below, while its index changes from 2 to 1
  // and then to 0.
  TAutoList* numberedDefault = gallery.DefaultList(TListKind::Numbered);
  ASSERT_EQ(numberedDefault, gallery.View(TListKind::Numbered)[2]);
  gallery.Move(*numberedDefault, -1);
  EXPECT_EQ(gallery.DefaultIndex(TListKind::Numbered), 1);
  // Eight bulleted lists come first, so index 1 among the numbered ones is place 9 in the
  // document.
  EXPECT_EQ(gallery.Document().AutoLists()[9].get(), numberedDefault) << "swapped in the document too";
  // The removed list stood before the default, so the default's index must drop by one to stay on
  // the same list.
  gallery.Remove(*gallery.View(TListKind::Numbered)[0]);
  EXPECT_EQ(gallery.DefaultList(TListKind::Numbered), numberedDefault);
  EXPECT_EQ(gallery.DefaultIndex(TListKind::Numbered), 0);
  std::unique_ptr<TAutoList> bullets = CreateAutoList();
  bullets->AssignFormat(*gallery.View(TListKind::Bulleted)[0]);
  const TAutoList& inserted = gallery.Insert(std::move(bullets));
  // Places 0 to 7 hold the bulleted lists, so the new one takes 8 and pushes the numbered lists
  // back by one.
  EXPECT_EQ(gallery.Document().AutoLists()[8].get(), &inserted) << "after the last bulleted, before the numbered";
  EXPECT_EQ(gallery.View(TListKind::Bulleted).back(), &inserted);

  RestoreDefaultListGallery();
  EXPECT_EQ(ListGallery().Document().AutoLists().size(), 20u);
  EXPECT_EQ(GeneralOptions().defaultNumberList, 0);
}

TEST_F(ListGalleryTest, CopiesOfGalleryListsForDocuments) {
  GeneralOptions().listGallery.clear();
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  const std::unique_ptr<TAutoList> numbered = CopyDefaultGalleryList(TListKind::Numbered, *doc);
  ASSERT_NE(numbered, nullptr);
  EXPECT_TRUE(numbered->IsSingleLevel());
  // The decimal list with a dot, first of the numbered lists in the built-in gallery.
  EXPECT_EQ(numbered->levels[0].numberText, std::u16string(u"\0.", 2));
  // The nine-level list of one kind for a simple list going down a level.
  const std::unique_ptr<TAutoList> bullets = GetDefaultGalleryList(TListKind::Bulleted);
  ASSERT_NE(bullets, nullptr);
  // 0x76 is the first level of the nine-level bulleted list; the first simple bulleted list has
  // 0xB7 there, so the two can't be confused.
  EXPECT_EQ(bullets->levels[0].numberText, u"\u0076");
  const std::unique_ptr<TAutoList> numbers = GetDefaultGalleryList(TListKind::Numbered);
  ASSERT_NE(numbers, nullptr);
  // The fourth level has its number in brackets on both sides, as the first multi-level list has
  // from that level on.
  EXPECT_EQ(numbers->levels[3].numberText, std::u16string(u"(\3)", 3));
}
