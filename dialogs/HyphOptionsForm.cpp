/*
 * Builds the hyphenation dialog, fills it from a THyphOptionsModel and writes the controls back
 * before the model judges OK or Manual. The model can refuse either, and the dialog then stays
 * open. ShowHyphenationOptions wraps the whole run: it creates the model from the caller's
 * settings, shows the form and copies the settings back if the form closed with OK or the manual
 * result.
 */
#include "dialogs/HyphOptionsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "base/DlgButtons.h"
#include "base/MeasureUnits.h"
#include "controls/ValidCmp.h"
#include "dialogs/CustomizeHyphForm.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/HyphManager.h"
#include "proofing/ManualHyphenation.h"

namespace {

constexpr int kHelpTopic = 37510;
// The exec result for leaving through Manual. ShowHyphenationOptions accepts it beside kModalOk
// and treats other values as a cancel.
constexpr int kManualResult = 100;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

THyphOptForm::THyphOptForm(THyphOptionsModel& model, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(model) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  m_auto = new QCheckBox(Text("&Automatically hyphenate document"), this);
  m_auto->setObjectName("AutoBx");
  m_caps = new QCheckBox(Text("Hyphenate words in &CAPS"), this);
  m_caps->setObjectName("CapsBx");
  m_zone = new TUpDownEdit(this);
  m_zone->setObjectName("HyphZoneEdt");
  m_zone->SetUnitTail();
  // The limits are kept in twips but the field counts in the user's unit, so both ends are
  // converted.
  m_zone->Min = TwipsToUnits(kMinHyphenationZone);
  m_zone->Max = TwipsToUnits(kMaxHyphenationZone);
  m_limit = new TUpDownEdit(this);
  m_limit->setObjectName("HyphLimitEdt");
  m_limit->SetSepDigits(0);
  m_limit->Min = 0;
  m_limit->Max = kMaxConsecutiveHyphens;
  m_limit->Increment = 1;
  // Accepts the word that stands for a limit; for other text it returns false and leaves value
  // alone, so digits are left to the field.
  m_limit->OnParse = [](const std::u16string& text, int32_t& value) {
    const std::optional<int32_t> word = ParseHyphenationLimitWord(text);
    if (word) value = *word;
    return word.has_value();
  };
  m_limit->OnFormat = [](int32_t value, std::u16string& text) {
    // Zero alone is written as a word, the counterpart of OnParse; other values keep the field's
    // own format.
    if (value != 0) return false;
    text = FormatHyphenationLimit(value);
    return true;
  };
  auto* zoneLabel = new QLabel(Text("Hyphenation &zone:"), this);
  zoneLabel->setBuddy(m_zone);
  auto* limitLabel = new QLabel(Text("&Limit consecutive hyphens to:"), this);
  limitLabel->setBuddy(m_limit);
  m_customize = new QPushButton(Text("C&ustomize..."), this);
  m_manual = new QPushButton(Text("&Manual..."), this);
  m_manual->setObjectName("ManBtn");
  // The manual run asks its dialog, or a script through the prompt seam.
  if (!ManualHyphenationWindowInstalled() && !platform::PromptHandlerInstalled()) {
    m_manual->setEnabled(false);
    m_manual->setToolTip(Text("The manual hyphenation dialog is not available yet."));
  }
  grid->addWidget(m_auto, 0, 0, 1, 2);
  grid->addWidget(m_caps, 1, 0, 1, 2);
  grid->addWidget(zoneLabel, 2, 0);
  auto* zoneField = new QHBoxLayout;
  AddUpDownField(*zoneField, m_zone, 1);
  grid->addLayout(zoneField, 2, 1);
  grid->addWidget(limitLabel, 3, 0);
  auto* limitField = new QHBoxLayout;
  AddUpDownField(*limitField, m_limit, 1);
  grid->addLayout(limitField, 3, 1);
  grid->addWidget(m_customize, 4, 0);
  grid->addWidget(m_manual, 4, 1);
  // Keeps the row below the controls free for the OK and Cancel buttons.
  grid->setRowMinimumHeight(5, DlgButtons()->ReservedHeight());
  m_auto->setChecked(model.automatic);
  m_caps->setChecked(model.capitals);
  m_zone->SetTwips(model.zone);
  m_limit->SetValue(model.limit);
  // The field may show its value already, before it knew the word for 0.
  m_limit->setText(QString::fromStdU16String(m_limit->FormatValue(model.limit)));
  connect(m_manual, &QPushButton::clicked, this, [this] { ManBtnClick(); });
  connect(m_customize, &QPushButton::clicked, this,
          [this] { (void)ShowCustomizeHyphenation(m_model.LanguageData(), {}, this); });
}

// Stops at the first bad field, so the limit is not validated while the zone fails.
bool THyphOptForm::FieldsValid() { return m_zone->Validate() && m_limit->Validate(); }

void THyphOptForm::TakeControls() {
  m_model.automatic = m_auto->isChecked();
  m_model.capitals = m_caps->isChecked();
  // The clamp is needed because the controls are taken before FieldsValid runs, when the zone may
  // still be out of range.
  m_model.zone = std::clamp(m_zone->GetTwips(), kMinHyphenationZone, kMaxHyphenationZone);
  m_model.limit = m_limit->Value();
}

bool THyphOptForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return dialogButton;
  // The model must hold the current values before PressOk decides on them.
  TakeControls();
  // Clearing the result has to follow the base class call, which handled the click first; it keeps
  // the dialog open after a refusal.
  if (!m_model.PressOk(FieldsValid())) setResult(kModalNone);
  return dialogButton;
}

void THyphOptForm::ManBtnClick() {
  TakeControls();
  // A refusal returns before done, so the dialog stays open with its entries.
  if (!m_model.PressManual(FieldsValid())) return;
  // The box is cleared after TakeControls, so this change does not reach the model from here.
  m_auto->setChecked(false);
  done(kManualResult);
}

THyphOptionsResult ShowHyphenationOptions(THyphenationSettings& options, int languageId, QWidget* owner) {
  THyphOptionsModel model(options, HyphManager().FindLanguageData(languageId));
  THyphOptForm form(model, owner);
  const int result = form.exec();
  // Closing the window counts as a cancel too, and options is assigned only past this check.
  if (result != kModalOk && result != kManualResult) {
    model.PressCancel();
    return THyphOptionsResult::Cancel;
  }
  options = model.Options();
  return model.Result();
}
