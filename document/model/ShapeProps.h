#pragma once
// TShapeProps: a shape's property list, pairs of an Office Drawing property id and a 32-bit value
// kept sorted by id, each id at most once, with the shape's size, scale, wrapping, z-order and
// position. Its text form is the RTF shape-property groups the writers embed in pictures.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Memory.h"
#include "platform/Geometry.h"

class TShape;

// Property ids the program acts on.
constexpr int32_t kShapePropShapeType = 1;
constexpr int32_t kShapePropLockAspectRatio = 120;
constexpr int32_t kShapePropFillColor = 385;
constexpr int32_t kShapePropWrapDistLeft = 900;
constexpr int32_t kShapePropWrapDistTop = 901;
constexpr int32_t kShapePropWrapDistRight = 902;
constexpr int32_t kShapePropWrapDistBottom = 903;
constexpr int32_t kShapePropPosH = 911;
constexpr int32_t kShapePropPosRelH = 912;
constexpr int32_t kShapePropPosV = 913;
constexpr int32_t kShapePropPosRelV = 914;
constexpr int32_t kShapePropLayoutInCell = 944;
constexpr int32_t kShapePropBehindDocument = 954;
// Property ids of horizontal rules.
constexpr int32_t kShapePropPctHR = 915;
constexpr int32_t kShapePropAlignHR = 916;
constexpr int32_t kShapePropDxHeightHR = 917;
constexpr int32_t kShapePropDxWidthHR = 918;
constexpr int32_t kShapePropFHorizRule = 948;

constexpr int32_t kShapeTypePictureFrame = 75;
// Picture pixels count as this many twips (96 pixels an inch).
constexpr int32_t kPictureTwipsPerPixel = 15;
// A picture side is at most this many twips (about 2,900 inches), so that sizes and their
// scaling stay within range: a damaged picture may claim a side of a billion pixels.
constexpr int32_t kMaxPictureTwips = 1 << 22;

// The twips of a picture side of that many pixels.
constexpr int32_t PictureTwipsOfPixels(int64_t pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(pixels * kPictureTwipsPerPixel, 0, kMaxPictureTwips));
}

// Wrap polygons and shape-relative points lie in a square of this side mapped onto the shape.
constexpr int32_t kShapeCoordinateRange = 21600;

// Wrap kinds.
enum TShapeWrap : int32_t {
  swInline = 0,
  swTopAndBottom = 1,
  swSquare = 2,
  swNone = 3,  // behind or in front of the text
  swTight = 4,
  swThrough = 5,
};

// Horizontal alignment ("posh") and reference ("posrelh") values; the vertical ones ("posv",
// "posrelv") share the numbers: absolute, top, centre, bottom / margin, page, paragraph, line,
// top margin, bottom margin, inside margin, outside margin.
enum TShapeAlign : int32_t { saAbsolute = 0, saLeft = 1, saCentre = 2, saRight = 3, saInside = 4, saOutside = 5 };
enum TShapeRef : int32_t {
  srMargin = 0,
  srPage = 1,
  srColumn = 2,  // vertically: paragraph
  srCharacter = 3,  // vertically: line
  srLeftMargin = 4,  // vertically: top margin
  srRightMargin = 5,  // vertically: bottom margin
  srInsideMargin = 6,
  srOutsideMargin = 7,
};

constexpr int32_t kUnsetRectValue = INT32_MIN;

class TShapeProps {
 public:
  TShapeProps() = default;
  TShapeProps(const TShapeProps& other) { Assign(other); }
  TShapeProps& operator=(const TShapeProps& other) {
    Assign(other);
    return *this;
  }

  bool HasProp(int32_t id) const;
  // The stored value, else the id's built-in default (unset for ids without one).
  int32_t GetProp(int32_t id) const;
  // The value the list holds for id.
  std::optional<int32_t> FindProp(int32_t id) const;
  // A value equal to the id's default, or unset, removes the pair; "fLockAspectRatio" and
  // "fLayoutInCell" are stored even then.
  void SetProp(int32_t id, int32_t value);
  void DeleteProp(int32_t id);
  // Removes every named property but the one given (or all of them).
  void DeleteNamedPropsExcept(int32_t keep);
  const std::vector<std::pair<int32_t, int32_t>>& Pairs() const { return m_props; }

  // Sizes, scales, zoom, wrapping, polygon, z-order, position and the pairs all equal.
  bool SameAs(const TShapeProps& other) const;
  void Assign(const TShapeProps& other);
  // The polygon holds at least three points and is not the default square.
  bool HasWrapPolygon() const;
  // A position rectangle of a floating shape not yet placed.
  bool IsPositionUnset() const;
  void SetPositionUnset();

  // Floating to inline: the named properties go but "fLockAspectRatio", the natural size comes
  // from the picture and the scale from the placed size. Inline to floating: a picture frame
  // at its place in the line, relative to the paragraph. Other combinations change nothing; the
  // caller sets the wrap kind.
  void SetFloating(TShape& shape, bool floating);

  // The text form: "{\sp{\sn name}{\sv value}}" for each named pair in list order.
  std::string GetRtfText() const;
  // Reads a text form back through the RTF reader; false (and no change) when it gives no shape.
  // Only the well-formed groups of known names are read (WellFormedPictureProps).
  bool LoadPictureProps(std::string_view text);

  // The picture's own size, in twips.
  int32_t naturalWidth = 0;
  int32_t naturalHeight = 0;
  int32_t scaleX = 100;  // percent
  int32_t scaleY = 100;
  // The picture is shown scaled to fit the page, at the layout's zoom-to-fit scale.
  bool zoomToFitPage = false;
  int32_t zoomToFitScale = 100;
  int32_t wrapKind = swInline;
  int32_t wrapSide = 0;  // 0 both sides, 1 left only, 2 right only, 3 largest side
  // The shape's own wrap points: pairs of 32-bit x, y in the 0..21600 square; empty when none.
  TMemory wrapPolygon;
  int32_t zOrder = 0;
  // A floating shape's offsets from its reference frames, in twips.
  platform::TRect position{kUnsetRectValue, kUnsetRectValue, kUnsetRectValue, kUnsetRectValue};

 private:
  std::vector<std::pair<int32_t, int32_t>> m_props;  // sorted by id
};

// The groups "{\sp{\sn name}{\sv value}}" of the text whose name is a known property and whose
// value is a whole number, in their order; everything else (a stored setting may hold anything)
// is dropped, so that no text of it reaches the RTF reader as control words.
std::string WellFormedPictureProps(std::string_view text);

// Makes the properties those of a horizontal line: the rule flag, and 30 % of the text width
// when they give no width.
void InitHorizontalLineProps(TShapeProps& props);

// Fills the buffer with the default wrap polygon: the square (21600, 0), (21600, 21600),
// (0, 21600), (0, 0) as pairs of 32-bit values.
void SetDefaultWrapPolygon(TMemory& polygon);
// The points of a wrap polygon buffer.
std::vector<platform::TPoint> ReadWrapPolygon(const TMemory& polygon);
void WriteWrapPolygon(TMemory& polygon, const std::vector<platform::TPoint>& points);
