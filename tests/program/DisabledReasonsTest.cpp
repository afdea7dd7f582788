// The advanced tooltip of a command tells why it is disabled with the values the user set: the
// document map's levels and the style chosen on the Styles page; the Save hint tells the Zorida
// Vuro's safeguard interval.

#include <gtest/gtest.h>

#include "controls/CommandBarHooks.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardPages.h"
#include "panels/ControlBoardSet.h"
#include "panels/StylePage.h"
#include "platform/Utf.h"
#include "tests/program/ShownProgramFixture.h"
#include "tests/support/ScopedOptions.h"

namespace {

using DisabledReasons = testsupport::TShownProgramFixture;

// Each test sets the value a hint depends on, then asks the command bar hooks for the command's
// hint and looks for a fragment of it. The first two tests also check that the command is
// disabled, since only then does the hint carry a reason.
constexpr int32_t kSelectHeadings = 6580;
constexpr int32_t kDeleteStyle = 9610;
constexpr int32_t kSelectStyleParagraphs = 9620;
constexpr int32_t kSave = 180;

std::string TooltipOf(int32_t command) { return platform::Utf16ToUtf8(CommandBarHooks().ExtHint(command)); }

TEST_F(DisabledReasons, TheMapCommandsNameTheLevelsTheDocumentMapShows) {
  testsupport::TScopedOptions view(ViewOptions());
  for (const int levels : {3, 5}) {
    SCOPED_TRACE(levels);
    view->documentMapLevels = levels;
    EXPECT_FALSE(CommandManager().IsEnabled(kSelectHeadings)) << "the document has no headings";
    // The last heading named is one above the option's value: 3 gives "Heading 4" and 5 gives
    // "Heading 6".
    EXPECT_NE(TooltipOf(kSelectHeadings).find("\"Heading 1\"..\"Heading " + std::to_string(levels + 1) + "\" style"),
              std::string::npos)
        << TooltipOf(kSelectHeadings);
  }
}

TEST_F(DisabledReasons, TheStylesPageCommandsNameTheChosenStyle) {
  mainWindow->ControlBoards().Board(0)->ShowPage(kStylesPage);
  Refresh();
  TStylePanel* page = nullptr;
  // The panel is found by its C++ type among all the window's widgets, after its page has been
  // brought up.
  for (QWidget* widget : mainWindow->Window()->findChildren<QWidget*>())
    if (auto* styles = dynamic_cast<TStylePanel*>(widget)) page = styles;
  ASSERT_NE(page, nullptr);
  struct TCase {
    std::u16string style;
    int32_t command;
    std::string reason;
  };
  const TCase cases[] = {
      {u"Heading 1", kSelectStyleParagraphs, "no paragraphs are formatted with the \"Heading 1\" style"},
      {u"Normal", kDeleteStyle, "the \"Normal\" style is the default style and cannot be deleted"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.reason);
    // The style is set on the page directly instead of by a click in its list, and Refresh then
    // lets the page take it up before the command's state is read.
    page->HighlightedName = c.style;
    page->Refresh(doc);
    EXPECT_FALSE(CommandManager().IsEnabled(c.command));
    EXPECT_NE(TooltipOf(c.command).find("unavailable because " + c.reason), std::string::npos) << TooltipOf(c.command);
  }
}

TEST_F(DisabledReasons, TheSaveHintOfTheZoridaVuroTellsTheSafeguardInterval) {
  testsupport::TScopedOptions loadSave(LoadSaveOptions());
  doc->fileSettings.isZoridaVuro = true;
  const std::pair<int32_t, std::string> cases[] = {
      {7, "automatically saved to file every 7 minute(s) and on Corvanta close"},
      {0, "automatically saved to file on Corvanta close. If you enable"},
  };
  // With 7 the hint names both the interval and the close; with 0 there is no interval, so it
  // names the close alone and goes on to what enabling would do. Nothing is refreshed in between:
  // the hint follows the option as it stands when asked for.
  for (const auto& [minutes, text] : cases) {
    loadSave->autoSaveMinutes = minutes;
    EXPECT_NE(TooltipOf(kSave).find(text), std::string::npos) << TooltipOf(kSave);
  }
  doc->fileSettings.isZoridaVuro = false;
}

}  // namespace
