// Font commands as a user gives them in the real main window: a selected word goes superscript,
// subscript and back to normal by the hot keys, strikeout by its chord and bold on and off; the
// keys of the tool band's font and size boxes wait for boxes that work.

#include <QTest>
#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "commands/Command.h"
#include "commands/ToolBandBoxes.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "platform/ui/ComboBox.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class FontKeysTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    ShowWindow();
    SetToolBandSource([this] { return &form->CommandBand(); });
    doc = &Open("word.rtf");
  }
  void TearDown() override {
    SetToolBandSource(nullptr);
    TMainWindowFixture::TearDown();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(DocFormOf(*doc)->Widget(), key, modifiers);
    uitest::RunEventLoop(10);
  }
  // The property at the end of the selected word and past the selection's start.
  int32_t PropOfWord(int prop) {
    TCharProps props{};
    CharAttrsAt(*doc, doc->Selection().GetRange(0).end, props);
    return props[prop];
  }

  TDoc* doc = nullptr;
};

TEST_F(FontKeysTest, SuperscriptSubscriptAndBackByTheirKeys) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_End, Qt::ShiftModifier);
  ASSERT_FALSE(doc->Selection().IsEmpty());
  struct TStep {
    Qt::KeyboardModifiers modifiers;
    int32_t position;  // 1 superscript, 2 subscript
  };
  const TStep steps[] = {{Qt::ControlModifier | Qt::ShiftModifier, 1},
                         {Qt::ControlModifier, 2},
                         {Qt::ControlModifier, 0},
                         {Qt::ControlModifier | Qt::ShiftModifier, 1},
                         {Qt::ControlModifier | Qt::ShiftModifier, 0}};
  for (const TStep& step : steps) {
    Key(Qt::Key_Equal, step.modifiers);
    EXPECT_EQ(PropOfWord(cpVerticalPosition), step.position);
  }
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(FontKeysTest, StrikeoutChordAndBoldKeyOnTheSelectedWord) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_End, Qt::ShiftModifier);
  Key(Qt::Key_K, Qt::ControlModifier);
  Key(Qt::Key_S);
  EXPECT_EQ(PropOfWord(cpStrike), 1);
  Key(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(PropOfWord(cpBold), 1);
  Key(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(PropOfWord(cpBold), 0);
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(FontKeysTest, TheFontBoxKeyDropsTheBandsFontBoxDown) {
  for (const int32_t command : {12060, 12080}) EXPECT_TRUE(CommandManager().IsEnabled(command)) << command;
  Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  uitest::RunEventLoop(50);
  EXPECT_TRUE(platform::ui::TComboBox::AnyDroppedDown());
}

}  // namespace
