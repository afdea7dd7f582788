#pragma once
// "Apply Document Template" (TApplyTemplateForm) over its model: the documents to choose from and
// the preview box.

#include "base/Forms.h"
#include "dialogs/ApplyTemplateModel.h"

class QCheckBox;
class QListWidget;

class TApplyTemplateForm : public TStdDlgForm {
 public:
  explicit TApplyTemplateForm(TApplyTemplateModel& model, QWidget* owner = nullptr);
  void ControlChange();

  QListWidget* LstBx() const { return m_list; }
  QCheckBox* PreviewChkBx() const { return m_preview; }

 private:
  TApplyTemplateModel& m_model;
  QListWidget* m_list = nullptr;
  QCheckBox* m_preview = nullptr;
};

// Runs the dialog on the model; OK leaves the chosen template applied, anything else takes a
// preview back. True on OK.
bool RunApplyTemplateForm(TApplyTemplateModel& model);
// The command's dialog on the document: the templates, the open documents and the Zorida Vuro,
// loaded by the installed loader (the shell's opens templates as it opens them for new documents).
void ShowApplyTemplateDialog(TDoc& doc);
void SetApplyTemplateLoader(TImportSourceLoader loader);
