#pragma once
// TShape: a picture or shape placed in a document, inline as an object character (token 27) or
// floating behind a shape anchor and placed on its page by alignment and reference. It owns its
// picture and property list, keeps where it is anchored and where the layout placed it, and
// answers the geometry questions of wrapping, sizing and dragging.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/HandleTable.h"
#include "document/model/ShapeProps.h"
#include "platform/Geometry.h"

class TDoc;
class TDocGraphic;
class TField;
class TPar;
struct TBox;
struct TLine;
struct TPage;

// Sizing handles by number (1 top-left .. 8 bottom-right) as bits of a handle mask.
constexpr uint16_t kCornerHandles = 330;      // 1, 3, 6, 8
constexpr uint16_t kTopBottomHandles = 0x84;  // 2, 7
constexpr uint16_t kSideHandles = 0x30;       // 4, 5
// The edges a handle drags.
constexpr bool HandleMovesLeft(int handle) { return handle == 1 || handle == 4 || handle == 6; }
constexpr bool HandleMovesRight(int handle) { return handle == 3 || handle == 5 || handle == 8; }
constexpr bool HandleMovesTop(int handle) { return handle >= 1 && handle <= 3; }
constexpr bool HandleMovesBottom(int handle) { return handle >= 6 && handle <= 8; }
constexpr bool IsCornerHandle(int handle) { return handle == 1 || handle == 3 || handle == 6 || handle == 8; }
// A resized floating shape keeps at least this many twips each way.
constexpr int32_t kMinResizedTwips = 72;

class TShape {
 public:
  // A picture frame (shape type 75) at 100 % with an unplaced position and an empty picture.
  explicit TShape(TDoc* doc = nullptr);
  ~TShape();
  TShape(const TShape&) = delete;
  TShape& operator=(const TShape&) = delete;

  THandle Handle() const { return m_handle; }
  TDoc* Doc() const { return m_doc; }
  void SetDoc(TDoc* doc) { m_doc = doc; }
  TShapeProps& Props() { return m_props; }
  const TShapeProps& Props() const { return m_props; }
  bool IsFloating() const { return m_props.wrapKind != swInline; }
  // A horizontal rule: the list holds "pctHR", "dxHeightHR" or "dxWidthHR", or "fHorizRule" > 0.
  bool IsHorizontalRule() const;
  // The natural size in screen pixels, each side at most 4000.
  void GetNaturalPixelSize(int32_t& width, int32_t& height) const;
  // Horizontal and vertical scale in percent (the zoom-to-fit scale while zoom to fit is set).
  void GetScale(int32_t& x, int32_t& y) const;
  // Scales the picture down to fit width x height twips (never above 100 %) when forced or when
  // the fit-large-pictures option is on; a picture without a natural size keeps its scale.
  void ShrinkToFit(int32_t width, int32_t height, bool force);
  // The picture becomes a 1 x 1 PNG of "fillColor" (how horizontal rules are drawn).
  bool MakeFillColorPicture();

  // The shape's picture; a new shape's has no kind yet.
  TDocGraphic& Graphic() { return *m_graphic; }
  const TDocGraphic& Graphic() const { return *m_graphic; }
  // Puts another picture of this shape in place and gives back the one it held.
  std::unique_ptr<TDocGraphic> SwapGraphic(std::unique_ptr<TDocGraphic> graphic);

  // ---- Anchoring.
  // The paragraph and character index of the shape's anchor (its object character or its
  // anchor's start), recorded when the paragraph is normalised.
  TPar* AnchorPar() const { return m_anchorPar; }
  int32_t AnchorChar() const { return m_anchorChar; }
  void SetAnchorPosition(TPar* par, int32_t character);
  // The floating-shape anchor; null for an inline shape.
  TField* AnchorObject() const { return m_anchorObject; }
  void SetAnchorObject(TField* anchor) { m_anchorObject = anchor; }
  // The anchor paragraph's index in the document; -1 when it has none.
  int32_t AnchorParIndex() const;
  // The anchor paragraph has a placed line that holds the anchor character.
  bool IsAnchorPlaced() const;
  // The placed rectangle in pixels at the document's zoom, relative to its page.
  platform::TRect GetPixelRect() const;
  // That line, paginating further while it is not placed; null when pagination ends first.
  TLine* GetAnchorLine();

  // Removed: its text is out of the document (in the undo history); it is neither laid out nor
  // painted.
  bool IsRemoved() const { return (m_flags & kRemovedFlag) != 0; }
  void SetRemoved(bool removed) { SetFlag(kRemovedFlag, removed); }
  // The wrap region is up to date; cleared whenever the placed rectangle or polygon changes.
  bool IsWrapRegionValid() const { return (m_flags & kWrapRegionValidFlag) != 0; }
  void InvalidateWrapRegion() { SetFlag(kWrapRegionValidFlag, false); }

  // ---- Wrapping. 
  // The wrap kind, square for every kind but top-and-bottom in the Draft views.
  int32_t GetEffectiveWrapKind() const;
  bool IsBehindText() const;
  // The placed rectangle widened to every point of the own wrap polygon.
  platform::TRect GetWrapBounds() const;
  // The rectangle widened by the wrap distances and opened to the box's side(s) the text may
  // not use; boxExtent is the width of the box that holds the lines.
  platform::TRect GetTextExclusionRect(platform::TRect rect, int32_t boxExtent) const;
  // The rectangles text avoids for tight and through wrapping, in units of 8 twips relative to
  // the placed rectangle; made once per placement.
  const std::vector<platform::TRect>& GetWrapRegion();
  // Moves the placed rectangle down when the shape sits in no box and follows its paragraph.
  void ShiftWithParagraph(int32_t dy);

  // ---- Sizing.
  // The rectangle in twips while handle (1..8) is dragged from startPixels to a new pixel size;
  // a corner keeps the proportions of a shape with "fLockAspectRatio"; 72 twips at least.
  platform::TRect CalcResizedRect(int handle, const platform::TRect& startPixels, int32_t newWidth,
                                  int32_t newHeight) const;

  // ---- Layout state.
  uint8_t placementKind = 0;  // 3: placed while a header or footer is edited
  int32_t anchorLineStart = 0;
  TPage* page = nullptr;
  TBox* holdingBox = nullptr;
  int32_t notedPar = 0;
  platform::TRect placedRect;     // twips, in its page box
  platform::TRect requestedRect;  // a new place asked for by the window; empty when none
  uint8_t resolvedHorizontalAlign = 0;  // the alignment chosen in the Draft views
  // Painting: the anchor paragraph lay in the selection, and the shape was drawn with the
  // selection band inside its frame, at the last paint of its page.
  bool anchorSelected = false;
  bool drawnWithBand = false;

 private:
  void SetFlag(uint8_t flag, bool on) { m_flags = static_cast<uint8_t>(on ? (m_flags | flag) : (m_flags & ~flag)); }

  TDoc* m_doc;
  TShapeProps m_props;
  std::unique_ptr<TDocGraphic> m_graphic;
  TPar* m_anchorPar = nullptr;
  int32_t m_anchorChar = 0;
  TField* m_anchorObject = nullptr;
  static constexpr uint8_t kRemovedFlag = 0x04;
  static constexpr uint8_t kWrapRegionValidFlag = 0x08;
  uint8_t m_flags = 0;
  std::vector<platform::TRect> m_wrapRegion;
  THandle m_handle;
};

// A new shape of the document with a copy of the properties and its own temporary copy of the
// source's picture file; null when that file cannot be copied.
TShape* CloneShape(TDoc& doc, TShape& source);

// The shapes of the run by handle.
THandleTable<TShape>& ShapeHandles();

// A wrap point the user drags in the document window: it replaces point index, or for a
// negative index is inserted as a new point -index; pos is in window pixels.
struct TWrapPointDrag {
  bool active = false;
  int32_t index = 0;
  platform::TPoint pos;
};

// The wrap polygon of a shape with tight or through wrapping whose anchor is placed, in window
// pixels on its page, the dragged point applied and the first point repeated at the end to close
// the outline; empty for other shapes.
std::vector<platform::TPoint> GetShapeWrapPolygon(const TShape& shape, const TWrapPointDrag& drag);

// The sizing handles a selected shape of that pixel rectangle shows: none while its wrap points
// are edited, the corners always, the middles of sides long enough for three handles.
uint16_t GetShapeHandleMask(const platform::TRect& pixelRect, int32_t handleSize, bool editingWrapPoints);
