/*
 * Supplies the default character and paragraph formats, the slot-by-slot operations that merge and
 * compare formats, the shared border table, and the width and cell storage routines for table
 * rows. The default tables are function-local statics built on first use; SetDefaultFonts writes
 * the font handles into the character table. Border sets are interned: InternBorderSet returns a
 * small index and GetBorderSet turns it back into the set. TRowCells keeps a row's cells in
 * separately allocated blocks, and ResolveTableRowWidths changes those cells through the rows that
 * own them.
 */
#include "base/FormatRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/HookSlot.h"
#include "platform/UserLocale.h"

namespace {

struct TCharDefaults {
  TCharProps defaults{};
  TCharProps writerBase{};
  THandle labelFont = kNoHandle;
};

// Not const, because SetDefaultFonts writes to the table later; a reference obtained from
// DefaultCharProps then shows the new font, while a copy keeps the old one.
TCharDefaults& CharDefaults() {
  static TCharDefaults table = [] {
    TCharDefaults t;
    t.defaults.fill(0);
    t.defaults[cpSize] = 24;
    t.defaults[cpUnderlineColor] = static_cast<int32_t>(kColorAuto);
    t.defaults[cpCharStyle] = kNoCharStyle;
    t.defaults[cpColor] = static_cast<int32_t>(kColorAuto);
    t.defaults[cpHighlight] = static_cast<int32_t>(kColorAuto);
    t.defaults[cpScale] = 100;
    t.defaults[cpLanguage] = platform::UserDefaultLanguageId();
    t.writerBase = t.defaults;
    // With the font unset here, this copy does not go stale when SetDefaultFonts changes the font
    // in defaults.
    t.writerBase[cpFont] = kUnsetProp;
    t.writerBase[cpSize] = kUnsetProp;
    return t;
  }();
  return table;
}

struct TParDefaults {
  TParFormat defaults;
  TParFormat allUnset;
  TParFormat tableCell;
  TParFormat writerBase;
  TParFormat writerBaseWidow;
};

const TParDefaults& ParDefaults() {
  static const TParDefaults table = [] {
    TParDefaults t;
    SetParProp(t.defaults, ppLineSpacing, 240);
    SetParProp(t.defaults, ppLineSpacingMode, 1);
    SetParProp(t.defaults, ppOutlineLevel, 9);
    SetParProp(t.defaults, ppShading, static_cast<int32_t>(kColorAuto));
    // A new record is all zero bytes, which read as set values of 0, so each attribute needs its
    // marker written.
    for (int n = 0; n < kParPropCount; ++n) ClearParProp(t.allUnset, n);
    t.tableCell = t.defaults;
    SetParProp(t.tableCell, ppInTable, 1);
    // Shading stays "none" here as in the default format: a zero would read as black shading
    // implied by every style, and the writers would drop real black shading.
    t.writerBase = t.defaults;
    for (int n : {ppFirstIndent, ppLeftIndent, ppRightIndent, ppAlignment}) ClearParProp(t.writerBase, n);
    t.writerBaseWidow = t.writerBase;
    SetParProp(t.writerBaseWidow, ppWidowControl, 1);
    return t;
  }();
  return table;
}

}  // namespace

bool SameCharProps(const TCharProps& a, const TCharProps& b) { return a == b; }

void FillUnsetCharProps(TCharProps& a, const TCharProps& b) {
  for (int k = 0; k < kCharPropCount; ++k)
    if (a[k] == kUnsetProp) a[k] = b[k];
}

void ApplyCharProps(TCharProps& a, const TCharProps& b) {
  for (int k = 0; k < kCharPropCount; ++k)
    if (b[k] != kUnsetProp) a[k] = b[k];
}

// Folding several sets into a, one after another, leaves only the common values: sizes 24, 24 and
// 28 end as unset, and a slot once unset cannot become set again.
void MarkDifferentCharProps(TCharProps& a, const TCharProps& b) {
  for (int k = 0; k < kCharPropCount; ++k)
    if (a[k] != b[k]) a[k] = kUnsetProp;
}

// FillUnsetCharProps with the same b puts the removed values back. A slot that was already unset
// in a cannot be told from a removed one afterwards.
void RemoveEqualCharProps(TCharProps& a, const TCharProps& b) {
  for (int k = 0; k < kCharPropCount; ++k)
    if (a[k] == b[k]) a[k] = kUnsetProp;
}

void ClearCharProps(TCharProps& a) { a.fill(kUnsetProp); }

TCharProps AllUnsetCharProps() {
  TCharProps props;
  ClearCharProps(props);
  return props;
}

bool IsCharPropsEmpty(const TCharProps& a) {
  return std::all_of(a.begin(), a.end(), [](int32_t v) { return v == kUnsetProp; });
}

bool HasUnsetCharProps(const TCharProps& a) {
  return std::any_of(a.begin(), a.end(), [](int32_t v) { return v == kUnsetProp; });
}

const TCharProps& DefaultCharProps() { return CharDefaults().defaults; }

void GetDefaultCharProps(TCharProps& a) { a = DefaultCharProps(); }

void GetDefaultCharPropsSansFont(TCharProps& a) {
  a = DefaultCharProps();
  a[cpFont] = static_cast<int32_t>(CharDefaults().labelFont);
}

void GetDefaultCharPropsSansBold(TCharProps& a) {
  GetDefaultCharPropsSansFont(a);
  a[cpBold] = 1;
}

const TCharProps& WriterBaseCharProps() { return CharDefaults().writerBase; }

void SetDefaultFonts(THandle defaultFont, THandle labelFont) {
  CharDefaults().defaults[cpFont] = static_cast<int32_t>(defaultFont);
  CharDefaults().labelFont = labelFont;
}

namespace {

TRequiredHook<bool(THandle)>& SymbolFontQuery() {
  static TRequiredHook<bool(THandle)> query{"TSymbolFontQuery"};
  return query;
}
CORVANTA_REGISTER_HOOK_SLOT(SymbolFontQuery);

}  // namespace

void SetSymbolFontQuery(TSymbolFontQuery query) {
  SymbolFontQuery() = query != nullptr ? std::function<bool(THandle)>(query) : nullptr;
}

// The slot is tested before the call, so a font counts as an ordinary one while no query is
// installed.
bool IsSymbolFont(THandle font) { return SymbolFontQuery() && SymbolFontQuery()(font); }

const TParFormat& DefaultParFormat() { return ParDefaults().defaults; }
const TParFormat& AllUnsetParFormat() { return ParDefaults().allUnset; }
const TParFormat& TableCellParFormat() { return ParDefaults().tableCell; }
const TParFormat& WriterBaseParFormat() { return ParDefaults().writerBase; }
const TParFormat& WriterBaseParFormatWithWidowControl() { return ParDefaults().writerBaseWidow; }

// Copying the raw bytes carries b's marker over too, so an attribute unset in both stays unset.
void FillUnsetParProps(TParFormat& a, const TParFormat& b) {
  for (int n = kParPropCount - 1; n >= 0; --n)
    if (IsParPropUnset(a, n)) CopyParProp(a, n, b);
}

void OverlayParFormat(TParFormat& a, const TParFormat& b) {
  for (int n = kParPropCount - 1; n >= 0; --n)
    if (!IsParPropUnset(b, n)) CopyParProp(a, n, b);
}

void MarkDifferentParProps(TParFormat& a, const TParFormat& b) {
  for (int n = kParPropCount - 1; n >= 0; --n)
    if (GetParProp(a, n) != GetParProp(b, n)) ClearParProp(a, n);
}

void RemoveEqualParProps(TParFormat& a, const TParFormat& b) {
  auto same = [&](int n) { return GetParProp(a, n) == GetParProp(b, n); };
  // With a first-line indent of -360 in both and left indents of 720 and 360, neither is cleared,
  // so a keeps the full pair.
  if (same(ppFirstIndent) && same(ppLeftIndent)) {
    ClearParProp(a, ppFirstIndent);
    ClearParProp(a, ppLeftIndent);
  } else if (GetParProp(a, ppFirstIndent) == 0 && GetParProp(b, ppFirstIndent) == 0) {
    ClearParProp(a, ppFirstIndent);  // a zero first-line indent says nothing on its own
  }
  // The spacing value is read according to its mode, so 240 in both with different modes keeps
  // both attributes.
  if (same(ppLineSpacing) && same(ppLineSpacingMode)) {
    ClearParProp(a, ppLineSpacing);
    ClearParProp(a, ppLineSpacingMode);
  }
  // Stops at ppRightIndent, attribute 4, because 0 to 3 were settled above and clearing them
  // singly would split a pair.
  for (int n = kParPropCount - 1; n >= ppRightIndent; --n)
    if (same(n)) ClearParProp(a, n);
}

void ClearParProps(TParFormat& a) { a = AllUnsetParFormat(); }
void GetDefaultParProps(TParFormat& a) { a = DefaultParFormat(); }
// Comparing whole records works because the attributes fill all 40 bytes, leaving no padding that
// could differ.
bool IsParPropsEmpty(const TParFormat& a) { return a == AllUnsetParFormat(); }
bool SameParProps(const TParFormat& a, const TParFormat& b) { return a == b; }

// ---- Borders

namespace {

constexpr int32_t kMaxBorderSets = 0x7FFF;  // paragraph attribute 22 is a signed 16-bit index

int32_t ClampSpacing(int32_t spacing) { return std::clamp(spacing, 0, kBorderSpacingMax); }

// Entry 0 is made with the table, so a zeroed border attribute already means no borders. Entries
// are only appended, so an index keeps its meaning, but an append can move the entries in memory.
std::vector<TBorderSet>& BorderTable() {
  static std::vector<TBorderSet> table = [] {
    std::vector<TBorderSet> t(1);
    InitBorderSet(t[0]);
    return t;
  }();
  return table;
}

// Equality for interning; spacing is the candidate's spacing already clamped.
bool SameInternedBorder(const TBorder& stored, const TBorder& candidate, int32_t spacing) {
  if (stored.style != candidate.style) return false;
  // Without a style the other fields do not count: a set of five such borders finds entry 0
  // whatever widths or colours it carries.
  if (stored.style == kBorderStyleNone) return true;
  return stored.width == candidate.width && stored.color == candidate.color && stored.spacing == spacing;
}

bool SameInternedSet(const TBorderSet& stored, const TBorderSet& candidate) {
  for (int side = 0; side < kBorderSides; ++side) {
    // The table keeps every between spacing equal to the top spacing.
    const int32_t spacing = ClampSpacing(candidate.borders[side == bsBetween ? bsTop : side].spacing);
    if (!SameInternedBorder(stored.borders[side], candidate.borders[side], spacing)) return false;
  }
  return true;
}

}  // namespace

void InitBorderSet(TBorderSet& set) {
  for (TBorder& border : set.borders) border = {0, kBorderStyleNone, kColorAuto, kBorderSpacingDefault};
}

int32_t InternBorderSet(const TBorderSet& set) {
  std::vector<TBorderSet>& table = BorderTable();
  for (size_t n = 0; n < table.size(); ++n)
    if (SameInternedSet(table[n], set)) return static_cast<int32_t>(n);
  // The highest index handed out is 32766, so an index can never reach 0x8000, the unset marker of
  // a 16-bit attribute.
  if (static_cast<int32_t>(table.size()) >= kMaxBorderSets) return 0;
  TBorderSet stored = set;
  for (int side = bsLeft; side <= bsBottom; ++side)
    stored.borders[side].spacing = ClampSpacing(stored.borders[side].spacing);
  // Must follow the clamping: a top spacing of 700 becomes 620 and the between spacing takes that
  // value. SameInternedSet relies on it to find the set again.
  stored.borders[bsBetween].spacing = stored.borders[bsTop].spacing;
  table.push_back(stored);
  return static_cast<int32_t>(table.size() - 1);
}

const TBorderSet& GetBorderSet(int32_t n) {
  const std::vector<TBorderSet>& table = BorderTable();
  if (n < 0 || n >= static_cast<int32_t>(table.size())) return table[0];
  return table[n];
}

int32_t BorderSetCount() { return static_cast<int32_t>(BorderTable().size()); }

// ---- Table formats

bool IsNearlyEqual(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b) <= 3; }

int32_t SignificantDiff(int32_t a, int32_t b) { return IsNearlyEqual(a, b) ? 0 : a - b; }

// Searches from the back, so the last of several close values wins: 101 against the list 100, 102
// becomes 102.
int32_t SnapToListValue(int32_t x, std::span<const int32_t> list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (IsNearlyEqual(*it, x)) return *it;
  return x;
}

void CopyCellFormat(const TCellFormat& source, TCellFormat& destination) { destination.borders = source.borders; }

namespace {

// Relative luminance of a packed colour (red in the low byte), automatic counting as black.
double RelativeLuminance(uint32_t color) {
  if (color == kColorAuto) return 0.0;
  auto channel = [](uint32_t c) {
    const double v = c / 255.0;
    // Turns the gamma-encoded sRGB channel into linear light, which the weights below expect. They
    // add up to 1, so white gives 1.0 and black 0.0.
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) + 0.0722 * channel((color >> 16) & 0xFF);
}

}  // namespace

// The tests run in falling priority and the first difference decides: a set border over an unset
// one, the single style over another style, the wider over the narrower, then the cell flags, and
// last the darker colour.
int CompareBorders(const TBorder& b1, const TBorder& b2, std::optional<std::array<bool, 2>> cellFlags) {
  const bool unset1 = b1.style == kUnsetProp;
  const bool unset2 = b2.style == kUnsetProp;
  if (unset1 || unset2) return unset1 == unset2 ? 0 : (unset2 ? 1 : -1);
  if (b1.style != b2.style) return b1.style == kBorderStyleSingle ? 1 : -1;
  if (b1.style == kBorderStyleNone) return 0;
  if (b1.width != b2.width) return b1.width > b2.width ? 1 : -1;
  if (cellFlags && (*cellFlags)[0] != (*cellFlags)[1]) return (*cellFlags)[0] ? -1 : 1;
  if (b1.color == b2.color) return 0;
  return RelativeLuminance(b1.color) < RelativeLuminance(b2.color) ? 1 : -1;
}

namespace {

// Forces a damaged count into 0..63, so loops over a row stay inside its cells.
int CellCountOf(const TRowFormat& row) { return std::clamp(row.cellCount, 0, kMaxTableCells); }

}  // namespace

void ResolveTableRowWidths(std::span<TRowFormat* const> rows, int32_t width, TRelativeWidths relative) {
  for (TRowFormat* row : rows) {
    const int count = CellCountOf(*row);
    const bool hasUnset = std::any_of(row->cells.begin(), row->cells.begin() + count,
                                      [](const TCellFormat& cell) { return cell.rightBoundary == kUnsetProp; });
    if (!hasUnset) continue;
    // Replaces all the row's boundaries, including those already set. With leftEdge -100, width
    // 9000 and 3 cells they become 2900, 5900 and 8900. The count cannot be 0 here, since an unset
    // cell was found.
    for (int k = 0; k < count; ++k)
      row->cells[k].rightBoundary = static_cast<int32_t>(row->leftEdge + static_cast<int64_t>(width) * (k + 1) / count);
    row->layoutWidths = {width, width};
  }

  if (relative == TRelativeWidths::Scale && !rows.empty() && rows[0]->preferredWidth != 0) {
    // A preferred width of 5000 is the full width, so 2500 at width 9000 gives a target of 4500.
    const int64_t target = static_cast<int64_t>(width) * rows[0]->preferredWidth / 5000;
    int64_t base = INT64_MAX;
    // The leftmost edge of all rows is the fixed point of the scaling, so rows keep their
    // positions relative to each other.
    for (const TRowFormat* row : rows) base = std::min<int64_t>(base, row->leftEdge);
    int64_t widest = 0;
    for (const TRowFormat* row : rows) {
      const int count = CellCountOf(*row);
      if (count > 0) widest = std::max(widest, row->cells[count - 1].rightBoundary - base);
    }
    // Empty or damaged rows leave nothing to scale against.
    if (widest > 0) {
      auto scaled = [&](int32_t& x) {
        const auto value = static_cast<int32_t>(base + std::llround(static_cast<double>(x - base) * target / widest));
        // A result within 3 twips of the old value is dropped, so rounding alone does not shift a
        // boundary.
        if (!IsNearlyEqual(value, x)) x = value;
      };
      for (TRowFormat* row : rows) {
        // layoutWidths[1] remembers the width a row was last fitted to, so a repeated call does
        // not shrink or stretch it again. Rows without a preferred width stay as they are,
        // although they counted towards widest.
        if (row->preferredWidth == 0 || row->layoutWidths[1] == target) continue;
        scaled(row->leftEdge);
        for (int k = 0; k < CellCountOf(*row); ++k) scaled(row->cells[k].rightBoundary);
        row->layoutWidths[1] = static_cast<int32_t>(target);
      }
    }
  }

  for (TRowFormat* row : rows) {
    // Set for all rows, scaled or not, and only after the scaling step is done.
    row->layoutWidths[0] = width;
    row->extraBytes[0] = 0;
  }
}

// ---- Row cells.

namespace {

const TCellFormat& DefaultCellFormat() {
  static const TCellFormat cell{};
  return cell;
}

}  // namespace

size_t TRowCells::UsedBlocks(const TRowCells& other) {
  static const TBlock defaults{};
  // Only trailing default blocks are left out; one between used blocks must stay, because a
  // block's position gives its cell indexes. If cell 4 is the last one changed, 3 blocks count,
  // covering cells 0 to 5.
  size_t used = other.m_blocks.size();
  while (used > 0 && *other.m_blocks[used - 1] == defaults) --used;
  return used;
}

TRowCells::TRowCells(const TRowCells& other) {
  const size_t used = UsedBlocks(other);
  m_blocks.reserve(used);
  for (size_t b = 0; b < used; ++b) m_blocks.push_back(std::make_unique<TBlock>(*other.m_blocks[b]));
}

TRowCells& TRowCells::operator=(const TRowCells& other) {
  if (this == &other) return *this;
  const size_t used = UsedBlocks(other);
  // Overwrites held blocks in place and resets surplus ones instead of freeing them, which keeps
  // references to their cells valid.
  for (size_t b = 0; b < m_blocks.size(); ++b) *m_blocks[b] = b < used ? *other.m_blocks[b] : TBlock{};
  // Growing the vector moves only the pointers; the blocks themselves stay where they are.
  for (size_t b = m_blocks.size(); b < used; ++b) m_blocks.push_back(std::make_unique<TBlock>(*other.m_blocks[b]));
  return *this;
}

// Taking over the other row's vector would free this row's blocks and leave references to its
// cells dangling.
TRowCells& TRowCells::operator=(TRowCells&& other) { return *this = static_cast<const TRowCells&>(other); }

const TCellFormat& TRowCells::operator[](size_t index) const {
  const size_t block = index / kBlockCells;
  // A cell past the held blocks reads as the shared default, and nothing is allocated.
  return block < m_blocks.size() ? (*m_blocks[block])[index % kBlockCells] : DefaultCellFormat();
}

// Even a plain read through a non-const row grows the storage: index 5 lies in block 2, so at
// least three blocks are held afterwards.
TCellFormat& TRowCells::operator[](size_t index) {
  const size_t block = index / kBlockCells;
  while (m_blocks.size() <= block) m_blocks.push_back(std::make_unique<TBlock>());
  return (*m_blocks[block])[index % kBlockCells];
}

bool TRowCells::operator==(const TRowCells& other) const {
  static const TBlock defaults{};
  const size_t blocks = std::max(m_blocks.size(), other.m_blocks.size());
  for (size_t b = 0; b < blocks; ++b) {
    // A block that one side does not hold compares as default cells, so a row holding 1 block can
    // equal a row holding 3.
    const TBlock& mine = b < m_blocks.size() ? *m_blocks[b] : defaults;
    const TBlock& theirs = b < other.m_blocks.size() ? *other.m_blocks[b] : defaults;
    if (mine != theirs) return false;
  }
  return true;
}
