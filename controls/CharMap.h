#pragma once
// TCharMap: the grid of characters of the Insert Symbol window. The main map shows every
// character of a font (or the characters a caller offers) and fills its owner's subset list; the
// favourites map shows one row of favourite symbols, each cell in its own font. The map draws
// itself, scrolls by rows, and while the button is held or the keys move the selection shows the
// selected character magnified in a pop-up that never takes the focus.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/CharMapGrid.h"
#include "platform/Canvas.h"
#include "platform/ui/CustomControl.h"

class TCharMap;
class TScrollBar95;
class TSymbolLargePreviewForm;

// What the map needs of the dialog that owns it.
class TCharMapOwner {
 public:
  virtual ~TCharMapOwner() = default;
  // The dialog's change handlers stay quiet between these while the map writes into its controls.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The symbol-code field shows the code; none empties it.
  virtual void ShowCode(std::optional<int32_t> code) = 0;
  // The code the field holds; kSpecialsSubset (no code) when it reads as none.
  virtual int32_t CodeFieldValue() const = 0;
  // The subset list (main map only).
  virtual void FillSubsets(const std::vector<TCharSubset>& subsets) = 0;
  virtual void ShowSubset(int32_t block) = 0;
  // The map the user last worked in.
  virtual TCharMap* ActiveMap() const = 0;
  virtual void SetActiveMap(TCharMap* map) = 0;
  virtual void UpdateHotKeyDisplay() = 0;
  // Codes show in hexadecimal ("%x" in hints) rather than decimal.
  virtual bool HexCodes() const = 0;
  virtual TSymbolLargePreviewForm& LargePreview() = 0;
  // The other map repaints (the highlight follows the active map).
  virtual void RepaintOtherMap(const TCharMap& map) = 0;
  // A double click on a cell: the dialog inserts.
  virtual void MapDoubleClicked(TCharMap& map) = 0;
};

// The cmap table of a font by its name; the system's font by default, fixture bytes in tests.
using TCmapReader = std::function<std::vector<uint8_t>(const std::u16string& fontName)>;

class TCharMap : public platform::ui::TCustomControl {
 public:
  enum class TKind : uint8_t { Main, Favourites };
  static constexpr int kGridFontHalfPoints = 32;
  static constexpr int kPreviewFontHalfPoints = 54;
  static constexpr int kAutoScrollTimer = 1;
  static constexpr int kAutoScrollIntervalMs = 100;

  TCharMap(TCharMapOwner& owner, TKind kind, QWidget* parent = nullptr);
  ~TCharMap() override;

  TKind Kind() const { return m_kind; }
  // The main map's font; RefreshFonts takes it up.
  std::u16string FontName;
  // Codes a caller offers in place of the font's own characters.
  std::optional<std::vector<int32_t>> OfferedCharacters;
  void SetCmapReader(TCmapReader reader) { m_cmapReader = std::move(reader); }

  // After the font name, the offered codes or the system's fonts changed: rebuilds the fonts and,
  // for the main map, the codes, the scroll bar and the owner's subset list, keeping the
  // selected code where the new font has it.
  void RefreshFonts();
  // The favourites' codes and fonts, one per cell.
  void SetFavourites(std::vector<int32_t> codes, std::vector<std::u16string> fonts);
  // Sizes the control to its columns and visible rows and places the scroll bar.
  void ApplySize();
  void UpdateScrollBar();
  // The one way the selection changes; see TCharMapGrid::Select.
  void SelectChar(int32_t code, const std::u16string* cellFont, int32_t scrollHint, bool showPreview);
  void Repaint() { InvalidateAll(); }

  const TCharMapGrid& Grid() const { return m_grid; }
  const std::vector<int32_t>& Codes() const { return m_grid.Codes(); }
  int32_t SelectedCode() const { return m_grid.SelectedCode(); }
  int SelectedIndex() const { return m_grid.SelectedIndex(); }
  // The font of the selected character: the cell's in the favourites map, else the map's.
  std::u16string SelectedFontName() const;
  bool PreviewShown() const { return m_grid.PreviewShown(); }
  bool FontHasCharacterTable() const { return m_fontHasTable; }
  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  TScrollBar95& ScrollBar() const { return *m_scrollBar; }
  // The hint over a cell of the favourites map: "font (code)"; empty elsewhere.
  std::u16string HintAt(platform::TPoint point) const;
  uint32_t LastPressTick() const { return m_lastPressTick; }

  // The gestures, in client pixels (the magnified preview hands its presses on through these).
  void MouseDownAt(platform::TPoint point);
  void MouseMoveAt(platform::TPoint point);
  void MouseUp();
  void DoubleClick();
  // A navigation key; nothing with an empty map.
  void PressKey(TCharMapKey key);
  // One tick of auto-scrolling with the pointer at the client point.
  void AutoScrollTick(platform::TPoint pointer);
  // Hides the magnified preview and repaints the selected cell.
  void HidePreview();
  // Moves the preview over the selected cell again (the dialog moved).
  void PlacePreview();

  void CancelMode() override;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  platform::TCanvasFont FontOf(const std::u16string& name, int halfPoints) const;
  void ScrollBarChanged();
  void SelectCell(int index, bool showPreview);
  void InvalidateRow(int index);
  bool IsSelectedHighlighted() const;

  TCharMapOwner& m_owner;
  TKind m_kind;
  TCharMapGrid m_grid;
  TScrollBar95* m_scrollBar;
  TCmapReader m_cmapReader;
  platform::TCanvasFont m_gridFont;
  int m_gridFontLetterHeight = 0;
  bool m_fontHasTable = false;
  int m_cellWidth;
  int m_cellHeight;
  bool m_mouseDown = false;
  bool m_scrollHandlerQuiet = false;
  uint32_t m_lastPressTick = 0;
};
