// Metafiles arrive in RTF, Word and DOCX documents and from the clipboard: any bytes must be
// refused or played, record by record, without a read out of bounds, on a recording canvas and
// into a small bitmap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/PainterCanvas.h"
#include "platform/RecordingCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  platform::TMetafile metafile;
  if (!metafile.LoadFromBytes(std::vector<uint8_t>(data, data + size))) return 0;
  (void)metafile.FramePixelWidth();
  (void)metafile.FramePixelHeight();
  const platform::TDecodeLimits limits{1 << 16};
  platform::TRecordingCanvas recording;
  (void)platform::PlayMetafile(metafile, recording, {0, 0, 100, 80}, limits);
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(32, 24, platform::TPixelFormat::Bits24)) __builtin_trap();
  platform::TPainterCanvas canvas(bitmap);
  (void)platform::PlayMetafile(metafile, canvas, {0, 0, 32, 24}, limits);
  return 0;
}
