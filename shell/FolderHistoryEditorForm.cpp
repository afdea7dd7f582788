/*
 * Shows the history's edit model in a modal dialog and writes the result back when it is accepted.
 * The controls change the form's own model, and ShowModel refills the list from it after a folder
 * is added or removed. EditFolderHistory runs the form inside a platform prompt, copies the model
 * out before the form is destroyed and applies that copy afterwards.
 */
#include "shell/FolderHistoryEditorForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "base/DlgButtons.h"
#include "base/FileList.h"
#include "platform/UserPrompt.h"

namespace {

constexpr int kHelpTopic = 37400;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEdtFldrHistoryLstFrm::TEdtFldrHistoryLstFrm(const TFileList& history, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(history) {
  setWindowTitle(Text("Edit Folder History List"));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  m_list = new QListWidget(this);
  m_list->setObjectName("LstBx");
  m_add = new QPushButton(Text("&Add..."), this);
  m_add->setObjectName("AddBtn");
  m_remove = new QPushButton(Text("&Remove"), this);
  m_remove->setObjectName("RemoveBtn");
  m_locked = new QCheckBox(Text("&Locked"), this);
  m_locked->setObjectName("LockedChkBx");
  m_locked->setChecked(m_model.locked);
  grid->addWidget(m_list, 0, 0, 4, 1);
  grid->addWidget(m_add, 0, 1);
  grid->addWidget(m_remove, 1, 1);
  grid->addWidget(m_locked, 2, 1);
  grid->setRowStretch(3, 1);
  // The empty row under the list keeps free the height that the dialog's buttons report as
  // reserved.
  grid->setRowMinimumHeight(4, DlgButtons()->ReservedHeight());
  resize(480, 300);
  // Qt reports row -1 when there is no current row; the model gets that as no selection.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    m_model.Select(row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt);
    m_remove->setEnabled(m_model.CanRemove());
  });
  connect(m_add, &QPushButton::clicked, this, [this] {
    if (m_model.AddChosenFolder()) ShowModel();
  });
  connect(m_remove, &QPushButton::clicked, this, [this] {
    m_model.RemoveSelected();
    ShowModel();
  });
  connect(m_locked, &QCheckBox::toggled, this, [this](bool on) { m_model.locked = on; });
  ShowModel();
}

void TEdtFldrHistoryLstFrm::ShowModel() {
  // Clearing and refilling would emit currentRowChanged, whose handler would overwrite the model's
  // selection before it is read below. As that handler stays silent here, the Remove button's
  // state is set by hand at the end.
  const QSignalBlocker quiet(m_list);
  m_list->clear();
  for (const std::filesystem::path& folder : m_model.Folders())
    m_list->addItem(QString::fromStdString(folder.string()));
  m_list->setCurrentRow(m_model.Selected() ? static_cast<int>(*m_model.Selected()) : -1);
  m_remove->setEnabled(m_model.CanRemove());
}

bool EditFolderHistory(TFileList& history, QWidget* owner) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Edit Folder History List";
  prompt.choices = {"OK", "Cancel"};
  // Declared outside the callback because the form lives only inside it.
  std::optional<TFolderHistoryEditModel> accepted;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TEdtFldrHistoryLstFrm form(history, owner);
    platform::TPromptAnswer result;
    if (form.exec() == kModalOk) {
      // Choice 0 is the position of "OK" in the prompt's choices.
      result.choice = 0;
      accepted = form.Model();
    }
    return result;
  });
  // Without a copied model there is nothing to apply, so an answer of 0 alone does not touch the
  // history.
  if (answer.choice != 0 || !accepted) return false;
  accepted->Apply(history);
  return true;
}
