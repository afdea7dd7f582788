#pragma once
// "Batch Conversion" (TBatConvForm): the source types, the source folder (with its subfolders),
// the target format and the target folder, over BatchConversionModel. The form is made on first
// use and kept until exit, so that its folders and ticks last for the run.

#include <array>
#include <optional>

#include "base/Forms.h"
#include "dialogs/BatchConverter.h"

class QCheckBox;
class QLineEdit;
namespace platform::ui {
class TComboBox;
}

// Shows the dialog and, on OK, converts the documents it listed.
void RunBatchConversion(const TBatchConversionServices& services);
// Frees the kept form (at exit).
void FreeBatchConversionForm();

class TBatConvForm : public TStdDlgForm {
 public:
  TBatConvForm();

  // The choice as the controls hold it; the folders as typed.
  TBatchConversionChoice Choice() const;
  // The documents OK listed.
  const std::vector<std::filesystem::path>& Documents() const { return m_documents; }
  // A folder field whose folder does not exist takes the documents folder.
  void PrepareFolders(const std::filesystem::path& documentsFolder);

  QCheckBox* TypeBox(int type) const { return m_types[static_cast<size_t>(type)]; }
  QLineEdit* SrcPathEdt() const { return m_srcPathEdt; }
  QLineEdit* DestPathEdt() const { return m_destPathEdt; }
  QCheckBox* SubFoldChkBx() const { return m_subFoldChkBx; }
  platform::ui::TComboBox* DestFmtCmbBx() const { return m_destFmtCmbBx; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  std::array<QCheckBox*, kBatchSourceTypeCount> m_types{};
  QLineEdit* m_srcPathEdt = nullptr;
  QLineEdit* m_destPathEdt = nullptr;
  QCheckBox* m_subFoldChkBx = nullptr;
  platform::ui::TComboBox* m_destFmtCmbBx = nullptr;
  std::vector<std::filesystem::path> m_documents;
};
