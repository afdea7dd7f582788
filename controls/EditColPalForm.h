#pragma once
// "Customize Colors": the list of the palette's colours, edited with New, Change, Delete, the
// two arrows and Restore Default; OK makes the list the palette.

#include <cstdint>
#include <vector>

#include "base/Forms.h"

class QPushButton;
namespace platform::ui {
class TListBox;
}

// The list and its selection; the form only shows it.
class TColorListModel {
 public:
  explicit TColorListModel(std::vector<uint32_t> colors);

  const std::vector<uint32_t>& Colors() const { return m_colors; }
  // -1 when nothing is selected.
  int Selected() const { return m_selected; }
  void Select(int index);

  // A colour already listed is selected; another is appended and selected.
  void New(uint32_t color);
  void Change(uint32_t color);
  // The item that takes the deleted one's place is selected, the previous one after the last.
  void Delete();
  void MoveUp();
  void MoveDown();
  void RestoreDefault();

  bool CanChange() const { return m_selected >= 0; }
  bool CanMoveUp() const { return CanChange() && m_selected > 0; }
  bool CanMoveDown() const { return CanChange() && m_selected + 1 < static_cast<int>(m_colors.size()); }

 private:
  std::vector<uint32_t> m_colors;
  int m_selected = -1;
};

class TEditColPalFrm : public TStdDlgForm {
 public:
  explicit TEditColPalFrm(QWidget* owner = nullptr);

  TColorListModel& Model() { return m_model; }
  platform::ui::TListBox* LstBx() const { return m_list; }
  QPushButton* EditBtn() const { return m_edit; }
  QPushButton* DelBtn() const { return m_delete; }
  QPushButton* UpBtn() const { return m_up; }
  QPushButton* DownBtn() const { return m_down; }

  void NewBtnClick();
  void EditBtnClick();
  void DelBtnClick();
  void UpBtnClick();
  void DownBtnClick();
  void RestoreBtnClick();

 private:
  // Fills the list from the model and enables the buttons.
  void ShowModel();

  TColorListModel m_model;
  platform::ui::TListBox* m_list;
  QPushButton* m_edit;
  QPushButton* m_delete;
  QPushButton* m_up;
  QPushButton* m_down;
};

// Runs "Customize Colors" on the program's palette; OK replaces the palette's colours.
void CustomizePaletteColors(QWidget* owner);
