/*
 * Answers the questions of the toolbars and passes on what the user does with them.
 * TCommandBarBinding translates between the plain types of the controls and the command manager,
 * the options and the target document, and keeps no state of its own. Edits made on the bars while
 * customizing go through OnDialog to the open dialog's model, so they do nothing when no dialog is
 * open. InstallCommandBarBinding registers the one instance, and TakeStyleListChange tells its
 * caller when the list of style names differs from the one last seen.
 */
#include "commands/CommandBarBinding.h"

#include <QApplication>

#include <functional>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/StartupManagers.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/CommandCategories.h"
#include "commands/CustomizeToolbarsForm.h"
#include "commands/FormatCommands.h"
#include "commands/HotKeys.h"
#include "commands/MouseModes.h"
#include "commands/FontCommands.h"
#include "commands/StyleCommands.h"
#include "commands/ToolbarComboBoxes.h"
#include "commands/ToolbarDropDowns.h"
#include "commands/ToolbarManager.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/CommandBarHints.h"
#include "controls/CommandBarHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/FontDatabase.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kUndoCommand = 3840;
constexpr int32_t kHighlightModeCommand = 704;
// "View" "FS_GUI": the parts of the interface full screen keeps (0x80, the taskbar, is not one).
constexpr int32_t kFullScreenKeepsParts = 0x7F;

// A change the bars ask of the open Customize Toolbars dialog.
void OnDialog(std::function<void(TCustomizeToolbarsModel&)> change) {
  // The change is handed over as a function object, so callers capture their arguments by value
  // and not by reference.
  if (TCustomizeToolbarsForm* form = CustomizeToolbarsForm()) form->PostChange(std::move(change));
}

// The formats the style, font and size boxes show: none for several ranges or at a row end.
bool ShowsSelectionFormats(const TCheckFormats& formats) {
  // The brush's formats are shown whatever is selected, and also without a document.
  if (formats.fromFormatBrush) return true;
  const TDoc* doc = CommandTargetDoc();
  return doc != nullptr && doc->Selection().GetCount() <= 1 && !SelectionOnlyRowEnds(*doc);
}

// The document's style names with their indexes, last first, for the style box.
std::vector<TComboItem> StyleNames(const TDoc* doc) {
  std::vector<TComboItem> items;
  if (doc == nullptr) return items;
  const TStyleList& styles = doc->Styles();
  // Each item carries its index in the style list, since its place in the box is reversed: of five
  // styles, index 4 comes first.
  for (int32_t i = styles.Count() - 1; i >= 0; --i) items.emplace_back(platform::Utf16ToUtf8(styles[i].DisplayName), i);
  return items;
}

class TCommandBarBinding final : public TCommandBarHooks {
 public:
  bool IsEnabled(int32_t command) override { return CommandManager().IsEnabled(command); }
  uint8_t CheckState(int32_t command) override { return CommandManager().GetCheckState(command); }
  std::string Hint(int32_t command, bool withHotKey) override {
    return CommandManager().GetHint(command, withHotKey ? kHintWithHotKey : 0);
  }
  std::u16string ExtHint(int32_t command) override {
    int32_t helpTopic = 0;
    std::u16string text = platform::Utf8ToUtf16(CommandManager().GetExtHint(command, helpTopic));
    // The topic stays pending as long as the extended hint is shown; ExtHintHidden puts it back to
    // 0.
    HotKeyManager().PendingHelpId = helpTopic;
    return text;
  }
  void ExtHintHidden() override { HotKeyManager().PendingHelpId = 0; }
  std::u16string CategoryLabel(int32_t bar) override {
    const std::span<const TCommandCategory> categories = CommandCategories();
    if (bar < 0 || static_cast<size_t>(bar) >= categories.size()) return {};
    const std::u16string name = platform::Utf8ToUtf16(categories[static_cast<size_t>(bar)].name);
    // While customizing, the caption is made without a document, so it does not depend on the
    // target.
    return CategoryLabelCaption(bar, name, Customizing() ? nullptr : CommandTargetDoc());
  }
  std::string UndoName(int32_t command) override {
    TDoc* doc = CommandTargetDoc();
    if (doc == nullptr) return {};
    const TUndoHistory& history = doc->History();
    // Any command other than Undo is taken as Redo. With three steps and the cursor at 1, Undo
    // names step 1 and Redo step 2; with the cursor at -1 Undo gets no name and Redo names step 0.
    const int32_t index = command == kUndoCommand ? history.Cursor() : history.Cursor() + 1;
    if (index < 0 || index >= history.Count()) return {};
    return std::string(::UndoName(history.At(index).nameIndex));
  }
  void Execute(int32_t command) override { ExecuteCommand(command); }
  void ComboConfirmed(int32_t command, const std::string& text, int64_t object) override {
    ToolbarComboEnter(command, text, object);
  }
  bool Customizing() override { return CommandManager().ToolbarCustomizing(); }
  int32_t CustomizedBar() override { return CommandManager().CustomizedBarTag(); }
  void SelectBarForCustomizing(int32_t barTag) override {
    if (barTag == CommandManager().CustomizedBarTag()) return;
    OnDialog([barTag](TCustomizeToolbarsModel& model) { model.SelectBand(barTag); });
  }
  std::vector<int32_t> CustomizedBandCommands() override {
    const int32_t band = CommandManager().CustomizedBarTag();
    // The tag is -1 until a bar is chosen, and tags from kBarCount up are not bands; both give an
    // empty list.
    if (band < 0 || band >= kBarCount) return {};
    return ToolbarManager().CurrentSettings().BandCommands(band);
  }
  void DropFromList(int32_t command, int32_t position) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { (void)model.DropFromList(command, position); });
  }
  void MoveOnBand(int32_t source, int32_t position) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { (void)model.MoveOnBand(source, position); });
  }
  void RemoveFromBand(int32_t source) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.RemoveFromBand(source); });
  }
  void SetSideBandRows(int32_t band, int rows) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.SetSideBandRows(band, rows); });
  }
  void ResetSideBandRows(int32_t band) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.ResetSideBandRows(band); });
  }
  void BandResized(int32_t band, int width) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.BandResized(band, width); });
  }
  void BandSizeReset(int32_t band) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.BandSizeReset(band); });
  }
  void ComboResized(int32_t band, int32_t command, int width) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.ComboResized(band, command, width); });
  }
  void ComboWidthReset(int32_t band, int32_t command) override {
    OnDialog([=](TCustomizeToolbarsModel& model) { model.ComboWidthReset(band, command); });
  }
  int BandMinWidth(int32_t band) override {
    TCustomizeToolbarsForm* form = CustomizeToolbarsForm();
    // Reads the model directly, unlike the changes above, because the caller needs the answer at
    // once; 0 stands for no open dialog or no such band.
    return form != nullptr && band >= 0 && band < kBarCount ? form->Model().LeastBandWidth(band) : 0;
  }
  bool StartingUp() override { return ProgramStarting; }
  bool DocumentTracking() override {
    TDoc* doc = CommandTargetDoc();
    return doc != nullptr && IsMouseOrRulerTracking(*doc);
  }
  bool MainWindowDisabled() override { return QApplication::activeModalWidget() != nullptr; }
  // "View" "Toolbars": mode, classic toolbars, position; classic toolbars stand on top.
  int BandPosition() override {
    const TViewOptions& view = ViewOptions();
    // The remainder brings stored values above 2 back into 0 to 2: 4 gives 1.
    return view.toolbars[1] != 0 ? 0 : view.toolbars[2] % 3;
  }
  // Mode 2 hides the bands automatically; full screen does so with mode 1 unless it keeps them.
  bool BandsAutoHiding() override {
    // The bands being edited must stay in view, so this comes before both modes.
    if (CommandManager().ToolbarCustomizing()) return false;
    const TViewOptions& view = ViewOptions();
    return view.toolbars[0] == 2 || (view.toolbars[0] == 1 && !FullScreenShows(TFullScreenPart::Toolbars));
  }
  // Full screen that keeps no part of the interface pushes the window's frame off the screen.
  bool FrameOffScreen() override {
    // The mask leaves the taskbar out: with 0x80 alone the result is 0 and the frame goes off the
    // screen, with 0x81 one part is kept and the frame stays.
    return ViewCommandHooks().IsFullScreen() && (ViewOptions().fullScreenHidden & kFullScreenKeepsParts) == 0;
  }
  QMenu* DropDownMenu(int32_t command, bool /*arrowPart*/) override { return ToolbarManager().DropDowns.MenuFor(command); }
  bool FillDropDownMenu(int32_t command, const platform::TScreenRect& button) override {
    return ToolbarManager().DropDowns.ShowDropDownMenu(command, button);
  }
  bool HasDropDownWindow(int32_t command) override { return OpensColorPalette(command); }
  bool ToolbarDropDownShown() override { return ToolbarManager().DropDowns.AnyShown(); }
  bool FormatBrushMode() override { return MouseTool().mode == TMouseMode::FormatBrush; }
  bool IsFormatBrushCommand(int32_t command) override { return ::IsFormatBrushCommand(command); }
  uint32_t ButtonColor(int32_t command) override {
    const bool highlight = command == kHighlightModeCommand;
    const TMouseTool& tool = MouseTool();
    if (tool.mode == TMouseMode::FormatBrush) {
      if (!tool.brushFormat) return kButtonColorUnset;
      return static_cast<uint32_t>((*tool.brushFormat)[static_cast<size_t>(highlight ? cpHighlight : cpColor)]);
    }
    // Outside brush mode the buttons show the colour they will apply, which is kept in the
    // options, not the colour of the selection.
    const TGeneralOptions& options = GeneralOptions();
    return static_cast<uint32_t>(highlight ? options.highlightColor : options.fontColor);
  }
  std::string ColorHotKeyText(int32_t command, uint32_t color) override {
    const THotKeyParamKind kind =
        command == kHighlightModeCommand ? THotKeyParamKind::HighlightColor : THotKeyParamKind::FontColor;
    // A key counts only when a position was found too; otherwise the text is empty and the colour
    // shows no hot key.
    int index = -1;
    const uint32_t key = HotKeyManager().FindParamKey(kind, {.Text = {}, .Value = static_cast<int32_t>(color)}, index);
    return index < 0 || key == 0 ? std::string() : HotKeyToText(key);
  }
  bool ComboBoxWorks(int32_t command) override { return IsComboBoxCommand(command); }
  void ReturnFocusToDocument() override { ViewCommandHooks().FocusActiveDocumentWindow(); }
  std::vector<TComboItem> StyleItems() override { return StyleNames(CommandTargetDoc()); }
  std::string CurrentStyle() override {
    // The command number decides whether FormatsToCheck may answer from the Format Brush, so each
    // box passes the command it stands for.
    const TCheckFormats formats = FormatsToCheck(kCommandApplyStyleByName);
    TDoc* doc = CommandTargetDoc();
    const int32_t style = GetParProp(formats.paragraph, ppStyle);
    // The style can come from the Format Brush, whose index need not exist in this document's
    // list, so it is checked before the list is read.
    if (doc == nullptr || style == kUnsetProp || !ShowsSelectionFormats(formats) || !doc->Styles().IsValidIndex(style))
      return {};
    return platform::Utf16ToUtf8(doc->Styles()[style].DisplayName);
  }
  std::string CurrentFont() override {
    const TCheckFormats formats = FormatsToCheck(kCommandFontName);
    const int32_t font = formats.chars[static_cast<size_t>(cpFont)];
    // An unset font is sorted out before the cast below, which would otherwise turn the marker
    // into a handle.
    if (!(formats.hasDocument || formats.fromFormatBrush) || font == kUnsetProp || !ShowsSelectionFormats(formats)) return {};
    const TRegFont* face = TFontManager::FontOfHandle(static_cast<THandle>(font));
    return face != nullptr ? platform::Utf16ToUtf8(face->Name) : std::string();
  }
  std::vector<std::string> FontNames() override {
    std::vector<std::string> names;
    for (const platform::TInstalledFontFamily& family : platform::InstalledFontFamilies())
      names.push_back(platform::Utf16ToUtf8(family.name));
    return names;
  }
  std::vector<int> FontSizes() override {
    const std::vector<int32_t>& sizes = GeneralOptions().fontSizes;
    return {sizes.begin(), sizes.end()};
  }
  int CurrentFontSize() override {
    const TCheckFormats formats = FormatsToCheck(kCommandFontSize);
    const int32_t size = formats.chars[static_cast<size_t>(cpSize)];
    // -1 covers every case without one size to show: neither document nor brush, several selected
    // ranges, a row end, or an unset size.
    return (formats.hasDocument || formats.fromFormatBrush) && ShowsSelectionFormats(formats) ? (size == kUnsetProp ? -1 : size)
                                                                                             : -1;
  }
  std::optional<TComboPreview> ComboPreview(int32_t command, const std::string& text) override {
    return ComboItemPreview(command, text);
  }
  int OutlineLevel() override {
    const TCheckFormats formats = FormatsToCheck(kCommandOutlineLevel);
    // Only a document gives a level here, the brush alone does not. Unlike the style, font and
    // size, the level is not withheld for several ranges or at a row end.
    if (!formats.hasDocument) return -1;
    const int32_t level = GetParProp(formats.paragraph, ppOutlineLevel);
    return level == kUnsetProp ? -1 : level;
  }
  TZoomBoxView ZoomView() override {
    TDoc* doc = CommandTargetDoc();
    if (doc == nullptr) return TZoomBoxView::NoDocument;
    switch (doc->View().ViewMode()) {
      case TViewMode::Draft: return TZoomBoxView::Draft;
      case TViewMode::DraftWrapped: return TZoomBoxView::DraftWrapped;
      // Every mode other than the two drafts counts as print layout, one added later too.
      default: return TZoomBoxView::PrintLayout;
    }
  }
  int Zoom() override {
    TDoc* doc = CommandTargetDoc();
    return doc != nullptr ? doc->View().Zoom() : 100;
  }
};

}  // namespace

void InstallCommandBarBinding() {
  // Static, so that the pointer given to SetCommandBarHooks stays valid after this function
  // returns.
  static TCommandBarBinding binding;
  (void)ToolbarManager();  // the bars are built from its layouts
  SetCommandBarHooks(&binding);
  // A colour hot key changes the colour the button puts on text.
  HotKeyHooks().setToolbarColor = [](THotKeyParamKind kind, int32_t color) {
    // A kind other than HighlightColor is taken as the font colour.
    SetCurrentButtonColor(kind == THotKeyParamKind::HighlightColor ? kHighlightModeCommand : kCommandFontColorMode, color);
  };
}

// Answers true once for each change: it stores the list it has just compared, so a second call
// without a change gives false. A caller that ignores a true answer loses the notice.
bool TakeStyleListChange() {
  // Compared in place: the bars refresh often and the list seldom changes.
  static const TDoc* shownDoc = nullptr;
  static std::vector<std::u16string> shownNames;
  const TDoc* doc = CommandTargetDoc();
  const auto same = [doc] {
    // With no document an empty remembered list counts as the same, so a first call before any
    // document is open gives false.
    if (doc == nullptr) return shownNames.empty();
    const TStyleList& styles = doc->Styles();
    // The size check comes first so that the loop cannot index past the remembered names.
    if (static_cast<size_t>(styles.Count()) != shownNames.size()) return false;
    for (int32_t i = 0; i < styles.Count(); ++i)
      if (styles[i].DisplayName != shownNames[static_cast<size_t>(i)]) return false;
    return true;
  };
  // Another document counts as a change even when its names are equal. shownDoc is only compared,
  // never dereferenced, so it may outlive its document.
  if (doc == shownDoc && same()) return false;
  shownDoc = doc;
  shownNames.clear();
  if (doc != nullptr)
    for (int32_t i = 0; i < doc->Styles().Count(); ++i) shownNames.push_back(doc->Styles()[i].DisplayName);
  return true;
}
