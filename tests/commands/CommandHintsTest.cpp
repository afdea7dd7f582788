/*
 * Checks the texts shown for commands: short hints, extended hints with their help topic, the
 * remarks about mode and selection, captions with values, and the tables these texts are read
 * from. Most tests set up the fake hooks, the mouse tool or the two-paragraph document and compare
 * the text the command manager builds from them. The table tests work on the resources directly,
 * with damaged copies and with a cross-check against the help index. Numbers are expected with a
 * decimal comma, so the locale environment registered near the top must be in place before the
 * tests run.
 */
#include "commands/CommandHints.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/ProgramOptions.h"
#include "base/FormatRecords.h"
#include "base/Colors.h"
#include "base/IdTextResource.h"
#include "commands/CommandBarBinding.h"
#include "commands/CommandCategories.h"
#include "commands/HotKeys.h"
#include "controls/CommandBarHooks.h"
#include "commands/HintRemarks.h"
#include "document/model/DocumentOptions.h"
#include "platform/Utf.h"
#include "resources/Resources.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// The hints' numbers follow the user's locale; these tests run under one with a decimal comma.
class TCommaLocale : public testing::Environment {
 public:
  void SetUp() override {
    // A non-empty LC_ALL would outrank LC_NUMERIC, so it is emptied first; otherwise the decimal
    // comma would depend on the machine.
    setenv("LC_ALL", "", 1);
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
  }
};
// Registered while the globals are initialised, so its SetUp runs ahead of the first test.
// GoogleTest owns the object and deletes it, which is why nothing here does.
const testing::Environment* const kCommaLocale = testing::AddGlobalTestEnvironment(new TCommaLocale);

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: with a text shorter than the ending, the unsigned subtraction
  // would wrap round to a huge position and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class CommandHints : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // "bold" is bold and underlined while " plain" is neither, and the two paragraphs get
    // alignments 1 and 2. A selection across both is therefore mixed in bold, underline and
    // alignment but not in italic, which the remark cases build on.
    FillParagraphs(doc, {{TContentBuilder()
                              .Token(cpBold, 1)
                              .Token(cpUnderline, 1)
                              .Text(u"bold")
                              .Token(cpBold, 0)
                              .Token(cpUnderline, 0)
                              .Text(u" plain")
                              .Mark()},
                         {TContentBuilder().Text(u"second").Mark()}});
    SetParProp(doc.Par(0).Format(), ppAlignment, 1);
    SetParProp(doc.Par(1).Format(), ppAlignment, 2);
    hooks.active = &doc;
  }
  void TearDown() override {
    // This option is global and the base fixture does not reset it, so a test that turns it on
    // would otherwise affect later ones.
    DocumentOptions().formatWithoutSelection = false;
    CommandTest::TearDown();
  }

  std::string ExtHint(int32_t id, int32_t& topic) { return CommandManager().GetExtHint(id, topic); }

  TDoc doc;
};

}  // namespace

TEST_F(CommandHints, ShortHintsWithHotKeyCategoryAliasesAndBrowseKinds) {
  struct TCase {
    int32_t id;
    uint32_t options;
    std::string expected;
  };
  // Two hot keys are given, but the hint shows only the first, and 212100 shows the same one
  // although nothing is registered under its own number.
  hooks.hotKeys[12060] = {"Ctrl+Shift+F", "Ctrl+D"};
  hooks.browseKind = 2;
  // The options combine. For the unknown 99999, kHintEmptyWhenUnknown gives an empty text even
  // though the category is asked for too, and 150100 gets no category suffix because it has none
  // to show.
  const TCase cases[] = {
      {12060, kHintWithHotKey | kHintWithCategory, "Open Font list box (Ctrl+Shift+F) (Category: Font)"},
      {12080, kHintWithHotKey | kHintWithCategory, "Open Font Size list box (Category: Font)"},
      {212100, kHintWithHotKey, "Font (Ctrl+Shift+F)"},  // hot keys of its twin
      {12060, 0, "Open Font list box"},
      {99999, 0, "Unknown command"},
      {99999, kHintEmptyWhenUnknown | kHintWithCategory, ""},
      {-5, 0, "Unknown command"},
      {4537, 0, "Bookmark"},
      {5301, 0, "New index entry"},
      {4225, 0, "Previous heading"},
      {3510, kHintWithCategory, "Copy all formatting (Category: Font)"},
      {7000, kHintWithCategory, "Full Screen (Category: View)"},
      {640, kHintWithCategory, "Change settings (Category: Tools)"},
      {5074, kHintWithCategory, "Note options (Category: Footnote)"},
      {4546, kHintWithCategory, "Back (Category: Hyperlink History)"},
      {150100, kHintWithCategory, "Toolbar separator"},
      {150238, 0, "Find/Replace"},
  };
  TCommandManager& manager = CommandManager();
  for (const TCase& c : cases) EXPECT_EQ(manager.GetHint(c.id, c.options), c.expected) << c.id;
  // The browse kind is asked for again after the change: kind 2 made 4225 "Previous heading", and
  // kind 12 makes 4226 "Next table".
  hooks.browseKind = 12;
  EXPECT_EQ(manager.GetHint(4226, 0), "Next table");
  EXPECT_EQ(manager.GetHint(660, 0), "Install as portable");
}

TEST(CommandCategories, BandIdsNamesAndTheFirstCategoryOfACommand) {
  EXPECT_EQ(CommandCategories().size(), 32u);
  // A band id is not simply the index plus one: 1 gives index 0, but 28 gives 13. An id without a
  // category, such as 33, gives kNoCategory.
  EXPECT_EQ(CategoryIndexOfBandId(28), 13);
  EXPECT_EQ(CategoryIndexOfBandId(1), 0);
  EXPECT_EQ(CategoryIndexOfBandId(33), kNoCategory);
  EXPECT_EQ(CategoryOfCommand(703), 5);
  EXPECT_EQ(CategoryOfCommand(9), kNoCategory);
  EXPECT_EQ(CategoryDisplayName(12), "Table of Contents");
  // The stored name holds a carriage return as its line break, which the display name replaces
  // with a space. Code that compares names must know which of the two it has.
  EXPECT_EQ(CommandCategories()[12].name, "Table of\rContents");
  // A category may have no commands at all, so code that walks the lists has to cope with empty
  // ones.
  for (const int index : {7, 8, 9, 31}) EXPECT_TRUE(CommandCategories()[static_cast<size_t>(index)].commands.empty());
}

TEST_F(CommandHints, EveryCategoryCommandHasAHintAndListsOnce) {
  for (const TCommandCategory& category : CommandCategories()) {
    for (const int32_t id : category.commands) {
      // The option matters here: without it a missing hint would read "Unknown command", which is
      // not empty, and the check would pass.
      EXPECT_FALSE(CommandManager().GetHint(id, kHintEmptyWhenUnknown).empty()) << id << " in " << category.name;
    }
  }
  // The list already holds 3640 before the call, to show that existing entries stay in front and
  // that a command is not added a second time.
  std::vector<TCommandListItem> list = {{"Find", 3640}};
  // Bit n of the mask picks the category with index n, and the picked categories are appended in
  // index order.
  AddCategoryCommands(list, (1u << 1) | (1u << 26));  // Edit, then Spotlight
  EXPECT_EQ(list.front(), (TCommandListItem{"Find", 3640}));
  EXPECT_EQ(list[1], (TCommandListItem{"Undo", 3840}));
  EXPECT_EQ(list.back(), (TCommandListItem{"Close spotlight", 8122}));
  EXPECT_EQ(list.size(), CommandCategories()[1].commands.size() + 2);
}

// The bars' binding: the extended hint a bar shows makes its topic the one F1 opens, until the hint
// goes; the category label names the bar, counting the selection's objects where it says so.
TEST_F(CommandHints, TheBarsHintMakesItsTopicF1sUntilItGoes) {
  // The earlier hooks are kept for the last line of the test, because the bar hooks are global and
  // the base fixture does not restore them.
  TCommandBarHooks* const previous = SetCommandBarHooks(nullptr);
  InstallCommandBarBinding();
  TCommandBarHooks& bars = CommandBarHooks();
  int32_t topic = 0;
  const std::string panel = ExtHint(150230, topic);
  // The bar gets the same text as the manager gives, only in UTF-16, and asking for it has the
  // side effect of setting PendingHelpId. ExtHintHidden() takes that back to 0.
  EXPECT_EQ(bars.ExtHint(150230), platform::Utf8ToUtf16(panel));
  EXPECT_EQ(HotKeyManager().PendingHelpId, 212440);
  bars.ExtHintHidden();
  EXPECT_EQ(HotKeyManager().PendingHelpId, 0);
  EXPECT_EQ(bars.CategoryLabel(12), u"Table of\rContents");
  // This label is built with counts; both are 0 here because the document has no notes.
  EXPECT_EQ(bars.CategoryLabel(24), u"Footnotes (0) &\rEndnotes (0)");
  SetCommandBarHooks(previous);
}

TEST_F(CommandHints, ExtendedHintsTakeTheirTopicAndTheCharacterBeforeIt) {
  // Starts at -1, a value no hint gives, so the check below proves that the call wrote the topic.
  int32_t topic = -1;
  const std::string panel = ExtHint(150230, topic);
  EXPECT_EQ(topic, 212440);
  // The stored text ends in the digits of its topic. They are cut off together with the character
  // before them, so the shown text goes straight from "captions." to the F1 line.
  EXPECT_TRUE(EndsWith(panel, "captions.^p^pPress ^bF1^d for more details.")) << panel;
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(panel.rfind("^bHeadings^d^p^p", 0), 0u) << panel;

  const std::string style = ExtHint(209050, topic);
  EXPECT_EQ(topic, 214200);
  EXPECT_NE(style.find("create a new style^p^pWould be applied"), std::string::npos) << style;

  const std::string size = ExtHint(212200, topic);
  EXPECT_EQ(topic, 0);
  // The comma comes from the locale set at the top of the file; under a locale with a decimal
  // point this would fail.
  EXPECT_NE(size.find("^b8,5^d"), std::string::npos) << size;

  hooks.hotKeys[3340] = {"Ctrl+C"};
  const std::string copy = ExtHint(3340, topic);
  EXPECT_EQ(copy.rfind("^bCopy^d     ^b^CCtrl+C^d^p^p", 0), 0u) << copy;
  EXPECT_EQ(topic, 212000);

  // An unknown command still gets a bold heading, but topic 0 and therefore no F1 line.
  EXPECT_EQ(ExtHint(99999, topic), "^bUnknown command^d");
  EXPECT_EQ(topic, 0);
}

TEST_F(CommandHints, ADisabledCommandSaysWhyAndPointsToHelp) {
  hooks.active = nullptr;
  Range(TCommandRangeKind::File).enabled = false;
  int32_t topic = 0;
  // The reason stands between ^D and ^A and comes before the F1 line, so the ending covers both
  // parts and their order.
  EXPECT_TRUE(EndsWith(ExtHint(180, topic),
                       "^p^p^DThis command is currently unavailable because there is no active document.^A"
                       "^p^pPress ^bF1^d for more details."));
  EXPECT_EQ(topic, 204000);
  // Here the reason itself is the end of the text; no F1 line follows it.
  EXPECT_TRUE(EndsWith(ExtHint(640, topic), "there is no active document.^A"));
  CommandManager().SetToolbarCustomizing(true);  // the dialog shows no reasons
  EXPECT_EQ(ExtHint(640, topic).find("unavailable"), std::string::npos);
  CommandManager().SetToolbarCustomizing(false);
}

TEST_F(CommandHints, SavingTheZoridaVuroIsExplained) {
  testsupport::TScopedOptions loadSave(LoadSaveOptions());
  // With 0 minutes the remark speaks of saving on close, with 5 it names the interval. Once the
  // document's flag is cleared, the remark is gone altogether.
  loadSave->autoSaveMinutes = 0;
  doc.fileSettings.isZoridaVuro = true;
  int32_t topic = 0;
  EXPECT_NE(ExtHint(180, topic).find("^p^pThe Zorida Vuro is automatically saved to file on Corvanta close."),
            std::string::npos);
  loadSave->autoSaveMinutes = 5;
  EXPECT_NE(ExtHint(220, topic).find("^p^pThe Zorida Vuro is automatically saved to file every 5 minute(s)"),
            std::string::npos);
  doc.fileSettings.isZoridaVuro = false;
  EXPECT_EQ(ExtHint(180, topic).find("Zorida Vuro"), std::string::npos);
}

TEST_F(CommandHints, RemarksFollowModeSelectionAndMixedFormatting) {
  constexpr const char* kBrushOn = "Since the Format Brush mode is on, this command changes the formatting borne by the Format Brush.";
  constexpr const char* kExcluded =
      "This formatting attribute is currently excluded from the Format Brush. The Format Brush will not modify the "
      "corresponding formatting of document text.";
  struct TCase {
    const char* what;
    int32_t id;
    TMouseMode mode;
    bool selection;  // the bold word and the plain text of the first two paragraphs
    std::string expected;
  };
  const std::string kSelectionRemark = "^p^pWould be applied to the current selection.";
  // The whole remark is compared, paragraph marks included, so a changed separator fails as surely
  // as a changed word. Some commands appear under several modes, such as 704 with the brush and
  // with the highlighter, because the mode decides which remark is built.
  const TCase cases[] = {
      {"brush start", 702, TMouseMode::Normal, false,
       "^p^pClick this command to start the Format Brush mode, and load the format at the current document location "
       "onto the Format Brush.^p^pYou can also start the Format Brush mode by choosing an item from the drop-down "
       "menu of this command."},
      {"brush already on", 702, TMouseMode::FormatBrush, true, ""},
      {"highlight excluded from the brush", 704, TMouseMode::FormatBrush, false,
       std::string("^p^p") + kBrushOn + "^p^p" + kExcluded +
           "^pTo include highlight in the Format Brush, choose the desired color from the drop-down menu of this command."},
      {"font color carried by the brush", 705, TMouseMode::FormatBrush, false,
       std::string("^p^p") + kBrushOn +
           "^p^pTo exclude font color from the Format Brush, click this command.^p^pTo change the font color borne by "
           "the Format Brush, use the drop-down menu of this command."},
      {"highlight mode", 704, TMouseMode::Highlighter, false,
       "^p^pThe Highlight mode is on. Now you can apply the chosen highlight color to text fragments by selecting them "
       "with the mouse. The chosen highlight color would also be applied to any text that you type under the "
       "Highlight mode.^p^pClick this command to cancel the Highlight mode, or choose another color for the Highlight "
       "mode from the drop-down list of this command."},
      {"font color on a selection", 705, TMouseMode::Normal, true,
       "^p^pClick this command to apply the current font color to the selected text. To apply a different color, "
       "choose it from the drop-down list of this command."},
      {"mixed alignment", 9081, TMouseMode::Normal, true,
       "^p^pWould be applied to the selected paragraphs.^p^pThe selected text contains paragraphs with different "
       "align."},
      {"one paragraph", 9081, TMouseMode::Normal, false, "^p^pWould be applied to the current paragraph."},
      {"paragraph command outside the brush set", 9320, TMouseMode::FormatBrush, false,
       "^p^pWould be applied to the current paragraph.^p^p" + std::string(kExcluded)},
      {"mixed bold", 12120, TMouseMode::Normal, true,
       kSelectionRemark + "^p^pThe selected text contains both bold and non-bold fragments."},
      {"mixed underline kind", 12161, TMouseMode::Normal, true, kSelectionRemark + "^p^p"},
      {"italic not mixed", 12140, TMouseMode::Normal, true, kSelectionRemark},
      {"bold excluded from the brush", 12120, TMouseMode::FormatBrush, false,
       std::string("^p^p") + kBrushOn + "^p^p" + kExcluded},
      {"no remarks", 3340, TMouseMode::Normal, true, ""},
  };
  TCharProps brush;
  brush.fill(kUnsetProp);
  // The font colour is the only property the brush carries. That makes 705 the carried case, while
  // highlight (704) and bold (12120) count as excluded.
  brush[cpColor] = 0x0000FF;
  for (const TCase& c : cases) {
    MouseTool().mode = c.mode;
    // The brush is loaded for the cases in normal mode too, and these expect no brush text: the
    // remark depends on the mode and not on what the brush holds.
    MouseTool().brushFormat = brush;
    if (c.selection) {
      // Runs from the start of "bold plain" to after "sec" in the second paragraph, so it takes in
      // both alignments and both bold states.
      doc.Selection().SetRange(0, 0, 1, 3);
    } else {
      // The cases share one document, so a selection left by the previous case would change the
      // remark.
      doc.Selection().Clear();
    }
    EXPECT_EQ(CommandModeRemarks(c.id), c.expected) << c.what;
  }
}

TEST_F(CommandHints, FontCommandsWithoutSelectionFollowTheFormatWithoutSelectionOption) {
  doc.Selection().Clear();
  // With nothing selected, the option alone decides: when on, the command is said to work on the
  // current word, and when off, to have no immediate effect.
  DocumentOptions().formatWithoutSelection = true;
  EXPECT_EQ(CommandModeRemarks(12140),
            "^p^pWould be applied to the current word because the \"Format without selection\" option is checked on "
            "the \"Edit\" tab of the \"Tools | Options...\" dialog.");
  DocumentOptions().formatWithoutSelection = false;
  EXPECT_NE(CommandModeRemarks(12140).find("this command has no immediate effect."), std::string::npos);
}

TEST(CommandCaptions, FormatCaptionsUseTheLocaleAndTheColourNames) {
  struct TCase {
    TCaptionKind kind;
    TVarCommand_Param param;
    std::string expected;
  };
  // Sizes are passed in half points: 21 gives 10,5 and 24 gives 12 without decimals. The automatic
  // colour reads "Auto" for the font but "(None)" for the highlight, whose own brackets explain
  // the doubled ones.
  const TCase cases[] = {
      {TCaptionKind::Font, {u"Liberation Serif", 0}, "Font (Liberation Serif)"},
      {TCaptionKind::FontSize, {u"", 21}, "Font size (10,5 pt)"},
      {TCaptionKind::FontSize, {u"", 24}, "Font size (12 pt)"},
      {TCaptionKind::FontColor, {u"", static_cast<int32_t>(kColorAuto)}, "Font color (Auto)"},
      {TCaptionKind::Highlight, {u"", static_cast<int32_t>(kColorAuto)}, "Highlight color ((None))"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatComplexCommandCaption(c.kind, c.param), c.expected);
  EXPECT_EQ(FormatComplexCommandCaption(TCaptionKind::Highlight, {u"", 0x00FFFF}),
            "Highlight color (" + GetColorName(0x00FFFF) + ")");
}

TEST(CommandHintTables, DamagedTablesGiveEmptyTexts) {
  const std::span<const uint8_t> hints = FindResource("COMMANDHINTS", "COMMANDHINTS");
  const std::span<const uint8_t> ext = FindResource("COMMANDHINTS", "COMMANDEXTHINTS");
  // An ASSERT and not an EXPECT, because first(40) and first(size() - 3) below are undefined on a
  // span shorter than that; the test has to stop here.
  ASSERT_GT(hints.size(), 100u);
  // The whole buffer is only eight bytes long, so a reader that relied on the count would run past
  // its end.
  const std::vector<uint8_t> hugeCount = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
  struct TCase {
    const char* what;
    std::span<const uint8_t> hints;
    std::span<const uint8_t> ext;
    std::string firstHint;
  };
  // Losing three bytes damages only the last text, so command 100 is still found. Keeping 40 bytes
  // ends within the identifiers, so no text can be reached and even 100 is unknown.
  const TCase cases[] = {
      {"cut inside the last text", hints.first(hints.size() - 3), ext.first(ext.size() - 3), "Create a new document"},
      {"cut inside the identifiers", hints.first(40), ext.first(40), "Unknown command"},
      {"a count larger than the data", hugeCount, hugeCount, "Unknown command"},
      {"empty", {}, {}, "Unknown command"},
  };
  for (const TCase& c : cases) {
    TCommandHints table(c.hints, c.ext);
    EXPECT_EQ(table.GetHint(100, 0), c.firstHint) << c.what;
    EXPECT_EQ(table.GetHint(212200, kHintEmptyWhenUnknown), "") << c.what;  // the last entry
    // Must come back as 0, so a damaged table has to reset the topic and not leave the caller's
    // old value.
    int32_t topic = -1;
    EXPECT_EQ(table.GetExtHint(212200, topic).find("choose one from the list"), std::string::npos) << c.what;
    EXPECT_EQ(topic, 0) << c.what;
  }
}

TEST(CommandHintTables, EveryTopicOfTheExtendedHintsHasAHelpPage) {
  std::vector<std::pair<uint32_t, std::string>> ext;
  LoadIdTableStrings(FindResource("COMMANDHINTS", "COMMANDEXTHINTS"), ext);
  const std::span<const uint8_t> help = FindResource("HELPINDEX", "HELPINDEX");
  int withTopic = 0;
  for (auto& [id, text] : ext) {
    // Finds where the trailing digits begin. For "abc 42" the last other character is at 3, so
    // digits is 4 and the topic is 42. A text without trailing digits gives its own size and is
    // skipped, as is an empty one, where npos + 1 wraps to 0.
    const size_t digits = text.find_last_not_of("0123456789") + 1;
    if (digits == text.size()) continue;
    ++withTopic;
    EXPECT_FALSE(FindIdTableText(help, static_cast<uint32_t>(std::stoul(text.substr(digits)))).empty()) << id;
  }
  // The exact count also guards the loop above, which would pass without checking anything if no
  // topics were found. Adding or removing a topic or a help page means changing the numbers here.
  EXPECT_EQ(withTopic, 182);
  std::vector<std::pair<uint32_t, std::string>> pages;
  LoadIdTableStrings(help, pages);
  EXPECT_EQ(pages.size(), 148u);
}
