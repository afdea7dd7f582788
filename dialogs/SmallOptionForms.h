#pragma once
// The smaller option dialogs: "Document Formats & Templates", "Font Sizes", "Optional Messages",
// "Plain Text Files", "Default Zoom" and "Zoom". Each works on a copy of its value and hands it
// back only on OK; Zoom alone changes the document while it is open. Asked through the prompt seam
// with its caption; a scripted OK keeps the value as it was.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Forms.h"
#include "dialogs/SmallOptionDialogsModel.h"

class QCheckBox;
class QLineEdit;
class TDoc;
class QLabel;
class QPushButton;
class QRadioButton;
class TUpDownEdit;
namespace platform::ui {
class TCheckListBox;
class TComboBox;
class TListBox;
}  // namespace platform::ui

bool ShowDocumentFormatsDialog(TDefDocTemplates& templates, QWidget* owner = nullptr);
// Sizes in half points in and out (an empty list: the default sizes).
bool ShowFontSizesDialog(std::vector<int32_t>& sizes, QWidget* owner = nullptr);
bool ShowOptionalMessagesDialog(std::array<uint8_t, kOptionalMessageCount>& answers, QWidget* owner = nullptr);
bool ShowPlainTextSettingsDialog(TPlainTextSettings& settings, QWidget* owner = nullptr);
bool ShowDefaultZoomDialog(int32_t& value, QWidget* owner = nullptr);
// Zooms the document as the user tries the choices (command 206100); Cancel puts its zoom back.
bool ShowZoomDialog(TDoc& doc, QWidget* owner = nullptr);

class TDocFmtAssocForm : public TStdDlgForm {
 public:
  explicit TDocFmtAssocForm(const TDefDocTemplates& templates, QWidget* owner = nullptr);
  TDocumentFormatsModel& Model() { return m_model; }
  // The selected format's template, reporting a file missing from the templates folder.
  void SelectFormat(int row);
  void ChangeTemplateClick();

 private:
  void ShowTemplate();
  TDocumentFormatsModel m_model;
  platform::ui::TListBox* m_formats = nullptr;
  QLineEdit* m_template = nullptr;
};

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

// The number field and the zoom choices, shared by Default Zoom and Zoom.
class TZoomChoices : public QWidget {
 public:
  explicit TZoomChoices(QWidget* parent);
  TUpDownEdit* Edit() const { return m_edit; }
  QRadioButton* Choice(size_t index) const { return m_choices[index]; }
  // Shows the percentage (dimmed as automatic for a fit value) unless the field itself changed,
  // and checks the choice.
  void Show(int32_t percent, bool fit, int choice, bool updateField);

 private:
  TUpDownEdit* m_edit = nullptr;
  std::array<QRadioButton*, kZoomChoices.size()> m_choices{};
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
  TZoomChoices* m_zoom = nullptr;
  bool m_showing = false;
};

class TZoomForm : public TStdDlgForm {
 public:
  TZoomForm(TZoomModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  TUpDownEdit* Edit() const { return m_zoom->Edit(); }
  QRadioButton* Choice(size_t index) const { return m_zoom->Choice(index); }

 private:
  void ShowZoom(const QWidget* sender = nullptr);
  TZoomModel& m_model;
  TZoomChoices* m_zoom = nullptr;
  bool m_showing = false;
};
