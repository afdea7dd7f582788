#pragma once
// The Format Palette page of the Control Board (TFormatPalManager): the palette's items drawn in
// their own formats, "Popup descriptions", and two buttons that move the highlighted item. The
// page runs the palette's commands (15800 to 15835) on its highlighted item; a click while the
// Format Brush is on loads the item onto the brush, a double click applies it or loads it.

#include <cstdint>
#include <string>

#include "panels/BoardPage.h"
#include "platform/Canvas.h"

class QCheckBox;
class QLabel;
class TCommandBarButton;
class TFormatPalette;
namespace platform::ui {
class TListBox;
}

// Bit of the general option flags: pointing at a palette item shows its description.
constexpr uint32_t kGeneralFormatPalettePopups = 0x00200000;

// The size an item is drawn at in half points: its own, 8 to 28.
int32_t PaletteItemFontSize(const TFormatPalette& palette, int item);
// The item's text: its name, with withHotKey "%s (%s)" with its key's text when it has one.
std::u16string PaletteItemText(const TFormatPalette& palette, int item, bool withHotKey);
// The item's hint: its description with a capital first letter, and its key's text.
std::string PaletteItemHint(const TFormatPalette& palette, int item);
// Draws the item into the rectangle: the background inset by 2, the text in the item's formats
// 10 pixels in and centred, the frame; red frames when it is on the brush, a blue frame at the
// inset when selected.
void DrawPaletteItem(platform::TCanvas& canvas, const TFormatPalette& palette, int item, const platform::TRect& rect,
                     int inset, bool withHotKey, bool onBrush, bool selected);

class TFormatPalManager : public TBoardPage {
 public:
  explicit TFormatPalManager(QWidget* container = nullptr);
  ~TFormatPalManager() override;

  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;

  // The item the commands act on; -1 in an empty palette.
  int Highlighted() const;
  void SetHighlighted(int item);
  // Fills the list again: one entry per item, the highlight and top row kept.
  void RefreshList();

  platform::ui::TListBox& List() { return *m_list; }
  QCheckBox& DescriptionsBox() { return *m_descriptions; }
  TCommandBarButton& MoveUpButton() { return *m_moveUp; }
  TCommandBarButton& MoveDownButton() { return *m_moveDown; }

  // The palette's commands on the page's highlighted item.
  void RunCommand(int32_t id);
  // Moves the highlighted item by step (-1 up, 1 down).
  void MoveHighlighted(int step);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  void UpdateMoveButtons();
  void EditItem(int32_t id);
  void ItemClicked();
  void ItemDoubleClicked();

  int m_highlighted = 0;
  QLabel* m_caption;
  platform::ui::TListBox* m_list;
  QCheckBox* m_descriptions;
  TCommandBarButton* m_moveUp;
  TCommandBarButton* m_moveDown;
};

// The palette's commands and the Format Picker reach the page made on the board.
void InstallFormatPalettePageCommands();
