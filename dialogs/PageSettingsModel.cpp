/*
 * Holds the edited copies of the page and line-number settings and answers what the forms show,
 * without touching a control. Page measures and flags are reached through two lookups from an enum
 * value to its place in the record, so getters and setters share one mapping. Unset values are
 * reported as such to the forms, and the margin checks and corrections skip them. A page clipboard
 * shared by all instances in the run carries a whole record from one dialog to the next.
 */
#include "dialogs/PageSettingsModel.h"

#include <algorithm>
#include <utility>

#include "base/FormatProps.h"
#include "base/PaperSizes.h"

namespace {

// The page clipboard of the run; a page width of 0 means empty.
TPageSettingsRecord& PageClipboard() {
  static TPageSettingsRecord clipboard;
  return clipboard;
}

// The least text width and height the margins must leave, as the page settings keep it.
constexpr int32_t kMinTextExtent = 180;

bool IsSet(int32_t value) { return value != kUnsetProp; }

}  // namespace

TPageSettingsModel::TPageSettingsModel(const TPageSettingsRecord& record, bool hasHeadersOrFooters)
    : m_record(record), m_hasHeadersOrFooters(hasHeadersOrFooters) {
  RenewGreyStates();
}

// Called for a new or pasted record but not after SetCheck, so a setting that came in unset can go
// back to grey even after it was checked.
void TPageSettingsModel::RenewGreyStates() {
  for (int i = 0; i < kPageCheckCount; ++i) m_greyAllowed[i] = *CheckOf(static_cast<TPageCheck>(i)) == kUnsetByte;
}

int32_t* TPageSettingsModel::FieldOf(TPageField field) {
  TPageSettings& page = m_record.page;
  switch (field) {
    case TPageField::Top: return &page.marginTop;
    case TPageField::Bottom: return &page.marginBottom;
    case TPageField::Left: return &page.marginLeft;
    case TPageField::Right: return &page.marginRight;
    case TPageField::Header: return &page.headerDistance;
    case TPageField::Footer: return &page.footerDistance;
    case TPageField::Width: return &page.pageWidth;
    case TPageField::Height: return &page.pageHeight;
  }
  return &page.marginTop;
}

uint8_t* TPageSettingsModel::CheckOf(TPageCheck check) {
  TPageSettings& page = m_record.page;
  switch (check) {
    case TPageCheck::Mirror: return &page.mirrorMargins;
    case TPageCheck::OddEven: return &page.facingPages;
    case TPageCheck::FirstPage: return &page.differentFirstPage;
    case TPageCheck::SuppressEndnotes: return &page.endnotesNotHere;
  }
  return &page.mirrorMargins;
}

std::optional<int32_t> TPageSettingsModel::Field(TPageField field) const {
  const int32_t value = *const_cast<TPageSettingsModel*>(this)->FieldOf(field);
  if (!IsSet(value)) return std::nullopt;
  return value;
}

void TPageSettingsModel::SetField(TPageField field, int32_t twips) { *FieldOf(field) = twips; }

uint8_t TPageSettingsModel::Check(TPageCheck check) const { return *const_cast<TPageSettingsModel*>(this)->CheckOf(check); }

void TPageSettingsModel::SetCheck(TPageCheck check, uint8_t value) { *CheckOf(check) = value; }

const char* TPageSettingsModel::LeftCaption() const { return m_record.page.mirrorMargins == 1 ? "I&nside:" : "&Left:"; }

const char* TPageSettingsModel::RightCaption() const {
  return m_record.page.mirrorMargins == 1 ? "&Outside:" : "&Right:";
}

int TPageSettingsModel::SelectedPaper() const {
  const TPageSettings& page = m_record.page;
  // Distinct from the custom row: -1 lets the form select no paper at all when a side is unset.
  if (!IsSet(page.pageWidth) || !IsSet(page.pageHeight)) return -1;
  return FindPaperSize(page.pageWidth, page.pageHeight);
}

void TPageSettingsModel::ChoosePaper(int row) {
  if (row < 0 || row >= kCustomPaperSize) return;
  const TPaperSize& paper = PaperSizes()[static_cast<size_t>(row)];
  TPageSettings& page = m_record.page;
  if (page.orientation == kUnsetByte) page.orientation = paper.height >= paper.width ? 0 : 1;
  // For landscape the sides are exchanged: a paper of 11906 by 16838 becomes a page 16838 wide and
  // 11906 high.
  const bool exchange = page.orientation == 1;
  page.pageWidth = exchange ? paper.height : paper.width;
  page.pageHeight = exchange ? paper.width : paper.height;
}

// Turns the page by exchanging its sides, but only when they do not fit the new orientation yet:
// 11906 by 16838 set to landscape becomes 16838 by 11906, while a square page or one already wide
// keeps its size. Margins stay as they are.
void TPageSettingsModel::SetOrientation(uint8_t orientation) {
  TPageSettings& page = m_record.page;
  if (orientation == page.orientation) return;
  if (IsSet(page.pageWidth) && IsSet(page.pageHeight)) {
    const bool wide = page.pageWidth > page.pageHeight;
    const bool tall = page.pageHeight > page.pageWidth;
    if ((orientation == 1 && tall) || (orientation == 0 && wide)) std::swap(page.pageWidth, page.pageHeight);
  }
  page.orientation = orientation;
}

void TPageSettingsModel::Copy() const { PageClipboard() = m_record; }

void TPageSettingsModel::Paste() {
  if (!PasteEnabled()) return;
  m_record = PageClipboard();
  RenewGreyStates();
}

bool TPageSettingsModel::PasteEnabled() { return PageClipboard().page.pageWidth != 0; }

void TPageSettingsModel::ClearPageClipboard() { PageClipboard() = {}; }

TPageCheckResult TPageSettingsModel::CheckOnOk(const platform::TPrinterMargins& minimum) const {
  const TPageSettings& page = m_record.page;
  // A side of 12240 less margins of 6100 and 6000 leaves 140, under 180, so there is no room;
  // exactly 180 passes. One unset value skips the test, as the difference would mean nothing.
  const auto leavesNoRoom = [](int32_t side, int32_t first, int32_t second) {
    return IsSet(side) && IsSet(first) && IsSet(second) && side - first - second < kMinTextExtent;
  };
  if (leavesNoRoom(page.pageWidth, page.marginLeft, page.marginRight) ||
      leavesNoRoom(page.pageHeight, page.marginTop, page.marginBottom))
    return TPageCheckResult::NoTextRoom;
  const auto below = [](int32_t value, int32_t least) { return IsSet(value) && value < least; };
  bool outside = below(page.marginLeft, minimum.left) || below(page.marginRight, minimum.right) ||
                 below(page.marginTop, minimum.top) || below(page.marginBottom, minimum.bottom);
  // Header and footer distances are held against the top and bottom minimum, and only if the
  // document has headers or footers.
  if (m_hasHeadersOrFooters)
    outside = outside || below(page.headerDistance, minimum.top) || below(page.footerDistance, minimum.bottom);
  return outside ? TPageCheckResult::OutsidePrintableArea : TPageCheckResult::Fine;
}

// Raises just the values CheckOnOk compares, under the same unset and header rules, so the same
// minimum brings no second objection: with a minimum of 360, 200 becomes 360 and 1440 stays.
void TPageSettingsModel::RaiseToMinimum(const platform::TPrinterMargins& minimum) {
  TPageSettings& page = m_record.page;
  const auto raise = [](int32_t& value, int32_t least) {
    if (IsSet(value)) value = std::max(value, least);
  };
  raise(page.marginLeft, minimum.left);
  raise(page.marginRight, minimum.right);
  raise(page.marginTop, minimum.top);
  raise(page.marginBottom, minimum.bottom);
  if (!m_hasHeadersOrFooters) return;
  raise(page.headerDistance, minimum.top);
  raise(page.footerDistance, minimum.bottom);
}

TLineNumbersModel::TLineNumbersModel(const TLineNumbering& numbering)
    : m_numbering(numbering), m_greyAllowed(numbering.countBy == kUnsetProp) {}

uint8_t TLineNumbersModel::Enabled() const {
  if (m_numbering.countBy == kUnsetProp) return kUnsetByte;
  return m_numbering.countBy != 0 ? 1 : 0;
}

// On and off have no field of their own, as a countBy of 0 means off. Switching off therefore
// loses the count: 5 becomes 0, and switching on again gives 1.
void TLineNumbersModel::SetEnabled(uint8_t value) {
  if (value == kUnsetByte) m_numbering.countBy = kUnsetProp;
  else m_numbering.countBy = value != 0 ? 1 : 0;
}

std::optional<int32_t> TLineNumbersModel::Start() const {
  if (!IsSet(m_numbering.start)) return std::nullopt;
  return m_numbering.start;
}

std::optional<int32_t> TLineNumbersModel::Distance() const {
  if (!IsSet(m_numbering.distance)) return std::nullopt;
  return m_numbering.distance;
}

int32_t TLineNumbersModel::CountBy() const { return IsSet(m_numbering.countBy) ? std::max(m_numbering.countBy, 1) : 1; }

std::optional<uint8_t> TLineNumbersModel::Restart() const {
  if (m_numbering.restart == kUnsetByte) return std::nullopt;
  // Stored values above 2 count as 2, the last of the form's three buttons.
  return std::min<uint8_t>(m_numbering.restart, 2);
}
