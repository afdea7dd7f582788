#pragma once
// The command bars' hint windows. The extended hint is one program-wide pop-up that shows a rich
// text (TRichViewer) after the pointer has rested on a bar item; TExtHintHover times it for one
// bar. The category label is one program-wide pop-up under an open extension window naming its
// toolbar. Both never take the focus, and clicking them never activates them.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/BarLayout.h"
#include "platform/Geometry.h"
#include "platform/ui/Popups.h"

class QWidget;
class TDoc;
class TRichViewer;
class TExtHintHover;

// How a bar's tooltip mode shows hints: how long the pointer rests before the extended hint
// shows (0: never) and whether the brief tooltip shows until then.
struct THintTiming {
  uint32_t delayMs = 500;
  bool briefTooltip = false;
  friend bool operator==(const THintTiming&, const THintTiming&) = default;
};
// Brief tooltips only; advanced tooltips after 500 ms; brief tooltips that the advanced one
// replaces after 3000 ms.
THintTiming HintTimingOfMode(TTooltipMode mode);

struct THintSize {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const THintSize&, const THintSize&) = default;
};

// Design sizes at 96 dpi, scaled like the command-bar metrics (whose TextMargin is the narrowing
// step and the labels' inner margin, and whose HintGap parts a bar from its hint or label).
int32_t ExtHintStartWidth();  // 300
int32_t ExtHintLeastWidth();  // 100

// The rectangle's screen point for a hint of that size: right of the anchor and below it, left of
// it where the right screen edge would cut it, above it where it would end below the work area.
platform::TPoint HintPositionBeside(const platform::TRect& anchor, THintSize size);

class TCommandBarExtHintWindow : public platform::ui::TNonActivatingPopup {
 public:
  // The program-wide window, created on first use.
  static TCommandBarExtHintWindow& Instance();
  // The window when it exists.
  static TCommandBarExtHintWindow* Existing();

  // Lays the rich text out at the start width, then narrows it in steps of the text margin to the
  // narrowest width that keeps its line count, not below the least width; answers the window's
  // size for that.
  THintSize SetHintText(std::u16string richText);
  // The hover owns the window from now on; a previous owner's hover is cleared first.
  void TakeOver(TExtHintHover* owner);
  // Shows the window at the screen point for the hover, topmost, without activating it.
  void ShowFor(TExtHintHover* owner, platform::TPoint screenPoint);
  // Hides the window and detaches it from its owner.
  void HideHint();
  TExtHintHover* Owner() const { return m_owner; }
  TRichViewer& Viewer() const { return *m_viewer; }

 private:
  TCommandBarExtHintWindow();

  TRichViewer* m_viewer;
  TExtHintHover* m_owner = nullptr;
};

// The extended-hint timing of one command bar: the item under the pointer, its command and when
// the pointer came to rest on it. The bar registers and clears the hover and runs Step on each
// tick of its timer; what only the bar knows comes through the callbacks.
class TExtHintHover {
 public:
  struct TCallbacks {
    // The extended hint of the command (rich text).
    std::function<std::u16string(int32_t command)> hintText;
    // Where a hint of that size goes on the screen (its top left).
    std::function<platform::TPoint(THintSize size)> placement;
    // True while a menu or a dropped-down list is open: the hover then ends without a hint.
    std::function<bool()> isMenuActive;
    // The hint of this hover went (after it showed).
    std::function<void()> hidden;
  };

  explicit TExtHintHover(TCallbacks callbacks);
  ~TExtHintHover();
  TExtHintHover(const TExtHintHover&) = delete;
  TExtHintHover& operator=(const TExtHintHover&) = delete;

  THintTiming Timing;

  // Starts timing the item's hint; nothing without an extended hint or while a window holds the
  // capture.
  void Register(QWidget* item, int32_t command);
  // Forgets the hover, and hides the hint when this hover shows it.
  void Clear();
  // One tick: shows the hint once the delay has passed, or clears the hover when the hint shows
  // and the pointer has left the item.
  void Step();

  bool IsHovering() const { return m_hovering; }
  QWidget* Item() const { return m_item; }
  int32_t Command() const { return m_command; }
  bool IsShowingHint() const;
  // True when the item's brief tooltip must not show: with advanced tooltips only, or while the
  // extended hint shows.
  bool SuppressesTooltip() const { return !Timing.briefTooltip || IsShowingHint(); }

 private:
  friend class TCommandBarExtHintWindow;

  TCallbacks m_callbacks;
  QWidget* m_item = nullptr;
  int32_t m_command = 0;
  uint32_t m_start = 0;
  bool m_hovering = false;
};

// The label text of the bar of that band: its category name (line breaks "\r"), or for some
// context bars what the selection of the document holds; doc is the active document outside
// customizing, else none.
std::u16string CategoryLabelCaption(int32_t band, std::u16string_view categoryName, TDoc* doc);

// The width of the label text's widest line.
int32_t CategoryLabelTextWidth(std::u16string_view text);

// The category label under an open extension window; its text may hold line breaks ("\r").
class TCommandBarCatHintWindow : public platform::ui::TNonActivatingPopup {
 public:
  static TCommandBarCatHintWindow& Instance();
  static TCommandBarCatHintWindow* Existing();

  // The label belongs to the owner (a bar) with that text; a click on it calls `clicked`.
  void SetOwner(const void* owner, std::u16string text, std::function<void()> clicked);
  const void* Owner() const { return m_owner; }
  // The label goes with the window of the band its bar stands on.
  void SetOwnerBand(QWidget* band);
  const std::u16string& Text() const { return m_text; }
  // Computes the label's screen rectangle under the extension window's rectangle; `topLine`
  // draws a line along the top too.
  platform::TRect PlaceBelow(const platform::TRect& extension, bool topLine);
  // Shows the label at its rectangle without activating it.
  void ShowLabel();
  // Hides the label and detaches it from its owner.
  void HideLabel();
  const platform::TRect& LabelRect() const { return m_rect; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  class TView;

  TCommandBarCatHintWindow();

  TView* m_view;
  const void* m_owner = nullptr;
  std::u16string m_text;
  std::function<void()> m_clicked;
  platform::TRect m_rect;
};
