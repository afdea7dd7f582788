#pragma once
// TSvgImage: an SVG picture through Qt SVG, with its natural size and renderings kept for reuse:
// one at the natural size and one at the size last asked for.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

class TSvgImage {
 public:
  TSvgImage();
  ~TSvgImage();
  TSvgImage(const TSvgImage&) = delete;
  TSvgImage& operator=(const TSvgImage&) = delete;

  // Parses the document; Damaged when it is no SVG or has no size, TooLarge when its natural
  // size exceeds the limit.
  [[nodiscard]] TDecodeStatus LoadFromBytes(std::span<const uint8_t> bytes, const TDecodeLimits& limits);
  bool IsLoaded() const;
  // The natural size in pixels, at least 1 x 1 once loaded.
  int Width() const;
  int Height() const;

  // The 32-bit rendering with alpha at the natural size, made on first use.
  const TBitmap& GetPngImage();
  // The rendering at exactly that size; at the natural size the one above, else a second one
  // made again whenever the size asked for changes.
  const TBitmap& RenderAtSize(int width, int height);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> m_impl;
};

}  // namespace platform
