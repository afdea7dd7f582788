#pragma once
// The Format Palette page of the Control Board (TFormatPalManager): the palette's items drawn in
// their own formats, "Popup descriptions", and two buttons that move the highlighted item. It shows
// and changes the item the palette's commands (15800 to 15835) act on; a click while the Format
// Brush is on loads the item onto the brush, a double click applies it or loads it.

#include <cstdint>
#include <string>

#include "panels/BoardPage.h"

class QCheckBox;
class QLabel;
class TCommandBarButton;
class TFormatPalette;
namespace platform::ui {
class TListBox;
}

// Bit of the general option flags: pointing at a palette item shows its description.
constexpr uint32_t kGeneralFormatPalettePopups = 0x00200000;

// The item's hint: its description with a capital first letter, and its key's text.
std::string PaletteItemHint(const TFormatPalette& palette, int item);

class TFormatPalManager : public TBoardPage {
 public:
  explicit TFormatPalManager(QWidget* container = nullptr);
  ~TFormatPalManager() override;

  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;

  // Fills the list again when the palette's size changed, and shows the highlighted item, the
  // top row kept.
  void RefreshList();

  platform::ui::TListBox& List() { return *m_list; }
  QCheckBox& DescriptionsBox() { return *m_descriptions; }
  TCommandBarButton& MoveUpButton() { return *m_moveUp; }
  TCommandBarButton& MoveDownButton() { return *m_moveDown; }

  // Moves the highlighted item by step (-1 up, 1 down).
  void MoveHighlighted(int step);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  void UpdateMoveButtons();
  void ItemClicked();
  void ItemDoubleClicked();

  QLabel* m_caption;
  platform::ui::TListBox* m_list;
  QCheckBox* m_descriptions;
  TCommandBarButton* m_moveUp;
  TCommandBarButton* m_moveDown;
};
