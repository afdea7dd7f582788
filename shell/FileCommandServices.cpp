/*
 * Answers the file commands by passing requests on to other parts of the shell and to the desktop,
 * and keeps no state of its own. Where the dispatcher or the main window may not exist, a null
 * check turns the call into a no-op, a fixed answer or a dialog without a parent. Commands with
 * their own dialogs or settings use a pair of methods: RunsSubsystemCommand tells whether an id is
 * handled here, and RunSubsystemCommand carries it out. Local helpers supply the callbacks for
 * batch conversion and for installing a copy, and gather the documents whose writing time counts.
 */
#include "shell/FileCommandServices.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <algorithm>
#include <vector>

#include "base/Folders.h"
#include "commands/HotKeys.h"
#include "commands/ProofingCommands.h"
#include "document/model/DocShell.h"
#include "dialogs/BatchConversionForm.h"
#include "dialogs/DocPropertiesForm.h"
#include "dialogs/EbookForms.h"
#include "dialogs/HyphenationCommands.h"
#include "dialogs/InstallToForm.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/SectionDialogs.h"
#include "dialogs/envelopes/EnvelopeForm.h"
#include "formats/Backups.h"
#include "proofing/SpellcheckManager.h"
#include "shell/BackupFilesForm.h"
#include "shell/DocBar.h"
#include "shell/DocDispatcher.h"
#include "shell/DocProjects.h"
#include "shell/DocTemplates.h"
#include "shell/DocumentSelection.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "shell/RecentLists.h"
#include "shell/PersonalizeCommands.h"
#include "shell/PrintCommand.h"
#include "shell/SoundSettingsForm.h"
#include "shell/WritingData.h"
#include "shell/ZoridaVuro.h"
#include "platform/DesktopLauncher.h"
#include "platform/ProcessStart.h"

namespace fs = std::filesystem;

std::vector<TDoc*> TFileCommandServices::OpenDocuments() const { return DispatchedDocuments(); }

// The leading :: picks the free function; without it the member would call itself without end.
// QueryCloseDocument and RecentList need it for the same reason.
bool TFileCommandServices::CanOpenAnotherDocument() { return ::CanOpenAnotherDocument(); }

bool TFileCommandServices::NewDocument(const fs::path& templateName, TDocFormat format, bool templateGivesFormat) {
  // Without a dispatcher the && stops early, so the caller gets false just as when the dispatcher
  // itself refuses.
  return DocDispatcher() && DocDispatcher()->NewDocument(templateName, format, templateGivesFormat);
}

bool TFileCommandServices::OpenDocumentFile(const fs::path& path, TDocFormat format, uint32_t flags) {
  return DocDispatcher() && DocDispatcher()->OpenDocumentFile(path, format, flags);
}

bool TFileCommandServices::OpenPath(const fs::path& path) { return DocDispatcher() && DocDispatcher()->OpenPath(path); }

bool TFileCommandServices::QueryCloseDocument(TDoc& doc) { return ::QueryCloseDocument(doc); }

void TFileCommandServices::CloseDocument(TDoc& doc) {
  if (DocDispatcher()) DocDispatcher()->CloseDocument(doc);
}

bool TFileCommandServices::ChooseTemplate(fs::path& name) { return ChooseDocumentTemplate(name); }

fs::path TFileCommandServices::TemplatesFolder() const { return GetTemplatesFolder(); }

std::optional<fs::path> TFileCommandServices::OpenProjectPath() const {
  if (const TDocProject* project = OpenProject()) return project->Path();
  return std::nullopt;
}

// An empty optional closes the project; a path makes that project the open one.
void TFileCommandServices::SetOpenProject(const std::optional<fs::path>& path) {
  if (path) {
    SetNewOpenProject(*path);
  } else {
    DropOpenProject();
  }
}

bool TFileCommandServices::WriteProjectFile() {
  const TDocProject* project = OpenProject();
  // Having no open project counts as success, since there is nothing to write; false is left for a
  // write that failed.
  return project == nullptr || WriteDocumentProjectFile(*project, project->Path());
}

// Builds the project from the given documents alone and neither consults nor changes the open
// project.
bool TFileCommandServices::WriteProjectFileOf(const fs::path& path, const std::vector<TDoc*>& documents) {
  return WriteDocumentProjectBytes(path, BuildDocumentProjectBytes(documents));
}

TFileDialogText TFileCommandServices::FileDialog(TFileDialogKind kind) const {
  // The kind's numeric value selects the spec, so the enumerators and the specs must keep the same
  // numbering.
  const TFileDialogSpec& spec = FileDialogSpec(static_cast<int>(kind));
  return {spec.title, spec.filter};
}

// A missing main window counts as enabled, so callers are not held back when there is none.
bool TFileCommandServices::MainWindowEnabled() const { return MainForm() == nullptr || MainForm()->IsEnabled(); }

void TFileCommandServices::UpdateCaption() {
  if (MainForm()) MainForm()->UpdateCaption();
}

void TFileCommandServices::QuitProgram() {
  if (MainForm()) MainForm()->QuitProgram();
}

bool TFileCommandServices::ControlKeyHeld() const {
  // queryKeyboardModifiers asks for the keys' state at this moment, whereas keyboardModifiers
  // would give the state as of the last event received.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool TFileCommandServices::RunningHotKey() const {
  return (HotKeyManager().Flags() & THotKeyManager::kRunningHotKey) != 0;
}

TFileList* TFileCommandServices::RecentList(TRecentList which) { return ::RecentList(which); }

bool TFileCommandServices::SendFilesByMail(const std::vector<TMailAttachment>& files) {
  const fs::path mailer = platform::FindOnSearchPath("xdg-email");
  // An empty path means the mail program was not found. An empty file list is refused too, so no
  // blank message is started.
  if (mailer.empty() || files.empty()) return false;
  std::vector<std::string> arguments;
  // Each file adds two arguments: a.txt and b.txt give --attach a.txt --attach b.txt.
  for (const TMailAttachment& file : files) {
    arguments.emplace_back("--attach");
    arguments.push_back(file.path.string());
  }
  // True says only that the spawn gave no negative result, not that a message was sent.
  return platform::SpawnProgram(mailer, arguments, {}) >= 0;
}

namespace {
// Each id here is tested both in RunsSubsystemCommand and in RunSubsystemCommand; a new command
// has to be added to both.
constexpr int32_t kCommandHyphenation = 870;
constexpr int32_t kCommandAutomaticHyphenation = 875;
constexpr int32_t kCommandSoundSettings = 641;
constexpr int32_t kCommandSelectAllDocuments = 1420;
constexpr int32_t kCommandDeselectAllDocuments = 1421;
constexpr int32_t kCommandPrintDocument = 280;
constexpr int32_t kCommandEnvelopes = 1200;
constexpr int32_t kCommandSaveAsEbook = 231;
constexpr int32_t kCommandResetWritingData = 1400;
constexpr int32_t kCommandResetAllWritingData = 1401;
constexpr int32_t kCommandPageSettings = 260;
constexpr int32_t kCommandBatchConversion = 233;
constexpr int32_t kCommandInstallCopy = 660;
constexpr int32_t kCommandDocumentProperties = 240;
constexpr int32_t kCommandBackupOptions = 123;

// The batch conversion's progress on the main window's status bar.
TBatchConversionServices BatchConversionServices() {
  TBatchConversionServices services;
  services.showStatus = [](const std::string& text) {
    // Progress text is dropped when there is no window or status bar to show it, and the
    // conversion goes on.
    if (!MainForm() || !MainForm()->StatusBar()) return;
    MainForm()->StatusBar()->SetMessage(TStatusMessageKind::Plain, QString::fromStdString(text));
    // repaint draws at once, while update would wait for the event loop, which a running
    // conversion may keep from turning.
    MainForm()->StatusBar()->repaint();
  };
  services.clearStatus = [] { DocShell().ClearStatusMessage(); };
  services.refreshInterface = [] { InvalidateUserInterface(); };
  return services;
}

// The settings written for a new copy, with paths kept whole: the "%%" form names the running
// copy's medium, which the new copy does not share.
TInstallFinishServices InstallFinishServices() {
  TInstallFinishServices services;
  services.writeSettings = [](const fs::path& file) {
    // PortableMode is shared by the whole program, so it is switched off just for this save and
    // then put back, also when there are no options to save and the result is false.
    const bool portable = PortableMode;
    PortableMode = false;
    const bool written = OptionsHolderExists() && OptionsHolder().SaveOptions(file);
    PortableMode = portable;
    return written;
  };
  // The result is dropped on purpose: a folder that cannot be shown does not change the outcome of
  // the installation.
  services.openFolder = [](const fs::path& folder) { (void)platform::DesktopLauncher().Open(folder.string()); };
  return services;
}

// Every document with writing time of its own: the open ones and the Zorida Vuro once created.
std::vector<TDoc*> DocumentsWithWritingTime() {
  std::vector<TDoc*> documents = DispatchedDocuments();
  // The search keeps a document that is already among the dispatched ones from being listed, and
  // so counted, twice.
  if (HasZoridaVuro() && std::ranges::find(documents, &GetZoridaVuro().Doc()) == documents.end())
    documents.push_back(&GetZoridaVuro().Doc());
  return documents;
}
}  // namespace

// Document properties and page settings are claimed only while their dialogs are installed; the
// other ids are claimed unconditionally. Callers should ask here first, because
// RunSubsystemCommand does not reject an id it does not know.
bool TFileCommandServices::RunsSubsystemCommand(int32_t id) const {
  return id == kCommandBackupOptions || id == kCommandHyphenation || id == kCommandAutomaticHyphenation ||
         id == kCommandSelectAllDocuments ||
         id == kCommandDeselectAllDocuments || id == kCommandSoundSettings || id == kCommandPrintDocument ||
         id == kCommandEnvelopes || id == kCommandSaveAsEbook || id == kCommandResetWritingData ||
         id == kCommandResetAllWritingData || IsPersonalizeCommand(id) || id == kCommandBatchConversion ||
         id == kCommandInstallCopy || (id == kCommandDocumentProperties && DocPropertiesDialogInstalled()) ||
         (id == kCommandPageSettings && SectionDialogsInstalled());
}

// Tests the ids one after another and returns after the first match. A null doc is allowed:
// commands that work on one document then do nothing, while the envelopes dialog is handed the
// null as it is.
void TFileCommandServices::RunSubsystemCommand(int32_t id, TDoc* doc) {
  if (id == kCommandBackupOptions) {
    ShowBackupFilesDialog(BackupOptions(), MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr);
    return;
  }
  if (id == kCommandSoundSettings) {
    ShowSoundSettingsDialog(MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr);
    return;
  }
  if (id == kCommandPrintDocument) {
    if (doc) RunPrintCommand(*doc);
    return;
  }
  if (id == kCommandEnvelopes) return ShowEnvelopesDialog(doc);
  if (id == kCommandSaveAsEbook) {
    if (doc) (void)SaveAsEbook(*doc, MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr);
    return;
  }
  if (id == kCommandResetWritingData || id == kCommandResetAllWritingData) {
    // The writing data lives in the options, so without them neither reset can run.
    if (!OptionsHolderExists()) return;
    // Id 1401 resets everything and needs no document; id 1400 reaches the else branch and does
    // nothing when doc is null.
    if (id == kCommandResetAllWritingData) ResetAllWritingData(OptionsHolder().WritingData, DocumentsWithWritingTime());
    else if (doc) ResetWritingData(OptionsHolder().WritingData, *doc);
    return;
  }
  if (IsPersonalizeCommand(id)) return RunPersonalizeCommand(id);
  if (id == kCommandBatchConversion) return RunBatchConversion(BatchConversionServices());
  if (id == kCommandInstallCopy) {
    (void)ShowInstallToDialog(RunningInstallServices(InstallFinishServices()));
    return;
  }
  if (id == kCommandPageSettings) {
    if (doc) (void)RunPageSettingsCommand(*doc);
    return;
  }
  if (id == kCommandDocumentProperties) {
    if (doc) EditActiveDocumentProperties(*doc);
    return;
  }
  if (id == kCommandHyphenation || id == kCommandAutomaticHyphenation) {
    if (!doc) return;
    if (id == kCommandHyphenation)
      RunHyphenationCommand(*doc, MainForm() ? static_cast<QWidget*>(MainForm()->Window()) : nullptr);
    else
      ToggleAutomaticHyphenation(*doc);
    return;
  }
  // No test is left for the last command: 1420 selects all, and whatever else gets this far, 1421
  // among the claimed ids, clears the selection.
  if (id == kCommandSelectAllDocuments) DocumentSelection().SelectAll(DispatchedDocuments());
  else DocumentSelection().Clear();
  // Both commands change the selection, so the document bar and the rest of the interface are
  // marked for redrawing after either.
  if (MainForm()) MainForm()->DocBar().InvalidateAll();
  InvalidateUserInterface();
}

bool TFileCommandServices::MisspeltWordUnderTest(TDoc& doc) { return FindMisspeltWordUnderTest(SpellcheckManager(), doc); }

// Null until it has been created; asking here does not bring it into being.
TDoc* TFileCommandServices::ZoridaVuro() const { return HasZoridaVuro() ? &GetZoridaVuro().Doc() : nullptr; }

bool TFileCommandServices::HasWritingData(const TDoc* doc) const {
  // Given a document, only its own writing time counts. Null asks about the stored data and all
  // documents with writing time together, and gives false when there are no options.
  if (doc) return HasWritingTime(*doc);
  return OptionsHolderExists() && HasAnyWritingData(OptionsHolder().WritingData, DocumentsWithWritingTime());
}

void InstallFileCommandServices(TFileCommandServices* services) { SetFileCommandHooks(services); }
