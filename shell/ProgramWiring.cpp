/*
 * Joins the lower layers to the program in three steps that must run in order. The constructor
 * installs operations, commands, dialogs and hooks and ends by reading the command line;
 * ConnectSettings then connects what works from the settings; ConnectMainWindow adds what needs a
 * window and the dispatcher. Several hooks are given plain pointers into one services block that
 * the wiring object owns, so that object must outlive their use, and its destructor takes the
 * pointers out before the block is freed. The small adapters here keep no state and look up the
 * options, the main form or the documents when they are called.
 */
#include "shell/ProgramWiring.h"

#include <QApplication>
#include <QWidget>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/FontManager.h"
#include "base/Forms.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "base/ShellServices.h"
#include "base/SingleInstance.h"
#include "base/StartupManagers.h"
#include "base/StyleSheet.h"
#include "base/TempFiles.h"
#include "base/Uninstaller.h"
#include "commands/Command.h"
#include "commands/CommandBarBinding.h"
#include "commands/CommandMenus.h"
#include "commands/EditCommands.h"
#include "commands/FavoritesCommands.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/HelpCommands.h"
#include "commands/HotKeys.h"
#include "commands/ProgramEditingHooks.h"
#include "commands/ParagraphCommands.h"
#include "commands/StyleCommands.h"
#include "commands/TableCommands.h"
#include "commands/ViewCommands.h"
#include "commands/WindowCommands.h"
#include "commands/ZoomCommands.h"
#include "controls/AutocorrectForm.h"
#include "controls/CommandBarMetrics.h"
#include "controls/RichViewer.h"
#include "dialogs/BatchConversionForm.h"
#include "dialogs/ProofingForms.h"
#include "document/layout/LineHyphenation.h"
#include "document/model/AutoList.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/ListGallery.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/Paste.h"
#include "editor/DocForm.h"
#include "editor/TypingAnimationPainter.h"
#include "formats/Backups.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/html/SaveAsWebDialog.h"
#include "panels/FindReplaceForm.h"
#include "platform/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/SessionEnd.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/HyphManager.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/TextConversion.h"
#include "shell/BackgroundSpellcheck.h"
#include "shell/ChangeSysFolderForm.h"
#include "shell/ColorModes.h"
#include "shell/CommandSeams.h"
#include "shell/DocDispatcher.h"
#include "shell/DocumentSelection.h"
#include "shell/EbookMetadataRecords.h"
#include "shell/ExFileDialog.h"
#include "shell/FileCommandServices.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "shell/PersonalizeCommands.h"
#include "shell/PostUpdateCopy.h"
#include "shell/ProofingDownloads.h"
#include "shell/ProgramDocShell.h"
#include "shell/RecentLists.h"
#include "shell/SideBySide.h"
#include "shell/SoundEvents.h"
#include "shell/SoundManager.h"
#include "shell/StatusBar.h"
#include "shell/ViewCommandServices.h"
#include "shell/ZoridaVuro.h"

namespace fs = std::filesystem;

namespace {

// Floating tool windows first appear at the bottom centre of the main window.
void PlaceFloatingFormsOver(QWidget* mainWindow) {
  // Changes a copy of the present hooks and sets it back whole, so that hooks installed earlier
  // are kept.
  TFormHooks hooks = CurrentFormHooks();
  hooks.placeFloatingForm = [mainWindow](QWidget* form, int) {
    const QRect frame = mainWindow->frameGeometry();
    // With a main window at left 100, width 1000 and bottom 799, a form of 400 by 200 goes to x =
    // 100 + 600 / 2 = 400 and y = 799 - 200 - 40 = 559, which leaves a gap of 40 below it.
    form->move(frame.left() + (frame.width() - form->width()) / 2, frame.bottom() - form->height() - 40);
  };
  SetFormHooks(std::move(hooks));
}

// The style and format descriptions name a style's hot key, a paragraph's kind of list and its
// border set.
void InstallDescriptionServices() {
  SetStyleHotKeyTextService([](uint32_t hotKey) { return HotKeyToText(hotKey); });
  // As with the form hooks, the present services are taken, two are filled in and the whole is set
  // again at the end.
  TFormatDescriptionServices services = GetFormatDescriptionServices();
  services.listKind = [](int32_t handle) {
    const TAutoList* list = AutoListHandles().Lookup(static_cast<THandle>(handle));
    // A handle that finds no list describes the paragraph as having none, as does a kind the
    // switch below does not name.
    if (list == nullptr) return TDescribedList::None;
    switch (list->GetListKind()) {
      case TListKind::Bulleted: return TDescribedList::Bulleted;
      case TListKind::Numbered: return TDescribedList::Numbered;
      case TListKind::MultiLevel: return TDescribedList::Outline;
    }
    return TDescribedList::None;
  };
  services.borderSet = [](int index) -> std::optional<TBorderSetDescription> {
    // The index comes from outside and is checked at both ends: with 5 sets, 0 to 4 give a
    // description, while -1 and 5 give no value.
    if (index < 0 || index >= BorderSetCount()) return std::nullopt;
    const TBorderSet& set = GetBorderSet(index);
    TBorderSetDescription borders;
    for (size_t side = 0; side < borders.size(); ++side)
      borders[side] = {set.borders[side].style, set.borders[side].width, set.borders[side].color};
    return borders;
  };
  SetFormatDescriptionServices(std::move(services));
}

// What the base library asks of the shell, answered from the options holder and the run state.
class TProgramServices final : public TShellServices {
 public:
  // The leading :: here and in the methods below picks the free function; without it a method of
  // the same name would call itself.
  void FireEvent(int eventId) override { ::FireEvent(eventId); }
  bool IsTerminating() const override { return platform::ui::IsApplicationTerminating(); }
  void InvalidateUserInterface() override { ::InvalidateUserInterface(); }
  void RefreshAllDocumentWindows() override { ::RefreshAllDocumentWindows(); }
  void RelayoutAllDocuments() override { ::RelayoutAllDocuments(); }
  // Without a main form the answer is false, so early calls and calls after the window is gone do
  // not count as closing.
  bool MainWindowClosing() const override { return MainForm() != nullptr && MainForm()->Closing(); }
  uint32_t FlagsDOff() const override { return GeneralOptions().flagsDOff; }
  int RecentListLength() const override { return GeneralOptions().histories; }
  bool ShowFullPaths() const override { return (GeneralOptions().flags & kGeneralFlagShowFullPaths) != 0; }
  bool PauseBackgroundSpellCheck() override { return PauseBackgroundSpellcheck(); }
  void ResumeBackgroundSpellCheck(bool wasRunning) override { ResumeBackgroundSpellcheck(wasRunning); }
  // The box took the caret away from an operation under way: the operation puts it back at its end.
  void NoteMessageBoxDuringOperation() override {
    // The flag is set only on an active document that is in the middle of an operation, since only
    // then is there an end at which the caret can be put back.
    TDoc* active = ::ActiveDocument();
    if (active != nullptr && active->Flags().Test(TDocFlag::PerformingOperation))
      active->Flags().Set(TDocFlag::RecreateCaret);
  }
  void SetProgress(int position) override {
    if (MainForm() != nullptr && MainForm()->StatusBar() != nullptr) MainForm()->StatusBar()->SetProgress(position);
  }
  TSettingsStorage* SettingsStore() override {
    // Null while there is no options holder, so callers must be ready to do without a store.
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

// What the writers, the paste and the menu updates ask of the shell.
void InstallShellAnswers() {
  // The hook tables are reached by reference and filled field by field, so fields set elsewhere
  // stay as they are. The lambdas capture nothing and look up their answers when called, which
  // lets them be installed before a window or a document exists.
  TWriterHooks& writer = WriterHooks();
  writer.addToRecentDocuments = [](const fs::path& path) { AddToRecentList(TRecentList::Documents, path); };
  writer.userName = [] { return GeneralOptions().userName; };
  TPasteHooks& paste = PasteHooks();
  paste.insertDroppedFiles = [](TDoc& doc, const std::vector<fs::path>& files) {
    InsertDroppedFiles(doc, files, TDropMode::InsertFiles);
  };
  paste.addToInsertedFiles = [](const fs::path& path) { AddToRecentList(TRecentList::InsertedFiles, path); };
  paste.addToInsertedPictures = [](const fs::path& path) { AddToRecentList(TRecentList::InsertedPictures, path); };
  TMenuUpdateHooks& menus = MenuUpdateHooks();
  menus.sideBySide = [] { return SideBySideView().IsOn(); };
  menus.documentCaption = [](const TDoc& doc) { return DocumentCaption(doc); };
  menus.selectedDocumentCount = [] {
    // The selection is worked out against the documents open at the time of the call, so the count
    // follows documents that open or close.
    return static_cast<int>(DocumentSelection().Documents(DispatchedDocuments()).size());
  };
}

}  // namespace

// The objects whose addresses go to the hook setters. They sit in one heap block, so the addresses
// stay the same for the life of the wiring object.
struct TProgramWiring::TServices {
  TOptionRecords options;
  TFileCommandServices fileCommands;
  TProgramServices shell;
  TProgramHyphenation hyphenation;
  TProgramDocShell docShell;
  TProgramHyperlinks hyperlinks;
};

// The services block is made in the initialiser list, because the body hands out pointers into it.
TProgramWiring::TProgramWiring(std::vector<std::string> arguments) : m_services(std::make_unique<TServices>()) {
  // The start procedures.
  InitSystemServices();
  RegisterFormClasses();
  // Set before the options holder is created and taken away only after the destructor has freed
  // it, so that the holder has the records for its whole life.
  SetOptionRecords(&m_services->options);
  CreateOptionsHolder();
  // The document model's operations, the readers and the writers.
  InstallOperationMethods();
  InstallTextConversionMethods();
  InstallDocumentLoader();
  InstallDocumentWriter();
  InstallShellAnswers();
  InstallSpellcheckHooks();
  InstallAutoCorrectMethods();
  InstallAutocorrectWindow();
  InstallProofingForms();
  InstallProofingDownloads();
  InstallMessageViewer();
  InstallDocFormFactory();
  // Documents can call the shell from here on, before ConnectMainWindow has run; its methods allow
  // for a missing main form and dispatcher.
  SetDocShellHooks(&m_services->docShell);
  SetHyperlinkHooks(&m_services->hyperlinks);
  InstallTypingAnimationPainter();
  CreateCommandManager();
  InstallFileCommands();
  InstallFileCommandServices(&m_services->fileCommands);
  InstallEbookMetadataStore();
  InstallProgramFileDialogs();
  InstallFontCommands();
  InstallEditCommands();
  InstallEditingHooks();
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
  InstallCommandBarBinding();
  InstallDescriptionServices();
  // The arguments are read last, so no step above may depend on a switch, and ConnectSettings,
  // which asks for one, must come after the constructor.
  InitCommandLine(std::move(arguments));
}

void TProgramWiring::ConnectSettings() {
  // A portable copy and an uninstall run both leave the user folder as it is.
  if (!PortableMode && !HasCommandLineSwitch(TSwitch::Uninstall)) {
    InstallChangeSysFolderDialog();
    // Comes after the dialog is installed, and before the sound manager below is given the
    // settings storage.
    HandleUserFolderChange();
  }
  SetShellServices(&m_services->shell);
  // The manager is built on the holder's storage, which is why the destructor frees it before the
  // holder.
  CreateSoundManager(OptionsHolder().OpenStorage());
  SetHyphenationData(&m_services->hyphenation);
}

void TProgramWiring::ConnectMainWindow(TMainForm& mainWindow, TDocDispatcher& dispatcher) {
  PlaceFloatingFormsOver(mainWindow.Widget());
  // The dispatcher is borrowed, not owned: it must live until DisconnectMainWindow or the
  // destructor clears the pointer.
  SetDocDispatcher(&dispatcher);
  // Asks for the documents at each call; a list taken once here would go stale as documents open
  // and close.
  SpellcheckManager().SetOpenDocuments([] { return DispatchedDocuments(); });
}

// The destructor calls this too, so it must remain harmless when run a second time.
void TProgramWiring::DisconnectMainWindow() { SetDocDispatcher(nullptr); }

// Clears the installed pointers first, then frees what the start created. The services block
// itself goes after this body, when m_services is destroyed, so a hook still set at that point
// would be left pointing at freed memory.
TProgramWiring::~TProgramWiring() {
  DisconnectMainWindow();
  SetHyphenationData(nullptr);
  SetShellServices(nullptr);
  SetHyperlinkHooks(nullptr);
  SetDocShellHooks(nullptr);
  InstallFileCommandServices(nullptr);
  FreeSoundManager();
  FreeOptionsHolder();
  FreeListGallery();
  FreeFormatPalette();
  FinalizeUtilsUnit();
  SetOptionRecords(nullptr);
}
