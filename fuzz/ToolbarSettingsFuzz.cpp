// Toolbar layouts are read back from the settings file, which anyone may edit: any stored value
// must load into a layout without a read out of bounds, and what it saves must load back to the
// same layout. The first byte picks the kind of bar.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "commands/ToolbarSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const TToolbarKind kind = (data[0] & 1) != 0 ? TToolbarKind::Classic : TToolbarKind::ToolBands;
  TToolbarSettings settings(kind);
  settings.Reset();
  settings.LoadFromBytes(std::span<const uint8_t>(data + 1, size - 1));
  const std::vector<uint8_t> saved = settings.SaveToBytes();
  TToolbarSettings again(kind);
  again.Reset();
  again.LoadFromBytes(saved);
  if (again.SaveToBytes() != saved) __builtin_trap();
  return 0;
}
