#pragma once
// The pop-up string chooser: a small borderless window that lists strings (the bookmarks of the
// active document) and lets the user pick one with the mouse or the keyboard, typing the first
// letters to jump. A list taller than three quarters of the screen gets two rows of scroll
// buttons. It reopens at the first row and selection it was left at when the same texts stand
// there.

#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Screen.h"
#include "platform/ui/CustomControl.h"

// Called with the index of the chosen string.
using TStringChosen = std::function<void(int index)>;

// The point's x that asks for the chooser centred on the active window.
constexpr int32_t kChooserCentred = INT32_MIN;

// Shows the chooser at the point (screen pixels); nothing for an empty list.
void ShowStringChooser(const std::vector<std::u16string>& strings, platform::TPoint point, TStringChosen onChosen);

// The scroll buttons by number; the first three form the top row, the others the bottom row.
enum class TChooserButton : uint8_t { Start, PageUp, RowUp, RowDown, PageDown, End, None };

// Kept between showings: the first visible row and the selected row with their texts.
struct TChooserMemory {
  int firstRow = -1;
  std::u16string firstText;
  int selectedRow = -1;
  std::u16string selectedText;
};
TChooserMemory& ChooserMemory();

class TBrowseStrListForm final : public platform::ui::TCustomControl {
 public:
  // Lays the list out for the screen (screen pixels).
  TBrowseStrListForm(std::vector<std::u16string> strings, TStringChosen onChosen, const platform::TScreenRect& screen);
  ~TBrowseStrListForm() override;
  TBrowseStrListForm(const TBrowseStrListForm&) = delete;
  TBrowseStrListForm& operator=(const TBrowseStrListForm&) = delete;

  // Moves the window to the point (kept on the screen) or centred on the rectangle, and shows it.
  void ShowAt(platform::TPoint point, const platform::TRect& centreOn);

  int RowHeight() const { return m_rowHeight; }
  int VisibleRows() const { return m_visibleRows; }
  int FirstRow() const { return m_firstRow; }
  int SelectedRow() const { return m_selectedRow; }
  bool HasScrollButtons() const { return !m_buttons[0].IsEmpty(); }
  platform::TRect ButtonRect(TChooserButton button) const { return m_buttons[static_cast<size_t>(button)]; }
  platform::TRect ListRect() const { return m_listRect; }
  // The row's rectangle in the list (client pixels); the row must be visible.
  platform::TRect RowRect(int row) const;
  const std::u16string& TypedPrefix() const { return m_prefix; }

  // The button has somewhere to go.
  bool CanScroll(TChooserButton button) const;
  void Scroll(TChooserButton button);
  // Selects the row, scrolling it into view.
  void SelectRow(int row);
  // The main window's periodic step: a held button repeats from the second step on.
  void RepeatTick();
  // Wheel movement in 120ths of a notch, upwards positive.
  void MouseWheel(int delta, bool modifierHeld);

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Layout(const platform::TScreenRect& screen);
  void RestoreRemembered();
  void LoadButtonImages();
  void PaintButton(platform::TCanvas& canvas, TChooserButton button);
  void PlaceCaret();
  void TypeCharacter(char16_t character);
  // Calls the callback with the selected row after closing.
  void Choose();
  int RowAt(platform::TPoint point) const;
  TChooserButton ButtonAt(platform::TPoint point) const;
  int LastFirstRow() const;

  std::vector<std::u16string> m_strings;
  TStringChosen m_onChosen;
  platform::TScreenRect m_screen;
  int m_rowHeight = 0;
  int m_textWidth = 0;
  int m_visibleRows = 0;
  int m_firstRow = 0;
  int m_selectedRow = 0;
  platform::TRect m_listRect;
  std::array<platform::TRect, 6> m_buttons{};
  // Enabled images in the upper half, disabled ones in the lower.
  platform::TBitmap m_buttonImages;
  TChooserButton m_pressed = TChooserButton::None;
  bool m_mouseDown = false;
  int m_repeatCount = 0;
  // Where the pointer was last seen (client pixels); the mouse is captured while a button is held.
  platform::TPoint m_pointer;
  std::u16string m_prefix;
  QTimer m_repeatTimer;
};
