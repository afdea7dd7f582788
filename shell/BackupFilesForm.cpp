/*
 * Shows the two backup dialogs and passes the user's input to their models, which decide. In
 * TBackupFilesForm each change goes to the model first and Show then redraws the controls from it,
 * so a refused change jumps back by itself. The days field is the exception: its text reaches the
 * model only when OK is clicked. The caller's options are replaced only when the dialog ends with
 * OK, while deletions and a new folder are already in effect by then.
 */
#include "shell/BackupFilesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "shell/BackupFiles.h"

namespace {

constexpr int kHelpTopic = 31000;
constexpr int kCommandViewBackups = 122;
// The position in this list is the intervalIndex kept in the options, so inserting or reordering
// captions changes what a stored index means.
constexpr std::array<const char*, 17> kIntervalCaptions = {
    "1 minute", "2 minutes", "5 minutes", "10 minutes", "15 minutes", "20 minutes", "30 minutes", "45 minutes", "1 hour",
    "2 hours",  "3 hours",   "4 hours",   "5 hours",    "6 hours",    "9 hours",    "12 hours",   "24 hours"};
// The position is the maxFilesIndex, which BackupCountLimit turns into a number; the two must stay
// in step. Index 0 is the single backup that the model treats specially.
constexpr std::array<const char*, 10> kCountCaptions = {"1", "2", "3", "4", "6", "10", "20", "30", "50", "Max"};

QString Text(const char* text) { return QString::fromUtf8(text); }

class TDelBackupFilesForm : public TFormEx {
 public:
  explicit TDelBackupFilesForm(QWidget* owner) : TFormEx(owner), m_model(BackupFolder()) {
    setWindowTitle(Text("Delete Backup Files"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Text("&Choose documents whose backup files you want to delete:"), this);
    m_list = new QListWidget(this);
    label->setBuddy(m_list);
    // Rows are added in the model's order and not sorted, so row i stands for document i when the
    // ticks are collected.
    for (const std::u16string& document : m_model.Documents()) {
      auto* item = new QListWidgetItem(QString::fromStdU16String(document), m_list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(label);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(Text("Delete"), this);
    auto* cancel = new QPushButton(Text("Cancel"), this);
    remove->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(remove);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, [this] {
      std::vector<bool> ticked;
      for (int i = 0; i < m_list->count(); ++i) ticked.push_back(m_list->item(i)->checkState() == Qt::Checked);
      // With nothing ticked the model tells the user and returns false, and the dialog stays open
      // for another try.
      if (m_model.Delete(ticked)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

 private:
  TDelBackupFilesModel m_model;
  QListWidget* m_list = nullptr;
};

class TBackupFilesForm : public TStdDlgForm {
 public:
  // The model takes a copy of the options, which is what lets Cancel drop the edits.
  TBackupFilesForm(const TBackupOptions& options, QWidget* owner)
      : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(options) {
    setWindowTitle(Text("Backup Files"));
    SetHelpContext(kHelpTopic);
    auto* grid = new QGridLayout(this);
    m_enabled = new QCheckBox(Text("&Back up every"), this);
    m_interval = new QComboBox(this);
    for (const char* caption : kIntervalCaptions) m_interval->addItem(Text(caption));
    m_folder = new QLineEdit(this);
    m_folder->setReadOnly(true);
    auto* browse = new QPushButton(Text("Br&owse..."), this);
    m_subfolders = new QCheckBox(Text("Each document has a &separate backup sub-folder"), this);
    m_diskSpace = new QLabel(this);
    auto* countLabel = new QLabel(Text("Maximum &number of backup files for a document:"), this);
    m_count = new QComboBox(this);
    countLabel->setBuddy(m_count);
    for (const char* caption : kCountCaptions) m_count->addItem(Text(caption));
    m_removeOld = new QCheckBox(Text("Automatically &remove backup files older than"), this);
    // The days are filled in once here and not in Show, so a text being typed survives the refresh
    // after another control changes.
    m_days = new QLineEdit(QString::number(options.removeAfterDays), this);
    auto* view = new QPushButton(Text("&View Backups..."), this);
    m_delete = new QPushButton(Text("&Delete Backup Files..."), this);

    grid->addWidget(m_enabled, 0, 0);
    grid->addWidget(m_interval, 0, 1);
    grid->addWidget(m_folder, 1, 0);
    grid->addWidget(browse, 1, 1);
    grid->addWidget(m_subfolders, 2, 0, 1, 2);
    grid->addWidget(m_diskSpace, 3, 0, 1, 2);
    grid->addWidget(countLabel, 4, 0);
    grid->addWidget(m_count, 4, 1);
    grid->addWidget(m_removeOld, 5, 0);
    auto* days = new QHBoxLayout;
    days->addWidget(m_days);
    days->addWidget(new QLabel(Text("days"), this));
    grid->addLayout(days, 5, 1);
    grid->addWidget(view, 6, 0);
    grid->addWidget(m_delete, 6, 1);
    // The empty row 7 keeps room below the controls for the OK and Cancel buttons of the base
    // form.
    grid->setRowMinimumHeight(7, DlgButtons()->ReservedHeight());

    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
      m_model.SetEnabled(on);
      Show();
    });
    // activated comes only from the user's choice, not from setCurrentIndex, so Show can set the
    // combo boxes without calling back into the model.
    connect(m_interval, &QComboBox::activated, this, [this](int index) { m_model.SetIntervalIndex(index); });
    connect(browse, &QPushButton::clicked, this, [this] {
      if (!m_model.ChooseFolder()) return;
      // The new folder is in effect already: Cancel can no longer undo it.
      DlgButtons()->Button(TDlgButtonKind::Cancel)->setText(Text("Close"));
      Show();
    });
    connect(m_subfolders, &QCheckBox::clicked, this, [this](bool on) {
      (void)m_model.SetSeparateSubfolders(on);
      // Needed after a refusal too: the click has already flipped the box, and Show sets it back
      // to the model's value.
      Show();
    });
    connect(m_count, &QComboBox::activated, this, [this](int index) {
      (void)m_model.SetMaxFilesIndex(index);
      // If the user declines the removal of excess backups, this returns the combo box to the
      // previous limit.
      Show();
    });
    connect(m_removeOld, &QCheckBox::toggled, this, [this](bool on) {
      m_model.SetRemoveOld(on);
      Show();
    });
    connect(view, &QPushButton::clicked, this, [] {
      // The hook may be unset, and then the button does nothing.
      if (CurrentFormHooks().executeCommand) CurrentFormHooks().executeCommand(kCommandViewBackups);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
      (void)ShowDeleteBackupFilesDialog(this);
      // Runs whatever the answer was, because the disk space and the state of the delete button
      // depend on the files now in the folder.
      Show();
    });
    // Comes last because Show touches nearly all the controls made above.
    Show();
  }

  const TBackupOptions& Options() const { return m_model.Options(); }

  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    // The base handles the click first, so that a refused days text can afterwards set the result
    // back to kModalNone and keep the dialog from ending with OK.
    const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
    if (button == TDlgButtonKind::Ok) {
      m_model.SetRemoveAfterText(m_days->text().toStdString());
      if (!m_model.Accept()) setResult(kModalNone);
    }
    return dialogButton;
  }

 private:
  // The controls show the model.
  void Show() {
    const TBackupOptions& options = m_model.Options();
    // setChecked emits toggled when the state changes. Without the blockers, the handlers of the
    // enabled and remove boxes would write to the model and call Show again from inside Show.
    const QSignalBlocker blockEnabled(m_enabled), blockSubfolders(m_subfolders), blockRemove(m_removeOld);
    m_enabled->setChecked(options.enabled);
    m_interval->setEnabled(options.enabled);
    m_interval->setCurrentIndex(options.intervalIndex);
    m_folder->setText(QString::fromStdString(BackupFolder().string()));
    m_subfolders->setEnabled(m_model.SeparateSubfoldersEnabled());
    // With a limit of one the box looks unticked and is disabled, but the option keeps its value
    // and shows again once the limit is raised.
    m_subfolders->setChecked(m_model.SeparateSubfoldersShown());
    m_count->setCurrentIndex(options.maxFilesIndex);
    m_removeOld->setChecked(options.removeOld);
    m_days->setEnabled(options.removeOld);
    m_diskSpace->setText(QString::fromStdString(m_model.DiskSpaceText()));
    m_delete->setEnabled(m_model.HasBackups());
  }

  TBackupFilesModel m_model;
  QCheckBox* m_enabled = nullptr;
  QComboBox* m_interval = nullptr;
  QLineEdit* m_folder = nullptr;
  QCheckBox* m_subfolders = nullptr;
  QLabel* m_diskSpace = nullptr;
  QComboBox* m_count = nullptr;
  QCheckBox* m_removeOld = nullptr;
  QLineEdit* m_days = nullptr;
  QPushButton* m_delete = nullptr;
};

}  // namespace

void ShowBackupFilesDialog(TBackupOptions& options, QWidget* owner) {
  TBackupFilesForm form(options, owner);
  // Any other result leaves the caller's options alone, apart from a folder the model has already
  // put into the program's options.
  if (form.exec() == kModalOk) options = form.Options();
}

// The form reads the backup folder when it is built, so each call lists the current backups.
bool ShowDeleteBackupFilesDialog(QWidget* owner) {
  TDelBackupFilesForm form(owner);
  return form.exec() == kModalOk;
}
