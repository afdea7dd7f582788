#pragma once
// "Save As eBook" (TEbookForm) with its "Page margins" (TEbookPgMargForm) and "Font Embedding
// Exceptions" (TEbookEmbedForm) dialogs, and the command "Save as eBook" that asks for the EPUB's
// name, shows the dialog, writes the book and hands it to the converter when there is one.
// Each dialog is asked through the prompt seam by its caption, so scripts answer it headlessly.

#include <memory>
#include <optional>

#include "base/Forms.h"
#include "dialogs/EbookFormModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QListWidget;

class TEbookForm : public TStdDlgForm {
 public:
  explicit TEbookForm(TEbookFormModel &model, QWidget *owner = nullptr);

  TEbookFormModel &Model() { return m_model; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  // Every control's change: options set at once, the cover list's last entry asks for a file.
  void ControlChange(QWidget *sender);
  // "Preview in eBook Reader...": validates, writes a temporary book and opens it.
  void Preview();

 private:
  void TakeTexts();
  bool ShowFormError(TEbookFormError error);
  void FillCovers();
  // "Load from file...": the main window's picture dialog; a picture file becomes an entry.
  void LoadCoverFromFile();

  TEbookFormModel &m_model;
  std::array<QLineEdit *, 10> m_edits{};
  QComboBox *m_coverBox = nullptr;
  QCheckBox *m_marginsBox = nullptr;
  QPushButton *m_marginsButton = nullptr;
  QComboBox *m_fontsBox = nullptr;
  QPushButton *m_exceptionsButton = nullptr;
  std::array<QCheckBox *, 4> m_flagBoxes{};
};

class TEbookPgMargForm : public TStdDlgForm {
 public:
  explicit TEbookPgMargForm(QWidget *owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  TEbookMarginsModel m_model;
  std::array<QLineEdit *, 4> m_edits{};
  QComboBox *m_unitBox = nullptr;
};

class TEbookEmbedForm : public TStdDlgForm {
 public:
  explicit TEbookEmbedForm(QWidget *owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  TEbookEmbedModel m_model;
  QListWidget *m_list = nullptr;
};

// The command: true when a book was written.
bool SaveAsEbook(TDoc &doc, QWidget *owner = nullptr);
// Shown through the prompt seam: choice 0 Save, else Cancel.
bool ShowEbookDialog(TEbookFormModel &model, QWidget *owner = nullptr);
bool ShowEbookMarginsDialog(QWidget *owner = nullptr);
bool ShowEbookEmbedDialog(QWidget *owner = nullptr);
