#pragma once
// The program's format defaults and the algebra on the two format records: character property
// sets and paragraph format records (compare, fill, overlay, keep only differences, mark
// differences), the shared table of interned border sets that paragraph attribute 22 indexes,
// and the small routines on table row and cell formats that the table code shares.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"

constexpr uint32_t kColorAuto = 0xFF000000;  // automatic colour; for highlight and shading: none
constexpr uint32_t kColorAny = 0xFE000000;   // search formats: any colour

// ---- Character property sets: all work slot by slot, in place on the first argument.

bool SameCharProps(const TCharProps& a, const TCharProps& b);
// Each unset slot of a takes b's value.
void FillUnsetCharProps(TCharProps& a, const TCharProps& b);
// Each set slot of b overwrites a's.
void ApplyCharProps(TCharProps& a, const TCharProps& b);
// Each slot of a that differs from b's becomes unset.
void MarkDifferentCharProps(TCharProps& a, const TCharProps& b);
// Each slot of a equal to b's becomes unset.
void RemoveEqualCharProps(TCharProps& a, const TCharProps& b);
void ClearCharProps(TCharProps& a);
// Every slot unset: what format comparisons start from when nothing is there.
TCharProps AllUnsetCharProps();
bool IsCharPropsEmpty(const TCharProps& a);
bool HasUnsetCharProps(const TCharProps& a);

// The defaults every paragraph's content starts from: size 24, scale 100, character style -1,
// colours automatic, language the user's default; the font slot holds kNoHandle until the font
// manager installs its records.
const TCharProps& DefaultCharProps();
void GetDefaultCharProps(TCharProps& a);
// The defaults with the sans-serif label font (break labels drawn in the text).
void GetDefaultCharPropsSansFont(TCharProps& a);
// The same, bold (the caption over a picture that cannot be shown).
void GetDefaultCharPropsSansBold(TCharProps& a);
// The defaults with font and size unset: the state a style definition implies for the writers.
const TCharProps& WriterBaseCharProps();
// Called by the font manager when it starts: the records of the default font and of the
// sans-serif label font.
void SetDefaultFonts(THandle defaultFont, THandle labelFont);
// Whether a font record is a symbol font; the font manager installs the answer when it starts
// (until then no font is).
using TSymbolFontQuery = bool (*)(THandle font);
void SetSymbolFontQuery(TSymbolFontQuery query);
bool IsSymbolFont(THandle font);

// ---- Paragraph format records (attributes 23 down to 0, through the attribute access).

// Line spacing 240 multiple, outline level 9 (body text), shading none, everything else 0.
const TParFormat& DefaultParFormat();
const TParFormat& AllUnsetParFormat();
// The default with attribute 20 (in a table cell) = 1.
const TParFormat& TableCellParFormat();
// The writers' implied style state: indents and alignment unset, line spacing 240 multiple,
// outline level 9, shading none, everything else 0.
const TParFormat& WriterBaseParFormat();
// The same with widow/orphan control on.
const TParFormat& WriterBaseParFormatWithWidowControl();

void FillUnsetParProps(TParFormat& a, const TParFormat& b);
void OverlayParFormat(TParFormat& a, const TParFormat& b);
void MarkDifferentParProps(TParFormat& a, const TParFormat& b);
// Keeps only a's differences from b; first-line and left indent, and line spacing value and
// mode, go as pairs.
void RemoveEqualParProps(TParFormat& a, const TParFormat& b);
void ClearParProps(TParFormat& a);
void GetDefaultParProps(TParFormat& a);
bool IsParPropsEmpty(const TParFormat& a);
bool SameParProps(const TParFormat& a, const TParFormat& b);

// ---- Borders and the shared border table.

constexpr int32_t kBorderStyleNone = 255;
constexpr int32_t kBorderStyleSingle = 1;
constexpr int32_t kBorderSpacingDefault = 80;
constexpr int32_t kBorderSpacingMax = 620;

struct TBorder {
  int32_t width = 0;  // twips
  int32_t style = 0;  // Word's border type; kBorderStyleNone; kUnsetProp in partial cell formats
  uint32_t color = 0;
  int32_t spacing = 0;  // distance to the text, twips
  bool operator==(const TBorder&) const = default;
};

enum TBorderSide : int { bsLeft = 0, bsTop = 1, bsRight = 2, bsBottom = 3, bsBetween = 4 };
constexpr int kBorderSides = 5;

struct TBorderSet {
  std::array<TBorder, kBorderSides> borders{};
  bool operator==(const TBorderSet&) const = default;
};

// Every border: no style, automatic colour, spacing 80, width 0.
void InitBorderSet(TBorderSet& set);
// The index of an equal set in the shared table, else appends the set (spacings clamped to
// 0..620, the between spacing taken from the top) and returns its index. Entry 0 means no
// borders; 0 is also the answer when the table is full (indexes are 16-bit).
int32_t InternBorderSet(const TBorderSet& set);
// Entry n of the shared table, valid until the next append; an index outside the table gives
// entry 0, so a damaged attribute draws no borders.
const TBorderSet& GetBorderSet(int32_t n);
int32_t BorderSetCount();

// ---- Table row and cell formats: records copied, compared and undone as blocks of 32-bit
// words, a row's cells counted whole whichever it holds. Fields named "extra" belong to the
// readers, writers and layout.

constexpr int kMaxTableCells = 63;

struct TCellBorder {
  TBorder border;
  std::array<int32_t, 3> reserved{};
  bool operator==(const TCellBorder&) const = default;
};

struct TCellFormat {
  int32_t rightBoundary = 0;  // twips; kUnsetProp: the layout divides the row among such cells
  std::array<int32_t, 4> paddings{};  // left, top, right, bottom; kUnsetProp: the row's
  uint8_t relativeWidth = 0;
  uint8_t verticalAlignment = 0;
  uint8_t mergeStart = 0;
  uint8_t merged = 0;
  std::array<TCellBorder, 4> borders{};  // left, top, right, bottom
  uint32_t shading = 0;
  std::array<int32_t, 4> working{};
  bool operator==(const TCellFormat&) const = default;
};

// The cell formats of a row, read and written as the fixed array of kMaxTableCells cells a row
// format has, holding only the cells up to the last one that is not the default format: a long
// document's rows use a few of the 63. Cells not held read as the default. Held cells never
// move while the row lives, not even when the row is assigned another format, so references to
// them stay valid as they did in a fixed array.
class TRowCells {
 public:
  // Walks the kMaxTableCells indexes; dereferencing through a mutable row holds the cell.
  template <bool kConst>
  class TIterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TCellFormat;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<kConst, const TCellFormat&, TCellFormat&>;
    using pointer = std::conditional_t<kConst, const TCellFormat*, TCellFormat*>;
    using TCells = std::conditional_t<kConst, const TRowCells, TRowCells>;

    TIterator() = default;
    TIterator(TCells* cells, difference_type index) : m_cells(cells), m_index(index) {}
    // A mutable iterator converts to a constant one, as the array's did.
    operator TIterator<true>() const { return {m_cells, m_index}; }  // NOLINT(google-explicit-constructor)

    reference operator*() const { return (*m_cells)[static_cast<size_t>(m_index)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    TIterator& operator++() { return ++m_index, *this; }
    TIterator& operator--() { return --m_index, *this; }
    TIterator operator++(int) { return {m_cells, m_index++}; }
    TIterator operator--(int) { return {m_cells, m_index--}; }
    TIterator& operator+=(difference_type n) { return m_index += n, *this; }
    TIterator& operator-=(difference_type n) { return m_index -= n, *this; }
    friend TIterator operator+(TIterator it, difference_type n) { return it += n; }
    friend TIterator operator+(difference_type n, TIterator it) { return it += n; }
    friend TIterator operator-(TIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const TIterator& a, const TIterator& b) { return a.m_index - b.m_index; }
    friend bool operator==(const TIterator& a, const TIterator& b) { return a.m_index == b.m_index; }
    friend std::strong_ordering operator<=>(const TIterator& a, const TIterator& b) { return a.m_index <=> b.m_index; }

   private:
    TCells* m_cells = nullptr;
    difference_type m_index = 0;
  };
  using value_type = TCellFormat;
  using size_type = size_t;
  using iterator = TIterator<false>;
  using const_iterator = TIterator<true>;

  TRowCells() = default;
  TRowCells(const TRowCells& other);
  TRowCells(TRowCells&& other) noexcept = default;
  TRowCells& operator=(const TRowCells& other);
  // Copies too: the held cells stay where they are.
  TRowCells& operator=(TRowCells&& other);
  ~TRowCells() = default;

  static constexpr size_t size() { return kMaxTableCells; }
  const TCellFormat& operator[](size_t index) const;
  TCellFormat& operator[](size_t index);
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, kMaxTableCells}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, kMaxTableCells}; }

  bool operator==(const TRowCells& other) const;

  // How many cells are held (in blocks): at least up to the last one not the default.
  size_t HeldCount() const { return m_blocks.size() * kBlockCells; }

 private:
  static constexpr size_t kBlockCells = 2;
  using TBlock = std::array<TCellFormat, kBlockCells>;
  // The blocks of the other's cells up to its last one not the default.
  static size_t UsedBlocks(const TRowCells& other);

  std::vector<std::unique_ptr<TBlock>> m_blocks;
};

struct TRowFormat {
  int32_t alignment = 0;  // 0 left, 1 centred, 2 right
  int32_t leftEdge = 0;   // twips
  int32_t extra1 = 0;
  int32_t height = 0;  // 0 automatic, > 0 at least, < 0 exactly
  int32_t preferredWidth = 0;  // fiftieths of a percent; 0 none
  std::array<int32_t, 4> paddings{};
  std::array<int32_t, 42> extra2{};
  uint32_t shading = 0;
  std::array<int32_t, 2> extra3{};
  int32_t cellCount = 0;
  TRowCells cells;
  std::array<int32_t, 2> layoutWidths{};  // the table width relative widths refer to
  std::array<int32_t, 2> extra4{};
  uint8_t keepTogether = 0;
  uint8_t headerRow = 0;
  std::array<uint8_t, 6> extraBytes{};
  bool operator==(const TRowFormat&) const = default;
};

static_assert(sizeof(TCellFormat) == 156, "cell formats are blocks of 39 words");

// True when a and b differ by at most 3 twips.
bool IsNearlyEqual(int32_t a, int32_t b);
// a - b when they differ by more than 3, else 0.
int32_t SignificantDiff(int32_t a, int32_t b);
// The last value of the list nearly equal to x, else x.
int32_t SnapToListValue(int32_t x, std::span<const int32_t> list);
// Copies the four border records of a cell.
void CopyCellFormat(const TCellFormat& source, TCellFormat& destination);

// Which of two borders meeting between cells is drawn: 1 b1, -1 b2, 0 equal. cellFlags, when
// given, are the two cells' flags: at equal width the border of the cell whose flag is clear wins.
int CompareBorders(const TBorder& b1, const TBorder& b2, std::optional<std::array<bool, 2>> cellFlags = std::nullopt);

enum class TRelativeWidths { Scale, Keep };
// Spreads rows with unset boundaries evenly over width W (twips) and, unless relative widths
// are kept, scales rows with a preferred width to the width the first row asks for.
void ResolveTableRowWidths(std::span<TRowFormat* const> rows, int32_t width, TRelativeWidths relative);
