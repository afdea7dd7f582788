/*
 * Asks for the look of a horizontal line in a modal dialog. Each control writes its change into
 * THorizontalLineModel, and ShowProps fills the controls back from the model, with m_showing set
 * so that this isn't taken for user input. The dialog works on a copy of the properties that is
 * written back only on OK. The "don't display" option and the default formatting go straight to
 * the program's options, so Cancel doesn't undo them.
 */
#include "dialogs/HorizontalLineForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <iterator>

#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/HorizontalLine.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/ValidCmp.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr char kMsgOmitDialog[] =
    "From now on Corvanta will not display dialogs when creating horizontal lines. The current default formatting "
    "will automatically be used to create horizontal lines.\r\rTo re-enable the dialog displayed to create horizontal "
    "lines, double-click any horizontal line in a document, then uncheck the relevant option in the \"Horizontal "
    "Line\" dialog.";
constexpr char kMsgMakeDefault[] = "Do you want the current horizontal line formatting to become default?";
// Attached to the unit box's items, so the handler tells them apart without relying on their text,
// which for the length item varies with the measurement unit.
constexpr int64_t kPercentItem = 0;
constexpr int64_t kLengthItem = 1;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// The names follow the order of the unit's values; a value past the end gives "Centimeters".
const char* MeasureUnitListName() {
  constexpr const char* kNames[] = {"Centimeters", "Inches", "Points", "Picas", "Millimeters"};
  const auto unit = static_cast<size_t>(MeasurementUnit());
  return unit < std::size(kNames) ? kNames[unit] : kNames[0];
}

bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Horizontal Line";
  // The order fixes the answer's numbers: 0 is OK and 1 is Cancel, as the callback below sets
  // them.
  prompt.choices = {"OK", "Cancel"};
  prompt.value = props.GetRtfText();
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    // The form edits its properties directly, and the model's constructor may already change the
    // width ones, so it gets a copy; otherwise Cancel would leave those changes behind.
    TShapeProps edited(props);
    THRForm form(edited, availableWidth);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    if (result.choice == 0) props = edited;
    return result;
  });
  return answer.choice == 0;
}

THRForm::THRForm(TShapeProps& props, int32_t availableWidth)
    : m_model(std::make_unique<THorizontalLineModel>(props, availableWidth)) {
  setObjectName(Text("HRForm"));
  setWindowTitle(Text("Horizontal Line"));
  setFixedSize(361, 262);
  const auto label = [this](const char* caption, int top, QWidget* buddy) {
    auto* l = new QLabel(Text(caption), this);
    l->setGeometry(10, top + 2, 90, 20);
    l->setBuddy(buddy);
  };
  m_wEdt = new TUpDownEdit(this);
  m_wEdt->setObjectName(Text("WEdt"));
  m_wEdt->setGeometry(104, 10, 90, 22);
  label("&Width:", 10, m_wEdt);
  m_wCmbBx = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_wCmbBx->setObjectName(Text("WCmbBx"));
  m_wCmbBx->setGeometry(240, 28, 110, 22);
  auto* measureLbl = new QLabel(Text("&Measure in:"), this);
  measureLbl->setGeometry(240, 8, 110, 18);
  measureLbl->setBuddy(m_wCmbBx);
  m_wCmbBx->AddItem("Percent", kPercentItem);
  m_wCmbBx->AddItem(MeasureUnitListName(), kLengthItem);
  m_hEdt = new TUpDownEdit(this);
  m_hEdt->setObjectName(Text("HEdt"));
  m_hEdt->setGeometry(104, 42, 90, 22);
  label("&Height:", 42, m_hEdt);
  m_hEdt->SetSepDigits(2);
  m_hEdt->SetTailString(u" pt");
  // The field counts hundredths of a point: from 0.10 pt to 1584 pt in steps of 0.5 pt. The
  // minimum of 10 becomes 2 in the model, the least height ShownHeight accepts.
  m_hEdt->Min = 10;
  m_hEdt->Max = 158400;
  m_hEdt->Increment = 50;
  m_colorBox = new TColorPalComboBox(this);
  m_colorBox->setObjectName(Text("ColorBox"));
  m_colorBox->setGeometry(104, 74, 120, 24);
  m_colorBox->Palette().SpecialVisible[0] = false;
  m_colorBox->Palette().SpecialVisible[1] = false;
  label("C&olor:", 74, m_colorBox);
  auto* alignGroup = new QGroupBox(Text("Alignment:"), this);
  alignGroup->setGeometry(10, 106, 340, 50);
  const char* captions[] = {"&left", "&center", "&right"};
  const char* names[] = {"LBtn", "CBtn", "RBtn"};
  // The button's index is the stored alignment: 0 left, 1 center, 2 right.
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(Text(captions[i]), alignGroup);
    button->setObjectName(Text(names[i]));
    button->setGeometry(10 + i * 110, 22, 100, 22);
    m_alignButtons[static_cast<size_t>(i)] = button;
    // Qt sends clicked for a user's click but not for setChecked, so ShowProps can set the buttons
    // without coming back here.
    connect(button, &QRadioButton::clicked, this, [this, i, button] {
      m_model->SetAlignment(i);
      ShowProps(button);
    });
  }
  m_omitBox = new QCheckBox(
      Text("Do&n't display this dialog to create horizontal lines.\nAutomatically use the default formatting."), this);
  m_omitBox->setObjectName(Text("OmitBox"));
  m_omitBox->setGeometry(10, 162, 340, 40);
  connect(m_omitBox, &QCheckBox::clicked, this, [this] { OmitBoxClick(); });
  auto* defBtn = new QPushButton(Text("&Default..."), this);
  defBtn->setObjectName(Text("DefBtn"));
  // height() is already the fixed 262 set above, which puts the button at 228.
  defBtn->setGeometry(10, height() - 34, 90, 24);
  connect(defBtn, &QPushButton::clicked, this, [this] { DefBtnClick(); });

  m_wEdt->OnValChange = [this](TValEdit& edit) {
    // Values written by ShowProps must not go back to the model, where rounding could alter them.
    // Invalid text is skipped too, so the model keeps the last valid width.
    if (m_showing || !edit.IsValid()) return;
    // Hundredths of a percent in one mode, twips in the other, which are the units SetWidth
    // expects for its current mode.
    m_model->SetWidth(m_model->Mode() == TLineWidthMode::Percent ? edit.Value() : edit.GetTwips());
  };
  m_wCmbBx->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (box.ItemIndex() < 0) return;
    m_model->SetMode(box.ItemObject(box.ItemIndex()) == kPercentItem ? TLineWidthMode::Percent : TLineWidthMode::Length);
    // The new mode changes the width field's unit, range and value, so everything but this box is
    // shown again.
    ShowProps(&box);
  };
  m_hEdt->OnValChange = [this](TValEdit& edit) {
    if (m_showing || !edit.IsValid()) return;
    m_model->SetHeight(edit.Value());
  };
  m_colorBox->OnChange = [this] { m_model->SetColor(m_colorBox->Color()); };
  // Gives the width field its format and range, which depend on the mode and are not set above.
  ShowProps();
}

// The model goes with its unique_ptr, and Qt deletes the child widgets along with their parent.
THRForm::~THRForm() = default;

// The sender is left alone so that a control isn't rewritten while its own change is being
// handled; without a sender everything is filled in.
void THRForm::ShowProps(const QWidget* sender) {
  m_showing = true;
  const bool percent = m_model->Mode() == TLineWidthMode::Percent;
  if (sender != m_wEdt) {
    if (percent) {
      // Two decimals over hundredths of a percent: 5000 shows as 50.00%, and a step of 100 is one
      // percent.
      m_wEdt->SetSepDigits(2);
      m_wEdt->SetTailString(u"%");
      m_wEdt->Increment = 100;
      m_wEdt->Min = m_model->MinWidth();
      m_wEdt->Max = m_model->MaxWidth();
      m_wEdt->SetValue(m_model->ShownWidth());
    } else {
      m_wEdt->SetUnitTail();
      m_wEdt->Increment = 10;
      // The model gives its limits in twips while the field's limits are in the shown unit, so
      // they are converted; the value goes through SetTwips instead.
      m_wEdt->Min = TwipsToUnits(m_model->MinWidth());
      m_wEdt->Max = TwipsToUnits(m_model->MaxWidth());
      m_wEdt->SetTwips(m_model->ShownWidth());
    }
  }
  if (sender != m_wCmbBx) m_wCmbBx->SetItemIndexSilently(percent ? 0 : 1);
  if (sender != m_hEdt) m_hEdt->SetValue(m_model->ShownHeight());
  m_colorBox->SetColor(m_model->Color());
  for (size_t i = 0; i < m_alignButtons.size(); ++i)
    m_alignButtons[i]->setChecked(static_cast<int32_t>(i) == m_model->Alignment());
  // Read from the program's options, since it isn't a property of the line.
  m_omitBox->setChecked(HorizontalLineOptions().withoutDialog);
  m_showing = false;
}

// The height is checked only once the width has passed.
bool THRForm::FieldsValid() { return m_wEdt->Validate() && m_hEdt->Validate(); }

void THRForm::OmitBoxClick() {
  // Takes effect at once, whichever button closes the dialog; the explanation appears only when
  // the box gets ticked.
  HorizontalLineOptions().withoutDialog = m_omitBox->isChecked();
  if (m_omitBox->isChecked()) ShowInfo(kMsgOmitDialog);
}

void THRForm::DefBtnClick() {
  // The default is taken from the model, which holds only the last valid values; with an invalid
  // field it would differ from what the dialog shows.
  if (!FieldsValid()) return;
  if (ShowMessageBox(kMsgMakeDefault, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
  GeneralOptions().horizontalRuleProps = m_model->DefaultText();
}

bool THRForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Comes after the base class has handled the button, so that this has the last word on the
  // result: an OK with an invalid field is withdrawn.
  if (button == TDlgButtonKind::Ok && !FieldsValid()) setResult(kModalNone);
  return isButton;
}
