/*
 * Carries a setup run from the welcome page to its exit code, with or without a window. Start,
 * Next and Back go through GoToPage, which lets EnterPage do the checks and work of the target
 * page first and moves only when that succeeds. A silent run takes the same path, moving on by
 * itself until a failure code is set. The destination stays plain text until its page is left;
 * then it becomes m_target, on which sizes, data folders, shortcuts and records depend. Problems
 * that do not stop the installation collect in m_problems for the finish text.
 */
#include "setup/SetupWizard.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <utility>

#include "platform/DesktopRegistration.h"
#include "platform/FileIo.h"
#include "platform/PrivateFiles.h"
#include "setup/InstUtils.h"
#include "setup/SetupFolders.h"
#include "setup/SetupMessageBox.h"
#include "setup/SetupTexts.h"
#include "setup/UpdateLog.h"

namespace fs = std::filesystem;

// The index of a component is also its bit in the remembered settings and the number of its
// payload queue. The masks here only add up sizes; QueueInstallFiles names the files itself, so a
// new payload file needs an entry in both places.
const std::array<TComponentInfo, kComponentCount> kComponents = {{
    {"Corvanta Word Zozavadiz", "qel\rLicense.txt"},
    {"English proofing tools",
     "English (American).csc\rEnglish (British).csc\renglish.zlx\rus.zlx\ruk.zlx\ruserdicen.tlx\r"
     "English (American).cache\rEnglish (American).hyph\rEnglish (British).hyph\rEnglish (American).thes\r"
     "English Proofing Licenses.txt"},
    {"Document templates", "Templates\\"},
    {"Vavi dodezoz", "Vavi Dodezoz\\"},
}};

namespace {

constexpr const char* kPageTitles[] = {
    "Welcome to the Corvanta Word Zozavadiz Setup", "License Agreement", "Choose Destination Folder",
    "Select Components", "Ready to Install", "Installing", "Installation Complete",
};
constexpr const char* kMsgCloseRunning =
    "Please close any running instance(s) of Corvanta Word Zozavadiz, then click OK in this dialog.";
constexpr const char* kMsgAcceptLicense = "Please accept the terms of the License Agreement to continue.";
constexpr const char* kMsgNoPortableHere = "A portable copy cannot be installed to this folder.";
constexpr const char* kMsgRefusedTarget =
    "Corvanta Word Zozavadiz cannot be installed to this folder: it is a folder of the system, or it holds other "
    "files. Please choose a new or empty folder, or the folder of an earlier installation.";
constexpr const char* kMsgQuitSetup = "Setup is not complete. Do you wish to quit this setup program?";
constexpr const char* kPortableInfoPage = "/en/help/portable.htm";
constexpr const char* kMsgPortableInfo =
    "A portable copy of Corvanta Word Zozavadiz keeps everything in its own folder: the program, its settings "
    "(the file \"Corvanta.ini\"), the dictionaries, the templates, the Vavi Dodezoz and your documents. Install it "
    "on a USB stick or another removable drive to take the word processor, with all your settings, from one "
    "computer to another.\r\rA portable copy makes no shortcuts, no menu entries and no records on the computer; "
    "to remove it, delete its folder. It cannot be installed into the folder of installed programs.";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

double Now() { return DateTimeOfUnixTime(static_cast<int64_t>(std::time(nullptr))); }

}  // namespace

// The remembered folder counts only while it still exists; otherwise the default folder takes its
// place, and a target switch overrides both. The normalization at the end can turn on portable
// mode, when the folder already holds the portable marker, and it needs m_target and m_volumes set
// before.
TSetupWizard::TSetupWizard(TAttachedFiles& payload, TSetupSystem system, bool silent,
                           std::optional<std::string> targetSwitch)
    : m_payload(payload), m_system(std::move(system)), m_silent(silent) {
  const TInstallSettings settings = ReadInstallSettings();
  m_rememberedComponents = settings.components;
  m_installToAll = settings.installToAll && m_system.isAdministrator();
  m_desktop = settings.desktopShortcut;
  m_launch = settings.launch;
  std::error_code error;
  m_target = settings.mainDir;
  if (m_target.empty() || !fs::is_directory(m_target, error)) m_target = DefaultTargetFolder(m_system.isAdministrator());
  // A relative target is meant from where the installer was started.
  if (targetSwitch && !targetSwitch->empty()) {
    m_target = fs::absolute(*targetSwitch, error);
    if (error) m_target = *targetSwitch;
  }
  // Bit i of the remembered value ticks component i, and component 0 is ticked whatever its bit
  // says: a value of 4 ticks components 0 and 2.
  for (int i = 0; i < kComponentCount; ++i) m_checked[i] = i == 0 || (m_rememberedComponents >> i & 1) != 0;
  m_volumes = m_system.volumes();
  m_destinationText = m_target.string();
  NormalizeDestination();
}

void TSetupWizard::Start() {
  if (m_silent) {
    Next();
  } else {
    GoToPage(kPageNone, kPageWelcome);
  }
}

void TSetupWizard::Next() { GoToPage(m_page, m_page + 1); }

void TSetupWizard::Back() {
  if (m_page > kPageWelcome && m_buttons.backEnabled) GoToPage(m_page, m_page - 1);
}

std::string TSetupWizard::Title() const {
  return m_page >= kPageWelcome && m_page <= kPageFinish ? kPageTitles[m_page] : "";
}

void TSetupWizard::Changed() {
  if (onChanged) onChanged();
}

void TSetupWizard::Fail(int exitCode) {
  // The first failure decides the exit code; a later one cannot replace it, so 3 stays 3 when 2
  // follows.
  if (m_exitCode == kExitFinished) m_exitCode = exitCode;
}

void TSetupWizard::Inform(const std::string& text) {
  if (!m_silent) SetupMessageBox(text, TSetupMsgKind::Information, kSetupOk);
}

bool TSetupWizard::RequestClose() {
  if (m_closeAllowed || m_silent) return true;
  if (SetupMessageBox(kMsgQuitSetup, TSetupMsgKind::Question, kSetupYes | kSetupNo) != TSetupAnswer::Yes) return false;
  m_closeAllowed = true;
  m_cancelled = true;
  Fail(kExitCancelled);
  Changed();
  return true;
}

void TSetupWizard::CloseWizard(bool cancelled) {
  m_closeAllowed = true;
  m_cancelled = cancelled;
  if (!cancelled) m_page = kPageClosed;
  Changed();
}

void TSetupWizard::GoToPage(int from, int to) {
  if (Closed() || to < kPageWelcome) return;
  // m_page still holds the old page while EnterPage runs, so a refusal leaves page and buttons as
  // they were. For kPageClosed, CloseWizard has already set the final state and there is nothing
  // left to show.
  if (!EnterPage(from, to) || to == kPageClosed || Closed()) return;
  m_buttons.backVisible = to != kPageWelcome;
  m_buttons.backEnabled = to < kPageInstalling;
  m_buttons.nextEnabled = to != kPageInstalling;
  m_buttons.nextCaption = to == kPageFinish ? "&Finish" : "&Next >";
  m_buttons.cancelEnabled = to != kPageFinish;
  m_page = to;
  // Needs m_page and the sizes from EnterPage, because it may disable Next on this page. In a
  // silent run it may set an exit code, which keeps the step below from moving on.
  if (to == kPageComponents) UpdateDiskSpace();
  Changed();
  // The window is told of the installing page before the work begins. Install goes on to the
  // finish page itself, so this page does not call Next.
  if (to == kPageInstalling) {
    Install();
  } else if (m_silent && m_exitCode == kExitFinished) {
    Next();
  }
}

bool TSetupWizard::EnterPage(int from, int to) {
  switch (to) {
    case kPageLicense:
      // Coming back from the destination page, or forward again with the text already loaded,
      // skips both the check for a running copy and the unpacking.
      if (from != kPageWelcome || !m_licenseText.empty()) return true;
      if (m_system.isProgramRunning()) {
        m_silent ? Fail(kExitProgramRunning) : Inform(kMsgCloseRunning);
        return false;
      }
      if (UnpackLicense()) return true;
      Fail(kExitWriteFailed);
      CloseWizard(true);
      return false;
    case kPageDestination:
      if (from == kPageLicense && !m_licenseAccepted) {
        Inform(kMsgAcceptLicense);
        return false;
      }
      return true;
    case kPageComponents:
      // The rules apply only when the destination page is left forward; coming back from the ready
      // page keeps m_target and just works out the sizes again.
      if (from == kPageDestination) {
        NormalizeDestination();
        const std::string programFiles = AddBackslash(ProgramFilesFolder(m_system.isAdministrator()).string());
        const bool portableRefused = m_portable && PathBegins(AddBackslash(m_destinationText), programFiles);
        if (portableRefused || IsRefusedTarget(m_destinationText)) {
          // A silent run cannot be answered: its refused target ends it.
          if (m_silent) {
            Fail(kExitCancelled);
          } else {
            Inform(portableRefused ? kMsgNoPortableHere : kMsgRefusedTarget);
          }
          return false;
        }
        m_target = m_destinationText;
      }
      for (int i = 0; i < kComponentCount; ++i) {
        m_sizes[i] = m_payload.ComponentSize(kComponents[i].sizeMask, m_system.clusterSize(m_target));
      }
      return true;
    case kPageInstalling:
      // Asked again, since a copy may have been started after the license page.
      if (m_system.isProgramRunning()) {
        m_silent ? Fail(kExitProgramRunning) : Inform(kMsgCloseRunning);
        return false;
      }
      return true;
    case kPageFinish:
      if (m_portable) {
        const fs::path marker = TargetPath(kPortableMarker);
        // An existing marker is left alone: it is also the settings file of the portable copy, and
        // writing it anew would empty it.
        if (!platform::EntryExists(marker)) {
          try {
            platform::WriteFileAtomically(marker, nullptr, 0);
          } catch (const platform::EFileError&) {
            m_problems.push_back("The file \"" + marker.string() + "\" could not be created.");
          }
        }
      } else {
        // Shortcuts come first, because they add lines to m_log, which the records then save.
        MakeShortcuts();
        WriteInstallRecords();
      }
      // In a silent run one problem, even a skipped file, sets the exit code, and GoToPage then
      // stops at the finish page.
      if (m_silent && !m_problems.empty()) Fail(kExitWriteFailed);
      return true;
    case kPageClosed:
      if (!m_portable) {
        if (!WriteUpdateLog(DataFolderOf(static_cast<int>(TDataFolderKind::CommonData)), m_installTime,
                            m_payload.PublicFiles())) {
          m_problems.push_back("The update log could not be written.");
          if (m_silent) Fail(kExitWriteFailed);
        }
        // The launch box may have changed on the finish page.
        if (m_recordsWritten && !WriteInstallRegistry(CurrentSettings(), m_target, m_installToAll) && m_silent) {
          Fail(kExitWriteFailed);
        }
      }
      if (!m_silent && m_launch && LaunchEnabled()) m_system.startProgram(TargetPath(kProgramFile));
      CloseWizard(false);
      return true;
    default:
      return true;
  }
}

bool TSetupWizard::UnpackLicense() {
  const TAttachedFile* entry = m_payload.FindEntry(kLicenseFile);
  if (!entry) return false;
  const fs::path temp = SetupTempFileName();
  TLogSuppression suppressed(m_log);
  if (m_payload.ExtractFile(*entry, temp, m_log, m_silent) != TExtractResult::Written) return false;
  for (const std::string& line : ReadTextLines(temp)) m_licenseText += line + "\n";
  std::error_code ignored;
  fs::remove(temp, ignored);
  return true;
}

fs::path TSetupWizard::VolumeOf(const fs::path& path) const {
  // The longest mount point that contains the path.
  fs::path best = "/";
  // With a separator at the end of both, /media/usb does not claim /media/usb2/Word. When no
  // medium matches, the root is the answer.
  const std::string text = AddBackslash(path.string());
  for (const fs::path& volume : m_volumes) {
    if (text.starts_with(AddBackslash(volume.string())) && volume.string().size() > best.string().size()) best = volume;
  }
  return best;
}

void TSetupWizard::ChangeVolume(const fs::path& volume) {
  const fs::path current = CurrentVolume();
  if (volume == current) return;
  if (volume == VolumeOf(ProgramFilesFolder(m_system.isAdministrator()))) {
    ChooseProgramFilesFolder();
    return;
  }
  std::error_code error;
  // Carries the path over to the new medium: with the destination /media/a/Corvanta/Word, choosing
  // /media/b proposes /media/b/Corvanta/Word if that folder exists. Otherwise /media/b is passed
  // on, and NormalizeDestination makes it /media/b/Corvanta.
  const fs::path samePath = volume / fs::path(m_destinationText).lexically_relative(current);
  ChooseFolder(fs::is_directory(samePath, error) ? samePath : volume);
}

void TSetupWizard::ChooseProgramFilesFolder() {
  // If the product folder is missing, the program folder is passed on and NormalizeDestination
  // puts the product folder in its place, so both cases lead to the same destination.
  const fs::path product = DefaultTargetFolder(m_system.isAdministrator());
  std::error_code error;
  ChooseFolder(fs::is_directory(product, error) ? product : ProgramFilesFolder(m_system.isAdministrator()));
}

void TSetupWizard::TrackVolumes() {
  std::vector<fs::path> volumes = m_system.volumes();
  if (volumes == m_volumes) return;
  const fs::path current = CurrentVolume();
  // The new list must be in place before a folder is chosen, as VolumeOf reads m_volumes. The
  // destination's medium was therefore taken from the old list first.
  const std::vector<fs::path> old = std::exchange(m_volumes, volumes);
  if (volumes.size() < old.size()) {
    if (std::find(volumes.begin(), volumes.end(), current) == volumes.end()) {
      ChooseProgramFilesFolder();
    }
    Changed();
    return;
  }
  for (const fs::path& volume : volumes) {
    if (std::find(old.begin(), old.end(), volume) == old.end()) {
      ChangeVolume(volume);
      break;
    }
  }
  Changed();
}

void TSetupWizard::ChooseFolder(const fs::path& folder) {
  // Must be compared before the destination is overwritten. The portable choice follows the medium
  // only when the medium changes, so picking another folder on the same medium does not reset what
  // the user chose.
  if (VolumeOf(folder) != CurrentVolume()) {
    m_portable = m_system.isRemovable(folder);
  }
  m_destinationText = folder.string();
  NormalizeDestination();
  Changed();
}

// Brings the typed text to a full path. With m_target on the medium /media/usb, an empty text or
// "Games" first becomes /media/usb and then, as a bare mount point, /media/usb/Corvanta. The bare
// program folder is likewise replaced by the default target folder.
void TSetupWizard::NormalizeDestination() {
  std::string text = Trimmed(m_destinationText);
  // A folder without its root lies at the root of the medium that holds the current target.
  if (text.empty() || text.front() != '/') text = VolumeOf(m_target).string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  const bool administrator = m_system.isAdministrator();
  if (TextEquals(text, ProgramFilesFolder(administrator).string())) {
    text = DefaultTargetFolder(administrator).string();
  } else if (std::find(m_volumes.begin(), m_volumes.end(), fs::path(text)) != m_volumes.end() || text == "/") {
    text = JoinPath(text, kProductFolder);
  }
  m_destinationText = text;
  // A folder with the marker already holds a portable copy, so the choice is fixed to portable and
  // SetPortable has no effect while that folder is the destination.
  m_portableEnabled = !platform::EntryExists(fs::path(text) / kPortableMarker);
  if (!m_portableEnabled) m_portable = true;
}

std::string TSetupWizard::PortableInfoAddress() {
  const std::string host = CORVANTA_VENDOR_HOST;
  return host.empty() ? std::string() : "https://" + host + kPortableInfoPage;
}

void TSetupWizard::ShowPortableInfo() {
  const std::string address = PortableInfoAddress();
  if (!address.empty() && m_system.openAddress(address)) return;
  Inform(kMsgPortableInfo);
}

void TSetupWizard::SetPortable(bool portable) {
  if (m_portableEnabled) m_portable = portable;
}

void TSetupWizard::SetComponentChecked(int component, bool checked) {
  if (component == 0) return;
  m_checked.at(component) = checked;
  UpdateDiskSpace();
  Changed();
}

void TSetupWizard::UpdateDiskSpace() {
  m_required = 0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (m_checked[i]) m_required += m_sizes[i];
  }
  m_available = m_system.freeSpace(m_target);
  // Unknown free space counts as enough, and so does an exact fit: 500 bytes required pass with
  // 500 free, 501 do not.
  const bool enough = !m_available || *m_available >= m_required;
  if (m_page == kPageComponents) m_buttons.nextEnabled = enough;
  if (!enough && m_silent) Fail(kExitNoDiskSpace);
}

fs::path TSetupWizard::DataFolderOf(int kind) const {
  return DataFolder(static_cast<TDataFolderKind>(kind), m_target, m_portable, m_system.isAdministrator());
}

void TSetupWizard::Install() {
  m_log = TSetupLog();
  // A normal installation starts from the log found in the target folder, so that saving it later
  // does not drop what an earlier installation recorded.
  if (!m_portable) m_log.Load(TargetPath(kInstallLogFile));
  // Set before the first file is written, so that WriteClosingRecords still does its work when the
  // installation breaks off.
  m_installationBegun = true;
  QueueInstallFiles();
  for (int component = 0; component < kComponentCount; ++component) {
    for (const TFileToInstall& file : m_payload.Queue(component)) {
      if (!file.logged) m_log.SuppressLog();
      const TExtractResult result = m_payload.ExtractFile(*file.entry, file.targetPath, m_log, m_silent);
      if (!file.logged) m_log.ResumeLog();
      // An ignored file is reported and the loop goes on. A failed one ends the run at once: the
      // files already written stay in place and the wizard closes as cancelled.
      if (result == TExtractResult::Ignored) m_problems.push_back("Skipped: " + file.targetPath.string());
      if (result == TExtractResult::Failed) {
        Fail(kExitWriteFailed);
        CloseWizard(true);
        return;
      }
    }
  }
  GoToPage(kPageInstalling, kPageFinish);
}

// Sorts the files of the chosen components into the queues that Install reads by component number.
// The dictionary and public folders are created even when their components are not chosen.
void TSetupWizard::QueueInstallFiles() {
  using K = TDataFolderKind;
  m_payload.ClearQueues();
  m_payload.SetAlwaysOverwrite(!m_portable);
  m_payload.SetPublicFolder(m_portable ? fs::path() : DataFolderOf(static_cast<int>(K::PublicData)));
  using M = TOverwriteMode;
  m_payload.QueueFile(kProgramFile, m_target, M::WhenTimeDiffers, 0, true);
  m_payload.QueueFile(kLicenseFile, m_target, M::WhenTimeDiffers, 0, true);

  const fs::path dictionaries = DataFolderOf(static_cast<int>(K::Dictionaries));
  // Runs before the suppression begins, so the log is still active for the folder but not for the
  // files queued below.
  ForceFolder(dictionaries, m_log);
  if (m_checked[1]) {
    TLogSuppression suppressed(m_log);
    m_payload.QueueFile("English (American).csc", dictionaries, M::Keep, 1, false);
    m_payload.QueueFile("English (American).cache", dictionaries, M::Keep, 1, false);
    m_payload.QueueFile("English (British).csc", dictionaries, M::Keep, 1, false);
    // The British cache starts as a copy of the American one.
    m_payload.QueueFileAs("English (American).cache", dictionaries / "English (British).cache", M::Keep, 1, false);
    for (const char* name : {"english.zlx", "us.zlx", "uk.zlx"}) m_payload.QueueFile(name, dictionaries, M::WhenTimeDiffers, 1, false);
    m_payload.QueueFile("userdicen.tlx", dictionaries, M::Keep, 1, false);
    // The thesaurus serves both spellings; the licences name the sources of all these files.
    for (const char* name : {"English (American).hyph", "English (British).hyph", "English (American).thes",
                             "English Proofing Licenses.txt"}) {
      m_payload.QueueFile(name, dictionaries, M::WhenTimeDiffers, 1, false);
    }
  }

  const fs::path publicFolder = DataFolderOf(static_cast<int>(K::PublicData));
  ForceFolder(publicFolder, m_log);
  {
    TLogSuppression suppressed(m_log);
    if (m_checked[2]) m_payload.QueueFile("Templates\\", publicFolder, M::Keep, 2, false);
    if (m_checked[3]) m_payload.QueueFile("Vavi Dodezoz\\", publicFolder, M::Keep, 3, false);
  }
  if (!m_portable && !WriteStamp()) m_problems.push_back("The install stamp could not be written.");
}

bool TSetupWizard::WriteStamp() {
  // Kept in a member because the update log, written at closing, must carry the same time as the
  // stamp.
  m_installTime = Now();
  const fs::path hidden = DataFolderOf(static_cast<int>(TDataFolderKind::HiddenData));
  ForceFolder(hidden, m_log);
  const std::vector<uint8_t> bytes = InstallStampBytes(m_installTime);
  try {
    platform::WriteFileAtomically(hidden / kInstallStampFile, bytes.data(), bytes.size());
  } catch (const platform::EFileError&) {
    return false;
  }
  ::chmod((hidden / kInstallStampFile).c_str(), 0644);
  return true;
}

void TSetupWizard::MakeShortcuts() {
  const TShortcutScope chosenScope = m_installToAll ? TShortcutScope::AllUsers : TShortcutScope::CurrentUser;
  const TShortcutScope otherScope = m_installToAll ? TShortcutScope::CurrentUser : TShortcutScope::AllUsers;
  const std::pair<fs::path, fs::path> places[] = {
      {ProgramsMenuFolder(chosenScope), ProgramsMenuFolder(otherScope)},
      {DesktopFolder(chosenScope), DesktopFolder(otherScope)},
  };
  for (size_t i = 0; i < std::size(places); ++i) {
    const auto& [chosenFolder, otherFolder] = places[i];
    // Without a folder for the chosen scope the shortcut goes to the other scope's folder. The old
    // shortcut there must therefore be removed before the new one is written, or the new one would
    // be deleted. The removal also keeps a change of scope from leaving two shortcuts.
    const fs::path chosen = chosenFolder.empty() ? otherFolder : chosenFolder;
    std::error_code ignored;
    if (!otherFolder.empty()) fs::remove(otherFolder / kShortcutFile, ignored);
    const bool isDesktop = i == 1;
    if ((isDesktop && !m_desktop) || chosen.empty()) continue;
    ForceFolder(chosen, m_log);
    const fs::path link = chosen / kShortcutFile;
    platform::TShellLink shellLink;
    shellLink.target = TargetPath(kProgramFile);
    shellLink.workingFolder = m_target;
    shellLink.description = std::string(kShortcutDescription);
    if (!platform::WriteShellLink(link, shellLink)) {
      m_problems.push_back("The shortcut \"" + link.string() + "\" could not be created.");
      continue;
    }
    // Desktops start only launchers that are marked executable.
    ::chmod(link.c_str(), isDesktop ? 0755 : 0644);
    m_log.AddLogLine(std::string(kLogFileCopy) + link.string());
  }
}

TInstallSettings TSetupWizard::CurrentSettings() const {
  TInstallSettings settings;
  settings.mainDir = m_target.string();
  // Bits 4 and up pass through unchanged, bits 1 to 3 follow the boxes, and bit 0 stays clear,
  // since the constructor ticks component 0 anyway. From a remembered 0x7FFFFFFF with only
  // component 2 ticked besides, the result is 0x7FFFFFF0 | 4 = 0x7FFFFFF4.
  settings.components = m_rememberedComponents & ~uint32_t{0xF};
  for (int i = 1; i < kComponentCount; ++i) {
    if (m_checked[i]) settings.components |= 1u << i;
  }
  settings.installToAll = m_installToAll;
  settings.desktopShortcut = m_desktop;
  settings.launch = m_launch;
  return settings;
}

bool TSetupWizard::WriteInstallRecords() {
  // Set before the attempts, so that WriteClosingRecords does not try again after a failure. The
  // log is saved even when the settings could not be written.
  m_recordsWritten = true;
  bool written = true;
  if (!WriteInstallRegistry(CurrentSettings(), m_target, m_installToAll)) {
    m_problems.push_back("The install settings or the uninstall entry could not be written.");
    written = false;
  }
  if (!m_log.Save(TargetPath(kInstallLogFile))) {
    m_problems.push_back("The install log could not be written.");
    written = false;
  }
  return written;
}

void TSetupWizard::WriteClosingRecords() {
  // Goes on only for a normal installation that began but broke off before the finish step, so
  // that what was already copied is still recorded.
  if (!m_installationBegun || m_portable || m_recordsWritten) return;
  if (!WriteInstallRecords() && m_silent) Fail(kExitWriteFailed);
}

std::string TSetupWizard::FinishText() const {
  std::string text = std::string(kProductName) + " " + std::string(kProductVersion) +
                     " has been successfully installed on your computer.";
  // One problem is enough to replace the success text; each then takes its own line, parted by
  // "\r".
  if (!m_problems.empty()) {
    text = std::string(kProductName) + " " + std::string(kProductVersion) + " has been installed with these problems:";
    for (const std::string& problem : m_problems) text += "\r" + problem;
  }
  return text + "\r\rClick Finish to exit this Setup.";
}
