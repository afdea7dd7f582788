/*
 * Lets a wizard try out settings on the live program and take them back. KeepSettings copies the
 * option records, toolbar layouts and sound settings into m_kept; SuspendForWizard then turns off
 * what would disturb the demo documents. Setters such as SetButtonSize write to the live records
 * and refresh the window, and ResumeAfterWizard puts back what was suspended. The three Restore
 * methods undo the rest from the same copies. KeepSettings has to come first, since resuming and
 * restoring both read m_kept.
 */
#include "shell/PersonalizeServices.h"

#include <QMainWindow>
#include <filesystem>

#include "base/ColorManager.h"
#include "base/FontManager.h"
#include "base/Folders.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "commands/CaretOptions.h"
#include "commands/Command.h"
#include "commands/Help.h"
#include "commands/PersonalizeForm.h"
#include "commands/ToolbarManager.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/CommandBarBand.h"
#include "document/layout/Caret.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNames.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "editor/DocForm.h"
#include "editor/InactiveCaret.h"
#include "editor/Ruler.h"
#include "editor/TypingAnimationPainter.h"
#include "formats/Backups.h"
#include "formats/SavingCommands.h"
#include "platform/FontDatabase.h"
#include "proofing/SpellcheckOptions.h"
#include "shell/ColorModes.h"
#include "shell/DocBar.h"
#include "shell/DocDispatcher.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardSet.h"
#include "shell/DocTemplates.h"
#include "shell/FullScreen.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/SoundManager.h"
#include "shell/Startup.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTypingSoundEvent = 12000;
constexpr uint32_t kViewFlagBarOnlyForTwoDocuments = 1u << 8;

TSoundManager* Sounds() { return SoundManager(); }

// Standard.csn wins when the user folder holds both files; an empty path means neither was found.
// With the error_code overload a folder that cannot be read counts as having no file instead of
// throwing.
fs::path SoundSchemeFile() {
  const fs::path user = GetProgramFolder(TProgramFolderKind::User);
  for (const char* name : {"Standard.csn", "Basic.csn"}) {
    std::error_code error;
    if (fs::exists(user / name, error)) return user / name;
  }
  return {};
}

// Called once ViewOptions holds the new values: the bars are laid out first, then the interface is
// refreshed.
void ArrangeBars() {
  ViewCommandHooks().ArrangeBars();
  ::InvalidateUserInterface();
}

}  // namespace

// What Cancel and the end of the run take back.
struct TPersonalizeShellServices::TKept {
  TViewOptions view;
  TEditOptions edit;
  TGeneralOptions general;
  TLoadSaveOptions loadSave;
  TBackupOptions backups;
  TTextCursorOptions caret;
  TDispatcherOptions dispatcher;
  TSoundSettings sounds;
  // A toolbar layout is constructed for one kind, so both copies name theirs here and KeepSettings
  // fills them with Assign.
  TToolbarSettings toolBands{TToolbarKind::ToolBands};
  TToolbarSettings classic{TToolbarKind::Classic};
  int32_t newDocumentCounter = 1;
  // Filled by SuspendForWizard just before it maximizes the window, not by KeepSettings.
  Qt::WindowStates windowState;
};

// Constructor and destructor are defined here because unique_ptr needs the complete TKept, which
// the header only declares.
TPersonalizeShellServices::TPersonalizeShellServices() : m_kept(std::make_unique<TKept>()) {}
TPersonalizeShellServices::~TPersonalizeShellServices() = default;

void TPersonalizeShellServices::Execute(int32_t id) { ExecuteCommand(id); }
bool TPersonalizeShellServices::IsChecked(int32_t id) { return CommandManager().GetCheckState(id) != 0; }
// The :: reaches the global function; the plain name would find this method. The same holds for
// the other calls written so below.
bool TPersonalizeShellServices::FullScreen() { return ::FullScreen().IsOn(); }

// Must run before SuspendForWizard; taken later, the copies would hold the suspended values and
// the user's own settings would be lost.
void TPersonalizeShellServices::KeepSettings() {
  TKept& k = *m_kept;
  k.view = ViewOptions();
  k.edit = EditOptions();
  k.general = GeneralOptions();
  k.loadSave = LoadSaveOptions();
  k.backups = BackupOptions();
  k.caret = TextCursorOptions();
  k.dispatcher = DispatcherOptions();
  if (Sounds()) k.sounds = Sounds()->Settings();
  k.toolBands.Assign(ToolbarManager().ToolBands);
  k.classic.Assign(ToolbarManager().Classic);
  k.newDocumentCounter = NewDocumentCounter;
  // The colour modes are not part of TKept; this call pairs with RestoreColorModes in
  // RestoreLayoutsAndColorModes.
  BackupColorModes();
}

void TPersonalizeShellServices::SuspendForWizard() {
  // No backups or safeguard saves of the demo documents, no checking or completing the demo text.
  BackupOptions().enabled = false;
  LoadSaveOptions().autoSaveMinutes = 0;
  // Only this bit is cleared, the other spelling flags stay in force during the run.
  GeneralOptions().spellCheckFlags &= ~static_cast<int32_t>(spellcheck_flags::kCheckAsYouType);
  EditOptions().flags &= ~kEditFlagWordCompletion;
  DispatcherOptions().viewMode = TViewMode::PrintLayout;
  if (MainForm()) {
    // The state has to be read before the next line changes it, as ResumeAfterWizard returns the
    // window to it.
    m_kept->windowState = MainForm()->Window()->windowState();
    MainForm()->Window()->setWindowState(Qt::WindowMaximized);
  }
}

// Undoes SuspendForWizard and nothing more, so that choices made in the wizard survive a normal
// end. A cancelled run needs the Restore methods as well.
void TPersonalizeShellServices::ResumeAfterWizard() {
  const TKept& k = *m_kept;
  // Demo documents are not to use up numbers, so the counter returns to where it stood at
  // KeepSettings.
  NewDocumentCounter = k.newDocumentCounter;
  DispatcherOptions().viewMode = k.dispatcher.viewMode;
  GeneralOptions().spellCheckFlags = k.general.spellCheckFlags;
  // Only the word completion bit comes from the kept flags; the other bits are taken from the live
  // record. If completion was on before, it is on again, while another edit flag changed during
  // the run keeps its new value.
  EditOptions().flags = (EditOptions().flags & ~kEditFlagWordCompletion) | (k.edit.flags & kEditFlagWordCompletion);
  LoadSaveOptions().autoSaveMinutes = k.loadSave.autoSaveMinutes;
  // A backup choice made on the last page stays; otherwise the kept one comes back.
  BackupOptions().enabled = m_autoBackup.value_or(k.backups.enabled);
  if (MainForm()) MainForm()->Window()->setWindowState(k.windowState);
}

// Without an active document the answer is 0, the same number as the first view mode would give if
// it counts from 0.
int TPersonalizeShellServices::ActiveViewMode() {
  const TDoc* doc = ActiveDocument();
  return doc ? static_cast<int>(doc->View().ViewMode()) : 0;
}

void TPersonalizeShellServices::InvalidateUserInterface() { ::InvalidateUserInterface(); }

bool TPersonalizeShellServices::ClosingForDeviceRemoval() { return ProgramRunState().driveLeaving; }

bool TPersonalizeShellServices::DeviceRemoved() { return ProgramRunState().driveGone; }

// These are the rulers as they were at KeepSettings; RulersShown gives the present ones.
std::pair<bool, bool> TPersonalizeShellServices::SavedRulers() {
  return {m_kept->view.controls.horizontalRuler != 0, m_kept->view.controls.verticalRuler != 0};
}

int TPersonalizeShellServices::SavedBoardPosition() { return m_kept->view.controlBoardLayout; }

// Writes the records back without refreshing anything on screen; RestoreLayoutsAndColorModes does
// the refreshing.
void TPersonalizeShellServices::RestoreOptionRecords() {
  const TKept& k = *m_kept;
  ViewOptions() = k.view;
  EditOptions() = k.edit;
  GeneralOptions() = k.general;
  LoadSaveOptions() = k.loadSave;
  BackupOptions() = k.backups;
  TextCursorOptions() = k.caret;
  DispatcherOptions() = k.dispatcher;
  // Drops a pending backup choice, so a later ResumeAfterWizard falls back to the kept value:
  // chosen on, kept off, gives off.
  m_autoBackup.reset();
}

// The layouts and colours are all back in place before the toolbars, boards and bars are
// refreshed, so the window is rebuilt from the restored state.
void TPersonalizeShellServices::RestoreLayoutsAndColorModes() {
  ToolbarManager().ToolBands.Assign(m_kept->toolBands);
  ToolbarManager().Classic.Assign(m_kept->classic);
  RestoreColorModes();
  ApplyToolbarSettings();
  ViewCommandHooks().RefreshControlBoards();
  ArrangeBars();
}

void TPersonalizeShellServices::RestoreSoundSettings() {
  if (!Sounds()) return;
  // The settings go first because the scheme is loaded again according to them.
  Sounds()->Settings() = m_kept->sounds;
  Sounds()->LoadScheme();
}

std::optional<TTemplateFont> TPersonalizeShellServices::ReadTemplateFont() {
  // Read and let go: held open, the file would be locked while the demo documents are made from it.
  const TTemplateDocument opened = OpenTemplateDocument(GetFormatTemplateName(SavingOptions().defaultFormat));
  TDoc* doc = opened.doc;
  // The font is read from the first character of the first paragraph, so a template without
  // paragraphs has none to report.
  if (!doc || doc->ParCount() == 0) return std::nullopt;
  TCharProps props;
  ParCharAttrsAt(*doc, 0, 0, props);
  // A handle without a registered font gives an empty name, which SaveTemplateFont takes as "leave
  // the font alone".
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
  return TTemplateFont{font ? font->Name : std::u16string(), props[cpSize]};
}

void TPersonalizeShellServices::SaveTemplateFont(const TTemplateFont& font) {
  const TTemplateDocument opened = OpenTemplateDocument(GetFormatTemplateName(SavingOptions().defaultFormat));
  if (!opened.doc) return;
  // An empty name or a size of 0 or less becomes nullopt, and ApplyFont then leaves that property
  // as it is. Sizes are in half points: 24 stands for 12 pt.
  ApplyFont(*opened.doc, font.name.empty() ? std::nullopt : std::optional<std::u16string>(font.name),
            font.halfPoints > 0 ? std::optional<int32_t>(font.halfPoints) : std::nullopt);
  // A template open as a document keeps the change as an edit of its window.
  if (opened.owned) (void)Save(*opened.owned);
}

std::vector<std::u16string> TPersonalizeShellServices::FontNames() {
  std::vector<std::u16string> names;
  for (const platform::TInstalledFontFamily& family : platform::InstalledFontFamilies()) names.push_back(family.name);
  return names;
}

int TPersonalizeShellServices::ToolbarState() { return ViewOptions().toolbars[0]; }
// Relies on the toolbar state commands having consecutive ids: state 0 runs kCommandHideToolbars
// itself, state 2 the id two above it.
void TPersonalizeShellServices::SetToolbarState(int state) { ExecuteCommand(kCommandHideToolbars + state); }
int TPersonalizeShellServices::ToolbarStyle() { return ViewOptions().toolbars[1]; }
int TPersonalizeShellServices::ButtonSize() { return static_cast<int>(ToolbarManager().CurrentSettings().Size); }
bool TPersonalizeShellServices::CompactSpacing() { return ToolbarManager().CurrentSettings().Compact; }

// The reference is to the live layout, so the size has to be written and marked as changed before
// ApplyToolbarSettings puts it into effect.
void TPersonalizeShellServices::SetButtonSize(int size) {
  TToolbarSettings& layout = ToolbarManager().CurrentSettings();
  layout.Size = static_cast<TBarButtonSize>(size);
  layout.Changed = true;
  ApplyToolbarSettings();
}

void TPersonalizeShellServices::SetCompactSpacing(bool compact) {
  TToolbarSettings& layout = ToolbarManager().CurrentSettings();
  layout.Compact = compact;
  layout.Changed = true;
  ApplyToolbarSettings();
}

bool TPersonalizeShellServices::DocBarShown() { return ViewOptions().documentBar[0] != 0; }
// Element 0 of documentBar says whether the bar is shown, element 1 holds its position.
void TPersonalizeShellServices::SetDocBarShown(bool shown) {
  ViewOptions().documentBar[0] = shown ? 1 : 0;
  ArrangeBars();
}
int TPersonalizeShellServices::DocBarPosition() { return ViewOptions().documentBar[1]; }
void TPersonalizeShellServices::SetDocBarPosition(int position) {
  ViewOptions().documentBar[1] = static_cast<uint8_t>(position);
  ArrangeBars();
}
bool TPersonalizeShellServices::DocBarHiddenForOne() { return (ViewOptions().flags & kViewFlagBarOnlyForTwoDocuments) != 0; }
// Sets or clears bit 8 of the view flags through the reference and leaves the other flags
// untouched.
void TPersonalizeShellServices::SetDocBarHiddenForOne(bool hidden) {
  uint32_t& flags = ViewOptions().flags;
  flags = hidden ? flags | kViewFlagBarOnlyForTwoDocuments : flags & ~kViewFlagBarOnlyForTwoDocuments;
  ArrangeBars();
}

bool TPersonalizeShellServices::BoardShown() { return ViewOptions().controlBoardShown; }
// The boards are refreshed before the bars are arranged, so that the arrangement meets the boards
// in their new state.
void TPersonalizeShellServices::SetBoardShown(bool shown) {
  ViewOptions().controlBoardShown = shown;
  ViewCommandHooks().RefreshControlBoards();
  ArrangeBars();
}
int TPersonalizeShellServices::BoardPosition() { return ViewOptions().controlBoardLayout; }

std::pair<bool, bool> TPersonalizeShellServices::RulersShown() {
  const TControlSet& set = ViewControlSet(ActiveDocument());
  return {set.horizontalRuler != 0, set.verticalRuler != 0};
}

int TPersonalizeShellServices::ColorMode() { return CurrentColorModeChoice().mode; }
// Works on a copy of the choice, so followsSystem is passed on unchanged, and leaves it to the
// hook to put the new mode into effect.
void TPersonalizeShellServices::SetColorMode(int mode) {
  TColorModeChoice choice = CurrentColorModeChoice();
  choice.mode = mode;
  ViewCommandHooks().SetColorMode(choice);
}
bool TPersonalizeShellServices::FollowsSystem() { return CurrentColorModeChoice().followsSystem; }
// Only records the wish; unlike SetColorMode it does not call the hook.
void TPersonalizeShellServices::SetFollowsSystem(bool follows) { ColorSchemeOptions().choice.followsSystem = follows; }
bool TPersonalizeShellServices::SystemHasColorSetting() {
  return DesktopColorScheme() != platform::TSystemColorScheme::NoPreference;
}

std::vector<std::string> TPersonalizeShellServices::ColorPresetNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kPredefinedColorSchemeCount; ++i) names.emplace_back(PredefinedColorSchemeName(i));
  return names;
}

// Compares the scheme's values in the current mode with the preset, not a remembered preset
// number, so a scheme with a colour of its own matches no preset.
bool TPersonalizeShellServices::PresetMatches(int preset) {
  const TColorSchemeOptions& options = ColorSchemeOptions();
  return options.modes[static_cast<size_t>(options.choice.mode)].scheme == PredefinedColorScheme(preset);
}

// Overwrites the scheme of the current mode only; the other modes keep theirs. The hook then
// applies the choice as it stands.
void TPersonalizeShellServices::ApplyColorPreset(int preset) {
  TColorSchemeOptions& options = ColorSchemeOptions();
  options.modes[static_cast<size_t>(options.choice.mode)].scheme = PredefinedColorScheme(preset);
  ViewCommandHooks().SetColorMode(options.choice);
}

void TPersonalizeShellServices::OfferStandardSoundScheme() { ::OfferStandardSoundScheme(); }
// The typing event needs a sound of its own here: a loaded scheme without one does not count as
// ready.
bool TPersonalizeShellServices::SoundsReady() { return Sounds() && Sounds()->Loaded() && Sounds()->HasEventSound(kTypingSoundEvent); }
bool TPersonalizeShellServices::SoundSchemeFileExists() { return !SoundSchemeFile().empty(); }
// Being enabled is not enough; without a sound for the event the answer is false.
bool TPersonalizeShellServices::TypingSound() {
  return Sounds() && !Sounds()->Settings().IsDisabled(kTypingSoundEvent) && Sounds()->HasEventSound(kTypingSoundEvent);
}

// Switching off just marks the event as disabled and keeps the scheme loaded. Switching on loads
// the scheme again.
void TPersonalizeShellServices::SetTypingSound(bool on) {
  TSoundManager* sounds = Sounds();
  if (!sounds) return;
  sounds->Settings().SetDisabled(kTypingSoundEvent, !on);
  if (!on) return;
  // The user's scheme is kept if it already has a typing sound; only otherwise does the path move
  // to the file SoundSchemeFile finds.
  if (!sounds->HasEventSound(kTypingSoundEvent)) sounds->Settings().schemePath = SoundSchemeFile();
  sounds->LoadScheme();
}

// Sets are numbered from 1, so a scheme with two of them gives "Typewriter 1" and "Typewriter 2".
// The list is empty without a sound manager.
std::vector<std::string> TPersonalizeShellServices::Typewriters() {
  std::vector<std::string> names;
  if (!Sounds()) return names;
  for (int set = 1; set <= Sounds()->Scheme().TypewriterSets(); ++set) names.push_back("Typewriter " + std::to_string(set));
  return names;
}

// Turns the set number, from 1, into an index into the Typewriters list, from 0: set 3 gives 2. A
// stored 0 counts as set 1 and gives 0; -1 means there is no sound manager.
int TPersonalizeShellServices::Typewriter() { return Sounds() ? std::max(1, Sounds()->Settings().typewriterSet) - 1 : -1; }
// The reverse of Typewriter: index 2 is stored as set 3.
void TPersonalizeShellServices::SetTypewriter(int index) {
  if (Sounds()) Sounds()->Settings().typewriterSet = index + 1;
}

bool TPersonalizeShellServices::TypingAnimationAvailable() { return true; }
bool TPersonalizeShellServices::TypingAnimation() { return TypingAnimationWanted(); }
void TPersonalizeShellServices::SetTypingAnimation(bool on) {
  uint32_t& flags = GeneralOptions().flagsDOff;
  flags = on ? flags | kFlagsDOffTypingAnimation : flags & ~kFlagsDOffTypingAnimation;
}

void TPersonalizeShellServices::EditCaretOptions() {
  (void)ShowCaretOptions(TextCursorOptions(), MainForm() ? MainForm()->Window() : nullptr);
  // The dialog's result is not looked at, so the active document's caret is updated after a cancel
  // too.
  if (TDoc* doc = ActiveDocument()) UpdateCaretShape(*doc);
}

// Falls back to the kept value and not to BackupOptions, where SuspendForWizard has switched
// backups off for the run.
bool TPersonalizeShellServices::AutoBackup() { return m_autoBackup.value_or(m_kept->backups.enabled); }
// Only remembered here: writing it to BackupOptions now would start backups of the demo documents.
// ResumeAfterWizard applies it.
void TPersonalizeShellServices::SetAutoBackup(bool on) { m_autoBackup = on; }

void TPersonalizeShellServices::ShowHelp(int32_t helpId) { HelpManager().ShowTopic(helpId); }

int TPersonalizeShellServices::OpenDocumentCount() { return static_cast<int>(DispatchedDocuments().size()); }

// The document limit is lifted for this one call and set again whether or not it succeeds. The new
// document is returned as the active one; null means there is no dispatcher or none was made.
TDoc* TPersonalizeShellServices::NewDemoDocument() {
  TDocDispatcher* dispatcher = DocDispatcher();
  if (!dispatcher) return nullptr;
  // The demo documents may pass the limit of open documents.
  dispatcher->SetState(dsNoDocumentLimit);
  const bool made = dispatcher->NewDocument({}, TDocFormat::Rtf, false);
  dispatcher->ClearState(dsNoDocumentLimit);
  return made ? ActiveDocument() : nullptr;
}

// The pointer is looked up among the open documents before it is used, so null or a document
// closed in the meantime is ignored instead of being dereferenced.
void TPersonalizeShellServices::CloseUnsaved(TDoc* doc) {
  const auto& open = DispatchedDocuments();
  if (DocDispatcher() && std::find(open.begin(), open.end(), doc) != open.end()) DocDispatcher()->CloseDocument(*doc);
}

void TPersonalizeShellServices::TypeChar(TDoc& doc, char16_t c) {
  if (TDocForm* form = DocFormOf(doc)) form->TypeChar(c);
}

void TPersonalizeShellServices::UndoAll(TDoc& doc) { doc.History().UndoAll(); }

// Formats the whole main text; an absent font or size is left as it is, and with both absent no
// operation is performed.
void TPersonalizeShellServices::ApplyFont(TDoc& doc, const std::optional<std::u16string>& font,
                                          std::optional<int32_t> halfPoints) {
  if (!font && !halfPoints) return;
  TCharProps props;
  // Starts from cleared properties so that the operation carries just the ones set below.
  ClearCharProps(props);
  // Character properties hold a font handle, so the name is looked up first and registered if it
  // is new.
  if (font) props[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(*font, kDefaultCharset).Handle);
  if (halfPoints) props[cpSize] = *halfPoints;
  // The operation gets pointers to this range and to props, which both live only until this method
  // returns.
  const TTextRange all = MainTextRange(doc);
  (void)PerformOperation(doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{nullptr, &all}, &props, 0});
}

void TPersonalizeShellServices::HideInactiveCaret() {
  if (TDocForm* form = ActiveDocForm()) ::HideInactiveCaret(*form);
}

void TPersonalizeShellServices::ShowInactiveCaret() {
  if (TDocForm* form = ActiveDocForm()) ::ShowInactiveCaret(*form);
}

// Sets every marker from the bits each time, so a bit that is missing takes its frame away and 0
// clears them all.
void TPersonalizeShellServices::ShowHighlights(uint8_t bits) {
  // Each marked control and its children draw their share of the frame.
  auto repaint = [](QWidget& widget) {
    widget.update();
    for (QWidget* child : widget.findChildren<QWidget*>()) child->update();
  };
  if (MainForm()) {
    MainForm()->CommandBand().PersonalizeHighlight = (bits & kHighlightToolbars) != 0;
    repaint(MainForm()->CommandBand());
    MainForm()->DocBar().PersonalizeHighlight = (bits & kHighlightDocumentBar) != 0;
    repaint(MainForm()->DocBar());
    for (int index = 0; index < 2; ++index)
      if (TControlBoard* board = MainForm()->ControlBoards().Board(index))
        board->SetPersonalizeHighlight((bits & kHighlightControlBoard) != 0);
  }
  // Rulers belong to a document's form, so only those of the active document are marked; the main
  // window's bars above do not depend on one.
  const TDoc* doc = ActiveDocument();
  TDocForm* form = doc ? DocFormOf(*doc) : nullptr;
  if (!form) return;
  for (TRuler* ruler : {form->Ruler, form->VerRuler}) {
    if (!ruler) continue;
    ruler->PersonalizeHighlight = (bits & kHighlightRulers) != 0;
    repaint(*ruler);
  }
}

// The services object lives as long as the run, and the kept settings go with it. Anything to be
// taken back has to be restored before RunQuickPersonalization returns.
void RunQuickPersonalizationInShell(bool firstRun) {
  TPersonalizeShellServices services;
  RunQuickPersonalization(services, firstRun, MainForm() ? MainForm()->Window() : nullptr);
  ::InvalidateUserInterface();
}
