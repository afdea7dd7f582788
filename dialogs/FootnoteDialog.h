#pragma once
// "Footnote & Endnote" (TFootnoteFrm) and "Convert Notes" (TConvertNotesForm) over their models,
// and the note-dialog command that applies the options and inserts the note.

#include <array>
#include <optional>

#include "base/Forms.h"
#include "dialogs/FootnoteDialogModel.h"
#include "dialogs/SectionApplyTo.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TDoc;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

// Runs the dialog; the options, the insert options and (outside section mode) the apply-to
// choice are written back on Insert or Apply.
TFootnoteDialogResult ShowFootnoteDialog(TDoc& doc, TNoteSettings& notes, TApplyTo& applyTo, TFootnoteDialogMode mode,
                                         TInsertNoteOptions& insert);
// True when a conversion was made.
bool ShowConvertNotesDialog(TDoc& doc);
// The note commands: options of the caret's section through the dialog, applied on Insert or
// Apply; Insert then adds the note of the chosen kind, which is remembered.
void RunNoteDialog(TDoc& doc, bool optionsOnly);

class TFootnoteFrm : public TFormEx {
 public:
  TFootnoteFrm(TDoc& doc, TFootnoteModel& model, TApplyToList applyTo);

  TFootnoteModel& Model() { return m_model; }
  TApplyTo ApplyTo() const;
  TFootnoteDialogResult Result() const { return m_result; }
  // "&Insert", "&Apply" (or "OK"): close when the start number is valid.
  void Close(TFootnoteDialogResult result);
  void ChooseSymbol();
  void Convert();

 private:
  void Refresh(const QWidget* sender = nullptr);

  TDoc& m_doc;
  TFootnoteModel& m_model;
  TApplyToList m_applyTo;
  TFootnoteDialogResult m_result = TFootnoteDialogResult::Cancel;
  bool m_refreshing = false;
  QRadioButton* m_footnotes = nullptr;
  QRadioButton* m_endnotes = nullptr;
  platform::ui::TComboBox* m_footLocation = nullptr;
  platform::ui::TComboBox* m_endLocation = nullptr;
  platform::ui::TComboBox* m_format = nullptr;
  QLineEdit* m_mark = nullptr;
  QPushButton* m_symbol = nullptr;
  TUpDownEdit* m_start = nullptr;
  platform::ui::TComboBox* m_numbering = nullptr;
  platform::ui::TComboBox* m_applyBox = nullptr;
  QPushButton* m_insert = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_convert = nullptr;
};

class TConvertNotesForm : public TStdDlgForm {
 public:
  explicit TConvertNotesForm(TConvertNotesModel& model);

 private:
  TConvertNotesModel& m_model;
  std::array<QRadioButton*, 3> m_choices{};
};
