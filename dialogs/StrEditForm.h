#pragma once
// The text entry dialog (TStrEditForm): one line of text under a caption the caller chooses, with
// an optional check that keeps the dialog open while it refuses the text (the check tells the user
// why). Asked through the prompt seam (commands/TextEntry.h): a scripted answer's value is the
// text typed, and the check runs on it as on a typed one.

#include <functional>
#include <string>

#include "base/Forms.h"
#include "commands/TextEntry.h"

class QLineEdit;

// True when the text may be taken; false keeps the dialog open (after the check's own message).
using TStringCheck = TTextEntryCheck;

// The next dialog's maximum length (0 no limit); the dialog takes it and resets it to 0.
void SetStringEditMaxLength(int length);
int StringEditMaxLength();

// True on OK with the box's text written back.
bool ShowStringEditDialog(std::u16string& text, const std::string& caption, const TStringCheck& check = {});
// The dialog answers every text entry question of the program.
void InstallStringEditDialog();

class TStrEditForm : public TStdDlgForm {
 public:
  // Takes the preset maximum length (and resets it).
  TStrEditForm(const std::u16string& text, const std::string& caption, TStringCheck check);
  QLineEdit& Edit() { return *m_edit; }
  std::u16string Text() const;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  QLineEdit* m_edit = nullptr;
  TStringCheck m_check;
};
