/*
 * Lets the user pick the interface's main colour from a drop-down palette. The palette's controls
 * call the model, which stores a changed colour at once through its access functions but only
 * marks it pending; a timer's Tick, or Flush when the palette is destroyed, applies it. After each
 * user action the controls are set again from the model, with m_initialised off so that their own
 * notifications are ignored. The combo box owns the one model that form and palette refer to, so
 * the model must outlive them.
 */
#include "commands/GUIColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "base/Forms.h"
#include "base/ScreenMeasures.h"
#include "commands/ToolbarManager.h"
#include "commands/ViewCommandHooks.h"
#include "controls/InterfaceColors.h"
#include "platform/Bitmap.h"
#include "platform/TickClock.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/WindowTimers.h"

namespace {

constexpr int kApplyTimer = 1;
constexpr int kApplyTickMs = 10;
constexpr uint32_t kMarkColor = 0x0000FF;
constexpr uint32_t kLightFrame = 0xA0A0A0;
constexpr uint32_t kDarkFrame = 0xF0F0F0;

// Colours hold red in the lowest byte: channel 2 of 0xA0FFFF is blue, 160, and channel 0 is red,
// 255.
int Channel(uint32_t color, int channel) { return static_cast<int>((color >> (8 * channel)) & 0xFF); }

QLabel* Bevel(QWidget* parent, const QRect& place) {
  auto* bevel = new QLabel(parent);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setGeometry(place);
  return bevel;
}

}  // namespace

TGUIColorAccess ProgramGUIColorAccess() {
  // The hooks are looked up at each call, not captured, so the picker follows whatever they give
  // at that moment.
  return {[] { return ViewCommandHooks().MainColor(); }, [](uint32_t color) { ViewCommandHooks().SetMainColor(color); },
          [] { ApplyToolbarSettings(); }};
}

uint32_t TintForBackground(uint32_t mainColor) {
  mainColor &= 0xFFFFFF;
  return IsDarkColor(mainColor) ? BarColorsFor(mainColor).barBackground : mainColor;
}

// ---- Model ---------------------------------------------------------------------------------

TGUIColorPalModel::TGUIColorPalModel(TGUIColorAccess access) : m_access(std::move(access)) { UpdateControls(); }

std::array<int, 3> TGUIColorPalModel::SliderPositions() const {
  const uint32_t color = MainColor();
  // For example, 0x202040 gives -64, -32, -32.
  return {-Channel(color, 0), -Channel(color, 1), -Channel(color, 2)};
}

void TGUIColorPalModel::UpdateControls() {
  const uint32_t color = MainColor();
  // Only the memory of the colour's own mode is overwritten. The other keeps its last colour,
  // which is what ChooseLight and ChooseDark go back to; before any was seen, that is white for
  // light and black for dark.
  m_dark = IsDarkColor(color);
  (m_dark ? m_lastDark : m_lastLight) = color;
}

void TGUIColorPalModel::ChooseLight() { Change(m_lastLight, std::nullopt); }
void TGUIColorPalModel::ChooseDark() { Change(m_lastDark, std::nullopt); }
void TGUIColorPalModel::ChooseSwatch(uint32_t color) { Change(color & 0xFFFFFF, std::nullopt); }

void TGUIColorPalModel::MoveSlider(int channel, int position, uint32_t now) {
  if (channel < 0 || channel > 2) return;
  const int value = std::clamp(-position, 0, 255);
  // Replaces one byte and keeps the other two: channel 1 at position -200 turns 0xFFFFFF into
  // 0xFFC8FF.
  const uint32_t mask = 0xFFu << (8 * channel);
  Change((MainColor() & ~mask) | static_cast<uint32_t>(value) << (8 * channel), now);
}

void TGUIColorPalModel::Change(uint32_t color, std::optional<uint32_t> sliderTime) {
  // Set before the test for an equal colour on purpose: a slider move that changes nothing still
  // restarts the wait, and a click on a button or swatch ends it, so a change already pending is
  // applied at the next tick.
  m_sliderTime = sliderTime;
  if (color == MainColor()) return;
  // The colour must be stored first, as UpdateControls reads it back through MainColor to find the
  // mode and remember the colour.
  if (m_access.setMainColor) m_access.setMainColor(color);
  UpdateControls();
  m_pending = true;
}

bool TGUIColorPalModel::Tick(uint32_t now) {
  if (!m_pending) return false;
  // While a slider moves, each move renews the time, so the interface is not rebuilt at every
  // step. A move at 1000 is still held at 1200 and applied at the first tick after that. Changes
  // without a slider time are due at once.
  if (m_sliderTime && platform::TickDiff(now, *m_sliderTime) <= kSliderDelayMs) return false;
  Apply();
  return true;
}

void TGUIColorPalModel::Flush() {
  if (m_pending) Apply();
}

void TGUIColorPalModel::Apply() {
  // Cleared before the callbacks run, so a Tick or Flush reached from them does not apply the same
  // change again, and a new change made there stays pending.
  m_pending = false;
  if (m_access.apply) m_access.apply();
  if (OnApplied) OnApplied();
}

// ---- Palette -------------------------------------------------------------------------------

TGUIColorPal::TGUIColorPal(TGUIColorPalModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
  setObjectName(QStringLiteral("GUIColorPal"));
  // The palette's side, its margin and a swatch's side, all scaled with the interface font; the
  // other measures build on them.
  const int s = ScaleToUIFont(232), m = ScaleToUIFont(12), w = ScaleToUIFont(24);
  setFixedSize(s, s);
  setAutoFillBackground(true);
  auto* frame = new QLabel(this);
  frame->setGeometry(0, 0, s, s);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);

  QFont bold = font();
  bold.setBold(true);
  m_light = new QRadioButton(QStringLiteral("Light"), this);
  m_light->setObjectName(QStringLiteral("LightBtn"));
  m_light->setFont(bold);
  m_light->setGeometry(m, 3 * m + w, ScaleToUIFont(60), m_light->sizeHint().height());
  m_darkButton = new QRadioButton(QStringLiteral("Dark"), this);
  m_darkButton->setObjectName(QStringLiteral("DarkBtn"));
  m_darkButton->setFont(bold);
  const int buttonHeight = m_darkButton->sizeHint().height();
  m_darkButton->setGeometry(m, s - 3 * m - w - buttonHeight, m_light->width(), buttonHeight);
  connect(m_light, &QRadioButton::clicked, this, [this] {
    if (!m_initialised) return;
    m_model.ChooseLight();
    Changed();
  });
  connect(m_darkButton, &QRadioButton::clicked, this, [this] {
    if (!m_initialised) return;
    m_model.ChooseDark();
    Changed();
  });

  const int bevelWidth = ScaleToUIFont(140);
  // Leaves room for a row of swatches with a margin on both sides, above and below: unscaled, 232
  // - 48 - 48 = 136.
  const int bevelHeight = s - 4 * m - 2 * w;
  const QRect bevel(ScaleToUIFont(80), (s - bevelHeight) / 2, bevelWidth, bevelHeight);
  Bevel(this, bevel);
  const int labelWidth = ScaleToUIFont(35);
  // Three columns have four gaps, rounded down: unscaled, (140 - 105) / 4 = 8.
  const int gap = (bevelWidth - 3 * labelWidth) / 4;
  const char* names[] = {"R", "G", "B"};
  QFont labelFont = bold;
  labelFont.setPointSize(10);
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromLatin1(names[i]), this);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignHCenter);
    const int x = bevel.left() + gap + i * (labelWidth + gap);
    const int labelTop = bevel.top() + ScaleToUIFont(5);
    label->setGeometry(x, labelTop, labelWidth, label->sizeHint().height());
    auto* slider = new platform::ui::TTrackBar(this, platform::ui::TTrackBarOrientation::Vertical);
    slider->setObjectName(QStringLiteral("Slider%1").arg(QString::fromLatin1(names[i])));
    const int sliderTop = labelTop + label->height();
    slider->setGeometry(x, sliderTop, labelWidth, bevel.bottom() + 1 - ScaleToUIFont(2) - sliderTop);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->OnChange = [this, i](platform::ui::TTrackBar& bar) {
      // Drops the notifications that arise while UpdateControls sets the sliders itself; otherwise
      // they would come back as user moves.
      if (!m_initialised) return;
      m_model.MoveSlider(i, bar.Position(), platform::TickCount());
      Changed();
    };
    m_sliders[static_cast<size_t>(i)] = slider;
  }

  // The seven swatches span from the margin to the bevel's right edge; QRect's right() is the last
  // pixel, hence the + 1. Unscaled, (220 - 12 - 168) / 6 gives 6, and rowStart becomes 16, so the
  // rounding remainder falls on the left and the right edges stay aligned.
  const int swatchGap = (bevel.right() + 1 - m - 7 * w) / 6;
  const int rowStart = bevel.right() + 1 - 7 * w - 6 * swatchGap;
  for (int i = 0; i < 14; ++i) {
    auto* swatch = new platform::ui::TPaintBox(this);
    swatch->setObjectName(QStringLiteral("Swatch%1").arg(i));
    const int column = i % 7;
    swatch->setGeometry(rowStart + column * (w + swatchGap), i < 7 ? m : s - m - w, w, w);
    swatch->OnPaint = [this](platform::ui::TPaintBox& box, platform::TCanvas& canvas) { PaintSwatch(box, canvas); };
    swatch->OnClick = [this, i](platform::ui::TPaintBox&) {
      if (!m_initialised) return;
      m_model.ChooseSwatch(i < 7 ? TGUIColorPalModel::kLightPresets[static_cast<size_t>(i)]
                                 : TGUIColorPalModel::kDarkPresets[static_cast<size_t>(i - 7)]);
      Changed();
    };
    swatch->OnMouseEnter = [this, i](platform::ui::TPaintBox& box) {
      m_hot = i;
      box.InvalidateAll();
    };
    swatch->OnMouseLeave = [this, i](platform::ui::TPaintBox& box) {
      // The new swatch's enter may come before the old one's leave, so a swatch clears the mark
      // only while it is its own.
      if (m_hot == i) m_hot = -1;
      box.InvalidateAll();
    };
    m_swatches[static_cast<size_t>(i)] = swatch;
  }
  // The preview shows the colour and takes no clicks of its own.
  m_preview = new platform::ui::TPaintBox(this);
  m_preview->setObjectName(QStringLiteral("PreviewBox"));
  const int previewSide = bevel.left() - 2 * m;
  m_preview->setGeometry(m, (s - previewSide) / 2, previewSide, previewSide);
  m_preview->OnPaint = [this](platform::ui::TPaintBox& box, platform::TCanvas& canvas) { PaintSwatch(box, canvas); };

  UpdateControls();
  platform::ui::SetTimer(this, kApplyTimer, kApplyTickMs, [this](int) { m_model.Tick(platform::TickCount()); });
}

TGUIColorPal::~TGUIColorPal() {
  // The timer stops first, then a change still waiting is applied, so that closing soon after a
  // slider move does not lose it. The model must still exist here.
  platform::ui::KillTimer(this, kApplyTimer);
  m_model.Flush();
}

void TGUIColorPal::UpdateControls() {
  m_initialised = false;
  m_model.UpdateControls();
  (m_model.Dark() ? m_darkButton : m_light)->setChecked(true);
  const std::array<int, 3> positions = m_model.SliderPositions();
  for (size_t i = 0; i < 3; ++i) {
    // The range goes before the position because it depends on the mode: -208 fits the light range
    // of -255 to -160 but not the dark one of -80 to -32.
    m_sliders[i]->SetRange(m_model.SliderMin(), m_model.SliderMax());
    m_sliders[i]->SetFrequency(m_model.SliderFrequency());
    m_sliders[i]->SetPosition(positions[i]);
  }
  for (platform::ui::TPaintBox* swatch : m_swatches) swatch->InvalidateAll();
  m_preview->InvalidateAll();
  m_initialised = true;
}

void TGUIColorPal::Changed() { UpdateControls(); }

void TGUIColorPal::PaintSwatch(platform::ui::TPaintBox& box, platform::TCanvas& canvas) {
  // For the preview the search ends at 14, past the presets; isPreview keeps that index from being
  // used.
  const auto index = std::find(m_swatches.begin(), m_swatches.end(), &box) - m_swatches.begin();
  const bool isPreview = &box == m_preview;
  uint32_t color = m_model.MainColor();
  if (!isPreview)
    color = index < 7 ? TGUIColorPalModel::kLightPresets[static_cast<size_t>(index)]
                      : TGUIColorPalModel::kDarkPresets[static_cast<size_t>(index - 7)];
  const platform::TRect all{0, 0, box.width(), box.height()};
  canvas.FillRect(all, TintForBackground(color));
  // Compared by the preset itself, not by the tint it is painted in. The current colour's thick
  // mark wins over the hover frame.
  if (!isPreview && color == m_model.MainColor()) {
    for (int i = 0; i < 4; ++i) canvas.FrameRect({i, i, all.right - i, all.bottom - i}, kMarkColor);
  } else if (!isPreview && index == m_hot) {
    canvas.FrameRect(all, kMarkColor);
  } else {
    canvas.FrameRect(all, IsDarkColor(color) ? kDarkFrame : kLightFrame);
  }
}

// ---- Pop-up form ---------------------------------------------------------------------------

TGUIColorPalForm::TGUIColorPalForm(TGUIColorPalModel& model, QWidget* combo)
    : TNonActivatingPopup(nullptr), m_palette(new TGUIColorPal(model, this)), m_combo(combo) {
  setObjectName(QStringLiteral("GUIColorPalForm"));
  setFixedSize(m_palette->size());
}

void TGUIColorPalForm::showEvent(QShowEvent* event) {
  PopupShowing = true;
  // The filter sees the events of the whole application, so it is installed only while the pop-up
  // shows.
  qApp->installEventFilter(this);
  TNonActivatingPopup::showEvent(event);
}

void TGUIColorPalForm::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  PopupShowing = false;
  TNonActivatingPopup::hideEvent(event);
  if (m_combo) m_combo->update();
}

bool TGUIColorPalForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        if (m_combo) m_combo->setFocus();
        // Esc is swallowed here, so it does not also reach the focused widget and act there.
        return true;
      }
      break;
    case QEvent::MouseButtonPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // The position is tested as well as the window, so a press inside the pop-up's area leaves
      // it open whichever widget receives it.
      if (widget && widget->window() != this && !geometry().contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
        hide();
      break;
    }
    case QEvent::FocusIn: {
      // The focus went to a window that is neither the pop-up nor the box it belongs to.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget != m_combo && widget->window() != this) hide();
      break;
    }
    case QEvent::ApplicationDeactivate: hide(); break;
    default: break;
  }
  return TNonActivatingPopup::eventFilter(watched, event);
}

// ---- Combo box -----------------------------------------------------------------------------

TGUIColorPalComboBox::TGUIColorPalComboBox(QWidget* owner, TGUIColorAccess access)
    : platform::ui::TComboBox(owner, TStyle::DropDownList), m_model(std::move(access)), m_form(new TGUIColorPalForm(m_model, this)) {
  SetDroppedWidth(0);
  m_model.OnApplied = [this] { update(); };
}

// The form has no parent, so it is deleted here, while m_model still exists: the palette's
// destructor flushes into it.
TGUIColorPalComboBox::~TGUIColorPalComboBox() { delete m_form; }

void TGUIColorPalComboBox::showPopup() {
  // The main colour may have changed elsewhere since the last showing.
  m_form->Palette().UpdateControls();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect room = screen->availableGeometry();
    // Without room below, the pop-up goes above the box: with the box's lower edge at 900, a
    // height of 232 and a screen ending at 1040, 1132 is too far.
    if (at.y() + m_form->height() > room.bottom() + 1) at.setY(mapToGlobal(QPoint(0, 0)).y() - m_form->height());
  }
  m_form->ShowAt({at.x(), at.y()});
  update();
}

void TGUIColorPalComboBox::hidePopup() {
  m_form->hide();
  update();
}

void TGUIColorPalComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  QRect item = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (item.isEmpty()) return;
  const uint32_t tint = TintForBackground(m_model.MainColor());
  const QColor fill(static_cast<int>(tint & 0xFF), static_cast<int>((tint >> 8) & 0xFF), static_cast<int>((tint >> 16) & 0xFF));
  painter.fillRect(item.adjusted(2, 2, -2, -2), fill);
  painter.setPen(palette().color(QPalette::Mid));
  // Qt's outline reaches one pixel beyond the given width and height, so with -2 it lies just
  // around the fill and one pixel inside the field.
  painter.drawRect(item.adjusted(1, 1, -2, -2));
  if (hasFocus() || m_form->isVisible()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = item;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
