#include "document/model/ListNumbering.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"
#include "document/ops/Refresh.h"
#include "tests/support/ContentBuilder.h"

namespace {

constexpr char16_t kLevel0 = 0;
constexpr char16_t kLevel1 = 1;

// A document whose main text is one list paragraph per level given.
struct TListDoc {
  TDoc doc;
  TAutoList* list;

  explicit TListDoc(const std::vector<int>& levels) {
    doc.AutoLists().push_back(CreateAutoList());
    list = doc.AutoLists().back().get();
    for (int n = 0; n < kListLevelCount; ++n) {
      list->levels[n].numberText = std::u16string{static_cast<char16_t>(n), u'.'};
    }
    doc.DeletePars(0, doc.ParCount(), TStory::Main);
    for (size_t i = 0; i < levels.size(); ++i) {
      auto par = NewPar(doc);
      TContentBuilder().Text(u"item").Mark().Into(*par);
      SetParProp(par->Format(), ppList, static_cast<int32_t>(list->Handle()));
      SetParProp(par->Format(), ppListLevel, levels[i]);
      doc.InsertPar(static_cast<int32_t>(i), std::move(par));
    }
    doc.InsertPar(static_cast<int32_t>(levels.size()), NewPar(doc));  // no list: no label
  }

  std::vector<std::u16string> Labels() {
    RenumberLists(doc);
    std::vector<std::u16string> labels;
    for (int32_t i = 0; i + 1 < doc.ParCount(); ++i) labels.push_back(GetListLabelText(doc.Par(i)));
    return labels;
  }
};

using TLabels = std::vector<std::u16string>;

}  // namespace

TEST(ListNumbering, NumbersFollowTheLevels) {
  TListDoc nested({0, 1, 1, 0});
  EXPECT_EQ(nested.Labels(), (TLabels{u"1. ", u"1. ", u"2. ", u"2. "}));
  EXPECT_EQ(nested.doc.Par(3).listState.number, 2);
  EXPECT_EQ(nested.doc.Par(4).ListLabel(), nullptr);
  EXPECT_FALSE(nested.doc.Flags().Test(TDocFlag::ListNumbersStale));

  // The refresh after an operation renumbers stale lists.
  TListDoc refreshed({0});
  refreshed.doc.Flags().Set(TDocFlag::ListNumbersStale);
  RefreshAfterOperation(refreshed.doc);
  ASSERT_NE(refreshed.doc.Par(0).ListLabel(), nullptr);
  EXPECT_EQ(DescribeContent(refreshed.doc.Par(0).ListLabel()->Content()), "1.<23:9>");

  // A first item at level 1 makes the next level-0 item start + 1.
  TListDoc deeperFirst({1, 0});
  EXPECT_EQ(deeperFirst.Labels(), (TLabels{u"1. ", u"2. "}));

  // Level 1 restarts after level 0, unless it must not.
  TListDoc restart({1, 0, 1});
  EXPECT_EQ(restart.Labels(), (TLabels{u"1. ", u"2. ", u"1. "}));
  restart.list->levels[1].noRestart = 1;
  EXPECT_EQ(restart.Labels(), (TLabels{u"1. ", u"2. ", u"2. "}));

  // Outline numbers: level 1 shows level 0's number too; legal numbering shows it in decimal
  // but keeps the two-digit format.
  TListDoc outline({0, 1, 1});
  outline.list->levels[0].numberFormat = kListFormatUpperRoman;
  outline.list->levels[1].numberText = std::u16string{kLevel0, u'.', kLevel1};
  outline.list->levels[1].numberFormat = kListFormatLowerLetter;
  EXPECT_EQ(outline.Labels(), (TLabels{u"I. ", u"I.a ", u"I.b "}));
  outline.list->levels[1].legal = 1;
  EXPECT_EQ(outline.Labels(), (TLabels{u"I. ", u"1.1 ", u"1.2 "}));
  outline.list->levels[1].numberFormat = kListFormatLeadingZero;
  EXPECT_EQ(outline.Labels(), (TLabels{u"I. ", u"1.01 ", u"1.02 "}));

  // Followers: the label ends with a tab or a space, or with nothing.
  TListDoc single({3, 5});
  single.list->flags = TAutoList::kSingleLevelFlag;
  single.list->levels[0].follower = TListFollower::Nothing;
  single.list->levels[0].startNumber = 9;
  EXPECT_EQ(single.Labels(), (TLabels{u"9.", u"10."}));
  EXPECT_EQ(DescribeContent(single.doc.Par(1).ListLabel()->Content()), "10.");
  single.list->levels[0].follower = TListFollower::Tab;
  single.Labels();
  EXPECT_EQ(DescribeContent(single.doc.Par(1).ListLabel()->Content()), "10.<23:9>");
}

TEST(ListNumbering, NumberFormats) {
  TDoc doc;
  const TPar& par = doc.Par(0);
  struct TCase {
    int32_t n, format;
    std::u16string text;
  };
  const TCase cases[] = {
      {7, kListFormatLeadingZero, u"07"},  {123, kListFormatLeadingZero, u"123"}, {28, kListFormatUpperLetter, u"BB"},
      {28, kListFormatLowerLetter, u"bb"}, {1994, kListFormatUpperRoman, u"MCMXCIV"},
      {14, kListFormatLowerRoman, u"xiv"}, {0, kListFormatUpperRoman, u""},  {-3, kListFormatDecimal, u"-3"},
      {2, kListFormatOrdinal, u"2nd"},     {21, kListFormatCardinalText, u"Twenty-one"},
      {3, kListFormatOrdinalText, u"Third"}, {4, kListFormatBullet, u""},  {4, kListFormatNone, u""},
      {4, 12, u""},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatListNumber(par, c.n, c.format), c.text) << c.n << " " << c.format;
}

TEST(ListNumbering, BulletLabels) {
  TListDoc bullets({0});
  TListLevel& level = bullets.list->levels[0];
  level.numberFormat = kListFormatBullet;
  level.numberText = u"\u2022";
  TContentBuilder().Token(cpBold, 1).Text(u"item").Mark().Into(bullets.doc.Par(0));
  RenumberLists(bullets.doc);
  // Bullets drop the mark's boldness; a bulleted paragraph has no label text.
  EXPECT_EQ(DescribeContent(bullets.doc.Par(0).ListLabel()->Content()), "\\u8226<23:9>");
  EXPECT_EQ(GetListLabelText(bullets.doc.Par(0)), u"");

  // A picture bullet is scaled to 85 % of the text height: 12 pt text is 16 pixels high.
  TShape picture;
  picture.Props().naturalHeight = 240;  // 16 pixels
  level.pictureBullet = picture.Handle();
  RenumberLists(bullets.doc);
  const TPar& label = *bullets.doc.Par(0).ListLabel();
  EXPECT_EQ(label.listState.pictureScale, 85);
  EXPECT_EQ(DescribeContent(label.Content()), "<27:" + std::to_string(static_cast<int32_t>(picture.Handle())) + "><23:9>");

  // A damaged picture without a height keeps its own size.
  EXPECT_EQ(PictureBulletScale(24, 0), 100);
  EXPECT_EQ(PictureBulletScale(48, 240), 170);
}
