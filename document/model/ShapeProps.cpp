/*
 * Keeps a shape's properties as a list of id and value pairs sorted by id, next to its size,
 * scale, wrapping and position fields. Lookups use binary search and fall back to a default, and
 * setting a value to its default normally removes the pair. Switching between inline and floating
 * recomputes scale or position so that the shape keeps its size. Properties travel as RTF groups,
 * which are filtered before a temporary document parses them. Wrap polygons are packed byte
 * buffers that are compared byte by byte.
 */
#include "document/model/ShapeProps.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "base/FormatProps.h"
#include "base/ShapePropNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PictureMemory.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Shape.h"
#include "platform/ByteOrder.h"

namespace {

// Finds the first pair whose id is not below the one asked for, which is also where a new pair
// belongs. It relies on the list being sorted by id.
auto LowerBound(auto& props, int32_t id) {
  return std::lower_bound(props.begin(), props.end(), id, [](const auto& pair, int32_t key) { return pair.first < key; });
}

constexpr int kPointBytes = 8;
// The side of a picture with neither metafile nor raster, in pixels.
constexpr int32_t kNoPictureSidePixels = 1440;

}  // namespace

// True only for a stored pair. A property that GetProp answers from its default does not count as
// present.
bool TShapeProps::HasProp(int32_t id) const { return FindProp(id).has_value(); }

int32_t TShapeProps::GetProp(int32_t id) const { return FindProp(id).value_or(ShapePropDefault(id)); }

std::optional<int32_t> TShapeProps::FindProp(int32_t id) const {
  auto it = LowerBound(m_props, id);
  if (it == m_props.end() || it->first != id) return std::nullopt;
  return it->second;
}

// The unset marker or the default value removes the pair, so HasProp then returns false. Inserting
// at the lower bound keeps the list sorted and free of duplicate ids.
void TShapeProps::SetProp(int32_t id, int32_t value) {
  // For these two, an explicit value is stored even when it equals the default, so that HasProp
  // can tell it from one that was never set.
  const bool keptAtDefault = id == kShapePropLockAspectRatio || id == kShapePropLayoutInCell;
  if (!keptAtDefault && (value == kShapePropUnset || value == ShapePropDefault(id))) {
    DeleteProp(id);
    return;
  }
  auto it = LowerBound(m_props, id);
  if (it != m_props.end() && it->first == id) it->second = value;
  else m_props.insert(it, {id, value});
}

void TShapeProps::DeleteProp(int32_t id) {
  std::erase_if(m_props, [id](const auto& pair) { return pair.first == id; });
}

// Pairs whose id has no name survive as well, because only named properties are removed.
void TShapeProps::DeleteNamedPropsExcept(int32_t keep) {
  std::erase_if(m_props, [keep](const auto& pair) { return pair.first != keep && !GetShapePropName(pair.first).empty(); });
}

// Call this before changing wrapKind: both branches compare the old kind with the wanted state,
// and the kind itself is not set here. When the shape is already in the wanted state nothing
// happens.
void TShapeProps::SetFloating(TShape& shape, bool floating) {
  if (wrapKind != swInline && !floating) {
    DeleteNamedPropsExcept(kShapePropLockAspectRatio);
    TDocGraphic& graphic = shape.Graphic();
    // Noted before the picture is asked for its size, so that a picture that was unloaded can be
    // put back into that state when memory is short.
    const bool wasUnloaded = graphic.IsUnloaded();
    int32_t width = kNoPictureSidePixels;
    int32_t height = kNoPictureSidePixels;
    if (const platform::TMetafile* metafile = graphic.GetMetafile()) {
      width = metafile->FramePixelWidth();
      height = metafile->FramePixelHeight();
    } else if (const platform::TBitmap* raster = graphic.GetRasterImage()) {
      width = raster->Width();
      height = raster->Height();
    }
    if (wasUnloaded && IsPictureMemoryHigh()) graphic.SetUnloaded(true);
    // The size shown so far is taken before the natural size is overwritten below. The layout's
    // rectangle comes first; without one, a natural width of 2880 at 50 % gives 1440.
    const int32_t placedWidth = shape.placedRect.Width() > 0 ? shape.placedRect.Width() : naturalWidth * scaleX / 100;
    const int32_t placedHeight = shape.placedRect.Height() > 0 ? shape.placedRect.Height() : naturalHeight * scaleY / 100;
    naturalWidth = PictureTwipsOfPixels(width);
    naturalHeight = PictureTwipsOfPixels(height);
    // A picture without a size (a damaged file) stays at 100 %.
    scaleX = naturalWidth > 0 && placedWidth > 0 ? placedWidth * 100 / naturalWidth : 100;
    // The new scale reproduces the old size from the picture's real one: 1500 placed twips over
    // 3000 natural ones give 50. The division drops fractions, so 1000 over 3000 gives 33 and the
    // size can shrink slightly.
    scaleY = naturalHeight > 0 && placedHeight > 0 ? placedHeight * 100 / naturalHeight : 100;
    position = {0, 0, 0, 0};
  } else if (wrapKind == swInline && floating) {
    // The type is inserted directly rather than through SetProp, so it is stored even if it equals
    // the default. Putting it in front keeps the list sorted only while its id is lower than the
    // others; deleting first avoids a duplicate.
    DeleteProp(kShapePropShapeType);
    m_props.insert(m_props.begin(), {kShapePropShapeType, kShapeTypePictureFrame});
    TInlineShapePlace place;
    // Without a document or a laid-out place the position starts from a default place.
    if (TDoc* doc = shape.Doc())
      place = doc->Layout().GetInlineShapePlace(*doc, shape).value_or(TInlineShapePlace{});
    position.left = place.x;
    // An inline picture stands on the baseline, so its top is the baseline less the scaled height:
    // baseline 5000, natural height 2000 and 50 % give a top of 4000 and a bottom of 5000.
    position.top = place.baseline - naturalHeight * scaleY / 100;
    position.right = position.left + naturalWidth * scaleX / 100;
    position.bottom = position.top + naturalHeight * scaleY / 100;
    // An alignment already stored wins. Otherwise a centred or right-aligned paragraph passes its
    // alignment on, so that the shape stays where the reader saw it.
    if (!HasProp(kShapePropPosH)) {
      const int32_t alignment = shape.AnchorPar() ? GetParProp(shape.AnchorPar()->Format(), ppAlignment) : 0;
      if (alignment == 1) SetProp(kShapePropPosH, saCentre);
      else if (alignment == 2) SetProp(kShapePropPosH, saRight);
    }
    SetProp(kShapePropLayoutInCell, 1);
    zoomToFitPage = false;
  }
}

// The pair lists can be compared directly because both are sorted by id. The length test comes
// before the byte comparison, which would otherwise read past the shorter polygon.
bool TShapeProps::SameAs(const TShapeProps& other) const {
  return naturalWidth == other.naturalWidth && naturalHeight == other.naturalHeight && scaleX == other.scaleX &&
         scaleY == other.scaleY && zoomToFitPage == other.zoomToFitPage && zoomToFitScale == other.zoomToFitScale &&
         wrapKind == other.wrapKind && wrapSide == other.wrapSide && zOrder == other.zOrder &&
         position == other.position && m_props == other.m_props &&
         wrapPolygon.Length() == other.wrapPolygon.Length() &&
         (wrapPolygon.Length() == 0 || std::memcmp(wrapPolygon.Data(), other.wrapPolygon.Data(), wrapPolygon.Length()) == 0);
}

// Copies field by field, so a field added to the class must be added here and in SameAs, or copies
// lose it and comparisons overlook it.
void TShapeProps::Assign(const TShapeProps& other) {
  if (this == &other) return;
  naturalWidth = other.naturalWidth;
  naturalHeight = other.naturalHeight;
  scaleX = other.scaleX;
  scaleY = other.scaleY;
  zoomToFitPage = other.zoomToFitPage;
  zoomToFitScale = other.zoomToFitScale;
  wrapKind = other.wrapKind;
  wrapSide = other.wrapSide;
  wrapPolygon.Assign(other.wrapPolygon);
  zOrder = other.zOrder;
  position = other.position;
  m_props = other.m_props;
}

// A polygon needs three points, 24 bytes, to enclose an area, and the default square counts as no
// polygon of its own. The comparison is by bytes, so the same square starting at another corner
// counts as an own polygon.
bool TShapeProps::HasWrapPolygon() const {
  if (wrapPolygon.Length() < 3 * kPointBytes) return false;
  TMemory square;
  SetDefaultWrapPolygon(square);
  return wrapPolygon.Length() != square.Length() ||
         std::memcmp(wrapPolygon.Data(), square.Data(), square.Length()) != 0;
}

// All four sides must hold the marker; a single real value makes the position count as set.
bool TShapeProps::IsPositionUnset() const {
  return position.left == kUnsetRectValue && position.top == kUnsetRectValue && position.right == kUnsetRectValue &&
         position.bottom == kUnsetRectValue;
}

void TShapeProps::SetPositionUnset() {
  position = {kUnsetRectValue, kUnsetRectValue, kUnsetRectValue, kUnsetRectValue};
}

// Writes one group per named property. Pairs without a name have no RTF form and are skipped, and
// defaults that SetProp removed do not appear.
std::string TShapeProps::GetRtfText() const {
  std::string text;
  for (const auto& [id, value] : m_props) {
    const std::string name = GetShapePropName(id);
    if (!name.empty()) text += "{\\sp{\\sn " + name + "}{\\sv " + std::to_string(value) + "}}";
  }
  return text;
}

// Copies only complete groups with a known name and an integer value, and drops everything between
// them. This matters because LoadPictureProps places the result inside RTF text, where stray
// braces or control words would change the structure.
std::string WellFormedPictureProps(std::string_view text) {
  constexpr std::string_view kGroupStart = "{\\sp{\\sn ";
  constexpr std::string_view kValueStart = "}{\\sv ";
  constexpr std::string_view kGroupEnd = "}}";
  std::string kept;
  size_t at = 0;
  while ((at = text.find(kGroupStart, at)) != std::string_view::npos) {
    const size_t nameStart = at + kGroupStart.size();
    // If a group has no value, the search runs on into the next group. The name then contains
    // braces and fails the plain-name test, so both groups are dropped.
    const size_t nameEnd = text.find(kValueStart, nameStart);
    if (nameEnd == std::string_view::npos) break;
    const size_t valueStart = nameEnd + kValueStart.size();
    const size_t valueEnd = text.find(kGroupEnd, valueStart);
    if (valueEnd == std::string_view::npos) break;
    const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
    const std::string_view value = text.substr(valueStart, valueEnd - valueStart);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The number must fill the whole value and fit 32 bits: "-5" passes, while "12x", "+12", " 12"
    // and an empty value are rejected.
    const bool wholeNumber = !value.empty() && error == std::errc() && end == value.data() + value.size();
    const bool plainName = std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (wholeNumber && plainName && FindShapePropName(name) >= 0)
      kept += std::string(text.substr(at, valueEnd + kGroupEnd.size() - at));
    // Continues after the group whether it was kept or not, so one bad group does not end the
    // scan.
    at = valueEnd + kGroupEnd.size();
  }
  return kept;
}

// Wraps the groups in a minimal RTF document with a single picture, loads it and takes over the
// first shape's properties. On failure this object is unchanged; on success Assign replaces
// everything, including size, scale and wrapping.
bool TShapeProps::LoadPictureProps(std::string_view text) {
  const std::string groups = WellFormedPictureProps(text);
  if (groups.empty()) return false;
  const std::string rtf = "{\\rtf1\\ansi{\\pict{\\*\\picprop" + groups + "}}}";
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  // The options are given the address of the text, so it has to stay alive and unmodified until
  // Load returns.
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
  options.format = TDocFormat::Rtf;
  if (!DocumentFiles().Load(*doc, options).Ok() || doc->Shapes().empty()) return false;
  Assign(doc->Shapes().front()->Props());
  return true;
}

void InitHorizontalLineProps(TShapeProps& props) {
  props.SetProp(kShapePropFHorizRule, 1);
  constexpr int32_t kDefaultRulePercentTenths = 300;
  // A width already given, in percent or absolute, is kept. Otherwise the rule gets 300 tenths of
  // a percent, which is 30 %.
  if (!props.HasProp(kShapePropPctHR) && !props.HasProp(kShapePropDxWidthHR))
    props.SetProp(kShapePropPctHR, kDefaultRulePercentTenths);
}

// The square covers the full coordinate range, clockwise from the top right. HasWrapPolygon
// compares against these bytes, so changing the order would make stored default squares look like
// custom polygons.
void SetDefaultWrapPolygon(TMemory& polygon) {
  WriteWrapPolygon(polygon, {{kShapeCoordinateRange, 0},
                             {kShapeCoordinateRange, kShapeCoordinateRange},
                             {0, kShapeCoordinateRange},
                             {0, 0}});
}

// Bytes after the last whole point are ignored: 20 bytes give two points, and fewer than 8 give
// none.
std::vector<platform::TPoint> ReadWrapPolygon(const TMemory& polygon) {
  std::vector<platform::TPoint> points;
  const int32_t count = polygon.Length() / kPointBytes;
  points.reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = polygon.Data() + i * kPointBytes;
    points.push_back({platform::ReadI32LE(p), platform::ReadI32LE(p + 4)});
  }
  return points;
}

// Replaces the old content with x then y for each point, the layout ReadWrapPolygon expects. An
// empty list leaves an empty polygon.
void WriteWrapPolygon(TMemory& polygon, const std::vector<platform::TPoint>& points) {
  polygon.Clear();
  for (const platform::TPoint& point : points) {
    polygon.AppendInt(point.x);
    polygon.AppendInt(point.y);
  }
}
