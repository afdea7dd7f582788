/*
 * Checks list definitions: comparing them, telling bullets from numbers, reading typed markers,
 * passing indents to styles and copying a format to another document. One rule runs through these
 * tests: with kSingleLevelFlag set, level 0 stands for the whole list, and what the other levels
 * hold is ignored. Styles refer to lists, and levels to their bullet pictures, by handle.
 */
#include "document/model/AutoList.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/DocGraphic.h"
#include "document/model/Shape.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"

TEST(AutoList, SameFormatUnderItsOptions) {
  auto list = CreateAutoList();
  EXPECT_EQ(list->levels[4].startNumber, 1);
  EXPECT_EQ(list->levels[4].charProps[cpBold], kUnsetProp);
  EXPECT_EQ(GetParProp(list->levels[4].parFormat, ppLeftIndent), kUnsetProp);
  auto copy = CloneAutoList(*list);
  for (uint8_t options : {0, 1, 2, 3}) EXPECT_TRUE(list->SameFormat(*copy, options)) << int(options);

  // The differences on level 3 pile up and are not undone. A new start number is hidden by
  // lcoIgnoreStartNumbers, a new text only by lcoNumberFormatsOnly, and a new number format by
  // neither.
  copy->levels[3].startNumber = 5;
  EXPECT_FALSE(list->SameFormat(*copy));
  EXPECT_TRUE(list->SameFormat(*copy, lcoIgnoreStartNumbers));
  copy->levels[3].numberText = u"x";
  EXPECT_FALSE(list->SameFormat(*copy, lcoIgnoreStartNumbers));
  EXPECT_TRUE(list->SameFormat(*copy, lcoNumberFormatsOnly));
  copy->levels[3].numberFormat = kListFormatLowerRoman;
  EXPECT_FALSE(list->SameFormat(*copy, lcoNumberFormatsOnly));

  // A single-level list compares level 0 only.
  list->flags = copy->flags = TAutoList::kSingleLevelFlag;
  // Level 3 still differs in start number, text and number format, so equality here shows that it
  // is not looked at.
  EXPECT_TRUE(list->SameFormat(*copy));
  // A flag bit other than the single-level one also makes two lists different.
  copy->flags |= 0x04;
  EXPECT_FALSE(list->SameFormat(*copy));

  // Picture bullets: equal when absent or holding equal pictures.
  TShape first;
  TShape second;
  first.Props().naturalHeight = second.Props().naturalHeight = 240;
  auto a = CreateAutoList();
  auto b = CreateAutoList();
  a->levels[0].pictureBullet = first.Handle();
  b->levels[0].pictureBullet = second.Handle();
  // The two handles differ, so the comparison must go by what the shapes hold; changing one
  // natural height is enough to break it.
  EXPECT_TRUE(a->SameFormat(*b));
  second.Props().naturalHeight = 300;
  EXPECT_FALSE(a->SameFormat(*b));
}

TEST(AutoList, KindsOfLists) {
  auto list = CreateAutoList();
  EXPECT_EQ(list->GetListKind(), TListKind::MultiLevel);
  EXPECT_FALSE(list->IsBulletList());
  list->flags = TAutoList::kSingleLevelFlag;
  EXPECT_EQ(list->GetListKind(), TListKind::Numbered);
  // In a single-level list the number format of level 0 alone decides between numbered and
  // bulleted.
  list->levels[0].numberFormat = kListFormatBullet;
  EXPECT_EQ(list->GetListKind(), TListKind::Bulleted);
  EXPECT_TRUE(list->IsBulletLevel(7));  // every level of a single-level list is level 0
  EXPECT_TRUE(list->IsBulletList());
  EXPECT_FALSE(IsBulletNumberFormat(kListFormatNone));
  EXPECT_TRUE(IsNumberNumberFormat(kListFormatNone));
  EXPECT_TRUE(IsBulletNumberFormat(60));
}

TEST(AutoList, LevelNumbersAndTypedMarkers) {
  // Characters 0 and 1 in the text stand for the numbers of those levels. The result gives their
  // places counted from 1: indexes 0 and 2 become 1 and 3.
  EXPECT_EQ(BuildLevelNumbers(std::u16string{char16_t{0}, u'.', char16_t{1}, u'.'}), std::string("\x01\x03"));
  EXPECT_EQ(BuildLevelNumbers(u"-"), "");

  struct TCase {
    std::u16string text;
    std::vector<int32_t> formats;
    std::vector<int32_t> values;
  };
  // A marker that can be read in several ways yields each reading, with formats and values in
  // step: "c)" is Roman 100 or the third letter. Repeated letters go on past the alphabet, so
  // "bb)" is 26 + 2 = 28, while "ab." is no marker. Also refused are a missing closing character,
  // an unmatched bracket, mixed case, and a number too large for int32_t.
  const TCase cases[] = {
      {u"10.", {0, 22}, {10, 10}},
      {u"1)", {0}, {1}},
      {u"07.", {22}, {7}},
      {u"(3)", {0}, {3}},
      {u"c)", {2, 4}, {100, 3}},
      {u"iv.", {2}, {4}},
      {u"C.", {1, 3}, {100, 3}},
      {u"bb)", {4}, {28}},
      {u"B.", {3}, {2}},
      {u".", {}, {}},
      {u"(3.", {}, {}},
      {u"1", {}, {}},
      {u"ab.", {}, {}},
      {u"Iv.", {}, {}},
      {u"12345678901.", {}, {}},
  };
  for (const TCase& c : cases) {
    std::vector<int32_t> formats;
    std::vector<int32_t> values;
    std::u16string marker;
    // An empty formats list in a case means that the text is no marker; both output vectors must
    // then stay empty too.
    EXPECT_EQ(ParseListMarker(c.text, &marker, formats, values), !c.formats.empty());
    EXPECT_EQ(formats, c.formats);
    EXPECT_EQ(values, c.values);
  }
  std::vector<int32_t> formats;
  std::vector<int32_t> values;
  std::u16string marker;
  ASSERT_TRUE(ParseListMarker(u"(12)", &marker, formats, values));
  // The marker keeps the typed punctuation and puts character 0, the placeholder for level 0,
  // where the number was.
  EXPECT_EQ(marker, (std::u16string{u'(', char16_t{0}, u')'}));
}

TEST(AutoList, StylesLinkedToAListTakeTheIndentsOfItsLevel) {
  TDoc doc;
  auto list = CreateAutoList();
  for (int level = 0; level < kListLevelCount; ++level) {
    // Each level gets an indent of its own, so the resolved value tells which level it came from:
    // 360 * 3 = 1080 for level 2, 360 for level 0.
    SetParProp(list->levels[static_cast<size_t>(level)].parFormat, ppLeftIndent, 360 * (level + 1));
    SetParProp(list->levels[static_cast<size_t>(level)].parFormat, ppFirstIndent, -360);
  }
  TStyle& style = doc.Styles()[0];
  SetParProp(style.ParFormat, ppList, static_cast<int32_t>(list->Handle()));
  SetParProp(style.ParFormat, ppListLevel, 2);
  const struct {
    bool singleLevel;
    int32_t left;
  } cases[] = {{false, 1080}, {true, 360}};  // a single-level list gives level 0's
  for (const auto& c : cases) {
    list->flags = c.singleLevel ? TAutoList::kSingleLevelFlag : 0;
    // A fresh format in each round keeps the indents of the round before from passing the check.
    TParFormat par;
    ResolveStyleFormats(style, nullptr, &par, TResolveFlags::ListIndents);
    EXPECT_EQ(GetParProp(par, ppLeftIndent), c.left);
    EXPECT_EQ(GetParProp(par, ppFirstIndent), -360);
  }
}

TEST(AutoList, FormatForAnotherDocumentGivesItsPictureBulletsTheirOwnCopies) {
  TDoc source;
  TDoc target;
  auto* picture = new TShape(&source);
  source.AddShape(picture);
  picture->Props().naturalWidth = 240;
  picture->Graphic().SetKind(TGraphicKind::Png);
  // A real encoded picture gives the graphic a file, so the file names of source and copy can be
  // compared below.
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(4, 4, platform::TPixelFormat::Bits24));
  ASSERT_TRUE(picture->Graphic().SetFile({}, platform::EncodePng(bitmap), false));

  for (const bool singleLevel : {false, true}) {
    SCOPED_TRACE(singleLevel);
    auto list = CreateAutoList();
    list->flags = singleLevel ? TAutoList::kSingleLevelFlag : 0;
    // Two levels share one picture, yet each level in use gets its own copy: the target gains two
    // shapes, or one when the list is single-level.
    list->levels[0].pictureBullet = list->levels[3].pictureBullet = picture->Handle();
    list->levels[3].startNumber = 4;
    // The target keeps the shapes of the first round, so the count is taken anew each time.
    const size_t shapesBefore = target.Shapes().size();

    auto copy = CreateAutoList();
    copy->AssignFormatForDoc(*list, target);
    EXPECT_EQ(copy->levels[3].startNumber, 4);
    const TShape* bullet = ShapeHandles().Lookup(copy->levels[0].pictureBullet);
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet, picture);
    EXPECT_EQ(bullet->Doc(), &target);
    EXPECT_EQ(bullet->Props().naturalWidth, 240);
    EXPECT_FALSE(bullet->Graphic().FileName().empty());
    EXPECT_NE(bullet->Graphic().FileName(), picture->Graphic().FileName());
    // A single-level list uses level 0 only; its other levels keep sharing the picture.
    EXPECT_EQ(copy->levels[3].pictureBullet == picture->Handle(), singleLevel);
    EXPECT_EQ(target.Shapes().size(), shapesBefore + (singleLevel ? 1 : 2));
  }
}
