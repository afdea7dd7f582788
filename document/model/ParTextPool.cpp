#include "document/model/ParTextPool.h"

#include <memory>
#include <vector>

#include "document/model/Paragraph.h"

namespace {

struct TSlot {
  std::u16string wide;
  std::string ansi;
  bool busy = false;
};

struct TTextPool {
  TTextPool() {
    pinnedWide.reserve(256);
    pinnedAnsi.reserve(256);
  }

  // The first free buffer; while leases go back in the order they were taken this is the buffer
  // at the current depth.
  int32_t Acquire() {
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i]->busy) continue;
      slots[i]->busy = true;
      ++depth;
      return static_cast<int32_t>(i);
    }
    slots.push_back(std::make_unique<TSlot>());
    slots.back()->busy = true;
    ++depth;
    return static_cast<int32_t>(slots.size() - 1);
  }

  std::vector<std::unique_ptr<TSlot>> slots;
  int32_t depth = 0;
  std::u16string pinnedWide;
  std::string pinnedAnsi;
  const TPar* pinnedWidePar = nullptr;
  const TPar* pinnedAnsiPar = nullptr;
};

TTextPool& Pool() {
  static TTextPool pool;
  return pool;
}

}  // namespace

template <typename TChar>
TTextLease<TChar>::~TTextLease() {
  if (!m_text) return;
  TTextPool& pool = Pool();
  if (m_slot >= 0) pool.slots[m_slot]->busy = false;
  --pool.depth;
}

template class TTextLease<char16_t>;
template class TTextLease<char>;

TParText GetParText(const TPar& par) {
  TTextPool& pool = Pool();
  if (pool.pinnedWidePar == &par) {
    ++pool.depth;  // so that the caller's give-back balances
    return TParText(&pool.pinnedWide, -1);
  }
  const int32_t slot = pool.Acquire();
  par.BuildText(pool.slots[slot]->wide);
  return TParText(&pool.slots[slot]->wide, slot);
}

TParAnsiText GetParAnsiText(const TPar& par) {
  TTextPool& pool = Pool();
  if (pool.pinnedAnsiPar == &par) {
    ++pool.depth;
    return TParAnsiText(&pool.pinnedAnsi, -1);
  }
  const int32_t slot = pool.Acquire();
  par.BuildAnsiText(pool.slots[slot]->ansi);
  return TParAnsiText(&pool.slots[slot]->ansi, slot);
}

int32_t TextPoolDepth() { return Pool().depth; }

void PinParText(const TPar& par) {
  TTextPool& pool = Pool();
  par.BuildText(pool.pinnedWide);
  pool.pinnedWidePar = &par;
}

void UnpinParText() { Pool().pinnedWidePar = nullptr; }

void PinParAnsiText(const TPar& par) {
  TTextPool& pool = Pool();
  par.BuildAnsiText(pool.pinnedAnsi);
  pool.pinnedAnsiPar = &par;
}

void UnpinParAnsiText() { Pool().pinnedAnsiPar = nullptr; }

const std::u16string* PinnedTextOf(const TPar& par) {
  const TTextPool& pool = Pool();
  return pool.pinnedWidePar == &par ? &pool.pinnedWide : nullptr;
}

void UnpinPar(const TPar& par) {
  TTextPool& pool = Pool();
  if (pool.pinnedWidePar == &par) pool.pinnedWidePar = nullptr;
  if (pool.pinnedAnsiPar == &par) pool.pinnedAnsiPar = nullptr;
}
