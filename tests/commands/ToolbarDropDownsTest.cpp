#include "commands/ToolbarDropDowns.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "formats/SavingCommands.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "platform/ui/GalleryPopup.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::TScreenRect kButton = {100, 40, 30, 30};

std::vector<std::string> Captions(const QMenu& menu) {
  std::vector<std::string> captions;
  for (const QAction* item : menu.actions())
    if (!item->isSeparator() && item->isVisible()) captions.push_back(item->text().toStdString());
  return captions;
}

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
    SavingOptions().clipLibraryFolder = testsupport::TempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    SavingOptions().clipLibraryFolder = m_savedLibrary;
    m_owner.reset();
    CommandTest::TearDown();
  }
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
  items[4]->trigger();
  EXPECT_EQ(Range(TCommandRangeKind::FontVar).executed, std::vector<int32_t>{212400});
}

TEST_F(ToolbarDropDownsTest, ColumnsAreBalancedWithAtMostTwelveRows) {
  const platform::TScreenRect work = platform::WorkArea();
  struct TCase {
    int items;
    int itemHeight;
    TMenuColumns expected;
  };
  const int roomBelow = work.top + work.height - (kButton.top + kButton.height);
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
  dropDowns.RenderQuickTable = [&rendered](const fs::path&, platform::TBitmap& page, uint32_t) {
    ++rendered;
    return page.SetSize(300, 200, platform::TPixelFormat::Bits32);
  };
  QMenu& menu = Shown(15900);
  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Address", "Prices", "Edit Quick Tables..."}));
  EXPECT_EQ(rendered, 2);
  ASSERT_EQ(dropDowns.QuickTables().Previews().size(), 2u);
  EXPECT_EQ(dropDowns.QuickTables().Previews()[0].Width(), 250);
  EXPECT_EQ(dropDowns.QuickTables().Previews()[0].Height(), 100);
  EXPECT_EQ(menu.actions()[0]->icon().availableSizes().value(0), QSize(250, 100)) << "the gallery shows the preview";

  (void)Shown(15900);
  EXPECT_EQ(rendered, 2) << "unchanged files keep their previews";
  fs::last_write_time(tables / "Prices.rtf", fs::last_write_time(tables / "Prices.rtf") - std::chrono::seconds(5));
  (void)Shown(15900);
  EXPECT_EQ(rendered, 4) << "a new time makes the previews anew";
}

TEST_F(ToolbarDropDownsTest, TooManyQuickTablesEndWithMore) {
  const fs::path tables = SavingOptions().clipLibraryFolder / "Tables";
  const int fitting = std::max(1, platform::ScreenRect().width / 250) * 12;
  for (int i = 0; i < fitting + 3; ++i) Touch(tables / ("t" + std::to_string(100 + i) + ".rtf"));
  QMenu& menu = Shown(15900);
  const std::vector<std::string> captions = Captions(menu);
  EXPECT_EQ(captions.back(), "More...");
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Edit Quick Tables..."), 0);
  EXPECT_LT(static_cast<int>(captions.size()), fitting + 3);
}

TEST(QuickTablePreview, TheLastFortyRowsFadeIntoTheWindowColour) {
  platform::TBitmap preview;
  ASSERT_TRUE(preview.SetSize(250, 100, platform::TPixelFormat::Bits32));
  preview.Fill(0x000000);
  FadePreviewBottom(preview, 0xFFFFFF);
  EXPECT_EQ(preview.PixelColor(0, 59), 0x000000u) << "above the fade";
  EXPECT_EQ(preview.PixelColor(0, 99), 0xFFFFFFu) << "the last row is all window colour";
  EXPECT_EQ(preview.PixelColor(0, 60), 0x060606u) << "row 40 from the bottom keeps 39/40";
}

}  // namespace
