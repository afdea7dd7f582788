/*
 * Shows the two border dialogs and carries their values in and out as short decimal records. The
 * widgets hold no border state of their own: their handlers call the shared TBorderModel and then
 * TBorderForm::Changed, which reads the model back into the controls and repaints the preview. The
 * preview widget turns mouse events into hit tests, presses and clicks on that model. The two Show
 * functions check the answer record and write to the caller's variables after the whole record has
 * passed.
 */
#include "dialogs/BordersDialog.h"

#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <charconv>
#include <sstream>

#include "base/MeasureUnits.h"
#include "base/ScreenMeasures.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/InterfaceColors.h"
#include "controls/ValidCmp.h"
#include "dialogs/BorderControls.h"
#include "dialogs/BorderPreview.h"
#include "dialogs/DialogPrompt.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kBordersHelpTopic = 226100;
constexpr int kPreviewWidth = 176;
constexpr int kPreviewHeight = 145;
constexpr int kImageButtonSize = 25;
constexpr int kImageSize = 15;
constexpr int32_t kSpacingBoxMax = 3100;  // 31 points in hundredths

QString Text(const char* text) { return QString::fromUtf8(text); }


// The images of the four buttons: the sides each sets drawn black over a grey box.
QIcon BorderButtonImage(uint8_t sides) {
  QPixmap image(kImageSize, kImageSize);
  image.fill(Qt::white);
  QPainter painter(&image);
  const int last = kImageSize - 1, middle = kImageSize / 2;
  // Indexed by border number like the bits of sides: left, top, right, bottom, between. With sides
  // 0x10 the middle line alone is solid black and the other four are dotted grey.
  const std::array<QLine, kBorderSides> lines = {QLine(0, 0, 0, last), QLine(0, 0, last, 0), QLine(last, 0, last, last),
                                                 QLine(0, last, last, last), QLine(0, middle, last, middle)};
  for (int b = 0; b < kBorderSides; ++b) {
    painter.setPen((sides >> b & 1) != 0 ? QPen(Qt::black) : QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(lines[static_cast<size_t>(b)]);
  }
  return QIcon(image);
}

// Fails when a number is missing, unreadable or too large for the element type, and also when
// something follows the last one: "12 0 7" is refused for two values. Values read before a failure
// stay written, so callers pass locals.
bool ReadNumbers(const std::string& text, auto& values) {
  std::istringstream stream(text);
  for (auto& value : values) {
    if (!(stream >> value)) return false;
  }
  std::string rest;
  return !(stream >> rest);
}

}  // namespace

// The live preview: the picture of BorderPreview.h, painted anew at every repaint.
class TBorderPreview : public QWidget {
 public:
  TBorderPreview(TBorderForm& form, TBorderModel& model) : QWidget(&form), m_form(form), m_model(model) {
    setObjectName(Text("PaintBox"));
    setFixedSize(kPreviewWidth, kPreviewHeight);
    setMouseTracking(true);
    // The widget's size is fixed, so the hit rectangles are placed once here, from the same
    // corners that PaintBorderPreview draws with.
    m_model.PlaceCells(BorderPreviewTopLeft(), BorderPreviewBottomRight(kPreviewWidth, kPreviewHeight));
    (void)m_picture.SetSize(kPreviewWidth, kPreviewHeight, platform::TPixelFormat::Bits32);
  }

  // Finds the hot border at the pointer again; renews the hint when it changed.
  void HitTest(std::optional<QPoint> pointer) {
    // An empty pointer means the mouse has left the widget, which clears the hot border.
    std::optional<platform::TPoint> point;
    if (pointer) point = platform::TPoint{pointer->x(), pointer->y()};
    if (!m_model.HitTest(point)) return;
    setToolTip(QString::fromStdString(m_model.Hint()));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TInterfaceColors& colors = InterfaceColors();
    PaintBorderPreview(m_picture, m_model, {colors.window, colors.highlight, colors.grayText});
    QPainter painter(this);
    painter.drawImage(0, 0, platform::BitmapImageView(m_picture));
  }

  void mouseMoveEvent(QMouseEvent* event) override { HitTest(event->position().toPoint()); }
  void leaveEvent(QEvent*) override { HitTest(std::nullopt); }
  void mousePressEvent(QMouseEvent* event) override {
    // The hit test comes first so that the hot border is up to date; Press then notes the time
    // from which Click measures how long the button was held.
    HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) m_model.Press(platform::TickCount());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The border under the pointer at release is the one acted on, even if the press began over
    // another. The menu needs the fresh hot border too, because its items are enabled from it.
    HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
      m_model.Click(platform::TickCount());
      // Needed even when the click changed no border: a long press may have picked up a new width
      // and colour, which the two boxes must show.
      m_form.Changed();
    } else if (event->button() == Qt::RightButton) {
      m_form.PreviewMenu().popup(event->globalPosition().toPoint());
    }
  }

 private:
  TBorderForm& m_form;
  TBorderModel& m_model;
  platform::TBitmap m_picture;
};

// The record is "index shading", the same form going in and coming out, so an answer that did not
// come from the form is checked like one that did.
bool ShowBordersDialog(int32_t& borderSetIndex, uint32_t& shading, uint8_t options) {
  const std::string record = std::to_string(borderSetIndex) + " " + std::to_string(shading);
  const std::optional<std::string> answer =
      AskDialogRecord("Paragraph Borders & Shading", record, [&]() -> std::optional<std::string> {
        TBorderForm form(borderSetIndex, shading, options);
        if (form.exec() != kModalOk) return std::nullopt;
        // Starts from the incoming index because Finish leaves it alone when the borders are still
        // unset; the answer then hands the old index back.
        int32_t index = borderSetIndex;
        uint32_t color = shading;
        if (!form.Model().Finish(index, color)) return std::nullopt;
        return std::to_string(index) + " " + std::to_string(color);
      });
  if (!answer) return false;
  // Read as 64 bits because a shading such as kMixedShading, 2147483648, does not fit in int32_t.
  // The index range up to 0xFFFF lets kUnsetBorderSet, 32768, pass.
  std::array<int64_t, 2> values{};
  if (!ReadNumbers(*answer, values) || values[0] < 0 || values[0] > 0xFFFF || values[1] < 0 || values[1] > 0xFFFFFFFF)
    return false;
  borderSetIndex = static_cast<int32_t>(values[0]);
  shading = static_cast<uint32_t>(values[1]);
  return true;
}

bool ShowBorderSpacingDialog(std::array<int32_t, 4>& spacings) {
  std::string record;
  for (const int32_t spacing : spacings) record += (record.empty() ? "" : " ") + std::to_string(spacing);
  const std::optional<std::string> answer = AskDialogRecord("Border Spacing", record, [&]() -> std::optional<std::string> {
    TBorderSpaceForm form(spacings);
    if (form.exec() != kModalOk) return std::nullopt;
    std::string text;
    for (const int32_t spacing : form.Spacings()) text += (text.empty() ? "" : " ") + std::to_string(spacing);
    return text;
  });
  std::array<int32_t, 4> values{};
  if (!answer || !ReadNumbers(*answer, values)) return false;
  // The four values are checked before the first is stored, so a refused answer leaves the
  // caller's spacings as they were.
  for (const int32_t value : values) {
    if (value < 0 || value > kBorderSpacingMax) return false;
  }
  spacings = values;
  return true;
}

// The model is built before the body runs because the preview takes a reference to it and places
// its hit rectangles at once. The closing call of Changed sets the first state of the spacing
// button.
TBorderForm::TBorderForm(int32_t borderSetIndex, uint32_t shading, uint8_t options)
    : m_model(std::make_unique<TBorderModel>(borderSetIndex, shading, options)) {
  setWindowTitle(Text("Paragraph Borders & Shading"));
  SetHelpContext(kBordersHelpTopic);
  setFixedSize(374, 272);

  auto* widthLbl = new QLabel(Text("Border &width to apply:"), this);
  widthLbl->setGeometry(8, 8, 160, 16);
  m_widthBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_widthBox->setObjectName(Text("BorderWidthCmbBx"));
  m_widthBox->setGeometry(8, 26, 160, kBorderWidthRowHeight + 4);
  FillBorderWidthBox(*m_widthBox, font());
  widthLbl->setBuddy(m_widthBox);
  m_widthBox->OnConfirm = [this](platform::ui::TComboBox& box) {
    // The item's object value is the width in twips, the same key that Changed looks up with
    // IndexOfObject.
    m_model->ChooseWidth(static_cast<int32_t>(box.ItemObject(box.ItemIndex())));
  };

  auto* colorLbl = new QLabel(Text("Border &color to apply:"), this);
  colorLbl->setGeometry(8, 66, 160, 16);
  m_colorBox = MakeColorBox("BorderColorCmbBx", 84, "Auto", InterfaceColors().text);
  colorLbl->setBuddy(m_colorBox);
  m_colorBox->OnChange = [this] { m_model->ChooseColor(m_colorBox->Color()); };

  auto* shadingLbl = new QLabel(Text("Sha&ding:"), this);
  shadingLbl->setGeometry(8, 118, 160, 16);
  m_shadingBox = MakeColorBox("ShadingCmbBox", 136, "(None)", InterfaceColors().window);
  shadingLbl->setBuddy(m_shadingBox);
  m_shadingBox->SetColor(shading);
  m_shadingBox->OnChange = [this] {
    m_model->SetShading(m_shadingBox->Color());
    Changed();
  };

  m_spaceBtn = new QPushButton(Text("Border &Spacing..."), this);
  m_spaceBtn->setObjectName(Text("SpaceBtn"));
  m_spaceBtn->setGeometry(8, 176, 160, 24);
  connect(m_spaceBtn, &QPushButton::clicked, this, [this] { ShowSpacing(); });

  auto* previewLbl = new QLabel(Text("Click below to apply borders:"), this);
  previewLbl->setGeometry(186, 8, 180, 16);
  m_preview = new TBorderPreview(*this, *m_model);
  m_preview->move(186, 26);

  struct TImageButton {
    const char* hint;
    uint8_t sides;
    void (TBorderModel::*apply)();
  };
  const TImageButton buttons[] = {
      {"Remove all borders", 0, &TBorderModel::RemoveAllBorders},
      {"Set inside borders", kBetweenBorder, &TBorderModel::SetInsideBorders},
      {"Set outside borders", kOuterBorders, &TBorderModel::SetOutsideBorders},
      {"Set all borders", kAllBorders, &TBorderModel::SetAllBorders},
  };
  const int side = ScaleToUIFont(kImageButtonSize);
  // Four buttons with gaps of one button width take up seven widths, centred under the preview.
  // With a side of 25 that is 186 + (176 - 175) / 2 = 186, and the buttons stand at 186, 236, 286
  // and 336.
  const int rowLeft = 186 + (kPreviewWidth - 7 * side) / 2;
  for (size_t i = 0; i < std::size(buttons); ++i) {
    auto* button = new QToolButton(this);
    button->setToolTip(Text(buttons[i].hint));
    button->setIcon(BorderButtonImage(buttons[i].sides));
    button->setIconSize(QSize(kImageSize, kImageSize));
    button->setGeometry(rowLeft + static_cast<int>(2 * i) * side, 26 + kPreviewHeight + 2, side, side);
    // The member pointer is captured by value, as the local table is gone by the time of a click.
    connect(button, &QToolButton::clicked, this, [this, apply = buttons[i].apply] {
      ((*m_model).*apply)();
      Changed();
    });
  }

  // Wraps a model action so that the controls and the preview are renewed after it, as the image
  // buttons do. The order of the list below must be copy, copy all, paste, paste all.
  const auto changing = [this](void (TBorderModel::*action)()) {
    return [this, action] {
      ((*m_model).*action)();
      Changed();
    };
  };
  m_menu = MakeBorderMenu(this, {changing(&TBorderModel::CopyBorder), changing(&TBorderModel::CopyAllBorders),
                                 changing(&TBorderModel::PasteBorder), changing(&TBorderModel::PasteAllBorders)});

  m_widthBox->SetItemIndexSilently(m_widthBox->IndexOfObject(m_model->ChosenWidth()));
  m_colorBox->SetColor(m_model->ChosenColor());
  m_widthBox->setFocus();
  Changed();
}

TBorderForm::~TBorderForm() = default;

TColorPalComboBox* TBorderForm::MakeColorBox(const char* name, int top, const char* specialCaption, uint32_t swatch) {
  TColorPalComboBox* box = MakeSpecialColorBox(this, name, specialCaption, swatch);
  box->setGeometry(8, top, 160, 24);
  return box;
}

// Call this after a change to the model made from outside the width and colour boxes. The shading
// box is left out because its own handler is what changes the shading.
void TBorderForm::Changed() {
  m_spaceBtn->setEnabled(m_model->SpacingEnabled());
  m_widthBox->SetItemIndexSilently(m_widthBox->IndexOfObject(m_model->ChosenWidth()));
  m_colorBox->SetColor(m_model->ChosenColor());
  m_preview->update();
}

// Ask for the menu just before showing it: the enabled items depend on the hot border and the
// clipboard at this moment.
QMenu& TBorderForm::PreviewMenu() {
  EnableBorderMenu(*m_menu, m_model->MenuState());
  return *m_menu;
}

void TBorderForm::ShowSpacing() {
  // The dialog works on a copy, so Cancel leaves the model untouched.
  std::array<int32_t, 4> spacings = m_model->Spacings();
  if (!ShowBorderSpacingDialog(spacings)) return;
  m_model->SetSpacings(spacings);
  Changed();
}

TBorderSpaceForm::TBorderSpaceForm(const std::array<int32_t, 4>& spacings) {
  setWindowTitle(Text("Border Spacing"));
  setFixedSize(409, 197);
  auto* title = new QLabel(Text("Distance from text:"), this);
  title->setGeometry(12, 10, 200, 16);
  const char* captions[] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
  const char* names[] = {"LEdt", "TEdt", "REdt", "BEdt"};
  for (size_t i = 0; i < m_edits.size(); ++i) {
    // Two columns, filled row by row: side 2 (right) stands at left 12, top 80, and side 3
    // (bottom) at left 208, top 80.
    const int left = 12 + static_cast<int>(i % 2) * 196, top = 40 + static_cast<int>(i / 2) * 40;
    auto* label = new QLabel(Text(captions[i]), this);
    label->setGeometry(left, top + 3, 60, 16);
    auto* edit = new TUpDownEdit(this);
    edit->setObjectName(Text(names[i]));
    edit->setGeometry(left + 64, top, 100, 22);
    edit->SetSepDigits(2);
    edit->SetTailString(u" pt");
    edit->Min = 0;
    edit->Max = kSpacingBoxMax;
    edit->Increment = 100;
    // The box counts hundredths of a point and a twip is a twentieth of a point, so one twip is 5
    // units: 30 twips become 150, or 1.50 points. Spacings divides by 5 to go back.
    edit->SetValue(spacings[i] * 5);
    label->setBuddy(edit);
    m_edits[i] = edit;
  }
  m_edits[0]->setFocus();
}

std::array<int32_t, 4> TBorderSpaceForm::Spacings() const {
  std::array<int32_t, 4> spacings{};
  for (size_t i = 0; i < m_edits.size(); ++i) spacings[i] = MulDivRound(m_edits[i]->Value(), 1, 5);
  return spacings;
}

bool TBorderSpaceForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class handles the button first, so that a box failing its check can put the result
  // back to kModalNone afterwards. The loop stops at the first such box.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  for (TUpDownEdit* edit : m_edits) {
    if (!edit->Validate()) {
      setResult(kModalNone);
      break;
    }
  }
  return isButton;
}
