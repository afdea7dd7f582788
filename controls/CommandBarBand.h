#pragma once
// TCommandBarBand: the strip of the main window that lines up its 32 command bars along the top
// or a side, scrolls them with two arrow buttons when they do not fit, finds a command on them
// for a hot key, and paints the room between them.

#include <array>
#include <cstdint>
#include <functional>

#include "controls/BarLayout.h"
#include "platform/ui/CustomControl.h"

class TCommandBar;
class TCommandBarButton;

class TCommandBarBand : public platform::ui::TCustomControl {
 public:
  static constexpr int32_t kBackCommand = 151120;
  static constexpr int32_t kForwardCommand = 151121;
  static constexpr int32_t kUpCommand = 151122;
  static constexpr int32_t kDownCommand = 151123;

  explicit TCommandBarBand(QWidget* parent = nullptr);

  // The bars by band index; made by Build.
  std::array<TCommandBar*, kBarCount> Bars{};
  // Bit i: band i is shown.
  uint32_t VisibleBars = 0;
  int32_t FirstShown = 0;
  // A band the next arrangement must bring into view; -1 none.
  int32_t KeepVisible = -1;
  // The Quick Personalization wizard marks the band with its red frame.
  bool PersonalizeHighlight = false;

  // Makes the 32 bars once.
  void Build();
  // Fills every bar from the toolbar layout for the band's position; sets their frame edges.
  void Fill();
  // The band's extent across: its height on top, its width on a side.
  int Thickness() const;

  // Places the shown bars; closes every extension when asked.
  void Arrange(bool closeExtensions);
  // The bar fits completely when the shown bars are placed from the start index on.
  bool FitsFrom(int32_t start, int32_t band) const;
  bool Overflow() const { return m_overflow; }
  TCommandBarButton& BackButton() const { return *m_back; }
  TCommandBarButton& ForwardButton() const { return *m_forward; }
  void ScrollBack();
  void ScrollForward();

  // UpdateButtons of every shown bar; then the style list counts as refilled.
  void UpdateBars();
  // Activates the command's item on the bars; false when it is disabled or on none of them.
  bool ActivateCommand(int32_t command);
  // No menu is active, no extension is open and no bar holds the focus.
  bool IsIdle() const;
  void CloseCommandBarPopups();
  // The label under an open extension names what the selection now holds: when its text changed,
  // the open extensions open again with the new label.
  void RefreshCategoryLabel();
  void ResetCommandBarsHover();

  // Asked to show auto-hidden bands at once before a command is activated.
  std::function<void()> OnShowHiddenBands;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool IsShown(int32_t band) const { return band >= 0 && band < kBarCount && ((VisibleBars >> band) & 1) != 0; }
  bool SideBand() const;
  int Extent(int32_t band) const;
  int ClippedExtent(int32_t band) const;
  int AvailableLength() const;
  void PlaceBar(TCommandBar& bar, bool show, int position, bool closeExtension);
  void RelayoutAfterScroll();

  TCommandBarButton* m_back;
  TCommandBarButton* m_forward;
  bool m_overflow = false;
  int m_available = 0;
};

// Draws the red frame of the Quick Personalization wizard around the marked control, in the
// coordinates of the control being painted: 2 x FrameWidth outlines, each one pixel further in.
void PaintPersonalizeHighlight(const QWidget& marked, const QWidget& painted, platform::TCanvas& canvas);
