#pragma once
// "Two-sided Printing Options": the wizard that asks once per printer whether it prints both
// sides itself and, if so, how pages are bound, or else which side of a sheet it prints on and
// how sheets leave it; and the prompt between the two passes of manual two-sided printing.

#include <array>
#include <cstdint>
#include <string>

#include "base/Forms.h"
#include "dialogs/print/PrintOrder.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

enum class TDuplexWizardPage : uint8_t { Main = 0, NonDuplex1 = 1, NonDuplex2 = 2, Duplex = 3 };

// The wizard's pages and choices without its widgets.
class TDuplexWizardModel {
 public:
  explicit TDuplexWizardModel(const TDuplexSettings& settings) : settings(settings) {}

  TDuplexWizardPage Page() const { return m_page; }
  // Next: true when it finishes the wizard (the last pages).
  bool Next();
  void Back();
  bool BackEnabled() const { return m_page != TDuplexWizardPage::Main; }
  std::string NextCaption() const;
  std::string Heading() const;

  TDuplexSettings settings;

 private:
  TDuplexWizardPage m_page = TDuplexWizardPage::Main;
};

class TTwoSidePrnOptFrm : public TStdDlgForm {
 public:
  TTwoSidePrnOptFrm(const TDuplexSettings& settings, const std::string& printer);
  TDuplexWizardModel& Model() { return m_model; }

 private:
  void Refresh();
  void Choose(int choice);

  TDuplexWizardModel m_model;
  QLabel* m_heading = nullptr;
  QStackedWidget* m_pages = nullptr;
  std::array<QRadioButton*, 8> m_radios{};
  QPushButton* m_back = nullptr;
  QPushButton* m_next = nullptr;
};

// "Two-Sided Printing": the step of a pass, its picture and, between the passes, the tip on
// turning the stack.
class TTwoSidePrintFrm : public TStdDlgForm {
 public:
  TTwoSidePrintFrm(const std::string& caption, const std::string& text, int32_t pass, uint32_t mask);
};

// Runs the wizard through the prompt seam (its record is the three-digit code); true on OK.
bool ShowTwoSidedOptionsWizard(TDuplexSettings& settings, const std::string& printer);

// The prompt before pass 0 or between the passes; true on OK.
bool AskTurnPaperOver(const std::string& printer, int32_t sheets, int32_t pass, const TDuplexSettings& settings);
