/*
 * Keeps one byte total and one list of loaded pictures for the whole process and, when memory is
 * high after a paint, picks the picture to give up. The total is only adjusted by the sizes that
 * callers report and is not recomputed from the list, so an unload must report the size its load
 * did.
 */
#include "document/model/PictureMemory.h"

#include <algorithm>

#include "base/PictureOptions.h"
#include "document/model/DocGraphic.h"

namespace {

struct TPictureMemory {
  uint64_t total = 0;
  std::vector<TDocGraphic*> loaded;
  TDocGraphic* lastPainted = nullptr;
};

TPictureMemory& Memory() {
  static TPictureMemory memory;
  return memory;
}

}  // namespace

uint64_t LoadedPictureTotal() { return Memory().total; }

bool IsPictureMemoryHigh() { return Memory().total > PictureOptions().memoryThreshold; }

void NotePictureLoaded(TDocGraphic& graphic, uint64_t size) {
  Memory().total += size;
  Memory().loaded.push_back(&graphic);
}

void NotePictureUnloaded(TDocGraphic& graphic, uint64_t size) {
  TPictureMemory& memory = Memory();
  // Taking off at most what is counted keeps the unsigned total from wrapping round: with 100
  // counted, an unload of 150 leaves 0.
  memory.total -= std::min(size, memory.total);
  std::erase(memory.loaded, &graphic);
}

void NotePictureResized(uint64_t oldSize, uint64_t newSize) {
  TPictureMemory& memory = Memory();
  memory.total = memory.total - std::min(oldSize, memory.total) + newSize;
}

const std::vector<TDocGraphic*>& LoadedPictures() { return Memory().loaded; }

bool ApplyPictureMemoryPolicy(TDocGraphic& painted) {
  if (painted.IsUnloaded() || !IsPictureMemoryHigh()) return true;
  TDocGraphic* leastUsed = nullptr;
  for (TDocGraphic* graphic : Memory().loaded) {
    if (graphic == &painted) continue;
    if (!leastUsed || graphic->UseCount < leastUsed->UseCount) leastUsed = graphic;
  }
  if (!leastUsed) return false;
  // On a tie the painted picture loses unless it was also painted last: at 4 against 4 the answer
  // is false, while with 3 against 4 the other one is unloaded.
  if (&painted != Memory().lastPainted && leastUsed->UseCount >= painted.UseCount) return false;
  leastUsed->SetUnloaded(true);
  return true;
}

TDocGraphic* LastPaintedPicture() { return Memory().lastPainted; }

void SetLastPaintedPicture(TDocGraphic* graphic) { Memory().lastPainted = graphic; }

void ForgetPicture(TDocGraphic& graphic) {
  if (Memory().lastPainted == &graphic) Memory().lastPainted = nullptr;
}
