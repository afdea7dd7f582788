#pragma once
// The status bar at the bottom of the main window: twenty sections about the active document,
// each switched on or off, hidden from "Writing target" down when the window is narrow; a message
// with twenty progress cells during long operations; a zoom slider with held zoom buttons; clicks,
// context menus and hints per section; and the select-instances panel over the bar. The main
// window gives it the texts and the state it shows; what it runs goes through its hooks.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "document/model/DocView.h"
#include "platform/HookRegistry.h"
#include "platform/ui/CustomControl.h"

enum TStatusSection : uint8_t {
  ssPagePosition = 0,
  ssLinePosition = 1,
  ssModified = 2,
  ssInsertMode = 3,
  ssStatusIcons = 4,
  ssLanguage = 5,
  ssSpellcheck = 6,
  ssCharsWithoutSpaces = 7,
  ssCharsWithSpaces = 8,
  ssWords = 9,
  ssFileSize = 10,
  ssWritingTime = 11,
  ssWritingSpeed = 12,
  ssWritingTarget = 13,
  ssDraftView = 14,
  ssDraftWrapView = 15,
  ssPrintLayoutView = 16,
  ssZoomSlider = 17,
  ssZoom = 18,
  ssColorMode = 19,
};
constexpr int kStatusSectionCount = 20;
constexpr uint8_t kNoSection = 255;
constexpr uint32_t kClickableSections = 0xDE7EF;
// "View" "SBarPanels3" by default: sections 0, 2, 4, 5, 6 and 14 to 19.
constexpr uint32_t kDefaultStatusSections = 0xFC075;
constexpr int kProgressCells = 20;

// The names the customisation dialog lists and the design widths (pixels at the standard font).
const char* StatusSectionName(int section);
int32_t StatusSectionDesignWidth(int section);

enum class TStatusMessageKind : uint8_t { None = 0, Progress = 1, Plain = 2 };
enum class TZoomPart : uint8_t { ZoomOut = 0, Track = 1, Thumb = 2, ZoomIn = 3, None = 255 };

// The filled cells of the progress frame: position × 20 / range rounded, none for an empty range.
int FilledProgressCells(int32_t minimum, int32_t maximum, int32_t position);

// The parts of the zoom slider in a section rectangle (client pixels).
struct TZoomSliderGeometry {
  platform::TRect zoomOut, track, zoomIn;
  int32_t frame = 1;  // the frame width
  int32_t buttonSize = 0;
  int32_t HalfTrack() const { return (track.right - track.left) / 2; }
  // The thumb at the zoom.
  platform::TRect Thumb(int32_t zoom) const;
  // The zoom a press or drag at x gives: 100 within twice the frame width of the middle,
  // multiples of 5 down to 10 left of it, multiples of 10 up to 500 right of it.
  int32_t ZoomAt(int32_t x) const;
  TZoomPart PartAt(platform::TPoint point, int32_t zoom) const;
};
TZoomSliderGeometry ZoomSliderGeometry(const platform::TRect& section, int32_t textHeight, int32_t frame,
                                       int32_t padding);

// The Go To parameter a click on section 0 gives: 0 "Page" on the left half in print layout view
// or in a one-section document, else 1 "Section".
int32_t GoToTargetForClick(TViewMode view, int32_t sectionCount, int32_t x, const platform::TRect& section);

// What the bar shows of the active document, set by the main window's text update.
struct TStatusBarState {
  bool hasDocument = false;
  TViewMode viewMode = TViewMode::PrintLayout;
  bool printPreview = false;
  bool headerFooterEditing = false;
  int32_t sectionCount = 1;
  bool modified = false;
  bool saveEnabled = false;  // Save (command 180) is enabled
  bool overwriteMode = false;
  bool hasSelection = false;
  int32_t selectedDocuments = 1;  // documents selected on the document bar
  bool hasBookmarks = false;
  // Status icons: a safe copy exists and nothing changed since, restored from one, encrypted.
  bool safeCopyCurrent = false, restoredFromSafeCopy = false, encrypted = false;
  // The spell-check icon: 0 automatic checking off, 1 to 4 the finished state, 5 running.
  int32_t spellcheckState = 0;
  int32_t animationFrame = 0;  // 0 to 5 while running
  int32_t zoom = 100;
  // The writing speed is known: characters typed and at least 15 s of writing time.
  bool writingSpeedKnown = false;
  bool writingTargetSet = false, writingTargetReached = false;
  // "Edit" "Flags": Enter selects the highlighted instances (0x40000), hovering link 1 previews
  // them (bit 0x80000 clear).
  bool enterSelectsInstances = false;
  bool hoverPreviewsInstances = true;
};

// What the bar runs; the main window fills every one (an empty one does nothing and names itself).
struct TStatusBarHooks {
  // Runs a command with its parameter (0 when it takes none) for the active document.
  TRequiredHook<void(int32_t command, int32_t parameter)> executeCommand{"TStatusBarHooks.executeCommand"};
  // Runs the command for every open document in turn (Shift held on a view section).
  TRequiredHook<void(int32_t command)> executeForAllDocuments{"TStatusBarHooks.executeForAllDocuments"};
  // Opens the named popup menu at the screen point ("STATBAR", "COLORMODE", ...).
  TRequiredHook<void(const char* menu, platform::TPoint screen)> popupMenu{"TStatusBarHooks.popupMenu"};
  // The bookmark list at the screen point (sections 0 and 1), the language history (5); false
  // when the history is empty (the bar's own menu shows instead).
  TRequiredHook<void(platform::TPoint screen)> showBookmarkList{"TStatusBarHooks.showBookmarkList"};
  TRequiredHook<bool(platform::TPoint screen)> showLanguageHistory{"TStatusBarHooks.showLanguageHistory"};
  // Moves on to the next misspelling and shows its menu.
  TRequiredHook<void()> continueSpellcheck{"TStatusBarHooks.continueSpellcheck"};
  // The writing-target dialog, the target cleared first when it was reached.
  TRequiredHook<void(bool clearReached)> openWritingTarget{"TStatusBarHooks.openWritingTarget"};
  // A link of the select-instances panel: 1 select all, 2 options, 3 help, 4 close. The point
  // is where its menu opens: 10 pixels left of the mouse, below the panel's box.
  TRequiredHook<void(int link, platform::TPoint screen)> selectInstancesLink{"TStatusBarHooks.selectInstancesLink"};
  // Hover over link 1: show the instances temporarily (true) or end that (false).
  TRequiredHook<void(bool show)> previewInstances{"TStatusBarHooks.previewInstances"};
  // Why the command a click on a section runs cannot run now; empty while it can. A section
  // whose command cannot run is not clickable and its hint says why.
  TRequiredHook<QString(int32_t command)> disabledHint{"TStatusBarHooks.disabledHint"};
  // The hint of a command (view sections), and the writing target's hint.
  TRequiredHook<QString(int32_t command)> commandHint{"TStatusBarHooks.commandHint"};
  TRequiredHook<QString()> writingTargetHint{"TStatusBarHooks.writingTargetHint"};
  // Paints the writing target's progress into its section.
  TRequiredHook<void(platform::TCanvas& canvas, const platform::TRect& section, bool blink)> paintWritingTarget{
      "TStatusBarHooks.paintWritingTarget"};
};

class TStatusBar : public platform::ui::TCustomControl {
 public:
  explicit TStatusBar(QWidget* parent = nullptr);
  ~TStatusBar() override;
  TStatusBar(const TStatusBar&) = delete;
  TStatusBar& operator=(const TStatusBar&) = delete;

  TStatusBarHooks& Hooks() { return m_hooks; }

  // ---- Sections.
  // The switched-on set ("SBarPanels3"); the layout follows.
  void SetSwitchedOn(uint32_t sections);
  uint32_t SwitchedOn() const { return m_switchedOn; }
  uint32_t HiddenForWidth() const { return m_hidden; }
  bool IsShown(int section) const;
  // Stores the text; the section only ever widens to fit it (sections 0 and 1 are reset when the
  // view mode changes).
  void SetSectionText(int section, const QString& text);
  const QString& SectionText(int section) const { return m_texts.at(static_cast<size_t>(section)); }
  int32_t SectionWidth(int section) const { return m_widths.at(static_cast<size_t>(section)); }
  void SetState(const TStatusBarState& state);
  const TStatusBarState& State() const { return m_state; }
  // Whether the bar's ends are borders (it does not begin or end at the main window's edges).
  void SetEndBorders(bool left, bool right);
  // Re-computes the hidden set and the section rectangles for the width.
  void UpdateLayout();
  platform::TRect SectionRect(int section) const;
  // The shown section under the client point; 255 when none, or when the bar acts on nothing now.
  uint8_t SectionAtPoint(platform::TPoint point) const;
  // Until the end of start-up the bar paints only its background.
  void SetStartupFinished(bool finished);
  // The bar acts (hit test, hints) only while the application is active and the main window enabled.
  void SetInteractive(bool interactive) { m_interactive = interactive; }

  // ---- Messages and progress.
  void SetMessage(TStatusMessageKind kind, const QString& text);
  TStatusMessageKind MessageKind() const { return m_messageKind; }
  const QString& MessageText() const { return m_messageText; }
  void SetProgressRange(int32_t minimum, int32_t maximum);
  // Clamps to the range; repaints at once only when the filled cells change.
  void SetProgress(int32_t position);
  int32_t ProgressPosition() const { return m_position; }
  int32_t ProgressMaximum() const { return m_maximum; }
  int FilledCells() const { return FilledProgressCells(m_minimum, m_maximum, m_position); }
  // Number of immediate repaints so far (tests see that progress repaints only when cells change).
  int32_t ImmediateRepaints() const { return m_immediateRepaints; }

  // ---- Zoom slider.
  TZoomSliderGeometry SliderGeometry() const;
  // The timer job while a zoom button is held: a step after 350 ms, then every 50 ms.
  void RepeatZoomButton();
  // The writing target's blink, inverted at most every 500 ms by the timer job.
  void ToggleTargetBlink();
  bool TargetBlink() const { return m_targetBlink; }

  // ---- Hints.
  // The hint over the client point; empty over no section.
  QString HintAt(platform::TPoint point) const;

  // ---- Select-instances panel: shown with a text, hidden without.
  void SetSelectInstancesText(const QString& text);
  QWidget* SelectInstancesPanel() const;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void CancelMode() override;

 private:
  struct TPanel;
  void Click(uint8_t section, platform::TPoint point, bool shift);
  void ContextMenu(uint8_t section, platform::TPoint point);
  void ReleaseOnSlider(platform::TPoint point);
  void StepZoom(TZoomPart button);
  void SetZoomFromSlider(int32_t zoom);
  void ClearPressed();
  void RepaintNow();
  void PlaceSelectInstancesPanel();
  void PaintSections(platform::TCanvas& canvas);
  void PaintSlider(platform::TCanvas& canvas, const platform::TRect& section);
  void PaintViewGlyph(platform::TCanvas& canvas, int section, const platform::TRect& rect);
  bool IsClickable(int section) const;
  // The command a click on the section runs; 0 for none.
  int32_t SectionCommand(int section) const;
  QString WhyCommandDisabled(int section) const;
  QString SectionHint(uint8_t section, platform::TPoint point) const;
  int32_t Padding() const;
  int32_t Frame() const;
  int32_t TextHeight() const;
  int32_t MeasureText(const QString& text) const;
  platform::TCanvasFont CanvasFont(uint32_t color) const;

  TStatusBarHooks m_hooks;
  TStatusBarState m_state;
  uint32_t m_switchedOn = kDefaultStatusSections;
  uint32_t m_hidden = 0;
  std::array<QString, kStatusSectionCount> m_texts;
  std::array<int32_t, kStatusSectionCount> m_widths{};
  std::array<platform::TRect, kStatusSectionCount> m_rects{};
  TViewMode m_shownViewMode = TViewMode::PrintLayout;
  bool m_leftBorder = false, m_rightBorder = false;
  bool m_startupFinished = false;
  bool m_interactive = true;
  uint8_t m_hot = kNoSection, m_pressed = kNoSection;
  TZoomPart m_hotPart = TZoomPart::None, m_pressedPart = TZoomPart::None;
  bool m_steppedDuringPress = false;
  int32_t m_repeatCount = 0;
  uint32_t m_repeatTick = 0;
  uint32_t m_thumbClickTick = 0;
  bool m_thumbClicked = false;
  TStatusMessageKind m_messageKind = TStatusMessageKind::None;
  QString m_messageText;
  int32_t m_minimum = 0, m_maximum = 100, m_position = 0;
  int32_t m_immediateRepaints = 0;
  bool m_targetBlink = false;
  std::unique_ptr<TPanel> m_panel;
};
