#include "controls/ColorPal.h"

#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "base/Colors.h"
#include "base/ScreenMeasures.h"
#include "controls/CommandBarHooks.h"
#include "controls/EditColPalForm.h"
#include "platform/ColorDialog.h"
#include "platform/SystemColors.h"

namespace {

constexpr int kMargin = 7;
constexpr int32_t kHighlightCommand = 704;
constexpr int32_t kFontColorCommand = 705;
// The platform's small margin inside a special button's frame.
constexpr int kSpecialInset = 2;
constexpr const char* kAddHint = "Permanently add the custom color to the color palette for later use";

QColor QColorOf(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

uint32_t ButtonShadow() { return platform::SystemColor(platform::TSystemColor::ButtonShadow); }

void FramedSquare(QPainter& painter, const QRect& square, uint32_t fill) {
  painter.fillRect(square, QColorOf(ButtonShadow()));
  painter.fillRect(square.adjusted(1, 1, -1, -1), QColorOf(fill));
}

bool HasHotKeyHints(int32_t command) { return command == kHighlightCommand || command == kFontColorCommand; }

}  // namespace

platform::TPoint ColorPalSize(int c, int n, int s, bool custom) {
  const int r = (n + 7) / 8;
  const int k = custom ? 1 : 0;
  return {8 * c + 2 * kMargin, (c + 4) * s + k * (2 * c / 3) + c * (r + k + 1) + 18};
}

TColorPal::TColorPal(QWidget* owner) : QWidget(owner) {
  m_separator = new QFrame(this);
  m_separator->setFrameShape(QFrame::HLine);
  m_separator->setFrameShadow(QFrame::Sunken);
  m_customLabel = new QLabel(QStringLiteral("Custom color:"), this);
  m_addButton = new TColorPalButton(*this, TColorPalButtonKind::AddToPalette, 0, -1);
  m_addButton->setToolTip(QString::fromUtf8(kAddHint));
  m_more = new QPushButton(QStringLiteral("More Colors..."), this);
  m_customize = new QPushButton(QStringLiteral("Customize..."), this);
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

std::string TColorPal::SwatchHint(uint32_t color) const {
  const std::string name = GetColorName(color);
  if (!HasHotKeyHints(CommandId)) return name;
  const std::string key = CommandBarHooks().ColorHotKeyText(CommandId, color);
  return key.empty() ? name : name + " (" + key + ")";
}

void TColorPal::BuildButtons() {
  std::vector<uint32_t> colors = PaletteColorsWithoutAutomatic();
  const int n = static_cast<int>(colors.size());
  const bool isSpecial0 = SpecialVisible[0] && SelColor == SpecialColor[0];
  const bool isSpecial1 = SpecialVisible[0] && SpecialVisible[1] && SelColor == SpecialColor[1];
  m_customShown = SelColor != kPaletteNoColor && std::find(colors.begin(), colors.end(), SelColor) == colors.end() &&
                  !isSpecial0 && !isSpecial1;
  if (m_customShown) colors.push_back(SelColor);

  const int c = ScaleToUIFont(21);
  const int s = !SpecialVisible[0] ? 0 : SpecialVisible[1] ? 2 : 1;
  const platform::TPoint size = ColorPalSize(c, n, s, m_customShown);
  setFixedSize(size.x, size.y);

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
  const int bottomTop = size.y - kMargin - (c + 4);
  m_more->setGeometry(kMargin, bottomTop, half, c + 4);
  m_customize->setGeometry(kMargin + half, bottomTop, half, c + 4);

  m_separator->setVisible(m_customShown);
  m_customLabel->setVisible(m_customShown);
  m_addButton->setVisible(m_customShown);
  if (m_customShown) {
    const QRect custom = m_buttons.back()->geometry();
    m_separator->setGeometry(kMargin, custom.top() - (c / 4 + 1), size.x - 2 * kMargin, 2);
    const int labelHeight = m_customLabel->sizeHint().height();
    m_customLabel->setGeometry(14, custom.top() + (c - labelHeight) / 2, labelWidth, labelHeight);
    m_addButton->setGeometry(custom.right() + 1, custom.top(), c, c);
    m_addButton->raise();
  }
  for (TColorPalButton* button : m_buttons) button->show();
  UpdatePressedStates();
  if (OnSizeChanged) OnSizeChanged();
}

void TColorPal::UpdatePressedStates() {
  for (TColorPalButton* button : m_buttons) button->SetPressed(button->Color() == SelColor);
}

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
  options.customColors = CustomColorBytes(custom, options.customColors);
  if (OnReturnFocus) OnReturnFocus();
  if (!chosen) return;
  options.moreColorsColor = color;
  SelColor = color;
  BuildButtons();
  if (OnSelect) OnSelect();
  if (OwnerCombo) OwnerCombo->update();
}

void TColorPal::CustomizeClick() {
  CustomizePaletteColors(this);
  BuildButtons();
  if (OnReturnFocus) OnReturnFocus();
  if (OnPaletteChanged) OnPaletteChanged();
}

void TColorPal::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(QColorOf(ButtonShadow()));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TColorPalButton::TColorPalButton(TColorPal& palette, TColorPalButtonKind kind, uint32_t color, int specialIndex)
    : QWidget(&palette), m_palette(palette), m_kind(kind), m_color(color), m_specialIndex(specialIndex) {
  setAttribute(Qt::WA_Hover);
}

void TColorPalButton::SetPressed(bool pressed) {
  if (m_pressed == pressed) return;
  m_pressed = pressed;
  update();
}

void TColorPalButton::Click() {
  if (m_kind == TColorPalButtonKind::AddToPalette) return m_palette.AddCustomToPalette();
  m_palette.Choose(m_color);
}

void TColorPalButton::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TColorPalButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  Click();
}

void TColorPalButton::enterEvent(QEnterEvent* /*event*/) {
  m_hot = true;
  update();
}

void TColorPalButton::leaveEvent(QEvent* /*event*/) {
  m_hot = false;
  update();
}

void TColorPalButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect area = rect();
  const QPalette& colors = palette();
  painter.fillRect(area, m_pressed ? colors.color(QPalette::Highlight).lighter(170)
                         : m_hot   ? colors.color(QPalette::Button)
                                   : colors.color(QPalette::Window));
  if (m_pressed || m_hot) {
    painter.setPen(m_pressed ? colors.color(QPalette::Highlight) : QColorOf(ButtonShadow()));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }
  switch (m_kind) {
    case TColorPalButtonKind::Swatch:
    case TColorPalButtonKind::Custom: {
      const int side = ScaleToUIFont(15);
      FramedSquare(painter, QRect((area.width() - side) / 2, (area.height() - side) / 2, side, side), m_color);
      break;
    }
    case TColorPalButtonKind::Special: {
      const QRect frame = area.adjusted(kSpecialInset, kSpecialInset, -kSpecialInset - 1, -kSpecialInset - 1);
      painter.setPen(QColorOf(ButtonShadow()));
      painter.drawRect(frame);
      const size_t index = static_cast<size_t>(m_specialIndex);
      QRect textRoom = frame;
      if (m_palette.SpecialSwatch[index] != kPaletteNoSwatch) {
        const int side = frame.height() - 2 * kSpecialInset;
        FramedSquare(painter, QRect(frame.left() + kSpecialInset + 1, frame.top() + kSpecialInset + 1, side, side),
                     m_palette.SpecialSwatch[index]);
        textRoom.setLeft(frame.left() + side + 2 * kSpecialInset);
      }
      painter.setPen(colors.color(QPalette::ButtonText));
      painter.drawText(textRoom, Qt::AlignCenter, QString::fromStdString(m_palette.SpecialCaption[index]));
      break;
    }
    case TColorPalButtonKind::AddToPalette: {
      // An upward triangle, its base 7 pixels at 96 dpi, odd, half as high as wide.
      int base = 7 * logicalDpiX() / 96;
      if (base % 2 == 0) ++base;
      const int height = base / 2 + 1;
      const int left = (area.width() - base) / 2;
      const int top = (area.height() - height) / 2;
      const QPoint points[] = {{left, top + height}, {left + base, top + height}, {left + base / 2, top}};
      painter.setPen(Qt::NoPen);
      painter.setBrush(colors.color(QPalette::ButtonText));
      painter.drawPolygon(points, 3);
      break;
    }
  }
}
