#pragma once
// "Picture" (TShpFormatForm): text wrapping, position and size of one or several pictures,
// edited on copies of their properties through TPictureFormatModel. Asked through the prompt
// seam with the caption "Picture" or "Pictures (n)"; a scripted OK keeps the copies as they are.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "base/Forms.h"
#include "dialogs/PictureFormatModel.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TUpDownEdit;
class TValEdit;
namespace platform::ui {
class TComboBox;
}

bool ShowPictureFormatDialog(const std::vector<TShape*>& pictures, std::vector<TShapeProps>& props);

class TShpFormatForm : public TStdDlgForm {
 public:
  TShpFormatForm(std::vector<std::unique_ptr<TPictureFormatTarget>> targets, std::vector<TShapeProps>& props);
  ~TShpFormatForm() override;

  TPictureFormatModel& Model() { return *m_model; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TPositionGroup {
    QRadioButton* alignBtn = nullptr;
    platform::ui::TComboBox* alignBox = nullptr;
    platform::ui::TComboBox* alignRelBox = nullptr;
    QRadioButton* absBtn = nullptr;
    TUpDownEdit* absEdit = nullptr;
    platform::ui::TComboBox* absRelBox = nullptr;
  };
  void BuildWrapPage(QWidget* page);
  void BuildPositionPage(QWidget* page);
  void BuildSizePage(QWidget* page);
  TPositionGroup BuildPositionGroup(QWidget* page, bool horizontal, int top);
  // Shows the merged values; the control being edited is not rewritten.
  void ShowValues(const QWidget* sender = nullptr);
  void ShowPosition(const TPositionGroup& group, bool horizontal, const QWidget* sender);
  void ShowNumber(TUpDownEdit& edit, int32_t value, const QWidget* sender);
  void ShowTwips(TUpDownEdit& edit, int32_t twips, const QWidget* sender);

  std::unique_ptr<TPictureFormatModel> m_model;
  bool m_showing = false;
  QTabWidget* m_pages = nullptr;
  std::array<QToolButton*, kWrapTileCount> m_tiles{};
  std::array<QRadioButton*, 4> m_sideButtons{};
  std::array<TUpDownEdit*, 4> m_distances{};  // top, left, right, bottom
  TPositionGroup m_horizontal, m_vertical;
  TUpDownEdit* m_widthEdit = nullptr;
  TUpDownEdit* m_heightEdit = nullptr;
  TUpDownEdit* m_scaleXEdit = nullptr;
  TUpDownEdit* m_scaleYEdit = nullptr;
  QCheckBox* m_lockAspectBox = nullptr;
  QCheckBox* m_zoomPageBox = nullptr;
  QLabel* m_infoLbl = nullptr;
};
