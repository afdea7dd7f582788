#pragma once
// The "Print" dialog, our own form over TPrintDialogModel: printer, range, odd or even pages,
// reverse order, two-sided printing and its options, booklets, copies and Collate, pages per
// sheet and the actual paper size. It is asked through the prompt seam, so a scripted OK takes
// the model's choices as they stand.

#include <filesystem>
#include <memory>

#include "base/Forms.h"
#include "dialogs/print/PrintDialogModel.h"
#include "platform/Printer.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
namespace platform::ui {
class TComboBox;
}

class TPrintDialogForm : public TStdDlgForm {
 public:
  explicit TPrintDialogForm(TPrintDialogModel& model);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  const TPrintChoices& Choices() const { return m_choices; }

 private:
  void Refresh();
  void ReadControls();
  // "Browse...": the save dialog, starting at the file the field names.
  void BrowseForPrintFile();
  // The file the field names.
  std::filesystem::path FieldFile() const;

  TPrintDialogModel& m_model;
  TPrintChoices m_choices;
  bool m_refreshing = false;
  platform::ui::TComboBox* m_printer = nullptr;
  QCheckBox* m_toFile = nullptr;
  QLabel* m_fileLabel = nullptr;
  QLineEdit* m_file = nullptr;
  QPushButton* m_browse = nullptr;
  QRadioButton* m_all = nullptr;
  QRadioButton* m_current = nullptr;
  QRadioButton* m_selection = nullptr;
  QRadioButton* m_pages = nullptr;
  QLineEdit* m_pagesEdit = nullptr;
  QCheckBox* m_reverse = nullptr;
  platform::ui::TComboBox* m_parity = nullptr;
  QCheckBox* m_twoSided = nullptr;
  QCheckBox* m_booklet = nullptr;
  platform::ui::TComboBox* m_bookletSize = nullptr;
  QCheckBox* m_cutLines = nullptr;
  QLineEdit* m_copies = nullptr;
  QCheckBox* m_collate = nullptr;
  QLabel* m_pagesPerSheetLabel = nullptr;
  platform::ui::TComboBox* m_pagesPerSheet = nullptr;
  platform::ui::TComboBox* m_paper = nullptr;
  QTimer* m_timer = nullptr;
};

// Asks with the Print dialog: the device it chose (a printer, or the PDF file that "Print to
// file" names), nothing when cancelled. `choices` gets what OK stored.
std::unique_ptr<platform::TPrintDevice> RunPrintDialog(const TPrintDialogDocument& document, TPrintChoices& choices);
