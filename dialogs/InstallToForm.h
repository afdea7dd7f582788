#pragma once
// "Install as Portable" / "Install as Non-Portable" (TInstallToForm): the introduction, then
// the destination (drive box, folder field and folder list), then the copy with its progress,
// over InstallCopyModel, the worker of InstallThread and the closing steps of InstallCopyFinish.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Forms.h"
#include "dialogs/InstallCopyFinish.h"
#include "dialogs/InstallThread.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTimer;
namespace platform::ui {
class TComboBox;
}

struct TInstallCopyServices {
  TInstallDirection direction = TInstallDirection::MakePortable;
  TInstallPlaces places;
  std::filesystem::path programFiles;
  std::function<int()> runningInstances;
  // The mounted volumes, sorted.
  std::function<std::vector<std::filesystem::path>()> volumes;
  TInstallFinishServices finish;
};
// The services of the running program.
TInstallCopyServices RunningInstallServices(TInstallFinishServices finish);

// Runs the dialog modally; true when a copy was made.
bool ShowInstallToDialog(const TInstallCopyServices& services);

class TInstallToForm : public TStdDlgForm {
 public:
  explicit TInstallToForm(TInstallCopyServices services);
  ~TInstallToForm() override;

  bool SecondStep() const { return m_secondStep; }
  const TInstallStatus& Status() const { return m_status; }
  QLabel* IntroLbl() const { return m_introLbl; }
  QLineEdit* DestDirEdt() const { return m_destDirEdt; }
  platform::ui::TComboBox* DestDirCmbBx() const { return m_destDirCmbBx; }
  QListWidget* DestDirLstBx() const { return m_destDirLstBx; }
  QProgressBar* ProgressBar() const { return m_progressBar; }
  // The folder list's folder, which the field then shows; the destination rules run.
  void ChooseFolder(const std::filesystem::path& folder);
  // One tick of the 50 ms timer.
  void CopyTick();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void ShowDestination();
  void FillDrives();
  void DriveTick();
  void ChangeDrive();
  void FillFolderList();
  std::filesystem::path CurrentDrive() const;
  std::filesystem::path Destination() const;
  void Install();
  bool MayClose();
  void Close(int result);

  TInstallCopyServices m_services;
  TInstallStatus m_status;
  std::unique_ptr<TInstallThread> m_thread;
  std::filesystem::path m_destination;
  std::filesystem::path m_folder;  // the folder list's folder
  std::filesystem::path m_settingsFile;
  std::vector<std::filesystem::path> m_drives;
  bool m_secondStep = false;
  bool m_abortAnswered = false;
  QLabel* m_introLbl = nullptr;
  QLabel* m_destLbl = nullptr;
  platform::ui::TComboBox* m_destDirCmbBx = nullptr;
  QLineEdit* m_destDirEdt = nullptr;
  QListWidget* m_destDirLstBx = nullptr;
  QLabel* m_psLbl = nullptr;
  QLabel* m_progressLbl = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QTimer* m_copyTimer = nullptr;
  QTimer* m_driveTimer = nullptr;
};
