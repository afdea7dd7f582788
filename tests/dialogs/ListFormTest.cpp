#include "dialogs/ListForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/DlgButtons.h"
#include "base/ProgramOptions.h"
#include "dialogs/LevelTextEdit.h"
#include "document/model/Document.h"
#include "document/ops/ListGallery.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

class ListFormTest : public testing::Test {
 protected:
  ListFormTest() {
    FreeListGallery();
    GeneralOptions().listGallery.clear();
  }
  ~ListFormTest() override { FreeListGallery(); }

  testsupport::TInstalledLoader m_loader;
  testsupport::TScopedOptions<TGeneralOptions> m_options{GeneralOptions()};
  std::unique_ptr<TDoc> m_doc = CreateWindowlessDocument();
};

}  // namespace

TEST_F(ListFormTest, AGalleryCellLoadedByADoubleClickBecomesTheListEdited) {
  TListForm form(*m_doc, nullptr, false, 0, 11, u"List");
  form.show();
  const auto* noList = form.findChild<QLabel*>(QStringLiteral("NoListPanel"));
  ASSERT_NE(noList, nullptr);
  EXPECT_TRUE(noList->isVisible());
  EXPECT_TRUE(noList->text().startsWith(QStringLiteral("The current specification is \"no list\".")));
  QListWidget* gallery = form.GalleryList();
  ASSERT_EQ(gallery->count(), 21) << "the no-list item and the twenty gallery lists";
  EXPECT_FALSE(gallery->item(9)->icon().isNull()) << "cells drawn as previews";

  // The first numbered list: after the no-list item and the eight bulleted ones.
  const QRect cell = gallery->visualItemRect(gallery->item(9));
  QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(form.Model().Highlighted(), 9);
  QTest::mouseDClick(gallery->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(form.Model().Kind());
  EXPECT_EQ(*form.Model().Kind(), TListKind::Numbered);
  EXPECT_FALSE(noList->isVisible());
  const auto* text = static_cast<const TLevelTextEdit*>(form.findChild<QWidget*>(QStringLiteral("LvlTxtEdt")));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isVisible());
  EXPECT_EQ(text->Text(), std::u16string(u"\0.", 2));
  int32_t level = 5;
  const std::unique_ptr<TAutoList> result = form.Model().TakeResult(level);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(level, 0);
}

TEST_F(ListFormTest, WithoutAListTheGalleryHasTheFocusAndArrowsWalkItsCells) {
  TListForm form(*m_doc, nullptr, false, 0, 11, u"List");
  form.show();
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  QListWidget* gallery = form.GalleryList();
  EXPECT_TRUE(gallery->hasFocus());
  QTest::keyClick(gallery, Qt::Key_Home);
  for (int i = 0; i < 9; ++i) QTest::keyClick(gallery, Qt::Key_Right);
  EXPECT_EQ(gallery->currentRow(), 9);
  EXPECT_EQ(form.Model().Highlighted(), 9);
}

TEST_F(ListFormTest, AGalleryChangeMakesCancelReadClose) {
  TListForm form(*m_doc, ListGallery().View(TListKind::Bulleted)[1], false, 0, 11, u"List");
  const TDlgButton* cancel = form.DlgButtons()->Button(TDlgButtonKind::Cancel);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  form.Model().Highlight(3);
  form.Model().ExecuteGalleryCommand(lgcSetDefault);
  form.UpdateControls();
  EXPECT_EQ(cancel->text(), QStringLiteral("Close"));
}
