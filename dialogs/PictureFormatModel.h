#pragma once
// The rules of the "Picture" dialog (TShpFormatForm) apart from its widgets: the merged values
// of the selected pictures (mixed where they differ), and each change applied to every
// picture's property copy. What it needs of a picture beyond its copy (format, file size,
// tracing a wrap polygon, keeping it in place when its frame changes) comes through
// TPictureFormatTarget, so tests drive it without a laid-out document.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/model/ShapeProps.h"

class TShape;

// A value that differs between the pictures.
constexpr int32_t kMixedValue = -1;
constexpr uint8_t kMixedZoom = 255;
constexpr int kWrapTileCount = 7;
constexpr int32_t kMinPictureScale = 5;
constexpr int32_t kMaxPictureScale = 1000;
constexpr int32_t kEmuPerTwip = 635;

class TPictureFormatTarget {
 public:
  virtual ~TPictureFormatTarget() = default;
  // 0 metafile, 1 PNG, 2 JPEG, 3 SVG.
  virtual int Kind() const = 0;
  virtual uint64_t FileSize() const = 0;
  // The size in pixels of a PNG or JPEG picture; none for other kinds or when it cannot be read.
  virtual std::optional<std::pair<int32_t, int32_t>> PixelSize() = 0;
  virtual void MakeWrapPolygon(TMemory& polygon) = 0;
  // Sets the wrap kind, turning an in-line copy floating or back.
  virtual void ApplyWrapKind(TShapeProps& props, int32_t wrapKind) = 0;
  // Gives the copy the horizontal (or vertical) reference and an absolute position that keeps
  // the picture where it shows on its page.
  virtual void KeepInPlace(TShapeProps& props, bool horizontal, int32_t reference) = 0;
};

// A picture of a document as the dialog sees it.
std::unique_ptr<TPictureFormatTarget> MakePictureFormatTarget(TShape& shape);

struct TPictureMerged {
  int32_t wrapKind = swInline;  // kMixedValue when mixed
  int32_t wrapSide = 0;
  std::vector<std::pair<int32_t, int32_t>> props;  // the dialog's named properties, kMixedValue when mixed
  int32_t left = 0, top = 0;
  int32_t width = 0, height = 0;  // twips
  int32_t scaleX = 100, scaleY = 100;
  uint8_t zoomToFit = 0;  // kMixedZoom when mixed
  bool anyInline = false;
  bool anyFloating = false;

  int32_t Prop(int32_t id) const;
};

enum class TPictureField : uint8_t {
  DistTop, DistLeft, DistRight, DistBottom, Width, Height, ScaleX, ScaleY
};

class TPictureFormatModel {
 public:
  // One target per property copy, in the same order.
  TPictureFormatModel(std::vector<std::unique_ptr<TPictureFormatTarget>> targets, std::vector<TShapeProps>& props);

  const TPictureMerged& Merged() const { return m_merged; }
  // The tile that shows the merged wrapping; -1 when none does.
  int SelectedTile() const;
  bool SidesEnabled() const;
  bool SideDistancesEnabled() const;  // left and right
  bool TopBottomDistancesEnabled() const;
  bool PositionEnabled() const;
  // The largest width or height the size fields take (1000 % of the largest natural size).
  int32_t MaxSize() const;
  // "Graphic format: ...\r\rGraphic file size: ... bytes\r\r[Original size in pixels: w x h]".
  std::string InfoText() const;

  // ---- Changes, applied to every picture's copy; the merged values follow.
  void ChooseTile(int tile);
  void SetSide(int32_t side);
  void SetDistance(TPictureField field, int32_t twips);
  // horizontal: "&Alignment" / "A&bsolute position" and their boxes; else the vertical group.
  void ChooseAlignment(bool horizontal);
  void SetAlignment(bool horizontal, int32_t index);
  void SetAlignmentReference(bool horizontal, int32_t reference);
  void ChooseAbsolute(bool horizontal);
  void SetAbsolutePosition(bool horizontal, int32_t twips);
  void SetAbsoluteReference(bool horizontal, int32_t reference);
  void SetSize(TPictureField field, int32_t value);
  void SetLockAspectRatio(bool locked);
  void SetZoomToFitPage(bool on);

 private:
  void ComputeRatios();
  void Merge();
  bool Locked(size_t i) const;
  void SetFloatingSize(size_t i, TPictureField field, int32_t value);
  void SetInlineSize(size_t i, TPictureField field, int32_t value);
  template <typename TChange>
  void ForFloating(TChange change);

  std::vector<std::unique_ptr<TPictureFormatTarget>> m_targets;
  std::vector<TShapeProps>& m_props;
  std::vector<double> m_ratios;
  TPictureMerged m_merged;
  std::string m_info;
};
