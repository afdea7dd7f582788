/*
 * Asks whether a moved folder's files are ignored, copied or moved, and whether existing files may
 * be overwritten. AskUserFolderChange puts the question as a prompt whose callback shows the real
 * form; both the form and a scripted answer end up in the same answer record, from which the
 * result is taken. The form edits a model holding a copy of the choice, so the caller's choice
 * changes only after OK.
 */
#include "shell/ChangeSysFolderForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "platform/UserPrompt.h"

namespace {

constexpr const char* kExplanation =
    "You are changing the location of one of the system folders of Corvanta.\r\rFiles present in the current "
    "Corvanta system folder can be either ignored, copied, or moved to the new folder. Please specify which action "
    "should be taken:";
// The order must match the numbers of TUserFolderAction, because the form casts the position of a
// radio button straight to the action.
constexpr std::array<const char*, 3> kActionCaptions = {"&Ignore files from the current folder",
                                                        "&Copy files to the new folder", "&Move files to the new folder"};
constexpr const char* kOverwriteCaption = "Over&write files in the new folder (if any)";

// The texts separate their lines with carriage returns, while a Qt label breaks at line feeds.
QString Shown(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

class TChangeSysFolderFrm : public TStdDlgForm {
 public:
  TChangeSysFolderFrm(TChangeSysFolderModel& model, const std::string& caption)
      : TStdDlgForm(nullptr, TDlgButtons::kOkCancel), m_model(model) {
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Shown(kExplanation), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    for (size_t i = 0; i < kActionCaptions.size(); ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(kActionCaptions[i]), this);
      QFont bold = radio->font();
      bold.setBold(true);
      radio->setFont(bold);
      // Set before the signal is connected: the handler uses m_overwrite, which is still null
      // until the loop is done.
      radio->setChecked(static_cast<size_t>(m_model.Choice().action) == i);
      connect(radio, &QRadioButton::toggled, this, [this, i](bool on) {
        // One click emits toggled twice, off for the old button and on for the new one; only the
        // second carries the chosen action.
        if (!on) return;
        m_model.SetAction(static_cast<TUserFolderAction>(i));
        m_overwrite->setEnabled(m_model.OverwriteEnabled());
      });
      layout->addWidget(radio);
    }
    m_overwrite = new QCheckBox(QString::fromUtf8(kOverwriteCaption), this);
    m_overwrite->setChecked(m_model.Choice().overwrite);
    m_overwrite->setEnabled(m_model.OverwriteEnabled());
    connect(m_overwrite, &QCheckBox::toggled, this, [this](bool on) { m_model.SetOverwrite(on); });
    layout->addWidget(m_overwrite);
    layout->addSpacing(DlgButtons()->ReservedHeight());
  }

 private:
  // A reference, since AskUserFolderChange reads the action and the overwrite flag from the model;
  // it must outlive the form.
  TChangeSysFolderModel& m_model;
  QCheckBox* m_overwrite = nullptr;
};

}  // namespace

bool AskUserFolderChange(TUserFolderChoice& choice, const std::string& caption) {
  TChangeSysFolderModel model(choice);
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.text = kExplanation;
  prompt.choices = {"OK", "Cancel"};
  prompt.option = kOverwriteCaption;
  // The action travels as a digit in the prompt, the same form in which the answer brings it back.
  prompt.value = std::to_string(static_cast<int>(choice.action));
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model, &caption] {
    TChangeSysFolderFrm form(model, caption);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : platform::kPromptEscape;
    result.value = std::to_string(static_cast<int>(model.Choice().action));
    result.optionChecked = model.Choice().overwrite;
    return result;
  });
  if (answer.choice != 0) return false;
  // A scripted answer names the action by its number; anything else leaves the given one.
  if (answer.value == "0" || answer.value == "1" || answer.value == "2")
    model.SetAction(static_cast<TUserFolderAction>(answer.value[0] - '0'));
  choice.action = model.Choice().action;
  // Ignoring the files forces overwrite to false, even if the box was left ticked before the
  // action was switched.
  choice.overwrite = model.OverwriteEnabled() && answer.optionChecked;
  return true;
}

void InstallChangeSysFolderDialog() {
  SetAskUserFolderChange([](TUserFolderChoice& choice) { return AskUserFolderChange(choice, kChangingUserFolderCaption); });
}
