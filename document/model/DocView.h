#pragma once
// The view state of a document: view mode, Print Preview, Spotlight, zoom and zoom mode, the
// resolution that turns twips into pixels, the scroll position, and the conversions and
// scrolling built on them.

#include <cstdint>
#include <optional>
#include <span>

#include "document/model/LayoutServices.h"

class TDoc;

enum class TViewMode : uint8_t { PrintLayout = 0, Draft = 1, DraftWrapped = 2 };
enum class TZoomMode : uint8_t { Fixed = 0, PageWidth = 1, TextWidth = 2, WholePage = 3, TwoPages = 4 };

constexpr int32_t kMinZoom = 10;
constexpr int32_t kMaxZoom = 500;

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

// The largest page measures over the sections that start a page.
struct TPageExtents {
  int32_t pageWidth = 0;  // twips
  int32_t textWidth = 0;
  int32_t pageHeight = 0;
  int32_t pageWidthPixels100 = 0;  // screen pixels at 100 %
  int32_t textWidthPixels100 = 0;
  int32_t pageHeightPixels100 = 0;
  int32_t pageWidthPixels = 0;  // pixels at the zoom
  int32_t textWidthPixels = 0;
  int32_t pageHeightPixels = 0;
};

// The insertion button the document window shows at a hovered table's edge.
enum class TTableHoverKind : uint8_t { None = 0, Row = 1, Column = 2 };
struct TTableHoverMark {
  TTableHoverKind kind = TTableHoverKind::None;
  TRect button;         // window pixels
  int32_t rowPar = -1;  // row: a paragraph of the row the line runs along; -1 for none
  int32_t lineEnd = 0;  // row without a row paragraph: the line's right end, window pixels
  int32_t edgeX = 0;    // column: the edge, twips from the table box's left
};

class TDocView {
 public:
  explicit TDocView(TDoc& doc);

  TViewMode ViewMode() const { return m_viewMode; }
  bool IsDraft() const { return m_viewMode != TViewMode::PrintLayout; }
  bool PrintPreview() const { return m_printPreview; }
  int32_t Zoom() const { return m_zoom; }
  TZoomMode ZoomMode() const { return m_zoomMode; }
  int32_t EffectiveZoom() const { return m_effectiveZoom; }
  int32_t PixelsPerInchX() const { return m_ppiX; }
  int32_t PixelsPerInchY() const { return m_ppiY; }
  TPoint ScrollPos() const { return m_scroll; }
  // The document's size in pixels, set by the layout when it arranges the pages.
  void SetDocumentSize(int32_t width, int32_t height);
  int32_t DocumentWidth() const { return m_docWidth; }
  int32_t DocumentHeight() const { return m_docHeight; }
  // The client rectangle of the window as last read (ArrangeControls).
  const TRect& ClientRect() const { return m_client; }
  void RefreshClientRect();
  const TPageExtents& MaxPageExtents() const { return m_extents; }

  bool spotlight = false;
  bool splitView = false;
  // The table under the mouse pointer by its first paragraph (-1 none), and its insertion button.
  int32_t hoveredTable = -1;
  TTableHoverMark tableHoverMark;
  // The heading paragraph under the mouse pointer, whose collapse mark shows (-1 none).
  int32_t hoveredPar = -1;
  // Where the anchor mark of the selected floating shapes was placed last, window pixels.
  TRect anchorMarkRect;

  // ---- Coordinates. Half up: a remainder of at least half the divisor rounds up; negative
  // values are cut toward zero.
  int32_t TwipsToPixelsX(int32_t twips) const;
  int32_t TwipsToPixelsY(int32_t twips) const;
  TRect TwipsRectToPixels(const TRect& r) const;
  // Twips scaled by percent.
  int32_t ScaledTwipsToPixelsX(int32_t twips, int32_t percent) const;
  int32_t ScaledTwipsToPixelsY(int32_t twips, int32_t percent) const;
  int32_t PixelsToTwips(int32_t pixels) const;
  int32_t ZoomScale(int32_t v) const;
  int32_t ZoomValue(int32_t v) const;
  // The (negative) font height for a size in half points, at least 3 pixels.
  int32_t FontHeightFromSize(int32_t halfPoints) const;

  // ---- Zoom and view.
  void SetZoom(int32_t zoom) { SetZoomKeepingView(zoom, std::nullopt); }
  // Sets the zoom (fitted to the window by the zoom mode) and keeps the point, or the top-left
  // position on the most visible page, where it was in the window.
  void SetZoomKeepingView(int32_t zoom, std::optional<TPoint> point);
  // Sets the zoom mode; re-applies the zoom when the mode or the fitted zoom changed.
  void SetZoomMode(TZoomMode mode);
  // The zoom for the current zoom mode, clamped to 10..500; the zoom itself without a window.
  int32_t ComputeFitZoom();
  // Recomputes the largest page measures for the zoom and resolution.
  void UpdatePageMetrics();
  void SetViewMode(TViewMode mode);
  void SetPrintPreview(bool on);
  // The window's client area changed size: text wrapped to the window is laid out again for the
  // new width, other views place their pages again.
  void FollowClientSize();
  // A view mode for a processing step (field update, index, export); leaving restores it.
  void EnterTemporaryViewMode(TViewMode mode);
  void LeaveTemporaryViewMode(bool restore);
  bool IsSpotlightOn() const { return spotlight && !m_printPreview; }
  void RequestSpotlightCentering();
  // Text is never drawn through a separate text-rendering engine here.
  bool UsesDirectWrite() const { return false; }

  // ---- Scrolling, in pixels.
  void ScrollTo(int32_t x, int32_t y);
  void ScrollToY(int32_t y) { ScrollTo(m_scroll.x, y); }
  TPoint ClampScrollPos(TPoint p) const;

 private:
  void ApplyZoom(int32_t zoom);
  void Relayout();

  TDoc& m_doc;
  TViewMode m_viewMode = TViewMode::PrintLayout;
  TViewMode m_savedViewMode = TViewMode::PrintLayout;
  bool m_printPreview = false;
  int32_t m_zoom = 100;
  TZoomMode m_zoomMode = TZoomMode::Fixed;
  int32_t m_savedZoom = 100;
  TZoomMode m_savedZoomMode = TZoomMode::Fixed;
  int32_t m_effectiveZoom = 100;
  int32_t m_ppiX = 96;
  int32_t m_ppiY = 96;
  TPoint m_scroll;
  TPoint m_previewScroll;
  TPoint m_temporaryScroll;
  TViewMode m_temporarySavedMode = TViewMode::PrintLayout;
  bool m_temporaryActive = false;
  int32_t m_docWidth = 0;
  int32_t m_docHeight = 0;
  TRect m_client;
  TPageExtents m_extents;
};

// Snaps a ruler position (twips) to the grid of the measurement unit, then to the nearest of the
// list's values and extra (unset values skipped) that is nearer than the grid. With honourAlt
// and the Alt key down the position is returned as it is.
int32_t SnapRulerPosition(int32_t x, int32_t extra, std::span<const int32_t> list, bool honourAlt);
