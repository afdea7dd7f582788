#include "shell/Startup.h"

#include <QApplication>
#include <QMainWindow>

#include <exception>
#include <memory>
#include <optional>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "base/ShellServices.h"
#include "base/SingleInstance.h"
#include "base/StartupManagers.h"
#include "base/TempFiles.h"
#include "base/Uninstaller.h"
#include "commands/Command.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/HotKeys.h"
#include "document/ops/OperationMethods.h"
#include "formats/Backups.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/ui/Application.h"
#include "platform/ui/SessionEnd.h"
#include "proofing/SpellcheckHooks.h"
#include "shell/ChangeSysFolderForm.h"
#include "shell/DocDispatcher.h"
#include "shell/OptionsHolder.h"
#include "shell/SoundEvents.h"

namespace {

// What the base library asks of the shell, answered from the options holder and the run state.
class TProgramServices final : public TShellServices {
 public:
  void FireEvent(int eventId) override { ::FireEvent(eventId); }
  bool IsTerminating() const override { return platform::ui::IsApplicationTerminating(); }
  uint32_t FlagsDOff() const override { return GeneralOptions().flagsDOff; }
  int RecentListLength() const override { return GeneralOptions().histories; }
  TSettingsStorage* SettingsStore() override {
    return OptionsHolderExists() ? &OptionsHolder().OpenStorage() : nullptr;
  }
};

// The main window until the program's own one exists: it answers a second start's requests.
class TStandInMainWindow final : public TInstanceHost {
 public:
  TStandInMainWindow() {
    m_window.setWindowTitle(QString::fromUtf8(kProgramTitle));
    const TMainWindowPlace& place = MainWindowPlace();
    if (place.width > 0 && place.height > 0) {
      m_window.setGeometry(place.left, place.top, place.width, place.height);
    } else {
      m_window.resize(1024, 768);
    }
    m_receiver.emplace(*this);
    (void)m_receiver->Start();  // without the channel a second start simply runs on its own
  }
  ~TStandInMainWindow() override {
    // The normal-state place is what the next start restores.
    TMainWindowPlace& place = MainWindowPlace();
    const QRect normal = m_window.normalGeometry();
    if (normal.isValid()) place = {m_window.isMaximized() ? 2 : 0, normal.x(), normal.y(), normal.width(), normal.height()};
    m_receiver.reset();
  }

  void Show() {
    if (MainWindowPlace().state == 2 && !HasCommandLineSwitch(TSwitch::Restore)) {
      m_window.showMaximized();
    } else {
      m_window.show();
    }
  }
  void BringToFront() override {
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
  }
  bool IsMinimised() const override { return m_window.isMinimized(); }
  void Minimise() override { m_window.showMinimized(); }

  TInstanceReceiver& Receiver() { return *m_receiver; }

 private:
  QMainWindow m_window;
  std::optional<TInstanceReceiver> m_receiver;
};

TProgramRunState g_runState;

// Opens the documents a second start handed over, one per idle pass, while it lives.
class THandedOverFiles {
 public:
  explicit THandedOverFiles(TInstanceReceiver& receiver) {
    m_previous = platform::ui::SetIdleHook([&receiver, this](bool& done) {
      if (std::optional<TPendingFile> file = receiver.TakePendingFile()) {
        if (DocDispatcher()) (void)DocDispatcher()->OpenPath(file->path);
        done = false;
      }
      if (m_previous) m_previous(done);
    });
  }
  ~THandedOverFiles() { platform::ui::SetIdleHook(m_previous); }
  THandedOverFiles(const THandedOverFiles&) = delete;
  THandedOverFiles& operator=(const THandedOverFiles&) = delete;

 private:
  platform::ui::TIdleHook m_previous;
};

// The steps between the settings and the message loop, and the shut-down's first three.
int RunGuardedRegion(std::unique_ptr<TStandInMainWindow>& mainWindow, std::unique_ptr<TDocDispatcher>& dispatcher) {
  const TCommandLine& commandLine = ProgramCommandLine();
  if (!PortableMode && commandLine.HasSwitch(TSwitch::Uninstall)) {
    SuspendSounds();
    QApplication::setApplicationName(QStringLiteral("Uninstall Corvanta"));
    UninstallProgram();
    throw ESilentAbort{};
  }
  if (AnotherInstanceAtStart() && !commandLine.HasSwitch(TSwitch::DefaultSettings) &&
      !commandLine.HasSwitch(TSwitch::SettingsFile) && HandOffToRunningInstance()) {
    throw ESilentAbort{};
  }
  QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
  FireEvent(kEventStart);
  CreateDrawingManagers();

  mainWindow = std::make_unique<TStandInMainWindow>();
  dispatcher = std::make_unique<TDocDispatcher>();
  SetDocDispatcher(dispatcher.get());
  OptionsHolder().LoadOptions();

  const bool printTo = commandLine.PrintToMode;
  if (!printTo) {
    const bool documentsComing = dispatcher->FindSafeCopies() || DispatcherOptions().reopenDocuments ||
                                 commandLine.Mode != TCommandLineMode::None;
    if (documentsComing) mainWindow->Show();
  } else {
    mainWindow->Minimise();
  }
  if (commandLine.HasSwitch(TSwitch::FullScreen)) {
    SuspendSounds();
    ExecuteCommand(7000);
    ResumeSounds();
  }
  dispatcher->StartUp();
  ProgramStarting = false;
  if (!mainWindow->IsMinimised()) mainWindow->Show();

  g_runState.startupFinished = true;
  int result = 0;
  {
    const THandedOverFiles handedOver(mainWindow->Receiver());
    result = QApplication::exec();
  }

  // Shut-down: what the next run reopens is recorded before the options are written.
  dispatcher->ShutDown();
  if (!g_runState.driveGone && !g_runState.noSave) (void)OptionsHolder().SaveAtExit();
  SetDocDispatcher(nullptr);
  dispatcher.reset();
  mainWindow.reset();
  FreeDrawingManagers();
  FireEvent(kEventExit);
  return result;
}

void RunExitSteps() {
  if (!g_runState.driveLeaving) RunQueuedProgram();
  if (!g_runState.driveGone) {
    DeleteTemporaryFiles();
    if (BackupOptions().removeOld) (void)MakeBackupCopy(nullptr, {}, bfPruneOnly);
  }
  if (!g_runState.driveLeaving && ElevatedRestartRequested) (void)RestartElevated();
}

}  // namespace

TProgramRunState& ProgramRunState() { return g_runState; }

int RunGuarded(const std::function<int()>& region) {
  try {
    return region();
  } catch (const ESilentAbort&) {
    return 0;  // after the uninstaller or a hand-over: nothing to say
  } catch (const std::exception& error) {
    if (!g_runState.driveGone) ShowSystemMessage(error.what());
  } catch (...) {
    if (!g_runState.driveGone) ShowSystemMessage("An unknown error ended the program.");
  }
  return 1;
}

int RunProgram(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
  // A session that ends during the start is served once the message loop runs.
  platform::ui::WatchForSessionEnd();
  (void)AddStartAtom();

  // The start procedures.
  InitSystemServices();
  RegisterFormClasses();
  TOptionRecords options;
  SetOptionRecords(&options);
  CreateOptionsHolder();
  // The document model's operations, the readers and the writers.
  InstallOperationMethods();
  InstallDocumentLoader();
  InstallDocumentWriter();
  InstallSpellcheckHooks();
  CreateCommandManager();
  InstallFileCommands();
  InstallFontCommands();
  CreateHotKeyManager();
  InstallHotKeyWindowHooks();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  InitCommandLine(std::move(arguments));

  if (HasCommandLineSwitch(TSwitch::Uninstall) && RestartElevatedToUninstall()) {
    DeleteStartAtom();
    return 0;
  }
  if (!PortableMode && !HasCommandLineSwitch(TSwitch::Uninstall)) {
    InstallChangeSysFolderDialog();
    HandleUserFolderChange();
  }
  TProgramServices services;
  SetShellServices(&services);
  OptionsHolder().OpenStorage();

  std::unique_ptr<TStandInMainWindow> mainWindow;
  std::unique_ptr<TDocDispatcher> dispatcher;
  const int result = RunGuarded([&] { return RunGuardedRegion(mainWindow, dispatcher); });
  // What an abort left is freed without saving: documents must not outlive the records they read.
  SetDocDispatcher(nullptr);
  dispatcher.reset();
  mainWindow.reset();
  RunExitSteps();

  SetShellServices(nullptr);
  FreeOptionsHolder();
  FinalizeUtilsUnit();
  SetOptionRecords(nullptr);
  DeleteStartAtom();
  return result;
}
