#include "base/PictureOptions.h"

TPictureOptions& PictureOptions() {
  static TPictureOptions options;
  return options;
}

platform::TDecodeLimits PictureDecodeLimits() { return {PictureOptions().maxPixels}; }
