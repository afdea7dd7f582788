// Office Drawing records reach the Word reader from the table and data streams of any ".doc":
// hostile lengths, deep nesting and broken property tables must neither read outside their
// bytes nor crash. The input is a 32-bit length, that many bytes of shape anchors, then bytes
// that serve as the drawing data, the data stream and the "WordDocument" stream at once.

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/model/Document.h"
#include "formats/ReaderFrame.h"
#include "formats/word/DrawingRecords.h"
#include "formats/word/WordPictures.h"
#include "platform/ByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  const std::span<const uint8_t> input(data, size);
  const size_t anchorSize = std::min<size_t>(platform::ReadU32LE(data), size - 4);
  const std::span<const uint8_t> anchors = input.subspan(4, anchorSize);
  const std::span<const uint8_t> records = input.subspan(4 + anchorSize);

  uint64_t sum = 0;
  WalkDrawingRecords(records, true, [&](const TDrawingRecord& record, int) {
    for (const TDrawingProperty& property : ReadDrawingProperties(record.body)) {
      for (const uint8_t byte : property.complexData) sum += byte;
    }
    return TDrawingWalk::Enter;
  });
  (void)sum;

  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  TDocLoadContext context(*doc, options);
  TWordPictureSources sources;
  sources.dataStream = records;
  sources.wordStream = records;
  sources.drawingData = records;
  sources.mainAnchors = anchors;
  sources.headerAnchors = anchors;
  TWordPictureReader reader(context, sources);
  (void)reader.ReadInlinePicture({.picturePosition = 0});
  const int32_t cp = anchors.size() >= 4 ? platform::ReadI32LE(anchors.data()) : 0;
  (void)reader.ReadDrawnObject({}, cp, TWordAnchorStory::Main, true);
  (void)reader.ReadDrawnObject({}, cp, TWordAnchorStory::Header, false);
  return 0;
}
