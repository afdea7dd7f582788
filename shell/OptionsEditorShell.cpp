/*
 * Connects the Options dialog to the live state of the program. FillWorkingCopy brings the
 * dispatcher's view modes into the dialog's copy and the backup settings into m_backups;
 * ApplyChangedOptions puts both back, refreshes the windows and saves. The colour mode methods
 * work on the live colour records directly, without the working copy. SaveSettingsTo puts the copy
 * in place of the live records just long enough to write a file from it.
 */
#include "shell/OptionsEditorShell.h"

#include <QMainWindow>

#include "base/CharClasses.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/OptionsDialogHooks.h"
#include "dialogs/OptionsEditorForm.h"
#include "dialogs/OptionsEditorModel.h"
#include "document/model/Document.h"
#include "formats/SavingCommands.h"
#include "shell/BackupFilesForm.h"
#include "shell/ColorModes.h"
#include "shell/DocDispatcher.h"
#include "shell/DocTemplates.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "shell/Startup.h"

namespace {

constexpr uint32_t kGeneralFlagNewDocumentAtStart = 0x01000000;
constexpr uint32_t kLoadSaveFlagReopenDocuments = 0x40;

// The dispatcher keeps its own copies of these options; it writes them back at exit.
void StoreDispatcherOptions(const TOptionsWorkingCopy& copy) {
  TDispatcherOptions& dispatcher = DispatcherOptions();
  dispatcher.viewMode = static_cast<TViewMode>(copy.viewMode);
  dispatcher.viewModeText = static_cast<TViewMode>(copy.viewModeText);
  // These two options are single bits of flag words: general.flags of 0x01000001 masked with
  // 0x01000000 leaves a value other than zero, so newDocumentAtStart becomes true.
  dispatcher.newDocumentAtStart = (copy.general.flags & kGeneralFlagNewDocumentAtStart) != 0;
  dispatcher.reopenDocuments = (copy.loadSave.flags & kLoadSaveFlagReopenDocuments) != 0;
}

// Null until the main form exists; the dialog is then shown without an owner.
QWidget* MainWindow() { return MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr; }

}  // namespace

// Sets just the two view modes in the copy; its other fields stay as the caller passed them.
void TShellOptionsEditorServices::FillWorkingCopy(TOptionsWorkingCopy& copy) {
  const TDispatcherOptions& dispatcher = DispatcherOptions();
  copy.viewMode = static_cast<int32_t>(dispatcher.viewMode);
  copy.viewModeText = static_cast<int32_t>(dispatcher.viewModeText);
  m_backups = BackupOptions();
}

// Stores only the dispatcher's and the backup part of the options; other records in now are not
// written here. Storing comes first because the save at the end writes the live records. That save
// does nothing while autoSaveMinutes is 0 or less.
void TShellOptionsEditorServices::ApplyChangedOptions(const TOptionsWorkingCopy& before, const TOptionsWorkingCopy& now,
                                                      bool relayout) {
  StoreDispatcherOptions(now);
  BackupOptions() = m_backups;
  SetApostropheClass(TApostropheClass::FromOption);
  if (relayout) ShellServices().RelayoutAllDocuments();
  // Captions, the window list and the recent files show names or whole paths.
  if (((before.general.flags ^ now.general.flags) & kGeneralFlagShowFullPaths) != 0 && MainForm() != nullptr)
    MainForm()->UpdateDocumentCaptions(nullptr);
  ShellServices().RefreshAllDocumentWindows();
  InvalidateUserInterface();
  // Written at once, so that a crash keeps what the user confirmed.
  SaveSettingsPeriodically();
}

// The leading :: picks the free function; without it the method would call itself without end.
void TShellOptionsEditorServices::BackupColorModes() { ::BackupColorModes(); }

void TShellOptionsEditorServices::RestoreColorModes() { ::RestoreColorModes(); }

int TShellOptionsEditorServices::ColorMode() const { return CurrentColorModeChoice().mode; }

// A mode out of range is ignored. ModeScheme and SetModeScheme index the modes with the current
// choice and don't check it again.
void TShellOptionsEditorServices::SetColorMode(int mode) {
  if (mode >= 0 && mode < kColorModeCount) SetColorModeChoice({mode, false});
}

TColorScheme TShellOptionsEditorServices::ModeScheme() const {
  return ColorSchemeOptions().modes[static_cast<size_t>(ColorMode())].scheme;
}

void TShellOptionsEditorServices::SetModeScheme(const TColorScheme& scheme) {
  ColorSchemeOptions().modes[static_cast<size_t>(ColorMode())].scheme = scheme;
  // The current choice is set again, unchanged, so that the edited scheme goes through the same
  // call as a change of mode.
  SetColorModeChoice(CurrentColorModeChoice());
}

TColorScheme TShellOptionsEditorServices::BuiltInModeScheme() const { return BuiltInColorMode(ColorMode()).scheme; }

bool TShellOptionsEditorServices::SaveSettingsTo(const std::filesystem::path& file, const TOptionsWorkingCopy& copy) {
  if (!OptionsHolderExists()) return false;
  // The holder writes the live records: the working copy stands in for them meanwhile.
  TOptionsWorkingCopy live = CopyOptionRecords();
  FillWorkingCopy(live);
  StoreOptionRecords(copy);
  StoreDispatcherOptions(copy);
  // The result is kept rather than returned at once: the live records must come back after a
  // failed write too, or values the user has not confirmed would stay in force.
  const bool saved = OptionsHolder().SaveOptions(file);
  StoreOptionRecords(live);
  StoreDispatcherOptions(live);
  return saved;  // a failure was reported by the file
}

void TShellOptionsEditorServices::KeepSettingsFileAtExit() { ProgramRunState().noSave = true; }

void TShellOptionsEditorServices::QuitProgram() {
  if (MainForm()) MainForm()->QuitProgram();
}

void TShellOptionsEditorServices::ShowBackupFiles(QWidget* owner) { ShowBackupFilesDialog(m_backups, owner); }

TImportSourceDocument TShellOptionsEditorServices::OpenNewDocumentTemplate(bool plainText) {
  // Plain text stands for RTF when it is the default format of formatted documents.
  TDocFormat format = plainText ? TDocFormat::PlainText : SavingOptions().defaultFormat;
  if (!plainText && format == TDocFormat::PlainText) format = TDocFormat::Rtf;
  TTemplateDocument opened = OpenTemplateDocument(GetFormatTemplateName(format), TMissingTemplate::Nothing);
  // The owner moves into the result beside the pointer, so the caller decides how long the
  // document lives.
  return {opened.doc, std::move(opened.owned)};
}

bool TShellOptionsEditorServices::SaveTemplate(TDoc& templateDoc) { return Save(templateDoc) == TSaveResult::Saved; }

void InstallOptionsEditor() {
  // Static, because only its address is handed over and it must outlive this call. The handler
  // asks for the main window each time it runs, so it can be installed before that window exists.
  static TShellOptionsEditorServices services;
  SetOptionsEditorServices(&services);
  SetOptionsDialogHandler([](int page) { (void)ShowOptionsDialog(page, MainWindow()); });
}
