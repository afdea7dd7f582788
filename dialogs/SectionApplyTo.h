#pragma once
// The "Apply to" list of the section dialogs: the choices that suit the selection among those a
// dialog offers, with the suggested one selected; a single fixed choice, in a disabled box, while
// SectionDialogScope asks for one.

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/model/SectionQueries.h"

class TDoc;
namespace platform::ui {
class TComboBox;
}

// While the sections page runs a section dialog for one section, or the options editor edits
// the page settings of new documents, the dialog offers only that choice under "Apply to".
enum class TSectionDialogScope : uint8_t { Any, ThisSectionOnly, WholeDocumentOnly };
inline TSectionDialogScope SectionDialogScope = TSectionDialogScope::Any;

struct TApplyToList {
  std::vector<std::pair<std::u16string, TApplyTo>> choices;
  int selected = 0;
  bool enabled = true;

  TApplyTo Chosen() const { return choices.empty() ? TApplyTo::WholeDocument : choices[static_cast<size_t>(selected)].second; }
};

// offered: the ApplyToBit of each choice the dialog offers.
TApplyToList SectionApplyToList(TDoc& doc, uint32_t offered);

// The box lists the choices with the suggested one selected, disabled when the list is fixed.
void FillApplyToBox(platform::ui::TComboBox& box, const TApplyToList& list);
// The choice selected in the box.
TApplyTo ChosenApplyTo(const platform::ui::TComboBox& box, const TApplyToList& list);

// A three-state check box of the section dialogs: checked, unchecked, or unset where the chosen
// sections differ.
Qt::CheckState CheckStateOf(uint8_t value);
uint8_t ValueOf(Qt::CheckState state);
