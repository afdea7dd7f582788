/*
 * Manages ten navigation slots that all windows share through SelectionSlots(), one for each
 * digit. A click on a button and a digit key both end in TFastNavForm::ToggleSlot, which either
 * frees a used slot and keeps the dialog open, or marks the document's selection and closes it.
 * The dialog keeps no copy of the slots: colours are read while painting and hints are built from
 * the slots on request, so a change to a slot must be followed by UpdateButtonHints and a repaint.
 */
#include "editor/FastNavForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QString>
#include <QVBoxLayout>

#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "editor/DocForm.h"
#include "editor/SelectionSlots.h"
#include "platform/Utf.h"
#include "platform/ui/CustomControl.h"

namespace {

constexpr int kHelpTopic = 37800;
// The low byte is red: 0xDEC4B0 is red 0xB0, green 0xC4, blue 0xDE.
constexpr uint32_t kUsedColor = 0xDEC4B0;  // light blue
constexpr uint32_t kFreeColor = 0xCDFAFF;  // light yellow
constexpr int kDigitPoints = 16;

// Digits in keyboard order: 1 ... 9, then 0.
int DigitOfIndex(int index) { return index == 9 ? 0 : index + 1; }
// The inverse of DigitOfIndex: digit 1 gives index 0, digit 0 gives index 9.
int IndexOfDigit(int digit) { return digit == 0 ? 9 : digit - 1; }

std::u16string DocumentName(const TDoc& doc) {
  const std::filesystem::path& path = doc.fileName;
  return ShellServices().ShowFullPaths() ? path.u16string() : path.filename().u16string();
}

}  // namespace

class TFastNavButton : public platform::ui::TCustomControl {
 public:
  TFastNavButton(TFastNavForm& form, int digit) : TCustomControl(&form), m_form(form), m_digit(digit) {}
  int Digit() const { return m_digit; }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override {
    const platform::TRect rect{0, 0, width(), height()};
    // The slot is looked up at paint time, so a button shows a changed slot only after it is
    // invalidated.
    const bool used = SelectionSlots()[static_cast<size_t>(m_digit)].doc != nullptr;
    canvas.FillRect(rect, used ? kUsedColor : kFreeColor);
    platform::TCanvasFont font;
    // Points become pixels at the screen's resolution: 16 points at 96 dpi are 16 * 96 / 72 =
    // 21.33 pixels.
    font.face.pixelSize = kDigitPoints * logicalDpiY() / 72.0;
    font.face.bold = true;
    canvas.SetFont(font);
    const std::u16string text(1, static_cast<char16_t>(u'0' + m_digit));
    const platform::TTextExtent extent = canvas.TextExtent(text);
    canvas.TextOut((width() - extent.width) / 2, (height() - extent.height) / 2, text);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A press that is dragged off the button and released outside it does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_form.ToggleSlot(m_digit);
  }

 private:
  TFastNavForm& m_form;
  int m_digit;
};

std::u16string FastNavSlotHint(int digit) {
  const TSelectionSlot& slot = SelectionSlots().at(static_cast<size_t>(digit));
  if (!slot.doc || slot.marks.empty()) return {};
  TDoc& doc = *slot.doc;
  // The field list is brought up to date before the mark's bookmark is looked for in it.
  RefreshFieldList(doc);
  int32_t paragraph = 0;
  // The slot's first mark is found by its bookmark name. Without a match the paragraph stays 0,
  // which the hint gives as the first one.
  for (const TField* field : doc.RangeObjects()) {
    if (field->Kind() == TFieldKind::Bookmark && field->text == slot.marks.front()) paragraph = field->range.start.paragraph;
  }
  std::u16string text = DocumentName(doc);
  if (doc.View().IsDraft()) {
    // Paragraph and page indices count from 0, the hint from 1.
    text += u" (paragraph " + platform::Utf8ToUtf16(std::to_string(paragraph + 1)) + u")";
  } else {
    text += u" (page " + platform::Utf8ToUtf16(std::to_string(doc.PageOfPar(paragraph) + 1)) + u")";
  }
  return text + u"\r\rClick to remove this location from fast navigation.";
}

TFastNavForm::TFastNavForm(TDoc& doc) : m_doc(doc) {
  setWindowTitle(QStringLiteral("Fast Navigation"));
  SetHelpContext(kHelpTopic);
  const int s = ScaleToUIFont(40);  // a button's side
  const int m = ScaleToUIFont(6);   // the gap between buttons
  auto* layout = new QVBoxLayout(this);
  // The dialog takes the size its contents ask for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(2 * m, 2 * m, 2 * m, 2 * m);
  layout->setSpacing(2 * m);
  auto* label = new QLabel(this);
  label->setWordWrap(true);
  // The row of buttons sets the width; the text wraps to it.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setText(QStringLiteral(
      "Press a digit key or click a button below to mark the current document location as a destination for fast "
      "navigation. You could then navigate to that location by pressing Ctrl and the associated digit key (Ctrl+1, "
      "Ctrl+2, and so on).\n\nTo exclude a previously marked location from fast navigation, press the corresponding "
      "digit key or click a blue-colored button below."));
  layout->addWidget(label);
  auto* row = new QHBoxLayout;
  row->setSpacing(m);
  for (int i = 0; i < 10; ++i) {
    // The dialog is the button's parent and deletes it; m_buttons only points to it, in the order
    // shown on screen.
    auto* button = new TFastNavButton(*this, DigitOfIndex(i));
    button->setFixedSize(s, s);
    row->addWidget(button);
    m_buttons[static_cast<size_t>(i)] = button;
  }
  layout->addLayout(row);
  UpdateButtonHints();
}

QWidget& TFastNavForm::Button(int digit) const { return *m_buttons.at(static_cast<size_t>(IndexOfDigit(digit))); }

void TFastNavForm::ToggleSlot(int digit) {
  // Must come before the test below, which decides between freeing and marking.
  PruneSelectionSlots();
  if (SelectionSlots().at(static_cast<size_t>(digit)).doc) {
    FreeSelectionSlot(digit);
    UpdateButtonHints();
    for (TFastNavButton* button : m_buttons) button->InvalidateAll();
    return;
  }
  // When the selection cannot be marked, the dialog stays open.
  if (MarkSelectionSlot(digit, m_doc)) accept();
}

void TFastNavForm::UpdateButtonHints() {
  for (TFastNavButton* button : m_buttons) {
    button->setToolTip(QString::fromStdU16String(FastNavSlotHint(button->Digit())));
  }
}

void TFastNavForm::keyPressEvent(QKeyEvent* event) {
  // Only the main keyboard's digits: the keypad's stay free.
  const int key = event->key();
  // Qt numbers the digit keys consecutively, so subtracting Key_0 gives the digit.
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && !event->modifiers().testFlag(Qt::KeypadModifier)) {
    ToggleSlot(key - Qt::Key_0);
    return;
  }
  TFormEx::keyPressEvent(event);
}

void ShowFastNavigation(TDocForm& form) {
  // The dialog keeps a reference to the document, so a window without one opens nothing.
  if (!form.Doc) return;
  TFastNavForm dialog(*form.Doc);
  dialog.exec();
}
