// Picture files are inserted, pasted and dropped whatever their names say: any bytes under any of
// the picture extensions must be told apart by their signature and decoded by the kind found
// without a read out of bounds, within the pixel limit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "base/PictureFiles.h"
#include "platform/BmpCodec.h"
#include "platform/GifCodec.h"
#include "platform/JpegCodec.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/PngCodec.h"
#include "platform/RecordingCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const char* const kNames[] = {"a.bmp", "a.emf", "a.wmf", "a.jpg", "a.gif", "a.png", "a.txt"};
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  const TPictureFileKind kind = DetectPictureFileKind(bytes.first(std::min(bytes.size(), kPictureSignatureLength)),
                                                      kNames[data[0] % std::size(kNames)]);
  const platform::TDecodeLimits limits{1 << 20};
  platform::TBitmap bitmap;
  switch (kind) {
    case TPictureFileKind::Bitmap:
      (void)platform::DecodeBmp(bytes, limits, bitmap);
      break;
    case TPictureFileKind::Jpeg:
      (void)platform::DecodeJpeg(bytes, limits, bitmap);
      break;
    case TPictureFileKind::Gif:
      (void)platform::DecodeGif(bytes, limits, bitmap);
      break;
    case TPictureFileKind::Png:
      (void)platform::DecodePng(bytes, limits, bitmap);
      break;
    case TPictureFileKind::EnhancedMetafile:
    case TPictureFileKind::WindowsMetafile: {
      platform::TMetafile metafile;
      if (!metafile.LoadFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()))) break;
      platform::TRecordingCanvas canvas;
      (void)platform::PlayMetafile(metafile, canvas, {0, 0, 64, 64}, limits);
      break;
    }
    default:
      break;
  }
  if (!bitmap.IsEmpty() && bitmap.Width() * static_cast<uint64_t>(bitmap.Height()) > limits.maxPixels) __builtin_trap();
  return 0;
}
