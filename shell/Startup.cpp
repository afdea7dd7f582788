#include "shell/ExFileDialog.h"
#include "shell/Startup.h"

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

// Floating tool windows first appear at the bottom centre of the main window.
void PlaceFloatingFormsOver(QWidget* mainWindow) {
  TFormHooks hooks = CurrentFormHooks();
  hooks.placeFloatingForm = [mainWindow](QWidget* form, int) {
    const QRect frame = mainWindow->frameGeometry();
    form->move(frame.left() + (frame.width() - form->width()) / 2, frame.bottom() - form->height() - 40);
  };
  SetFormHooks(std::move(hooks));
}

// What the base library asks of the shell, answered from the options holder and the run state.
class TProgramServices final : public TShellServices {
 public:
  void FireEvent(int eventId) override { ::FireEvent(eventId); }
  bool IsTerminating() const override { return platform::ui::IsApplicationTerminating(); }
  void InvalidateUserInterface() override { ::InvalidateUserInterface(); }
  void RefreshAllDocumentWindows() override { ::RefreshAllDocumentWindows(); }
  bool MainWindowClosing() const override { return MainForm() != nullptr && MainForm()->Closing(); }
  uint32_t FlagsDOff() const override { return GeneralOptions().flagsDOff; }
  int RecentListLength() const override { return GeneralOptions().histories; }
  bool PauseBackgroundSpellCheck() override { return PauseBackgroundSpellcheck(); }
  void ResumeBackgroundSpellCheck(bool wasRunning) override { ResumeBackgroundSpellcheck(wasRunning); }
  TSettingsStorage* SettingsStore() override {
    return OptionsHolderExists() ? &OptionsHolder().OpenStorage() : nullptr;
  }
};

// The line formatter's hyphenation points, from the program's hyphenation manager.
class TProgramHyphenation final : public THyphenationData {
 public:
  bool HasLanguageData(int32_t language) override { return HyphManager().HasLanguageData(language); }
  std::vector<int32_t> GetHyphenPositions(int32_t language, std::u16string_view word) override {
    return HyphManager().GetHyphenPositions(language, word);
  }
};

TProgramRunState g_runState;

// The steps between the settings and the message loop, and the shut-down's first three.
int RunGuardedRegion(std::unique_ptr<TMainForm>& mainWindow, std::unique_ptr<TDocDispatcher>& dispatcher) {
  const TCommandLine& commandLine = ProgramCommandLine();
  if (!PortableMode && commandLine.HasSwitch(TSwitch::Uninstall)) {
    SuspendSounds();
    QApplication::setApplicationName(QStringLiteral("Uninstall Corvanta"));
    UninstallProgram();
    throw ESilentAbort{};
  }
  if (!PortableMode) CopyFilesAfterUpdate();
  if (AnotherInstanceAtStart() && !commandLine.HasSwitch(TSwitch::DefaultSettings) &&
      !commandLine.HasSwitch(TSwitch::SettingsFile) && HandOffToRunningInstance()) {
    throw ESilentAbort{};
  }
  QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
  FireEvent(kEventStart);
  CreateDrawingManagers();
  ScaleCommandBarMetrics(platform::ScreenDpi());

  mainWindow = std::make_unique<TMainForm>();
  PlaceFloatingFormsOver(mainWindow->Widget());
  (void)mainWindow->StartAnsweringSecondStarts();  // without the channel a second start runs on its own
  dispatcher = std::make_unique<TDocDispatcher>();
  SetDocDispatcher(dispatcher.get());
  SpellcheckManager().SetOpenDocuments([] { return DispatchedDocuments(); });
  OptionsHolder().LoadOptions();
  FontManager().SetTextRendering(GeneralOptions().textRendering);
  FindReplaceModel().LoadOptions(FindReplaceOptions());
  ApplyViewOptions(nullptr);
  ApplyStoredViewFlags();
  SetColorModeChoice(CurrentColorModeChoice());
  WatchDesktopColorScheme();

  const bool printTo = commandLine.PrintToMode;
  if (!printTo) {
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
  if (!mainWindow->IsMinimised()) mainWindow->ShowAtStoredPlace();

  g_runState.startupFinished = true;
  TMainForm* form = mainWindow.get();
  platform::ui::PostCall(form->Widget(), [form] { form->RunCatching([form] { form->AfterStart(); }); });
  const int result = QApplication::exec();
  mainWindow->StorePlace();

  // Shut-down: what the next run reopens is recorded before the options are written.
  CloseZoridaVuro();
  dispatcher->ShutDown();
  if (!g_runState.driveGone && !g_runState.noSave) (void)OptionsHolder().SaveAtExit();
  SetDocDispatcher(nullptr);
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
  TProgramApplication app(argc, argv);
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
  InstallTextConversionMethods();
  InstallDocumentLoader();
  InstallDocumentWriter();
  InstallSpellcheckHooks();
  InstallAutoCorrectMethods();
  InstallAutocorrectWindow();
  InstallProofingForms();
  InstallMessageViewer();
  InstallDocFormFactory();
  InstallTypingAnimationPainter();
  CreateCommandManager();
  InstallFileCommands();
  TFileCommandServices fileCommandServices;
  InstallFileCommandServices(&fileCommandServices);
  InstallEbookMetadataStore();
  InstallProgramFileDialogs();
  InstallFontCommands();
  InstallEditCommands();
  InstallHelpCommands();
  InstallWindowCommands();
  InstallFavoritesCommands();
  InstallZoomCommands();
  InstallViewCommands();
  InstallStyleCommands();
  InstallParagraphCommands();
  InstallTableCommands();
  InstallCommandSeams();
  InstallPersonalizeCommands();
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
  CreateSoundManager(OptionsHolder().OpenStorage());
  TProgramHyphenation hyphenation;
  SetHyphenationData(&hyphenation);

  std::unique_ptr<TMainForm> mainWindow;
  std::unique_ptr<TDocDispatcher> dispatcher;
  const int result = RunGuarded([&] { return RunGuardedRegion(mainWindow, dispatcher); });
  // What an abort left is freed without saving: documents must not outlive the records they read.
  SetDocDispatcher(nullptr);
  dispatcher.reset();
  FreeFindReplaceForm();
  mainWindow.reset();
  RunExitSteps();

  SetHyphenationData(nullptr);
  SetShellServices(nullptr);
  InstallFileCommandServices(nullptr);
  FreeSoundManager();
  FreeOptionsHolder();
  FreeListGallery();
  FreeFormatPalette();
  FinalizeUtilsUnit();
  SetOptionRecords(nullptr);
  DeleteStartAtom();
  return result;
}
