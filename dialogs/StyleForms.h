#pragma once
// The windows of the style dialogs over their models (StyleDialogsModel): "Style"
// (TEditStyleListForm), "New Style" / "Edit Style" (TEditStyleForm), "Import Styles"
// (TImportStylesForm) and the language chooser (TChooseLangForm).

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "base/Forms.h"
#include "dialogs/StyleDialogsModel.h"

class TTreeViewEx;
namespace platform::ui {
class TCheckListBox;
class TComboBox;
class THotKey;
class TListBox;
}  // namespace platform::ui

class TEditStyleForm : public TStdDlgForm {
 public:
  explicit TEditStyleForm(TEditStyleModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  QLineEdit& NameEdt() { return *m_name; }
  platform::ui::TComboBox& BasedOnCmbBx() { return *m_basedOn; }
  platform::ui::TComboBox& NextCmbBx() { return *m_next; }
  platform::ui::THotKey& HotKey() { return *m_hotKey; }
  QLabel& Desc2Lbl() { return *m_description; }
  // Shows the model's state.
  void Refresh();

 private:
  void FillChoices();
  void RunFormatButton(bool (TEditStyleModel::*edit)());

  TEditStyleModel& m_model;
  QLineEdit* m_name = nullptr;
  platform::ui::TComboBox* m_basedOn = nullptr;
  platform::ui::TComboBox* m_next = nullptr;
  platform::ui::THotKey* m_hotKey = nullptr;
  QLabel* m_description = nullptr;
};

class TImportStylesForm : public TStdDlgForm {
 public:
  explicit TImportStylesForm(TImportStylesModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  platform::ui::TListBox& DocLstBx() { return *m_documents; }
  platform::ui::TCheckListBox& StyleLstBx() { return *m_styles; }

 private:
  void FillStyles();

  TImportStylesModel& m_model;
  platform::ui::TListBox* m_documents = nullptr;
  platform::ui::TCheckListBox* m_styles = nullptr;
};

class TEditStyleListForm : public TStdDlgForm {
 public:
  explicit TEditStyleListForm(TStyleListDialogModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  TTreeViewEx& Tree() { return *m_tree; }
  QLabel& DescLbl2() { return *m_description; }
  QPushButton& EditBtn() { return *m_edit; }
  QPushButton& DelBtn() { return *m_delete; }
  // The button that ended the dialog.
  TStyleDialogEnd End() const { return m_end; }
  // Rebuilds the tree from the model and shows the highlighted style.
  void Rebuild();
  void NewBtnClick();
  void ModifyBtnClick();
  void DeleteBtnClick();
  void ImportBtnClick();

 private:
  void ShowHighlight();

  TStyleListDialogModel& m_model;
  TTreeViewEx* m_tree = nullptr;
  // The tree's top row: without it the tree neither scrolls nor brings a style into view.
  int32_t m_firstRow = 0;
  QLabel* m_description = nullptr;
  QRadioButton* m_treeButton = nullptr;
  QRadioButton* m_listButton = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_delete = nullptr;
  TStyleDialogEnd m_end = TStyleDialogEnd::Cancel;
};

class TChooseLangForm : public TStdDlgForm {
 public:
  TChooseLangForm(TChooseLangModel& model, const std::string& caption, QWidget* owner = nullptr);
  platform::ui::TListBox& LangLstBx() { return *m_list; }

 private:
  TChooseLangModel& m_model;
  platform::ui::TListBox* m_list = nullptr;
};

// Runs the forms: the edit runner and import runner the Style dialog's buttons use.
bool RunEditStyleForm(TEditStyleModel& model);
bool RunImportStylesForm(TImportStylesModel& model);
// "Style" on the document (through the prompt seam): the edited sheet on OK or Apply.
std::unique_ptr<TFormatStyleListInfo> ShowStyleListDialog(TDoc& doc);
// "New Style" / "Edit Style" on a style of the document's sheet (new: appended, based on
// "Normal"): the edited sheet for the document-styles operation on OK, none on Cancel.
std::unique_ptr<TFormatStyleListInfo> ShowEditStyleDialog(TDoc& doc, int32_t index, bool isNew);

// Installs the Style dialog for the Style command, the "Style" name dialog for the find and
// replace style formats and the language chooser's form.
void InstallStyleDialogs();
