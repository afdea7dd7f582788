#include "controls/InterfaceColors.h"

namespace {
TInterfaceColors& Colors() {
  static TInterfaceColors colors;
  return colors;
}
}  // namespace

const TInterfaceColors& InterfaceColors() { return Colors(); }

void SetInterfaceColors(const TInterfaceColors& colors) { Colors() = colors; }
