// The colour palette: its buttons and size for the palette, the special buttons and the chosen
// colour; adding the custom colour; "More Colors..." and "Customize Colors" answered through the
// prompt seam; the combo box and its pop-up.

#include "controls/ColorPal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/ColorPalette.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "controls/ColorPalComboBox.h"
#include "controls/ColorPalForm.h"
#include "controls/CommandBarHooks.h"
#include "controls/EditColPalForm.h"
#include "platform/ui/ListBox.h"
#include "platform/UserPrompt.h"
#include "tests/support/ArtifactFolder.h"

namespace {

// Colour hot keys: Ctrl+R gives red through Font color.
class TColorKeyHooks final : public TNullCommandBarHooks {
 public:
  // Installs itself and keeps the hooks it replaced for the destructor to put back, so the
  // object's lifetime is the span in which they apply.
  TColorKeyHooks() : m_previous(SetCommandBarHooks(this)) {}
  ~TColorKeyHooks() override { SetCommandBarHooks(m_previous); }
  // Colours carry blue in the high byte and red in the low one, so 0x0000FF is red. An empty text
  // stands for no hot key.
  std::string ColorHotKeyText(int32_t command, uint32_t color) override {
    if (command == 705 && color == 0x0000FF) return "Ctrl+R";
    if (command == 705 && color == kPaletteAutomatic) return "Ctrl+Space";
    return {};
  }

 private:
  TCommandBarHooks* m_previous;
};

// Answers "Customize Colors" by working its form as given, then pressing OK or Cancel.
class TCustomizeDriver final : public platform::TPromptHandler {
 public:
  // Takes over the prompts for as long as the object lives; the tests hold it in a block of its
  // own so that the earlier handler returns right after the click.
  TCustomizeDriver(std::function<void(TEditColPalFrm&)> work, bool ok)
      : m_work(std::move(work)), m_ok(ok), m_previous(platform::SetPromptHandler(this)) {}
  ~TCustomizeDriver() override { platform::SetPromptHandler(m_previous); }
  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
    platform::TPromptAnswer answer;
    // A prompt with another caption gets the default answer, and the form work is not run.
    if (prompt.caption != "Customize Colors") return answer;
    // The form already exists while its prompt is being answered, so it is found among the
    // top-level windows and worked through its real controls.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TEditColPalFrm*>(window)) m_work(*form);
    // Choice 0 is OK and 1 is Cancel.
    answer.choice = m_ok ? 0 : 1;
    return answer;
  }

 private:
  std::function<void(TEditColPalFrm&)> m_work;
  bool m_ok;
  platform::TPromptHandler* m_previous;
};

class ColorPalTest : public ::testing::Test {
 protected:
  ColorPalTest() {
    palette.OnSelect = [this] { ++selected; };
    palette.OnPaletteChanged = [this] { ++paletteChanged; };
    palette.SpecialCaption[0] = "Auto";
  }
  // Runs before the members are destroyed, so the earlier records are back in place before
  // m_records goes.
  ~ColorPalTest() override { SetOptionRecords(m_previous); }

  int Count(TColorPalButtonKind kind) const {
    int n = 0;
    for (const TColorPalButton* button : palette.Buttons()) n += button->Kind() == kind ? 1 : 0;
    return n;
  }
  // Returns all pressed buttons in button order, so a comparison with one colour also fails when a
  // second button is pressed.
  std::vector<uint32_t> Pressed() const {
    std::vector<uint32_t> pressed;
    for (const TColorPalButton* button : palette.Buttons())
      if (button->Pressed()) pressed.push_back(button->Color());
    return pressed;
  }
  // Null when no button has both the kind and the colour. The callers use the result directly, so
  // they have to build a palette that contains it first.
  TColorPalButton* ButtonOf(TColorPalButtonKind kind, uint32_t color) const {
    for (TColorPalButton* button : palette.Buttons())
      if (button->Kind() == kind && button->Color() == color) return button;
    return nullptr;
  }

  TOptionRecords m_records;
  // The order of these members matters: the records must exist before they are installed, and both
  // they and the hot key hooks must be in place before the palette below is constructed.
  TOptionRecords* m_previous = SetOptionRecords(&m_records);
  TColorKeyHooks keys;
  TColorPal palette;
  int selected = 0;
  int paletteChanged = 0;
};

TEST_F(ColorPalTest, TheButtonsAndTheSizeFollowThePaletteAndTheChosenColour) {
  // The side of one swatch, scaled to the UI font. The expected sizes are written in terms of it,
  // so they hold for other font sizes too.
  const int c = ScaleToUIFont(21);
  struct TCase {
    const char* what;
    std::vector<uint32_t> palette;
    int specials;
    uint32_t selColor;
    int width;
    int height;
    bool custom;
    std::vector<uint32_t> pressed;
  };
  const std::vector<uint32_t> builtIn = DefaultPaletteColors();
  // The width is eight swatches and a margin of 7 on either side. The height adds c + 4 for each
  // special button, c for each row of eight, c + 4 for the bottom buttons and 14 for the margins.
  // 72 colours make nine rows, so 9c + (c + 4) + 14 = 10c + 18; nine colours make two rows, hence
  // 3c + 18. The custom row adds c and a gap of 2c / 3.
  const TCase cases[] = {
      {"72 colours, one special button, nothing chosen", builtIn, 1, kPaletteNoColor, 8 * c + 14,
       (c + 4) + 10 * c + 18, false, {}},
      {"a palette colour presses its swatch", builtIn, 1, 0x008000, 8 * c + 14, (c + 4) + 10 * c + 18, false,
       {0x008000}},
      {"the special colour presses the special button", builtIn, 1, kPaletteAutomatic, 8 * c + 14,
       (c + 4) + 10 * c + 18, false, {kPaletteAutomatic}},
      {"a colour outside the palette shows the custom row", builtIn, 1, 0x123456, 8 * c + 14,
       (c + 4) + 2 * c / 3 + 11 * c + 18, true, {0x123456}},
      {"two special buttons, nine colours", std::vector<uint32_t>(builtIn.begin(), builtIn.begin() + 9), 2,
       kPaletteNoColor, 8 * c + 14, 2 * (c + 4) + 3 * c + 18, false, {}},
      {"an emptied palette: the special button and the two buttons", {}, 1, kPaletteNoColor, 8 * c + 14,
       (c + 4) + c + 18, false, {}},
      {"no special button", builtIn, 0, kPaletteNoColor, 8 * c + 14, 10 * c + 18, false, {}},
  };
  for (const TCase& k : cases) {
    // The colours, the visible special buttons and the chosen colour are inputs that take effect
    // in BuildButtons, so they are set first.
    SetPaletteColors(k.palette);
    palette.SpecialVisible = {k.specials > 0, k.specials > 1};
    palette.SelColor = k.selColor;
    palette.BuildButtons();
    EXPECT_EQ(palette.width(), k.width) << k.what;
    EXPECT_EQ(palette.height(), k.height) << k.what;
    EXPECT_EQ(palette.CustomShown(), k.custom) << k.what;
    EXPECT_EQ(Count(TColorPalButtonKind::Special), k.specials) << k.what;
    EXPECT_EQ(Count(TColorPalButtonKind::Swatch), static_cast<int>(k.palette.size())) << k.what;
    EXPECT_EQ(Count(TColorPalButtonKind::AddToPalette), k.custom ? 1 : 0) << k.what;
    // The palette itself is not shown here, so isVisible would be false either way; isVisibleTo
    // tells whether the label would appear with it.
    EXPECT_EQ(palette.CustomLabel()->isVisibleTo(&palette), k.custom) << k.what;
    EXPECT_EQ(Pressed(), k.pressed) << k.what;
    // The bottom buttons are placed from the lower edge: a margin of 7, then their own height of c
    // + 4.
    EXPECT_EQ(palette.MoreColorsButton()->geometry(), QRect(7, k.height - 7 - (c + 4), 4 * c, c + 4)) << k.what;
    EXPECT_EQ(palette.CustomizeButton()->geometry().left(), 7 + 4 * c) << k.what;
  }
  EXPECT_EQ(palette.CustomLabel()->text(), "Custom color:");
}

TEST_F(ColorPalTest, SwatchesLieInRowsOfEightAndTheCustomColourBelowThem) {
  const int c = ScaleToUIFont(21);
  SetPaletteColors(std::vector<uint32_t>(DefaultPaletteColors().begin(), DefaultPaletteColors().begin() + 10));
  palette.SelColor = 0x123456;
  palette.BuildButtons();
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Special, kPaletteAutomatic)->geometry(), QRect(7, 7, 8 * c, c + 4));
  // Index 9 is the second swatch of the second row: one cell in from the left margin, and one row
  // below the special button.
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Swatch, DefaultPaletteColors()[9])->geometry(),
            QRect(7 + c, 7 + (c + 4) + c, c, c));
  const QRect custom = ButtonOf(TColorPalButtonKind::Custom, 0x123456)->geometry();
  // Ten colours take two rows, and the custom colour starts half a swatch below them.
  EXPECT_EQ(custom.top(), 7 + (c + 4) + 2 * c + c / 2);
  EXPECT_EQ((custom.left() - 7) % c, 0) << "the custom colour stands on the grid";
  // The label's width depends on the font, so the exact column is left open: it has to lie on the
  // grid and clear of the label.
  EXPECT_GT(custom.left(), palette.CustomLabel()->geometry().right());
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::AddToPalette, 0)->geometry(), custom.translated(c, 0));
}

TEST_F(ColorPalTest, HintsNameTheColourWithItsHotKey) {
  // The hints are made while the buttons are built, so a new command needs another BuildButtons,
  // as further down.
  palette.CommandId = 705;
  palette.SelColor = kPaletteNoColor;
  palette.BuildButtons();
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Swatch, 0x0000FF)->toolTip(), "Red (Ctrl+R)");
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Swatch, 0x008000)->toolTip(), "Green");
  // The special button already shows its caption, so its hint is the bare hot key, and it is empty
  // when there is none.
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Special, kPaletteAutomatic)->toolTip(), "Ctrl+Space");
  palette.CommandId = 704;
  palette.BuildButtons();
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Swatch, 0x0000FF)->toolTip(), "Red") << "highlight has no such key";
  EXPECT_EQ(ButtonOf(TColorPalButtonKind::Special, kPaletteAutomatic)->toolTip(), "");
}

TEST_F(ColorPalTest, ClicksChooseAndTheAddButtonAppendsWithoutChoosing) {
  palette.SelColor = kPaletteNoColor;
  palette.BuildButtons();
  ButtonOf(TColorPalButtonKind::Swatch, 0x008000)->Click();
  EXPECT_EQ(palette.SelColor, 0x008000u);
  EXPECT_EQ(selected, 1);
  // The click moves the pressed state by itself; the test does not rebuild the buttons here.
  EXPECT_EQ(Pressed(), std::vector<uint32_t>{0x008000});

  palette.SelColor = 0x123456;
  palette.BuildButtons();
  ButtonOf(TColorPalButtonKind::AddToPalette, 0)->Click();
  EXPECT_EQ(PaletteColors().back(), 0x123456u);
  // 72 built-in colours, the automatic entry that PaletteColorsWithoutAutomatic leaves out, and
  // the new one.
  EXPECT_EQ(PaletteColors().size(), 74u);
  EXPECT_FALSE(palette.CustomShown()) << "the colour is a pressed swatch now";
  EXPECT_TRUE(ButtonOf(TColorPalButtonKind::Swatch, 0x123456)->Pressed());
  // The count is still that of the first click; the add button reports through OnPaletteChanged
  // instead.
  EXPECT_EQ(selected, 1) << "adding chooses nothing";
  EXPECT_EQ(paletteChanged, 1);
}

TEST_F(ColorPalTest, MoreColorsShowsTheChosenColourAsTheCustomOne) {
  ColorPaletteOptions().moreColorsColor = 0x00FF00;
  palette.SelColor = kPaletteNoColor;
  palette.BuildButtons();
  int returned = 0;
  palette.OnReturnFocus = [&returned] { ++returned; };
  {
    platform::TScriptedPrompts prompts;
    // The answer is queued first, because the click asks its question at once and returns with it
    // already answered.
    prompts.PushEscape();
    palette.MoreColorsClick();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Color");
    EXPECT_EQ(prompts.Asked()[0].value, "00ff00") << "preset to the last More Colors colour";
  }
  EXPECT_EQ(returned, 1) << "the focus returns after Cancel too";
  // Cancel moves the focus back but reports no choice, so the two counters part here.
  EXPECT_EQ(selected, 0);
  {
    platform::TScriptedPrompts prompts;
    prompts.Push({.choice = 0, .optionChecked = false, .value = "123456"});
    palette.MoreColorsClick();
  }
  // The prompt's value reads red, green, blue: 12, 34, 56. The stored colour has them the other
  // way round, giving 0x563412.
  EXPECT_EQ(palette.SelColor, 0x563412u);
  EXPECT_EQ(ColorPaletteOptions().moreColorsColor, 0x563412u);
  // The colour is not in the palette, so the custom row has to appear for it to be seen as chosen.
  EXPECT_TRUE(palette.CustomShown());
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(returned, 2);
}

TEST(ColorListModel, EditsTheListAndKeepsASelection) {
  TColorListModel model({0x01, 0x02, 0x03});
  EXPECT_EQ(model.Selected(), 0);
  // A colour that is already listed is selected where it stands, here at index 1.
  model.New(0x02);
  EXPECT_EQ(model.Colors().size(), 3u) << "a listed colour is not added";
  EXPECT_EQ(model.Selected(), 1);
  model.New(0x04);
  EXPECT_EQ(model.Colors(), (std::vector<uint32_t>{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(model.Selected(), 3);
  model.Delete();
  EXPECT_EQ(model.Selected(), 2) << "deleting the last of three selects the new last";
  EXPECT_FALSE(model.CanMoveDown());
  // 0x03 changes places with 0x02, and the selection goes along with the colour that was moved,
  // from 2 to 1.
  model.MoveUp();
  EXPECT_EQ(model.Colors(), (std::vector<uint32_t>{0x01, 0x03, 0x02}));
  EXPECT_EQ(model.Selected(), 1);
  model.Select(0);
  // {1, 3, 2} becomes {3, 2}, so index 0 stays selected but now stands for 0x03.
  model.Delete();
  EXPECT_EQ(model.Selected(), 0) << "the item that took its place";
  model.RestoreDefault();
  EXPECT_EQ(model.Colors(), DefaultPaletteColors());
  EXPECT_EQ(model.Selected(), 0);
}

TEST_F(ColorPalTest, CustomizeColorsEmptiedLeavesOnlyTheButtonsAndCancelStillRebuilds) {
  palette.SelColor = kPaletteNoColor;
  int rebuilt = 0;
  // Building the buttons reports the size, so this counter shows whether the palette was rebuilt
  // even when its colours are unchanged.
  palette.OnSizeChanged = [&rebuilt] { ++rebuilt; };
  SetPaletteColors({0x01, 0x02});
  {
    // Cancel after deleting: the palette stays, yet it is rebuilt and reported changed.
    TCustomizeDriver driver([](TEditColPalFrm& form) { form.DelBtnClick(); }, false);
    palette.CustomizeClick();
  }
  EXPECT_EQ(PaletteColorsWithoutAutomatic(), (std::vector<uint32_t>{0x01, 0x02}));
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(paletteChanged, 1);

  // Set only inside the driver's work, so it stays false, and the check below fails, if the form
  // was not found.
  bool disabledWhenEmpty = false;
  {
    TCustomizeDriver driver(
        [&disabledWhenEmpty](TEditColPalFrm& form) {
          EXPECT_TRUE(form.EditBtn()->isEnabled());
          // The picture is taken before the deletions, while the list still has its two colours.
          EXPECT_TRUE(form.grab().save(
              QString::fromStdString((testsupport::ArtifactDir() / "customize-colors.png").string())));
          form.DelBtnClick();
          form.DelBtnClick();
          // With nothing left there is no current row, and each button that acts on a row must be
          // off.
          disabledWhenEmpty = !form.EditBtn()->isEnabled() && !form.DelBtn()->isEnabled() &&
                              !form.UpBtn()->isEnabled() && !form.DownBtn()->isEnabled() &&
                              form.LstBx()->currentRow() < 0;
        },
        true);
    palette.CustomizeClick();
  }
  EXPECT_TRUE(disabledWhenEmpty);
  EXPECT_EQ(PaletteText(PaletteColors()), "?");
  EXPECT_EQ(Count(TColorPalButtonKind::Swatch), 0);
  EXPECT_EQ(Count(TColorPalButtonKind::Special), 1);
  // One report from the cancelled dialog and one from this one.
  EXPECT_EQ(paletteChanged, 2);
}

TEST_F(ColorPalTest, TheComboBoxDropsThePaletteAndTakesItsChoice) {
  QWidget dialog;
  auto* box = new TColorPalComboBox(&dialog);
  box->setGeometry(10, 10, 120, 24);
  dialog.show();
  box->Palette().SpecialCaption[0] = "Auto";
  box->SetColor(kPaletteAutomatic);
  int changed = 0;
  box->OnChange = [&changed] { ++changed; };
  box->DropDown();
  TColorPalForm& popup = box->Popup();
  ASSERT_TRUE(popup.isVisible());
  // This flag is shared by the whole program and has to follow the popup in both directions, so it
  // is checked again after Esc.
  EXPECT_TRUE(PopupShowing);
  EXPECT_EQ(popup.size(), box->Palette().size());
  // The popup's top left corner lies on the lower left corner of the box, in screen coordinates.
  EXPECT_EQ(popup.pos(), box->mapToGlobal(QPoint(0, box->height())));
  // The key goes to the box and not to the popup, so the box must pass it on or act on it itself.
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(popup.isVisible()) << "Esc hides the palette";
  EXPECT_FALSE(PopupShowing);
  EXPECT_EQ(changed, 0);

  // A colour outside the palette, so that the custom row is part of the picture below.
  box->SetColor(0x123456);
  box->DropDown();
  // A picture of the open palette with its custom row, for a person to look at.
  EXPECT_TRUE(popup.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "color-palette.png").string())));
  for (TColorPalButton* button : box->Palette().Buttons())
    if (button->Color() == 0x0000FF) button->Click();
  // A choice closes the popup without a further key, and OnChange reports it once; neither
  // SetColor call was counted.
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(box->Color(), 0x0000FFu);
  EXPECT_EQ(changed, 1);
}

// The box has no items to size it by: laid out at its own size it shows a special button's
// caption whole, beside the swatch or alone ("(None)" and "System Color" were cut short).
TEST_F(ColorPalTest, TheComboBoxShowsItsSpecialCaptionWhole) {
  struct TCase {
    const char* caption;
    uint32_t swatch;
  };
  // The three cases differ in what shares the space with the text: a white swatch, no swatch and a
  // black one.
  for (const TCase& c : {TCase{"(None)", 0xFFFFFF}, TCase{"System Color", kPaletteNoSwatch}, TCase{"Automatic", 0x000000}}) {
    SCOPED_TRACE(c.caption);
    QWidget dialog;
    auto* row = new QHBoxLayout(&dialog);
    auto* box = new TColorPalComboBox(&dialog);
    box->Palette().SpecialCaption[0] = c.caption;
    box->Palette().SpecialSwatch[0] = c.swatch;
    // Choosing the special button's own colour makes the box draw that button's caption.
    box->SetColor(box->Palette().SpecialColor[0]);
    row->addWidget(box);
    // The stretch takes up the spare width, so the box gets the size it asks for and not the whole
    // row.
    row->addStretch(1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shown = box->grab().toImage();
    QStyleOptionComboBox option;
    // The style computes the edit part from the widget's current size and state, so the option is
    // filled after the layout has been applied.
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The caption's dark pixels end short of the edit part's right edge.
    int rightmostInk = -1;
    // Goes over each pixel of the edit part and keeps the largest x whose grey value is below 128.
    // With no dark pixel the result stays -1 and the first check below fails.
    for (int y = field.top(); y <= field.bottom(); ++y)
      for (int x = field.left(); x <= field.right(); ++x)
        if (qGray(shown.pixel(x, y)) < 128) rightmostInk = std::max(rightmostInk, x);
    EXPECT_GT(rightmostInk, field.left() + 10) << "no caption drawn";
    // Ink in the last two columns would mean that the text was cut off at the edge.
    EXPECT_LT(rightmostInk, field.right() - 1) << "the caption runs into the edge of a box " << box->width() << " wide";
  }
}

}  // namespace
