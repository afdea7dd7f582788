#pragma once
// The "Convert Between Keyboard Layouts" dialog: the layout the text was wrongly typed with and
// the one to retype it with, never the same. Its rules (TKeyLayoutModel) stand apart from its
// window (TChooseKeyLayoutForm).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"

namespace platform::ui {
class TComboBox;
}

class TKeyLayoutModel {
 public:
  // The layouts' names in the system's order, and the proposed indices.
  TKeyLayoutModel(std::vector<std::string> names, int source, int target);

  const std::vector<std::string>& Names() const { return m_names; }
  int Source() const { return m_source; }
  int Target() const { return m_target; }
  // Choosing in one list the layout the other shows moves the other to the first layout that
  // differs.
  void ChooseSource(int index);
  void ChooseTarget(int index);

 private:
  int FirstOtherThan(int index) const;

  std::vector<std::string> m_names;
  int m_source = 0;
  int m_target = 0;
};

class TChooseKeyLayoutForm : public TStdDlgForm {
 public:
  explicit TChooseKeyLayoutForm(TKeyLayoutModel& model, QWidget* owner = nullptr);

  platform::ui::TComboBox* SourceBox() const { return m_source; }
  platform::ui::TComboBox* TargetBox() const { return m_target; }

 private:
  void ShowChoices();

  TKeyLayoutModel& m_model;
  platform::ui::TComboBox* m_source = nullptr;
  platform::ui::TComboBox* m_target = nullptr;
};

// The dialog over the installed layouts (named by their language): true on OK with both set.
[[nodiscard]] bool ShowConvertLayoutDialog(int& source, int& target);
// The option word of the conversion the user chose, proposing the current layout (or the one of
// the typing language) and the one before it; none when cancelled.
std::optional<int32_t> ChooseKeyboardLayoutConversion(int typingLanguage);
