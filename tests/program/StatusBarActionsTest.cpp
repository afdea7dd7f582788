// What the status bar does for the user through the program's own wiring: its right-click menus,
// the colour-mode menu, the language history and the links of the select-instances panel.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "commands/SelectionCommands.h"
#include "commands/SpellingMenu.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"
#include "document/model/SelectionQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TemporaryShow.h"
#include "platform/TickClock.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "shell/ColorModes.h"
#include "shell/InterfaceRefresh.h"
#include "shell/StatusBar.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TypingMethods.h"

namespace {

// "General" "Flags": the personalisation is offered at the end of start-up.
constexpr uint32_t kOfferPersonalisationFlag = 0x4;
constexpr int kGerman = 1031;
// The value of a spell mark on a misspelt word.
constexpr uint32_t kMisspeltMarkValue = 255;

// Runs the program's main window on a clock the tests move by hand: SetUp makes the tick source
// return `now`, so timed work advances when a test adds to `now` and calls OnIdle. The helpers
// click sections of the status bar by number and read whatever menu is then open.
class StatusBarActionsTest : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    // The lambda holds this fixture's address, so TearDown has to put the previous source back
    // before the fixture is destroyed.
    previousTicks = platform::SetTickSource([this] { return now; });
    // The end of start-up without the first run's personalisation offer.
    GeneralOptions().runCount = 1;
    GeneralOptions().flags &= ~kOfferPersonalisationFlag;
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The tests rely on these offsets: "fox" stands at 4 to 7, 14 to 17 and 30 to 33, and "saw" at
    // 8 to 11.
    TypeText(*doc, u"The fox saw a fox and another fox.");
    mainWindow->Window()->resize(1400, 700);
    mainWindow->Window()->show();
    // Ends the start-up, so the run count and the cleared flag must be in place before this call.
    mainWindow->AfterStart();
    Refresh();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion may leave a menu open; it goes before the window
    // it belongs to.
    CloseMenus();
    platform::SetTickSource(previousTicks);
    TProgramFixture::TearDown();
  }

  void Refresh() {
    UpdateUserInterface();
    QApplication::processEvents();
  }
  TStatusBar& Bar() { return *mainWindow->StatusBar(); }
  // The middle of the section in the bar's own coordinates: left 100 and right 140 give x 120.
  QPoint Inside(int section) {
    const platform::TRect r = Bar().SectionRect(section);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A failed ASSERT here leaves this helper, not the calling test, which goes on to its next line.
  void Click(int section, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_TRUE(Bar().IsShown(section)) << "section " << section;
    QTest::mousePress(&Bar(), button, {}, Inside(section));
    QTest::mouseRelease(&Bar(), button, {}, Inside(section));
    QApplication::processEvents();
  }
  // The commands of the pop-up menu showing now; empty when none shows.
  static std::vector<int> ShownMenuCommands() {
    std::vector<int> commands;
    // The cast gives null for a popup that is not a QMenu, so that case also counts as no menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return commands;
    for (const QAction* item : menu->actions())
      if (!item->isSeparator()) commands.push_back(MenuItemCommand(item));
    return commands;
  }
  // Finds an item by its caption without the mnemonic mark, so "&Dark" matches "Dark". Null when
  // no menu is open or no caption matches.
  static QAction* ShownMenuItem(const QString& caption) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return nullptr;
    for (QAction* item : menu->actions())
      if (item->text().remove(u'&') == caption) return item;
    return nullptr;
  }
  // Loops because closing one popup can leave another active, such as the menu that opened a
  // submenu.
  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      QApplication::processEvents();
    }
  }
  static bool Holds(const std::vector<int>& commands, int command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }
  // Selects the first "fox" and lets the idle work collect its instances.
  QLabel* HighlightInstancesOfFirstFox() {
    NavigationOptions().highlightInstances = true;
    SelectRange(*doc, TextPosAt(0, 4), TextPosAt(0, 7), sfReplace);
    StartInstanceSearch(*doc);
    // At most three idle passes, each 400 ticks after the last, so a search that never finishes
    // fails the test instead of hanging it.
    for (int i = 0; i < 3 && doc->Navigation().instances.state != kInstanceSearchFinished; ++i) {
      now += 400;
      mainWindow->IdleWork()->OnIdle();
    }
    Refresh();
    // The refresh above comes first so that the panel reflects the search's result. Callers must
    // check for null, which means the panel is absent or hidden.
    QWidget* panel = Bar().SelectInstancesPanel();
    if (!panel || !panel->isVisible()) return nullptr;
    return panel->findChild<QLabel*>();
  }

  uint32_t now = 100000;
  platform::TTickSource previousTicks;
  TDoc* doc = nullptr;
};

TEST_F(StatusBarActionsTest, RightClickShowsTheMenuOfTheSection) {
  struct TCase {
    int section;
    int command;  // one item of the section's menu
  };
  // Section n is bit n of the mask. The writing time is added to the default sections, since Click
  // asserts that its section is shown.
  ViewOptions().statusBarPanels = static_cast<int32_t>(kDefaultStatusSections | (1u << ssWritingTime));
  Refresh();
  for (const TCase c : {TCase{ssWritingTime, 1400}, {ssSpellcheck, 825}, {ssZoom, 6140}, {ssModified, 644}}) {
    SCOPED_TRACE(c.section);
    Click(c.section, Qt::RightButton);
    EXPECT_TRUE(Holds(ShownMenuCommands(), c.command));
    // Closed on each round, or the next one could read this section's menu.
    CloseMenus();
  }
}

TEST_F(StatusBarActionsTest, TheColourModeSectionOpensItsMenuAndTheChosenModeApplies) {
  // Starts from mode 0, so the mode 1 expected at the end must come from the triggered item.
  SetColorModeChoice({0, false});
  Click(ssColorMode);
  const std::vector<int> commands = ShownMenuCommands();
  EXPECT_EQ(commands, (std::vector<int>{8139, 8140, 8141, 8142, 8143}));
  QAction* dark = ShownMenuItem("Dark");
  ASSERT_NE(dark, nullptr);
  dark->trigger();
  EXPECT_EQ(CurrentColorModeChoice().mode, 1);
}

TEST_F(StatusBarActionsTest, TheLanguageSectionOffersTheLanguageHistoryAndItsLanguageApplies) {
  // Emptied here for the case without a history, and again at the end so that German does not stay
  // in the list.
  LangManager().ClearRecentLanguages();
  Click(ssLanguage, Qt::RightButton);
  EXPECT_TRUE(Holds(ShownMenuCommands(), 6140)) << "without a history the bar's own menu shows";
  CloseMenus();

  LangManager().AddRecentLanguage(kGerman);
  Click(ssLanguage, Qt::RightButton);
  EXPECT_TRUE(Holds(ShownMenuCommands(), 12600)) << "the history's menu";
  QAction* german = ShownMenuItem(QString::fromStdString(GetLanguageName(kGerman)));
  ASSERT_NE(german, nullptr);
  // The range 0 to 3 is "The". It is selected before the trigger because the language goes to the
  // selection of that moment.
  SelectRange(*doc, TextPosAt(0, 0), TextPosAt(0, 3), sfReplace);
  german->trigger();
  TCharProps props;
  // Character 1 lies inside the selected word, away from both of its ends.
  CharPropsAt(doc->Par(0), 1, props);
  EXPECT_EQ(props[cpLanguage], kGerman) << "the selected word is German now";
  LangManager().ClearRecentLanguages();
}

TEST_F(StatusBarActionsTest, TheSelectInstancesLinksSelectThemOfferOptionsAndClose) {
  QLabel* box = HighlightInstancesOfFirstFox();
  ASSERT_NE(box, nullptr) << "the panel shows over the bar";
  EXPECT_TRUE(box->text().contains("3")) << box->text().toStdString();

  // The signal is emitted directly, with the link's target as its argument, so the test needs no
  // pixel position of the link in the label.
  Q_EMIT box->linkActivated(QStringLiteral("2"));
  QApplication::processEvents();
  EXPECT_EQ(ShownMenuCommands(), (std::vector<int>{5800, 5801, 5802, 5803}));
  CloseMenus();

  Q_EMIT box->linkActivated(QStringLiteral("1"));
  EXPECT_EQ(doc->Selection().GetCount(), 3) << "every instance selected";

  // Link 1 left three ranges selected; the helper replaces them with the first "fox" and searches
  // again, so there is a panel to close.
  box = HighlightInstancesOfFirstFox();
  ASSERT_NE(box, nullptr);
  Q_EMIT box->linkActivated(QStringLiteral("4"));
  Refresh();
  EXPECT_EQ(doc->Navigation().instances.state, kInstanceSearchIdle);
  EXPECT_FALSE(Bar().SelectInstancesPanel()->isVisible()) << "closed";
}

TEST_F(StatusBarActionsTest, HoveringTheFirstLinkPreviewsTheInstancesAndLeavingEndsIt) {
  // The flag turns previews off, so it is cleared before the hover.
  EditOptions().flags &= ~kEditFlagNoHoverPreviews;
  QLabel* box = HighlightInstancesOfFirstFox();
  ASSERT_NE(box, nullptr);
  mainWindow->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(static_cast<QWidget*>(mainWindow->Window())));
  Q_EMIT box->linkHovered(QStringLiteral("1"));
  // The show selects the instances at its first step.
  now += 600;
  mainWindow->IdleWork()->OnIdle();
  EXPECT_EQ(doc->Selection().GetCount(), 3);
  // QLabel emits this same signal when the mouse leaves a link. The three preview ranges then give
  // way to the user's single one.
  Q_EMIT box->linkHovered(QString());
  EXPECT_EQ(doc->Selection().GetCount(), 1) << "the selection comes back";
}

TEST_F(StatusBarActionsTest, ClickingTheSpellingSectionMovesToTheNextMisspellingAndShowsItsMenu) {
  GeneralOptions().spellCheckFlags |= spellcheck_flags::kCheckAsYouType;
  // The background check found "saw" misspelt.
  TPar& par = doc->Par(0);
  TParSpellData& spell = par.Spell();
  // The mark is written by hand, without running the checker. The current generation and text
  // revision tie it to the text as it stands.
  spell.generation = Proofing().SpellCheckerGeneration();
  spell.textRevision = par.TextRevision();
  spell.marks = {{8, 11, kMisspeltMarkValue}};
  doc->spellState.state = TSpellState::Misspelt;
  // The caret starts before the word, so the next misspelling from 0 is the one at 8.
  doc->Layout().SetCaretPos(*doc, TextPosAt(0, 0), 0);
  Refresh();
  ASSERT_NE(Bar().State().spellcheckState, 0);
  // The spelling menu runs modally; it is closed once it shows.
  bool menuShown = false;
  // Must be set before the click: Click does not return while the menu runs its own event loop,
  // and this callback is what closes it.
  QTimer::singleShot(300, [&menuShown] {
    // The null check matters, as two null pointers would otherwise compare equal and pass for a
    // shown menu.
    menuShown = QApplication::activePopupWidget() != nullptr && QApplication::activePopupWidget() == LastSpellingMenu();
    CloseMenus();
  });
  Click(ssSpellcheck);
  EXPECT_TRUE(menuShown) << "the spelling menu of the word";
  EXPECT_TRUE(SamePos(doc->caret, TextPosAt(0, 8))) << "at the misspelt word";
}

}  // namespace
