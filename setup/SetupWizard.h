#pragma once
// The setup wizard's state and rules, apart from its window: the seven pages and the step between
// them, the destination rules, components and disk space, the installation itself with its
// shortcuts and records, and the exit code of the run. The window (TMainDlgForm) shows this
// state and forwards the user's actions; a silent run drives it without any window.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/AttachedFiles.h"
#include "setup/InstallSettings.h"
#include "setup/SetupLog.h"
#include "setup/SetupSystem.h"

// The process exit codes of a setup run.
enum TSetupExitCode : int {
  kExitFinished = 0,
  kExitProgramRunning = 1,
  kExitWriteFailed = 2,     // a file could not be written, or the payload is damaged
  kExitNoDiskSpace = 3,
  kExitCancelled = 4,       // a wizard cancelled, or a silent run whose target was refused
};

enum TWizardPage : int {
  kPageNone = -1,
  kPageWelcome = 0,
  kPageLicense = 1,
  kPageDestination = 2,
  kPageComponents = 3,
  kPageReady = 4,
  kPageInstalling = 5,
  kPageFinish = 6,
  kPageClosed = 7,
};

struct TComponentInfo {
  const char* name;
  const char* sizeMask;  // payload names, "\r" between them; a trailing "\" takes a whole folder
};
// The four components in list order; component 0 is required.
extern const std::array<TComponentInfo, kComponentCount> kComponents;

struct TWizardButtons {
  bool backVisible = false;
  bool backEnabled = false;
  bool nextEnabled = true;
  bool cancelEnabled = true;
  std::string nextCaption = "&Next >";
};

class TSetupWizard {
 public:
  // Reads the previous choices, applies the target switch (an empty one keeps the default) and
  // fills the components; the welcome page shows once Start runs.
  TSetupWizard(TAttachedFiles& payload, TSetupSystem system, bool silent, std::optional<std::string> targetSwitch);

  // Shows the welcome page; in silent mode runs the whole wizard through instead.
  void Start();
  void Next();
  void Back();
  // The user asks to close the window: true when it may close (asking unless the wizard closed
  // itself or runs silent). A confirmed cancel ends the run with kExitCancelled.
  bool RequestClose();

  // The state the window shows.
  int Page() const { return m_page; }
  bool Closed() const { return m_page == kPageClosed || m_cancelled; }
  int ExitCode() const { return m_exitCode; }
  bool Silent() const { return m_silent; }
  std::string Title() const;
  const TWizardButtons& Buttons() const { return m_buttons; }
  const std::string& LicenseText() const { return m_licenseText; }
  bool LicenseAccepted() const { return m_licenseAccepted; }
  void SetLicenseAccepted(bool accepted) { m_licenseAccepted = accepted; }

  // The destination as typed; the rules run when the page is left or a folder is chosen.
  const std::string& DestinationText() const { return m_destinationText; }
  void SetDestinationText(std::string text) { m_destinationText = std::move(text); }
  // A folder chosen in the folder list: a folder on another medium proposes a portable
  // installation when that medium is removable.
  void ChooseFolder(const std::filesystem::path& folder);
  void NormalizeDestination();
  // The media the folder list offers, and the one that holds the destination.
  const std::vector<std::filesystem::path>& Volumes() const { return m_volumes; }
  std::filesystem::path CurrentVolume() const { return VolumeOf(m_destinationText); }
  // The drive box chose a medium: the product folder below the system's program folder on its
  // medium, the destination's path on another medium when it exists there, else the medium's root.
  void ChangeVolume(const std::filesystem::path& volume);
  // Once a second: a medium that appeared becomes the destination; when the destination's
  // medium went away, the program folder's medium does.
  void TrackVolumes();
  bool Portable() const { return m_portable; }
  bool PortableEnabled() const { return m_portableEnabled; }
  void SetPortable(bool portable);
  // "Info...": the vendor's page on portable copies when the build names a vendor site, else the
  // same explanation in a message.
  void ShowPortableInfo();
  // The vendor's page on portable copies; empty without a vendor site.
  static std::string PortableInfoAddress();
  const std::filesystem::path& TargetFolder() const { return m_target; }

  bool ComponentChecked(int component) const { return m_checked.at(component); }
  // Component 0 stays chosen whatever is asked.
  void SetComponentChecked(int component, bool checked);
  uint64_t ComponentBytes(int component) const { return m_sizes.at(component); }
  uint64_t RequiredSpace() const { return m_required; }
  std::optional<uint64_t> AvailableSpace() const { return m_available; }
  void UpdateDiskSpace();

  bool InstallToAll() const { return m_installToAll; }
  void SetInstallToAll(bool all) { m_installToAll = all && m_system.isAdministrator(); }
  // Installing for every user needs the administrator's rights.
  bool InstallToAllEnabled() const { return m_system.isAdministrator(); }
  bool DesktopShortcut() const { return m_desktop; }
  void SetDesktopShortcut(bool desktop) { m_desktop = desktop; }
  bool Launch() const { return m_launch; }
  void SetLaunch(bool launch) { m_launch = launch; }
  // The word processor is never started by an administrator's setup.
  bool LaunchEnabled() const { return !m_system.isAdministrator(); }

  // What went wrong in a finished installation (files ignored, records not written).
  const std::vector<std::string>& Problems() const { return m_problems; }
  std::string FinishText() const;

  bool InstallationBegun() const { return m_installationBegun; }
  const TSetupLog& Log() const { return m_log; }
  // After the wizard closed: the install settings, uninstall entry and install log of a normal
  // installation that began, unless the finish step wrote them already.
  void WriteClosingRecords();

  // Called after every change the window must show.
  std::function<void()> onChanged;

 private:
  void GoToPage(int from, int to);
  bool EnterPage(int from, int to);  // the target's action; false stays on the current page
  bool UnpackLicense();
  void Install();
  void QueueInstallFiles();
  bool WriteStamp();
  void MakeShortcuts();
  void CloseWizard(bool cancelled);
  void Fail(int exitCode);
  void Inform(const std::string& text);
  bool WriteInstallRecords();
  TInstallSettings CurrentSettings() const;
  std::filesystem::path DataFolderOf(int kind) const;
  std::filesystem::path TargetPath(std::string_view name) const { return m_target / name; }
  void Changed();
  std::filesystem::path VolumeOf(const std::filesystem::path& path) const;
  void ChooseProgramFilesFolder();

  TAttachedFiles& m_payload;
  TSetupSystem m_system;
  bool m_silent;
  int m_exitCode = kExitFinished;
  int m_page = kPageNone;
  bool m_closeAllowed = false;
  bool m_cancelled = false;
  TWizardButtons m_buttons;

  std::string m_licenseText;
  bool m_licenseAccepted = true;
  std::string m_destinationText;
  std::vector<std::filesystem::path> m_volumes;
  std::filesystem::path m_target;
  bool m_portable = false;
  bool m_portableEnabled = true;
  std::array<bool, kComponentCount> m_checked{};
  std::array<uint64_t, kComponentCount> m_sizes{};
  uint64_t m_required = 0;
  std::optional<uint64_t> m_available;
  uint32_t m_rememberedComponents = 0x7FFFFFFF;
  bool m_installToAll = true;
  bool m_desktop = true;
  bool m_launch = true;

  bool m_installationBegun = false;
  bool m_recordsWritten = false;
  double m_installTime = 0;
  TSetupLog m_log;
  std::vector<std::string> m_problems;
};
