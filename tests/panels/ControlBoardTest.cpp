// The Control Board frame on a host window: the board commands as a user runs them (pages hidden,
// moved and arranged, with the buttons each board then shows), the page buttons' rows, the page
// command bar, the pages made on first show and moved between boards, and the header.

#include "panels/ControlBoard.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/ToolbarManager.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarMetrics.h"
#include "controls/Headings.h"
#include "controls/ToolbarImages.h"
#include "document/model/DocShell.h"
#include "panels/ControlBoardPages.h"
#include "panels/ControlBoardSet.h"
#include "panels/FindReplaceForm.h"
#include "base/StyleSheet.h"
#include "commands/StyleDialogHooks.h"
#include "controls/HyperBox.h"
#include "document/model/SelectionFragments.h"
#include "panels/HeadingsPage.h"
#include "panels/RevealPanel.h"
#include "panels/SectionPage.h"
#include "panels/StylePage.h"
#include "platform/ui/ListBox.h"
#include "tests/panels/FindCommandDoc.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Runs the board code against a stand-alone host window. A test writes the global ViewOptions()
// through SetBoards, calls Place so that the boards take up those options, then runs a numbered
// view command. The host is installed as the view and shell hooks, so a command finds the document
// and gets the boards placed again through it. The checks then compare the options, the buttons
// and containers on the boards, and the command states. SetBoards alone moves nothing, so Place
// has to follow it. Widths, page settings and button rows are also checked through plain functions
// that need no host.
constexpr uint32_t kAll = kAllBoardPages;
constexpr int kHostWidth = 1400;
constexpr int kHostHeight = 800;

// The main window's side: the boards beside a document area, placed again after each command.
class TBoardHost : public TViewCommandHooks, public TNullDocShellHooks {
 public:
  // The members, the boards among them, are already built when this body runs. The hooks go in
  // before the host is shown, and the previous ones are kept for the destructor to put back.
  TBoardHost() : doc({u"Heading one", u"body text"}) {
    CreateCommandManager();
    (void)ToolbarManager();  // the bars' layout
    m_previousView = SetViewCommandHooks(this);
    m_previousShell = SetDocShellHooks(this);
    host.resize(kHostWidth, kHostHeight);
    host.show();
  }
  // This body runs before the members are destroyed, so neither hook still points at this object
  // while its document and boards go away. The hooks are put back in the reverse of the order they
  // were set.
  ~TBoardHost() override {
    SetDocShellHooks(m_previousShell);
    SetViewCommandHooks(m_previousView);
  }
  // The hook is const but has to hand out a document that can be changed, hence the cast.
  TDoc* ActiveDocument() const override { return &const_cast<TFindDoc&>(doc).doc(); }
  // A command may have changed the layout, the shown flag or the width, so the rectangles are
  // worked out anew from the options before the set is rearranged and refreshed.
  void RefreshControlBoards() override {
    Place();
    set.Rearrange();
    set.Refresh();
  }
  void Place() {
    const TViewOptions& v = ViewOptions();
    // The first board's extra width widens it, as in the main window.
    const int width = ControlBoardMinWidth() + (v.controlBoardWidth & 0xFFFF);
    // Both rectangles start out as zeros, and a board that gets no place keeps that empty one:
    // both while the boards are off, the second in layouts 0 and 1.
    std::array<platform::TRect, 2> rects{};
    if (v.controlBoardShown) {
      const platform::TRect left{0, 0, width, kHostHeight}, right{kHostWidth - width, 0, kHostWidth, kHostHeight};
      // Layout 0 puts the first board at the left, 1 puts it at the right, and 2 keeps it at the
      // left with the second board at the right. The right rectangle starts at 1400 - width.
      rects[0] = v.controlBoardLayout == 1 ? right : left;
      if (v.controlBoardLayout == 2) rects[1] = right;
    }
    set.Place(rects);
    set.Refresh();
  }
  // The pages whose buttons the board shows; none when it is not shown.
  std::vector<int> Buttons(int board) const {
    std::vector<int> pages;
    if (!set.IsShown(board)) return pages;
    // A selector button's Tag is kCmdFirstPageSelector plus its page number, so the subtraction
    // gives the page. The bar's own order is kept, which lets callers check the order as well as
    // the set.
    for (QWidget* item : set.Board(board)->SelectorBar().Items())
      pages.push_back(dynamic_cast<TCommandBarButton*>(item)->Tag - kCmdFirstPageSelector);
    return pages;
  }

  // Declared first and so destroyed last, after the boards, the host and the document.
  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  TFindDoc doc;
  QWidget host;
  // Takes the host's address, so it must stay declared after host: it is then built later and
  // destroyed earlier.
  TControlBoardSet set{&host};

 private:
  TViewCommandHooks* m_previousView;
  TDocShellHooks* m_previousShell;
};

// Writes the options only. In hidden and second, bit n stands for page n; firstPage and secondPage
// are page numbers, not bits.
void SetBoards(bool shown, int layout, uint32_t hidden, uint32_t second, int firstPage, int secondPage) {
  TViewOptions& v = ViewOptions();
  v.controlBoardShown = shown;
  v.controlBoardLayout = layout;
  v.hiddenPages = hidden;
  v.secondBoardPages = second;
  v.firstBoardPage = firstPage;
  v.secondBoardPage = secondPage;
}

// Turns a page mask into ascending page numbers, the form Buttons returns: 0x7C0 gives 6, 7, 8, 9,
// 10.
std::vector<int> PagesOf(uint32_t set) {
  std::vector<int> pages;
  for (int page = 0; page < kControlBoardPageCount; ++page)
    if (set & (1u << page)) pages.push_back(page);
  return pages;
}

TEST(ControlBoard, CommandsMovePagesBetweenTheBoardsAsTheUserSeesThem) {
  // The fields up to secondPage are the state before the command, and those ending in After the
  // state it must leave. The masks hold one bit per page.
  struct TCase {
    const char* name;
    int layout;
    uint32_t hidden, second;
    int firstPage, secondPage;
    int32_t command;
    int layoutAfter;
    uint32_t hiddenAfter, secondAfter;
    int firstPageAfter;
  };
  // Two rows traced. With kAll & ~0x10 hidden only page 4 is left; 6424 hides it, and since a
  // board may not be empty page 0 returns, leaving kAll & ~1 hidden. With 0x4 hidden and 0x3 on
  // the second board, 6502 closes that board and its pages join the hidden ones: 0x4 | 0x3 = 0x7,
  // and the layout falls back to 0.
  const TCase cases[] = {
      {"hiding the first board's last page brings back page 0", 0, kAll & ~0x10u, 0, 4, 0, 6424, 0, kAll & ~1u, 0, 0},
      {"moving the first board's last page to the second: one board at the right", 2, 0x4, kAll & ~0x5u, 0, 3, 6450, 1,
       0x4, 0, 0},
      {"Left & Right with none hidden moves 10, 9, 8, 7, 6", 0, 0, 0, 0, 0, 6507, 2, 0, 0x7C0, 0},
      {"Left & Right skips the first board's page", 0, 0, 0, 8, 0, 6507, 2, 0, 0x6E0, 8},
      {"Left & Right with hidden pages gives exactly those", 0, 0x12, 0, 0, 0, 6507, 2, 0, 0x12, 0},
      {"a hidden page shown from the first board's menu becomes its page", 0, 0x8, 0, 0, 0, 6423, 0, 0, 0, 3},
      {"a second-board page comes back to the first", 2, 0, 0x3, 5, 1, 6421, 2, 0, 0x1, 1},
      {"a first-board page goes to the second board", 2, 0, 0x400, 5, 10, 6455, 2, 0, 0x420, 9},
      {"the second board's page hidden from its menu", 2, 0, 0x6, 0, 1, 6451, 2, 0x2, 0x4, 0},
      {"closing the first of two boards keeps the second alone at the right", 2, 0x4, 0x3, 5, 1, 6501, 1,
       kAll & ~0x3u, 0, 1},
      {"closing the second board hides its pages", 2, 0x4, 0x3, 5, 1, 6502, 0, 0x7, 0, 5},
      {"one board at the right", 2, 0, 0x7C0, 0, 6, 6506, 1, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    // A new host for each case, so no board, page or button carries over from the case before.
    TBoardHost h;
    SetBoards(true, c.layout, c.hidden, c.second, c.firstPage, c.secondPage);
    h.Place();
    // Place is not called again after this, so the checks on the boards below hold only if the
    // command itself brought them up to date through the hook.
    ExecuteViewCommand(c.command);
    const TViewOptions& v = ViewOptions();
    EXPECT_EQ(v.controlBoardLayout, c.layoutAfter) << c.name;
    EXPECT_EQ(v.hiddenPages, c.hiddenAfter) << c.name;
    EXPECT_EQ(v.secondBoardPages, c.secondAfter) << c.name;
    EXPECT_EQ(v.firstBoardPage, c.firstPageAfter) << c.name;
    // What the boards show follows: the first board the pages neither hidden nor on the second.
    EXPECT_EQ(h.Buttons(0), PagesOf(kAll & ~c.hiddenAfter & ~c.secondAfter)) << c.name;
    // Where the layout after the command is not 2, the expected second mask is 0, so both sides
    // are empty lists.
    EXPECT_EQ(h.Buttons(1), PagesOf(c.secondAfter)) << c.name;
    EXPECT_EQ(h.set.Board(0)->CurrentPage(), c.firstPageAfter) << c.name;
    const TCommandBarButton* pageButton = h.set.Board(0)->PageButton(c.firstPageAfter);
    // The state is read through this pointer next, so a missing button ends the test here.
    ASSERT_NE(pageButton, nullptr) << c.name;
    EXPECT_EQ(pageButton->State(), 1) << c.name << ": its button is down";
    EXPECT_FALSE(h.set.Board(0)->Container(c.firstPageAfter).isHidden()) << c.name;
    // Checked: 6505 + layout, 6420 + n for the first board's pages, 6450 + n for the second's.
    for (int layout = 0; layout < 3; ++layout)
      EXPECT_EQ(GetViewCommandCheckState(6505 + layout), layout == c.layoutAfter ? 1 : 0) << c.name << " " << layout;
    for (int page = 0; page < kControlBoardPageCount; ++page) {
      const uint32_t bit = 1u << page;
      // A hidden page is checked in neither group, and a shown page in exactly one of them.
      EXPECT_EQ(GetViewCommandCheckState(6420 + page), (c.hiddenAfter & bit) == 0 && (c.secondAfter & bit) == 0)
          << c.name << " " << page;
      EXPECT_EQ(GetViewCommandCheckState(6450 + page), (c.secondAfter & bit) != 0) << c.name << " " << page;
      // Both commands stay enabled for a hidden page too, since they are the way to bring it back.
      EXPECT_TRUE(IsViewCommandEnabled(6420 + page) && IsViewCommandEnabled(6450 + page)) << c.name;
    }
  }
}

TEST(ControlBoard, TheBoardCommandShowsAndHidesTheBoardsAndThePositionsNeedIt) {
  TBoardHost h;
  SetBoards(true, 0, 0, 0, 0, 0);
  h.Place();
  ASSERT_TRUE(h.set.IsShown(0));
  EXPECT_TRUE(IsViewCommandEnabled(6505));
  ExecuteViewCommand(6500);
  EXPECT_FALSE(ViewOptions().controlBoardShown);
  EXPECT_FALSE(h.set.IsShown(0));
  // 6505 to 6507 choose a position, which means something only while a board is shown.
  EXPECT_FALSE(IsViewCommandEnabled(6506)) << "no position while the board is off";
  EXPECT_TRUE(IsViewCommandEnabled(6501)) << "the Close buttons are always enabled";
  ExecuteViewCommand(6500);
  EXPECT_TRUE(h.set.IsShown(0));
  // With one board its Close button switches the board off.
  ExecuteViewCommand(6501);
  EXPECT_FALSE(ViewOptions().controlBoardShown);
  // The Close command has just switched the board off, so it is switched on again before the
  // previews are tried.
  ExecuteViewCommand(6500);
  // The starting value is read rather than assumed; 6510 has only to flip it.
  const bool previews = HoverPreviewsOn();
  ExecuteViewCommand(6510);
  EXPECT_NE(HoverPreviewsOn(), previews);
  EXPECT_EQ(GetViewCommandCheckState(6510), HoverPreviewsOn() ? 1 : 0);
}

TEST(ControlBoard, ElevenButtonsOnAMinimumWidthBoardFormCentredRowsOfSixAndFive) {
  const TCommandBarMetrics& m = CommandBarMetrics();
  // Room for seven buttons, each with its gap, and one more gap at the edge.
  EXPECT_EQ(ControlBoardMinWidth(), 7 * (m.ButtonSize + m.ButtonGap) + m.ButtonGap);
  // Seven would fit in a row, but the rows are evened out rather than filled: 11 buttons give 6
  // and 5, not 7 and 4, and 8 give 4 and 4. Up to 7 stay in one row.
  EXPECT_EQ(PageButtonRows(11, ControlBoardMinWidth(), m.ButtonSize, m.ButtonGap), (std::vector<int>{6, 5}));
  EXPECT_EQ(PageButtonRows(7, ControlBoardMinWidth(), m.ButtonSize, m.ButtonGap), (std::vector<int>{7}));
  EXPECT_EQ(PageButtonRows(8, ControlBoardMinWidth(), m.ButtonSize, m.ButtonGap), (std::vector<int>{4, 4}));

  TBoardHost h;
  SetBoards(true, 0, 0, 0, 0, 0);
  h.Place();
  const TCommandBar& bar = h.set.Board(0)->SelectorBar();
  // Keyed by the buttons' y, so the map runs from the top row down and begin() is the upper row.
  std::map<int, std::vector<QRect>> rows;
  for (QWidget* item : bar.Items()) rows[item->y()].push_back(item->geometry());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(bar.width(), ControlBoardMinWidth() - m.ButtonGap) << "the bar keeps to the board";
  EXPECT_EQ(rows.begin()->second.size(), 6u);
  EXPECT_EQ(rows.rbegin()->second.size(), 5u);
  for (const auto& [top, buttons] : rows) {
    const int left = buttons.front().left();
    // QRect's right() is the last pixel inside the rectangle, so 1 is added to get the free space
    // after it.
    const int right = bar.width() - (buttons.back().right() + 1);
    // An odd number of spare pixels cannot be halved, so the two sides may differ by one.
    EXPECT_LE(std::abs(left - right), 1) << "row at " << top << " is centred";
  }
}

TEST(ControlBoard, TheFindPageHasNoCommandBarAndReachesTheBottomAndHidesTheFindWindow) {
  TBoardHost h;
  SetBoards(true, 0, 0, 0, kSelectionPage, 0);
  h.Place();
  TControlBoard& board = *h.set.Board(0);
  EXPECT_TRUE(board.PageCommandBar().isVisible());
  std::vector<int32_t> shown;
  for (QWidget* item : board.PageCommandBar().Items()) shown.push_back(dynamic_cast<TCommandBarButton*>(item)->Tag);
  EXPECT_EQ(shown, (std::vector<int32_t>{5350, 5351, 5352, 5353, 5354, 5355}));
  // bottom() + 1 is the first line below the container; being less than the bar's y, it leaves
  // space between the two.
  EXPECT_LT(board.Container(kSelectionPage).geometry().bottom() + 1, board.PageCommandBar().y());

  // The floating window is shown first so that ShowPage has a visible window to hide.
  TFindReplaceForm& find = CreateFindReplaceForm(nullptr);
  find.show();
  board.ShowPage(kFindPage);
  EXPECT_FALSE(find.isVisible()) << "the floating window and the find page never show together";
  EXPECT_FALSE(board.PageCommandBar().isVisible());
  // With no command bar beneath it, the container runs to the board's last pixel line.
  EXPECT_EQ(board.Container(kFindPage).geometry().bottom() + 1, board.height());
  EXPECT_TRUE(board.Container(kSelectionPage).isHidden());
  // ShowPage records the page in the options as well, so a later placing starts from the same
  // page.
  EXPECT_EQ(ViewOptions().firstBoardPage, kFindPage);
  // The find reference must not be used after this call.
  FreeFindReplaceForm();
}

TEST(ControlBoard, PagesAreMadeOnFirstShowAndMoveBetweenTheBoards) {
  TBoardHost h;
  SetBoards(true, 0, 0, 0, kClipLibraryPage, 0);
  h.Place();
  EXPECT_EQ(h.set.Pages().Page(kHeadingsPage), nullptr) << "nothing made before it shows";
  EXPECT_TRUE(h.set.Board(0)->Container(kClipLibraryPage).children().isEmpty()) << "a page not built stays empty";

  // A real click on the selector button, to cover the path from the button to the making of the
  // page.
  QTest::mouseClick(h.set.Board(0)->PageButton(kHeadingsPage), Qt::LeftButton);
  // The pointer is kept so that the moves below can be shown to reparent this one page and not
  // make another.
  TBoardPage* headings = h.set.Pages().Page(kHeadingsPage);
  ASSERT_NE(headings, nullptr);
  EXPECT_EQ(headings->parentWidget(), &h.set.Board(0)->Container(kHeadingsPage));
  EXPECT_EQ(ShownDocumentMap(), &dynamic_cast<THeadingsPage*>(headings)->Map());
  // The map gets its document from the host's ActiveDocument hook.
  EXPECT_EQ(ShownDocumentMap()->Doc, &h.doc.doc());

  // Only one board is shown at this point, so moving a page to the second one also has to bring
  // that board up.
  ExecuteViewCommand(6450 + kHeadingsPage);
  ASSERT_TRUE(h.set.IsShown(1));
  EXPECT_EQ(h.set.Pages().Page(kHeadingsPage), headings) << "one object for both boards";
  EXPECT_EQ(headings->parentWidget(), &h.set.Board(1)->Container(kHeadingsPage));
  EXPECT_TRUE(headings->isVisible());
  ExecuteViewCommand(6420 + kHeadingsPage);
  EXPECT_EQ(headings->parentWidget(), &h.set.Board(0)->Container(kHeadingsPage));
}

TEST(ControlBoard, HeaderMenuAndImages) {
  TBoardHost h;
  SetBoards(true, 2, 0, 0x7C0, 0, 6);
  h.Place();
  for (int index = 0; index < 2; ++index) {
    TControlBoard& board = *h.set.Board(index);
    EXPECT_EQ(board.Title().text(), QStringLiteral("Control Board"));
    EXPECT_TRUE(board.Title().font().bold());
    EXPECT_EQ(board.SettingsButton().ImageIndex, GetCommandImageIndex(1000000025));
    EXPECT_EQ(board.HelpButton().ImageIndex, GetCommandImageIndex(1000000034));
    EXPECT_EQ(board.CloseButton().ImageIndex, GetCommandImageIndex(1000000027));
    // The comparisons above would also pass if both sides held the same empty index, so one is
    // checked to be a real image.
    EXPECT_GT(board.CloseButton().ImageIndex, 0);
    EXPECT_EQ(board.SettingsButton().toolTip(), QStringLiteral("Control Board settings"));
    EXPECT_EQ(board.CloseButton().toolTip(), QStringLiteral("Close"));
    // The buttons stand right to left from the board's right edge: close, help, settings.
    EXPECT_LT(board.SettingsButton().x(), board.HelpButton().x());
    EXPECT_LT(board.HelpButton().x(), board.CloseButton().x());
    // On the second board the Panels items run 6450 + page; the others keep their ids.
    EXPECT_NE(FindMenuItemByCommand(&board.Menu(), (index == 0 ? 6420 : 6450) + kClipLibraryPage), nullptr);
    // Each menu carries only its own board's range of page commands; the other range must be
    // absent, or an item would act for the wrong board.
    EXPECT_EQ(FindMenuItemByCommand(&board.Menu(), (index == 0 ? 6450 : 6420) + kClipLibraryPage), nullptr);
    EXPECT_NE(FindMenuItemByCommand(&board.Menu(), 6507), nullptr);
    EXPECT_NE(FindMenuItemByCommand(&board.Menu(), 6510), nullptr);
  }
  // The second board stands a gap in from its left edge; each row keeps to the board.
  EXPECT_EQ(h.set.Board(0)->SelectorBar().x(), 0);
  EXPECT_EQ(h.set.Board(1)->SelectorBar().x(), CommandBarMetrics().ButtonGap);
  h.host.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "control-boards-two.png").string()));
  ExecuteViewCommand(6502);
  EXPECT_FALSE(h.set.IsShown(1));
}

TEST(ControlBoard, TheStylesPageFollowsTheDocumentAndItsCommandsActOnTheHighlightedStyle) {
  TBoardHost h;
  InstallStylePageCommands();
  SetStyleViewFlag(kViewFlagStylePageList, true);
  TDoc& doc = h.doc.doc();
  // The style is added before the page is first shown, so the page's list already counts it.
  // AddStyle takes ownership, and quote is null from then on.
  auto quote = std::make_unique<TStyle>(doc.Styles());
  quote->Name = quote->DisplayName = u"Quote";
  quote->BaseIndex = 0;
  doc.Styles().AddStyle(std::move(quote));
  SetBoards(true, 0, 0, 0, kStylesPage, 0);
  h.Place();
  auto* page = dynamic_cast<TStylePanel*>(h.set.Pages().Page(kStylesPage));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->parentWidget(), &h.set.Board(0)->Container(kStylesPage));
  EXPECT_EQ(page->List().Count(), doc.Styles().Count());
  EXPECT_EQ(page->HighlightedIndex(), 0) << "the caret's style";
  for (int32_t id : {9600, 9601, 9609, 9615, 9620, 9625}) EXPECT_TRUE(StylePageCommands().isEnabled(id)) << id;
  // 9610 deletes the highlighted style, which is still the default one here.
  EXPECT_FALSE(StylePageCommands().isEnabled(9610)) << "the default style is never deleted";

  // No refresh follows: the command states are worked out from the page's highlighted name when
  // they are asked for.
  page->HighlightedName = u"Quote";
  EXPECT_TRUE(StylePageCommands().isEnabled(9610));
  EXPECT_FALSE(StylePageCommands().isEnabled(9620)) << "no paragraph has the style";
  // Gives the second paragraph, index 1, the new style, so that 9620 has something to select.
  SetParProp(doc.Par(1).Format(), ppStyle, doc.Styles().IndexOfName(u"Quote"));
  EXPECT_TRUE(StylePageCommands().isEnabled(9620));
  StylePageCommands().execute(9620);
  ASSERT_TRUE(HasSelection(doc));
  EXPECT_EQ(doc.Selection().GetRange(0).start.paragraph, 1) << "the style's paragraph is selected";
  StylePageCommands().execute(9610);
  // IndexOfName gives a negative number when no style has the name.
  EXPECT_LT(doc.Styles().IndexOfName(u"Quote"), 0) << "deleted as one style-list step";
  h.set.Refresh();
  EXPECT_EQ(page->List().Count(), doc.Styles().Count()) << "the list follows";
}

TEST(ControlBoard, TheRevealAndSectionsPagesShowTheActiveDocument) {
  TBoardHost h;
  SetBoards(true, 0, 0, 0, kRevealPage, 0);
  h.Place();
  auto* reveal = dynamic_cast<TRevealPanel*>(h.set.Pages().Page(kRevealPage));
  ASSERT_NE(reveal, nullptr);
  EXPECT_FALSE(reveal->Report().text.empty());

  h.set.Board(0)->ShowPage(kSectionsPage);
  auto* sections = dynamic_cast<TSectionPanel*>(h.set.Pages().Page(kSectionsPage));
  ASSERT_NE(sections, nullptr);
  // The host's document has a single section, so row 0 is the only one that can be highlighted.
  EXPECT_EQ(sections->List().Count(), 1);
  EXPECT_EQ(sections->List().ItemIndex(), 0) << "the caret's one section";
  EXPECT_NE(sections->Report().Text, kNoSectionSelected);
  const std::u16string collapsed = sections->Report().Text;
  // The same link opens and closes the category, so a second click must bring back exactly the
  // first text.
  sections->LinkClicked(1);
  EXPECT_NE(sections->Report().Text, collapsed) << "the category's box expands it";
  sections->LinkClicked(1);
  EXPECT_EQ(sections->Report().Text, collapsed);
}

TEST(ControlBoard, TheWizardsRedFrameLiesOverTheWholeBoard) {
  TBoardHost h;
  SetBoards(true, 0, 0, 0, kFindPage, 0);
  h.Place();
  TControlBoard& board = *h.set.Board(0);
  const QRgb red = qRgb(255, 0, 0);
  // Taken before the highlight is on, so that red found later can come only from the frame.
  EXPECT_NE(board.grab().toImage().pixel(0, board.height() - 1), red);
  board.SetPersonalizeHighlight(true);
  const QImage marked = board.grab().toImage();
  // The four corners, and a point one pixel in from the left edge, which shows the frame is more
  // than one pixel thick.
  for (const QPoint corner : {QPoint(0, 0), QPoint(board.width() - 1, 0), QPoint(0, board.height() - 1),
                              QPoint(board.width() - 1, board.height() - 1), QPoint(1, board.height() / 2)})
    EXPECT_EQ(marked.pixel(corner), red) << corner.x() << "," << corner.y();
  // The middle keeps its own colour: a frame is drawn, not a filled area.
  EXPECT_NE(marked.pixel(board.width() / 2, board.height() / 2), red);
  board.SetPersonalizeHighlight(false);
  EXPECT_NE(board.grab().toImage().pixel(0, board.height() - 1), red);
}

TEST(ControlBoard, DraggingTheInnerEdgeWidensTheBoardWithinItsLimits) {
  struct TCase {
    const char* name;
    int dx;
    bool atRight;
    int width;
  };
  // All start at 200 with limits 150 and 700. A right board's inner edge is its left one, so -40
  // widens it: 200 + 40 = 240. A drag of -500 would give -300 and stops at 150; 900 would give
  // 1100 and stops at 700.
  for (const TCase& c : {TCase{"left board widened", 40, false, 240}, TCase{"right board widened", -40, true, 240},
                         TCase{"never below the least width", -500, false, 150}, TCase{"never past half the monitor", 900, false, 700}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DraggedBoardWidth(200, c.dx, c.atRight, 150, 700), c.width);
  }

  TBoardHost h;
  SetBoards(true, 0, 0, 0, kSelectionPage, 0);
  ViewOptions().controlBoardWidth = 0;
  h.Place();
  TControlBoard& board = *h.set.Board(0);
  // Two pixels inside the right edge, the inner edge of a board that stands at the left.
  const QPoint edge(board.width() - 2, board.height() / 2);
  QTest::mousePress(&board, Qt::LeftButton, {}, edge);
  QTest::mouseMove(&board, edge + QPoint(30, 0));
  QTest::mouseRelease(&board, Qt::LeftButton, {}, edge + QPoint(30, 0));
  // The option holds the width beyond the minimum in its low 16 bits, the same part that Place
  // reads, so a drag of 30 from an extra width of 0 stores 30.
  EXPECT_EQ(ViewOptions().controlBoardWidth & 0xFFFF, 30) << "the extra width the main window gives the board";
  EXPECT_EQ(board.width(), ControlBoardMinWidth() + 30);
}

TEST(ControlBoardPages, TableAndSettingsKeys) {
  // One stored value packs two page keys: the low 16 bits hold 5, the high 16 bits 0xA.
  EXPECT_EQ(PageFromSettingsKey(0x000A0005 & 0xFFFF), kFormatPalettePage);
  EXPECT_EQ(PageFromSettingsKey(0x000A0005 >> 16), kFindPage);
  EXPECT_EQ(PageFromSettingsKey(42), kHeadingsPage) << "an unknown key reads as page 0";
  EXPECT_EQ(PageFromSettingsKey(-1), kHeadingsPage);
  // Each page's key must lead back to that page, or a saved page would open as another one.
  for (int page = 0; page < kControlBoardPageCount; ++page) EXPECT_EQ(PageFromSettingsKey(SettingsKeyOfPage(page)), page);
  EXPECT_TRUE(PageCommands(kFindPage).empty());
  EXPECT_EQ(PageCommands(kSectionsPage), (std::vector<int32_t>{15670, 15664, 15662, 15663, 15661}));
  EXPECT_EQ(BoardPageInfo(kClipLibraryPage).name, "Vavi Dodezoz");
}

}  // namespace
