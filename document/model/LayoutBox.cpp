/*
 * Returns box records to their fresh state for reuse, creates them by kind and works out how much
 * of a page its header and footer take up. Each derived Reset runs the base one first and then
 * clears its own fields; a field added to a record must be cleared here too, or a reused box
 * carries its old value.
 */
#include "document/model/LayoutBox.h"

#include <algorithm>
#include <limits>

#include "document/model/Section.h"

int16_t ClampToPixels16(int32_t pixels) {
  // 40000 becomes 32767 here, where a plain cast would wrap to a negative width.
  return static_cast<int16_t>(std::clamp<int32_t>(pixels, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

TPixelInsets ToPixelInsets(const TRect& pixels) {
  return {ClampToPixels16(pixels.left), ClampToPixels16(pixels.top), ClampToPixels16(pixels.right),
          ClampToPixels16(pixels.bottom)};
}

TBox::~TBox() = default;

void TBox::Reset() {
  // The children are plain pointers, so clearing the list releases no box.
  children.clear();
  doc = nullptr;
  flags = 0;
  story = kNoStory;
  depth = 0;
  columnIndex = kNoColumnIndex;
  parent = nullptr;
  page = nullptr;
  lines.clear();
  rect = {};
  pixelRect = {};
  heightLimit = kUnlimitedHeight;
  insets = {};
  pixelInsets = {};
  columnLineBottom = 0;
  spareSpace = 0;
  fillPos = 0;
  overshootX = overshootY = 0;
}

void TCellBox::Reset() {
  TBox::Reset();
  cellIndex = 0;
  cellRange = {};
  cellRecord = nullptr;
  mergeEnd = 0;
  row = nullptr;
  rowRange = {};
  borderPixelWidths = {};
}

void TTableBox::Reset() {
  TBox::Reset();
  tableStart = 0;
  tableRect = {};
  tablePixelRect = {};
  moveHandle = {};
  resizeHandle = {};
  headerRows = 0;
  headerHeight = 0;
  headerEnd = 0;
}

TPage::~TPage() = default;

void TPage::Reset() {
  TBox::Reset();
  pageIndex = 0;
  section = nullptr;
  headerContainer = footerContainer = nullptr;
  headerBox = footerBox = nullptr;
  nextFootnoteNumber = nextEndnoteNumber = 0;
  pendingFootnotes.reset();
  pendingEndnotes.reset();
  snapshots.clear();
  floatingShapes.clear();
  shapesPlacedThisPass.reset();
  headerFooterShapeRects.clear();
  topShift = 0;
}

int32_t TPage::GetHeaderAreaBottom() const {
  const int32_t margin = section ? section->pageSettings.marginTop : 0;
  // With a top margin of 1440, a header reaching down to 1800 gives 1800 and one ending at 900
  // gives 1440. Without a section the margin counts as 0.
  return headerBox ? std::max(margin, headerBox->rect.bottom) : margin;
}

int32_t TPage::GetFooterAreaHeight() const {
  const int32_t margin = section ? section->pageSettings.marginBottom : 0;
  // On a page ending at 15840, a footer starting at 14000 takes 1840, which wins over a margin of
  // 1440.
  return footerBox ? std::max(margin, rect.bottom - footerBox->rect.top) : margin;
}

bool TPage::HasPendingNotes() const {
  return (pendingFootnotes && !pendingFootnotes->IsEmpty()) || (pendingEndnotes && !pendingEndnotes->IsEmpty());
}

std::unique_ptr<TBox> CreateBoxOfKind(TBoxKind kind) {
  switch (kind) {
    case TBoxKind::Cell: return std::make_unique<TCellBox>();
    case TBoxKind::Table: return std::make_unique<TTableBox>();
    case TBoxKind::Page: return std::make_unique<TPage>();
    case TBoxKind::Plain: break;
  }
  return std::make_unique<TBox>();
}
