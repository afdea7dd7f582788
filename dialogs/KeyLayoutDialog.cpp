/*
 * Lets the user pick two installed keyboard layouts and turns the pair into an option word for the
 * text conversion. ChooseKeyboardLayoutConversion refreshes the layouts and proposes a pair;
 * ShowConvertLayoutDialog then runs the form through platform::AskUser and reads both indices back
 * from the answer's text. The boxes write into a model that the form only refers to, then show
 * what the model made of the choice. Indices are positions in LayoutManager().Layouts(), so that
 * order must hold from the refresh to the encoding.
 */
#include "dialogs/KeyLayoutDialog.h"

#include <QLabel>
#include <cstdio>
#include <algorithm>

#include "base/KeyboardLayouts.h"
#include "platform/LanguageNames.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "proofing/TextConversion.h"

// Given 3 names and a proposal of 5 and 2, both indices clamp to 2 and the target moves to 0. With
// fewer than two names both end at 0 and stay equal.
TKeyLayoutModel::TKeyLayoutModel(std::vector<std::string> names, int source, int target) : m_names(std::move(names)) {
  const int last = std::max(static_cast<int>(m_names.size()) - 1, 0);
  m_source = std::clamp(source, 0, last);
  m_target = std::clamp(target, 0, last);
  if (m_target == m_source) m_target = FirstOtherThan(m_source);
}

// Gives 0 for any index but 0, and 1 for 0. Without a second name it returns the index itself, so
// callers can be left with an equal pair.
int TKeyLayoutModel::FirstOtherThan(int index) const {
  for (int i = 0; i < static_cast<int>(m_names.size()); ++i)
    if (i != index) return i;
  return index;
}

void TKeyLayoutModel::ChooseSource(int index) {
  if (index < 0 || index >= static_cast<int>(m_names.size())) return;
  m_source = index;
  if (m_target == m_source) m_target = FirstOtherThan(m_source);
}

void TKeyLayoutModel::ChooseTarget(int index) {
  if (index < 0 || index >= static_cast<int>(m_names.size())) return;
  m_target = index;
  if (m_source == m_target) m_source = FirstOtherThan(m_target);
}

TChooseKeyLayoutForm::TChooseKeyLayoutForm(TKeyLayoutModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("ChooseKeyLayoutForm"));
  setWindowTitle(QStringLiteral("Convert Between Keyboard Layouts"));
  setFixedSize(385, 158);
  const auto addBox = [this](const char* caption, const char* name, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setGeometry(8, top, 369, 16);
    auto* box = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(8, top + 18, 369, 22);
    for (const std::string& layout : m_model.Names()) box->AddItem(layout, 0);
    label->setBuddy(box);
    return box;
  };
  m_source = addBox("Keyboard layout &wrongly used to type text:", "SrcBx", 8);
  m_target = addBox("Keyboard layout to be u&sed to type text:", "DestBx", 56);
  // Either choice may move the other index, so both boxes are set again from the model.
  connect(m_source, &QComboBox::activated, this, [this](int index) {
    m_model.ChooseSource(index);
    ShowChoices();
  });
  connect(m_target, &QComboBox::activated, this, [this](int index) {
    m_model.ChooseTarget(index);
    ShowChoices();
  });
  ShowChoices();
}

void TChooseKeyLayoutForm::ShowChoices() {
  m_source->SetItemIndexSilently(m_model.Source());
  m_target->SetItemIndexSilently(m_model.Target());
}

namespace {

// One name for each layout, in the manager's order: a box index is used as a layout index, so no
// layout may be skipped here.
std::vector<std::string> LayoutNames() {
  std::vector<std::string> names;
  for (const TKeyboardLayoutHandle layout : LayoutManager().Layouts()) {
    const int language = KeyboardLayoutLanguageId(layout);
    names.push_back(platform::LanguageDisplayName(language).value_or(std::to_string(language)));
  }
  return names;
}

}  // namespace

// Writes source and target only on OK with two numbers read; otherwise the caller's values stay.
bool ShowConvertLayoutDialog(int& source, int& target) {
  TKeyLayoutModel model(LayoutNames(), source, target);
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Convert Between Keyboard Layouts";
  prompt.choices = {"OK", "Cancel"};
  prompt.value = std::to_string(model.Source()) + " " + std::to_string(model.Target());
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model] {
    TChooseKeyLayoutForm form(model);
    platform::TPromptAnswer shown;
    shown.choice = form.exec() == kModalOk ? 0 : 1;
    shown.value = std::to_string(model.Source()) + " " + std::to_string(model.Target());
    return shown;
  });
  if (answer.choice != 0) return false;
  int chosenSource = model.Source();
  int chosenTarget = model.Target();
  if (std::sscanf(answer.value.c_str(), "%d %d", &chosenSource, &chosenTarget) != 2) return false;
  source = chosenSource;
  target = chosenTarget;
  return true;
}

std::optional<int32_t> ChooseKeyboardLayoutConversion(int typingLanguage) {
  TLayoutManager& manager = LayoutManager();
  manager.Refresh();
  const int count = static_cast<int>(manager.Layouts().size());
  if (count < 2) return EncodeLayoutRequest({});  // the conversion says two layouts are needed
  int source = typingLanguage > 0 ? manager.IndexOfLanguage(typingLanguage) : manager.CurrentIndex;
  source = std::clamp(source, 0, count - 1);
  // Proposes the layout before the source, going round at the start: of 3 layouts, source 0 gives
  // 2 and source 2 gives 1.
  int target = source == 0 ? count - 1 : source - 1;
  if (!ShowConvertLayoutDialog(source, target)) return std::nullopt;
  // The indices were parsed from text without a range check, so they are checked here before they
  // are narrowed to bytes.
  if (source < 0 || target < 0 || source >= count || target >= count || source == target) return std::nullopt;
  return EncodeLayoutRequest({TLayoutRequestKind::Given, static_cast<uint8_t>(source), static_cast<uint8_t>(target)});
}
