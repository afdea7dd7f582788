/*
 * Keeps a document's flags by number beside a stack of earlier values. An entry restores whichever
 * flag it names, so pushes and pops must pair up in reverse order.
 */
#include "document/model/DocStateFlags.h"

#include <cassert>

namespace {
constexpr int kInitialStackRoom = 16;
constexpr uint16_t kSavedSetBit = 0x8000;
}  // namespace

TDocStateFlags::TDocStateFlags() : m_stack(kInitialStackRoom) {}

void TDocStateFlags::Save(TDocFlag flag) {
  if (m_depth == Capacity()) m_stack.resize(m_stack.size() * 2);
  const uint8_t n = static_cast<uint8_t>(flag);
  // The number fills the low byte and the old value bit 15: flag 40 saved while set becomes
  // 0x8028.
  m_stack[m_depth++] = static_cast<uint16_t>(n | (m_flags[n] ? kSavedSetBit : 0));
}

void TDocStateFlags::Push(TDocFlag flag) {
  Save(flag);
  Set(flag);
}

void TDocStateFlags::Push(TDocFlag first, TDocFlag second) {
  Push(first);
  Push(second);
}

void TDocStateFlags::PushCleared(TDocFlag flag) {
  Save(flag);
  Clear(flag);
}

void TDocStateFlags::Pop() {
  assert(m_depth > 0 && "a state flag popped that was never pushed");
  if (m_depth == 0) return;
  const uint16_t entry = m_stack[--m_depth];
  m_flags[entry & 0xFF] = (entry & kSavedSetBit) ? 1 : 0;
}

void TDocStateFlags::Pop(int count) {
  for (int i = 0; i < count; ++i) Pop();
}
