/*
 * Stands in for two global sources of command-bar data, the hooks and the bar layout, so that a
 * test decides what the bars see. Both types put themselves in place when constructed and the
 * earlier object back when destroyed, so nested ones have to go in reverse order. Tests set the
 * public fields, the bars read them through the overridden methods, and the hooks gather what they
 * are asked to do in lists the test can check.
 */
#pragma once
// Command-bar hooks a test sets up: which commands are enabled and checked, what the combo boxes
// show, which menus exist; installed for the fake's lifetime, with every click noted.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/BarLayout.h"
#include "controls/CommandBarHooks.h"

class TFakeCommandBarHooks final : public TNullCommandBarHooks {
 public:
  TFakeCommandBarHooks() : m_previous(SetCommandBarHooks(this)) {}
  ~TFakeCommandBarHooks() override { SetCommandBarHooks(m_previous); }
  // A copy would not be the installed object, yet its destructor would put the previous hooks back
  // while the first one is still in use.
  TFakeCommandBarHooks(const TFakeCommandBarHooks&) = delete;
  TFakeCommandBarHooks& operator=(const TFakeCommandBarHooks&) = delete;

  // The disabled set counts only while this is true; false turns off every command at once.
  bool allEnabled = true;
  std::set<int32_t> disabled;
  std::map<int32_t, uint8_t> checks;
  std::vector<int32_t> executed;
  bool customizing = false;
  bool combosWork = true;
  int32_t customizedBar = -1;
  int bandPosition = 0;
  TZoomBoxView zoomView = TZoomBoxView::PrintLayout;
  int zoom = 100;
  // Not owned: the fake hands these pointers out and does not delete them, so a menu has to live
  // as long as the bars may ask for it. A command without an entry gets null.
  std::map<int32_t, QMenu*> menus;
  // The command whose extended hint shows last, as F1's pending topic; 0 once it went.
  int32_t pendingHelpTopic = 0;
  // Labels other than "Bar <digit>", by bar.
  std::map<int32_t, std::u16string> labels;
  bool autoHiding = false;
  bool frameOffScreen = false;
  bool formatBrush = false;
  std::set<int32_t> brushCommands;
  std::map<int32_t, uint32_t> buttonColors;
  // Commands whose buttons open a window instead of a menu, and the drop-downs filled.
  std::set<int32_t> windowCommands;
  std::vector<int32_t> filled;
  std::vector<int32_t> bandCommands;
  int bandMinWidth = 0;
  // What the bars asked of the Customize Toolbars dialog, as "Name a b".
  std::vector<std::string> changes;

  bool IsEnabled(int32_t command) override { return allEnabled && disabled.count(command) == 0; }
  uint8_t CheckState(int32_t command) override {
    const auto it = checks.find(command);
    return it == checks.end() ? 0 : it->second;
  }
  std::string Hint(int32_t command, bool) override { return "Command " + std::to_string(command); }
  std::u16string ExtHint(int32_t command) override {
    pendingHelpTopic = command;
    return ExtHintOf(command);
  }
  void ExtHintHidden() override { pendingHelpTopic = 0; }
  // Static and without side effects, so a test can get the expected text without touching
  // pendingHelpTopic. Command 57 gives "^bCommand 57^d does this."
  static std::u16string ExtHintOf(int32_t command) {
    const std::string digits = std::to_string(command);
    return u"^bCommand " + std::u16string(digits.begin(), digits.end()) + u"^d does this.";
  }
  std::u16string CategoryLabel(int32_t bar) override {
    const auto it = labels.find(bar);
    // Only the last digit is used: bar 12 is "Bar 2", the same as bar 2, unless labels tells them
    // apart.
    return it != labels.end() ? it->second : u"Bar " + std::u16string(1, u'0' + bar % 10);
  }
  void SelectBarForCustomizing(int32_t bar) override { customizedBar = bar; }
  std::vector<int32_t> CustomizedBandCommands() override { return bandCommands; }
  void DropFromList(int32_t command, int32_t position) override { Note("DropFromList", command, position); }
  void MoveOnBand(int32_t source, int32_t position) override { Note("MoveOnBand", source, position); }
  void RemoveFromBand(int32_t source) override { Note("RemoveFromBand", source); }
  void SetSideBandRows(int32_t band, int rows) override { Note("SetSideBandRows", band, rows); }
  void ResetSideBandRows(int32_t band) override { Note("ResetSideBandRows", band); }
  void BandResized(int32_t band, int width) override { Note("BandResized", band, width); }
  void BandSizeReset(int32_t band) override { Note("BandSizeReset", band); }
  void ComboResized(int32_t band, int32_t command, int width) override { Note("ComboResized", band, command, width); }
  void ComboWidthReset(int32_t band, int32_t command) override { Note("ComboWidthReset", band, command); }
  int BandMinWidth(int32_t) override { return bandMinWidth; }
  void Execute(int32_t command) override { executed.push_back(command); }
  bool ComboBoxWorks(int32_t) override { return combosWork; }
  bool Customizing() override { return customizing; }
  int32_t CustomizedBar() override { return customizedBar; }
  int BandPosition() override { return bandPosition; }
  bool BandsAutoHiding() override { return autoHiding; }
  bool FrameOffScreen() override { return frameOffScreen; }
  bool FormatBrushMode() override { return formatBrush; }
  bool IsFormatBrushCommand(int32_t command) override { return brushCommands.count(command) != 0; }
  uint32_t ButtonColor(int32_t command) override {
    const auto it = buttonColors.find(command);
    return it == buttonColors.end() ? kButtonColorUnset : it->second;
  }
  QMenu* DropDownMenu(int32_t command, bool) override {
    const auto it = menus.find(command);
    return it == menus.end() ? nullptr : it->second;
  }
  bool HasDropDownWindow(int32_t command) override { return windowCommands.count(command) != 0; }
  bool FillDropDownMenu(int32_t command, const platform::TScreenRect&) override {
    // Noted before the answer is found, so commands that get false back are in the list too.
    filled.push_back(command);
    return windowCommands.count(command) != 0;
  }
  TZoomBoxView ZoomView() override { return zoomView; }
  int Zoom() override { return zoom; }

 private:
  // The fold appends each number after a space: ComboResized for band 2, command 57 and width 120
  // notes "ComboResized 2 57 120". The notes keep the order of the calls, so a test can check the
  // sequence as well.
  template <typename... T>
  void Note(const char* name, T... values) {
    std::string text = name;
    ((text += " " + std::to_string(values)), ...);
    changes.push_back(text);
  }
  TCommandBarHooks* m_previous;
};

// A layout of the tool bands' defaults with some bars' lists and widths replaced.
class TTestBarLayout final : public TBarLayout {
 public:
  TTestBarLayout() : m_previous(SetBarLayout(this)) {}
  ~TTestBarLayout() override { SetBarLayout(m_previous); }
  TTestBarLayout(const TTestBarLayout&) = delete;
  TTestBarLayout& operator=(const TTestBarLayout&) = delete;

  // A list given here is returned as it is, without an added kListEnd, while CommandList appends
  // that mark to the defaults.
  std::map<int, std::vector<int32_t>> lists;
  std::map<int, int> widths;
  // Changes the combo widths but not the band widths, which are worked out with
  // DefaultToolBandButtonSize.
  TBarButtonSize buttonSize = TBarButtonSize::Normal;
  uint8_t brightness = 1;

  bool ClassicToolbars() const override { return false; }
  uint8_t IconBrightness() const override { return brightness; }
  int CommandRows() const override { return 3; }
  bool CompactSpacing() const override { return true; }
  TBarButtonSize ButtonSize() const override { return buttonSize; }
  bool ToolbarNames() const override { return true; }
  TTooltipMode TooltipMode() const override { return TTooltipMode::Advanced; }
  uint32_t DisabledBars() const override { return 0x380; }
  std::vector<int32_t> CommandList(int bar) const override {
    const auto it = lists.find(bar);
    if (it != lists.end()) return it->second;
    std::vector<int32_t> list = DefaultBarCommands(bar, false);
    list.push_back(kListEnd);
    return list;
  }
  int BandWidth(int bar) const override {
    const auto it = widths.find(bar);
    return it == widths.end() ? DefaultBandWidth(bar, false, true, DefaultToolBandButtonSize()) : it->second;
  }
  int SideBandWidth() const override { return DefaultSideBandWidth(true, DefaultToolBandButtonSize()); }
  int SideBandRows(int bar) const override { return DefaultSideBandRows(bar); }
  // The bar is ignored, so a command's combo box has the same width on each of them.
  int ComboWidth(int, int32_t command) const override { return DefaultComboWidth(command, true, buttonSize); }

 private:
  const TBarLayout* m_previous;
};
