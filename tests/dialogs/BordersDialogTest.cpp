/*
 * Drives the real border forms with synthetic mouse events, and the two Show... functions with
 * scripted prompt answers in place of a user. The fixture replaces the program's tick source with
 * its own counter, so a long press is made by moving that counter on between press and release and
 * no test has to wait. The border clipboard is shared program state and is cleared on both sides
 * of each test. Form tests look child widgets up by object name and then compare the widgets with
 * what the form's model holds.
 */
#include "dialogs/BordersDialog.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "base/Colors.h"
#include "controls/ValidCmp.h"
#include "controls/ColorPalComboBox.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;

class BordersDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BorderClipboard() = TBorderClipboard();
    // The lambda reads m_tick through this, so it must not stay installed once the fixture is
    // gone. TearDown puts the earlier source back.
    m_previousTicks = platform::SetTickSource([this] { return m_tick; });
  }
  void TearDown() override {
    platform::SetTickSource(m_previousTicks);
    BorderClipboard() = TBorderClipboard();
  }

  // Presses on the middle of a border's hit rectangle, holds for the time, releases.
  void ClickBorder(TBorderForm& form, int border, uint32_t holdMs = 50) {
    // The target point comes from the model's hit rectangles, so the click follows the layout. The
    // move before the press lets the form see the pointer on that border first.
    QWidget* preview = form.findChild<QWidget*>(QStringLiteral("PaintBox"));
    const platform::TRect& r = form.Model().HitRects()[static_cast<size_t>(border)];
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseMove(preview, at);
    QTest::mousePress(preview, Qt::LeftButton, {}, at);
    // Time passes here, between press and release. The default 50 counts as a click, while the
    // 1001 used below counts as a long press.
    m_tick += holdMs;
    QTest::mouseRelease(preview, Qt::LeftButton, {}, at);
  }

  uint32_t m_tick = 5000;
  platform::TTickSource m_previousTicks;
};

}  // namespace

TEST_F(BordersDialogTest, ClicksOnThePreviewApplyTheChosenBorderAndALongPressPicksItUp) {
  TBorderForm form(kUnsetBorderSet, kMixedShading, 0);
  form.show();
  auto* spaceBtn = form.findChild<QPushButton*>(QStringLiteral("SpaceBtn"));
  EXPECT_FALSE(spaceBtn->isEnabled()) << "mixed borders";
  // One click on the right side of an all-mixed set gives all its borders the single style. With
  // nothing mixed any more, the spacing button opens up.
  ClickBorder(form, bsRight);
  for (const TBorder& border : form.Model().Set().borders) EXPECT_EQ(border.style, kBorderStyleSingle);
  EXPECT_TRUE(spaceBtn->isEnabled());

  auto* widthBox = form.findChild<platform::ui::TComboBox*>(QStringLiteral("BorderWidthCmbBx"));
  auto* colorBox = form.findChild<TColorPalComboBox*>(QStringLiteral("BorderColorCmbBx"));
  // Width and colour chosen in the model change no border by themselves. The next click on the top
  // border applies them.
  form.Model().ChooseWidth(60);
  form.Model().ChooseColor(kRed);
  ClickBorder(form, bsTop);
  EXPECT_EQ(form.Model().Set().borders[bsTop], (TBorder{60, 1, kRed, 80}));
  // Choices unlike the top border are set first, so the test can tell the two outcomes apart: a
  // click would write 10 and the automatic colour, a long press must bring 60 and red back into
  // the boxes.
  form.Model().ChooseWidth(10);
  form.Model().ChooseColor(kColorAuto);
  ClickBorder(form, bsTop, 1001);
  EXPECT_EQ(form.Model().Set().borders[bsTop], (TBorder{60, 1, kRed, 80})) << "picked up, not changed";
  EXPECT_EQ(widthBox->ItemObject(widthBox->ItemIndex()), 60);
  EXPECT_EQ(colorBox->Color(), kRed);
}

TEST_F(BordersDialogTest, ThePreviewMenuFollowsTheHotBorderAndTheClipboard) {
  TBorderSet set;
  InitBorderSet(set);
  // The width of 20 is in twentieths of a point, which is why the tooltip further down reads "1
  // pt".
  set.borders[bsLeft] = {20, 1, kRed, 80};
  TBorderForm form(InternBorderSet(set), kColorAuto, 0);
  form.show();
  QWidget* preview = form.findChild<QWidget*>(QStringLiteral("PaintBox"));
  // A point near the preview's corner, off the borders, so that there is no hot border.
  QTest::mouseMove(preview, QPoint(2, 2));
  QList<QAction*> items = form.PreviewMenu().actions();
  EXPECT_FALSE(items[0]->isEnabled()) << "no hot border to copy";
  EXPECT_TRUE(items[1]->isEnabled());
  EXPECT_FALSE(items[3]->isEnabled());
  EXPECT_FALSE(items[4]->isEnabled());
  const platform::TRect& left = form.Model().HitRects()[bsLeft];
  QTest::mouseMove(preview, QPoint(left.left + 4, (left.top + left.bottom) / 2));
  EXPECT_EQ(preview->toolTip(), QStringLiteral("Width: 1 pt\nColor: ") + QString::fromStdString(GetColorName(kRed)));
  // The actions are fetched from PreviewMenu() again after the pointer moves, and once more after
  // the copy, because their enabled state depends on both.
  items = form.PreviewMenu().actions();
  EXPECT_TRUE(items[0]->isEnabled());
  items[0]->trigger();
  EXPECT_TRUE(form.PreviewMenu().actions()[3]->isEnabled()) << "one border copied, pointer on a border";
}

TEST_F(BordersDialogTest, BadSpacingsWarnAndKeepBorderSpacingOpen) {
  struct TCase {
    const char* typed;
    bool valid;
  };
  // The accepted range ends at 31 points: 31 passes, 31.5 and -1 do not. Fractions as such are
  // fine, as 4.25 shows.
  const TCase cases[] = {{"abc", false}, {"31.5", false}, {"-1", false}, {"31", true}, {"4.25", true}};
  for (const TCase& c : cases) {
    // A new prompt script for each case, so Asked() counts the warnings of this case alone.
    platform::TScriptedPrompts prompts;
    TBorderSpaceForm form({80, 80, 80, 80});
    EXPECT_EQ(form.Edit(0).text().remove(' '), QStringLiteral("4pt")) << "80 twips are 4 points";
    form.Edit(2).setText(QString::fromUtf8(c.typed));
    form.ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), c.valid ? kModalOk : kModalNone) << c.typed;
    EXPECT_EQ(prompts.Asked().size(), c.valid ? 0u : 1u) << c.typed;
  }
  TBorderSpaceForm form({80, 0, 620, 15});
  form.Edit(1).setText(QStringLiteral("4.25"));
  // 4.25 points times 20 are 85 twips. The three fields left alone return exactly what they were
  // given, 15 twips (0.75 points) included.
  EXPECT_EQ(form.Spacings(), (std::array<int32_t, 4>{80, 85, 620, 15}));
}

TEST_F(BordersDialogTest, ScriptedAnswersWriteIndexAndShadingOrNothing) {
  platform::TScriptedPrompts prompts;
  int32_t index = 3;
  uint32_t shading = kColorAuto;
  // The scripted answer is the border index, a space and the shading, both in decimal.
  prompts.Push({0, false, "7 255"});
  EXPECT_TRUE(ShowBordersDialog(index, shading, 0));
  EXPECT_EQ(prompts.Asked()[0].caption, "Paragraph Borders & Shading");
  // The proposal has the same form as the answer. 4278190080 is 0xFF000000, the automatic colour.
  EXPECT_EQ(prompts.Asked()[0].value, "3 4278190080");
  EXPECT_EQ(index, 7);
  EXPECT_EQ(shading, 255u);
  // In turn: a missing shading, an index that is no number, an index too large, and one number too
  // many.
  for (const char* malformed : {"7", "x 1", "70000 0", "1 2 3"}) {
    prompts.Push({0, false, malformed});
    EXPECT_FALSE(ShowBordersDialog(index, shading, 0)) << malformed;
  }
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ShowBordersDialog(index, shading, 0));
  EXPECT_EQ(index, 7);

  std::array<int32_t, 4> spacings{1, 2, 3, 4};
  // 621 twips is one over 31 points (620), so a single bad side refuses the whole answer.
  prompts.Push({0, false, "10 20 30 621"});
  EXPECT_FALSE(ShowBorderSpacingDialog(spacings));
  prompts.Push({0, false, "10 20 30 40"});
  EXPECT_TRUE(ShowBorderSpacingDialog(spacings));
  EXPECT_EQ(spacings, (std::array<int32_t, 4>{10, 20, 30, 40}));
}
