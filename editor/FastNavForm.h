#pragma once
// The Fast Navigation dialog: ten digit buttons (1 to 9, then 0) for the ten destinations. A
// digit of a used slot frees it and the dialog stays; a digit of a free slot marks the
// document's selection there and the dialog closes. Ctrl and the digit jump back later.

#include <array>
#include <string>

#include "base/Forms.h"

class QKeyEvent;
class QWidget;
class TDoc;
class TDocForm;
class TFastNavButton;

class TFastNavForm : public TFormEx {
 public:
  explicit TFastNavForm(TDoc& doc);

  void ToggleSlot(int digit);
  void UpdateButtonHints();
  // The button of the digit; they stand 1, 2, ..., 9, 0.
  QWidget& Button(int digit) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TDoc& m_doc;
  std::array<TFastNavButton*, 10> m_buttons{};
};

// A slot's hint: the document's name with the mark's paragraph (Draft views) or page (Print
// Layout), and how to remove it; empty for a free slot.
std::u16string FastNavSlotHint(int digit);

// Opens the dialog modally for the window's document.
void ShowFastNavigation(TDocForm& form);
