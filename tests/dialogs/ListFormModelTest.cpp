#include "dialogs/ListFormModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/ListGallery.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

constexpr uint8_t kListCommandFlags = kListDialogGallery | kListDialogNoListItem | kListDialogApplyScope;

class ListFormModelTest : public testing::Test {
 protected:
  ListFormModelTest() {
    FreeListGallery();
    GeneralOptions().listGallery.clear();
  }
  ~ListFormModelTest() override { FreeListGallery(); }

  std::unique_ptr<TAutoList> GalleryCopy(TListKind kind, size_t index) {
    return CloneAutoList(*ListGallery().View(kind).at(index));
  }

  testsupport::TInstalledLoader m_loader;
  testsupport::TScopedOptions<TGeneralOptions> m_options{GeneralOptions()};
  std::unique_ptr<TDoc> m_doc = CreateWindowlessDocument();
  platform::TScriptedPrompts m_prompts;
};

bool SameLevel(const TListLevel& a, const TListLevel& b) {
  return a.numberFormat == b.numberFormat && a.numberText == b.numberText && a.parFormat == b.parFormat &&
         a.charProps == b.charProps && a.startNumber == b.startNumber;
}

}  // namespace

TEST_F(ListFormModelTest, AMixedSelectionShowsItsTextWithoutApplyScopeAndOkEnabled) {
  const TListFormModel model(*m_doc, nullptr, true, 0, kListCommandFlags);
  EXPECT_EQ(model.NoListText(), 2);
  EXPECT_FALSE(model.Kind());
  EXPECT_FALSE(model.ApplyScopeShown());
  EXPECT_TRUE(model.OkEnabled());
  EXPECT_EQ(model.CancelCaption(), "Cancel");
  EXPECT_EQ(model.GalleryItems().front(), nullptr) << "the no-list item first";
  EXPECT_EQ(model.GalleryItems().size(), 21u) << "then every gallery list";
  // Without the lower half and without a list, OK waits for one.
  const TListFormModel shortened(*m_doc, nullptr, false, 0, 0);
  EXPECT_EQ(shortened.NoListText(), 1);
  EXPECT_FALSE(shortened.OkEnabled());
}

TEST_F(ListFormModelTest, AnOutlineLevelMadeBulletedAndNumberedAgainIsRestored) {
  const std::unique_ptr<TAutoList> outline = GalleryCopy(TListKind::MultiLevel, 0);
  TListFormModel model(*m_doc, outline.get(), false, 2, kListCommandFlags);
  const TListLevel before = model.CurrentLevel();
  model.SetLevelBulleted(true);
  EXPECT_TRUE(model.IsBulletLevel());
  EXPECT_EQ(model.CurrentLevel().numberText, u"\u00A7") << "the bulleted template of level 3";
  model.SetLevelBulleted(false);
  EXPECT_FALSE(model.IsBulletLevel());
  EXPECT_TRUE(SameLevel(model.CurrentLevel(), before));
}

TEST_F(ListFormModelTest, NoNumberRemovesThePlaceholderAndInsertingItAgainNumbersInDecimal) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 2);  // "{1}." upper roman
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  model.SetNumberStyle(kListFormatNone);
  EXPECT_EQ(model.CurrentLevel().numberText, u".");
  EXPECT_EQ(model.InsertLevelNumber(0, 0), 1u);
  EXPECT_EQ(model.CurrentLevel().numberText, std::u16string(u"\0.", 2));
  EXPECT_EQ(model.CurrentLevel().numberFormat, kListFormatDecimal);
  // A style chosen for a text without the placeholder puts it before a closing mark that follows
  // another mark, else at the end.
  model.SetLevelText(u"(x)");
  EXPECT_EQ(model.CurrentLevel().numberFormat, kListFormatNone) << "a text without its number shows none";
  model.SetNumberStyle(kListFormatLowerLetter);
  EXPECT_EQ(model.CurrentLevel().numberText, std::u16string(u"(x)\0", 4));
  model.SetLevelText(u"()");
  model.SetNumberStyle(kListFormatLowerLetter);
  EXPECT_EQ(model.CurrentLevel().numberText, std::u16string(u"(\0)", 3));
  const auto [colour, text] = model.PlaceholderLook(0);
  EXPECT_EQ(colour, 0xC0C0C0u);
  EXPECT_EQ(text, u"a");
}

TEST_F(ListFormModelTest, TheNumberedDefaultCannotBeDeleted) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 0);
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  model.Highlight(1 + ListGallery().DefaultIndex(TListKind::Numbered));
  ASSERT_TRUE(model.IsDefaultItem(model.Highlighted()));
  m_prompts.PushChoice("OK");
  model.ExecuteGalleryCommand(lgcDelete);
  ASSERT_EQ(m_prompts.Asked().size(), 1u);
  EXPECT_EQ(m_prompts.Asked()[0].text,
            "The selected list cannot be deleted because it is the default simple numbered list in the List Gallery.");
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 7u);
  EXPECT_EQ(model.CancelCaption(), "Cancel");

  // Another list goes after a Yes, and Cancel then reads Close.
  model.Highlight(3);
  m_prompts.PushChoice("Yes");
  model.ExecuteGalleryCommand(lgcDelete);
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 6u);
  EXPECT_EQ(model.Highlighted(), 3);
  EXPECT_EQ(model.CancelCaption(), "Close");
}

TEST_F(ListFormModelTest, MovingIsWithinTheKindAlsoInTheAllListsView) {
  TListFormModel model(*m_doc, nullptr, false, 0, kListDialogGallery);
  ASSERT_EQ(model.GalleryItems().size(), 20u);
  struct TCase {
    int item;
    bool left, right;
  } const cases[] = {{0, false, true}, {7, true, false}, {8, false, true}, {9, true, true}, {19, true, false}};
  for (const TCase& c : cases) {
    model.Highlight(c.item);
    EXPECT_EQ(model.IsGalleryCommandEnabled(lgcMoveLeft), c.left) << c.item;
    EXPECT_EQ(model.IsGalleryCommandEnabled(lgcMoveRight), c.right) << c.item;
  }
  model.Highlight(9);
  const TAutoList* moved = model.GalleryItems()[9];
  model.ExecuteGalleryCommand(lgcMoveLeft);
  EXPECT_EQ(model.GalleryItems()[8], moved);
  EXPECT_EQ(model.Highlighted(), 8);
}

TEST_F(ListFormModelTest, AddingADuplicateAsksFirst) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 1);
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  m_prompts.PushChoice("No");
  model.ExecuteGalleryCommand(lgcAdd);
  ASSERT_EQ(m_prompts.Asked().size(), 1u);
  EXPECT_EQ(m_prompts.Asked()[0].text, kMsgDuplicateGalleryList);
  EXPECT_EQ(model.Highlighted(), 2) << "the same list highlighted, after the no-list item";
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 7u);
  EXPECT_EQ(model.CancelCaption(), "Cancel");

  m_prompts.PushChoice("Yes");
  model.ExecuteGalleryCommand(lgcAdd);
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 8u);
  EXPECT_EQ(model.Highlighted(), 8) << "appended to its kind and highlighted";
  EXPECT_EQ(model.CancelCaption(), "Close");
  EXPECT_TRUE(GeneralOptions().flags & kGeneralListGalleryChanged);
  EXPECT_TRUE(model.IsGalleryCommandEnabled(lgcRestore));

  // A start number makes another format: no question.
  model.SetStartAt(5);
  model.ExecuteGalleryCommand(lgcAdd);
  EXPECT_EQ(m_prompts.Asked().size(), 2u);
  EXPECT_EQ(ListGallery().View(TListKind::Numbered).size(), 9u);
}

TEST_F(ListFormModelTest, LoadingAGalleryListMakesItCurrentAndTheNoListItemClearsIt) {
  const std::unique_ptr<TAutoList> numbers = GalleryCopy(TListKind::Numbered, 0);
  TListFormModel model(*m_doc, numbers.get(), false, 0, kListCommandFlags);
  model.Highlight(1);
  EXPECT_FALSE(model.IsGalleryCommandEnabled(lgcLoad)) << "the same format is current";
  model.Highlight(4);
  model.ExecuteGalleryCommand(lgcLoad);
  EXPECT_EQ(model.CurrentList()->levels[0].numberFormat, kListFormatUpperLetter);
  model.Highlight(0);
  model.ExecuteGalleryCommand(lgcLoad);
  EXPECT_EQ(model.CurrentList(), nullptr);
  EXPECT_EQ(model.NoListText(), 1);
  int32_t level = 7;
  EXPECT_EQ(model.TakeResult(level), nullptr);
}

TEST_F(ListFormModelTest, AVariablePictureBulletSuggestsTheLeastSizeOfItsHeight) {
  const int dpi = ScreenDpi;
  ScreenDpi = 96;
  auto* picture = new TShape(m_doc.get());
  m_doc->AddShape(picture);
  picture->Props().naturalWidth = 600;
  picture->Props().naturalHeight = 600;  // 40 pixels
  // 36 points are 48 pixels, 85 % of them 40.8; 35 points give 47 pixels and 39.95.
  EXPECT_EQ(SuggestedBulletPictureSize(*picture), 36);
  ScreenDpi = dpi;
}
