/*
 * Opens the real list dialog and its picture size dialog and works them through widgets, mouse
 * clicks and keys. The form shows the state of a model, and tests that change the model directly
 * call UpdateControls before they look at the widgets. The first test follows the hover previews:
 * the form registers a source for its large preview and one for its gallery, each reporting a hit
 * only where the drawing is cut, and both must be gone once the form is destroyed. The others
 * cover loading a cell, keyboard focus, captions, the style tab and bullet picture sizes.
 */
#include "dialogs/ListForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <memory>

#include "base/DlgButtons.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "controls/HoverPreviewSources.h"
#include "controls/ValidCmp.h"
#include "dialogs/BulletPictureSizeForm.h"
#include "dialogs/LevelTextEdit.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/ListGallery.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

class ListFormTest : public testing::Test {
 protected:
  // The gallery is global and one of the tests changes its default, so it is dropped before and
  // after each test.
  ListFormTest() {
    FreeListGallery();
    GeneralOptions().listGallery.clear();
  }
  ~ListFormTest() override { FreeListGallery(); }

  testsupport::TInstalledLoader m_loader;
  testsupport::TScopedOptions<TGeneralOptions> m_options{GeneralOptions()};
  std::unique_ptr<TDoc> m_doc = CreateWindowlessDocument();
};

// The preview sources test hits in screen coordinates, while the tests reckon positions within a
// widget.
platform::TPoint ScreenPoint(const QWidget& widget, const QPoint& point) {
  const QPoint screen = widget.mapToGlobal(point);
  return {screen.x(), screen.y()};
}

// The lowest row of a source's full preview that holds more than the background.
int LowestDrawnRow(const THoverPreviewSource& source, const TItemDescription& item) {
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(item[3] + 2, item[4] + 2, platform::TPixelFormat::Bits32)) return -1;
  {
    // The canvas is confined to this block, so painting has ended before the bitmap is read as an
    // image.
    platform::TPainterCanvas canvas(bitmap);
    canvas.FillRect({0, 0, item[3] + 2, item[4] + 2}, 0xFFFFFF);
    source.paint(canvas, item);
  }
  const QImage image = platform::BitmapImageView(bitmap);
  // Pixels with a grey value of 220 or more count as background, so very faint drawing is not
  // taken for content.
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 220) return y;
  return -1;
}

}  // namespace

TEST_F(ListFormTest, ACutPreviewOrCellOffersItsWholeListAsAFullPreview) {
  struct TCase {
    TListKind kind;
    bool cut;
  };
  // Only the multi-level list is too tall for the box and the cell; the other two check that a
  // preview shown whole offers no popup.
  for (const TCase& c : {TCase{TListKind::Bulleted, false}, TCase{TListKind::Numbered, false}, TCase{TListKind::MultiLevel, true}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Declared outside the block so that the registry can be asked about them after the form is
    // gone. From then on they serve only as keys and must not be dereferenced.
    const QWidget* previewBox = nullptr;
    const QWidget* gallery = nullptr;
    {
      TListForm form(*m_doc, ListGallery().View(c.kind).front(), false, 0, 11, u"List");
      form.show();
      previewBox = form.PreviewBox();
      gallery = form.GalleryList();
      (void)form.PreviewBox()->grab();  // draws the preview, as the window would
      const THoverPreviewSource* previewSource = FindHoverPreviewSource(previewBox);
      const THoverPreviewSource* gallerySource = FindHoverPreviewSource(gallery);
      ASSERT_NE(previewSource, nullptr) << "the large preview is a source while the form is open";
      ASSERT_NE(gallerySource, nullptr) << "so is the gallery";
      const int inset = ScaleToUIFont(32);

      // The large preview: the current list with the current level stressed.
      const QRect box = form.PreviewBox()->rect();
      THoverHit hit;
      ASSERT_EQ(previewSource->hitTest(ScreenPoint(*previewBox, box.center()), hit), c.cut);
      if (c.cut) {
        // bottomRight() of a QRect is the last pixel inside it, hence the 1. In a box 100 pixels
        // wide with an inset of 32 the button starts at 99 + 1 - 32 = 68 and ends flush with the
        // corner.
        EXPECT_EQ(hit.buttonPosition, ScreenPoint(*previewBox, box.bottomRight() + QPoint(1 - inset, 1 - inset)));
        EXPECT_EQ(hit.previewPosition, ScreenPoint(*previewBox, box.topLeft()));
        EXPECT_EQ(hit.item[5], 0) << "the first level stressed shows from the top";
        ASSERT_GT(hit.item[4], box.height()) << "the whole list needs more room than the box";
        EXPECT_GT(LowestDrawnRow(*previewSource, hit.item), box.height() + 1) << "the full preview draws every level";
        // A deeper level stressed scrolls the box's rows: the popup is to open that much higher.
        form.Model().SelectLevel(6);
        form.UpdateControls();
        (void)form.PreviewBox()->grab();
        ASSERT_TRUE(previewSource->hitTest(ScreenPoint(*previewBox, box.center()), hit));
        EXPECT_GT(hit.item[5], 0);
      }
      // A point five pixels past the corner must miss, even when the list is cut.
      EXPECT_FALSE(previewSource->hitTest(ScreenPoint(*previewBox, box.bottomRight() + QPoint(5, 5)), hit)) << "outside the box";

      // Gallery cell 1 holds the default list of the kind, after the no-list item.
      QListWidget* cells = form.GalleryList();
      ASSERT_GE(cells->count(), 2);
      const QRect cell = form.GalleryCellRect(1);
      ASSERT_EQ(cell.size(), cells->iconSize());
      // Both images are brought to the same format, since the screen grab and the icon may store
      // equal pixels differently. Equality proves that GalleryCellRect names the very pixels where
      // the icon is painted.
      const QImage shown = cells->viewport()->grab().toImage();
      const QImage drawn = cells->item(1)->icon().pixmap(cell.size()).toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(shown.copy(cell).convertToFormat(QImage::Format_RGB32), drawn) << "the cell's preview lies where the full preview expects it";
      // Cell rectangles are relative to the viewport, not to the list widget, so they are mapped
      // to the screen from there.
      QWidget* viewport = cells->viewport();
      EXPECT_FALSE(gallerySource->hitTest(ScreenPoint(*viewport, form.GalleryCellRect(0).center()), hit))
          << "the no-list cell shows itself whole";
      ASSERT_EQ(gallerySource->hitTest(ScreenPoint(*viewport, cell.center()), hit), c.cut);
      if (!c.cut) continue;
      EXPECT_EQ(hit.buttonPosition, ScreenPoint(*viewport, cell.bottomRight() + QPoint(1 - inset, 1 - inset)));
      EXPECT_EQ(hit.previewPosition, ScreenPoint(*viewport, cell.topLeft()));
      EXPECT_EQ(hit.item[6], 1) << "the item names the cell";
      ASSERT_GT(hit.item[4], cell.height());
      EXPECT_GT(LowestDrawnRow(*gallerySource, hit.item), cell.height() + 1) << "the full preview draws every level";
    }
    // The form was destroyed at the end of the block, and its sources must have been withdrawn
    // with it.
    EXPECT_EQ(FindHoverPreviewSource(previewBox), nullptr) << "no source outlives the form";
    EXPECT_EQ(FindHoverPreviewSource(gallery), nullptr);
  }
}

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
  // A single click only highlights the cell; the double click that follows loads its list.
  QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(form.Model().Highlighted(), 9);
  QTest::mouseDClick(gallery->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(form.Model().Kind());
  EXPECT_EQ(*form.Model().Kind(), TListKind::Numbered);
  EXPECT_FALSE(noList->isVisible());
  // The field is looked up by object name as a plain QWidget, so the cast relies on that name. A
  // null result stays null through the cast and is caught by the next check.
  const auto* text = static_cast<const TLevelTextEdit*>(form.findChild<QWidget*>(QStringLiteral("LvlTxtEdt")));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isVisible());
  EXPECT_EQ(text->Text(), std::u16string(u"\0.", 2));
  // Any value but 0 will do, so that the check on it shows the call sets the level.
  int32_t level = 5;
  const std::unique_ptr<TAutoList> result = form.Model().TakeResult(level);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(level, 0);
}

TEST_F(ListFormTest, WithoutAListTheGalleryHasTheFocusAndArrowsWalkItsCells) {
  TListForm form(*m_doc, nullptr, false, 0, 11, u"List");
  form.show();
  // Focus is given only in an active window, and the activation takes effect when events are
  // processed.
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  QListWidget* gallery = form.GalleryList();
  EXPECT_TRUE(gallery->hasFocus());
  // Home fixes the start at cell 0, so nine steps to the right end at cell 9 whatever was current
  // before.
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
  // Changing the default alters the gallery itself, which Cancel does not take back; the caption
  // changes for that reason.
  form.Model().ExecuteGalleryCommand(lgcSetDefault);
  form.UpdateControls();
  EXPECT_EQ(cancel->text(), QStringLiteral("Close"));
}

TEST_F(ListFormTest, TheStyleTabOffersTheOtherStylesListsWithItsOwnButtons) {
  m_doc->AutoLists().push_back(CloneAutoList(*ListGallery().View(TListKind::Numbered).front()));
  TAutoList* list = m_doc->AutoLists().back().get();
  auto style = std::make_unique<TStyle>(m_doc->Styles());
  style->Name = style->DisplayName = u"Edited";
  // AddStyle returns the style as stored in the sheet. The options keep its address, so it must
  // stay there while the form is open.
  const TStyle& edited = m_doc->Styles().AddStyle(std::move(style));
  TGenerateListPreviewOptions options;
  options.Style = &edited;
  TListForm form(*m_doc, nullptr, false, 0, 3, u"\"Edited\" Style - List Format", options);
  form.show();
  const auto* tabs = form.findChild<QTabBar*>(QStringLiteral("TabCtrl2"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_FALSE(tabs->isTabVisible(1)) << "no other style carries a list";
  // The second tab appears only once a list is handed over, and the no-list text then mentions the
  // additional way to choose one.
  form.SetStyleControlledLists({list}, nullptr);
  EXPECT_TRUE(tabs->isTabVisible(1));
  EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("NoListPanel"))->text().contains(QStringLiteral("three ways")));
  // Finds a button by its caption, ampersand included, or gives null. The cast makes both returns
  // the same type, which the lambda needs.
  const auto button = [&form](const char* caption) {
    for (QPushButton* push : form.findChildren<QPushButton*>())
      if (push->text() == QString::fromUtf8(caption)) return push;
    return static_cast<QPushButton*>(nullptr);
  };
  EXPECT_FALSE(button("Ass&ociate")->isVisible());
  EXPECT_TRUE(button("Ne&w...")->isVisible());
  QTest::mouseClick(const_cast<QTabBar*>(tabs), Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_TRUE(form.Model().OnStyleTab());
  EXPECT_TRUE(button("Ass&ociate")->isVisible());
  EXPECT_FALSE(button("Ne&w...")->isVisible());
  // One collected list gives one cell, as this tab has no no-list cell; the list is therefore at
  // row 0.
  ASSERT_EQ(form.GalleryList()->count(), 1);
  // A double click associates the style with the cell's list.
  platform::TScriptedPrompts prompts;
  // Measured only now, since switching tabs has refilled the gallery.
  const QRect cell = form.GalleryList()->visualItemRect(form.GalleryList()->item(0));
  QTest::mouseClick(form.GalleryList()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(form.GalleryList()->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(form.Model().Associated(), list);
  EXPECT_EQ(form.Model().Kind(), TListKind::Numbered);
  EXPECT_TRUE(button("Dissoc&iate")->isEnabled());
}

TEST_F(ListFormTest, APictureBulletsSizeIsVariableOrFixedInWholePoints) {
  // The suggested size depends on the global screen resolution, which is fixed at 96 here and
  // restored at the end.
  const int dpi = ScreenDpi;
  ScreenDpi = 96;
  auto* picture = new TShape(m_doc.get());
  m_doc->AddShape(picture);
  picture->Props().naturalWidth = 600;
  picture->Props().naturalHeight = 600;
  std::unique_ptr<TAutoList> list = CloneAutoList(*ListGallery().View(TListKind::Bulleted).front());
  list->levels[0].pictureBullet = picture->Handle();
  // An unset size means variable: the picture follows the text size instead of having its own.
  list->levels[0].charProps[cpSize] = kUnsetProp;
  {
    TBulPicSizeFrm form(*list, 0, *m_doc, {}, kPreviewSingleLabel);
    EXPECT_TRUE(form.VarBtn->isChecked());
    EXPECT_FALSE(form.SizeEdt->isEnabled());
    EXPECT_EQ(form.SizeEdt->Value(), 36) << "the size the picture shows at";
    EXPECT_EQ(form.ChosenSize(), kUnsetProp);
    form.FixedBtn->setChecked(true);
    EXPECT_TRUE(form.SizeEdt->isEnabled());
    // Sizes are kept in half points, so the 36 points shown become 72.
    EXPECT_EQ(form.ChosenSize(), 72);
    form.SizeEdt->setText(QStringLiteral("1 pt"));
    // Must exist before ValidateControls runs, so that its message is recorded here and not shown
    // to a user.
    platform::TScriptedPrompts prompts;
    EXPECT_FALSE(form.ValidateControls()) << "below 2 points";
    EXPECT_EQ(prompts.Asked().size(), 1u);
  }
  // A scripted OK keeps the size as it was; a fixed size opens as itself.
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    EXPECT_TRUE(ShowBulletPictureSizeDialog(*list, 0, *m_doc, {}, kPreviewSingleLabel));
    // Accepting the dialog with the variable choice must not write the suggested 36 points into
    // the level.
    EXPECT_EQ(list->levels[0].charProps[cpSize], kUnsetProp);
  }
  // 40 half points are the 20 points expected in the field.
  list->levels[0].charProps[cpSize] = 40;
  TBulPicSizeFrm fixed(*list, 0, *m_doc, {}, kPreviewSingleLabel);
  EXPECT_TRUE(fixed.FixedBtn->isChecked());
  EXPECT_EQ(fixed.SizeEdt->Value(), 20);
  ScreenDpi = dpi;
}
