/*
 * Builds and paints a grid of colour buttons and keeps one chosen colour, SelColor, for its host.
 * BuildButtons turns the program-wide palette and the public fields into child buttons and sizes
 * the control; it has to run again when those change, because layout and clicks work from the
 * buttons as built. A click goes from TColorPalButton::Click to Choose or AddCustomToPalette on
 * the palette, which changes SelColor or the palette first and calls the owner's callbacks last.
 * The two dialog buttons rebuild the grid as well.
 */
#include "controls/ColorPal.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

#include "base/Colors.h"
#include "base/ScreenMeasures.h"
#include "controls/CommandBarHooks.h"
#include "controls/EditColPalForm.h"
#include "controls/InterfaceColors.h"
#include "platform/ColorDialog.h"
#include "platform/SystemColors.h"
#include "platform/Utf.h"
#include "platform/ui/SystemFonts.h"

namespace {

// The margin on all four sides. ColorPalSize carries it in its constant 18 too: two margins of 7
// plus the 4 pixels by which the bottom row is taller than a swatch.
constexpr int kMargin = 7;
constexpr int32_t kHighlightCommand = 704;
constexpr int32_t kFontColorCommand = 705;
// The platform's small margin inside a special button's frame.
constexpr int kSpecialInset = 2;
constexpr const char* kAddHint = "Permanently add the custom color to the color palette for later use";

uint32_t ButtonShadow() { return platform::SystemColor(platform::TSystemColor::ButtonShadow); }

// Only these two commands get hot keys in their hints; with another CommandId the hooks are not
// asked.
bool HasHotKeyHints(int32_t command) { return command == kHighlightCommand || command == kFontColorCommand; }

}  // namespace

void DrawFramedSwatch(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t color) {
  canvas.FillRect(rect, ButtonShadow());
  // The frame is what stays visible of the first fill, one pixel on each side. The mask keeps the
  // low 24 bits, so a flag in the top byte does not reach the canvas.
  canvas.FillRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, color & 0xFFFFFF);
}

platform::TCanvasFont ColorPalCaptionFont() {
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  font.color = InterfaceColors().text;
  return font;
}

// Adds up the rows that BuildButtons places, so the two must change together. With c = 21, n = 40,
// s = 1 and no custom row, r is 47 / 8 = 5, the width 8 * 21 + 14 = 182 and the height 25 + 21 * 6
// + 18 = 169. A custom row adds 14 + 21 = 35 more.
platform::TPoint ColorPalSize(int c, int n, int s, bool custom) {
  const int r = (n + 7) / 8;
  const int k = custom ? 1 : 0;
  return {8 * c + 2 * kMargin, (c + 4) * s + k * (2 * c / 3) + c * (r + k + 1) + 18};
}

TColorPal::TColorPal(QWidget* owner) : TCustomControl(owner) {
  m_separator = new QFrame(this);
  m_separator->setFrameShape(QFrame::HLine);
  m_separator->setFrameShadow(QFrame::Sunken);
  m_customLabel = new QLabel(QStringLiteral("Custom color:"), this);
  // Created once and kept out of m_buttons, so a rebuild moves, shows or hides it but does not
  // delete it. That matters because its own click causes a rebuild.
  m_addButton = new TColorPalButton(*this, TColorPalButtonKind::AddToPalette, 0, -1);
  m_addButton->setToolTip(QString::fromUtf8(kAddHint));
  m_more = new QPushButton(QStringLiteral("More Colors..."), this);
  m_customize = new QPushButton(QStringLiteral("Customize..."), this);
  // Without a focus policy a click on these buttons leaves the keyboard focus where it was.
  for (QPushButton* button : {m_more, m_customize}) button->setFocusPolicy(Qt::NoFocus);
  connect(m_more, &QPushButton::clicked, this, [this] { MoreColorsClick(); });
  connect(m_customize, &QPushButton::clicked, this, [this] { CustomizeClick(); });
}

TColorPal::~TColorPal() = default;

std::vector<TColorPalButton*> TColorPal::Buttons() const {
  std::vector<TColorPalButton*> buttons = m_buttons;
  if (m_customShown) buttons.push_back(m_addButton);
  return buttons;
}

// Gives the colour's name, followed by its hot key in brackets when the command has one for that
// colour.
std::string TColorPal::SwatchHint(uint32_t color) const {
  const std::string name = GetColorName(color);
  if (!HasHotKeyHints(CommandId)) return name;
  const std::string key = CommandBarHooks().ColorHotKeyText(CommandId, color);
  return key.empty() ? name : name + " (" + key + ")";
}

void TColorPal::BuildButtons() {
  std::vector<uint32_t> colors = PaletteColorsWithoutAutomatic();
  // Counted before the custom colour is appended, so index n in the loop below is the custom
  // button and the indexes under n are swatches.
  const int n = static_cast<int>(colors.size());
  const bool isSpecial0 = SpecialVisible[0] && SelColor == SpecialColor[0];
  // The second special button counts only when the first is visible too; the count s below follows
  // the same rule.
  const bool isSpecial1 = SpecialVisible[0] && SpecialVisible[1] && SelColor == SpecialColor[1];
  // A custom row appears only for a real colour that neither the palette nor a visible special
  // button already stands for.
  m_customShown = SelColor != kPaletteNoColor && std::find(colors.begin(), colors.end(), SelColor) == colors.end() &&
                  !isSpecial0 && !isSpecial1;
  if (m_customShown) colors.push_back(SelColor);

  const int c = ScaleToUIFont(21);
  const int s = !SpecialVisible[0] ? 0 : SpecialVisible[1] ? 2 : 1;
  const platform::TPoint size = ColorPalSize(c, n, s, m_customShown);
  setFixedSize(size.x, size.y);

  // Deleted later rather than at once, because a rebuild can start inside the click handler of one
  // of these buttons.
  for (TColorPalButton* old : m_buttons) old->deleteLater();
  m_buttons.clear();
  for (int i = 0; i < s; ++i) {
    auto* button = new TColorPalButton(*this, TColorPalButtonKind::Special, SpecialColor[static_cast<size_t>(i)], i);
    button->setGeometry(kMargin, kMargin + i * (c + 4), 8 * c, c + 4);
    if (i == 0 && HasHotKeyHints(CommandId)) {
      const std::string key = CommandBarHooks().ColorHotKeyText(CommandId, SpecialColor[0]);
      if (!key.empty()) button->setToolTip(QString::fromStdString(key));
    }
    m_buttons.push_back(button);
  }
  const int gridTop = kMargin + s * (c + 4);
  const int labelWidth = m_customLabel->sizeHint().width();
  for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
    const bool custom = i == n;
    auto* button = new TColorPalButton(*this, custom ? TColorPalButtonKind::Custom : TColorPalButtonKind::Swatch,
                                       colors[static_cast<size_t>(i)], -1);
    if (custom) {
      // Rounds the label's end up to the next swatch column. With a label 75 wide and c = 21, (75
      // + 14 + 20) / 21 is 5, so the button starts at 7 + 105 = 112, in line with the sixth column
      // and clear of the label, which ends at 89.
      const int left = kMargin + (labelWidth + 14 + c - 1) / c * c;
      const int top = gridTop + ((n - 1) / 8 + 1) * c + c / 2;
      button->setGeometry(left, top, c, c);
    } else {
      button->setGeometry(kMargin + (i % 8) * c, gridTop + (i / 8) * c, c, c);
    }
    button->setToolTip(QString::fromStdString(SwatchHint(colors[static_cast<size_t>(i)])));
    m_buttons.push_back(button);
  }

  const int half = (size.x - 2 * kMargin) / 2;
  // Measured up from the bottom edge. In the 169 pixel example of ColorPalSize this gives 169 - 7
  // - 25 = 137, exactly where five rows of 21 below gridTop = 32 end.
  const int bottomTop = size.y - kMargin - (c + 4);
  m_more->setGeometry(kMargin, bottomTop, half, c + 4);
  m_customize->setGeometry(kMargin + half, bottomTop, half, c + 4);

  m_separator->setVisible(m_customShown);
  m_customLabel->setVisible(m_customShown);
  m_addButton->setVisible(m_customShown);
  if (m_customShown) {
    // The custom button was pushed last, so back() is that button whenever m_customShown is set.
    const QRect custom = m_buttons.back()->geometry();
    m_separator->setGeometry(kMargin, custom.top() - (c / 4 + 1), size.x - 2 * kMargin, 2);
    const int labelHeight = m_customLabel->sizeHint().height();
    m_customLabel->setGeometry(14, custom.top() + (c - labelHeight) / 2, labelWidth, labelHeight);
    m_addButton->setGeometry(custom.right() + 1, custom.top(), c, c);
    // Buttons created in this call are stacked above the older add button, so it is brought to the
    // front again.
    m_addButton->raise();
  }
  for (TColorPalButton* button : m_buttons) button->show();
  UpdatePressedStates();
  // Comes last because the owner reads the new size in this callback.
  if (OnSizeChanged) OnSizeChanged();
}

void TColorPal::UpdatePressedStates() {
  // Compares by colour, so several buttons can be pressed together when the palette holds a colour
  // twice.
  for (TColorPalButton* button : m_buttons) button->SetPressed(button->Color() == SelColor);
}

// Does not rebuild: the custom row stays as it was built until the next BuildButtons.
void TColorPal::Choose(uint32_t color) {
  SelColor = color;
  UpdatePressedStates();
  if (OnSelect) OnSelect();
}

void TColorPal::AddCustomToPalette() {
  if (!m_customShown) return;
  PaletteColors().push_back(SelColor);
  BuildButtons();
  if (OnPaletteChanged) OnPaletteChanged();
}

void TColorPal::MoreColorsClick() {
  TColorPaletteOptions& options = ColorPaletteOptions();
  uint32_t color = options.moreColorsColor;
  platform::TDialogCustomColors custom = CustomColorValues(options.customColors);
  const bool chosen = platform::ChooseColor(color, custom);
  // Stored before the result is checked, so custom colours mixed in the dialog are kept even when
  // the user cancels it.
  options.customColors = CustomColorBytes(custom, options.customColors);
  if (OnReturnFocus) OnReturnFocus();
  if (!chosen) return;
  options.moreColorsColor = color;
  SelColor = color;
  // Rebuilt rather than just re-marked, since the colour from the dialog may need a custom row or
  // make the old one needless.
  BuildButtons();
  if (OnSelect) OnSelect();
  if (OwnerCombo) OwnerCombo->update();
}

// The dialog's result is not looked at: the rebuild and both callbacks happen however it was
// closed.
void TColorPal::CustomizeClick() {
  CustomizePaletteColors(this);
  BuildButtons();
  if (OnReturnFocus) OnReturnFocus();
  if (OnPaletteChanged) OnPaletteChanged();
}

void TColorPal::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  const platform::TRect area{0, 0, width(), height()};
  canvas.FillRect(area, InterfaceColors().barBackground);
  // The frame of the dark 3D shadow colour.
  canvas.FrameRect(area, ButtonShadow());
}

TColorPalButton::TColorPalButton(TColorPal& palette, TColorPalButtonKind kind, uint32_t color, int specialIndex)
    : TCustomControl(&palette), m_palette(palette), m_kind(kind), m_color(color), m_specialIndex(specialIndex) {}

void TColorPalButton::SetPressed(bool pressed) {
  if (m_pressed == pressed) return;
  m_pressed = pressed;
  InvalidateAll();
}

void TColorPalButton::Click() {
  if (m_kind == TColorPalButtonKind::AddToPalette) return m_palette.AddCustomToPalette();
  m_palette.Choose(m_color);
}

// Accepting the press keeps it from going on to the parent and makes this button receive the
// matching release.
void TColorPalButton::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TColorPalButton::mouseReleaseEvent(QMouseEvent* event) {
  // The release counts only over the button, so the user can back out of a click by dragging off
  // it.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  Click();
}

void TColorPalButton::enterEvent(QEnterEvent* /*event*/) {
  m_hot = true;
  InvalidateAll();
}

void TColorPalButton::leaveEvent(QEvent* /*event*/) {
  m_hot = false;
  InvalidateAll();
}

void TColorPalButton::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  const TInterfaceColors& colors = InterfaceColors();
  const platform::TRect area{0, 0, width(), height()};
  // Pressed wins over hot, both for the fill here and for the frame below.
  canvas.FillRect(area, m_pressed ? LightenColor(colors.highlight) : m_hot ? colors.barTint : colors.barBackground);
  if (m_pressed || m_hot) canvas.FrameRect(area, m_pressed ? colors.highlight : ButtonShadow());
  switch (m_kind) {
    case TColorPalButtonKind::Swatch:
    case TColorPalButtonKind::Custom: {
      // Centres a smaller square in the cell: if scaling leaves 21 and 15 as they are, the swatch
      // starts at (21 - 15) / 2 = 3.
      const int side = ScaleToUIFont(15);
      const int left = (area.Width() - side) / 2;
      const int top = (area.Height() - side) / 2;
      DrawFramedSwatch(canvas, {left, top, left + side, top + side}, m_color);
      break;
    }
    case TColorPalButtonKind::Special: {
      const platform::TRect frame{kSpecialInset, kSpecialInset, area.right - kSpecialInset, area.bottom - kSpecialInset};
      canvas.FrameRect(frame, ButtonShadow());
      const size_t index = static_cast<size_t>(m_specialIndex);
      int32_t textLeft = frame.left;
      if (m_palette.SpecialSwatch[index] != kPaletteNoSwatch) {
        // For a button 25 high the frame spans 2 to 23, so the side is 21 - 4 = 17 and the swatch
        // runs from 4 to 21. The caption is then centred between 21 and the frame's right edge,
        // not in the whole button.
        const int side = frame.Height() - 2 * kSpecialInset;
        const platform::TRect swatch{frame.left + kSpecialInset, frame.top + kSpecialInset,
                                     frame.left + kSpecialInset + side, frame.top + kSpecialInset + side};
        DrawFramedSwatch(canvas, swatch, m_palette.SpecialSwatch[index]);
        textLeft = swatch.right;
      }
      canvas.SetFont(ColorPalCaptionFont());
      canvas.SetTextBackground(false, 0);
      const std::u16string caption = platform::Utf8ToUtf16(m_palette.SpecialCaption[index]);
      const platform::TTextExtent extent = canvas.TextExtent(caption);
      canvas.TextOut(textLeft + (frame.right - textLeft - extent.width) / 2, (area.Height() - extent.height) / 2, caption);
      break;
    }
    case TColorPalButtonKind::AddToPalette: {
      // An upward triangle, its base 7 pixels at 96 dpi, odd, half as high as wide.
      int base = 7 * logicalDpiX() / 96;
      // At 96 dpi the base is 7 and the rise 3; at 144 dpi 7 * 144 / 96 gives 10, which becomes 11
      // with a rise of 5.
      if (base % 2 == 0) ++base;
      const int rise = base / 2;
      const int left = (area.Width() - base) / 2;
      const int top = (area.Height() - rise) / 2;
      const platform::TPoint points[] = {{left, top + rise}, {left + base, top + rise}, {left + base / 2, top}};
      canvas.SetPen({.color = colors.text});
      canvas.SetBrush({.color = colors.text});
      canvas.Polygon(points, platform::TFillRule::Winding);
      break;
    }
  }
}
