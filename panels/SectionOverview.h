#pragma once
// The report of every setting of one section that the Control Board's sections page shows under
// its list: seven collapsible categories (breaks, page settings, columns, page numbering, line
// numbers, headers and footers, notes) as hyper-box text with the links that change them.

#include <cstdint>
#include <string>

class TDoc;

// The categories, by bit of the expanded set.
enum class TOverviewCategory : uint8_t {
  Breaks = 0, PageSettings = 1, Columns = 2, PageNumbering = 3, LineNumbers = 4, HeadersFooters = 5, Notes = 6
};
constexpr uint8_t kAllOverviewCategories = 0x7F;

// Link ids of the report.
constexpr int kLinkBreakBefore = 7;
constexpr int kLinkBreakAfter = 8;
constexpr int kLinkColumns = 9;
constexpr int kLinkPaperFormat = 10;
constexpr int kLinkMargins = 11;
constexpr int kLinkMirrorMargins = 12;
constexpr int kLinkSuppressEndnotes = 13;
constexpr int kLinkFootnoteSeparators = 14;
constexpr int kLinkEndnoteSeparators = 15;
constexpr int kLinkPageNumbering = 16;
constexpr int kLinkLineNumbers = 17;
// 18 + 4b create, 19 + 4b view or edit, 20 + 4b create own, 21 + 4b delete header or footer b.
constexpr int kLinkFirstHeaderAction = 18;
constexpr int kLinkDifferentFirstPage = 42;
constexpr int kLinkDifferentOddEven = 43;
constexpr int kLinkFootnoteOptions = 44;
constexpr int kLinkEndnoteOptions = 45;
// 45 + n goes to section number n (n from 1).
constexpr int kLinkFirstSection = 45;

// The report of section k (from 0) with the categories whose bits are set expanded, as UTF-16
// hyper-box text. Paginates the document when a header's use has to be known.
std::u16string SectionOverviewText(TDoc& doc, int k, uint8_t expanded);
