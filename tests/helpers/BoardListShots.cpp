// The Bookmarks and index-entry dialogs and the Control Board's Bookmarks, Index, Lists and Format
// Palette pages on a real display, for their screenshots, over a small document with three
// bookmarks, two index entries and three lists; the palette is the default one with "Bold" given
// a shaded, bordered paragraph format. Dialogs are opened modally, photographed once painted and
// closed; pages are shown in a window of the board's width. The narrowed Bookmarks page shows the
// hint of a name too wide for it, and the Format Brush button's drop-down lists the palette.
//
//   qel_board_list_shots FOLDER
//     FOLDER/<name>.png for bookmarks-dialog, index-entry-dialog, bookmarks-page, index-page,
//     lists-page, format-palette-page, bookmarks-page-hint and format-brush-menu; FOLDER/done at
//     the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "commands/ToolbarDropDowns.h"
#include "dialogs/BookmarkForm.h"
#include "dialogs/IndexEntryForm.h"
#include "document/model/AutoList.h"
#include "document/model/FieldList.h"
#include "document/model/ListNumbering.h"
#include "document/ops/FormatPalette.h"
#include "formats/DocumentLoader.h"
#include "panels/FieldListPage.h"
#include "panels/FormatPalettePage.h"
#include "panels/ListsPage.h"
#include "platform/ui/GalleryPopup.h"
#include "platform/ui/ListBox.h"
#include "tests/support/ModalShots.h"
#include "tests/support/TextDocument.h"

namespace {

void ShootWhenShown(const QString& shot, QWidget* shown) {
  QTimer::singleShot(100, [shot, shown] {
    QWidget* form = shown != nullptr ? shown : QApplication::activeModalWidget();
    if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return ShootWhenShown(shot, shown);
    QTimer::singleShot(400, [shot, form, shown] {
      testsupport::GrabWindow(*form, shot);
      if (shown == nullptr) static_cast<QDialog*>(form)->reject();
      else QApplication::exit(0);
    });
  });
}

QString ShotPath(const QString& folder, const char* name) {
  return folder + QStringLiteral("/") + QString::fromUtf8(name) + QStringLiteral(".png");
}

void ShootDialog(const QString& folder, const char* name, QDialog& form) {
  ShootWhenShown(ShotPath(folder, name), nullptr);
  form.exec();
}

template <typename TPage>
void ShootPage(const QString& folder, const char* name, TDoc& doc, auto&&... args) {
  QWidget window;
  window.setWindowTitle(QString::fromUtf8(name));
  window.resize(240, 420);
  TPage page(&window, args...);
  page.setGeometry(0, 0, 240, 420);
  window.show();
  page.Refresh(&doc);
  ShootWhenShown(ShotPath(folder, name), &window);
  QApplication::exec();
}

// The Bookmarks page narrowed to half the window, the pointer resting on the row of a name
// wider than it.
void ShootNameHint(const QString& folder, TDoc& doc, const std::u16string& name) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("bookmarks-page-hint"));
  window.resize(240, 420);
  TFieldListPage page(&window, BookmarksPageKind());
  page.setGeometry(0, 0, 110, 420);
  window.show();
  page.Refresh(&doc);
  QTimer::singleShot(300, [&page, name] {
    for (int row = 0; row < page.List().Count(); ++row)
      if (page.RowText(row) == name) page.HoverAt(5, row * page.List().ItemHeight() + page.List().ItemHeight() / 2);
  });
  ShootWhenShown(ShotPath(folder, "bookmarks-page-hint"), &window);
  QApplication::exec();
}

// The Format Brush button's drop-down under a button near the window's top left.
void ShootFormatBrushMenu(const QString& folder) {
  QWidget owner;
  owner.resize(240, 60);
  owner.show();
  TToolbarDropDowns dropDowns;
  dropDowns.CreateMenus(&owner);
  const QPoint at = owner.mapToGlobal(QPoint(20, 10));
  (void)dropDowns.ShowDropDownMenu(702, {at.x(), at.y(), 30, 30});
  ShootWhenShown(ShotPath(folder, "format-brush-menu"), dropDowns.Gallery());
  QApplication::exec();
}

TAutoList& AddList(TDoc& doc, int32_t numberFormat, bool singleLevel) {
  doc.AutoLists().push_back(CreateAutoList());
  TAutoList& list = *doc.AutoLists().back();
  list.flags = singleLevel ? TAutoList::kSingleLevelFlag : 0;
  for (TListLevel& level : list.levels) {
    level.numberFormat = numberFormat;
    level.numberText = numberFormat == kListFormatBullet ? std::u16string(1, u'\u2022') : std::u16string{u'\0', u'.'};
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);

  TField* intro = CreateBookmark(u"Introduction").release();
  TField* method = CreateBookmark(u"Method_and_materials").release();
  TField* results = CreateBookmark(u"Results").release();
  TField* bears = CreateField(kFieldTypeIndexEntry).release();
  bears->text = u"XE \"mammals:bears\" \\f \"zoo\" \\b";
  TField* range = CreateField(kFieldTypeIndexEntry).release();
  range->text = u"XE \"x\" \\f \"zoo\" \\r \"Results\" \\b";
  TTextDoc text({{::Text(u"").Start(intro->Handle()).Text(u"Introduction").End(intro->Handle()).Mark()},
                 {::Text(u"Brown ").Start(bears->Handle()).End(bears->Handle()).Text(u"bears").Mark()},
                 {::Text(u"").Start(method->Handle()).Text(u"Method").End(method->Handle()).Mark()},
                 {::Text(u"First step").Mark()},
                 {::Text(u"Second step").Mark()},
                 {::Text(u"").Start(results->Handle()).Text(u"Results").End(results->Handle()).Start(range->Handle())
                      .End(range->Handle()).Mark()},
                 {::Text(u"One point").Mark()}},
                {intro, method, results, bears, range});
  TDoc& doc = text.doc();
  const TAutoList& bullets = AddList(doc, kListFormatBullet, true);
  const TAutoList& numbers = AddList(doc, kListFormatDecimal, true);
  const TAutoList& outline = AddList(doc, kListFormatDecimal, false);
  for (int32_t p : {3, 4}) SetParProp(doc.Par(p).Format(), ppList, static_cast<int32_t>(numbers.Handle()));
  SetParProp(doc.Par(6).Format(), ppList, static_cast<int32_t>(bullets.Handle()));
  SetParProp(doc.Par(1).Format(), ppList, static_cast<int32_t>(outline.Handle()));
  RenumberLists(doc);
  RefreshFieldList(doc);

  {
    TBookmarkForm form(doc, u"Method_and_materials");
    ShootDialog(folder, "bookmarks-dialog", form);
  }
  {
    TXEForm form(doc, bears->text, TIndexEntryMode::Mark);
    ShootDialog(folder, "index-entry-dialog", form);
  }
  ShootPage<TFieldListPage>(folder, "bookmarks-page", doc, BookmarksPageKind());
  ShootPage<TFieldListPage>(folder, "index-page", doc, IndexPageKind());
  ShootPage<TListsPage>(folder, "lists-page", doc);
  ShootNameHint(folder, doc, u"Method_and_materials");
  // The palette reads its default items as RTF.
  InstallDocumentLoader();
  TBorderSet box;
  InitBorderSet(box);
  for (const int side : {bsLeft, bsTop, bsRight, bsBottom}) box.borders[static_cast<size_t>(side)] = {15, kBorderStyleSingle, 0x800000, 20};
  TParFormat& bold = FormatPalette().Item(1).ParFormat;
  SetParProp(bold, ppBorderSet, InternBorderSet(box));
  SetParProp(bold, ppShading, 0xC0FFFF);
  ShootPage<TFormatPalManager>(folder, "format-palette-page", doc);
  ShootFormatBrushMenu(folder);

  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
