#pragma once
// The "Mark Index Entry" / "Modify Index Entry" dialog (TXEForm): the entry text, its identifier,
// the reference type (current page, cross-reference or page range to a bookmark) and the page
// number's bold and italic. Its rules are in dialogs/IndexEntryModel.

#include <string>

#include "base/Forms.h"
#include "commands/IndexEntryDialog.h"
#include "dialogs/IndexEntryModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDoc;
namespace platform::ui {
class TComboBox;
}

// Answers the index-entry dialog of the commands (commands/IndexEntryDialog.h).
void InstallIndexEntryDialog();

class TXEForm : public TStdDlgForm {
 public:
  TXEForm(TDoc& doc, const std::u16string& code, TIndexEntryMode mode);

  TIndexEntryParts Parts() const;
  // Checks the parts for Mark (or OK) / Mark All and closes with its answer; stays open after a
  // refusal, with the focus in the field concerned.
  void Finish(int answer);

  QLineEdit& EntryEdit() const { return *m_entry; }
  platform::ui::TComboBox& IdentifierBox() const { return *m_identifier; }
  QRadioButton& ReferenceButton(TIndexReference reference) const;
  QLineEdit& CrossReferenceEdit() const { return *m_crossReference; }
  platform::ui::TComboBox& BookmarkBox() const { return *m_bookmark; }
  QCheckBox& BoldBox() const { return *m_bold; }
  QCheckBox& ItalicBox() const { return *m_italic; }
  QPushButton& MarkButton() const { return *m_mark; }
  QPushButton& MarkAllButton() const { return *m_markAll; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(TIndexReference reference, bool focusField);

  TDoc& m_doc;
  QLineEdit* m_entry;
  platform::ui::TComboBox* m_identifier;
  QRadioButton* m_currentPage;
  QRadioButton* m_crossReferenceButton;
  QRadioButton* m_pageRange;
  QLineEdit* m_crossReference;
  platform::ui::TComboBox* m_bookmark;
  QCheckBox* m_bold;
  QCheckBox* m_italic;
  QPushButton* m_mark;
  QPushButton* m_markAll;
};
