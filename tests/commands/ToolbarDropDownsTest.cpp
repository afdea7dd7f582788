/*
 * Checks how the toolbar's drop-downs are filled and what a choice in them does. The fixture
 * creates the menus under a hidden owner widget and points the clip library at a folder of the
 * test's own. A typical test sets up shared state, opens a drop-down through Shown, compares its
 * items, then triggers one and reads the recorded commands, the document or the options. Some
 * menus appear as a gallery popup that shows the same actions, and the colour buttons open a
 * palette whose call returns only once it hides.
 */
#include "commands/ToolbarDropDowns.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/DateTimeFormats.h"
#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "commands/FieldInsertion.h"
#include "commands/ListCommands.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalForm.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/SectionQueries.h"
#include "document/ops/UndoHistory.h"
#include "formats/ClipboardHistory.h"
#include "platform/Clipboard.h"
#include "formats/SavingCommands.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "platform/ui/GalleryPopup.h"
#include "document/model/TypingLanguage.h"
#include "tests/support/TestClipboard.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::TScreenRect kButton = {100, 40, 30, 30};

// Leaves out separators and hidden items, so an index into the result can differ from one into
// menu.actions(). Ampersands that mark access keys stay in the text, as in "Cl&ear Clipboard
// History".
std::vector<std::string> Captions(const QMenu& menu) {
  std::vector<std::string> captions;
  for (const QAction* item : menu.actions())
    if (!item->isSeparator() && item->isVisible()) captions.push_back(item->text().toStdString());
  return captions;
}

// A clipboard holding one text.
void KeepInClipboardHistory(const std::string& text) {
  testsupport::TInstalledTestClipboard installed;
  installed.clipboard.items = {{platform::kMimeUnicodeText, std::vector<uint8_t>(text.begin(), text.end())}};
  TClipboardManager manager;
  // The history takes its item from an opened clipboard manager, so adding comes between Open and
  // Close. If Open fails nothing is added, and the caller sees it as a missing caption.
  if (manager.Open(0)) {
    ClipHistory().AddHistoryItem(manager, 10, false);
    manager.Close();
  }
}

// Writes the same scrap of RTF whatever the extension is, creating the parent folders first. That
// is enough where only names and times matter. An existing file is overwritten.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "{\\rtf1 x}";
}

class ToolbarDropDownsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    m_owner = std::make_unique<QWidget>();
    dropDowns.CreateMenus(m_owner.get());
    m_savedLibrary = SavingOptions().clipLibraryFolder;
    // Naming the folder after the running test keeps the files one test creates out of the menus
    // of another.
    SavingOptions().clipLibraryFolder = testsupport::TempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    SavingOptions().clipLibraryFolder = m_savedLibrary;
    // The owner widget goes while dropDowns, a member of the fixture, is still alive, and before
    // the base class tears down its part.
    m_owner.reset();
    CommandTest::TearDown();
  }
  // Opens the drop-down as a click on its button would and hands back the filled menu. Use it only
  // for commands that have a menu, because the result is dereferenced; for others ask MenuFor
  // directly.
  QMenu& Shown(int32_t command) {
    dropDowns.ShowDropDownMenu(command, kButton);
    QMenu* menu = dropDowns.MenuFor(command);
    EXPECT_NE(menu, nullptr) << command;
    return *menu;
  }

  TToolbarDropDowns dropDowns;

 private:
  std::unique_ptr<QWidget> m_owner;
  fs::path m_savedLibrary;
};

TEST_F(ToolbarDropDownsTest, EachCommandFillsItsDropDown) {
  struct TCase {
    int32_t command;
    std::vector<std::string> captions;  // empty: the first caption only is checked
    std::string first;
    bool enabled;
  };
  // No quick table file is created here, so 15900 shows only its placeholder, without the edit
  // item. Placeholders are disabled, so they cannot be picked.
  const TCase cases[] = {
      {3620, {"(No history)"}, "(No history)", false},
      {15900, {"(Empty)"}, "(Empty)", false},
      {100, {}, "Rich Text Format (&RTF)", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command);
    QMenu& menu = Shown(c.command);
    const std::vector<std::string> captions = Captions(menu);
    ASSERT_FALSE(captions.empty());
    if (!c.captions.empty()) {
      EXPECT_EQ(captions, c.captions);
    }
    EXPECT_EQ(captions.front(), c.first);
    EXPECT_EQ(menu.actions().front()->isEnabled(), c.enabled);
  }
  EXPECT_EQ(dropDowns.MenuFor(12120), nullptr) << "bold has no drop-down";
}

TEST_F(ToolbarDropDownsTest, AMenuLeftEmptySaysSo) {
  QMenu menu;
  FinishDropDownMenu(menu, 100);
  EXPECT_EQ(Captions(menu), std::vector<std::string>{"(Empty)"});
  EXPECT_FALSE(menu.actions().front()->isEnabled());
}

TEST_F(ToolbarDropDownsTest, TheUnderlineMenuListsTheStylesInOrderWithTheCurrentOneChecked) {
  MouseTool().mode = TMouseMode::FormatBrush;
  TCharProps brush = AllUnsetCharProps();
  // The current style comes from the format brush here, since no document is active yet. With all
  // other properties unset, only the item whose data is 6 may be checked.
  brush[static_cast<size_t>(cpUnderline)] = 6;
  MouseTool().brushFormat = brush;
  QMenu& menu = Shown(12160);
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 18);
  std::vector<int32_t> styles;
  for (const QAction* item : items) {
    styles.push_back(item->data().toInt());
    EXPECT_EQ(item->isChecked(), item->data().toInt() == 6) << item->data().toInt();
  }
  EXPECT_EQ(styles, (std::vector<int32_t>{0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43}));
  // Shown as a gallery of samples in balanced columns, not as the plain menu.
  platform::ui::TGalleryPopup* gallery = dropDowns.Gallery();
  ASSERT_NE(gallery, nullptr);
  EXPECT_TRUE(gallery->isVisible());
  EXPECT_FALSE(menu.isVisible());
  EXPECT_TRUE(dropDowns.AnyShown());
  ASSERT_EQ(gallery->Cells().size(), 18u);
  EXPECT_FALSE(items[1]->icon().isNull()) << "each style drawn as a sample";
  gallery->hide();
  TShownDocument shown;  // the parameterised ranges need a document
  hooks.active = shown.doc.get();
  // Index 4 in the order above is style 6. Triggering the action directly works with the gallery
  // hidden, because the gallery only shows the menu's actions.
  items[4]->trigger();
  EXPECT_EQ(Range(TCommandRangeKind::FontVar).executed, std::vector<int32_t>{212400});
}

// Without the brush, a chosen colour runs a command, which need not have the button's own number:
// 16180 runs 215100. With the brush on, no command runs and the colour is stored in the brush's
// format instead.
TEST_F(ToolbarDropDownsTest, TheColourButtonsOpenThePaletteAndTheChoiceGoesWhereTheButtonSays) {
  struct TCase {
    int32_t command;
    bool brush;
    const char* special;
    std::vector<int32_t> executed;  // the commands the choice of red runs
    size_t brushProperty;           // the brush's property that takes red, with the brush on
  };
  const TCase cases[] = {
      {704, false, "(None)", {704}, 0},
      {705, false, "Auto", {705}, 0},
      {16180, false, "(None)", {215100}, 0},
      {705, true, "Auto", {}, cpColor},
      {704, true, "(None)", {}, cpHighlight},
      {12150, true, "Auto", {}, cpUnderlineColor},
  };
  TShownDocument shown;
  hooks.active = shown.doc.get();
  for (const TCase& c : cases) {
    // A fresh tool for each case keeps the brush and the colour of one row from leaking into the
    // next.
    MouseTool() = TMouseTool();
    if (c.brush) {
      MouseTool().mode = TMouseMode::FormatBrush;
      MouseTool().brushFormat = AllUnsetCharProps();
    }
    for (TRecordingRange& range : ranges) range.executed.clear();
    std::string special;
    bool waited = false;
    // The button waits until its palette hides: the choice is made meanwhile.
    QTimer::singleShot(0, [&] {
      TColorPal& palette = dropDowns.ColorPalette()->Palette();
      waited = dropDowns.AnyShown();
      special = palette.SpecialCaption[0];
      for (TColorPalButton* button : palette.Buttons())
        if (button->Kind() == TColorPalButtonKind::Swatch && button->Color() == 0x0000FF) button->Click();
    });
    dropDowns.ShowDropDownMenu(c.command, kButton);
    EXPECT_TRUE(waited) << c.command;
    EXPECT_FALSE(dropDowns.AnyShown()) << c.command;
    EXPECT_EQ(special, c.special) << c.command;
    EXPECT_EQ(AllExecuted(), c.executed) << c.command;
    if (c.brush) {
      EXPECT_EQ((*MouseTool().brushFormat)[c.brushProperty], 0x0000FF) << c.command;
      // The brush started with every property unset, so the underline style of 1 can only come
      // from choosing an underline colour.
      if (c.command == 12150) {
        EXPECT_EQ((*MouseTool().brushFormat)[cpUnderline], 1) << "a single underline comes with it";
      }
    }
  }
  EXPECT_EQ(GeneralOptions().fontColor, 0x0000FF);

  // Esc hides the palette and chooses nothing.
  for (TRecordingRange& range : ranges) range.executed.clear();
  // Queued ahead of the blocking call for the same reason as the click above. The key goes to the
  // focused widget, or to the palette form when nothing has the focus.
  QTimer::singleShot(0, [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dropDowns.ColorPalette(), Qt::Key_Escape); });
  dropDowns.ShowDropDownMenu(705, kButton);
  EXPECT_TRUE(AllExecuted().empty());
}

TEST_F(ToolbarDropDownsTest, ColumnsAreBalancedWithAtMostTwelveRows) {
  const platform::TScreenRect work = platform::WorkArea();
  struct TCase {
    int items;
    int itemHeight;
    TMenuColumns expected;
  };
  const int roomBelow = work.top + work.height - (kButton.top + kButton.height);
  // With a work area ending at 1000 and the button at 70, 930 is left below; (930 - 6) / 20 gives
  // 46, which is capped at 12. On a low screen the result is smaller, so the expected values are
  // computed rather than fixed.
  const int rowsThatFit = std::min(12, (roomBelow - 6) / 20);
  const TCase cases[] = {
      {5, 20, {rowsThatFit, 1, 5}},
      {18, 20, {rowsThatFit, (18 + rowsThatFit - 1) / rowsThatFit, 0}},
      {25, 1, {12, 3, 9}},  // balanced: 9, 9 and 7 rather than 12, 12 and 1
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.items);
    const TMenuColumns layout = LayoutMenuColumns(c.items, kButton, c.itemHeight);
    EXPECT_EQ(layout.rows, c.expected.rows);
    EXPECT_EQ(layout.columns, c.expected.columns);
    // Rounds up, so that the columns returned hold all the items. For 25 items in 3 columns it is
    // (25 + 2) / 3 = 9; for 18 in 2 columns it is 19 / 2 = 9.
    const int perColumn = (c.items + layout.columns - 1) / layout.columns;
    EXPECT_EQ(layout.perColumn, perColumn);
    EXPECT_LE(layout.perColumn, 12);
  }
}

TEST_F(ToolbarDropDownsTest, QuickTablesComeFromTheVaviDodezozTablesFolder) {
  const fs::path tables = SavingOptions().clipLibraryFolder / "Tables";
  Touch(tables / "Prices.rtf");
  Touch(tables / "More" / "Address.docx");
  Touch(tables / "notes.txt");
  int rendered = 0;
  // Replaces the real rendering with a blank 300 by 200 page and counts the calls, so the test can
  // tell a kept preview from a new one.
  dropDowns.RenderQuickTable = [&rendered](const fs::path&, platform::TBitmap& page, uint32_t) {
    ++rendered;
    return page.SetSize(300, 200, platform::TPixelFormat::Bits32);
  };
  QMenu& menu = Shown(15900);
  // Subfolders are searched too, the names are sorted without regard to the folder, and extensions
  // are dropped. The .txt file is not listed.
  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Address", "Prices", "Edit Quick Tables..."}));
  EXPECT_EQ(rendered, 2);
  ASSERT_EQ(dropDowns.QuickTables().Previews().size(), 2u);
  EXPECT_EQ(dropDowns.QuickTables().Previews()[0].Width(), 250);
  EXPECT_EQ(dropDowns.QuickTables().Previews()[0].Height(), 100);
  EXPECT_EQ(menu.actions()[0]->icon().availableSizes().value(0), QSize(250, 100)) << "the gallery shows the preview";

  (void)Shown(15900);
  EXPECT_EQ(rendered, 2) << "unchanged files keep their previews";
  // Moves the time back, so a file counts as changed when its time differs, not only when it is
  // newer. Setting it explicitly also avoids waiting for the file system clock. One changed file
  // renews both previews, hence 4 and not 3.
  fs::last_write_time(tables / "Prices.rtf", fs::last_write_time(tables / "Prices.rtf") - std::chrono::seconds(5));
  (void)Shown(15900);
  EXPECT_EQ(rendered, 4) << "a new time makes the previews anew";
}

TEST_F(ToolbarDropDownsTest, TooManyQuickTablesEndWithMore) {
  const fs::path tables = SavingOptions().clipLibraryFolder / "Tables";
  // Previews are 250 wide and a column has at most 12 rows. A screen 1920 wide takes 7 columns, so
  // 84 items; the test then makes 87 files. The list must be cut short, and "More..." takes the
  // last place instead of the edit item.
  const int fitting = std::max(1, platform::ScreenRect().width / 250) * 12;
  for (int i = 0; i < fitting + 3; ++i) Touch(tables / ("t" + std::to_string(100 + i) + ".rtf"));
  QMenu& menu = Shown(15900);
  const std::vector<std::string> captions = Captions(menu);
  EXPECT_EQ(captions.back(), "More...");
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Edit Quick Tables..."), 0);
  EXPECT_LT(static_cast<int>(captions.size()), fitting + 3);
}

TEST_F(ToolbarDropDownsTest, TheColumnsGalleryAppliesALayoutAsOneStepInPrintLayout) {
  TShownDocument shown;
  hooks.active = shown.doc.get();
  shown.doc->View().SetViewMode(TViewMode::Draft);
  QMenu& menu = Shown(15600);
  // The items run down the columns, four in each, so the gallery reads across as 1 and 2, 3 and 4,
  // 5 and 6, Left and Right.
  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"1 column", "3 columns", "5 columns", "Left", "2 columns",
                                                      "4 columns", "6 columns", "Right"}));
  std::set<int> lefts;
  for (const QRect& cell : dropDowns.Gallery()->Cells()) lefts.insert(cell.left());
  EXPECT_EQ(lefts.size(), 2u) << "the fifth starts a second column";
  EXPECT_FALSE(menu.actions()[3]->icon().isNull()) << "drawn as page previews";
  dropDowns.Gallery()->hide();

  const int32_t before = shown.doc->History().Cursor();
  // Index 4 is "2 columns". The document was put in Draft above, so the choice also has to run the
  // view command 8101, yet the history grows by one step only.
  menu.actions()[4]->trigger();
  EXPECT_EQ(GetSelectionSectionFormat(*shown.doc).columnCount, 2);
  EXPECT_EQ(shown.doc->History().Cursor(), before + 1) << "one undo step";
  EXPECT_EQ(Range(TCommandRangeKind::View).executed, std::vector<int32_t>{8101}) << "to Print Layout first";

  const std::vector<TColumnLayoutItem> layouts = ColumnLayoutItems(9000);
  const TSectionFormat& left = layouts[3].format;
  ASSERT_EQ(left.columns.size(), 2u);
  EXPECT_LT(left.columns[0].width, left.columns[1].width) << "Left: the narrow column at the left";
  // The two widths and the gap between them must fill the 9000 passed in exactly; the gap is the
  // first column's spaceAfter.
  EXPECT_EQ(left.columns[0].width + left.columns[1].width + left.columns[0].spaceAfter, 9000);
}

TEST_F(ToolbarDropDownsTest, TheListGalleriesShowNoListAndEveryGalleryListOfTheirKind) {
  const testsupport::TInstalledLoader loader;  // reads the List Gallery
  TShownDocument shown;
  hooks.active = shown.doc.get();
  struct TCase {
    int32_t command;
    // Counts the leading "no list" entry, whose data is -1, so bullets offer 8 real lists,
    // numbering 7 and outlines 5.
    int items;
  } const cases[] = {{kCommandBullets, 9}, {kCommandNumbering, 8}, {kCommandOutlineList, 6}};
  for (const TCase& c : cases) {
    QMenu& menu = Shown(c.command);
    ASSERT_EQ(menu.actions().size(), c.items) << c.command;
    EXPECT_EQ(menu.actions()[0]->data().toInt(), -1) << "no list first";
    for (const QAction* item : menu.actions()) EXPECT_FALSE(item->icon().isNull()) << "drawn as list previews";
    dropDowns.Gallery()->hide();
  }
  QMenu& numbering = Shown(kCommandNumbering);
  dropDowns.Gallery()->hide();
  numbering.actions()[3]->trigger();
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{kCommandNumbering});
  // The choice is handed over through shared state, so it has to be reset once the command has
  // run, or a later list command would still use the gallery's list.
  EXPECT_FALSE(GalleryListChoice().fromGallery) << "the pick lasts for the command only";
}

TEST_F(ToolbarDropDownsTest, DatesTheClipboardHistoryAndRecentLanguagesFillTheirDropDowns) {
  TShownDocument shown;
  hooks.active = shown.doc.get();
  QMenu& dates = Shown(3540);
  const int language = GetCaretLanguage(*shown.doc);
  const std::vector<TDateTimeFormatEntry> formats = DateTimeFormatInfo().GetLangInfo(language).ListFormats(1, true);
  ASSERT_EQ(dates.actions().size(), static_cast<qsizetype>(formats.size()));
  int bold = 0;
  for (const QAction* item : dates.actions()) bold += item->font().bold() ? 1 : 0;
  EXPECT_EQ(bold, 1) << "the language's default date";
  dates.actions()[1]->trigger();
  // The command number is built from the format's own index, not from its position in the menu, so
  // the two may differ when some formats are not listed.
  EXPECT_EQ(Range(TCommandRangeKind::Edit).executed, std::vector<int32_t>{4260 + formats[1].index});

  ClipHistory().Clear();
  // Counted with an empty history, this is the number of plain paste items. Two kept texts and the
  // item that clears them then add exactly 3, with the newest text first.
  const size_t pasteOptions = Captions(Shown(3360)).size();
  KeepInClipboardHistory("first");
  KeepInClipboardHistory("second");
  std::vector<std::string> captions = Captions(Shown(3360));
  ASSERT_EQ(captions.size(), pasteOptions + 3);
  EXPECT_EQ(std::vector<std::string>(captions.end() - 3, captions.end()),
            (std::vector<std::string>{"\"second\"", "\"first\"", "Cl&ear Clipboard History"}));
  ClipHistory().Clear();

  LangManager().ClearRecentLanguages();
  // The language added last is listed first, so 1036 comes before 1031. Picking the second entry
  // afterwards moves 1031 to the front.
  LangManager().AddRecentLanguage(1031);
  LangManager().AddRecentLanguage(1036);
  QMenu& languages = Shown(12440);
  captions = Captions(languages);
  ASSERT_GE(captions.size(), 4u);
  EXPECT_EQ(captions[0], GetLanguageName(1036));
  EXPECT_EQ(captions[1], GetLanguageName(1031));
  EXPECT_EQ(captions[2], "Clear Language History");
  languages.actions()[1]->trigger();
  EXPECT_EQ(LangManager().Recent().front(), 1031) << "the chosen language is the most recent";
  LangManager().ClearRecentLanguages();
}

TEST_F(ToolbarDropDownsTest, AGalleryOpenWhileItsDocumentClosesOrItsMenuIsRefilledRunsNothingFreed) {
  // Held by pointer so that the document can be destroyed in the middle of the test, while the
  // gallery is still open.
  auto shown = std::make_unique<TShownDocument>();
  hooks.active = shown->doc.get();
  (void)Shown(15600);
  platform::ui::TGalleryPopup& gallery = *dropDowns.Gallery();
  ASSERT_TRUE(gallery.isVisible());
  // The document closes under the open gallery; a layout chosen then finds no document.
  hooks.active = nullptr;
  // The active document is cleared before this one is destroyed, so the choice that follows finds
  // none instead of a dangling pointer.
  shown.reset();
  gallery.Choose(4);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Range(TCommandRangeKind::View).executed.empty());

  // The menu is filled anew (the bars re-laid) while the gallery still shows its old items.
  TShownDocument other;
  hooks.active = other.doc.get();
  (void)Shown(15600);
  (void)Shown(15600);
  // Qt's processEvents does not by itself carry out deleteLater requests, so they are forced here.
  // Actions discarded by the refills are then really gone, and a gallery still holding them would
  // fail on the next choice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const int32_t before = other.doc->History().Cursor();
  gallery.Choose(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(other.doc->History().Cursor(), before + 1) << "the shown items are the live ones";
}

TEST(QuickTablePreview, TheLastFortyRowsFadeIntoTheWindowColour) {
  platform::TBitmap preview;
  ASSERT_TRUE(preview.SetSize(250, 100, platform::TPixelFormat::Bits32));
  preview.Fill(0x000000);
  // The fade covers rows 60 to 99 of the 100. Row 60 takes 1/40 of the window colour: 255 / 40 is
  // 6.375, cut to 6, so black turns into 0x060606. Each row below takes another fortieth, up to
  // 40/40 at row 99.
  FadePreviewBottom(preview, 0xFFFFFF);
  EXPECT_EQ(preview.PixelColor(0, 59), 0x000000u) << "above the fade";
  EXPECT_EQ(preview.PixelColor(0, 99), 0xFFFFFFu) << "the last row is all window colour";
  EXPECT_EQ(preview.PixelColor(0, 60), 0x060606u) << "row 40 from the bottom keeps 39/40";
}

}  // namespace
