// The view commands on a shown document: enabled or the reason code, the checked state and what
// each changes (options, view sets, boards, the document), with the main window's side faked.

#include "commands/ViewCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/ControlBoardLayout.h"
#include "commands/DisabledReasons.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ZoomCommands.h"
#include "controls/HyperBox.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/PageMarks.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocumentFiles.h"
#include "document/model/DocumentOptions.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Section.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

using platform::TSystemColorScheme;

// Stands in for the main window. Questions are answered from the public fields, which a test sets
// beforehand, and actions change those fields or are counted, so that a test can see what a
// command asked for.
class TFakeViewHooks : public TViewCommandHooks {
 public:
  bool IsFullScreen() const override { return fullScreen; }
  void ToggleFullScreen() override { fullScreen = !fullScreen; }
  void ArrangeBars() override { ++arrangements; }
  bool ToolBandVisible() const override { return bandVisible; }
  void HideToolBand() override { bandVisible = false; }
  // The id is recorded even when the answer is false, so an entry in activated shows that the band
  // was asked, not that it held the command.
  bool ActivateBandCommand(int32_t id) override {
    activated.push_back(id);
    return bandHoldsBoxes;
  }
  // One answer serves for whatever id is asked; a test cannot give the band one box and withhold
  // another.
  bool BandHasCommand(int32_t) const override { return bandHoldsBoxes; }
  void RefreshControlBoards() override { ++boardRefreshes; }
  TColorModeChoice ColorMode() const override { return colorMode; }
  // The choice is kept and handed back by ColorMode, which lets a second run of the same command
  // see what the first one set.
  void SetColorMode(const TColorModeChoice& choice) override { colorMode = choice; }
  TSystemColorScheme SystemColorScheme() const override { return systemScheme; }

  bool fullScreen = false;
  bool bandVisible = true;
  bool bandHoldsBoxes = true;
  int arrangements = 0;
  int boardRefreshes = 0;
  std::vector<int32_t> activated;
  TColorModeChoice colorMode;
  // With no preference the command that follows the desktop is disabled, so a test must set a
  // scheme before it runs 8139.
  TSystemColorScheme systemScheme = TSystemColorScheme::NoPreference;
};

// Only the refresh of the document windows is counted; the other services keep the behaviour of
// the null shell.
class TCountingShell : public TNullShellServices {
 public:
  void RefreshAllDocumentWindows() override { ++windowRefreshes; }
  int windowRefreshes = 0;
};

// The copy of an inherited header: one paragraph "Head".
class THeaderCopyFiles : public TDocumentFiles {
 public:
  // The text written here is never read back: Load ignores it and fills the document with "Head"
  // by itself. It only gives the target some content.
  TDocFileResult WriteToFile(TDoc&, const TDocSavingOptions& options) override {
    options.target->AppendText(u"copy");
    return {};
  }
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    FillParagraphs(doc, {{TContentBuilder().Text(u"Head").Mark()}});
    // Matches the single paragraph mark put in above and has to change along with it.
    options.mainTextParEnds = 1;
    return {};
  }
};

// Gives each test a shown document with the paragraphs "one" and "two", the fakes in place of the
// window and the shell, and option sets that are put back afterwards. Tests may therefore change
// the global options freely.
class ViewCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallViewCommands();
    // The fakes are members of the fixture, so the former hooks and shell are remembered here and
    // must be put back in TearDown, before the members go away.
    m_previousViewHooks = SetViewCommandHooks(&view);
    m_previousShell = &ShellServices();
    SetShellServices(&shell);
    FillParagraphs(doc, {{TContentBuilder().Text(u"one").Mark()}, {TContentBuilder().Text(u"two").Mark()}});
    doc.UpdateSectionRanges();
    // Makes the document the active one for the commands. A test sets this to null to get the
    // state without a document.
    hooks.active = &doc;
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, with the base class last.
    SetShellServices(m_previousShell);
    SetViewCommandHooks(m_previousViewHooks);
    CommandTest::TearDown();
  }

  // Enabled (-1), or the code of the reason it gives.
  int Reason(int32_t id) {
    // IsEnabled has to come first, because GetDisabledReason takes no id and tells the reason of
    // the last question.
    if (CommandManager().IsEnabled(id)) return -1;
    const std::string reason = CommandManager().GetDisabledReason();
    // Some reason texts contain the map levels or the chosen style name. The same values have to
    // go in here, or the text built below would not equal the one the command gave.
    TReasonArguments arguments;
    arguments.documentMapLevels = ViewOptions().documentMapLevels;
    arguments.chosenStyleName = CommandHooks().ChosenStyleName();
    // Finds the code by building the text of each code and comparing. If two codes gave the same
    // text, the lower one would be returned.
    for (size_t code = 0; code < kDisabledReasonCount; ++code)
      if (FormatDisabledReason(static_cast<uint8_t>(code), arguments) == reason) return static_cast<int>(code);
    // A text that matches no code gives -2, which differs from both "enabled" and the real codes,
    // so the comparison in the test fails visibly.
    return -2;
  }
  uint8_t Checked(int32_t id) { return CommandManager().GetCheckState(id); }
  void Run(int32_t id) { ExecuteCommand(id); }

  testsupport::TScopedOptions<TViewOptions> viewOptions{ViewOptions()};
  testsupport::TScopedOptions<TPreviewOptions> previewOptions{PreviewOptions()};
  testsupport::TScopedOptions<TPageViewOptions> pageOptions{PageViewOptions()};
  TFakeViewHooks view;
  TCountingShell shell;
  TShownDocument shown;
  // Refers into shown, so it must be declared after it: members are initialised in the order of
  // their declaration.
  TDoc& doc = *shown.doc;

 private:
  TViewCommandHooks* m_previousViewHooks = nullptr;
  TShellServices* m_previousShell = nullptr;
};

// What Reason returns: -1 for an enabled command, otherwise the number that FormatDisabledReason
// takes for the text.
constexpr int kEnabled = -1;
constexpr int kNoDocument = 0;
constexpr int kNoPrintLayout = 3;
constexpr int kPrintPreview = 24;
constexpr int kFullScreen = 25;
constexpr int kDraftWrapped = 26;
constexpr int kFirstSection = 29;
constexpr int kNoHeaderFooter = 89;
constexpr int kSpotlightOff = 100;
constexpr int kSplitOff = 102;
constexpr int kNotBuilt = 110;

}  // namespace

// What each situation allows: the document's view, full screen and what may show there.
TEST_F(ViewCommandsTest, EnabledStatesGiveTheirReasons) {
  struct TCase {
    const char* situation;
    int32_t id;
    int expected;
  };
  enum TSituation { Plain, Preview, Draft, Wrapped, FullScreenBare, FullScreenRulers, NoDocument };
  // Puts back everything that a situation may change before it applies the new one, so the rows of
  // the table do not depend on their order.
  const auto setUp = [&](TSituation situation) {
    doc.View().SetPrintPreview(false);
    doc.View().SetViewMode(TViewMode::PrintLayout);
    view.fullScreen = false;
    ViewOptions().fullScreenHidden = 128;
    hooks.active = &doc;
    switch (situation) {
      case Preview: doc.View().SetPrintPreview(true); break;
      case Draft: doc.View().SetViewMode(TViewMode::Draft); break;
      case Wrapped: doc.View().SetViewMode(TViewMode::DraftWrapped); break;
      case FullScreenBare: view.fullScreen = true; break;
      case FullScreenRulers:
        view.fullScreen = true;
        // With 0x4 added the ruler command becomes available in full screen, while the board
        // command stays refused.
        ViewOptions().fullScreenHidden = 128 | 0x4;
        break;
      case NoDocument: hooks.active = nullptr; break;
      case Plain: break;
    }
  };
  // Ids without a command of their own follow the general rule: enabled with a document, refused
  // with code 0 without one. The header commands are refused because no header is being edited,
  // and the split ones because the view is not split. In bare full screen the vertical scroll bar
  // gives code 0 although a document is active, unlike its neighbours with 25. Without a document
  // the full screen, colour mode, board panel and status bar commands stay enabled.
  const std::vector<std::pair<TSituation, std::vector<TCase>>> table = {
      {Plain,
       {{"marks", 6000, kEnabled}, {"borders", 6020, kEnabled}, {"ruler", 6060, kEnabled}, {"unnamed", 6001, kEnabled},
        {"unnamed toolbar id", 6073, kEnabled}, {"last of range", 8999, kEnabled}, {"zoom dialog", 6200, kNotBuilt},
        {"Zorida Vuro", 6400, kEnabled}, {"map operations without a shown map", 6570, 57}, {"spotlight settings", 8121, kNotBuilt},
        {"colour options", 8143, kNotBuilt}, {"header walk", 7400, kNoHeaderFooter}, {"same as previous", 7340, kNoHeaderFooter},
        {"document text", 7300, kNoHeaderFooter}, {"switch header and footer", 7350, kNoHeaderFooter},
        {"close header", 7410, kNoHeaderFooter}, {"unnamed header id", 7500, kNoHeaderFooter},
        {"split horizontally", 8129, kSplitOff}, {"split vertically", 8130, kSplitOff}, {"swap panes", 8126, kSplitOff},
        {"switch pane", 8133, kSplitOff}, {"close split", 8128, kSplitOff}, {"split", 8125, kEnabled},
        {"close spotlight", 8122, kSpotlightOff}, {"board", 6500, kEnabled}, {"full screen", 7000, kEnabled}}},
      {Preview,
       {{"marks", 6000, kPrintPreview}, {"borders", 6020, kPrintPreview}, {"white space", 8110, kPrintPreview},
        {"board", 6500, kPrintPreview}, {"draft", 8100, kPrintPreview}, {"ruler", 6060, kEnabled}}},
      {Draft, {{"borders", 6020, kNoPrintLayout}, {"white space", 8110, kNoPrintLayout}, {"vertical ruler", 6065, kNoPrintLayout},
               {"horizontal ruler", 6060, kEnabled}}},
      {Wrapped, {{"horizontal ruler", 6060, kDraftWrapped}, {"text width", 6171, kDraftWrapped}}},
      {FullScreenBare,
       {{"ruler", 6060, kFullScreen}, {"board", 6500, kFullScreen}, {"status bar", 6140, kFullScreen},
        {"hide toolbars", 6070, kFullScreen}, {"vertical scroll bar", 6081, kNoDocument}, {"full screen", 7000, kEnabled}}},
      {FullScreenRulers, {{"ruler", 6060, kEnabled}, {"board", 6500, kFullScreen}}},
      {NoDocument,
       {{"marks", 6000, kNoDocument}, {"unnamed", 6001, kNoDocument}, {"full screen", 7000, kEnabled},
        {"light mode", 8140, kEnabled}, {"Zorida Vuro", 6400, kEnabled}, {"first board panel", 6420, kEnabled}, {"status bar", 6140, kEnabled}}},
  };
  for (const auto& [situation, cases] : table) {
    // Once per situation is enough, since Reason only asks and runs no command.
    setUp(situation);
    for (const TCase& c : cases) EXPECT_EQ(Reason(c.id), c.expected) << "situation " << situation << ": " << c.situation;
  }
}

TEST_F(ViewCommandsTest, UnnamedIdsDoNothing) {
  // Copies taken before the run. These ids count as enabled, so a check of their state alone would
  // not show that running them has no effect.
  const TViewOptions before = ViewOptions();
  const TControlSet previewBefore = PreviewOptions().controls;
  for (const int32_t id : {6001, 6073, 6125, 6999, 7999, 8500, 8999}) Run(id);
  EXPECT_EQ(ViewOptions().flags, before.flags);
  EXPECT_EQ(ViewOptions().toolbars, before.toolbars);
  EXPECT_EQ(ViewOptions().documentBar, before.documentBar);
  EXPECT_EQ(ViewOptions().hiddenPages, before.hiddenPages);
  EXPECT_EQ(PreviewOptions().controls.scrollBars, previewBefore.scrollBars);
  EXPECT_EQ(view.arrangements, 0);
  EXPECT_EQ(shell.windowRefreshes, 0);
  EXPECT_EQ(Checked(6001), 0);
}

TEST_F(ViewCommandsTest, HorizontalScrollBarNeedsSomethingToScroll) {
  struct TCase {
    TZoomMode mode;
    bool enabled;
  };
  // The two width modes fit the page across the window, so there is nothing to scroll sideways;
  // the page modes leave the command enabled. The vertical bar, 6081, does not depend on the mode.
  for (const TCase& c : {TCase{TZoomMode::PageWidth, false}, TCase{TZoomMode::TextWidth, false},
                         TCase{TZoomMode::WholePage, true}, TCase{TZoomMode::TwoPages, true}}) {
    doc.View().SetZoomMode(c.mode);
    EXPECT_EQ(CommandManager().IsEnabled(6080), c.enabled) << static_cast<int>(c.mode);
    EXPECT_TRUE(CommandManager().IsEnabled(6081));
  }
  // A fixed zoom: only a document wider than the window less 20 pixels.
  doc.View().SetZoomMode(TZoomMode::Fixed);
  // The limit is tested on both sides: with an area 800 wide, a document of 780 leaves the command
  // disabled and one of 781 enables it.
  const int32_t area = doc.View().ClientRect().right - doc.View().ClientRect().left;
  doc.View().SetDocumentSize(area - 20, 1000);
  EXPECT_FALSE(CommandManager().IsEnabled(6080));
  doc.View().SetDocumentSize(area - 19, 1000);
  EXPECT_TRUE(CommandManager().IsEnabled(6080));

  const uint8_t bars = ViewOptions().controls.scrollBars;
  Run(6080);
  // Bit 0 is the horizontal bar. Comparing the whole value also shows that the other bits are left
  // alone.
  EXPECT_EQ(ViewOptions().controls.scrollBars, bars ^ 1);
  EXPECT_EQ(Checked(6080), (bars ^ 1) & 1);
  // Up to here the test has only asked for states, so the one refresh comes from this command.
  EXPECT_EQ(shell.windowRefreshes, 1);
}

TEST_F(ViewCommandsTest, RulersInPrintPreviewChangeOnlyThePreviewSet) {
  // The two sets start out different, so the checked state shows which of them the command reads.
  ViewOptions().controls.horizontalRuler = 1;
  PreviewOptions().controls.horizontalRuler = 0;
  doc.View().SetPrintPreview(true);
  EXPECT_EQ(Checked(6060), 0);
  Run(6060);
  EXPECT_EQ(PreviewOptions().controls.horizontalRuler, 1);
  EXPECT_EQ(ViewOptions().controls.horizontalRuler, 1);
  EXPECT_EQ(Checked(6060), 1);
  // Off and on again: the preview set returns to 1, and the normal set must not have followed
  // either step.
  Run(6060);
  Run(6060);
  EXPECT_EQ(ViewOptions().controls.horizontalRuler, 1);
  EXPECT_EQ(PreviewOptions().controls.horizontalRuler, 1);

  // Back in the normal view the normal set shows; toggling there leaves the preview set alone.
  doc.View().SetPrintPreview(false);
  Run(6060);
  EXPECT_EQ(ViewOptions().controls.horizontalRuler, 0);
  EXPECT_EQ(PreviewOptions().controls.horizontalRuler, 1);
  EXPECT_EQ(Checked(6060), 0);
  // The ruler command ran four times, three in print preview and once in the normal view, with one
  // refresh for each.
  EXPECT_EQ(shell.windowRefreshes, 4);
}

TEST_F(ViewCommandsTest, DisplayFlagsReachThePaintingAndTheSettings) {
  // The document bar shows for a single document too.
  ViewOptions().flags &= ~0x100u;
  struct TCase {
    int32_t id;
    uint32_t viewFlag;
    uint32_t paintFlag;  // 0: not a painted flag
  };
  for (const TCase& c : {TCase{6020, 0x20, TPageViewOptions::kMarginBorders}, TCase{8110, 0x8, TPageViewOptions::kHideSpaceBetweenPages},
                         TCase{6510, 0x200, 0}, TCase{6131, 0x80, 0}, TCase{6141, 0x20000, 0}}) {
    // Two rounds turn each flag over and back, so both directions are tested whatever the starting
    // value, and the flags end as they were.
    for (int round = 0; round < 2; ++round) {
      // The state expected after the run, the opposite of what is checked now.
      const bool on = Checked(c.id) == 0;
      Run(c.id);
      EXPECT_EQ((ViewOptions().flags & c.viewFlag) != 0, on) << c.id;
      EXPECT_EQ(Checked(c.id), on ? 1 : 0) << c.id;
      if (c.paintFlag != 0) {
        EXPECT_EQ(PageViewOptions().Has(c.paintFlag), on) << c.id;
      }
    }
  }
  // Formatting marks are kept in two places, the flag 0x40 and the setting behind
  // SpecialSymbolsShown, and the command has to change both. The second run puts the setting back.
  const bool symbols = SpecialSymbolsShown();
  Run(6000);
  EXPECT_EQ(SpecialSymbolsShown(), !symbols);
  EXPECT_EQ((ViewOptions().flags & 0x40) != 0, !symbols);
  EXPECT_EQ(Checked(6000), symbols ? 0 : 1);
  Run(6000);
  EXPECT_EQ(SpecialSymbolsShown(), symbols);
}

TEST_F(ViewCommandsTest, StoredDisplayFlagsReachThePaintingAtStart) {
  struct TCase {
    const char* what;
    uint32_t stored;
    bool gridlines, whiteSpaceHidden, marginBorders, centredDraft, symbols;
  };
  // The test above ties 0x8 to hidden white space, 0x20 to margin borders and 0x40 to formatting
  // marks. 0xA30C contains 0x8 but neither of the others; 0xA326 contains 0x20 and not 0x8; the
  // last value is 0x40 alone.
  const TCase cases[] = {
      {"a first start (what it reads) looks as the pages always did", 0xA30C, true, true, false, false, false},
      {"margin borders, centred Draft view, white space shown", 0xA326, true, false, true, true, false},
      {"formatting marks only", 0x40, false, false, false, false, true},
  };
  const bool symbolsBefore = SpecialSymbolsShown();
  for (const TCase& c : cases) {
    // The painting flags start from the complement of the stored value, not from what the last
    // case left, so ApplyStoredViewFlags has to clear flags as well as set them.
    PageViewOptions().flags = ~c.stored;
    ViewOptions().flags = c.stored;
    ApplyStoredViewFlags();
    EXPECT_EQ(PageViewOptions().Has(TPageViewOptions::kGridlines), c.gridlines) << c.what;
    EXPECT_EQ(PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages), c.whiteSpaceHidden) << c.what;
    EXPECT_EQ(PageViewOptions().Has(TPageViewOptions::kMarginBorders), c.marginBorders) << c.what;
    EXPECT_EQ(PageViewOptions().Has(TPageViewOptions::kCenteredDraftView), c.centredDraft) << c.what;
    EXPECT_EQ(SpecialSymbolsShown(), c.symbols) << c.what;
    EXPECT_EQ(Checked(6000), c.symbols ? 1 : 0) << c.what;
    EXPECT_EQ(Checked(6020), c.marginBorders ? 1 : 0) << c.what;
    EXPECT_EQ(Checked(8110), c.whiteSpaceHidden ? 1 : 0) << c.what;
  }
  // The symbol setting is not part of the view options that the fixture puts back, so it is
  // restored by hand.
  SetSpecialSymbolsShown(symbolsBefore);
}

TEST_F(ViewCommandsTest, ToolbarsAndDocumentBarSettings) {
  // Auto-hide hides a visible band before it starts floating.
  Run(6072);
  // Element 0 holds how the toolbars show: 2 after the auto-hide command 6072 and 1 after 6071. As
  // they share one element, checking one unchecks the other.
  EXPECT_EQ(ViewOptions().toolbars[0], 2);
  EXPECT_FALSE(view.bandVisible);
  EXPECT_EQ(Checked(6072), 1);
  EXPECT_EQ(Checked(6071), 0);
  Run(6071);
  EXPECT_EQ(ViewOptions().toolbars[0], 1);

  // Positions only for tool bands; none while the toolbars are hidden.
  Run(6077);
  // Element 2 is the position, a separate choice from element 0, so setting it does not disturb
  // the mode chosen above.
  EXPECT_EQ(ViewOptions().toolbars[2], 2);
  EXPECT_EQ(Checked(6077), 1);
  Run(6079);
  // Element 1 is the kind of toolbar. Once it is 1, the position command 6076 is refused while
  // 6078 remains, until the toolbars are hidden.
  EXPECT_EQ(ViewOptions().toolbars[1], 1);
  EXPECT_FALSE(CommandManager().IsEnabled(6076));
  EXPECT_TRUE(CommandManager().IsEnabled(6078));
  Run(6070);
  EXPECT_FALSE(CommandManager().IsEnabled(6078));

  // The document bar: its options need it shown; vertical buttons only at a side.
  ViewOptions().flags &= ~0x100u;
  // Element 0 says whether the bar shows and element 1 where it is. At position 1 the command 6135
  // is available and 6133 is not; at position 3, set by 6123, it is the other way round.
  ViewOptions().documentBar = {1, 1, 1};
  EXPECT_FALSE(CommandManager().IsEnabled(6133));
  EXPECT_TRUE(CommandManager().IsEnabled(6135));
  Run(6123);
  EXPECT_EQ(ViewOptions().documentBar[1], 3);
  EXPECT_EQ(Checked(6123), 1);
  EXPECT_TRUE(CommandManager().IsEnabled(6133));
  EXPECT_FALSE(CommandManager().IsEnabled(6135));
  // The checked state is the inverse of the flag: the command shows checked while 0x800 is clear.
  EXPECT_EQ(Checked(6133), (ViewOptions().flags & 0x800) == 0 ? 1 : 0);
  Run(6100);
  EXPECT_EQ(ViewOptions().documentBar[0], 0);
  EXPECT_FALSE(CommandManager().IsEnabled(6131));
  // Hidden for a single document while bit 8 is set.
  ViewOptions().flags |= 0x100;
  // With the flag set and only one document the bar cannot show, so even the command that shows or
  // hides it is refused.
  EXPECT_FALSE(CommandManager().IsEnabled(6100));
}

// Control Board moves on the options, as panels 0 to 10.
TEST(ControlBoardLayout, BoardsAndPanelsMove) {
  // Eleven panels, one bit each: bits 0 to 10 give 0x7FF.
  constexpr uint32_t kAll = 0x7FF;
  struct TCase {
    const char* name;
    TViewOptions before;
    void (*move)(TViewOptions&);
    // From here on the fields are what is expected after the move. Layout 0 is the single board, 1
    // the single board at the right and 2 both boards.
    int32_t layout;
    uint32_t hidden;
    uint32_t second;
    int32_t firstPage;
  };
  const auto board = [](int32_t layout, uint32_t hidden, uint32_t second, int32_t firstPage, int32_t secondPage = 0) {
    TViewOptions v;
    v.controlBoardLayout = layout;
    v.hiddenPages = hidden;
    v.secondBoardPages = second;
    v.firstBoardPage = firstPage;
    v.secondBoardPage = secondPage;
    return v;
  };
  // For two boards with none hidden, the second takes the five highest panels except the current
  // page: page 10 leaves 9 to 5, 0x3E0, and page 0 leaves 10 to 6, 0x7C0. When the first board
  // loses its page, the highest panel left on it takes over: with panel 10 on the second board and
  // 5 moved there, that is 9. Closing the first board leaves 0x3 visible, so the rest is hidden,
  // 0x7FF less 0x3; closing the second adds its panels to the hidden ones, 0x4 | 0x3 = 0x7.
  const std::vector<TCase> cases = {
      {"two boards, none hidden: the five highest but the page", board(0, 0, 0, 10),
       [](TViewOptions& v) { SetBoardLayout(v, TBoardLayout::LeftAndRight); }, 2, 0, 0x3E0, 10},
      {"two boards, none hidden, page 0", board(0, 0, 0, 0),
       [](TViewOptions& v) { SetBoardLayout(v, TBoardLayout::LeftAndRight); }, 2, 0, 0x7C0, 0},
      {"two boards take the hidden panels", board(0, 0x6, 0, 0),
       [](TViewOptions& v) { SetBoardLayout(v, TBoardLayout::LeftAndRight); }, 2, 0, 0x6, 0},
      {"one board at the right", board(2, 0, 0x7C0, 0),
       [](TViewOptions& v) { SetBoardLayout(v, TBoardLayout::Right); }, 1, 0, 0, 0},
      {"the first board's last panel moves: one board at the right", board(2, 0, kAll & ~1u, 0, 3),
       [](TViewOptions& v) { FlipSecondBoardPanel(v, 0); }, 1, 0, 0, 0},
      {"a panel moves to the second board", board(2, 0, 0x400, 5, 10),
       [](TViewOptions& v) { FlipSecondBoardPanel(v, 5); }, 2, 0, 0x420, 9},
      {"a hidden panel joins the second board", board(0, 0x2, 0, 0),
       [](TViewOptions& v) { FlipSecondBoardPanel(v, 1); }, 2, 0, 0x2, 0},
      {"the second board's last panel is hidden: one board", board(2, 0, 0x2, 0, 1),
       [](TViewOptions& v) { FlipSecondBoardPanel(v, 1); }, 0, 0x2, 0, 0},
      {"a first-board panel is hidden, the page moves on", board(0, 0, 0, 4),
       [](TViewOptions& v) { FlipFirstBoardPanel(v, 4); }, 0, 0x10, 0, 10},
      {"the first board's last panel is hidden: panel 0 comes back", board(0, kAll & ~0x10u, 0, 4),
       [](TViewOptions& v) { FlipFirstBoardPanel(v, 4); }, 0, kAll & ~1u, 0, 0},
      {"a hidden panel is shown as the page", board(0, 0x10, 0, 0),
       [](TViewOptions& v) { FlipFirstBoardPanel(v, 4); }, 0, 0, 0, 4},
      {"a second-board panel comes back", board(2, 0, 0x3, 5, 1),
       [](TViewOptions& v) { FlipFirstBoardPanel(v, 1); }, 2, 0, 0x1, 1},
      {"closing the first board keeps the second alone", board(2, 0x4, 0x3, 5, 1),
       [](TViewOptions& v) { CloseBoard(v, 0); }, 1, kAll & ~0x3u, 0, 1},
      {"closing the second board hides its panels", board(2, 0x4, 0x3, 5, 1),
       [](TViewOptions& v) { CloseBoard(v, 1); }, 0, 0x7, 0, 5},
  };
  for (const TCase& c : cases) {
    // The moves change the options in place, so each works on a copy of the constant case.
    TViewOptions v = c.before;
    c.move(v);
    EXPECT_EQ(v.controlBoardLayout, c.layout) << c.name;
    EXPECT_EQ(v.hiddenPages, c.hidden) << c.name;
    EXPECT_EQ(v.secondBoardPages, c.second) << c.name;
    EXPECT_EQ(v.firstBoardPage, c.firstPage) << c.name;
  }
  // With one board the Close buttons leave the layout to the Control Board command.
  TViewOptions single = board(0, 0, 0, 0);
  // False tells the caller that nothing was moved and that the board itself is to be hidden, as
  // the command 6501 does in the next test.
  EXPECT_FALSE(CloseBoard(single, 0));
}

TEST_F(ViewCommandsTest, ControlBoardCommandsSetTheOptions) {
  // The whole board state is set by hand, because the masks expected below follow from page 0 with
  // no panel hidden.
  ViewOptions().controlBoardShown = true;
  ViewOptions().controlBoardLayout = 0;
  ViewOptions().hiddenPages = 0;
  ViewOptions().secondBoardPages = 0;
  ViewOptions().firstBoardPage = 0;
  Run(6507);
  // Panels 6 to 10 have gone to the second board, so for panel 6 the second-board command 6456 is
  // checked and the first-board command 6426 is not.
  EXPECT_EQ(ViewOptions().secondBoardPages, 0x7C0u);
  EXPECT_EQ(Checked(6507), 1);
  EXPECT_EQ(Checked(6456), 1);
  EXPECT_EQ(Checked(6426), 0);
  EXPECT_EQ(Checked(6420), 1);
  EXPECT_GT(view.boardRefreshes, 0);
  // Closing the second board does not return its panels to the first; they become hidden, so the
  // same mask 0x7C0 moves from one field to the other.
  Run(6502);
  EXPECT_EQ(ViewOptions().controlBoardLayout, 0);
  EXPECT_EQ(ViewOptions().hiddenPages, 0x7C0u);
  // With one board its Close button hides the board.
  Run(6501);
  EXPECT_FALSE(ViewOptions().controlBoardShown);
  // Board commands such as 6505 need the board shown, but 6500 stays available to bring it back.
  EXPECT_FALSE(CommandManager().IsEnabled(6505));
  Run(6500);
  EXPECT_TRUE(ViewOptions().controlBoardShown);
  // The last digit is the number of levels: 6523 sets 3, and only its own entry is checked.
  Run(6523);
  EXPECT_EQ(ViewOptions().documentMapLevels, 3);
  EXPECT_EQ(Checked(6523), 1);
  EXPECT_EQ(Checked(6528), 0);
}

TEST_F(ViewCommandsTest, SplitCommandsNeedASplitView) {
  Run(8125);
  // Without a split the remaining commands are refused, so there is no point in going on.
  ASSERT_TRUE(doc.Navigation().split.on);
  EXPECT_EQ(Checked(8125), 1);
  EXPECT_EQ(Reason(8129), kEnabled);
  Run(8130);
  EXPECT_TRUE(doc.Navigation().split.sideBySide);
  // The direction is stored in the view options as well as in the document, and both have to
  // change together in each direction.
  EXPECT_NE(ViewOptions().flags & kViewFlagSplitSideBySide, 0u);
  EXPECT_EQ(Checked(8130), 1);
  EXPECT_EQ(Checked(8129), 0);
  Run(8129);
  EXPECT_FALSE(doc.Navigation().split.sideBySide);
  EXPECT_EQ(ViewOptions().flags & kViewFlagSplitSideBySide, 0u);
  Run(8127);
  // This command works through its box on the band, so what can be seen here is the id the band
  // was asked for.
  EXPECT_EQ(view.activated, std::vector<int32_t>{8127});
  Run(8128);
  EXPECT_FALSE(doc.Navigation().split.on);
  EXPECT_EQ(Reason(8129), kSplitOff);
}

// Spotlight Settings runs the installed dialog on the settings; its answer (or after Cancel the
// settings less their first-use bit) reaches the painting, the lit range and the centring.
TEST_F(ViewCommandsTest, SpotlightSettingsReachWhatPaintsTheSpotlight) {
  // The settings reach three more sets of global options besides the view options of the fixture,
  // so these are saved here too.
  testsupport::TScopedOptions<TSpotlightOptions> spotlight(SpotlightOptions());
  testsupport::TScopedOptions<TNavigationOptions> navigation(NavigationOptions());
  testsupport::TScopedOptions<TDocumentOptions> document(DocumentOptions());
  // 0xC9 includes 0x80, the bit that says the user has not chosen yet; the cancelled run below is
  // expected to leave 0xC9 - 0x80 = 0x49.
  ViewOptions().spotlight = 0xC9;
  ViewOptions().spotlightHeight = 72;
  std::vector<std::pair<uint16_t, int32_t>> shown;
  bool accept = false;
  // Stands in for the dialog: it notes what it was given, clears the first-use bit in either case,
  // and returns false for Cancel. The parameters are references, so changes made before Cancel
  // reach the caller too. accept is captured by reference and can be switched between the two
  // runs.
  SetSpotlightSettingsDialog([&](uint16_t& flags, int32_t& height) {
    shown.emplace_back(flags, height);
    flags &= ~spotlight_flags::kNotChosen;
    if (!accept) return false;
    flags = spotlight_flags::kParagraph | spotlight_flags::kDimHeavy;
    height = 0;
    return true;
  });
  EXPECT_EQ(Reason(kCommandSpotlightSettings), kEnabled);
  Run(kCommandSpotlightSettings);
  EXPECT_EQ(ViewOptions().spotlight, 0x49);
  EXPECT_EQ(ViewOptions().spotlightHeight, 72);
  EXPECT_TRUE(DocumentOptions().centerSpotlight);
  EXPECT_FALSE(NavigationOptions().spotlightParagraphs);
  // The height reaches the painting after Cancel as well, so the settings are passed on whichever
  // way the dialog ends.
  EXPECT_EQ(SpotlightOptions().bandHeight, 72);
  accept = true;
  Run(kCommandSpotlightSettings);
  // The second opening receives 0x49, which shows that the cleared bit was stored and not just
  // dropped with the cancelled dialog.
  EXPECT_EQ(shown, (std::vector<std::pair<uint16_t, int32_t>>{{0xC9, 72}, {0x49, 72}}));
  // The paragraph and heavy dimming flags together make 0x30; the old bits of 0x49 are replaced,
  // not merged.
  EXPECT_EQ(ViewOptions().spotlight, 0x30);
  EXPECT_EQ(SpotlightOptions().flags, 0x30);
  EXPECT_EQ(SpotlightOptions().DimmingLevel(), 4);
  EXPECT_EQ(SpotlightOptions().BandHeight(), 0);
  // Paragraph mode turns the two document settings round: centring goes off and moving by
  // paragraphs comes on, the reverse of the state after Cancel.
  EXPECT_FALSE(DocumentOptions().centerSpotlight);
  EXPECT_TRUE(NavigationOptions().spotlightParagraphs);
  // The dialog refers to local variables of this test and must not outlive it. Removing it also
  // makes the command unavailable again.
  SetSpotlightSettingsDialog({});
  EXPECT_EQ(Reason(kCommandSpotlightSettings), kNotBuilt);
}

TEST_F(ViewCommandsTest, SpotlightAndFullScreen) {
  Run(8120);
  EXPECT_TRUE(doc.View().spotlight);
  EXPECT_EQ(Checked(8120), 1);
  // Closing needs the spotlight on; without it the same question gives code 100.
  EXPECT_EQ(Reason(8122), kEnabled);
  Run(8122);
  EXPECT_FALSE(doc.View().spotlight);

  Run(7000);
  EXPECT_TRUE(view.fullScreen);
  EXPECT_EQ(Checked(7000), 1);
  Run(7000);
  EXPECT_FALSE(view.fullScreen);
}

TEST_F(ViewCommandsTest, TheReportBoxMenusCommandsReachTheBoxThatOpenedIt) {
  std::vector<int> received;
  {
    // The inner block ends the life of the box before the last run below, while received lives on,
    // since the box's handler writes to it by reference.
    THyperBox box;
    box.OnMenuCommand = [&](int command) { received.push_back(command); };
    SetHyperBoxMenuOwner(&box);
    EXPECT_EQ(Reason(kHyperBoxExpandAll), kEnabled);
    Run(kHyperBoxExpandAll);
    Run(kHyperBoxCollapseAll);
  }
  EXPECT_EQ(received, (std::vector<int>{kHyperBoxExpandAll, kHyperBoxCollapseAll}));
  Run(kHyperBoxExpandAll);  // the box is gone: nothing to reach
  // Still two entries: the box must have withdrawn as menu owner when it was destroyed, or the
  // command would have called into a dead object.
  EXPECT_EQ(received.size(), 2u);
}

TEST_F(ViewCommandsTest, ZoomBoxDropsDownOnTheBand) {
  Run(6160);
  // The band is asked for the zoom box by its own command id, not by 6160, the id that was run.
  EXPECT_EQ(view.activated, std::vector<int32_t>{kCommandZoom});
  // Without the box on a band there is nothing to drop down (the Zoom dialog is not built).
  view.bandHoldsBoxes = false;
  EXPECT_EQ(Reason(6160), kNotBuilt);
}

TEST_F(ViewCommandsTest, ColorModes) {
  // The fake starts without a desktop preference, and following it is then refused with code 0
  // even though a document is active.
  EXPECT_EQ(Reason(8139), kNoDocument);
  view.systemScheme = TSystemColorScheme::Dark;
  EXPECT_EQ(Reason(8139), kEnabled);
  Run(8139);
  // The first value is the mode and the second says whether it follows the desktop; a dark desktop
  // gives mode 1.
  EXPECT_EQ(view.colorMode, (TColorModeChoice{1, true}));
  EXPECT_EQ(Checked(8139), 1);
  // Following the desktop, none of the fixed modes shows checked.
  for (const int32_t id : {8140, 8141, 8142}) EXPECT_EQ(Checked(id), 0) << id;
  Run(8142);
  // Choosing a fixed mode also ends the following, which is why 8139 loses its check.
  EXPECT_EQ(view.colorMode, (TColorModeChoice{2, false}));
  EXPECT_EQ(Checked(8142), 1);
  EXPECT_EQ(Checked(8139), 0);
  view.systemScheme = TSystemColorScheme::Light;
  Run(8139);
  EXPECT_EQ(view.colorMode, (TColorModeChoice{0, true}));
  Run(8139);
  // Run a second time, the command stops following but keeps the mode it had reached, 0, so the
  // colours do not jump.
  EXPECT_EQ(view.colorMode, (TColorModeChoice{0, false}));
}

TEST(SystemColorScheme, AppearanceValues) {
  using platform::ColorSchemeFromAppearanceValue;
  // A missing value, 0 and unknown numbers such as 7 all count as no preference; only 1 and 2 name
  // a scheme.
  EXPECT_EQ(ColorSchemeFromAppearanceValue(std::nullopt), TSystemColorScheme::NoPreference);
  EXPECT_EQ(ColorSchemeFromAppearanceValue(0u), TSystemColorScheme::NoPreference);
  EXPECT_EQ(ColorSchemeFromAppearanceValue(1u), TSystemColorScheme::Dark);
  EXPECT_EQ(ColorSchemeFromAppearanceValue(2u), TSystemColorScheme::Light);
  EXPECT_EQ(ColorSchemeFromAppearanceValue(7u), TSystemColorScheme::NoPreference);
}

// Three sections on pages 0, 1 and 2; the first has its own header, the others show it.
class SameAsPreviousCommandTest : public ViewCommandsTest {
 protected:
  void SetUp() override {
    ViewCommandsTest::SetUp();
    m_previousFiles = SetDocumentFiles(&files);
    // The sections are created before the text, because each break token carries the handle of its
    // section. There are two for three sections: the last one ends with the document and has no
    // break.
    std::vector<TSection*> breaks;
    for (int i = 0; i < 2; ++i) {
      breaks.push_back(new TSection(doc));
      breaks.back()->SetDefaults();
    }
    // Its handle stands in the start and end tokens around "Head", which ties that paragraph of
    // the header story to the field.
    header = new TField(TFieldKind::HeaderFooter);
    FillParagraphs(doc,
                   {{TContentBuilder().Text(u"one").Token(ttSectionBreak, static_cast<int32_t>(breaks[0]->Handle()))},
                    {TContentBuilder().Text(u"two").Token(ttSectionBreak, static_cast<int32_t>(breaks[1]->Handle()))},
                    {TContentBuilder().Text(u"three").Mark()},
                    {TContentBuilder().Start(header->Handle()).Text(u"Head").Mark().End(header->Handle()),
                     TStory::HeadersFooters}},
                   {header});
    // Added at the front, so the later section goes in first and the list ends up in document
    // order.
    doc.AddSectionFront(breaks[1]);
    doc.AddSectionFront(breaks[0]);
    // The ranges depend on both the text and the list of sections, so they are worked out after
    // both are complete.
    doc.UpdateSectionRanges();
    // Only the first section gets the header. The other two have none of their own and show this
    // one, which is what makes them "same as previous".
    breaks[0]->headers[hlHeader] = header;
    // One body paragraph per page, so the page number alone selects the section: page 2 is the
    // third.
    for (int32_t par = 0; par < 3; ++par) shown.layout.PlaceOnPage(doc, par, par);
    // Answers kept from an earlier test could decide whether a question is asked, so all are set
    // to 0.
    OptionalMessageAnswers().fill(0);
  }
  void TearDown() override {
    SetDocumentFiles(m_previousFiles);
    ViewCommandsTest::TearDown();
  }
  // Sets the editing state directly instead of opening the header through a command. The page
  // matters as much as the container, because all three sections show the same field and only the
  // page tells which one is edited.
  void EditOnPage(TField& container, int32_t page) {
    doc.Navigation().headerFooter.container = container.Handle();
    doc.Navigation().headerFooter.page = page;
  }
  // Counts undo steps, so a test can tell a change from a refused one.
  int32_t Steps() const { return doc.History().Count(); }

  THeaderCopyFiles files;
  TField* header = nullptr;
  platform::TScriptedPrompts prompts;

 private:
  TDocumentFiles* m_previousFiles = nullptr;
};

TEST_F(SameAsPreviousCommandTest, ShowHideDocumentTextFlipsTheDocumentsSettingAndRepaints) {
  EditOnPage(*header, 0);
  ASSERT_EQ(Reason(7300), kEnabled);
  EXPECT_EQ(Checked(7300), 1) << "the text shows by default";
  // Emptied first, so that the repaint found afterwards must come from the command.
  shown.log.Clear();
  Run(7300);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::HideDocumentText));
  EXPECT_EQ(Checked(7300), 0);
  // The setting alone would not alter what is on the screen; the command has to paint the whole
  // layout again.
  EXPECT_TRUE(shown.log.Has("layout.Paint all"));
  Run(7300);
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::HideDocumentText));
}

TEST_F(SameAsPreviousCommandTest, ALinkedHeaderUnlinksWithoutAskingAnOwnOneAsksFirst) {
  // Page 0 belongs to the first section, which has no previous one to follow.
  EditOnPage(*header, 0);
  EXPECT_EQ(Reason(kCommandSameAsPrevious), kFirstSection);

  EditOnPage(*header, 2);
  ASSERT_EQ(Reason(kCommandSameAsPrevious), kEnabled);
  // The third section still shows the first one's field, so it counts as linked.
  EXPECT_EQ(Checked(kCommandSameAsPrevious), 1);
  Run(kCommandSameAsPrevious);
  // Unlinking loses nothing, as the section receives a copy of the header, so no question is put
  // and the change is one undo step.
  EXPECT_TRUE(prompts.Asked().empty());
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(doc.History().At(0).nameIndex, unSameAsPrevious);
  EXPECT_EQ(Checked(kCommandSameAsPrevious), 0);

  // Its own header now: No keeps it, Yes gives it up for the previous section's.
  prompts.PushChoice("No");
  Run(kCommandSameAsPrevious);
  // Checked with ASSERT because the next line reads the first entry.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Do you want to remove this header/footer and use that of the previous section instead?");
  // "No" must leave the document as it was: no new undo step, and the section keeps its copy.
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Checked(kCommandSameAsPrevious), 0);
  prompts.PushChoice("Yes");
  Run(kCommandSameAsPrevious);
  EXPECT_EQ(Steps(), 2);
  // The second section has no header of its own either, so the link leads through it to the first
  // section's field, and editing carries on in that one.
  EXPECT_EQ(EditedContainer(doc), header);
  EXPECT_EQ(Checked(kCommandSameAsPrevious), 1);
}
