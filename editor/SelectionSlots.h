#pragma once
// The ten destinations of Fast Navigation: a document and the hidden "__fastnav%d" bookmarks
// that mark its places (one per selected range), kept for the program's run. Ctrl and a digit
// jump to a slot; the Fast Navigation dialog marks and frees them.

#include <array>
#include <string>
#include <vector>

class TDoc;

struct TSelectionSlot {
  TDoc* doc = nullptr;  // null: free
  std::vector<std::u16string> marks;
};
constexpr int kSelectionSlotCount = 10;
std::array<TSelectionSlot, kSelectionSlotCount>& SelectionSlots();

// Frees the slots whose document was closed or any of whose marks is gone (all of them while
// "Edit" "Flags" bit 0x00100000 is set).
void PruneSelectionSlots();
// Marks the document's selection (or the caret) in the slot, as one undoable operation
// ("fast navigation"); false when the marks could not be placed.
bool MarkSelectionSlot(int slot, TDoc& doc);
void FreeSelectionSlot(int slot);
// Activates the slot's document and selects its marked places; false for a free slot.
bool GoToSelectionSlot(int slot);
