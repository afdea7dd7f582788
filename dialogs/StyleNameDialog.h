#pragma once
// The "Style" name dialog: a style of the active document chosen by name for the style formats of
// Find and Replace. Its rules (TStyleNameModel) stand apart from its window (TStyleNameForm).

#include <string>
#include <vector>

#include "base/Forms.h"

class QLineEdit;
class QPlainTextEdit;
class TStyleList;
namespace platform::ui {
class TListBox;
}

class TStyleNameModel {
 public:
  TStyleNameModel(const TStyleList& styles, std::u16string name);

  const std::vector<std::u16string>& Names() const { return m_names; }
  const std::u16string& Text() const { return m_text; }
  // Typing: the exact name is selected and described; otherwise nothing is.
  void SetText(std::u16string text);
  // A click on a name copies it into the edit.
  void ChooseName(int index);
  int Selected() const { return m_selected; }
  const std::string& Description() const { return m_description; }
  // OK: an empty name or one of the list; another says why and keeps the dialog open.
  [[nodiscard]] bool Confirm() const;

 private:
  const TStyleList& m_styles;
  std::vector<std::u16string> m_names;
  std::u16string m_text;
  int m_selected = -1;
  std::string m_description;
};

class TStyleNameForm : public TStdDlgForm {
 public:
  explicit TStyleNameForm(TStyleNameModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  QLineEdit* NameEdit() const { return m_edit; }
  platform::ui::TListBox* NameList() const { return m_list; }
  QPlainTextEdit* DescriptionMemo() const { return m_memo; }

 private:
  void ShowSelection();

  TStyleNameModel& m_model;
  QLineEdit* m_edit = nullptr;
  platform::ui::TListBox* m_list = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  bool m_updating = false;
};

// The dialog on the active document's styles: true on OK with the name the edit holds (possibly
// empty). Asked through the prompt seam, so scripts answer it with the name as the value.
[[nodiscard]] bool AskStyleName(const TStyleList& styles, std::u16string& name);
