#pragma once
// "Document Properties" (TDocPropertiesForm): the summary texts of a document, over its model.

#include <array>
#include <functional>

#include "base/Forms.h"
#include "dialogs/DocPropertiesModel.h"

class QLineEdit;
class QPlainTextEdit;
class TDoc;

class TDocPropertiesForm : public TStdDlgForm {
 public:
  TDocPropertiesForm(TDocPropertiesModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  QLineEdit* Edit(TDocPropField field) const { return m_edits[static_cast<size_t>(field)]; }
  QPlainTextEdit* CommentMemo() const { return m_comments; }

 private:
  TDocPropertiesModel& m_model;
  std::array<QLineEdit*, kDocPropFieldCount - 1> m_edits{};
  QPlainTextEdit* m_comments = nullptr;
};

// Shows the eight texts; on OK copies every one back. True on OK.
bool EditDocumentProperties(TDocProps& props);

// The "Document properties" command: the dialog on a copy of the document's properties, and on
// OK one undoable change of them.
using TDocPropertiesEditor = std::function<bool(TDocProps&)>;
void EditActiveDocumentProperties(TDoc& doc, const TDocPropertiesEditor& edit = EditDocumentProperties);

// Saving offers the dialog (when the option asks for it) through this one, and the command runs.
void InstallDocPropertiesDialog();
bool DocPropertiesDialogInstalled();
