#pragma once
// TSVGImage: an SVG picture of a document. It keeps the file bytes as they were read, draws them
// through Qt SVG and keeps what it makes of them until the bytes change: the renderings at the
// natural size and at the size last asked for, the PNG file of the natural one and a
// zlib-compressed copy of the bytes, which the writers store beside the SVG.
// A picture that cannot be drawn shows "Error\rdisplaying\rSVG." on white instead, at 200 x 200
// pixels scaled to the screen.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

class TSVGImage {
 public:
  TSVGImage();
  ~TSVGImage();
  TSVGImage(const TSVGImage&) = delete;
  TSVGImage& operator=(const TSVGImage&) = delete;

  // Drops everything held and cached and holds the bytes. A picture whose size exceeds the limit
  // is held but not drawn.
  void LoadFromStream(std::span<const uint8_t> stream, const TDecodeLimits& limits);
  // Appends the bytes held, as they were read.
  void SaveToStream(std::vector<uint8_t>& stream) const;
  // Holds a copy of the source's bytes, dropping everything cached.
  void Assign(const TSVGImage& source);
  bool IsEmpty() const;
  // False when the bytes are no SVG that can be drawn: the picture shows the message.
  bool IsDrawable() const;

  // The width and height that the root element gives in pixels (100 where it gives none or less
  // than 1).
  int GetWidth() const;
  int GetHeight() const;

  // The 24-bit rendering on white at the natural size, made on first use.
  const TBitmap& GetPngImage();
  // The rendering at exactly that size: the natural one at the natural size, else a second one
  // made again whenever the size asked for changes. Empty beyond the pixel limit.
  const TBitmap& GetPngImageSized(int width, int height);
  // The PNG file of the natural-size rendering, made on first use.
  const std::vector<uint8_t>& GetPngStream();
  // The bytes held, compressed with zlib, made on first use.
  const std::vector<uint8_t>& GetCompressedSvg();

 private:
  struct TImpl;
  void Parse();
  TBitmap Render(int width, int height) const;
  std::unique_ptr<TImpl> m_impl;
};

}  // namespace platform
