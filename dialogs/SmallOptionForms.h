#pragma once
// The smaller option dialogs: "Font Sizes", "Optional Messages", "Plain Text Files" and
// "Default Zoom". Each works on a copy of its value and hands it back only on OK. Asked through
// the prompt seam with its caption; a scripted OK keeps the value as it was.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Forms.h"
#include "dialogs/SmallOptionDialogsModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TUpDownEdit;
namespace platform::ui {
class TCheckListBox;
class TComboBox;
class TListBox;
}  // namespace platform::ui

// Sizes in half points in and out (an empty list: the default sizes).
bool ShowFontSizesDialog(std::vector<int32_t>& sizes, QWidget* owner = nullptr);
bool ShowOptionalMessagesDialog(std::array<uint8_t, kOptionalMessageCount>& answers, QWidget* owner = nullptr);
bool ShowPlainTextSettingsDialog(TPlainTextSettings& settings, QWidget* owner = nullptr);
bool ShowDefaultZoomDialog(int32_t& value, QWidget* owner = nullptr);

class TFontSizesForm : public TStdDlgForm {
 public:
  TFontSizesForm(std::vector<int32_t> sizes, QWidget* owner = nullptr);
  TFontSizesModel& Model() { return m_model; }
  void AddClick();
  void RemoveClick();
  void RestoreClick();
  TUpDownEdit* SizeEdit() const { return m_edit; }

 private:
  void ShowSizes();
  TFontSizesModel m_model;
  platform::ui::TListBox* m_list = nullptr;
  TUpDownEdit* m_edit = nullptr;
  QPushButton* m_restore = nullptr;
};

class TOptionalMsgForm : public TStdDlgForm {
 public:
  TOptionalMsgForm(const std::array<uint8_t, kOptionalMessageCount>& answers, QWidget* owner = nullptr);
  TOptionalMessagesModel& Model() { return m_model; }
  platform::ui::TCheckListBox* List() const { return m_list; }

 private:
  void ShowAnswer();
  TOptionalMessagesModel m_model;
  platform::ui::TCheckListBox* m_list = nullptr;
  QLabel* m_answerLabel = nullptr;
  platform::ui::TComboBox* m_answerBox = nullptr;
  bool m_showing = false;
};

class TTxtSettingsForm : public TStdDlgForm {
 public:
  TTxtSettingsForm(const TPlainTextSettings& settings, QWidget* owner = nullptr);
  TPlainTextSettingsModel& Model() { return m_model; }

 private:
  void ShowChoice();
  TPlainTextSettingsModel m_model;
  QRadioButton* m_dialogBtn = nullptr;
  QRadioButton* m_alwaysBtn = nullptr;
  QWidget* m_panel = nullptr;
};

class TDefZoomForm : public TStdDlgForm {
 public:
  explicit TDefZoomForm(int32_t value, QWidget* owner = nullptr);
  TDefaultZoomModel& Model() { return m_model; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  QCheckBox* Box() const { return m_box; }

 private:
  void ShowValue(const QWidget* sender = nullptr);
  TDefaultZoomModel m_model;
  QCheckBox* m_box = nullptr;
  TUpDownEdit* m_edit = nullptr;
  std::array<QRadioButton*, kZoomChoices.size()> m_choices{};
  bool m_showing = false;
};
