/*
 * Decides for each file command whether it is enabled and checked, and runs it. TFileCommandRange
 * passes the command system's questions to IsFileCommandEnabled, GetFileCommandCheckState and
 * ExecuteFileCommand, which look up the target document and the hooks afresh at each call.
 * RunsInCommandLayer splits the ids between the code here and the shell's subsystems, and both
 * enabling and running rely on it. Execution does not ask again whether a command is enabled, so
 * the conditions of the two must be changed together. InstallFileCommands has to run before the
 * range is served.
 */
#include "commands/FileCommands.h"

#include <algorithm>
#include <vector>

#include "base/FileList.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/CloseCommands.h"
#include "commands/CombineDocuments.h"
#include "commands/CustomizeToolbarsForm.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DocumentProjects.h"
#include "commands/DocumentStatistics.h"
#include "commands/FactorySettings.h"
#include "commands/FavoritesCommands.h"
#include "commands/FileCommandHooks.h"
#include "commands/MouseModes.h"
#include "commands/OptionsDialogHooks.h"
#include "commands/ProofingCommands.h"
#include "commands/SmallDialogHooks.h"
#include "commands/ZipAndMail.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/LoadState.h"
#include "document/ops/SectionOperations.h"
#include "formats/Backups.h"
#include "formats/SavingCommands.h"
#include "formats/ClipboardHistory.h"
#include "formats/html/SaveAsWebDialog.h"
#include "platform/DesktopLauncher.h"
#include "platform/OpenFileDialog.h"
#include "proofing/AutocorrectOptionsForm.h"
#include "proofing/AutocorrectRun.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOpenReadOnlyCaption = "Open as\rread-only";

// Holds no state; it only forwards to the free functions. The parameter of Execute and the formats
// of GetCheckState are not used by file commands.
class TFileCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsFileCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteFileCommand(id); }
  uint8_t GetCheckState(int32_t id, const TCheckFormats&) override { return GetFileCommandCheckState(id); }
};

// A new document counts even when nothing in it was changed, since it has not been saved yet.
bool NeedsSaving(const TDoc& doc) { return doc.IsModified() || doc.saveState.isNew; }

// Commands that need no target document. IsFileCommandEnabled asks this after its tests for
// missing subsystems and dialogs, so a command listed here can still be off.
bool IsAlwaysEnabled(int32_t id) {
  static constexpr int32_t kSingle[] = {100, 105, 120, 122, 123, 125, 233, 340, 343, 345, 346,
                                        351, 352, 620, 660, 1200, 1245, 1250, 1270};
  if (std::ranges::find(kSingle, id) != std::end(kSingle)) return true;
  return (id >= 640 && id <= 647) || (id >= 1000 && id <= 1099) || (id >= 1310 && id <= 1312) ||
         (id >= 1500 && id <= 1506);
}

constexpr int32_t kCommandAutoCorrect = 850;
constexpr int32_t kCommandCustomizeToolbars = 645;
constexpr int32_t kCommandCustomizeDocumentBar = 646;
// The "More Options" items of Customize Toolbars, the only commands that run while it is open.
constexpr int32_t kCommandFirstToolbarOption = 1500;
constexpr int32_t kCommandLastToolbarOption = 1506;
constexpr int32_t kCommandAutoCorrectOptions = 860;

// The commands the command layer runs itself; the range's others belong to a subsystem or
// dialog (print, settings, proofing windows, ...) that the shell runs when it has it.
bool RunsInCommandLayer(int32_t id) {
  // A command handled in the switch of ExecuteFileCommand must also be known here. An id that is
  // missing goes to RunSubsystemCommand instead, and is disabled when the shell does not run it.
  static constexpr int32_t kOwn[] = {
      kCommandNew, kCommandNewFromTemplate, kCommandOpen, kCommandViewBackups, kCommandEditTemplates, kCommandClose,
      kCommandChangePageOrientation,
      kCommandCloseAll, kCommandCloseAndDelete, kCommandSave, kCommandSaveAs, kCommandSaveAsZip, kCommandSaveCopyAs,
      kCommandSaveAsTemplate, kCommandSaveAll, kCommandSaveAllAsZip, kCommandSaveAsWebPage, kCommandPrintPreview,
      kCommandClosePrintPreview, kCommandMail, kCommandMailZipped, kCommandMailAll, kCommandMailAllZipped, 340, 343,
      345, 346, 349, 350, 351, 352, kCommandClearClipboardHistory, kCommandExit, kCommandOptions, kCommandFactorySettings,
      kCommandAutoCorrect, kCommandAutoCorrectOptions, kCommandSelectedSaveAsZip, kCommandSelectedMail, kCommandSelectedMailZipped,
      kCommandSelectedStatistics, kCommandSelectedClose, kCommandSelectedCloseAndDelete, kCommandCustomizeToolbars,
      kCommandCustomizeDocumentBar, kCommandWordCount, kCommandDocumentFormats, kCommandCustomizeStatusBar,
      kCommandAddDocumentToFavorites, kCommandOrganizeFavorites, kCommandSaveToBackups, kCommandSelectedCombine,
      kCommandSelectedSaveAsProject};
  // The Favorites submenu's head and the list markers run nothing of their own.
  static constexpr int32_t kMenuParts[] = {1245, 1250, 1251, 1300, 1301};
  if (std::ranges::find(kOwn, id) != std::end(kOwn) || std::ranges::find(kMenuParts, id) != std::end(kMenuParts) ||
      IsProofingCommand(id))
    return true;
  return (id >= kCommandNewOfFormatFirst && id <= kCommandNewOfFormatLast) ||
         (id >= kCommandMouseModeFirst && id <= kCommandMouseModeLast) ||
         (id >= kCommandNewProject && id <= kCommandCloseProjectKeepDocuments) ||
         (id >= kCommandFirstToolbarOption && id <= kCommandLastToolbarOption);
}

// The small dialogs some commands open; each command waits for its dialog.
bool SmallDialogMissing(int32_t id) {
  // ExecuteFileCommand calls the format, status bar and organize dialogs without testing them, so
  // the command has to be off while its function is empty.
  const TSmallDialogs& dialogs = SmallDialogs();
  switch (id) {
    case kCommandDocumentFormats: return !dialogs.documentFormats;
    case kCommandCustomizeStatusBar: return !dialogs.statusBarItems;
    case kCommandAddDocumentToFavorites: return !dialogs.favoritesFolder;
    case kCommandOrganizeFavorites: return !dialogs.organizeFavorites;
    default: return false;
  }
}

// Add to Favorites: the open document project, else the document.
void AddTargetToFavorites(const TDoc* doc) {
  std::optional<fs::path> target = FileCommandHooks().OpenProjectPath();
  if (!target && doc) target = doc->fileName;
  // A document without a file name has nothing to link to, so no favorite is added.
  if (target && !target->empty()) AddFavorites({*target});
}

// The language the caret types in; the unset value when the typing format has none.
int CaretLanguage(const TDoc& doc) { return doc.typingAttrs[cpLanguage]; }

// A document without selected floating objects (code 104 otherwise).
bool DocumentWithoutObjects() { return CommandTargetDoc() && !ObjectsSelected(); }

bool SelectionHasOneLanguage(TDoc& doc) {
  // Starting from unset values, the language is still unset after the call when the selection has
  // no common one.
  TCharProps props = AllUnsetCharProps();
  GetCommonCharFormat(doc, doc.Selection(), props);
  return props[cpLanguage] != kUnsetProp;
}

std::vector<TDoc*> BarSelection() { return CommandHooks().SelectedBarDocuments(); }

void NewDocument(TDocFormat format) {
  // The event is fired only when the hooks really made a document; the empty name means no
  // template.
  if (FileCommandHooks().NewDocument({}, format, false)) ShellServices().FireEvent(kEventNewDocument);
}

void NewDocumentFromTemplate() {
  TFileCommandHooks& hooks = FileCommandHooks();
  fs::path name;
  // The chosen name stays relative to the templates folder here, while EditTemplate has to join it
  // to that folder to open the file itself.
  if (hooks.ChooseTemplate(name) && hooks.NewDocument(name, TDocFormat::Detect, true)) {
    ShellServices().FireEvent(kEventNewDocument);
  }
}

void EditTemplate() {
  TFileCommandHooks& hooks = FileCommandHooks();
  fs::path name;
  // A cancelled chooser ends the command before a path is built from an empty name.
  if (!hooks.ChooseTemplate(name)) return;
  constexpr uint32_t kTemplateItself = 4;  // kept out of the recent documents
  if (hooks.OpenDocumentFile(hooks.TemplatesFolder() / name, TDocFormat::Detect, kTemplateItself)) {
    ShellServices().FireEvent(kEventOpenDocument);
  }
}

// Lets the user choose several files and opens them one by one. A file that fails to open does not
// stop the rest, but reaching the limit on open documents does.
void OpenDocumentsFromDialog() {
  TFileCommandHooks& hooks = FileCommandHooks();
  // Asked before the dialog, so the user does not choose files that could not be opened anyway.
  if (!hooks.CanOpenAnotherDocument()) return;
  platform::TOpenFileRequest request = OpenDialogRequest(TFileDialogKind::OpenDocument);
  request.option = kOpenReadOnlyCaption;
  request.multiple = true;
  if (const auto choice = platform::AskOpenFileNames(request)) {
    RememberOpenDialogType(TFileDialogKind::OpenDocument, choice->typeIndex);
    // The flag is shared state rather than an argument of OpenDocumentFile, so it has to be set
    // before the first file and stay set through the loop.
    if (choice->optionChecked) OpenModeFlags |= kOpenReadOnly;
    // The file's content tells its format; the type shown only narrowed the list.
    for (const fs::path& path : choice->paths) {
      // Asked again for each file, because each one opened can use up the last place. Leaving by
      // break still reaches the line that clears the flag.
      if (!hooks.CanOpenAnotherDocument()) break;
      if (hooks.OpenDocumentFile(path, TDocFormat::Detect, 0)) ShellServices().FireEvent(kEventOpenDocument);
    }
    // Cleared whether or not the option was checked; left set, it would outlast this command. The
    // cast is needed because ~ widens the value to int.
    OpenModeFlags &= static_cast<uint16_t>(~kOpenReadOnly);
  }
}

// Takes the save function as a pointer, so that Save, SaveCopyAs and SaveAsTemplate share one
// rule: the event follows a result of Saved and nothing else.
void SaveWith(TSaveResult (*save)(TDoc&), TDoc& doc) {
  if (save(doc) == TSaveResult::Saved) ShellServices().FireEvent(kEventSaveDocument);
}

void CloseTarget(TDoc& doc) {
  TFileCommandHooks& hooks = FileCommandHooks();
  // The question comes first, since CloseDocument itself does not ask. A refusal leaves the
  // document open and offers nothing about the project.
  if (!hooks.QueryCloseDocument(doc)) return;
  // This frees the document, so doc must not be used below.
  hooks.CloseDocument(doc);
  ShellServices().FireEvent(kEventCloseDocument);
  OfferToCloseProject();
}

void CloseAll(TDoc* doc) {
  TFileCommandHooks& hooks = FileCommandHooks();
  // Ctrl keeps the target open, unless Ctrl is part of the hot key that ran the command.
  const bool keepTarget = doc && hooks.ControlKeyHeld() && !hooks.RunningHotKey();
  // The project question follows only when CloseDocuments returns true.
  if (CloseDocuments(hooks.OpenDocuments(), keepTarget)) OfferToCloseProject();
}

void ViewBackups() {
  const fs::path folder = BackupFolder();
  std::error_code error;
  // Makes the folder before it is shown, so that the command also works before the first backup.
  // The error_code form does not throw for a file system error; the result is not looked at and
  // opening is tried all the same.
  fs::create_directories(folder, error);
  (void)platform::DesktopLauncher().Open(folder.string());
}

// "Remove Obsolete" (drop missing entries) or "Remove All" (locked entries stay) on a recent list.
void CleanUpRecentList(TRecentList which, bool all) {
  TFileList* list = FileCommandHooks().RecentList(which);
  // The program may keep no such list, and then there is nothing to clean.
  if (!list) return;
  const bool changed = all ? list->Trim(0) : list->RemoveMissing();
  // The rebuild flag is for the list of recent documents alone, and is set only if an entry was
  // really removed.
  if (changed && which == TRecentList::Documents) ProgramStateFlags |= kStateRebuildRecentDocuments;
}

void TogglePrintPreview(TDoc& doc) {
  // A plain toggle that serves both the preview command and the one that closes it.
  doc.View().SetPrintPreview(!doc.View().PrintPreview());
  ShellServices().FireEvent(kEventTogglePreview);
}

}  // namespace

// The order of the tests matters. Commands with their own rule come first, then those whose
// subsystem or dialog is missing, then those that need no document, and last the conditions of
// single ids. Where a reason is known, RefuseCommand is given it along with the refusal.
bool IsFileCommandEnabled(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  TFileCommandHooks& hooks = FileCommandHooks();
  // Tested by what could be deleted rather than by the target document: an empty list refuses the
  // command.
  if (id == kCommandCloseAndDelete || id == kCommandSelectedCloseAndDelete) {
    const TDeletableFrom from = id == kCommandCloseAndDelete ? TDeletableFrom::Target : TDeletableFrom::BarSelection;
    return !DeletableDocuments(from).empty() || RefuseCommand(TWhyDisabled::NoDeletableDocuments);
  }
  // Without a document the command is simply off; the reason DocumentSaved is given only when
  // there is a document with nothing to save.
  if (id == kCommandSave) return doc && (NeedsSaving(*doc) || RefuseCommand(TWhyDisabled::DocumentSaved));
  // Off when neither the code here nor the shell runs the command.
  if (!RunsInCommandLayer(id) && !hooks.RunsSubsystemCommand(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (OpensUnbuiltProofingWindow(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandOptions && !OptionsDialogInstalled()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandFactorySettings && !FactorySettingsFormInstalled()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (SmallDialogMissing(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  // Must stay below the tests above, or a listed command would be offered while its dialog is
  // missing.
  if (IsAlwaysEnabled(id)) return true;
  switch (id) {
    case kCommandSaveAll: {
      const std::vector<TDoc*> documents = hooks.OpenDocuments();
      // The Zorida Vuro is asked for separately and may be null. SaveAllDocuments adds it in the
      // same way, so both look at the same set of documents.
      const TDoc* notes = hooks.ZoridaVuro();
      const bool any = std::ranges::any_of(documents, [](const TDoc* d) { return NeedsSaving(*d); }) ||
                       (notes && NeedsSaving(*notes));
      return any || RefuseCommand(TWhyDisabled::NothingToSave);
    }
    case kCommandExit:
      return hooks.MainWindowEnabled();
    case kCommandClearClipboardHistory:
      return ClipHistory().Count() > 0;
    case 702: case 704: case 705: case 800: case 850: case 860: case 863: case 870: case 880: case 890:
      return DocumentWithoutObjects();
    // Off while the format brush is the active mouse mode.
    case kCommandFormatPicker:
      return MouseTool().mode != TMouseMode::FormatBrush || RefuseCommand(TWhyDisabled::FormatBrushOn);
    case 816:
      // DocumentWithoutObjects comes first because it also proves that there is a target document;
      // doc would otherwise be null when dereferenced.
      return DocumentWithoutObjects() && (hooks.MisspeltWordUnderTest(*doc) || RefuseCommand(TWhyDisabled::NoMisspeltWord));
    // Available only while checking as you type is on, the option that 825 shows as its check
    // mark. Its own check mark shows the underlining option.
    case 828:
      return (GeneralOptions().spellCheckFlags & spellcheck_flags::kCheckAsYouType) != 0;
    case 845:
      return DocumentWithoutObjects() && (!doc->View().PrintPreview() || RefuseCommand(TWhyDisabled::PrintPreviewOn));
    case 864:
      if (!DocumentWithoutObjects()) return false;
      // An empty selection is refused with its own reason before its languages are compared.
      if (doc->Selection().IsEmpty()) return RefuseCommand(TWhyDisabled::NothingSelected);
      return SelectionHasOneLanguage(*doc) || RefuseCommand(TWhyDisabled::DifferentLanguages);
    case 810:
    case 811:
      return false;
    case 1260:
      if (!doc) return false;
      // An open project allows the command whatever the state of the document, just as
      // AddTargetToFavorites prefers the project's path. Without one, a new document is refused.
      if (hooks.OpenProjectPath()) return true;
      if (doc->fileSettings.isZoridaVuro) return RefuseCommand(TWhyDisabled::ZoridaVuro);
      return !doc->saveState.isNew || RefuseCommand(TWhyDisabled::DocumentIsNew);
    case 1313: case 1314: case 1315: case 1316:
      return hooks.OpenProjectPath().has_value();
    case 1400:
      // Asks about this document alone, while 1401 passes null to ask about any document.
      return doc && hooks.HasWritingData(doc);
    case 1401:
      return hooks.HasWritingData(nullptr);
    case 1420:
      return hooks.OpenDocuments().size() > 1;
    default:
      break;
  }
  // The commands on a bar selection need at least two documents; with one selected they are off.
  // Close and delete for the selection has already been answered at the top by its own rule.
  if (id >= 1421 && id <= 1428) return BarSelection().size() > 1;
  // Whatever has no rule of its own needs a target document.
  return doc != nullptr;
}

uint8_t GetFileCommandCheckState(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  // The mode's number is the id's distance from the first id of the range, so the third id is
  // checked when the mode's value is 2. At most one of the range is checked at a time.
  if (id >= kCommandMouseModeFirst && id <= kCommandMouseModeLast)
    return static_cast<int32_t>(MouseTool().mode) == id - kCommandMouseModeFirst ? 1 : 0;
  switch (id) {
    case kCommandPrintPreview:
      return doc && doc->View().PrintPreview() ? 1 : 0;
    case 825:
      return (GeneralOptions().spellCheckFlags & spellcheck_flags::kCheckAsYouType) != 0 ? 1 : 0;
    case 828:
      return (GeneralOptions().spellCheckFlags & spellcheck_flags::kUnderlineMisspellings) != 0 ? 1 : 0;
    case 875:
      return doc && doc->layoutState.hyphenation.automatic ? 1 : 0;
    default:
      return 0;
  }
}

// Sends the id to one of five places: new documents by format, mouse modes, projects, the shell's
// subsystems or the switch. The target can be null here, so the cases that dereference it test it
// first.
void ExecuteFileCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  TFileCommandHooks& hooks = FileCommandHooks();
  if (id >= kCommandNewOfFormatFirst && id <= kCommandNewOfFormatLast) {
    // The distance from the first id is the value of the format, so this range has to keep the
    // order of TDocFormat.
    NewDocument(static_cast<TDocFormat>(id - kCommandNewOfFormatFirst));
  } else if (id >= kCommandMouseModeFirst && id <= kCommandMouseModeLast) {
    ToggleMouseMode(id);
    return;  // it refreshes what it changed
  } else if (id >= kCommandNewProject && id <= kCommandCloseProjectKeepDocuments) {
    ExecuteProjectCommand(id);
  } else if (!RunsInCommandLayer(id)) {
    // The print event is fired before the subsystem runs and does not wait for its result.
    if (id == kCommandPrint) ShellServices().FireEvent(kEventPrintDocument);
    hooks.RunSubsystemCommand(id, doc);
  } else {
    switch (id) {
      case kCommandNew:
        NewDocument(SavingOptions().defaultFormat);
        break;
      case kCommandNewFromTemplate: NewDocumentFromTemplate(); break;
      case kCommandOpen: OpenDocumentsFromDialog(); break;
      case kCommandDocumentFormats: SmallDialogs().documentFormats(); break;
      case kCommandCustomizeStatusBar: SmallDialogs().statusBarItems(); break;
      case kCommandAddDocumentToFavorites: AddTargetToFavorites(doc); break;
      case kCommandOrganizeFavorites: SmallDialogs().organizeFavorites(); break;
      case kCommandChangePageOrientation:
        if (doc) (void)TogglePageOrientation(*doc);
        break;
      case kCommandViewBackups: ViewBackups(); break;
      case kCommandEditTemplates: EditTemplate(); break;
      case kCommandClose:
        if (doc) CloseTarget(*doc);
        break;
      case kCommandCloseAll: CloseAll(doc); break;
      // The list is made again at this moment rather than kept from the enabled test, so it fits
      // the documents that are open now.
      case kCommandCloseAndDelete: CloseAndDeleteDocuments(DeletableDocuments(TDeletableFrom::Target)); break;
      case kCommandSelectedCloseAndDelete:
        CloseAndDeleteDocuments(DeletableDocuments(TDeletableFrom::BarSelection));
        break;
      case kCommandSelectedClose:
        // False means that the target is not kept, unlike Close All, where the Ctrl key can ask
        // for it.
        if (CloseDocuments(BarSelection(), false)) OfferToCloseProject();
        break;
      case kCommandSave:
        if (doc) SaveWith(Save, *doc);
        break;
      case kCommandSaveAs:
        // SaveAs takes two more arguments and does not fit the pointer of SaveWith, so the rule
        // for the event is repeated here.
        if (doc && SaveAs(*doc, doc->fileName, true) == TSaveResult::Saved)
          ShellServices().FireEvent(kEventSaveDocument);
        break;
      case kCommandSaveCopyAs:
        if (doc) SaveWith(SaveCopyAs, *doc);
        break;
      case kCommandSaveAsTemplate:
        if (doc) SaveWith(SaveAsTemplate, *doc);
        break;
      // Fires its own save event, once for all documents.
      case kCommandSaveAll: (void)SaveAllDocuments(); break;
      case kCommandSaveAsZip:
        if (doc) SaveDocumentsAsZipDialog({doc});
        break;
      case kCommandSaveAllAsZip: SaveDocumentsAsZipDialog(hooks.OpenDocuments()); break;
      case kCommandSaveAsWebPage:
        if (doc) (void)SaveAsWebPage(*doc);
        break;
      case kCommandSaveToBackups:
        if (doc) (void)SaveToBackups(*doc);
        break;
      case kCommandSelectedSaveAsZip: SaveDocumentsAsZipDialog(BarSelection()); break;
      case kCommandSelectedCombine: CombineSelectedDocuments(BarSelection()); break;
      case kCommandSelectedSaveAsProject: SaveSelectionAsProject(BarSelection()); break;
      case kCommandMail:
      case kCommandMailAll:
      case kCommandSelectedMail:
        // Fired before the files are handed over, so it does not tell whether sending worked.
        ShellServices().FireEvent(kEventMailDocument);
        // The three commands differ only in their list: the target alone, the open documents or
        // the bar's selection.
        SendDocumentsByMail(id == kCommandMail ? std::vector<TDoc*>{doc}
                            : id == kCommandMailAll ? hooks.OpenDocuments()
                                                    : BarSelection());
        break;
      case kCommandMailZipped:
      case kCommandMailAllZipped:
      case kCommandSelectedMailZipped:
        ShellServices().FireEvent(kEventMailDocument);
        SendDocumentsZipped(id == kCommandMailZipped ? std::vector<TDoc*>{doc}
                            : id == kCommandMailAllZipped ? hooks.OpenDocuments()
                                                          : BarSelection());
        break;
      case kCommandPrintPreview:
      case kCommandClosePrintPreview:
        if (doc) TogglePrintPreview(*doc);
        break;
      case kCommandExit: hooks.QuitProgram(); break;
      case kCommandOptions: OpenOptionsDialog(kOptionsLastPage); break;
      case kCommandFactorySettings: RestoreFactorySettings(); break;
      // In these pairs false removes the entries that are missing and true empties the list.
      case 340: CleanUpRecentList(TRecentList::Documents, false); break;
      case kCommandClearClipboardHistory: ClipHistory().Clear(); break;
      case 343: CleanUpRecentList(TRecentList::Documents, true); break;
      case 345: CleanUpRecentList(TRecentList::InsertedFiles, false); break;
      case 346: CleanUpRecentList(TRecentList::InsertedFiles, true); break;
      case 349: CleanUpRecentList(TRecentList::InsertedPictures, false); break;
      case 350: CleanUpRecentList(TRecentList::InsertedPictures, true); break;
      case 351: CleanUpRecentList(TRecentList::DocumentFolders, false); break;
      case 352: CleanUpRecentList(TRecentList::DocumentFolders, true); break;
      case kCommandSelectedStatistics: ShowSelectedDocumentsStatistics(BarSelection()); break;
      case kCommandWordCount:
        if (doc) ShowStatistics(*doc);
        break;
      case kCommandCustomizeToolbars:
      case kCommandCustomizeDocumentBar: ShowCustomizeToolbars(); break;
      case kCommandAutoCorrect:
        if (doc) RunAutoCorrect(*doc);
        break;
      case kCommandAutoCorrectOptions:
        if (doc) (void)ShowAutocorrectOptions(CaretLanguage(*doc), std::nullopt);
        break;
      default:
        // The proofing commands share one entry point, which gets the target even when it is null.
        // The toolbar options do nothing unless the Customize Toolbars form is open, and the menu
        // parts that run nothing also end here.
        if (IsProofingCommand(id)) ExecuteProofingCommand(SpellcheckManager(), id, doc);
        else if (id >= kCommandFirstToolbarOption && id <= kCommandLastToolbarOption && CustomizeToolbarsForm() != nullptr)
          CustomizeToolbarsForm()->MoreOption(id);
        break;
    }
  }
  // Reached after all commands but the mouse modes. The command may have freed the target, so doc
  // must not be used here.
  ShellServices().InvalidateUserInterface();
}

// Saves in order and stops at the first document that is not saved. Those before it stay saved,
// but then the project file is not written and no event is fired. With nothing to save the result
// is still true.
bool SaveAllDocuments() {
  TFileCommandHooks& hooks = FileCommandHooks();
  bool savedAny = false;
  std::vector<TDoc*> documents = hooks.OpenDocuments();
  if (TDoc* notes = hooks.ZoridaVuro()) documents.push_back(notes);
  for (TDoc* doc : documents) {
    if (!NeedsSaving(*doc)) continue;
    if (Save(*doc) != TSaveResult::Saved) return false;
    savedAny = true;
  }
  // Written after the documents, and also when none of them needed saving.
  if (hooks.OpenProjectPath() && !hooks.WriteProjectFile()) return false;
  // One event stands for the whole run, however many documents were saved.
  if (savedAny) ShellServices().FireEvent(kEventSaveDocument);
  return true;
}

void InstallFileCommands() {
  // The range is registered by its address, so it is static and outlives this call.
  static TFileCommandRange range;
  SetCommandRange(TCommandRangeKind::File, &range);
}
