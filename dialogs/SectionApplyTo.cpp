/*
 * Builds the "Apply to" choices of a section dialog, puts them in its combo box and reads the
 * selected one back. SectionDialogScope is looked at first and, when set, bypasses the selection.
 * Each box row carries its TApplyTo value, so reading back depends neither on captions nor on row
 * order.
 */
#include "dialogs/SectionApplyTo.h"

#include <algorithm>

#include "base/FormatProps.h"
#include "base/TextTable.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

TApplyToList OnlyChoice(TApplyTo choice) {
  TApplyToList list;
  list.choices.emplace_back(platform::Utf8ToUtf16(UiText(kTxtApplyToChoices + static_cast<int>(choice))), choice);
  list.enabled = false;
  return list;
}

}  // namespace

void FillApplyToBox(platform::ui::TComboBox& box, const TApplyToList& list) {
  for (const auto& [caption, choice] : list.choices) box.AddItem(platform::Utf16ToUtf8(caption), static_cast<int64_t>(choice));
  box.SetItemIndexSilently(list.selected);
  box.setEnabled(list.enabled);
}

TApplyTo ChosenApplyTo(const platform::ui::TComboBox& box, const TApplyToList& list) {
  const int index = box.ItemIndex();
  // With no row selected, the list's own suggestion stands in.
  return index < 0 ? list.Chosen() : static_cast<TApplyTo>(box.ItemObject(index));
}

TApplyToList SectionApplyToList(TDoc& doc, uint32_t offered) {
  if (SectionDialogScope == TSectionDialogScope::ThisSectionOnly) return OnlyChoice(TApplyTo::ThisSection);
  if (SectionDialogScope == TSectionDialogScope::WholeDocumentOnly) return OnlyChoice(TApplyTo::WholeDocument);
  std::vector<std::pair<std::u16string, TApplyTo>> suiting;
  const TApplyTo suggested = FillApplyToList(doc, &suiting, offered);
  TApplyToList list;
  // Keeps only choices whose bit is set in offered, whatever FillApplyToList returned.
  for (auto& choice : suiting)
    if ((offered & ApplyToBit(choice.second)) != 0) list.choices.push_back(std::move(choice));
  // Keeps the list from being empty, so row 0 below exists.
  if (list.choices.empty()) return OnlyChoice(TApplyTo::WholeDocument);
  const auto found = std::find_if(list.choices.begin(), list.choices.end(),
                                  [suggested](const auto& choice) { return choice.second == suggested; });
  // The suggested choice may have been filtered out; the first one is selected then.
  list.selected = found == list.choices.end() ? 0 : static_cast<int>(found - list.choices.begin());
  return list;
}

Qt::CheckState CheckStateOf(uint8_t value) {
  if (value == kUnsetByte) return Qt::PartiallyChecked;
  // Any other nonzero value shows as checked and comes back from ValueOf as 1.
  return value != 0 ? Qt::Checked : Qt::Unchecked;
}
uint8_t ValueOf(Qt::CheckState state) {
  if (state == Qt::PartiallyChecked) return kUnsetByte;
  return state == Qt::Checked ? 1 : 0;
}
