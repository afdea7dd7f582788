/*
 * Drives the tab dialogs through their real widgets and through scripted prompts. Child finds a
 * control by its object name, a click or a typed text sets off the form's handling, and the
 * outcome is read from the form's model, its modal result or the prompts asked. ShowTabsDialog and
 * ShowTabPositionDialog are answered with text records. Answers have to be queued before the call
 * that asks, since the question is answered while that call runs.
 */
#include "dialogs/TabsDialog.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "base/MeasureUnits.h"
#include "controls/ValidCmp.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"

namespace {

class TabsDialogTest : public ::testing::Test {
 protected:
  // The unit is state outside the fixture, and the expected list text and the range cases count on
  // inches, so it is set before each test.
  void SetUp() override { SetMeasurementUnit(TMeasureUnit::Inches); }

  static int Intern(std::initializer_list<uint32_t> stops) {
    TTabTable table;
    for (const uint32_t packed : stops) table.AddPackedTabStop(packed);
    return TabManager().InternTable(table);
  }
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromUtf8(name));
  }
  static void Type(TValEdit& edit, const char* text) { edit.setText(QString::fromUtf8(text)); }
};

}  // namespace

TEST_F(TabsDialogTest, AddAsksForAPositionAndTheListShowsItInTheUnit) {
  platform::TScriptedPrompts prompts;
  TEditTabsForm form({720, 0, 0}, kNoTabSelection, false);
  auto* list = Child<platform::ui::TListBox>(form, "TabStopLstBx");
  EXPECT_FALSE(Child<QPushButton>(form, "EditTabStopBtn")->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(form, "LeftAlignRadBtn")->isEnabled());
  prompts.Push({0, false, "1440"});
  form.AddTabStopBtnClick();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Tab position");
  EXPECT_EQ(prompts.Asked()[0].value, "") << "an empty box";
  ASSERT_EQ(list->Count(), 1);
  // 1440 twips are one inch. Blanks are removed so that the check does not depend on the spacing
  // before the unit mark.
  EXPECT_EQ(QString::fromStdString(list->ItemText(0)).remove(' '), QStringLiteral("1\"")) << list->ItemText(0);
  EXPECT_TRUE(Child<QRadioButton>(form, "LeftAlignRadBtn")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(form, "NoneLeaderRadBtn")->isChecked());

  Child<QRadioButton>(form, "BarAlignRadBtn")->click();
  EXPECT_FALSE(Child<QRadioButton>(form, "DotsLeaderRadBtn")->isEnabled()) << "a bar has no leader";
  EXPECT_EQ(UnpackTabStop(form.Model().Table()[0]).alignment, TTabAlign::Bar);
}

TEST_F(TabsDialogTest, AFullTableSaysSoWithoutAskingForAPosition) {
  TTabTable full;
  for (int i = 0; i < kMaxTabStops; ++i) full.AddTabStop(100 * (i + 1), TTabAlign::Left, TTabLeader::None);
  TEditTabsForm form({720, TabManager().InternTable(full), 0}, kNoTabSelection, false);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  form.AddTabStopBtnClick();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Too many tab stops.");
  EXPECT_EQ(form.Model().Table().Count(), kMaxTabStops);
}

TEST_F(TabsDialogTest, BadNumbersWarnAndKeepTheDialogsOpen) {
  struct TCase {
    const char* typed;
    std::string warning;
  };
  const TCase cases[] = {
      {"abc", "The specified number is invalid."},
      {"30", "The number must be between"},
      {"0.001", "The number must be between"},
  };
  // Each case types the same text into the default width box and the position box and expects one
  // warning from each. In inches, 30 is 43200 twips and too large, while 0.001 is about 1.44 twips
  // and too small.
  for (const TCase& c : cases) {
    platform::TScriptedPrompts prompts;
    TEditTabsForm tabs({720, 0, 0}, kNoTabSelection, false);
    Type(*Child<TUpDownEdit>(tabs, "DefTabStopUpDnEdt"), c.typed);
    tabs.ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_EQ(tabs.result(), kModalNone) << c.typed;
    TEditTabStopForm position(kUnsetProp);
    Type(position.Edit(), c.typed);
    position.ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_EQ(position.result(), kModalNone) << c.typed;
    ASSERT_EQ(prompts.Asked().size(), 2u) << c.typed;
    // rfind with start 0 tests for a prefix, so a message may go on after the words compared here.
    for (const platform::TPrompt& asked : prompts.Asked()) EXPECT_EQ(asked.text.rfind(c.warning, 0), 0u) << asked.text;
  }
  TEditTabsForm hidden({720, 0, 0}, kNoTabSelection, true);
  Type(*Child<TUpDownEdit>(hidden, "DefTabStopUpDnEdt"), "abc");
  hidden.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(hidden.result(), kModalOk) << "a hidden box is not checked";
}

TEST_F(TabsDialogTest, ScriptedAnswersInternTheTableAndHiddenBoxesKeepTheWidth) {
  const int table = Intern({PackTabStop(720, TTabAlign::Right, TTabLeader::Dots)});
  platform::TScriptedPrompts prompts;
  // The answer is the default width, a bar, then position, alignment and leader: 2880,1,2 is a
  // centred stop with hyphens at 2880. The 360 is not taken over, as the box is hidden.
  prompts.Push({0, false, "360|2880,1,2"});
  TTabSettings settings{720, table, 9};
  EXPECT_TRUE(ShowTabsDialog(settings, kNoTabSelection, true));
  EXPECT_EQ(prompts.Asked()[0].value, "720|720,2,1");
  EXPECT_EQ(settings.defaultTabWidth, 720) << "the width passed in";
  EXPECT_EQ(settings.tabTable, Intern({PackTabStop(2880, TTabAlign::Center, TTabLeader::Hyphens)}));
  EXPECT_EQ(settings.carried, 9);

  prompts.Push({0, false, "360|"});
  EXPECT_TRUE(ShowTabsDialog(settings, kNoTabSelection, false));
  EXPECT_EQ(settings.defaultTabWidth, 360);
  EXPECT_EQ(settings.tabTable, 0);

  // These records fail on a width that is no number, an alignment out of range, a stop with two
  // fields and a missing bar. The width check after the loop confirms that refused answers leave
  // 360 in place.
  for (const char* malformed : {"x|1,0,0", "360|1,9,0", "360|1,0", "360"}) {
    prompts.Push({0, false, malformed});
    EXPECT_FALSE(ShowTabsDialog(settings, kNoTabSelection, false)) << malformed;
  }
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ShowTabsDialog(settings, kNoTabSelection, false));
  EXPECT_EQ(settings.defaultTabWidth, 360);

  int32_t position = 500;
  prompts.Push({0, false, "3"});
  EXPECT_TRUE(ShowTabPositionDialog(position));
  EXPECT_EQ(position, kMinTabPosition);
}
