#pragma once
// What the command bars ask of the command system above them: a command's enabled and checked
// state, hint and undo name, running it, the toolbar customising mode, the drop-down menus of the
// toolbar manager, and what the five combo boxes show. The program installs the command system's
// binding at start-up; until then the null hooks answer: every command disabled, no menu.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/AdvComboBox.h"
#include "platform/Screen.h"

class QMenu;

// The view of the document the zoom box serves.
enum class TZoomBoxView : uint8_t { NoDocument, PrintLayout, Draft, DraftWrapped };

// A colour of no fixed value: the automatic colour, or one the formats at hand differ in.
constexpr uint32_t kButtonColorAutomatic = 0xFF000000;
constexpr uint32_t kButtonColorUnset = 0x80000000;

// A list item of a combo box: its text and its integer object.
using TComboItem = std::pair<std::string, int64_t>;

class TCommandBarHooks {
 public:
  virtual ~TCommandBarHooks() = default;
  virtual bool IsEnabled(int32_t command) = 0;
  // 0 up, 1 down (checked), 2 mixed.
  virtual uint8_t CheckState(int32_t command) = 0;
  // The command's hint, with its hot key appended when asked.
  virtual std::string Hint(int32_t command, bool withHotKey) = 0;
  // The extended hint of the command (rich text); its help topic becomes the one F1 opens.
  virtual std::u16string ExtHint(int32_t command) = 0;
  // The extended hint went: F1 no longer opens its topic.
  virtual void ExtHintHidden() = 0;
  // The text of the category label under the bar's open extension.
  virtual std::u16string CategoryLabel(int32_t bar) = 0;
  // The name of the operation Undo (3840) or Redo (3860) would take back or do again.
  virtual std::string UndoName(int32_t command) = 0;
  // A click on an item of a bar.
  virtual void Execute(int32_t command) = 0;
  // A combo box was confirmed (Enter or a chosen item) with its text and chosen item's object
  // (-1 none).
  virtual void ComboConfirmed(int32_t command, const std::string& text, int64_t object) = 0;
  // The combo box of the command acts on what is typed or chosen in it; a box that does not is
  // shown disabled.
  virtual bool ComboBoxWorks(int32_t command) = 0;
  // Esc in a combo box: the focus goes back to the document.
  virtual void ReturnFocusToDocument() = 0;

  // Toolbar customising mode and the bar chosen for it.
  virtual bool Customizing() = 0;
  virtual int32_t CustomizedBar() = 0;
  virtual void SelectBarForCustomizing(int32_t barTag) = 0;
  // The command list of the band being customized (its default list while none is stored).
  virtual std::vector<int32_t> CustomizedBandCommands() = 0;
  // Changes of the band being customized made on the bars; the dialog stores them in the layout
  // and rebuilds the bars later, never inside the call.
  virtual void DropFromList(int32_t command, int32_t position) = 0;
  virtual void MoveOnBand(int32_t source, int32_t position) = 0;
  virtual void RemoveFromBand(int32_t source) = 0;
  virtual void SetSideBandRows(int32_t band, int rows) = 0;
  virtual void ResetSideBandRows(int32_t band) = 0;
  virtual void BandResized(int32_t band, int width) = 0;
  virtual void BandSizeReset(int32_t band) = 0;
  virtual void ComboResized(int32_t band, int32_t command, int width) = 0;
  virtual void ComboWidthReset(int32_t band, int32_t command) = 0;
  // The narrowest a band may be dragged: the width of its widest item.
  virtual int BandMinWidth(int32_t band) = 0;
  // The program is still starting: buttons paint as enabled.
  virtual bool StartingUp() = 0;
  // The active document's window is in a mouse interaction or a ruler drag.
  virtual bool DocumentTracking() = 0;
  // A modal dialog covers the main window.
  virtual bool MainWindowDisabled() = 0;
  // Where the bands stand: 0 top, 1 left, 2 right.
  virtual int BandPosition() = 0;
  virtual bool BandsAutoHiding() = 0;
  // The main window fills the screen with its frame pushed off it: a top band keeps clear of the
  // frame's width at both ends.
  virtual bool FrameOffScreen() = 0;
  // The toolbar manager's drop-down menu for a command's button (null: none yet).
  virtual QMenu* DropDownMenu(int32_t command, bool arrowPart) = 0;
  // Fills the drop-down menu of the command's button, which stands at the screen rectangle, just
  // before it shows; true when a gallery or a window showed itself instead and the menu must not
  // pop up.
  virtual bool FillDropDownMenu(int32_t command, const platform::TScreenRect& button) = 0;
  // The command's button opens a window of its own (the colour palette) instead of a menu;
  // FillDropDownMenu shows it and returns when it has closed.
  virtual bool HasDropDownWindow(int32_t command) = 0;
  // The toolbar manager's drop-down window is showing.
  virtual bool ToolbarDropDownShown() = 0;

  // The Format Brush mouse mode is on.
  virtual bool FormatBrushMode() = 0;
  // While the Format Brush is on, the command changes what the brush carries instead of the text.
  virtual bool IsFormatBrushCommand(int32_t command) = 0;
  // The colour the Highlight (704) or Font color (705) button puts on text: the brush's while the
  // Format Brush is on, else the current one; kButtonColorAutomatic or kButtonColorUnset.
  virtual uint32_t ButtonColor(int32_t command) = 0;
  // The text of the hot key that gives the colour through Highlight (704) or Font color (705);
  // empty when none does.
  virtual std::string ColorHotKeyText(int32_t command, uint32_t color) = 0;

  // What the combo boxes show.
  virtual TZoomBoxView ZoomView() = 0;
  virtual int Zoom() = 0;
  virtual std::vector<TComboItem> StyleItems() = 0;
  // The current text of the style, font and size boxes; empty when mixed or without a document.
  virtual std::string CurrentStyle() = 0;
  virtual std::string CurrentFont() = 0;
  virtual std::vector<std::string> FontNames() = 0;
  // Half points; the options' list of sizes.
  virtual std::vector<int> FontSizes() = 0;
  virtual int CurrentFontSize() = 0;
  // 0 to 8 the levels, 9 body text, -1 mixed.
  virtual int OutlineLevel() = 0;
  // The preview beside the dropped list of the font, style or size box for the item (or, with
  // no item, the typed text); none while previews are off.
  virtual std::optional<TComboPreview> ComboPreview(int32_t command, const std::string& text) = 0;
};

// The neutral bars before the command system is installed: every command disabled, no menu, no
// document.
class TNullCommandBarHooks : public TCommandBarHooks {
 public:
  bool IsEnabled(int32_t /*command*/) override { return false; }
  uint8_t CheckState(int32_t /*command*/) override { return 0; }
  std::string Hint(int32_t /*command*/, bool /*withHotKey*/) override { return {}; }
  std::u16string ExtHint(int32_t /*command*/) override { return {}; }
  void ExtHintHidden() override {}
  std::u16string CategoryLabel(int32_t /*bar*/) override { return {}; }
  std::string UndoName(int32_t /*command*/) override { return {}; }
  void Execute(int32_t /*command*/) override {}
  void ComboConfirmed(int32_t /*command*/, const std::string& /*text*/, int64_t /*object*/) override {}
  bool ComboBoxWorks(int32_t /*command*/) override { return false; }
  void ReturnFocusToDocument() override {}
  bool Customizing() override { return false; }
  int32_t CustomizedBar() override { return -1; }
  void SelectBarForCustomizing(int32_t /*barTag*/) override {}
  std::vector<int32_t> CustomizedBandCommands() override { return {}; }
  void DropFromList(int32_t /*command*/, int32_t /*position*/) override {}
  void MoveOnBand(int32_t /*source*/, int32_t /*position*/) override {}
  void RemoveFromBand(int32_t /*source*/) override {}
  void SetSideBandRows(int32_t /*band*/, int /*rows*/) override {}
  void ResetSideBandRows(int32_t /*band*/) override {}
  void BandResized(int32_t /*band*/, int /*width*/) override {}
  void BandSizeReset(int32_t /*band*/) override {}
  void ComboResized(int32_t /*band*/, int32_t /*command*/, int /*width*/) override {}
  void ComboWidthReset(int32_t /*band*/, int32_t /*command*/) override {}
  int BandMinWidth(int32_t /*band*/) override { return 0; }
  bool StartingUp() override { return false; }
  bool DocumentTracking() override { return false; }
  bool MainWindowDisabled() override { return false; }
  int BandPosition() override { return 0; }
  bool BandsAutoHiding() override { return false; }
  bool FrameOffScreen() override { return false; }
  QMenu* DropDownMenu(int32_t /*command*/, bool /*arrowPart*/) override { return nullptr; }
  bool FillDropDownMenu(int32_t /*command*/, const platform::TScreenRect& /*button*/) override { return false; }
  bool HasDropDownWindow(int32_t /*command*/) override { return false; }
  bool ToolbarDropDownShown() override { return false; }
  bool FormatBrushMode() override { return false; }
  bool IsFormatBrushCommand(int32_t /*command*/) override { return false; }
  uint32_t ButtonColor(int32_t /*command*/) override { return kButtonColorUnset; }
  std::string ColorHotKeyText(int32_t /*command*/, uint32_t /*color*/) override { return {}; }
  TZoomBoxView ZoomView() override { return TZoomBoxView::NoDocument; }
  int Zoom() override { return 100; }
  std::vector<TComboItem> StyleItems() override { return {}; }
  std::string CurrentStyle() override { return {}; }
  std::string CurrentFont() override { return {}; }
  std::vector<std::string> FontNames() override { return {}; }
  std::vector<int> FontSizes() override { return {}; }
  int CurrentFontSize() override { return -1; }
  int OutlineLevel() override { return -1; }
  std::optional<TComboPreview> ComboPreview(int32_t /*command*/, const std::string& /*text*/) override { return std::nullopt; }
};

TCommandBarHooks& CommandBarHooks();
// Installs the hooks (null: the null hooks again) and returns the previous ones.
TCommandBarHooks* SetCommandBarHooks(TCommandBarHooks* hooks);
