#pragma once
// Pictures and floating shapes of a Word file as the writer stores them. An inline picture is a
// block in the "Data" stream (a picture header, its shape and its picture); a floating shape is
// an anchor with a shape record, and all floating shapes are described once in the drawing
// data of the table stream, their pictures appended to "WordDocument".

#include <cstdint>
#include <memory>
#include <vector>

class TShape;

enum class TWordShapeGroup : uint8_t { Main, Header };

// Shape ids: 1024 is the main drawing's group shape and 1025 its background, so its shapes start
// at 1026; a header drawing's group is 2048 and its shapes start at 2049.
constexpr uint32_t kWordMainShapeIdBase = 1025;
constexpr uint32_t kWordHeaderShapeIdBase = 2048;

// Picture sizes above this many twips are described smaller with larger scales.
constexpr int32_t kWordMaxPictureTwips = 31680;

class TWordPictureWriter {
 public:
  TWordPictureWriter();
  ~TWordPictureWriter();
  TWordPictureWriter(const TWordPictureWriter&) = delete;
  TWordPictureWriter& operator=(const TWordPictureWriter&) = delete;

  // The "Data" block of an inline picture (or horizontal rule), to be written at the offset
  // the picture's run names.
  std::vector<uint8_t> InlinePictureBlock(TShape& shape);

  // A floating shape anchored at cp (relative to its story) in the group: gets its shape id
  // (stored in its properties) and its shape record.
  void AddFloatingShape(TShape& shape, TWordShapeGroup group, int32_t cp);
  bool HasFloatingShapes() const;

  // The group's shape table: anchor positions, a last position totalCp, the shape records;
  // empty when the group has no shapes.
  std::vector<uint8_t> ShapeTable(TWordShapeGroup group, int32_t totalCp) const;

  // The drawing data of all floating shapes; their pictures are appended to wordStream, where
  // the drawing data points. Empty when there are no floating shapes.
  std::vector<uint8_t> DrawingData(std::vector<uint8_t>& wordStream);

 private:
  struct TState;
  std::unique_ptr<TState> m_state;
};
