/*
 * Shows a modal dialog with two explained actions and a Close button. The first button starts a
 * separate copy and leaves the dialog open, while the second asks for confirmation and, if given,
 * ends the dialog with kFactorySettingsSwitch. The switch itself is left to the caller, which
 * learns of it through the return value of RunFactSettingsForm.
 */
#include "dialogs/FactSettingsForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "base/SingleInstance.h"
#include "commands/FactorySettings.h"

namespace {

constexpr int kHelpTopic = 233000;
// Wider than the classic 473 pixels: the texts keep their line breaks in the wider desktop font.
constexpr int kClientWidth = 530;
constexpr int kClientHeight = 279;
constexpr const char* kTestCopyText =
    "If Corvanta is malfunctioning on your system,\nit might be linked to your current Corvanta settings.\n\nTo "
    "check up on this, you can launch a test copy of Corvanta with its default factory settings.";
constexpr const char* kSwitchText =
    "If Corvanta works correctly under its default factory settings, you might want to restore them.";

class TFactSettingsForm : public TStdDlgForm {
 public:
  explicit TFactSettingsForm(QWidget* owner) : TStdDlgForm(owner, TDlgButtons::Bit(TDlgButtonKind::Cancel)) {
    setObjectName(QStringLiteral("FactSettingsForm"));
    setWindowTitle(QStringLiteral("Factory Settings"));
    SetHelpContext(kHelpTopic);
    resize(kClientWidth, kClientHeight);
    DlgButtons()->Button(TDlgButtonKind::Cancel)->setText(QStringLiteral("Close"));
    // Enter closes the dialog by default, so neither action starts by accident.
    DlgButtons()->Button(TDlgButtonKind::Cancel)->setDefault(true);
    AddRow(10, kTestCopyText, "Launch a test copy of Corvanta\nwith factory settings", QStringLiteral("Btn1"),
           [] { LaunchFactorySettingsCopy(); });
    // The instances are counted at the click, not when the dialog opens. A refused confirmation
    // skips done(), so the dialog stays open.
    AddRow(140, kSwitchText, "Switch to factory settings", QStringLiteral("Btn2"), [this] {
      if (ConfirmFactorySettingsSwitch(CountRunningInstances())) done(kFactorySettingsSwitch);
    });
  }

 private:
  template <typename TClick>
  void AddRow(int top, const char* text, const char* caption, const QString& name, TClick click) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(10, top, 280, 120);
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // Buttons in a QDialog are auto-default otherwise, and a focused one would take Enter over
    // from Close.
    button->setAutoDefault(false);
    button->setGeometry(298, top + 20, 222, 50);
    connect(button, &QPushButton::clicked, this, click);
  }
};

}  // namespace

int RunFactSettingsForm(QWidget* owner) {
  TFactSettingsForm form(owner ? owner : QApplication::activeWindow());
  // Other results, such as that of Close, become 0, so callers need to test one value only.
  return form.exec() == kFactorySettingsSwitch ? kFactorySettingsSwitch : 0;
}
