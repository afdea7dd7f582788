#pragma once
// Pictures and floating shapes in RTF: picture data as hex digits or \bin bytes, the picture
// form (a Windows metafile for other programs, or the native PNG or JPEG), and shape groups
// with their property lists.

#include <cstddef>
#include <cstdint>
#include <span>

class TRtfWriter;
class TShape;

class TRtfPictureWriter {
 public:
  explicit TRtfPictureWriter(TRtfWriter& writer);

  // The bytes as hex digits, or as \bin and the raw bytes while binary pictures are on.
  void WriteRtfBinary(std::span<const uint8_t> data);
  // "{\pict ...}" of the shape's picture.
  void WriteRtfPicture(TShape& shape);
  // "{\shp ...}" of a floating shape anchored in paragraph par.
  void WriteRtfShape(TShape& shape, int32_t par);

 private:
  void WritePictureData(TShape& shape);

  TRtfWriter& m_writer;
};
