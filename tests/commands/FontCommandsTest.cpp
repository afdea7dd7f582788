// Bold, Italic and Underline: their enabled rules, the toggles on partly formatted text, and the
// Format Brush's three states; and Save's enabled rule.

#include "commands/FontCommands.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "commands/MouseModes.h"
#include "document/ops/FormattingOperations.h"
#include "platform/UserPrompt.h"
#include "commands/FileCommands.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/TextDocument.h"

namespace {

class FontCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFontCommands();
    InstallFileCommands();
    hooks.active = &t.doc();
  }
  void TearDown() override {
    SetCommandRange(TCommandRangeKind::Font, &Range(TCommandRangeKind::Font));
    SetCommandRange(TCommandRangeKind::File, &Range(TCommandRangeKind::File));
    CommandTest::TearDown();
  }
  void Select(int32_t start, int32_t end) { t.doc().Selection().SetRange(0, start, 0, end); }
  int32_t PropAt(int prop, int32_t character) {
    TCharProps props{};
    CharAttrsAt(t.doc(), At(0, character), props);
    return props[prop];
  }

  // "ab" single-underlined and bold, "cd" plain, "ef" double-underlined.
  TTextDoc t{std::vector<TParDescription>{
      {Text(u"").Token(cpBold, 1).Token(cpUnderline, 1).Text(u"ab").Token(cpBold, 0).Token(cpUnderline, 0)
           .Text(u"cd").Token(cpUnderline, 3).Text(u"ef").Token(cpUnderline, 0).Mark()}}};
};

TEST_F(FontCommandsTest, EnabledWithADocumentOffRowEndsAndWithoutSelectedObjects) {
  TCommandManager& manager = CommandManager();
  EXPECT_TRUE(manager.IsEnabled(kCommandBold));
  TShape picture;
  t.doc().selectedShapes.push_back(&picture);
  EXPECT_FALSE(manager.IsEnabled(kCommandItalic));
  EXPECT_EQ(manager.GetDisabledReason(), "it is inapplicable to the selected objects");
  t.doc().selectedShapes.clear();
  hooks.active = nullptr;
  EXPECT_FALSE(manager.IsEnabled(kCommandUnderline));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no active document");
}

TEST_F(FontCommandsTest, TogglesMakeMixedTextWholeThenTakeItAway) {
  struct TCase {
    int32_t command;
    int prop;
    int32_t start, end;
    std::vector<int32_t> after;  // the property at characters 1 to 6
  };
  const TCase cases[] = {
      {kCommandBold, cpBold, 0, 4, {1, 1, 1, 1, 0, 0}},            // partly bold: all bold
      {kCommandBold, cpBold, 0, 4, {0, 0, 0, 0, 0, 0}},            // bold: off
      {kCommandItalic, cpItalic, 2, 6, {0, 0, 1, 1, 1, 1}},
      {kCommandUnderline, cpUnderline, 2, 4, {1, 1, 1, 1, 3, 3}},  // none: single
      {kCommandUnderline, cpUnderline, 4, 6, {1, 1, 1, 1, 1, 1}},  // double: single
      {kCommandUnderline, cpUnderline, 0, 6, {0, 0, 0, 0, 0, 0}},  // single: off
  };
  for (const TCase& c : cases) {
    Select(c.start, c.end);
    ExecuteCommand(c.command);
    std::vector<int32_t> values;
    for (int32_t i = 1; i <= 6; ++i) values.push_back(PropAt(c.prop, i));
    EXPECT_EQ(values, c.after) << c.command << " over " << c.start << ".." << c.end;
  }
}

TEST_F(FontCommandsTest, FormatBrushCyclesItsBoldThroughOnOffAndUnset) {
  MouseTool().mode = TMouseMode::FormatBrush;
  MouseTool().brushFormat = AllUnsetCharProps();
  const std::string before = DumpDocument(t.doc());
  const int32_t expected[] = {1, 0, kUnsetProp, 1};
  for (const int32_t value : expected) {
    ExecuteCommand(kCommandBold);
    EXPECT_EQ((*MouseTool().brushFormat)[cpBold], value);
    EXPECT_EQ(FormatBrush().chars[cpBold], value) << "the brush applies what it shows";
  }
  EXPECT_EQ(DumpDocument(t.doc()), before);
}

TEST_F(FontCommandsTest, SizeValueFormatsTheSelectionOrTheBrush) {
  Select(0, 4);
  int32_t size = 28;
  ExecuteVarCommand(kCommandFontSize, &size);
  EXPECT_EQ(PropAt(cpSize, 1), 28);
  EXPECT_EQ(PropAt(cpSize, 4), 28);
  EXPECT_NE(PropAt(cpSize, 6), 28);

  // No size: outside the brush nothing changes, in the brush the size goes.
  const std::string before = DumpDocument(t.doc());
  size = kUnsetProp;
  ExecuteVarCommand(kCommandFontSize, &size);
  EXPECT_EQ(DumpDocument(t.doc()), before);

  MouseTool().mode = TMouseMode::FormatBrush;
  TCharProps brush = AllUnsetCharProps();
  brush[cpSize] = 24;
  brush[cpBold] = 1;
  StoreFormatBrushChars(brush);
  FormatBrush().styleName = u"Heading 1";
  ExecuteVarCommand(kCommandFontSize, &size);
  EXPECT_EQ((*MouseTool().brushFormat)[cpSize], kUnsetProp);
  EXPECT_EQ(FormatBrush().chars[cpSize], kUnsetProp);
  EXPECT_EQ(FormatBrush().chars[cpBold], 1);
  EXPECT_EQ(FormatBrush().styleName, u"") << "an explicit format settles the brush's style";
  EXPECT_EQ(DumpDocument(t.doc()), before);
  FormatBrush() = TFormatBrush();
}

TEST_F(FontCommandsTest, FontNameNotInstalledIsUsedOnlyWhenConfirmed) {
  platform::TScriptedPrompts prompts;
  OptionalMessageAnswers().fill(0);
  Select(0, 4);
  const std::string before = DumpDocument(t.doc());
  const std::u16string missing = u"Face Nobody Installed";
  prompts.PushChoice("No");
  ExecuteVarCommand(kCommandFontName, &missing);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("The \"Face Nobody Installed\" font is unavailable on this system. Use this "
                                         "font anyway?"),
            std::string::npos);
  EXPECT_EQ(DumpDocument(t.doc()), before);

  prompts.PushChoice("Yes");
  ExecuteVarCommand(kCommandFontName, &missing);
  const TRegFont* face = FontManager().FindFont(missing);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(PropAt(cpFont, 1), static_cast<int32_t>(face->Handle));
  EXPECT_EQ(PropAt(cpFont, 4), static_cast<int32_t>(face->Handle));

  // An empty name where the selection has one font.
  const std::u16string empty;
  const std::string formatted = DumpDocument(t.doc());
  ExecuteVarCommand(kCommandFontName, &empty);
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[2].text, "This value cannot be blank.");
  EXPECT_EQ(DumpDocument(t.doc()), formatted);
}

TEST_F(FontCommandsTest, SaveNeedsAModifiedOrNewDocument) {
  TCommandManager& manager = CommandManager();
  t.doc().SetModified(false);
  EXPECT_FALSE(manager.IsEnabled(kCommandSave));
  EXPECT_EQ(manager.GetDisabledReason(), "the active document doesn't require saving");
  t.doc().saveState.isNew = true;
  EXPECT_TRUE(manager.IsEnabled(kCommandSave));
  t.doc().saveState.isNew = false;
  t.doc().SetModified(true);
  EXPECT_TRUE(manager.IsEnabled(kCommandSave));
  EXPECT_TRUE(manager.IsEnabled(kCommandSaveAs));
  hooks.active = nullptr;
  EXPECT_FALSE(manager.IsEnabled(kCommandSave));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no active document");
}

}  // namespace
