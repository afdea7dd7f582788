#include "base/InterfaceMetrics.h"

#include <algorithm>

namespace {

constexpr int kFrameWidthAt96 = 1;
constexpr int kHandleSizeAt96 = 15;

}  // namespace

int FrameWidth = kFrameWidthAt96;
int DoubleFrameWidth = 2 * kFrameWidthAt96;
int HandleSize = kHandleSizeAt96;

void ScaleInterfaceMetrics(int dpi) {
  if (dpi <= 0) dpi = 96;
  FrameWidth = std::max(1, kFrameWidthAt96 * dpi / 96);
  DoubleFrameWidth = 2 * FrameWidth;
  HandleSize = std::max(kHandleSizeAt96, kHandleSizeAt96 * dpi / 96);
}
