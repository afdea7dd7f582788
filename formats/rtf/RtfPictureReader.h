#pragma once
// The "\pict" groups of RTF: the picture's kind, sizes and scale, its data as hex digits or
// "\bin" bytes, and the JPEG or compressed SVG that other writers put beside a metafile; then
// the picture decoded into a shape.

#include <cstdint>
#include <functional>
#include <vector>

class TRtfInput;
class TShape;

// The picture kinds as RTF names them.
enum class TRtfPictureKind : uint8_t { None, Emf, Wmf, Jpeg, Png, Svg };

struct TRtfPicture {
  TRtfPictureKind kind = TRtfPictureKind::None;
  int32_t mappingMode = 8;
  int32_t width = 0;  // as the source states it
  int32_t height = 0;
  int32_t goalWidth = 0;  // twips
  int32_t goalHeight = 0;
  int32_t scaleX = 100;  // percent
  int32_t scaleY = 100;
  bool zoomToFitPage = false;
  std::vector<uint8_t> data;
  // The bytes of "\*\jpegdata" or "\*\svgdata", which stand for the picture whatever the data is.
  std::vector<uint8_t> extraData;
  // A "\bin" claimed more bytes than the source holds.
  bool damaged = false;
};

// Reads from just after the opening "{\pict" to the group's closing "}", which is consumed.
// readPictureProps is called at a "{\*\picprop" group with the read position after its opening
// words and reads it to its "}".
void ReadRtfPicture(TRtfInput& input, TRtfPicture& picture, const std::function<void()>& readPictureProps);

// The picture becomes the shape's, backed by a private temporary file, and is checked by
// decoding it. Without a goal size the shape takes the picture's own size at 100 %. False
// when there is no picture or it cannot be decoded; the shape is then to be dropped.
[[nodiscard]] bool PutRtfPictureIntoShape(TRtfPicture& picture, TShape& shape);
