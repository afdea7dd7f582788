/*
 * Does the page and column arithmetic of sections, in twips, and resets and copies their settings.
 * Column geometry comes from one free function that either splits the text width equally or reads
 * the per-column records. Writing explicit widths relies on that function, while fitting to the
 * page scales the records directly. A section stays registered in the shared handle table for as
 * long as it lives, and it measures its columns against the page section of its first paragraph,
 * which need not be itself.
 */
#include "document/model/Section.h"

#include <algorithm>
#include <cmath>

#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TextRange.h"

void InitPageSettings(TPageSettings& settings) {
  settings = TPageSettings{};
  settings.pageWidth = 12240;
  settings.pageHeight = 15840;
  settings.marginLeft = settings.marginRight = settings.marginTop = settings.marginBottom = 1440;
  settings.headerDistance = settings.footerDistance = 720;
  // Must agree with the values above: 12240 - 2 * 1440 = 9360.
  settings.textWidth = 9360;
}

const TSectionFormat& DefaultSectionFormat() {
  static const TSectionFormat format;
  return format;
}

TSection::TSection(TDoc& owner) : m_owner(owner), m_handle(SectionHandles().Register(this)) {}

TSection::~TSection() { SectionHandles().Unregister(m_handle); }

void TSection::SetDefaults() {
  format = DefaultSectionFormat();
  InitPageSettings(pageSettings);
  pageNumberFormat = 0;
  pageNumberStart = -1;
  footnotes = TNoteOptions{.placement = 1, .numberFormat = 0, .startNumber = 1, .restart = 0};
  endnotes = TNoteOptions{.placement = 3, .numberFormat = 2, .startNumber = 1, .restart = 0};
  lineNumbering = TLineNumbering{};
}

void TSection::Assign(const TSection& other) {
  format = other.format;
  pageSettings = other.pageSettings;
  pageNumberFormat = other.pageNumberFormat;
  pageNumberStart = other.pageNumberStart;
  footnotes = other.footnotes;
  endnotes = other.endnotes;
  lineNumbering = other.lineNumbering;
}

void ClearPageParams(TPageSettings& settings) {
  for (int32_t* measure : {&settings.pageWidth, &settings.pageHeight, &settings.marginLeft, &settings.marginRight,
                           &settings.marginTop, &settings.marginBottom, &settings.headerDistance,
                           &settings.footerDistance, &settings.textWidth})
    *measure = kUnsetProp;
  for (uint8_t* flag : {&settings.orientation, &settings.mirrorMargins, &settings.facingPages,
                        &settings.differentFirstPage, &settings.endnotesNotHere})
    *flag = kUnsetByte;
}

void ClampPageSettings(TPageSettings& settings) {
  constexpr int32_t kMinPage = 1440;
  constexpr int32_t kMaxPage = 31680;
  constexpr int32_t kMinText = 180;
  // The page size is clamped first because the margin limits derive from it; the 1440 minimum
  // keeps each upper limit at or above zero, as std::clamp requires.
  settings.pageWidth = std::clamp(settings.pageWidth, kMinPage, kMaxPage);
  settings.pageHeight = std::clamp(settings.pageHeight, kMinPage, kMaxPage);
  settings.marginLeft = std::clamp(settings.marginLeft, 0, settings.pageWidth - kMinText);
  // The left margin wins over the right: on a page 1440 wide with a left margin of 1000, the right
  // one gets at most 1440 - 180 - 1000 = 260.
  settings.marginRight = std::clamp(settings.marginRight, 0, settings.pageWidth - kMinText - settings.marginLeft);
  settings.marginTop = std::clamp(settings.marginTop, 0, settings.pageHeight - kMinText);
  settings.marginBottom = std::clamp(settings.marginBottom, 0, settings.pageHeight - kMinText - settings.marginTop);
  const auto maxDistance = static_cast<int32_t>(std::lround(settings.pageHeight * 40 / 100.0));
  settings.headerDistance = std::clamp(settings.headerDistance, 0, maxDistance);
  settings.footerDistance = std::clamp(settings.footerDistance, 0, maxDistance);
}

TColumnBounds GetColumnBounds(const TSectionFormat& format, const TPageSettings& settings, int32_t n) {
  // A count below 1 comes from damaged files; one column has no gap to divide.
  const int32_t count = std::max(format.columnCount, 1);
  const bool last = n >= count - 1;
  TColumnBounds bounds;
  if (format.equalWidth) {
    // All gaps together take at most 70 % of the text width. With 9360 and three columns the limit
    // is 6552 / 2 = 3276, so a gap of 720 stays and each column is (9360 - 1440) / 3 = 2640 wide.
    const int32_t gap = count <= 1 ? 0 : std::min(format.columnGap, settings.textWidth * 7 / 10 / (count - 1));
    bounds.gap = gap;
    bounds.width = std::max(0, (settings.textWidth - gap * (count - 1)) / count);
    bounds.x = n * (gap + bounds.width);
    // Neighbours meet in the middle of their gap: in that example column 1 starts at 3360 and
    // spans 3000 to 6360, where column 2's span begins.
    bounds.left = n > 0 ? bounds.x - gap / 2 : bounds.x;
    bounds.right = bounds.x + bounds.width + (last ? 0 : gap / 2);
    return bounds;
  }
  // A column without a record counts as zero wide with no space after it, so fewer records than
  // columns cannot cause a read past the end.
  const auto column = [&format](int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(format.columns.size()) ? format.columns[i] : TColumnFormat{};
  };
  for (int32_t i = 0; i < n; ++i) bounds.x += column(i).width + column(i).spaceAfter;
  bounds.width = column(n).width;
  bounds.gap = column(n).spaceAfter;
  bounds.left = n > 0 ? bounds.x - column(n - 1).spaceAfter / 2 : bounds.x;
  bounds.right = bounds.x + bounds.width + (last ? 0 : bounds.gap / 2);
  return bounds;
}

void MakeColumnWidthsExplicit(TSectionFormat& format, const TPageSettings& settings) {
  constexpr int32_t kMaxColumns = 64;  // what the column settings offer; more comes from damaged files
  if (format.columnCount < 2 || format.columnCount > kMaxColumns) return;
  const uint8_t equalWidth = format.equalWidth;
  // Switched on for the loop so that GetColumnBounds computes the equal split instead of reading
  // the records being filled; the caller's value is put back afterwards.
  format.equalWidth = 1;
  format.columns.resize(static_cast<size_t>(format.columnCount));
  for (int32_t n = 0; n < format.columnCount; ++n) {
    const TColumnBounds bounds = GetColumnBounds(format, settings, n);
    format.columns[static_cast<size_t>(n)].width = bounds.width;
    format.columns[static_cast<size_t>(n)].spaceAfter = n + 1 < format.columnCount ? bounds.gap : 0;
  }
  format.equalWidth = equalWidth;
}

void FitColumnWidthsToPage(TSectionFormat& format, const TPageSettings& settings) {
  // Only records that belong to a counted column take part; a negative count becomes zero and ends
  // the function below.
  const auto count = std::min(static_cast<size_t>(std::max(format.columnCount, 0)), format.columns.size());
  if (format.equalWidth || count < 2) return;
  int64_t widths = 0;
  int64_t spaces = 0;
  for (size_t i = 0; i < count; ++i) {
    widths += format.columns[i].width;
    if (i + 1 < count) spaces += format.columns[i].spaceAfter;
  }
  // Leaves widths that already fit untouched, and avoids dividing by a zero sum.
  if (widths + spaces == settings.textWidth || widths <= 0) return;
  for (size_t i = 0; i < count; ++i) {
    // Spaces keep their size and only widths scale: 3000 and 5000 with a space of 720 in 9360
    // share 8640 and become 3240 and 5400. Rounding each width can leave the sum slightly off.
    const double scaled = static_cast<double>(format.columns[i].width) * (settings.textWidth - spaces) / widths;
    format.columns[i].width = static_cast<int32_t>(std::lround(scaled));
  }
}

TColumnBounds TSection::GetColumnBounds(int32_t n) const {
  return ::GetColumnBounds(format, m_owner.PageSectionOfPar(firstPar).pageSettings, n);
}

THandleTable<TSection>& SectionHandles() {
  static THandleTable<TSection> table(THandleKind::Section);
  return table;
}

bool RangeReachesEnd(const TSection& section, const TTextRange& range) {
  const TDoc& doc = section.Owner();
  int32_t last = section.lastPar;
  // If the added paragraph is paragraph 0, last becomes -1; the check for last >= 0 below keeps
  // Par() from being asked for it.
  if (doc.lastParAdded && last == doc.StoryLastPar(TStory::Main)) --last;
  if (range.end.paragraph > last) return true;
  return range.end.paragraph == last && last >= 0 && range.end.character >= doc.Par(last).CharCount();
}
