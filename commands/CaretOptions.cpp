/*
 * Lets the user edit the text cursor settings while a preview shows them blinking. A change in a
 * control runs ControlChange, which passes the controls' values through the model's setters;
 * SetControls then writes the corrected values back and repaints the preview. The timer only flips
 * the model's blink phase, which decides whether the preview draws its cursors. ShowCaretOptions
 * gives the model a copy of the record and copies it back when the dialog ends with OK.
 */
#include "commands/CaretOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "document/layout/CaretPreview.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "platform/Bitmap.h"
#include "platform/FontFace.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/WindowTimers.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPreviewFrame = 0x808080;
constexpr int kBlinkTimer = 1;
constexpr int kMaxThickness = 20;
constexpr double kPreviewTextPoints = 14;
// The caret's font: Arial at 14 points (28 half points).
constexpr int32_t kCaretFontHalfPoints = 28;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The top byte goes before the comparison, so 0xFFFFFFFF also counts as white and is stored as 0.
uint32_t StoredCursorColor(uint32_t color) {
  color &= 0xFFFFFF;
  return color == kWhite ? 0 : color;
}

// With a buddy, the caption's & letter moves the focus to that control. The parent owns the label.
QLabel* AddLabel(QWidget* parent, const char* caption, int x, int y, int width, QWidget* buddy = nullptr) {
  auto* label = new QLabel(Text(caption), parent);
  label->setGeometry(x, y, width, 20);
  if (buddy) label->setBuddy(buddy);
  return label;
}

}  // namespace

// The range is that of the combo box entries, where 0 is "Auto": 25 is stored as 20 and -1 as 0.
void TCaretOptionsModel::SetInsertThickness(int thickness) { m_options.insertThickness = std::clamp(thickness, 0, kMaxThickness); }
void TCaretOptionsModel::SetOverwriteThickness(int thickness) {
  m_options.overwriteThickness = std::clamp(thickness, 0, kMaxThickness);
}
void TCaretOptionsModel::SetInsertColor(uint32_t color) { m_options.insertColor = StoredCursorColor(color); }
void TCaretOptionsModel::SetOverwriteColor(uint32_t color) { m_options.overwriteColor = StoredCursorColor(color); }
// These limits match the track bar's range, so a stored size always has a slider position.
void TCaretOptionsModel::SetIndicatorSize(int size) { m_options.indicatorSize = std::clamp(size, 1, 9); }

// The document is built on the layout's pointer, so m_layout must stay declared before m_doc. That
// order also destroys the document before the layout it uses.
TCaretOptForm::TCaretOptForm(TCaretOptionsModel& model, QWidget* owner)
    : TStdDlgForm(owner), m_model(model), m_layout(std::make_unique<TPageLayout>()), m_doc(std::make_unique<TDoc>(m_layout.get())) {
  setWindowTitle(Text("Text Cursor Options"));
  // Entries are added in order, so an entry's index equals its thickness: index 0 is "Auto", index
  // 5 is "5". SetControls and ControlChange use the index as the value, so no entry may be
  // inserted between them.
  auto thicknessBox = [this](const char* name, int x, int y) {
    auto* box = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
    box->setObjectName(Text(name));
    box->setGeometry(x, y, 90, 24);
    box->AddItem("Auto", 0);
    for (int i = 1; i <= kMaxThickness; ++i) box->AddItem(std::to_string(i), i);
    connect(box, &QComboBox::activated, this, [this] { ControlChange(); });
    return box;
  };
  auto colorBox = [this](const char* name, int x, int y) {
    auto* box = new TColorPalComboBox(this);
    box->setObjectName(Text(name));
    box->setGeometry(x, y, 120, 24);
    box->Palette().SpecialVisible[0] = false;
    box->Palette().SpecialVisible[1] = false;
    box->OnChange = [this] { ControlChange(); };
    return box;
  };
  m_insLabel = AddLabel(this, "Standard text cursor", 14, 10, 300);
  m_insThickness = thicknessBox("InsCXCmbBx", 24, 52);
  AddLabel(this, "&Thickness:", 24, 32, 90, m_insThickness);
  m_insColor = colorBox("InsColCmbBx", 130, 52);
  AddLabel(this, "&Color:", 130, 32, 90, m_insColor);
  m_ovrLabel = AddLabel(this, "'Overwrite' text cursor", 14, 86, 300);
  m_ovrThickness = thicknessBox("OvrCXCmbBx", 24, 128);
  AddLabel(this, "T&hickness:", 24, 108, 90, m_ovrThickness);
  m_ovrColor = colorBox("OvrColCmbBx", 130, 128);
  AddLabel(this, "C&olor:", 130, 108, 90, m_ovrColor);
  m_indicator = new QCheckBox(Text("Text cursor &indicator"), this);
  m_indicator->setObjectName(Text("IndChkBx"));
  m_indicator->setGeometry(14, 164, 300, 22);
  connect(m_indicator, &QCheckBox::clicked, this, [this] { ControlChange(); });
  auto* size = new platform::ui::TTrackBar(this);
  size->setObjectName(Text("IndTrackBar"));
  size->setGeometry(24, 210, 100, 24);
  size->SetRange(1, 9);
  size->SetPageSize(1);
  size->OnChange = [this](platform::ui::TTrackBar&) { ControlChange(); };
  // The member is a plain QSlider pointer, but SetControls casts it back to TTrackBar; nothing
  // else may be stored in it.
  m_indSize = size;
  AddLabel(this, "&Size:", 24, 190, 90, m_indSize);
  m_indColor = colorBox("IndColCmbBx", 130, 210);
  AddLabel(this, "Colo&r:", 130, 190, 90, m_indColor);
  AddLabel(this, "Preview:", 14, 242, 100);
  m_preview = new platform::ui::TPaintBox(this);
  m_preview->setObjectName(Text("PreviewBox"));
  m_preview->setGeometry(14, 264, 359, 188);
  m_preview->OnPaint = [this](platform::ui::TPaintBox&, platform::TCanvas& canvas) { PreviewBoxPaint(canvas); };
  resize(387, 470 + 40);

  // The cursors' height comes from the caret font of the preview's document.
  platform::TFontFace face({u"Arial", kCaretFontHalfPoints * 96.0 / 144.0});
  m_doc->caretState.attrs = DefaultCharProps();
  // PreviewBoxPaint subtracts this rounded ascent from the text's baseline to find the top of the
  // cursor.
  m_doc->caretState.fontAscent = static_cast<int32_t>(std::lround(face.Ascent()));
  m_doc->caretState.fontDescent = static_cast<int32_t>(std::lround(face.Descent()));
  // Every control must exist by now, since this fills them all. It also sets m_initialised,
  // without which ControlChange does nothing.
  SetControls();
  platform::ui::SetTimer(this, kBlinkTimer, TCaretOptionsModel::BlinkInterval(platform::ui::CaretBlinkTime()), [this](int) {
    m_model.Blink();
    m_preview->InvalidateAll();
  });
}

// The timer's callback uses this form and its preview, so it must stop before they are destroyed.
TCaretOptForm::~TCaretOptForm() { platform::ui::KillTimer(this, kBlinkTimer); }

QWidget& TCaretOptForm::Preview() { return *m_preview; }

// Shows the model's values in the controls. The flag is down meanwhile, so a control that reports
// its new value cannot make ControlChange read a half-filled dialog back into the model.
void TCaretOptForm::SetControls() {
  m_initialised = false;
  const TTextCursorOptions& options = m_model.Options();
  m_insThickness->SetItemIndexSilently(options.insertThickness);
  m_ovrThickness->SetItemIndexSilently(options.overwriteThickness);
  m_insColor->SetColor(options.insertColor);
  m_ovrColor->SetColor(options.overwriteColor);
  m_indColor->SetColor(options.indicatorColor);
  m_indicator->setChecked(options.indicator);
  static_cast<platform::ui::TTrackBar*>(m_indSize)->SetPosition(options.indicatorSize);
  m_indSize->setEnabled(m_model.IndicatorControlsEnabled());
  m_indColor->setEnabled(m_model.IndicatorControlsEnabled());
  m_preview->InvalidateAll();
  m_initialised = true;
}

// Reads every control, whichever one changed, and then shows what the model made of the values.
// White picked for a cursor therefore comes back as black in its box.
void TCaretOptForm::ControlChange() {
  if (!m_initialised) return;
  m_model.SetInsertThickness(m_insThickness->ItemIndex());
  m_model.SetInsertColor(m_insColor->Color());
  m_model.SetOverwriteThickness(m_ovrThickness->ItemIndex());
  m_model.SetOverwriteColor(m_ovrColor->Color());
  m_model.SetIndicator(m_indicator->isChecked());
  m_model.SetIndicatorSize(m_indSize->value());
  m_model.SetIndicatorColor(m_indColor->Color());
  SetControls();
}

// Draws the standard cursor's label in the upper half and the overwrite one's in the lower half,
// each centred vertically. At a height of 188 each half is 94 high; a text 22 high then starts at
// y 36 and at y 130.
void TCaretOptForm::PreviewBoxPaint(platform::TCanvas& canvas) {
  const int width = m_preview->width();
  const int height = m_preview->height();
  canvas.FillRect({0, 0, width, height}, kWhite);
  canvas.FrameRect({0, 0, width, height}, kPreviewFrame);
  // 14 points at 96 dots per inch are about 18.67 pixels, the same size as the 28 half points the
  // constructor measures for the caret font.
  platform::TFontFaceRequest face{u"Arial", kPreviewTextPoints * 96.0 / 72.0};
  canvas.SetFont({face, 0});
  const int half = height / 2;
  for (int part = 0; part < 2; ++part) {
    const bool overwrite = part == 1;
    const std::u16string text = (overwrite ? m_ovrLabel : m_insLabel)->text().toStdU16String();
    const platform::TTextExtent extent = canvas.TextExtent(text);
    const int x = ScaleToUIFont(20);
    const int y = part * half + (half - extent.height) / 2;
    canvas.TextOut(x, y, text);
    // In the off phase only the cursor is left out; both labels are still drawn.
    if (!m_model.BlinkPhase()) continue;
    // The cursor stands before the label's last word.
    const size_t space = text.rfind(u' ');
    // The measured text includes the space: for "Standard text cursor" it is "Standard text ", 14
    // characters. A label without a space measures nothing, and the cursor stands at its start.
    const int caretX = x + canvas.TextExtent(text.substr(0, space == std::u16string::npos ? 0 : space + 1)).width;
    // Adding the ascent to y gives the label's baseline; going up by the caret font's ascent makes
    // the cursor sit on the same baseline.
    const int caretY = y + extent.ascent - m_doc->caretState.fontAscent;
    platform::TBitmap caret;
    const TCaretMetrics metrics =
        PaintCaretBitmapInto(*m_doc, m_model.Options(), cbActiveDocument | (overwrite ? cbOverwrite : 0u), caret);
    // The bitmap is shifted back by the metrics' offsets, so that the point they name inside it
    // falls on caretX and caretY.
    const int left = caretX - metrics.xOffset;
    const int top = caretY - metrics.yOffset;
    // With Xor, zero bits in the bitmap leave the preview's background unchanged.
    canvas.BlendBitmap({left, top, left + caret.Width(), top + caret.Height()}, caret, {0, 0, caret.Width(), caret.Height()},
                       platform::TRasterOp::Xor);
  }
}

// The form exists only inside the callback. Its result becomes an index into the prompt's choices,
// 0 for OK and 1 for anything else, and the caller's record is written only for 0.
bool ShowCaretOptions(TTextCursorOptions& options, QWidget* owner) {
  TCaretOptionsModel model(options);
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Text Cursor Options";
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model, owner] {
    TCaretOptForm form(model, owner);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    return result;
  });
  if (answer.choice != 0) return false;
  options = model.Options();
  return true;
}
