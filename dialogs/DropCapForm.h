#pragma once
// "Drop Cap" (TDropCapForm): the drop cap's position (three pictures), lines, distance from the
// text and font, over TDropCapModel. Asked through the prompt seam with the record's
// hexadecimal text; a scripted answer gives the record back, a bare OK keeps it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "dialogs/DropCapModel.h"

class QWidget;
class TUpDownEdit;
namespace platform {
class TBitmap;
}
namespace platform::ui {
class TComboBox;
}

bool ShowDropCapDialog(TDropCapRecordBytes& record, std::u16string& fontName);

// Draws the picture of a position at side h (white square, grey lines, the letter "A"), framed
// in blue when chosen.
void PaintDropCapPicture(platform::TBitmap& picture, TDropCapPosition position, bool chosen);

class TDropCapForm : public TStdDlgForm {
 public:
  TDropCapForm(const TDropCapRecordBytes& record, const std::u16string& fontName, std::vector<std::u16string> fonts);
  ~TDropCapForm() override;

  TDropCapModel& Model() { return *m_model; }
  // Entering or clicking a picture.
  void ChoosePosition(TDropCapPosition position);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh(const QWidget* sender = nullptr);

  std::unique_ptr<TDropCapModel> m_model;
  bool m_refreshing = false;
  std::array<QWidget*, 3> m_pictures{};
  TUpDownEdit* m_lineEdt = nullptr;
  TUpDownEdit* m_distEdt = nullptr;
  platform::ui::TComboBox* m_fntBx = nullptr;
};
