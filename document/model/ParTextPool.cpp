#include "document/model/ParTextPool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"

namespace {

struct TSlot {
  std::u16string wide;
  std::string ansi;
  bool busy = false;
};

// A paragraph pinned for layout and its text. Pins nest, each in a buffer of its own, so that
// laying out one paragraph in the middle of another's layout leaves the outer text as it was.
// A buffer keeps its text after the unpin: pinning the same unchanged paragraph again (a long
// paragraph laid out page by page) takes it without building it again.
struct TPin {
  const TPar* par = nullptr;  // null once unpinned or the paragraph is destroyed
  const TPar* builtFor = nullptr;
  uint64_t builtRevision = 0;
  std::u16string text;
  std::vector<TPlacedToken> tokens;
  uint64_t tokensRevision = 0;  // the text revision the tokens were gathered from; 0 for none
};

// Unused buffers kept with their text; more pins at once get buffers of their own.
constexpr size_t kKeptPinBuffers = 4;

struct TTextPool {
  TTextPool() { pinnedAnsi.reserve(256); }

  // The innermost pin of the paragraph, else null.
  TPin* PinOf(const TPar& par) {
    for (size_t i = pinDepth; i-- > 0;)
      if (pins[i]->par == &par) return pins[i].get();
    return nullptr;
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
  std::vector<std::unique_ptr<TPin>> pins;  // buffers beyond pinDepth are kept for reuse
  size_t pinDepth = 0;
  std::string pinnedAnsi;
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
  if (const TPin* pin = pool.PinOf(par)) {
    ++pool.depth;  // so that the caller's give-back balances
    return TParText(&pin->text, -1);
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
  auto& pins = pool.pins;
  // The unused buffers beyond the depth: one holding this text, else the one used longest ago
  // (they are kept in the order of their last use, latest first), else a new one.
  size_t chosen = pins.size();
  for (size_t i = pool.pinDepth; i < pins.size(); ++i)
    if (pins[i]->builtFor == &par && pins[i]->builtRevision == par.TextRevision()) chosen = i;
  const bool built = chosen < pins.size();
  if (!built && pins.size() - pool.pinDepth >= kKeptPinBuffers) chosen = pins.size() - 1;
  if (chosen == pins.size()) {
    pins.push_back(std::make_unique<TPin>());
    pins.back()->text.reserve(256);
  }
  std::rotate(pins.begin() + static_cast<std::ptrdiff_t>(pool.pinDepth), pins.begin() + static_cast<std::ptrdiff_t>(chosen),
              pins.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
  TPin& pin = *pins[pool.pinDepth++];
  if (!built) {
    par.BuildText(pin.text);
    pin.builtFor = &par;
    pin.builtRevision = par.TextRevision();
  }
  pin.par = &par;
}

void UnpinParText() {
  TTextPool& pool = Pool();
  if (pool.pinDepth == 0) return;
  pool.pins[--pool.pinDepth]->par = nullptr;
}

void PinParAnsiText(const TPar& par) {
  TTextPool& pool = Pool();
  par.BuildAnsiText(pool.pinnedAnsi);
  pool.pinnedAnsiPar = &par;
}

void UnpinParAnsiText() { Pool().pinnedAnsiPar = nullptr; }

const std::vector<TPlacedToken>* PinnedTokensOf(const TPar& par) {
  TPin* pin = Pool().PinOf(par);
  if (pin == nullptr) return nullptr;
  if (pin->tokensRevision != par.TextRevision()) {
    pin->tokens.clear();
    int32_t characters = 0;
    for (const TContentItem& item : TContentWalker(par.Content().Data(), par.Content().Length())) {
      if (!item.isToken) characters += item.size / 2;
      else if (item.token.tag < kCharPropCount) pin->tokens.push_back({characters, item.token.tag, item.token.value});
      else if (TokenCountsAsCharacter(item.token.tag)) ++characters;
    }
    pin->tokensRevision = par.TextRevision();
  }
  return &pin->tokens;
}

const std::u16string* PinnedTextOf(const TPar& par) {
  const TPin* pin = Pool().PinOf(par);
  return pin ? &pin->text : nullptr;
}

void UnpinPar(const TPar& par) {
  TTextPool& pool = Pool();
  for (size_t i = 0; i < pool.pins.size(); ++i) {
    if (pool.pins[i]->par == &par) pool.pins[i]->par = nullptr;
    if (pool.pins[i]->builtFor == &par) pool.pins[i]->builtFor = nullptr;
  }
  if (pool.pinnedAnsiPar == &par) pool.pinnedAnsiPar = nullptr;
}
