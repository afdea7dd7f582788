#pragma once
// The "Envelopes" dialog (command 1200): envelopes for one addressee, for addresses chosen from
// the address books, or those already added to the document; printed at once or added to the
// document.

#include <array>
#include <functional>

#include "base/Forms.h"
#include "dialogs/envelopes/EnvelopeModel.h"
#include "dialogs/envelopes/EnvelopePrinting.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDoc;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

class TEnvelopeForm : public TStdDlgForm {
 public:
  // The active document (null without one) decides whether its envelopes can be printed.
  TEnvelopeForm(TEnvelopeModel& model, TDoc* active);

  // How "Print" asks for the printer; tests answer with a device of their own.
  TEnvelopeDeviceQuestion askDevice = ExecuteEnvelopePrintDialog;

  void PrintClicked();
  void AddClicked();
  // The envelope at full size in the picture preview window, after the checks of "Print".
  void PreviewClicked();

 private:
  void Refresh();
  void ReadAddresses();
  // Checks the choices and says what is missing; false when something is.
  bool Validate();
  void ChooseDelivery();
  void ChooseSeveral();
  void ChooseReturn();

  TEnvelopeModel& m_model;
  TDoc* m_active;
  bool m_refreshing = false;
  QRadioButton* m_single = nullptr;
  QRadioButton* m_multiple = nullptr;
  QRadioButton* m_selected = nullptr;
  QPlainTextEdit* m_delivery = nullptr;
  QLineEdit* m_chosen = nullptr;
  QPlainTextEdit* m_return = nullptr;
  QCheckBox* m_omit = nullptr;
  QGroupBox* m_addressPanel = nullptr;
  QGroupBox* m_options = nullptr;
  platform::ui::TComboBox* m_size = nullptr;
  TUpDownEdit* m_width = nullptr;
  TUpDownEdit* m_height = nullptr;
  std::array<TUpDownEdit*, 4> m_positions{};
  std::array<QLabel*, 4> m_positionTails{};
  QWidget* m_preview = nullptr;
  std::array<QWidget*, kFeedMethodCount> m_feeds{};
  QRadioButton* m_faceUp = nullptr;
  QRadioButton* m_faceDown = nullptr;
  QPushButton* m_add = nullptr;
};

// Runs the dialog on the active document (null without one).
void ShowEnvelopesDialog(TDoc* active);

// Whether the document shows envelopes where the dialog would print them: in the paragraphs of
// its selection, or of the current page; without a selection but with envelope pages at its end,
// the caret moves to the end of the main text first.
bool FindSelectedEnvelopes(TDoc& doc);

// After a job of a document with envelope pages at its end: asks whether to print them too, and
// on Yes opens the dialog on them.
void OfferToPrintAttachedEnvelopes(TDoc& doc, int32_t envelopePages);
