/*
 * Turns zoom, view mode and window size into a document's pixel scale, page extents and scroll
 * position. SetZoomKeepingView goes through ApplyZoom, which may replace the requested zoom by a
 * fitted one, then sets the resolution the twips conversions use and measures the pages with it.
 * SetViewMode, print preview and a new draft width rebuild lines and pages through Relayout, while
 * ScrollTo clamps a position and shows it. State flags pushed around these steps hold back
 * scrolling and repainting until the new layout stands, so they must be released in reverse order.
 */
#include "document/model/DocView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/FormatProps.h"
#include "base/MeasureUnits.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "document/model/DocShell.h"
#include "document/model/DocWindow.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Document.h"
#include "document/model/PageFieldUpdate.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"

namespace {

// v / d, a remainder of at least half of d rounding up; negative values cut toward zero.
int32_t DivideHalfUp(int64_t v, int64_t d) {
  if (v < 0) return static_cast<int32_t>(v / d);
  // With 96 pixels per inch, 8 twips give 768 / 1440: quotient 0, but twice the remainder is 1536,
  // so the result is 1. For -8 twips the branch above gives 0.
  return static_cast<int32_t>(v / d + (2 * (v % d) >= d ? 1 : 0));
}

// The fit margins are pixels taken off the client area before the zoom is computed, so they do not
// grow with the zoom.
constexpr int32_t kFitMarginPageWidth = 20;
constexpr int32_t kFitMarginTextWidth = 40;
constexpr int32_t kFitMarginTwoPages = 33;
constexpr int32_t kFitMarginHeight = 20;
constexpr int32_t kDraftMargin = 48;
constexpr int32_t kRulerMarkerSize = 9;
constexpr int32_t kPageTopGap = 10;       // pixels above a page fitted whole
constexpr int32_t kTextAreaScrollGap = 20;
constexpr int32_t kPagesPastVisible = 5;

}  // namespace

TDocView::TDocView(TDoc& doc) : m_doc(doc) {}

void TDocView::SetDocumentSize(int32_t width, int32_t height) {
  m_docWidth = width;
  m_docHeight = height;
}

void TDocView::RefreshClientRect() {
  // Without a window the last known client rectangle stays in force.
  if (TDocWindow* window = m_doc.Window()) m_client = window->ArrangeControls();
}

// ---- Coordinates

int32_t TDocView::TwipsToPixelsX(int32_t twips) const { return DivideHalfUp(int64_t{twips} * m_ppiX, 1440); }

int32_t TDocView::TwipsToPixelsY(int32_t twips) const { return DivideHalfUp(int64_t{twips} * m_ppiY, 1440); }

TRect TDocView::TwipsRectToPixels(const TRect& r) const {
  return {TwipsToPixelsX(r.left), TwipsToPixelsY(r.top), TwipsToPixelsX(r.right), TwipsToPixelsY(r.bottom)};
}

int32_t TDocView::ScaledTwipsToPixelsX(int32_t twips, int32_t percent) const {
  // The resolution already contains the zoom, so percent scales on top of it. Multiplying
  // everything first and dividing once by 1440 * 100 avoids rounding twice.
  return DivideHalfUp(int64_t{twips} * m_ppiX * percent, 144000);
}

int32_t TDocView::ScaledTwipsToPixelsY(int32_t twips, int32_t percent) const {
  return DivideHalfUp(int64_t{twips} * m_ppiY * percent, 144000);
}

// The vertical resolution serves both axes, which holds as long as ApplyZoom keeps the two equal.
int32_t TDocView::PixelsToTwips(int32_t pixels) const { return MulDivRound(pixels, 1440, m_ppiY); }

int32_t TDocView::ZoomScale(int32_t v) const { return m_zoom == 100 ? v : DivideHalfUp(int64_t{v} * m_zoom, 100); }

int32_t TDocView::ZoomValue(int32_t v) const {
  return m_effectiveZoom == 100 ? v : DivideHalfUp(int64_t{v} * m_effectiveZoom, 100);
}

int32_t TDocView::FontHeightFromSize(int32_t halfPoints) const {
  // An inch has 144 half points: size 24 at 96 pixels per inch gives -16. Tiny sizes stop at -3,
  // so the height never becomes 0.
  return -std::max(3, DivideHalfUp(int64_t{halfPoints} * m_ppiY, 144));
}

// ---- Zoom

void TDocView::ApplyZoom(int32_t zoom) {
  m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // In a fit mode the requested zoom gives way to the fitted one. Dialog previews keep the
  // request, and so does a document without a window.
  if (m_doc.Window() && !m_doc.Flags().Test(TDocFlag::DialogPreview)) m_zoom = ComputeFitZoom();
  m_effectiveZoom = m_zoom;
  m_ppiX = MulDivRound(ScreenDpi, m_zoom, 100);
  m_ppiY = m_ppiX;
  // Must follow the new resolution, because the zoomed page extents are converted with it: a zoom
  // of 150 on a 96 dpi screen gives 144 pixels per inch.
  UpdatePageMetrics();
}

int32_t TDocView::ComputeFitZoom() {
  if (!m_doc.Window()) return m_zoom;
  m_doc.UpdateSectionRanges();  // the page measures follow fresh section ranges
  TDocStateFlags& flags = m_doc.Flags();
  int64_t zoom = m_zoom;
  // Page sizes at 100 % do not depend on the current zoom, so the fit comes out the same whatever
  // zoom was set before.
  const int64_t pageWidth = m_extents.pageWidthPixels100;
  const int64_t pageHeight = m_extents.pageHeightPixels100;
  const int64_t textWidth = m_extents.textWidthPixels100;
  auto fitHeight = [&] {
    const int64_t height = int64_t{m_client.bottom - m_client.top} - kFitMarginHeight;
    // Height can only lower the zoom that the width gave. With a client height of 620 and a page
    // of 1056 pixels, 600 is less than 1056 at zoom 100, so the zoom drops to 56.
    if (pageHeight > 0 && height < zoom * pageHeight / 100) zoom = height * 100 / pageHeight;
    flags.Set(TDocFlag::ScrollToPageAfterFit);
  };
  if (m_viewMode == TViewMode::PrintLayout) {
    // Fitting a whole page needs the current height too. KeepClientSize skips the reading when a
    // caller such as FollowClientSize has just done it.
    if ((m_zoomMode == TZoomMode::WholePage || m_zoomMode == TZoomMode::TwoPages) && !flags.Test(TDocFlag::KeepClientSize))
      RefreshClientRect();
    const int64_t width = m_client.right - m_client.left;
    switch (m_zoomMode) {
      case TZoomMode::PageWidth:
        // A client width of 836 leaves 816 after the margin, so a page 816 pixels wide fits at
        // exactly 100.
        if (pageWidth > 0) zoom = (width - kFitMarginPageWidth) * 100 / pageWidth;
        break;
      case TZoomMode::TextWidth:
        if (textWidth > 0) zoom = (width - kFitMarginTextWidth) * 100 / textWidth;
        break;
      case TZoomMode::WholePage:
        if (pageWidth > 0) zoom = (width - kFitMarginPageWidth) * 100 / pageWidth;
        fitHeight();
        break;
      case TZoomMode::TwoPages:
        if (pageWidth > 0) zoom = (width - kFitMarginTwoPages) * 100 / (2 * pageWidth);
        fitHeight();
        break;
      case TZoomMode::Fixed:
        break;
    }
  } else if (m_zoomMode == TZoomMode::TextWidth && textWidth > 0) {
    // Outside print layout only the text width is fitted; the other modes leave the zoom
    // unchanged. This margin follows the size of the interface font.
    const int64_t margin = ScaleToUIFont(kDraftMargin + kRulerMarkerSize);
    zoom = (int64_t{m_client.right - m_client.left} - margin) * 100 / textWidth;
  }
  // A client area narrower than its margin makes the quotient negative; the clamp turns that into
  // the smallest zoom.
  return static_cast<int32_t>(std::clamp<int64_t>(zoom, kMinZoom, kMaxZoom));
}

void TDocView::UpdatePageMetrics() {
  m_doc.UpdateSectionRanges();
  TPageExtents extents;
  const std::vector<TSection*>& sections = m_doc.Sections();
  for (size_t i = 0; i < sections.size(); ++i) {
    // A section starts a page when it is the first or the one before it ends with a page break.
    if (i > 0 && sections[i - 1]->format.breakType == TSectionBreak::Continuous) continue;
    const TPageSettings& page = sections[i]->pageSettings;
    extents.pageWidth = std::max(extents.pageWidth, page.pageWidth);
    extents.textWidth = std::max(extents.textWidth, page.textWidth);
    extents.pageHeight = std::max(extents.pageHeight, page.pageHeight);
  }
  // Two sets of pixel sizes are kept: these at 100 % for fitting, and those below at the current
  // zoom. A page of 12240 twips on a 96 dpi screen is 816 pixels here and 1224 at zoom 150.
  extents.pageWidthPixels100 = MulDivRound(extents.pageWidth, ScreenDpi, 1440);
  extents.textWidthPixels100 = MulDivRound(extents.textWidth, ScreenDpi, 1440);
  extents.pageHeightPixels100 = MulDivRound(extents.pageHeight, ScreenDpi, 1440);
  extents.pageWidthPixels = TwipsToPixelsX(extents.pageWidth);
  extents.textWidthPixels = TwipsToPixelsX(extents.textWidth);
  extents.pageHeightPixels = TwipsToPixelsY(extents.pageHeight);
  m_extents = extents;
}

void TDocView::SetZoomKeepingView(int32_t zoom, std::optional<TPoint> point) {
  TDocWindow* window = m_doc.Window();
  TLayoutServices& layout = m_doc.Layout();
  TDocStateFlags& flags = m_doc.Flags();
  // The old zoom, scroll position and page origin must be read before ApplyZoom changes the scale;
  // the anchor is later found again from them.
  const int32_t oldZoom = m_effectiveZoom;
  const TPoint oldScroll = m_scroll;
  int32_t page = 0;
  TPoint pageOrigin;
  TPoint anchor = point.value_or(m_scroll);  // in document pixels
  if (window) {
    page = layout.MostVisiblePage(m_doc);
    if (const std::optional<TRect> rect = layout.GetPageRect(m_doc, page)) pageOrigin = {rect->left, rect->top};
  }
  // What must stay in view, relative to the page at 100 %.
  const TPoint relative{MulDivRound(anchor.x - pageOrigin.x, 100, oldZoom), MulDivRound(anchor.y - pageOrigin.y, 100, oldZoom)};

  ApplyZoom(zoom);
  if (flags.Test(TDocFlag::NoWindow) || !window) return;

  window->UpdateRulers();
  {
    // Scrolling inside this block only stores positions, so that the window is repainted once at
    // the end and not at each intermediate position.
    TFlagGuard recordOnly(flags, TDocFlag::ScrollRecordsOnly);
    // Wrapped draft lines have to be broken again when the zoom changes. Otherwise it is enough to
    // arrange the pages anew.
    if (m_viewMode == TViewMode::DraftWrapped && m_effectiveZoom != oldZoom) {
      Relayout();
      layout.ScrollToCaret(m_doc, TScrollMode::Default);
    } else {
      layout.ArrangePages(m_doc);
    }
    TPoint newOrigin;
    if (const std::optional<TRect> rect = layout.GetPageRect(m_doc, page)) newOrigin = {rect->left, rect->top};
    const TPoint moved{newOrigin.x + MulDivRound(relative.x, m_effectiveZoom, 100),
                       newOrigin.y + MulDivRound(relative.y, m_effectiveZoom, 100)};
    if (point) {
      // The given point keeps its place in the window. Going from 100 to 200 with the page top
      // moving from 100 to 200, a point at 1100 moves to 2200; it was 100 below the scroll
      // position 1000, so the new position is 2100.
      ScrollTo(moved.x - (point->x - oldScroll.x), moved.y - (point->y - oldScroll.y));
    } else if (flags.Test(TDocFlag::ScrollToPageAfterFit)) {
      // A fit to the whole page shows the page from its top instead of keeping the old anchor. The
      // request is used up here, so the next zoom keeps its view again.
      ScrollTo(m_scroll.x, newOrigin.y - kPageTopGap);
      flags.Clear(TDocFlag::ScrollToPageAfterFit);
    } else {
      ScrollTo(moved.x, moved.y);
    }
  }
  // Only the active document's preview records its zoom as the setting the next preview starts
  // with.
  if (m_printPreview && DocShell().ActiveDocument() == &m_doc) {
    PreviewOptions().zoom = m_zoom;
    PreviewOptions().zoomKind = static_cast<int32_t>(m_zoomMode);
  }
  if (flags.Test(TDocFlag::UpdateRulersAfterScroll)) window->UpdateRulers();
  RequestSpotlightCentering();
  if (!flags.Test(TDocFlag::NoRepaint)) window->RepaintAll();
}

void TDocView::SetZoomMode(TZoomMode mode) {
  const TZoomMode oldMode = m_zoomMode;
  m_zoomMode = mode;
  // Choosing the same mode again does work only if the fit now gives another zoom, for instance
  // after the window changed its size.
  if (mode == oldMode && ComputeFitZoom() == m_zoom) return;
  SetZoom(m_zoom);
}

void TDocView::Relayout() {
  TLayoutServices& layout = m_doc.Layout();
  layout.ClearAllParLines(m_doc);
  layout.ClearPages(m_doc);
  // Paginates from the first page to five pages past the last visible one, not the whole document,
  // which keeps mode and size changes quick on long texts.
  layout.Paginate(m_doc, 0, layout.LastVisiblePage(m_doc) + kPagesPastVisible);
  layout.ArrangePages(m_doc);
  layout.Paint(m_doc, nullptr);
}

void TDocView::FollowClientSize() {
  const int32_t oldWidth = m_client.Width();
  RefreshClientRect();
  // Wrapped lines depend only on the client width, so a change of height alone, like any change in
  // the other modes or in preview, is handled as a zoom refresh.
  if (m_viewMode != TViewMode::DraftWrapped || m_printPreview || m_client.Width() == oldWidth) {
    TFlagGuard keepSize(m_doc.Flags(), TDocFlag::KeepClientSize);
    SetZoom(m_zoom);
    return;
  }
  // Lines wrapped to the old width are no good any more; the caret finds its new line.
  TDocStateFlags& flags = m_doc.Flags();
  flags.Clear(TDocFlag::DraftLayoutFixed);
  TFlagGuard keepSize(flags, TDocFlag::KeepClientSize);
  {
    TFlagGuard recordOnly(flags, TDocFlag::ScrollRecordsOnly);
    Relayout();
  }
  TLayoutServices& layout = m_doc.Layout();
  TTextPos caret = m_doc.caret;
  // Works on a copy of the caret, whose place in the new lines is looked up before it is set
  // again.
  layout.LocatePosition(m_doc, caret);
  layout.SetCaretPos(m_doc, caret, 0);
  if (TDocWindow* window = m_doc.Window(); window && !flags.Test(TDocFlag::NoRepaint)) window->RepaintAll();
}

void TDocView::SetViewMode(TViewMode mode) {
  if (mode == m_viewMode) return;
  m_viewMode = mode;
  TDocumentOptions& options = DocumentOptions();
  const bool plainText = m_doc.fileFormat == TDocFormat::PlainText;
  // Plain text and the other formats remember their default view mode separately, each only if its
  // option asks for it.
  if (plainText && options.rememberTextViewMode) options.defaultTextViewMode = static_cast<uint8_t>(mode);
  if (!plainText && options.rememberViewMode) options.defaultViewMode = static_cast<uint8_t>(mode);
  TDocStateFlags& flags = m_doc.Flags();
  if (TDocWindow* window = m_doc.Window()) {
    TFlagGuard quiet(flags, {TDocFlag::ScrollRecordsOnly, TDocFlag::KeepClientSize, TDocFlag::NoRepaint});
    window->UpdateLayout();
  }
  {
    TFlagGuard keepEditing(flags, TDocFlag::KeepHeaderFooterEditing);
    Relayout();
  }
  ShellServices().InvalidateUserInterface();
}

void TDocView::SetPrintPreview(bool on) {
  if (on == m_printPreview) return;
  splitView = false;
  TDocStateFlags& flags = m_doc.Flags();
  // The guards are optionals so that they can end before the function does. They share one flag
  // stack, so noRepaint, pushed last, must be reset first.
  std::optional<TFlagGuard> recordsOnly(std::in_place, flags, TDocFlag::ScrollRecordsOnly);
  std::optional<TFlagGuard> noRepaint(std::in_place, flags, TDocFlag::NoRepaint);
  m_printPreview = on;
  if (on) {
    // These values must be saved before SetZoom and the mode switch below overwrite them; leaving
    // the preview restores them.
    m_savedViewMode = m_viewMode;
    m_previewScroll = m_scroll;
    m_savedZoom = m_zoom;
    m_savedZoomMode = m_zoomMode;
    const TPreviewOptions& preview = PreviewOptions();
    // The stored kind is a plain number, so it is brought into the range of the modes before the
    // cast.
    m_zoomMode = static_cast<TZoomMode>(std::clamp(preview.zoomKind, 0, static_cast<int32_t>(TZoomMode::TwoPages)));
    SetZoom(preview.zoom);
    if (m_viewMode != TViewMode::PrintLayout) {
      m_viewMode = TViewMode::PrintLayout;
      Relayout();
    }
  } else {
    // The mode comes back before the zoom, because SetZoom fits the zoom to whatever mode is set
    // at that moment.
    m_zoomMode = m_savedZoomMode;
    flags.Clear(TDocFlag::DraftLayoutFixed);
    SetZoom(m_savedZoom);
    if (m_savedViewMode != m_viewMode) {
      m_viewMode = m_savedViewMode;
      Relayout();
    }
  }
  noRepaint.reset();
  RefreshClientRect();
  m_doc.Layout().ArrangePages(m_doc);
  if (on) {
    UpdateFieldsForPrintPreview(m_doc);
  } else {
    // Still under the recordsOnly guard: the old position is only stored, and the final repaint
    // shows it.
    ScrollTo(m_previewScroll.x, m_previewScroll.y);
  }
  ShellServices().InvalidateUserInterface();
  recordsOnly.reset();
  if (TDocWindow* window = m_doc.Window()) window->RepaintAll();
}

// Pushes six flag entries that LeaveTemporaryViewMode pops as four and then two, so code in
// between must leave the stack as it found it. There is one saved mode and scroll position, so
// calls must not nest. Lines and pages are cleared but not rebuilt; that is left to the caller.
void TDocView::EnterTemporaryViewMode(TViewMode mode) {
  TDocStateFlags& flags = m_doc.Flags();
  m_temporarySavedMode = m_viewMode;
  m_temporaryScroll = m_scroll;
  flags.Push(TDocFlag::KeepClientSize, TDocFlag::NoScrollBarUpdate);
  m_viewMode = mode;
  flags.Push(TDocFlag::ScrollRecordsOnly, TDocFlag::KeepClientSize);
  flags.Push(TDocFlag::NoRepaint);
  flags.PushCleared(TDocFlag::UpdateRulersAfterScroll);
  m_doc.Layout().ClearAllParLines(m_doc);
  m_doc.Layout().ClearPages(m_doc);
  m_temporaryActive = true;
}

void TDocView::LeaveTemporaryViewMode(bool restore) {
  if (!m_temporaryActive) return;
  TLayoutServices& layout = m_doc.Layout();
  if (restore) {
    m_viewMode = m_temporarySavedMode;
    layout.ClearAllParLines(m_doc);
    layout.ClearPages(m_doc);
  }
  // Takes off the four entries pushed last. KeepClientSize and NoScrollBarUpdate from the first
  // push stay set while the pages are rebuilt.
  m_doc.Flags().Pop(4);
  // When a repagination is already pending, neither the scroll position nor the pages are restored
  // here.
  if (restore && m_doc.CurrentPostActions().firstPageToRepaginate == kNoPage) {
    m_scroll = m_temporaryScroll;
    layout.Paginate(m_doc, 0, INT32_MAX);
    layout.LocatePosition(m_doc, m_doc.caret);
  }
  m_doc.Flags().Pop(2);
  m_temporaryActive = false;
}

void TDocView::RequestSpotlightCentering() {
  if (IsSpotlightOn() && DocumentOptions().centerSpotlight) m_doc.Flags().Set(TDocFlag::SpotlightCentering);
}

// ---- Scrolling

TPoint TDocView::ClampScrollPos(TPoint p) const {
  if (m_doc.Flags().Test(TDocFlag::NoScrollClamp)) return p;
  const int32_t clientWidth = m_client.right - m_client.left;
  const int32_t clientHeight = m_client.bottom - m_client.top;
  std::optional<int32_t> textLeft;
  // The caret's page may not exist at the moment, so its number is checked before the layout is
  // asked for that page's text area.
  const int32_t caretPage = m_doc.caret.page;
  if (m_viewMode == TViewMode::PrintLayout && m_zoomMode == TZoomMode::TextWidth && caretPage >= 0 &&
      caretPage < static_cast<int32_t>(m_doc.Pages().size()))
    textLeft = m_doc.Layout().TextAreaLeft(m_doc, caretPage);
  if (textLeft) {
    // When the text width is fitted, the requested x is ignored: the view stays 20 pixels left of
    // the text.
    p.x = *textLeft - kTextAreaScrollGap;
  } else {
    if (p.x < 0) p.x = 0;
    if (p.x > m_docWidth - clientWidth) p.x = m_docWidth - clientWidth;
  }
  if (p.y < 0) p.y = 0;
  // A document 3000 pixels high in a client area of 800 scrolls to 2200 at most.
  if (p.y > m_docHeight - clientHeight) p.y = m_docHeight - clientHeight;
  return p;
}

void TDocView::ScrollTo(int32_t x, int32_t y) {
  const TPoint p = ClampScrollPos({x, y});
  TDocWindow* window = m_doc.Window();
  if (p != m_scroll) {
    const int32_t dx = p.x - m_scroll.x;
    const int32_t dy = p.y - m_scroll.y;
    const int64_t clientWidth = m_client.right - m_client.left;
    const int64_t clientHeight = m_client.bottom - m_client.top;
    // Moving the shown contents pays only while most of them stay in the window.
    const bool oneAxis = (dx == 0) != (dy == 0);
    // The limit is 17/20 of the client size: in a window 800 pixels high, a move of up to 680
    // shifts the contents and a longer one repaints everything.
    const bool near = dx != 0 ? int64_t{std::abs(dx)} * 20 <= clientWidth * 17 : int64_t{std::abs(dy)} * 20 <= clientHeight * 17;
    if (!window || m_doc.Flags().Test(TDocFlag::ScrollRecordsOnly)) {
      m_scroll = p;
    } else if (oneAxis && near && !IsSpotlightOn() && !splitView) {
      // The caret is hidden first, or its image would be moved along with the contents. The
      // contents move against the scroll direction, hence the negative distances.
      window->HideCaret();
      window->ScrollContents(-dx, -dy);
      // The new position must be stored before UpdateNow, since the uncovered strip is painted
      // from it.
      m_scroll = p;
      window->UpdateNow();
    } else {
      m_scroll = p;
      window->RepaintAll();
    }
    ShellServices().InvalidateUserInterface();
  }
  if (window) {
    // Runs even when the position did not change, so the scroll bars also follow a new document or
    // client size.
    window->SetScrollBarPositions(m_scroll.x, m_scroll.y);
    if (m_doc.Flags().Test(TDocFlag::UpdateRulersAfterScroll)) window->UpdateRulers();
  }
  DocShell().DocumentScrolled(m_doc);
}

// ---- Ruler snapping

int32_t SnapRulerPosition(int32_t x, int32_t extra, std::span<const int32_t> list, bool honourAlt) {
  if (honourAlt && IsKeyDown(platform::TInputKey::Alt)) return x;
  // Half a subdivision of the unit's ruler, in twips.
  double step = 90;
  switch (MeasurementUnit()) {
    case TMeasureUnit::Centimeters: step = 1440.0 / 2.54 / 8; break;
    case TMeasureUnit::Inches: step = 1440.0 / 16; break;
    case TMeasureUnit::Points: step = 60; break;
    case TMeasureUnit::Picas: step = 120; break;
    case TMeasureUnit::Millimeters: step = 1440.0 / 25.4; break;
  }
  // In inches the step is 90 twips: x = 1000 is 11.1 steps, rounds to 11 and gives 990.
  const int32_t grid = static_cast<int32_t>(std::lround(std::round(x / step) * step));
  // Going to the unit and back makes the result a value the unit itself can express.
  int32_t result = UnitsToTwips(TwipsToUnits(grid));
  // Listed positions closer than this beat the grid even if the grid is nearer: for x = 1000, a
  // listed 1050 wins over 990.
  int32_t tolerance = std::max(96, std::abs(x - grid));
  auto compete = [&](int32_t value) {
    if (value == kUnsetProp) return;
    const int32_t distance = std::abs(value - x);
    if (distance >= tolerance) return;
    tolerance = distance;
    result = value;
  };
  for (int32_t value : list) compete(value);
  // Comes last and must be strictly nearer, so at equal distance a position from the list is kept.
  compete(extra);
  return result;
}
