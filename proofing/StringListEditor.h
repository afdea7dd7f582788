#pragma once
// The one dialog that edits a list of texts. The caller's list changes only on OK. The dialog is
// asked through the prompt seam: a script answers it with the final list, one entry a line.

#include <functional>
#include <string>
#include <vector>

#include "proofing/StringListEditModel.h"

// Edits the list; true on OK, when the list holds the working copy, sorted.
[[nodiscard]] bool EditStringList(const TStringListRequest& request, std::vector<std::u16string>& items);

// The entry the next editor starts with in its entry field (the spelling dialog's reported word).
void SetPendingStringListEntry(std::u16string text);

// The window that shows the model modally and answers whether OK closed it; installed by the
// dialogs at start-up.
using TStringListForm = std::function<bool(TStringListEditModel& model)>;
void SetStringListForm(TStringListForm form);
