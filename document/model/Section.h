#pragma once
// TSection: a stretch of the main text with its own page settings, columns, page numbering and
// note options. A section-break token carries the section that ends there; the document's last
// section has no break and covers the rest of the main text.

#include <array>
#include <cstdint>
#include <vector>

#include "base/HandleTable.h"

class TDoc;
class TField;

// A section's page measures, in twips.
struct TPageSettings {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  uint8_t orientation = 0;  // 1 landscape
  int32_t marginLeft = 0;
  int32_t marginRight = 0;
  int32_t marginTop = 0;
  int32_t marginBottom = 0;
  int32_t headerDistance = 0;  // from the page edge
  int32_t footerDistance = 0;
  uint8_t mirrorMargins = 0;
  uint8_t facingPages = 0;
  uint8_t differentFirstPage = 0;
  uint8_t endnotesNotHere = 0;
  int32_t textWidth = 0;  // page width less the side margins
  bool operator==(const TPageSettings&) const = default;
};

// Zero, then US Letter with 1-inch margins and half-inch header and footer distances.
void InitPageSettings(TPageSettings& settings);

struct TColumnFormat {
  int32_t width = 0;       // twips
  int32_t spaceAfter = 0;  // twips
  bool operator==(const TColumnFormat&) const = default;
};

enum class TSectionBreak : uint8_t { Continuous = 0, NewPage = 1, EvenPage = 2, OddPage = 3 };

struct TSectionFormat {
  TSectionBreak breakType = TSectionBreak::NewPage;  // how the text after this section's break begins
  int32_t columnCount = 1;
  uint8_t equalWidth = 1;
  int32_t columnGap = 720;  // between equal columns
  std::vector<TColumnFormat> columns;
  uint8_t lineBetween = 0;
  bool operator==(const TSectionFormat&) const = default;
};

// The format every new section starts from.
const TSectionFormat& DefaultSectionFormat();

// How a section numbers its pages, as the Page Numbers command sets it.
struct TPageNumberSettings {
  uint8_t format = 0;   // as TSection::pageNumberFormat
  int32_t start = -1;   // -1: continue from the previous section
  bool operator==(const TPageNumberSettings&) const = default;
};

struct TNoteOptions {
  uint8_t placement = 0;
  uint8_t numberFormat = 0;  // 0 1 2 3, 1 I II, 2 i ii, 3 A B, 4 a b, 9 symbols
  int32_t startNumber = 1;
  uint8_t restart = 0;
  bool operator==(const TNoteOptions&) const = default;
};

struct TLineNumbering {
  int32_t countBy = 0;  // numbering is on above 0
  int32_t start = 1;
  uint8_t restart = 0;  // 0 each page, 1 each section, otherwise continuous
  int32_t distance = 0;  // from the text, twips; 0 the default
  bool operator==(const TLineNumbering&) const = default;
};

// Every 32-bit measure 0x80000000 and every byte 0x80: the mixed values of several sections.
void ClearPageParams(TPageSettings& settings);
// Page 1440..31680 twips each way, margins leaving at least 180 twips of text, header and footer
// distances up to 40 % of the height.
void ClampPageSettings(TPageSettings& settings);

// Where column n lies within the text width, in twips.
struct TColumnBounds {
  int32_t x = 0;
  int32_t width = 0;
  int32_t gap = 0;    // the space after the column
  int32_t left = 0;   // x less half the gap before it
  int32_t right = 0;  // x + width plus half the gap after it
};
TColumnBounds GetColumnBounds(const TSectionFormat& format, const TPageSettings& settings, int32_t n);
// Writes the width and gap of equal columns into each column's record (two or more columns).
void MakeColumnWidthsExplicit(TSectionFormat& format, const TPageSettings& settings);
// Scales unequal column widths so that widths and spaces fill the text width.
void FitColumnWidthsToPage(TSectionFormat& format, const TPageSettings& settings);

// The header and footer containers a section links to, in their fixed order; null where the
// section has none of its own.
enum THeaderLink : int {
  hlEvenHeader = 0,
  hlHeader = 1,
  hlEvenFooter = 2,
  hlFooter = 3,
  hlFirstHeader = 4,
  hlFirstFooter = 5,
};
constexpr int kHeaderLinkCount = 6;
using THeaderLinks = std::array<TField*, kHeaderLinkCount>;

class TSection {
 public:
  // An empty section owned by the document.
  explicit TSection(TDoc& owner);
  ~TSection();
  TSection(const TSection&) = delete;
  TSection& operator=(const TSection&) = delete;

  THandle Handle() const { return m_handle; }
  TDoc& Owner() const { return m_owner; }

  // The new-section defaults: default format, US Letter page, decimal page numbers that continue,
  // footnotes at the bottom of the page, endnotes at the end of the document in i ii iii.
  void SetDefaults();
  // Copies formats, page settings, page numbering and note options; not the header and footer
  // links, the range or the number.
  void Assign(const TSection& other);
  // Column n with the page settings of the page section of the first paragraph.
  TColumnBounds GetColumnBounds(int32_t n) const;

  int32_t number = 0;  // position among the document's sections
  int32_t firstPar = 0;
  int32_t lastPar = 0;
  TSectionFormat format;
  TPageSettings pageSettings;
  uint8_t pageNumberFormat = 0;
  int32_t pageNumberStart = -1;  // -1: continue from the previous section
  TNoteOptions footnotes;
  TNoteOptions endnotes;
  TLineNumbering lineNumbering;
  THeaderLinks headers{};  // not copied by Assign
  // The reader met the section's whole format (its page, headers and notes), so a paste of the
  // whole document may hand it on.
  bool completeFormat = false;
  int32_t counter = 1;
  int32_t firstPage = 0;
  int32_t lastPage = 0;

 private:
  TDoc& m_owner;
  THandle m_handle;
};

// The sections of the run by handle.
THandleTable<TSection>& SectionHandles();

struct TTextRange;
// The range ends after the section's last paragraph, or exactly at that paragraph's end: the
// writers give the written range the section's settings and headers then. A last paragraph the
// document added to end its text does not count.
bool RangeReachesEnd(const TSection& section, const TTextRange& range);
