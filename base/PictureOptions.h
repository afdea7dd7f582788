#pragma once
// The picture settings that the model and the loaders read; the options holder fills them from
// the settings and the options dialog.

#include <cstdint>

#include "platform/ImageCodec.h"

struct TPictureOptions {
  // Pictures with more pixels are refused before they are decoded.
  uint64_t maxPixels = 100'000'000;
  // Above this total of decoded picture sizes, pictures are unloaded after use.
  uint64_t memoryThreshold = 0x10000000;
  // The screen shows framed placeholders instead of pictures (printing draws them).
  bool showPlaceholders = false;
  // Pictures larger than the text column are scaled down when they come in.
  bool fitLargePictures = false;
};

TPictureOptions& PictureOptions();
// The limits the decoders check, from the options.
platform::TDecodeLimits PictureDecodeLimits();
