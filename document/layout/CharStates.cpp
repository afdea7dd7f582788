/*
 * Keeps a growing table of distinct character states in the document's layout state: one function
 * turns a state into a 16-bit index and the other turns an index back into a state.
 */
#include "document/layout/CharStates.h"

#include "base/FormatRecords.h"
#include "document/layout/LayoutUnits.h"
#include "document/model/Document.h"

uint16_t InternCharState(TDoc& doc, const TCharProps& state) {
  std::vector<TCharProps>& table = doc.layoutState.charStates;
  for (size_t i = table.size(); i-- > 0;)
    if (table[i] == state) return static_cast<uint16_t>(i);
  // Indexes are 16-bit; a document with more distinct states shares the last slot's index.
  if (table.size() > 0xFFFF) return 0xFFFF;
  table.push_back(state);
  return static_cast<uint16_t>(table.size() - 1);
}

void LoadCharState(const TDoc& doc, TCharProps& state, uint16_t index) {
  const std::vector<TCharProps>& table = doc.layoutState.charStates;
  if (index >= table.size()) {
    state = DefaultCharProps();
    return;
  }
  state = table[index];
  state[cpSize] = DivideBy16(state[cpSize]);
  // A threshold of 0 or below is left as stored.
  if (state[cpKerning] > 0) state[cpKerning] = DivideBy16(state[cpKerning]);
}
