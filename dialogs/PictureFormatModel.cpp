/*
 * Works out what a picture format dialog shows for one or more pictures and applies its edits to
 * their property sets. Each setter changes the properties of the pictures it concerns, then Merge
 * rebuilds one combined view in which differing values become kMixedValue; the query methods read
 * that view. Anything that needs the real shape, such as placement, wrap polygon or pixel size,
 * goes through the target with the same index as the property set. Inline pictures carry their
 * size as scale percentages and floating ones as a rectangle, so size code has two branches.
 * ComputeRatios fixes the proportions that a locked resize keeps.
 */
#include "dialogs/PictureFormatModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/MeasureUnits.h"
#include "base/TextFormat.h"
#include "document/model/DocGraphic.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "document/model/ShapePlacement.h"
#include "platform/Bitmap.h"

namespace {

// The named properties the dialog shows and merges.
constexpr int32_t kMergedProps[] = {kShapePropLockAspectRatio, kShapePropWrapDistLeft, kShapePropWrapDistTop,
                                    kShapePropWrapDistRight,   kShapePropWrapDistBottom, kShapePropPosH,
                                    kShapePropPosRelH,         kShapePropPosV,         kShapePropPosRelV,
                                    kShapePropBehindDocument};

// A tile's number is its index in kTiles: ChooseTile takes it and SelectedTile returns it, so
// reordering the table changes what each number means.
struct TTile {
  int32_t wrapKind;
  bool behind;  // "fBehindDocument" 1, else removed
};
constexpr TTile kTiles[kWrapTileCount] = {{swInline, false},      {swSquare, false}, {swTight, true},
                                          {swThrough, true},      {swTopAndBottom, false}, {swNone, true},
                                          {swNone, false}};

// Indexed by the number that Kind() returns, so the order must follow the graphic kinds; the
// constructor counts only 0 to 3.
constexpr const char* kKindNames[] = {"metafile", "PNG", "JPEG", "SVG"};

// Halves round away from zero, so 37.5 becomes 38, unlike the truncating integer divisions used
// elsewhere here.
int32_t RoundToInt(double value) { return static_cast<int32_t>(std::lround(value)); }

// Anything but top, left and right falls through to the bottom distance, so pass distance fields
// only.
int32_t DistanceProp(TPictureField field) {
  switch (field) {
    case TPictureField::DistTop: return kShapePropWrapDistTop;
    case TPictureField::DistLeft: return kShapePropWrapDistLeft;
    case TPictureField::DistRight: return kShapePropWrapDistRight;
    default: return kShapePropWrapDistBottom;
  }
}

bool IsTightOrThrough(int32_t wrap) { return wrap == swTight || wrap == swThrough; }

// A rectangle still unset takes the natural size times the scale at the frame's origin.
platform::TRect PositionOrNatural(const TShapeProps& props) {
  if (!props.IsPositionUnset()) return props.position;
  return {0, 0, props.naturalWidth * props.scaleX / 100, props.naturalHeight * props.scaleY / 100};
}

// Holds a reference, not ownership: the shape must outlive this target. Property edits go to the
// props passed in, though PixelSize may make the shape's graphic load its pixels.
class TShapeTarget final : public TPictureFormatTarget {
 public:
  explicit TShapeTarget(TShape& shape) : m_shape(shape) {}
  int Kind() const override { return static_cast<int>(m_shape.Graphic().Kind()); }
  uint64_t FileSize() const override {
    // The error_code overload keeps a missing or unreadable file from throwing; it counts as 0
    // bytes in the total.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(m_shape.Graphic().FileName(), error);
    return error ? 0 : size;
  }
  std::optional<std::pair<int32_t, int32_t>> PixelSize() override {
    const TGraphicKind kind = m_shape.Graphic().Kind();
    if (kind != TGraphicKind::Png && kind != TGraphicKind::Jpeg) return std::nullopt;
    // Must be read before GetRasterImage, which can load the pixels and so hide that they were
    // unloaded.
    const bool wasUnloaded = m_shape.Graphic().IsUnloaded();
    const platform::TBitmap* raster = m_shape.Graphic().GetRasterImage();
    std::optional<std::pair<int32_t, int32_t>> size;
    if (raster) size = std::pair{raster->Width(), raster->Height()};
    // Examining a picture does not keep its decoded pixels when memory runs high.
    if (wasUnloaded && IsPictureMemoryHigh()) m_shape.Graphic().SetUnloaded(true);
    return size;
  }
  void MakeWrapPolygon(TMemory& polygon) override { m_shape.Graphic().MakeWrapPolygon(polygon); }
  void ApplyWrapKind(TShapeProps& props, int32_t wrapKind) override {
    // SetFloating runs while props still holds the previous wrap kind; the new kind is stored
    // afterwards.
    props.SetFloating(m_shape, wrapKind != swInline);
    props.wrapKind = wrapKind;
  }
  // Switches one axis to absolute placement without moving the picture: it finds where the current
  // settings put it, then expresses that place as offsets from the new reference.
  void KeepInPlace(TShapeProps& props, bool horizontal, int32_t reference) override {
    const int32_t alignId = horizontal ? kShapePropPosH : kShapePropPosV;
    const int32_t referenceId = horizontal ? kShapePropPosRelH : kShapePropPosRelV;
    const std::optional<TShapePlacementFrame> frame = AnchorPlacementFrame(m_shape);
    // With no frame there is nothing to convert against, so only the properties change and the
    // position numbers stay.
    if (!frame) {
      props.SetProp(alignId, saAbsolute);
      props.SetProp(referenceId, reference);
      return;
    }
    uint8_t draftAlign = 0;
    // Has to come before the SetProp calls below, because the old alignment and reference decide
    // where the picture is now.
    const platform::TRect placed = CalcPlacedRect(props, PositionOrNatural(props), *frame, draftAlign);
    props.SetProp(alignId, saAbsolute);
    props.SetProp(referenceId, reference);
    // The conversion works on a copy, and only this axis's reference is read back. It may differ
    // from the one requested; other changes to the copy are dropped.
    TShapeProps converted(props);
    const platform::TRect offsets = CalcRelativeRect(converted, placed, *frame);
    props.SetProp(referenceId, converted.GetProp(referenceId));
    // An unset rectangle takes all four offsets, since filling one axis would leave the other
    // without a value. Otherwise the other axis keeps its numbers.
    if (props.IsPositionUnset()) props.position = offsets;
    if (horizontal) {
      props.position.left = offsets.left;
      props.position.right = offsets.right;
    } else {
      props.position.top = offsets.top;
      props.position.bottom = offsets.bottom;
    }
  }

 private:
  TShape& m_shape;
};

}  // namespace

std::unique_ptr<TPictureFormatTarget> MakePictureFormatTarget(TShape& shape) {
  return std::make_unique<TShapeTarget>(shape);
}

// An id that was not merged gives 0, and so does each id when there are no pictures. The result
// may be kMixedValue, so test for that before using it as a number.
int32_t TPictureMerged::Prop(int32_t id) const {
  for (const auto& [key, value] : props)
    if (key == id) return value;
  return 0;
}

// targets[i] and props[i] must describe the same picture, because later methods use one index for
// both.
TPictureFormatModel::TPictureFormatModel(std::vector<std::unique_ptr<TPictureFormatTarget>> targets,
                                         std::vector<TShapeProps>& props)
    : m_targets(std::move(targets)), m_props(props) {
  // Info text, once: formats, summed file sizes, and the pixel size when all share one.
  std::array<int, 4> kindCounts{};
  uint64_t totalSize = 0;
  std::optional<std::pair<int32_t, int32_t>> pixels;
  bool samePixels = !m_targets.empty();
  for (const auto& target : m_targets) {
    const int kind = target->Kind();
    if (kind >= 0 && kind < 4) ++kindCounts[static_cast<size_t>(kind)];
    totalSize += target->FileSize();
    // After the first mismatch, or a picture without a pixel size, the remaining ones are no
    // longer asked, which spares decoding them.
    const std::optional<std::pair<int32_t, int32_t>> size = samePixels ? target->PixelSize() : std::nullopt;
    if (!size || (pixels && *pixels != *size)) samePixels = false;
    pixels = size;
  }
  const int kinds = static_cast<int>(std::ranges::count_if(kindCounts, [](int n) { return n > 0; }));
  std::string formats;
  if (kinds == 1) {
    formats = kKindNames[std::ranges::find_if(kindCounts, [](int n) { return n > 0; }) - kindCounts.begin()];
  } else {
    // Runs from the highest kind down and adds counts: two PNGs and one JPEG give "JPEG (1), PNG
    // (2)". A single format is named without a count.
    for (int kind = 3; kind >= 0; --kind) {
      if (kindCounts[static_cast<size_t>(kind)] == 0) continue;
      if (!formats.empty()) formats += ", ";
      formats += std::string(kKindNames[kind]) + " (" + std::to_string(kindCounts[static_cast<size_t>(kind)]) + ")";
    }
  }
  m_info = std::string(kinds == 1 ? "Graphic format" : "Graphic formats") + ": " + formats + "\r\r" +
           (m_props.size() == 1 ? "Graphic file size" : "Total graphic file size") + ": " +
           FormatIntGrouped(static_cast<int64_t>(totalSize)) + " bytes\r\r";
  if (samePixels && pixels)
    m_info += "Original size in pixels: " + FormatIntGrouped(pixels->first) + " x " + FormatIntGrouped(pixels->second);
  ComputeRatios();
  Merge();
}

std::string TPictureFormatModel::InfoText() const { return m_info; }

// A picture or rectangle with no width or height has no ratio to keep: it counts as 1 and the
// lock does not act on it.
void TPictureFormatModel::ComputeRatios() {
  // Ratios are taken here and not after each resize, so rounding in one locked resize does not
  // feed into the next.
  m_ratios.assign(m_props.size(), 1.0);
  for (size_t i = 0; i < m_props.size(); ++i) {
    const TShapeProps& p = m_props[i];
    double width = 0, height = 0;
    if (p.wrapKind != swInline) {
      width = p.position.right - p.position.left;
      height = p.position.bottom - p.position.top;
      if (p.IsPositionUnset()) width = height = 0;
    } else {
      // Both sides lack the division by 100, which cancels in the ratio. A natural 2000 x 1000
      // scaled to 50 and 100 percent gives 1.0: the displayed shape counts, not the natural one.
      width = static_cast<double>(p.naturalWidth) * p.scaleX;
      height = static_cast<double>(p.naturalHeight) * p.scaleY;
    }
    if (width > 0 && height > 0) m_ratios[i] = width / height;
  }
}

// Besides the property, this requires a real size, so the locked formulas in SetInlineSize never
// divide by a zero natural side.
bool TPictureFormatModel::Locked(size_t i) const {
  const TShapeProps& p = m_props[i];
  if (p.GetProp(kShapePropLockAspectRatio) <= 0) return false;
  if (p.wrapKind != swInline)
    return !p.IsPositionUnset() && p.position.right > p.position.left && p.position.bottom > p.position.top;
  return p.naturalWidth > 0 && p.naturalHeight > 0 && p.scaleX > 0 && p.scaleY > 0;
}

void TPictureFormatModel::Merge() {
  TPictureMerged merged;
  if (m_props.empty()) {
    m_merged = merged;
    return;
  }
  // Starting from a floating picture matters because side, distances and position are compared
  // among floating ones only. Starting from an inline one would make its unrelated values look
  // like a difference.
  const auto firstFloating = std::ranges::find_if(m_props, [](const TShapeProps& p) { return p.wrapKind != swInline; });
  const TShapeProps& base = firstFloating != m_props.end() ? *firstFloating : m_props.front();
  merged.wrapKind = base.wrapKind;
  merged.wrapSide = base.wrapSide;
  for (const int32_t id : kMergedProps) merged.props.emplace_back(id, base.GetProp(id));
  merged.left = base.position.left;
  merged.top = base.position.top;
  bool firstSize = true;
  const auto mergeValue = [](int32_t& into, int32_t value, bool first) {
    if (first) {
      into = value;
    } else if (into != value) {
      into = kMixedValue;
    }
  };
  for (const TShapeProps& p : m_props) {
    // Inline pictures take part in this comparison, so inline together with square gives a mixed
    // kind.
    if (p.wrapKind != merged.wrapKind) merged.wrapKind = kMixedValue;
    int32_t width = 0, height = 0, scaleX = p.scaleX, scaleY = p.scaleY;
    if (p.wrapKind != swInline) {
      merged.anyFloating = true;
      if (p.wrapSide != merged.wrapSide) merged.wrapSide = kMixedValue;
      // The lock is skipped here because it applies to inline pictures too; it is merged for both
      // sorts further down.
      for (auto& [id, value] : merged.props)
        if (id != kShapePropLockAspectRatio && p.GetProp(id) != value) value = kMixedValue;
      if (p.position.left != merged.left) merged.left = kMixedValue;
      if (p.position.top != merged.top) merged.top = kMixedValue;
      // A floating picture's scale comes from its rectangle, not from the stored scale: 3000 wide
      // with a natural width of 2000 shows 150.
      const platform::TRect rect = PositionOrNatural(p);
      width = rect.right - rect.left;
      height = rect.bottom - rect.top;
      // With no natural size there is no scale to compute: the stored one stays.
      if (p.naturalWidth > 0) scaleX = MulDivRound(width, 100, p.naturalWidth);
      if (p.naturalHeight > 0) scaleY = MulDivRound(height, 100, p.naturalHeight);
    } else {
      merged.anyInline = true;
      const uint8_t zoom = p.zoomToFitPage ? 1 : 0;
      merged.zoomToFit = firstSize || merged.zoomToFit == zoom ? zoom : kMixedZoom;
      width = p.naturalWidth * p.scaleX / 100;
      height = p.naturalHeight * p.scaleY / 100;
    }
    mergeValue(merged.width, width, firstSize);
    mergeValue(merged.height, height, firstSize);
    mergeValue(merged.scaleX, scaleX, firstSize);
    mergeValue(merged.scaleY, scaleY, firstSize);
    for (auto& [id, value] : merged.props)
      if (id == kShapePropLockAspectRatio) mergeValue(value, p.GetProp(id), firstSize);
    firstSize = false;
  }
  if (!merged.anyInline) merged.zoomToFit = 0;
  m_merged = merged;
}

// Returns -1 when no single tile fits. Only swNone has two tiles, told apart by the behind flag;
// for the other kinds that flag is ignored, so a square picture matches tile 1 whatever it holds.
int TPictureFormatModel::SelectedTile() const {
  if (m_merged.wrapKind == kMixedValue) return -1;
  const int32_t behind = m_merged.Prop(kShapePropBehindDocument);
  for (int tile = 0; tile < kWrapTileCount; ++tile) {
    if (kTiles[tile].wrapKind != m_merged.wrapKind) continue;
    if (m_merged.wrapKind != swNone) return tile;
    if (behind == kMixedValue) return -1;
    if ((behind > 0) == kTiles[tile].behind) return tile;
  }
  return -1;
}

// A mixed kind counts as enabled, and a change then reaches each floating picture, whatever its
// own kind.
bool TPictureFormatModel::SidesEnabled() const {
  const int32_t w = m_merged.wrapKind;
  return w == swSquare || IsTightOrThrough(w) || w == kMixedValue;
}

bool TPictureFormatModel::SideDistancesEnabled() const { return SidesEnabled(); }

bool TPictureFormatModel::TopBottomDistancesEnabled() const {
  const int32_t w = m_merged.wrapKind;
  return w == swTopAndBottom || w == swSquare || w == kMixedValue;
}

bool TPictureFormatModel::PositionEnabled() const { return m_merged.anyFloating; }

// Ten times the largest natural side, so 1440 gives 14400. The limit is tested before multiplying,
// as the product could overflow.
int32_t TPictureFormatModel::MaxSize() const {
  int32_t largest = 0;
  for (const TShapeProps& p : m_props) largest = std::max({largest, p.naturalWidth, p.naturalHeight});
  return largest > INT32_MAX / 10 ? INT32_MAX : largest * 10;
}

// Inline pictures are passed over. The index goes along so that a change can reach the matching
// target, and one Merge follows all the changes.
template <typename TChange>
void TPictureFormatModel::ForFloating(TChange change) {
  for (size_t i = 0; i < m_props.size(); ++i)
    if (m_props[i].wrapKind != swInline) change(i, m_props[i]);
  Merge();
}

void TPictureFormatModel::ChooseTile(int tile) {
  if (tile < 0 || tile >= kWrapTileCount) return;
  const TTile& chosen = kTiles[tile];
  for (size_t i = 0; i < m_props.size(); ++i) {
    TShapeProps& p = m_props[i];
    // A polygon that already exists is kept, so switching between tight and through does not
    // replace it.
    if (IsTightOrThrough(chosen.wrapKind) && !p.HasWrapPolygon()) m_targets[i]->MakeWrapPolygon(p.wrapPolygon);
    if (chosen.behind) {
      p.SetProp(kShapePropBehindDocument, 1);
    } else {
      p.DeleteProp(kShapePropBehindDocument);
    }
    m_targets[i]->ApplyWrapKind(p, chosen.wrapKind);
  }
  // Inline and floating pictures take their ratio from different data, so a change of kind calls
  // for new ratios.
  ComputeRatios();
  Merge();
}

void TPictureFormatModel::SetSide(int32_t side) {
  ForFloating([side](size_t, TShapeProps& p) { p.wrapSide = side; });
}

void TPictureFormatModel::SetDistance(TPictureField field, int32_t twips) {
  const int32_t id = DistanceProp(field);
  // Distances are stored in EMU, 635 to a twip: 180 twips become 114300. The merged distances are
  // therefore EMU as well.
  ForFloating([id, twips](size_t, TShapeProps& p) { p.SetProp(id, twips * kEmuPerTwip); });
}

// An alignment outside saLeft to saRight becomes saLeft relative to the margin. Both axes share
// these numbers, so the vertical one gets saLeft too.
void TPictureFormatModel::ChooseAlignment(bool horizontal) {
  const int32_t alignId = horizontal ? kShapePropPosH : kShapePropPosV;
  const int32_t referenceId = horizontal ? kShapePropPosRelH : kShapePropPosRelV;
  ForFloating([&](size_t, TShapeProps& p) {
    const int32_t align = p.GetProp(alignId);
    // Already aligned: the choice stays as it is.
    if (align >= saLeft && align <= saRight) return;
    p.SetProp(alignId, saLeft);
    p.SetProp(referenceId, srMargin);
  });
}

void TPictureFormatModel::SetAlignment(bool horizontal, int32_t index) {
  const int32_t alignId = horizontal ? kShapePropPosH : kShapePropPosV;
  // The index counts from zero and the stored alignment from one, so index 2 is stored as 3.
  ForFloating([&](size_t, TShapeProps& p) { p.SetProp(alignId, index + 1); });
}

// Stores the reference without converting the position, so an aligned picture may move;
// SetAbsoluteReference keeps it in place instead.
void TPictureFormatModel::SetAlignmentReference(bool horizontal, int32_t reference) {
  const int32_t referenceId = horizontal ? kShapePropPosRelH : kShapePropPosRelV;
  ForFloating([&](size_t, TShapeProps& p) { p.SetProp(referenceId, reference); });
}

void TPictureFormatModel::ChooseAbsolute(bool horizontal) {
  ForFloating([&](size_t i, TShapeProps& p) { m_targets[i]->KeepInPlace(p, horizontal, srColumn); });
}

void TPictureFormatModel::SetAbsolutePosition(bool horizontal, int32_t twips) {
  ForFloating([&](size_t, TShapeProps& p) {
    if (p.IsPositionUnset()) p.position = PositionOrNatural(p);
    platform::TRect& r = p.position;
    if (horizontal) {
      // The far edge moves first, while the old near edge is still known. With left 100, right 500
      // and twips 300, right becomes 700 and left 300, so the width stays 400.
      r.right += twips - r.left;
      r.left = twips;
    } else {
      r.bottom += twips - r.top;
      r.top = twips;
    }
  });
}

void TPictureFormatModel::SetAbsoluteReference(bool horizontal, int32_t reference) {
  ForFloating([&](size_t i, TShapeProps& p) { m_targets[i]->KeepInPlace(p, horizontal, reference); });
}

// Only the rectangle changes, with its top left corner fixed. The stored scales stay as they are,
// and Merge derives the shown ones.
void TPictureFormatModel::SetFloatingSize(size_t i, TPictureField field, int32_t value) {
  TShapeProps& p = m_props[i];
  if (p.IsPositionUnset()) p.position = PositionOrNatural(p);
  platform::TRect& r = p.position;
  const bool locked = Locked(i);
  const double ratio = m_ratios[i];
  // -1 marks the side that was not given; a given size of 0 is still valid.
  int32_t width = -1, height = -1;
  switch (field) {
    case TPictureField::Width: width = value; break;
    case TPictureField::Height: height = value; break;
    case TPictureField::ScaleX: width = RoundToInt(static_cast<double>(value) * p.naturalWidth / 100); break;
    default: height = RoundToInt(static_cast<double>(value) * p.naturalHeight / 100); break;
  }
  if (width >= 0) {
    r.right = r.left + width;
    // With a ratio of 1.5, a width of 3000 gives a height of 2000.
    if (locked) r.bottom = r.top + RoundToInt(width / ratio);
  } else {
    r.bottom = r.top + height;
    if (locked) r.right = r.left + RoundToInt(height * ratio);
  }
}

void TPictureFormatModel::SetInlineSize(size_t i, TPictureField field, int32_t value) {
  TShapeProps& p = m_props[i];
  const bool locked = Locked(i);
  const double ratio = m_ratios[i];
  const double naturalWidth = p.naturalWidth, naturalHeight = p.naturalHeight;
  // Only the lower limit is applied here, so a very small width or height ends at the minimum
  // scale.
  const auto atLeast5 = [](double scale) { return std::max(kMinPictureScale, RoundToInt(scale)); };
  // Solves ratio = (naturalWidth * scaleX) / (naturalHeight * scaleY) for scaleY. For a natural
  // 2000 x 1000 with ratio 1, a scaleX of 50 gives 100.
  const auto yFromX = [&] { p.scaleY = atLeast5(naturalWidth * p.scaleX / (naturalHeight * ratio)); };
  const auto xFromY = [&] { p.scaleX = atLeast5(naturalHeight * p.scaleY * ratio / naturalWidth); };
  switch (field) {
    case TPictureField::Width:
      if (naturalWidth <= 0) return;
      // Whole percentages limit the result: 750 of a natural 2000 is 37.5, stored as 38, so the
      // merged width reads 760.
      p.scaleX = atLeast5(value * 100.0 / naturalWidth);
      if (locked) yFromX();
      break;
    case TPictureField::Height:
      if (naturalHeight <= 0) return;
      p.scaleY = atLeast5(value * 100.0 / naturalHeight);
      if (locked) xFromY();
      break;
    case TPictureField::ScaleX:
      p.scaleX = value;
      if (locked) yFromX();
      break;
    default:
      p.scaleY = value;
      if (locked) xFromY();
      break;
  }
}

void TPictureFormatModel::SetSize(TPictureField field, int32_t value) {
  // A scale out of range is ignored rather than clamped, and nothing is changed or merged.
  if ((field == TPictureField::ScaleX || field == TPictureField::ScaleY) &&
      (value < kMinPictureScale || value > kMaxPictureScale))
    return;
  if (value < 0) return;
  // Each picture gets the same value, so one scale can give different sizes when the natural sizes
  // differ.
  for (size_t i = 0; i < m_props.size(); ++i) {
    if (m_props[i].wrapKind != swInline) {
      SetFloatingSize(i, field, value);
    } else {
      SetInlineSize(i, field, value);
    }
  }
  Merge();
}

void TPictureFormatModel::SetLockAspectRatio(bool locked) {
  for (TShapeProps& p : m_props) p.SetProp(kShapePropLockAspectRatio, locked ? 1 : 0);
  // Takes the proportions as they are now: a floating picture stretched to 3000 x 1000 while
  // unlocked keeps 3.0 once locked.
  ComputeRatios();
  Merge();
}

// Floating pictures keep their stored flag, and Merge leaves it out of the shown value.
void TPictureFormatModel::SetZoomToFitPage(bool on) {
  for (TShapeProps& p : m_props)
    if (p.wrapKind == swInline) p.zoomToFitPage = on;
  Merge();
}
