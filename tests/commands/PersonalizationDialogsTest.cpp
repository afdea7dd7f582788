// Text Cursor Options and the interface colour picker: their rules headless, their widgets on
// injected ticks, and a screenshot of each.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScreen>
#include <QTest>
#include <QRadioButton>
#include <QSlider>

#include "commands/CaretOptions.h"
#include "commands/GUIColor.h"
#include "controls/ColorPalComboBox.h"
#include "controls/InterfaceColors.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/WindowTimers.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ArtifactFolder.h"

namespace {

// Colours here are 24-bit values with no alpha, and slider 0 of the palette drives the lowest
// byte.
constexpr uint32_t kWhite = 0xFFFFFF;

// A failed save is a non-fatal failure, so the checks after it still run. grab() renders the
// widget itself, so it need not be on screen.
void SaveShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().save(QString::fromStdString((testsupport::ArtifactDir() / name).string())));
}

// Ticks the test moves by hand; the window timers follow them.
class TManualTicks {
 public:
  // The lambda holds this object's address, so the clock must outlive whatever reads ticks. Tests
  // therefore declare it first, which destroys it last and puts the previous source back only
  // then.
  TManualTicks() : m_previous(platform::SetTickSource([this] { return now; })) {}
  ~TManualTicks() { platform::SetTickSource(m_previous); }
  // Moves in steps of at most 10 ms and fires due timers after each, so 25 ms runs as 10, 10 and
  // 5. One big jump would hide the intermediate times from the timers.
  void Advance(uint32_t ms) {
    for (uint32_t step = 0; step < ms; step += 10) {
      now += std::min<uint32_t>(10, ms - step);
      platform::ui::FireDueTimers();
    }
  }
  // Must stay declared before m_previous: members initialise in declaration order, so the time is
  // set before the source that reads it is installed.
  uint32_t now = 100000;

 private:
  platform::TTickSource m_previous;
};

TEST(CaretOptionsModel, WhiteCursorsAreStoredAsBlackAndTheIndicatorKeepsItsValues) {
  TTextCursorOptions options;
  options.indicator = true;
  options.indicatorSize = 6;
  TCaretOptionsModel model(options);
  model.SetInsertColor(kWhite);
  model.SetOverwriteColor(kWhite);
  model.SetIndicatorColor(kWhite);
  EXPECT_EQ(model.Options().insertColor, 0u);
  EXPECT_EQ(model.Options().overwriteColor, 0u);
  EXPECT_EQ(model.Options().indicatorColor, kWhite) << "the indicator's white is kept";
  // Switching the indicator off disables its controls but leaves the size of 6 in place for when
  // it is switched on again.
  model.SetIndicator(false);
  EXPECT_FALSE(model.IndicatorControlsEnabled());
  EXPECT_EQ(model.Options().indicatorSize, 6);

  // A blink time of 0 is replaced by 500 ms, while a nonzero one such as 530 passes through.
  EXPECT_EQ(TCaretOptionsModel::BlinkInterval(0), 500);
  EXPECT_EQ(TCaretOptionsModel::BlinkInterval(530), 530);

  TTextCursorOptions packed;
  packed.SetPackedFlags(0x0A191900);  // thickness bytes 25, indicator size 10
  // The same byte value 25 comes out as 0 for insert and 5 for overwrite, so the two fields do not
  // share one replacement value.
  EXPECT_EQ(packed.insertThickness, 0);
  EXPECT_EQ(packed.overwriteThickness, 5);
  EXPECT_EQ(packed.indicatorSize, 1);
}

TEST(CaretOptionsDialog, TheIndicatorBoxEnablesItsControlsThePreviewBlinksAndCancelLeavesTheRecord) {
  TManualTicks ticks;
  TTextCursorOptions options;
  options.indicator = true;
  options.indicatorSize = 4;
  TCaretOptionsModel model(options);
  {
    // The inner block destroys this form before the cancel check below opens the dialog again.
    TCaretOptForm form(model);
    form.show();
    EXPECT_TRUE(form.IndicatorSize().isEnabled());
    form.IndicatorCheck().click();
    EXPECT_FALSE(model.Options().indicator);
    EXPECT_FALSE(form.IndicatorSize().isEnabled());
    EXPECT_FALSE(form.IndicatorColorBox().isEnabled());
    EXPECT_EQ(form.IndicatorSize().value(), 4) << "the size is kept";
    form.IndicatorCheck().click();
    form.InsertThicknessBox().setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the test
    // emits it itself.
    emit form.InsertThicknessBox().activated(3);
    EXPECT_EQ(model.Options().insertThickness, 3);

    const int interval = TCaretOptionsModel::BlinkInterval(platform::ui::CaretBlinkTime());
    const bool phase = model.BlinkPhase();
    // Stops one 10 ms step short of the interval, so the phase must still be unchanged; the next
    // step completes it.
    ticks.Advance(static_cast<uint32_t>(interval) - 10);
    EXPECT_EQ(model.BlinkPhase(), phase);
    ticks.Advance(10);
    EXPECT_NE(model.BlinkPhase(), phase) << "blinks at the blink time";
    // Forces the on phase, so the screenshot does not depend on which phase the blink started in.
    if (!model.BlinkPhase()) model.Blink();
    form.Preview().repaint();
    SaveShot(form, "text-cursor-options.png");
  }
  platform::TScriptedPrompts prompts;
  TTextCursorOptions record;
  record.insertThickness = 7;
  // The answer is queued first because ShowCaretOptions returns only once the prompt has been
  // answered.
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ShowCaretOptions(record));
  EXPECT_EQ(record.insertThickness, 7);
  EXPECT_EQ(prompts.Asked().at(0).caption, "Text Cursor Options");
}

// The main colour in a field, with every apply counted.
struct TColorField {
  uint32_t color = kWhite;
  int applied = 0;
  // The three callbacks read, write and apply. They capture the field's address, so it has to
  // outlive the model or combo using them. Counting applies apart from writes lets tests tell the
  // two moments apart.
  TGUIColorAccess Access() {
    return {[this] { return color; }, [this](uint32_t c) { color = c; }, [this] { ++applied; }};
  }
};

TEST(GUIColorModel, LightAndDarkRememberTheirLastColoursAndPresetsSetTheSliders) {
  TColorField field;
  TGUIColorPalModel model(field.Access());
  model.ChooseDark();
  EXPECT_EQ(field.color, 0u) << "black the first time";
  EXPECT_TRUE(model.Dark());
  model.ChooseLight();
  EXPECT_EQ(field.color, kWhite);
  // Picked while light is active, so this becomes the light colour that ChooseLight restores after
  // the dark spell.
  model.ChooseSwatch(0xFFD0D0);
  model.ChooseDark();
  model.ChooseSwatch(0x483048);
  EXPECT_TRUE(model.Dark());
  EXPECT_EQ(model.SliderMin(), -80);
  EXPECT_EQ(model.SliderMax(), -32);
  // Positions are the negated channel values: 0x48, 0x30 and 0x48 give -72, -48 and -72, inside
  // the dark range of -80 to -32.
  EXPECT_EQ(model.SliderPositions(), (std::array<int, 3>{-0x48, -0x30, -0x48}));
  model.ChooseLight();
  EXPECT_EQ(field.color, 0xFFD0D0u) << "back to the last light colour";
  EXPECT_EQ(model.SliderMin(), -255);
  model.ChooseDark();
  EXPECT_EQ(field.color, 0x483048u);
  EXPECT_EQ(TintForBackground(0x483048), BarColorsFor(0x483048).barBackground);
  EXPECT_EQ(TintForBackground(0xFFD0D0), 0xFFD0D0u);
}

TEST(GUIColorModel, ASliderAppliesTwoHundredMsAfterItsLastMoveASwatchAtTheNextTick) {
  TColorField field;
  TGUIColorPalModel model(field.Access());
  int changes = 0;
  model.OnApplied = [&changes] { ++changes; };
  model.MoveSlider(0, -200, 1000);
  EXPECT_EQ(field.color & 0xFF, 200u) << "written at once";
  EXPECT_FALSE(model.Tick(1100));
  // A second move restarts the wait: 1340 is 340 ms after the first move but only 190 after this
  // one, so nothing applies until 1360, at 210 ms.
  model.MoveSlider(0, -190, 1150);
  EXPECT_FALSE(model.Tick(1340));
  EXPECT_FALSE(model.Tick(1350)) << "200 ms are not more than 200";
  EXPECT_TRUE(model.Tick(1360));
  EXPECT_EQ(field.applied, 1);
  EXPECT_EQ(changes, 1);
  model.ChooseSwatch(0xD0FFD0);
  EXPECT_TRUE(model.Tick(1361));
  EXPECT_FALSE(model.Tick(1371)) << "nothing pending";
  model.ChooseSwatch(0xD0FFD0);
  EXPECT_FALSE(model.Pending()) << "the same colour changes nothing";
  model.MoveSlider(1, -170, 2000);
  model.Flush();
  // The three applies are the slider at 1360, the first swatch at 1361 and this flush, which does
  // not wait out the 200 ms.
  EXPECT_EQ(field.applied, 3) << "a pending change applies when the palette goes";
}

TEST(GUIColorPalette, WidgetsFollowTheModelOnInjectedTicksAndThePreviewChangesNothing) {
  TManualTicks ticks;
  TColorField field;
  TGUIColorPalComboBox combo(nullptr, field.Access());
  combo.setGeometry(0, 0, 150, 26);
  TGUIColorPal& palette = combo.PaletteForm().Palette();
  palette.UpdateControls();
  // Calls the handler directly with the swatch as its own sender, so no mouse event or visible
  // window is needed.
  palette.Swatch(9).OnClick(palette.Swatch(9));
  EXPECT_EQ(field.color, TGUIColorPalModel::kDarkPresets[2]);
  EXPECT_TRUE(palette.DarkButton().isChecked());
  EXPECT_EQ(palette.Slider(0).Min(), -80);
  // The click has already written the colour, but applying waits for the timer, which cannot fire
  // until the manual clock moves.
  EXPECT_EQ(field.applied, 0);
  ticks.Advance(10);
  EXPECT_EQ(field.applied, 1) << "at the next 10-ms tick";
  EXPECT_FALSE(palette.Preview().OnClick) << "the preview takes no clicks";
  SaveShot(palette, "gui-color-palette.png");
}

// The palette drops below its box, or above it where the work area ends too soon, and goes away
// on Esc (the focus moving on is shown on a real display).
TEST(GUIColorPalette, ThePaletteOpensBelowItsBoxOrAboveNearTheFootAndHidesOnEsc) {
  TColorField field;
  QWidget window;
  window.resize(300, 80);
  // The window owns the combo and is declared after the field, so both are gone before the field
  // the callbacks point to.
  auto* combo = new TGUIColorPalComboBox(&window, field.Access());
  combo->setGeometry(10, 10, 150, 26);
  ASSERT_TRUE(uitest::ShowAndWait(&window));
  window.activateWindow();
  TGUIColorPalForm& palette = combo->PaletteForm();
  const QRect room = window.screen()->availableGeometry();

  struct TCase {
    const char* name;
    int windowTop;
    bool below;
  };
  // At the foot, the box ends at least 36 pixels below the window's top, leaving roughly 24 pixels
  // or fewer under it, too little for the palette.
  const TCase cases[] = {{"room below", room.top() + 20, true}, {"at the work area's foot", room.bottom() - 60, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    window.move(room.left() + 20, c.windowTop);
    // Lets the move take effect before the drop-down and mapToGlobal rely on the window's
    // position.
    uitest::RunEventLoop(20);
    combo->DropDown();
    ASSERT_TRUE(palette.isVisible());
    const QPoint boxTop = combo->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(palette.x(), boxTop.x());
    // Below, the palette's top meets the box's lower edge; above, it is raised by its own height
    // so that its foot meets the box's top.
    EXPECT_EQ(palette.y(), c.below ? boxTop.y() + combo->height() : boxTop.y() - palette.height());
    // The key goes to the combo, not to the palette, so the box must handle Esc while its palette
    // is open.
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(palette.isVisible()) << "Esc";
  }
}

}  // namespace
