/*
 * Connects the commands and dialogs to the running shell. Small adapter classes implement the hook
 * interfaces by forwarding to the document dispatcher, the main window, the Find and Replace model
 * and the panels, and InstallCommandSeams registers them together with the dialogs and loaders.
 * The adapters keep no state of their own: they look up the main window and the dispatcher at each
 * call and test them for null. Document positions passed between menus and window commands refer
 * to the order of DispatchedDocuments.
 */
#include "shell/CommandSeams.h"

#include "base/Folders.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DynamicMenus.h"
#include "commands/EditCommandHooks.h"
#include "commands/FontDialogs.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/HelpCommands.h"
#include "commands/TableCommandHooks.h"
#include "commands/ViewCommands.h"
#include "commands/ToolBandBoxes.h"
#include "commands/WindowCommands.h"
#include "commands/ZoomCommands.h"
#include "controls/CommandBarBand.h"
#include "dialogs/ListForm.h"
#include "dialogs/StyleForms.h"
#include "dialogs/ToolDialogs.h"
#include "dialogs/ApplyTemplateForm.h"
#include "dialogs/DefaultTemplate.h"
#include "dialogs/DocListForm.h"
#include "dialogs/FontFormatForm.h"
#include "dialogs/GoToForm.h"
#include "dialogs/HyperlinkForm.h"
#include "dialogs/KeyLayoutDialog.h"
#include "dialogs/ManualHyphDialog.h"
#include "dialogs/TextConvForm.h"
#include "dialogs/InsertSymbolForm.h"
#include "dialogs/ObjectDialogs.h"
#include "dialogs/PageNumbersDialog.h"
#include "dialogs/PasswordForms.h"
#include "dialogs/PasteSpecialDialog.h"
#include "dialogs/ReferenceDialogs.h"
#include "dialogs/SaveAsWebForm.h"
#include "dialogs/SmallCommandForms.h"
#include "dialogs/TocForms.h"
#include "dialogs/SectionDialogs.h"
#include "dialogs/IndexEntryForm.h"
#include "dialogs/StrEditForm.h"
#include "dialogs/ParagraphDialogs.h"
#include "dialogs/envelopes/AddressBookHooks.h"
#include "dialogs/envelopes/EnvelopePreview.h"
#include "formats/SavingCommands.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardSet.h"
#include "panels/RevealPanel.h"
#include "panels/SectionPage.h"
#include "dialogs/HotKeyDialogs.h"
#include "panels/StylePage.h"
#include "panels/BatchFindReplace.h"
#include "panels/FindInput.h"
#include "panels/FindReplaceForm.h"
#include "panels/FindResults.h"
#include "panels/SavedSearchForms.h"
#include "panels/SelPanel.h"
#include "formats/html/HtmlReader.h"
#include "editor/DocForm.h"
#include "editor/WordCompletion.h"
#include "document/model/Document.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "shell/AboutForm.h"
#include "shell/CheckUpdateForm.h"
#include "shell/ClipLibraryPage.h"
#include "shell/ClipLibraryServices.h"
#include "shell/DocBar.h"
#include "shell/DocDispatcher.h"
#include "shell/DocTemplates.h"
#include "base/StyleSheet.h"
#include "shell/DocumentSelection.h"
#include "shell/DownloadFile.h"
#include "shell/FindPanelSeams.h"
#include "shell/ImagePreviewForm.h"
#include "shell/FloatingToolbar.h"
#include "shell/MainForm.h"
#include "shell/OptionsEditorShell.h"
#include "shell/OptionsHolder.h"
#include "shell/SideBySide.h"
#include "shell/StatusBar.h"
#include "shell/ViewCommandServices.h"
#include "shell/ZoridaVuro.h"

namespace {

class TShellMenuSource : public TDynamicMenuSource {
 public:
  std::filesystem::path FavoritesFolder() const override {
    return GetProgramFolder(TProgramFolderKind::User) / "Favorites";
  }
  bool HasDocumentDispatcher() const override { return DocDispatcher() != nullptr; }
  std::vector<std::filesystem::path> RecentDocuments() const override {
    return OptionsHolder().RecentDocs.Entries();
  }
  bool RecentDocumentsLocked() const override { return OptionsHolder().RecentDocs.Locked(); }
  std::vector<std::u16string> DocumentWindowCaptions() const override {
    std::vector<std::u16string> captions;
    for (const TDoc* doc : DispatchedDocuments()) captions.push_back(DocumentCaption(*doc));
    return captions;
  }
  // Counts in the same order as DocumentWindowCaptions, so the index also picks the active
  // document's caption. It is -1 when no document is active or the active one is not in the list.
  int ActiveDocumentIndex() const override {
    const auto& docs = DispatchedDocuments();
    for (size_t i = 0; i < docs.size(); ++i)
      if (docs[i] == ActiveDocument()) return static_cast<int>(i);
    return -1;
  }
  bool OpenPath(const std::filesystem::path& path) override {
    return DocDispatcher() && DocDispatcher()->OpenPath(path);
  }
  bool OpenDocumentFile(const std::filesystem::path& path) override {
    return DocDispatcher() && DocDispatcher()->OpenDocumentFile(path, TDocFormat::Detect, 0);
  }
};

class TShellWindowHooks : public TWindowCommandHooks {
 public:
  platform::ui::TMdiArea* MdiArea() override { return MainForm() ? &MainForm()->MdiArea() : nullptr; }
  // Documents without a form are left out, so this list can be shorter than Documents and a
  // position in one need not fit the other.
  std::vector<QWidget*> DocumentWindows() override {
    std::vector<QWidget*> windows;
    for (const TDoc* doc : DispatchedDocuments())
      if (TDocForm* form = DocFormOf(*doc)) windows.push_back(form->Widget());
    return windows;
  }
  // The position is one in DispatchedDocuments, as used for the captions. One past the end is
  // ignored: with three documents, position 3 does nothing.
  void ActivateDocumentAt(size_t position) override {
    const auto& docs = DispatchedDocuments();
    if (position < docs.size()) ActivateDocument(*docs[position]);
  }
  std::vector<TDoc*> Documents() override { return DispatchedDocuments(); }
  void ActivateDocument(TDoc& doc) override {
    if (DocDispatcher()) DocDispatcher()->ActivateDocument(doc);
  }
  // Pairs each document with its caption for the dialog. The document to leave out stays in this
  // list and is passed on separately.
  TDoc* ChooseOpenDocument(const std::string& caption, const TDoc* leaveOut, int32_t helpTopic) override {
    std::vector<TDocListEntry> open;
    for (TDoc* doc : DispatchedDocuments()) open.push_back({doc, DocumentCaption(*doc)});
    return ::ChooseOpenDocument(caption, open, leaveOut, ::ActiveDocument(), helpTopic);
  }
  bool SideBySideOn() override { return SideBySideView().IsOn(); }
  std::pair<TDoc*, TDoc*> SideBySidePair() override { return {SideBySideView().First(), SideBySideView().Second()}; }
  // The leading :: picks the free function; without it the call would find this method again and
  // recurse without end.
  void StartSideBySide(TDoc* first, TDoc* second) override { ::StartSideBySide(first, second); }
  void SwapSideBySideWindows() override { SideBySideView().Swap(); }
  void RequestSideBySideActivation() override { SideBySideView().RequestActivation(); }
  void KeepSideBySideScrollOffset() override { SideBySideView().KeepScrollOffset(); }
};

class TShellSideBySideZoomHooks : public TSideBySideZoomHooks {
 public:
  // Maps each document of the pair to the other one. A document outside the pair has no partner,
  // and neither has any document while the view is off.
  TDoc* SideBySidePartner(const TDoc& doc) override {
    const TSideBySideView& view = SideBySideView();
    if (!view.IsOn()) return nullptr;
    if (view.First() == &doc) return view.Second();
    return view.Second() == &doc ? view.First() : nullptr;
  }
  bool SynchronousScrolling() const override {
    return (GeneralOptions().flags & kGeneralFlagSynchronizedScrolling) != 0;
  }
  void SetSideBySideActive(bool on) override { SideBySideView().SetOn(on); }
};

// The Find and Replace window, made when a command first needs it: a hidden one made at start-up
// kept the main window's text drags from ending (MouseXvfbTest).
TFindReplaceForm& FindWindow() { return CreateFindReplaceForm(MainForm() ? MainForm()->Widget() : nullptr); }

// The Find and Replace window and the Zorida Vuro behind their commands; commands that open a box
// or menu of the tool band: the band shows the bar that holds it.
class TShellEditHooks : public TEditCommandHooks {
 public:
  // Each window named here has a method below that opens it; when adding one, supply both.
  bool HasWindow(TEditWindow window) const override {
    return window == TEditWindow::ZoridaVuro || window == TEditWindow::FindReplace ||
           window == TEditWindow::InsertSymbol || window == TEditWindow::PasteSpecial ||
           window == TEditWindow::SavedSearchEditor || window == TEditWindow::BatchFindReplace ||
           window == TEditWindow::KeyboardLayouts;
  }
  bool FindPanelReplacesDialog() const override { return ::FindPanelReplacesDialog(); }
  void SetFindPanelReplacesDialog(bool on) override { ::SetFindPanelReplacesDialog(on); }
  // A search without text can still be saved when it uses a find format.
  bool CanSaveCurrentSearch() const override {
    return !FindReplaceModel().Text(TFindBox::Find).empty() || FindFormatUsed(FindReplaceModel().State());
  }
  void SaveCurrentSearch() override { (void)SaveSearchAs(FindReplaceModel()); }
  bool HasSavedSearches() const override { return !SavedSearches().empty(); }
  void ShowSavedSearchesEditor() override { (void)EditSavedSearchesDialog(TSavedSearchEditor::TMode::Edit); }
  void ShowBatchFindReplace() override { EditBatchDialog(u"", 0); }
  bool HasBatchFindLists() const override { return !GeneralOptions().batchFindReplace.empty(); }
  bool ShowPasteSpecialDialog(TPasteData& request) override { return ::ShowPasteSpecialDialog(request.format); }
  void ShowInsertSymbol() override { ShowInsertSymbolForm(); }
  // Without an active document the dialog gets language 0. An empty result is passed on as it is,
  // apart from any real number the dialog may return.
  std::optional<int32_t> ChooseKeyboardLayouts() override {
    TDoc* doc = ::ActiveDocument();
    return ChooseKeyboardLayoutConversion(doc ? GetCaretLanguage(*doc) : 0);
  }
  std::vector<TTextRange> ChosenLockedFragments() const override {
    // dynamic_cast gives null for a null page as well as for one of another type, so both end in
    // the same empty list as a missing main window.
    auto* page = MainForm() ? dynamic_cast<TSelPanel*>(MainForm()->ControlBoards().Pages().Page(kSelectionPage)) : nullptr;
    return page ? page->ChosenLockedFragments() : std::vector<TTextRange>{};
  }
  void ShowFindReplace(TFindPage page) override { FindWindow().ShowFindReplace(page); }
  void RunFindAction(int action) override {
    // Checked before the cast, because a number outside 0 to 3 must not reach the model as a
    // TFindCommandKind.
    if (action < 0 || action > 3) return;
    (void)FindWindow();  // the command may have to show it
    FindReplaceModel().RunFindCommand(static_cast<TFindCommandKind>(action), ::ActiveDocument());
  }
  bool FindOnce(bool backwards) override {
    TDoc* doc = ::ActiveDocument();
    return doc && FindReplaceModel().FindOnce(*doc, backwards);
  }
  bool HasSearchHistory() const override {
    return !FindReplaceModel().History(TFindBox::Find).empty() || !FindReplaceModel().History(TFindBox::Replace).empty();
  }
  void ClearSearchHistory() override { FindReplaceModel().ClearHistories(); }
  bool IsFindOptionOn(TFindCheckBox box) const override { return FindReplaceModel().IsOptionOn(box); }
  void FlipFindOption(TFindCheckBox box) override {
    TFindReplaceModel& model = FindReplaceModel();
    // For whole words the current value comes from the stored options, not from IsOptionOn, so the
    // stored value is what gets flipped even if the two disagree.
    const bool on = box == TFindCheckBox::WholeWords ? model.State().options.wholeWords : model.IsOptionOn(box);
    model.SetOption(box, !on);
  }
  void EditFindFormat(TFindBox box, const TFindFormatEdit& edit) override {
    // Marks in the documents depend on the find format alone, so a change to the replace format,
    // or an edit that EditFormat reports as without effect, leaves them.
    if (!FindReplaceModel().EditFormat(box, edit) || box != TFindBox::Find) return;
    // The marks of the old find format are wrong now; they are searched again.
    for (TDoc* doc : DispatchedDocuments()) DropFindResults(*doc);
  }
  // Null while there is none: the queries ask HasZoridaVuro first, while OpenZoridaVuro goes
  // straight to GetZoridaVuro and returns a document in any case.
  TDoc* ZoridaVuroDocument() const override { return HasZoridaVuro() ? &GetZoridaVuro().Doc() : nullptr; }
  bool ZoridaVuroHasContent() const override { return HasZoridaVuro() && GetZoridaVuro().CanEmpty(); }
  void ClearZoridaVuro() override { GetZoridaVuro().Clear(); }
  TDoc* OpenZoridaVuro() override { return &GetZoridaVuro().Doc(); }
  bool AppendToZoridaVuro(TDoc& doc) override { return GetZoridaVuro().AppendSelection(doc); }
  bool PasteFromZoridaVuro(TDoc& doc) override { return PerformOperation(doc, TOperationKind::PasteClips); }
  bool IsZoridaVuroShown() const override { return ::IsZoridaVuroShown(); }
  void ShowZoridaVuro(bool show) override { ::ShowZoridaVuro(show); }
  // Commands that open a box or menu of the tool band end here; without a main window there is no
  // band and the call does nothing.
  void ActivateToolbarCommand(int32_t id) override {
    if (MainForm()) MainForm()->CommandBand().ActivateCommand(id);
  }
  void ShowBrowseToolbar(TDoc& doc) override { ::ShowBrowseToolbar(doc); }
  void HideBrowseToolbar() override { ::HideBrowseToolbar(); }
  // The Zorida Vuro's button shows whether it collects.
  void ZoridaVuroSwitchChanged() override {
    if (MainForm()) MainForm()->DocBar().InvalidateAll();
  }
};

// The documents selected on the document bar, for the commands of its menu, and the style the
// Styles page highlights, for the reasons its commands are refused.
class TShellCommandHooks : public TCommandHooks {
 public:
  void HideInPlacePopups() override { HideInPlacePopupLists(); }
  std::string ChosenStyleName() const override { return TStylePanel::ChosenStyleName(); }
  std::vector<TDoc*> SelectedBarDocuments() const override {
    return DocumentSelection().Documents(DispatchedDocuments());
  }
};

class TShellTableCommandHooks : public TTableCommandHooks {
 public:
  TSection* HighlightedSection(TDoc& doc) const override {
    TSectionPanel* page = MadeSectionPanel();
    return page ? page->Highlighted(doc) : nullptr;
  }
  // Without showPage, or without a main window, only a panel that already exists is updated and
  // the board stays as it is. Otherwise the order counts: the board is turned on, the page is
  // shown on it, and the section is highlighted last.
  void ShowSectionOnControlBoard(TDoc& doc, TSection& section, bool showPage) override {
    if (!showPage || !MainForm()) {
      if (TSectionPanel* page = MadeSectionPanel()) page->Highlight(doc, &section);
      return;
    }
    if (!ViewOptions().controlBoardShown) ExecuteCommand(kCommandControlBoard);
    // secondBoardPages holds one bit per page, so a page numbered 3 would be tested with 1u << 3 =
    // 8. A set bit means the page sits on the second board, index 1.
    const bool second = (ViewOptions().secondBoardPages & (1u << kSectionsPage)) != 0;
    if (TControlBoard* board = MainForm()->ControlBoards().Board(second ? 1 : 0)) board->ShowPage(kSectionsPage);
    // The panel is asked for again at this point because showing the page may just have made it.
    if (TSectionPanel* page = MadeSectionPanel()) page->Highlight(doc, &section);
  }
  void FormattingComparisonChanged(TDoc& doc) override {
    if (!MainForm()) return;
    // The cast yields null when there is no such page, and the comparison then has nothing to
    // refresh.
    TBoardPage* page = MainForm()->ControlBoards().Pages().Page(kRevealPage);
    if (auto* reveal = dynamic_cast<TRevealPanel*>(page)) reveal->RefreshFromDocument(&doc);
  }
  TDoc* OpenDocument(const std::filesystem::path& path) override {
    // Only success is reported by the dispatcher, so the document is fetched as the active one;
    // this relies on OpenDocumentFile having activated it.
    if (!DocDispatcher() || !DocDispatcher()->OpenDocumentFile(path, TDocFormat::Detect, ofNotRecent)) return nullptr;
    return ::ActiveDocument();
  }
  TDoc* NewDocument() override {
    if (!DocDispatcher() || !DocDispatcher()->NewDocument({}, SavingOptions().defaultFormat, false)) return nullptr;
    // Takes the newest document from the end of the list, which relies on the dispatcher appending
    // new documents there. The active document is not used.
    return DispatchedDocuments().back();
  }
  void ActivateDocument(TDoc& doc) override {
    if (DocDispatcher()) DocDispatcher()->ActivateDocument(doc);
  }
  void DocumentNamesChanged() override {
    if (MainForm()) MainForm()->DocumentListChanged();
  }
};

}  // namespace

// Hook objects are registered by address and must outlive this call, hence the static locals. They
// are constructed once, so a repeated call would register the same objects again.
void InstallCommandSeams() {
  InstallFindPanelSeams();
  SetFontDialogRunner(RunFontFormatForm);
  SetChangeDefaultTemplate(ChangeTemplateOfNewDocuments);
  static TShellMenuSource source;
  SetDynamicMenuSource(&source);
  static TShellWindowHooks windowHooks;
  SetWindowCommandHooks(&windowHooks);
  static TShellSideBySideZoomHooks zoomHooks;
  SetSideBySideZoomHooks(&zoomHooks);
  static TViewCommandServices viewServices;
  SetViewCommandHooks(&viewServices);
  static TShellCommandHooks commandHooks;
  SetCommandHooks(&commandHooks);
  static TShellEditHooks editHooks;
  SetEditCommandHooks(&editHooks);
  InstallZoridaVuro();
  static TShellTableCommandHooks tableHooks;
  SetTableCommandHooks(&tableHooks);
  InstallParagraphDialogs();
  InstallAddressBookHooks();
  SetEnvelopeFormatLoader(LoadEnvelopeFormatDocument);
  // Adapts the picture preview to the envelope dialog's two arguments; the middle argument of
  // ShowImagePreview is left at its empty value.
  SetEnvelopePreviewWindow([](const QImage& picture, QWidget* owner) { ShowImagePreview(picture, {}, owner); });
  InstallObjectDialogs();
  InstallListFormDialog();
  InstallStyleDialogs();
  InstallStylePageCommands();
  InstallFormatPaletteHooks();
  InstallFormatPaletteHotKeyDialog();
  InstallPageNumbersDialog();
  InstallSectionDialogs();
  InstallReferenceDialogs();
  TTocTemplateSource tocTemplates;
  tocTemplates.list = GetDocumentFileMasks;
  // Returns false and leaves styles untouched when the template can't be opened.
  tocTemplates.readStyles = [](const std::filesystem::path& name, TStyleList& styles) {
    const TTemplateDocument opened = OpenTemplateDocument(name);
    if (opened.doc == nullptr) return false;
    // Assigned while opened is still in scope: it can own the document whose styles are read, and
    // that document goes with it on return.
    styles.Assign(opened.doc->Styles());
    return true;
  };
  // Moved, so tocTemplates must not be used after this line.
  SetTocTemplateSource(std::move(tocTemplates));
  // Templates open as for new documents: a missing built-in one comes from the built-in text.
  SetApplyTemplateLoader([](const TImportSource& source) {
    // A source in the Zorida Vuro is no template file, so it takes the general loader and its path
    // is not opened here.
    if (source.zoridaVuro) return LoadImportSource(source);
    TTemplateDocument opened = OpenTemplateDocument(source.path);
    // Ownership moves along with the plain pointer. If owned stayed behind in opened, the document
    // would be destroyed on return and doc would dangle.
    return TImportSourceDocument{opened.doc, std::move(opened.owned)};
  });
  InstallOptionsEditor();
  InstallToolDialogs();
  InstallPasswordDialogs();
  InstallStringEditDialog();
  InstallIndexEntryDialog();
  InstallInsertSymbol();
  InstallGoToWindow();
  InstallHyperlinkDialog();
  InstallTextConversionForm();
  InstallManualHyphenationDialog();
  InstallSaveAsWebWindow();
  std::vector<std::string> statusItems;
  // Filled in section order, so an entry's index in the list is its section number; the dialogs
  // receive the names only.
  for (int section = 0; section < kStatusSectionCount; ++section) statusItems.emplace_back(StatusSectionName(section));
  InstallSmallCommandDialogs(std::move(statusItems));
  InstallClipLibraryServices();
  InstallClipLibraryPage();
  InstallUpdateCheck();
  SetAboutBoxHandler(ShowAboutBox);
  // The band is looked up at each request, not now, so the source can be set before the main
  // window exists and gives null until then.
  SetToolBandSource([]() -> TCommandBarBand* { return MainForm() ? &MainForm()->CommandBand() : nullptr; });
  SetHtmlPictureDownload(DownloadPicture);
  // Wrapped in a lambda so that the hook in MainFormHooks is read when the question is asked and
  // one set after this line still counts.
  SetDownloadsAvailableQuery([] { return MainFormHooks().downloadsAvailable(); });
}
