/*
 * Takes the program from entry to exit code. RunProgram sets up the application and the wiring,
 * then has RunGuarded run RunGuardedRegion, which builds the main window and dispatcher, loads the
 * options, runs the message loop and shuts down in order. An exception can leave that region at
 * any step, so RunProgram owns the window and dispatcher and frees whatever is left before the
 * exit steps. The run state shared through ProgramRunState decides at the end what may still be
 * saved, deleted or started.
 */
#include "shell/ExFileDialog.h"
#include "shell/Startup.h"
#include "shell/ProgramWiring.h"

#include <QApplication>
#include <QWidget>

#include <exception>
#include <memory>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/Forms.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "base/ShellServices.h"
#include "base/SingleInstance.h"
#include "base/StartupManagers.h"
#include "base/TempFiles.h"
#include "base/Uninstaller.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/FavoritesCommands.h"
#include "commands/FileCommands.h"
#include "commands/HelpCommands.h"
#include "commands/ViewCommands.h"
#include "shell/ViewCommandServices.h"
#include "commands/WindowCommands.h"
#include "commands/ZoomCommands.h"
#include "shell/FileCommandServices.h"
#include "commands/FontCommands.h"
#include "commands/HotKeys.h"
#include "commands/ParagraphCommands.h"
#include "commands/StyleCommands.h"
#include "commands/TableCommands.h"
#include "controls/AutocorrectForm.h"
#include "controls/CommandBarMetrics.h"
#include "controls/RichViewer.h"
#include "platform/Screen.h"
#include "dialogs/BatchConversionForm.h"
#include "dialogs/ProofingForms.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/ListGallery.h"
#include "document/ops/OperationMethods.h"
#include "editor/DocForm.h"
#include "editor/TypingAnimationPainter.h"
#include "document/layout/LineHyphenation.h"
#include "formats/Backups.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/html/SaveAsWebDialog.h"
#include "shell/EbookMetadataRecords.h"
#include "platform/ui/Application.h"
#include "platform/ui/SessionEnd.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/HyphManager.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/TextConversion.h"
#include "panels/FindReplaceForm.h"
#include "shell/BackgroundSpellcheck.h"
#include "shell/ChangeSysFolderForm.h"
#include "shell/ColorModes.h"
#include "shell/CommandSeams.h"
#include "shell/DocDispatcher.h"
#include "shell/MainForm.h"
#include "shell/PersonalizeCommands.h"
#include "shell/OptionsHolder.h"
#include "shell/PostUpdateCopy.h"
#include "shell/SoundEvents.h"
#include "shell/SoundManager.h"
#include "shell/ZoridaVuro.h"

namespace {

// The shut-down and exit steps read these flags when they run, so a change made during the message
// loop still counts.
TProgramRunState g_runState;

// The steps between the settings and the message loop, and the shut-down's first three.
int RunGuardedRegion(TProgramWiring& wiring, std::unique_ptr<TMainForm>& mainWindow,
                     std::unique_ptr<TDocDispatcher>& dispatcher) {
  const TCommandLine& commandLine = ProgramCommandLine();
  // A portable copy ignores the switch here and starts normally.
  if (!PortableMode && commandLine.HasSwitch(TSwitch::Uninstall)) {
    SuspendSounds();
    QApplication::setApplicationName(QStringLiteral("Uninstall Corvanta"));
    UninstallProgram();
    throw ESilentAbort{};
  }
  if (!PortableMode) CopyFilesAfterUpdate();
  // The hand-over is tried last, after both settings switches are ruled out. If it fails, this
  // start carries on as a program of its own.
  if (AnotherInstanceAtStart() && !commandLine.HasSwitch(TSwitch::DefaultSettings) &&
      !commandLine.HasSwitch(TSwitch::SettingsFile) && HandOffToRunningInstance()) {
    throw ESilentAbort{};
  }
  QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
  FireEvent(kEventStart);
  CreateDrawingManagers();
  ScaleCommandBarMetrics(platform::ScreenDpi());

  // Both pointers belong to the caller, so an exception further down leaves the objects for
  // RunProgram to free.
  mainWindow = std::make_unique<TMainForm>();
  (void)mainWindow->StartAnsweringSecondStarts();  // without the channel a second start runs on its own
  dispatcher = std::make_unique<TDocDispatcher>();
  wiring.ConnectMainWindow(*mainWindow, *dispatcher);
  // The options are loaded before the lines below pass them on to the fonts, the find model and
  // the views.
  OptionsHolder().LoadOptions();
  FontManager().SetTextRendering(GeneralOptions().textRendering);
  FindReplaceModel().LoadOptions(FindReplaceOptions());
  ApplyViewOptions(nullptr);
  ApplyStoredViewFlags();
  SetColorModeChoice(CurrentColorModeChoice());
  WatchDesktopColorScheme();

  const bool printTo = commandLine.PrintToMode;
  if (!printTo) {
    // FindSafeCopies stands first because the other tests could cut the expression short; this way
    // its search runs whatever they say. Without documents to come, the window is shown after
    // StartUp instead.
    const bool documentsComing = dispatcher->FindSafeCopies() || DispatcherOptions().reopenDocuments ||
                                 commandLine.Mode != TCommandLineMode::None;
    if (documentsComing) mainWindow->ShowAtStoredPlace();
  } else {
    mainWindow->Minimise();
  }
  if (commandLine.HasSwitch(TSwitch::FullScreen)) {
    SuspendSounds();
    ExecuteCommand(7000);
    ResumeSounds();
  }
  dispatcher->StartUp();
  RestoreZoridaVuroAtStart();
  ProgramStarting = false;
  // A window minimised for printing stays so.
  if (!mainWindow->IsMinimised()) mainWindow->ShowAtStoredPlace();

  g_runState.startupFinished = true;
  TMainForm* form = mainWindow.get();
  // Posted before the loop starts, so AfterStart runs from inside the loop, with startupFinished
  // already set.
  platform::ui::PostCall(form->Widget(), [form] { form->RunCatching([form] { form->AfterStart(); }); });
  const int result = QApplication::exec();
  // Needs the main window, which is freed further down.
  mainWindow->StorePlace();

  // Shut-down: what the next run reopens is recorded before the options are written.
  CloseZoridaVuro();
  dispatcher->ShutDown();
  if (!g_runState.driveGone && !g_runState.noSave) (void)OptionsHolder().SaveAtExit();
  SpellcheckManager().CloseAll();
  // The wiring lets go of the window and dispatcher while both still exist.
  wiring.DisconnectMainWindow();
  dispatcher.reset();
  FreeFindReplaceForm();
  FreeBatchConversionForm();
  mainWindow.reset();
  FreeDrawingManagers();
  // The exit sound plays to its end before the program goes on closing.
  if (SoundManager()) SoundManager()->SetUseAsync(false);
  FireEvent(kEventExit);
  if (SoundManager()) SoundManager()->SetUseAsync(true);
  return result;
}

// Runs after a normal end and after an abort alike. A medium that is leaving stops other programs
// from being started, and one that has gone also stops the file clean-up. The elevated restart
// comes last, after the temporary files are deleted.
void RunExitSteps() {
  if (!g_runState.driveLeaving) RunQueuedProgram();
  if (!g_runState.driveGone) {
    DeleteTemporaryFiles();
    RemoveWebPreviewFolder();
    if (BackupOptions().removeOld) (void)MakeBackupCopy(nullptr, {}, bfPruneOnly);
  }
  if (!g_runState.driveLeaving && ElevatedRestartRequested) (void)RestartElevated();
}

}  // namespace

TProgramRunState& ProgramRunState() { return g_runState; }

int RunGuarded(const std::function<int()>& region) {
  try {
    // ESilentAbort does not derive from std::exception, so it needs its own handler; without it
    // the catch-all would show an error message.
    return region();
  } catch (const ESilentAbort&) {
    return 0;  // after the uninstaller or a hand-over: nothing to say
  } catch (const std::exception& error) {
    if (!g_runState.driveGone) ShowSystemMessage(error.what());
  } catch (...) {
    if (!g_runState.driveGone) ShowSystemMessage("An unknown error ended the program.");
  }
  // An error gives 1 even when its message was held back.
  return 1;
}

int RunProgram(int argc, char* argv[]) {
  TProgramApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
  // A session that ends during the start is served once the message loop runs.
  platform::ui::WatchForSessionEnd();
  (void)AddStartAtom();

  int result = 0;
  {
    // The inner block destroys the wiring before the start atom is deleted.
    TProgramWiring wiring(std::vector<std::string>(argv + 1, argv + argc));
    if (HasCommandLineSwitch(TSwitch::Uninstall) && RestartElevatedToUninstall()) {
      // This return skips the end of the function, so the atom is deleted here as well.
      DeleteStartAtom();
      return 0;
    }
    wiring.ConnectSettings();

    std::unique_ptr<TMainForm> mainWindow;
    std::unique_ptr<TDocDispatcher> dispatcher;
    result = RunGuarded([&] { return RunGuardedRegion(wiring, mainWindow, dispatcher); });
    // What an abort left is freed without saving: documents must not outlive the records they read.
    wiring.DisconnectMainWindow();
    // After a normal run both pointers are already empty and the resets do nothing, while the
    // disconnect and the form's release run a second time.
    dispatcher.reset();
    FreeFindReplaceForm();
    mainWindow.reset();
    RunExitSteps();
  }
  DeleteStartAtom();
  return result;
}
