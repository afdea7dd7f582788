/*
 * Splits Word's property lists into modifiers and applies them to paragraph and character records.
 * OperandPlace knows the length rules of both versions, the kind functions map an opcode to one
 * common set of kinds, and a switch for each record type carries the kind out. A property that no
 * modifier sets stays unset, which lets OverlayWordChp lay one record over another without losing
 * what lies beneath. Borders and the numbering flag are kept in the context while a paragraph list
 * is applied, so ApplyWordParModifiers prepares them before the walk and stores the borders after
 * it.
 */
#include "formats/word/WordPropertyModifiers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "formats/word/WordListTables.h"

namespace {

// Reads past the end give 0, and the wider readers are built on this one, so a short operand
// counts as padded with zeros and none of them reads outside the span.
uint32_t Byte(std::span<const uint8_t> op, size_t i) { return i < op.size() ? op[i] : 0; }
uint32_t Word(std::span<const uint8_t> op, size_t i) { return Byte(op, i) | Byte(op, i + 1) << 8; }
// The cast to 16 bits brings back the sign: 0xFFEC becomes -20, where Word alone would give 65516.
int32_t SignedWord(std::span<const uint8_t> op, size_t i) { return static_cast<int16_t>(Word(op, i)); }
uint32_t Dword(std::span<const uint8_t> op, size_t i) { return Word(op, i) | Word(op, i + 2) << 16; }

// ---- Lengths.

constexpr uint8_t kVariable = 255;

// Operand sizes of the Word 6 opcodes, by ranges of opcodes.
struct TSizeRange {
  uint8_t first;
  uint8_t last;
  uint8_t size;
};
// The ranges cover all opcodes from 0 to 255 without a gap. A wrong size would not only spoil its
// own modifier but shift the start of those after it in the list.
constexpr TSizeRange kWord6Sizes[] = {
    {0, 1, 0},       {2, 2, 2},       {3, 3, kVariable}, {4, 11, 1},      {12, 12, kVariable}, {13, 14, 1},
    {15, 15, kVariable}, {16, 19, 2}, {20, 20, 4},     {21, 22, 2},     {23, 23, kVariable}, {24, 25, 1},
    {26, 28, 2},     {29, 29, 1},     {30, 36, 2},     {37, 37, 1},     {38, 43, 2},     {44, 44, 1},
    {45, 49, 2},     {50, 51, 1},     {52, 64, 0},     {65, 67, 1},     {68, 68, kVariable}, {69, 69, 2},
    {70, 70, 4},     {71, 71, 1},     {72, 72, 2},     {73, 73, 3},     {74, 74, kVariable}, {75, 75, 1},
    {76, 79, 0},     {80, 80, 2},     {81, 82, kVariable}, {83, 84, 0}, {85, 92, 1},     {93, 93, 2},
    {94, 94, 1},     {95, 95, 3},     {96, 97, 2},     {98, 98, 1},     {99, 99, 2},     {100, 102, 1},
    {103, 103, kVariable}, {104, 104, 1}, {105, 106, kVariable}, {107, 107, 2}, {108, 108, kVariable},
    {109, 110, 2},   {111, 116, 0},   {117, 119, 1},   {120, 120, kVariable}, {121, 124, 2}, {125, 130, 0},
    {131, 132, 2},   {133, 133, kVariable}, {134, 135, 0}, {136, 137, 3}, {138, 139, 1}, {140, 141, 2},
    {142, 143, 1},   {144, 145, 2},   {146, 147, 1},   {148, 149, 2},   {150, 153, 1},   {154, 157, 2},
    {158, 159, 1},   {160, 161, 2},   {162, 162, 1},   {163, 163, 0},   {164, 171, 2},   {172, 181, 0},
    {182, 184, 2},   {185, 186, 1},   {187, 187, 12},  {188, 188, kVariable}, {189, 189, 2},
    {190, 191, kVariable}, {192, 192, 4}, {193, 193, 5}, {194, 194, 4}, {195, 195, 2}, {196, 196, 4},
    {197, 198, 2},   {199, 199, 5},   {200, 200, 4},   {201, 255, 0},
};

constexpr std::array<uint8_t, 256> MakeWord6Sizes() {
  std::array<uint8_t, 256> sizes{};
  for (const TSizeRange& range : kWord6Sizes) {
    // The counter is an int, because a uint8_t would wrap from 255 to 0 and never leave the last
    // range.
    for (int op = range.first; op <= range.last; ++op) sizes[static_cast<size_t>(op)] = range.size;
  }
  return sizes;
}
constexpr std::array<uint8_t, 256> kWord6OperandSize = MakeWord6Sizes();

// Where the operand starts and how long it is, the opcode taking opcodeSize bytes.
struct TOperandPlace {
  size_t start;
  size_t length;
};

// A length byte at bytes[at]; 255 with the tab rule means deletions and additions follow.
std::optional<TOperandPlace> LengthByteOperand(std::span<const uint8_t> bytes, size_t at, bool tabRule) {
  if (at >= bytes.size()) return std::nullopt;
  const size_t count = bytes[at];
  // For other opcodes 255 is an ordinary length.
  if (!tabRule || count != 255) return TOperandPlace{at + 1, count};
  const size_t deletionsAt = at + 1;
  if (deletionsAt >= bytes.size()) return std::nullopt;
  // A deletion takes 4 bytes, a position and a tolerance.
  const size_t additionsAt = deletionsAt + 1 + 4 * size_t{bytes[deletionsAt]};
  if (additionsAt >= bytes.size()) return std::nullopt;
  // An addition takes 3 bytes, a position and a kind. Two deletions and one addition make 1 + 8 +
  // 1 + 3 = 13 bytes. The operand starts at the deletion count, so ChangeTabs meets the same
  // layout as after a plain length byte.
  return TOperandPlace{deletionsAt, 1 + 4 * size_t{bytes[deletionsAt]} + 1 + 3 * size_t{bytes[additionsAt]}};
}

// A 16-bit length counting itself one more than the bytes that follow.
std::optional<TOperandPlace> WordLengthOperand(std::span<const uint8_t> bytes, size_t at) {
  if (at + 2 > bytes.size()) return std::nullopt;
  const size_t length = Word(bytes, at);
  // A stored 11 means 10 bytes. A stored 0 is taken as an empty operand, since subtracting one
  // would wrap to a huge size.
  return TOperandPlace{at + 2, length > 0 ? length - 1 : 0};
}

// Tells where the operand should lie, not that it fits: the result may reach past the end of
// bytes, and callers have to check it. Nothing is returned when the opcode or the length itself is
// cut off.
std::optional<TOperandPlace> OperandPlace(TWordVersion version, std::span<const uint8_t> bytes) {
  if (version == TWordVersion::Word6) {
    if (bytes.empty()) return std::nullopt;
    const uint8_t opcode = bytes[0];
    // These two are marked variable in the table but have a 16-bit length, so they must be caught
    // before the table is asked.
    if (opcode == 188 || opcode == 190) return WordLengthOperand(bytes, 1);
    const uint8_t size = kWord6OperandSize[opcode];
    if (size == kVariable) return LengthByteOperand(bytes, 1, opcode == 23);
    return TOperandPlace{1, size};
  }
  if (bytes.size() < 2) return std::nullopt;
  const uint16_t opcode = static_cast<uint16_t>(Word(bytes, 0));
  // The top three bits of a Word 97 opcode give the operand's size, so unknown opcodes can be
  // stepped over too: 0x2403 gives 1 and one byte, 0x6412 gives 3 and four bytes. The remaining
  // value, 6, has its length in front of the operand.
  switch (opcode >> 13) {
    case 0:
    case 1: return TOperandPlace{2, 1};
    case 2:
    case 4:
    case 5: return TOperandPlace{2, 2};
    case 3: return TOperandPlace{2, 4};
    case 7: return TOperandPlace{2, 3};
    default:
      if (opcode == 0xD606 || opcode == 0xD608) return WordLengthOperand(bytes, 2);
      return LengthByteOperand(bytes, 2, opcode == 0xC615);
  }
}

// ---- Colours and borders.

constexpr std::array<uint32_t, 17> kIcoColors = {
    kColorAuto, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000,   0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

TBorder NoBorder() { return TBorder{0, kBorderStyleNone, kColorAuto, 0}; }

}  // namespace

// ---- Records.

void TWordPap::Clear() {
  format = AllUnsetParFormat();
  row = TWordRowProps{};
  dropCap = kUnsetProp;
  dropCapDistance = kUnsetProp;
}

TWordChp UnsetWordChp() {
  TWordChp chp;
  // Unset is a value of its own and not 0, since 0 is a real setting, such as a toggle switched
  // off, that has to win over the layer beneath.
  chp.fill(kUnsetProp);
  return chp;
}

void SetWordChpReaderDefaults(TWordChp& chp) {
  for (int slot = kCharPropCount; slot < kWordChpSlots; ++slot) chp[static_cast<size_t>(slot)] = 0;
  // Here -1 stands for none, because 0 can be a real picture position or font record.
  chp[wcPicture] = -1;
  chp[wcEastAsianFont] = -1;
}

// Relies on the order of the property numbers: a property inserted within either range would be
// treated as a toggle.
bool IsWordToggleProp(int n) { return (n >= cpBold && n <= cpDoubleStrike) || (n >= cpSmallCaps && n <= cpEngrave); }

// ---- Walking.

std::optional<size_t> WordModifierLength(TWordVersion version, std::span<const uint8_t> bytes) {
  const auto place = OperandPlace(version, bytes);
  // The start is checked first, so that the subtraction cannot go below zero, and the length is
  // compared with what is left, so that no sum can wrap.
  if (!place || place->start > bytes.size() || place->length > bytes.size() - place->start) return std::nullopt;
  return place->start + place->length;
}

void ForEachWordModifier(TWordVersion version, std::span<const uint8_t> bytes,
                         const std::function<void(const TWordModifier&)>& visit) {
  // The operand starts at least one byte in, so each round shortens bytes and the walk ends.
  while (!bytes.empty()) {
    const auto place = OperandPlace(version, bytes);
    // A modifier that does not fit ends the walk; those before it have already been visited and
    // stay in effect.
    if (!place || place->start > bytes.size() || place->length > bytes.size() - place->start) return;
    TWordModifier modifier;
    modifier.opcode = static_cast<uint16_t>(version == TWordVersion::Word6 ? bytes[0] : Word(bytes, 0));
    modifier.operand = bytes.subspan(place->start, place->length);
    // Includes the opcode bytes, for a handler that needs the modifier as it stands in the file.
    modifier.whole = bytes.first(place->start + place->length);
    visit(modifier);
    bytes = bytes.subspan(place->start + place->length);
  }
}

// Numbers outside 0 to 16 give the automatic colour. Red is in the low byte, so number 6 gives
// 0x0000FF, red.
uint32_t WordIcoColor(int32_t ico) {
  return ico >= 0 && ico < static_cast<int32_t>(kIcoColors.size()) ? kIcoColors[static_cast<size_t>(ico)] : kColorAuto;
}

// Bits 0 to 2 hold the width, 3 and 4 the style, 6 to 10 the colour number and 11 to 15 the
// spacing in points. The word 0x084A gives width 2 * 15 = 30, style 1, colour number 1 and spacing
// 20, with lengths in twentieths of a point.
TBorder Word6Border(uint16_t word) {
  if (word == 0) return TBorder{0, kBorderStyleNone, kColorAuto, 0};
  if (word == 0xFFFF) return NoBorder();
  TBorder border;
  const int32_t widthCode = word & 7;
  border.width = widthCode * 15;
  border.style = (word >> 3) & 3;
  // Width codes 6 and 7 are no widths but line styles of their own, so they replace the style bits
  // and get a fixed width of 15.
  if (widthCode == 6) {
    border.width = 15;
    border.style = 6;
  } else if (widthCode == 7) {
    border.width = 15;
    border.style = 22;
  }
  border.color = WordIcoColor((word >> 6) & 0x1F);
  border.spacing = ((word >> 11) & 0x1F) * 20;
  return border;
}

TBorder Word97ShortBorder(uint32_t value) {
  if (value == 0) return TBorder{0, kBorderStyleNone, kColorAuto, 0};
  if (value == 0xFFFFFFFF) return NoBorder();
  TBorder border;
  // Widths come in eighths of a point and become twentieths: 4, half a point, gives 10.
  // Multiplying first keeps the division from losing more than the last fraction.
  border.width = static_cast<int32_t>(value & 0xFF) * 20 / 8;
  const int32_t style = static_cast<int32_t>((value >> 8) & 0xFF);
  // Styles above 27 become a single line, so the border stays visible.
  border.style = style > 27 ? kBorderStyleSingle : style;
  border.color = WordIcoColor(static_cast<int32_t>((value >> 16) & 0xFF));
  border.spacing = static_cast<int32_t>((value >> 24) & 0x1F) * 20;
  return border;
}

TBorder Word97LongBorder(std::span<const uint8_t, 8> bytes) {
  // The first four bytes are a full colour and the last four hold width, style and spacing.
  // Whether there is a border is decided by the last four alone, so a colour by itself draws
  // nothing.
  const uint32_t tail = Dword(bytes, 4);
  if (tail == 0) return TBorder{0, kBorderStyleNone, kColorAuto, 0};
  if (tail == 0xFFFFFFFF) return NoBorder();
  TBorder border;
  border.width = static_cast<int32_t>(bytes[4]) * 20 / 8;
  border.style = bytes[5] > 27 ? kBorderStyleSingle : bytes[5];
  border.color = Dword(bytes, 0);
  border.spacing = (bytes[6] & 0x1F) * 20;
  return border;
}

namespace {

// ---- Paragraph modifiers, both variants mapped to one set of kinds.

enum class TParKind {
  None, Style, Alignment, Toggle, WidowControl, AutoNumber, ListLevel, List, Tabs, TabsWithTolerance,
  RightIndent, LeftIndent, FirstIndent, LineSpacing, SpaceBefore, SpaceAfter, AutoSpaceBefore, AutoSpaceAfter,
  OutlineLevel, InTable, RowEnd, Border, Shading, DropCap, DropCapDistance, DataStreamModifiers,
};

struct TParKindOf {
  TParKind kind = TParKind::None;
  int arg = 0;  // the attribute of a toggle, the side of a border
};

// An opcode that is not listed gives None and is skipped by ApplyWordParModifier; its length is
// still known, so the walk goes on behind it.
TParKindOf Word6ParKind(uint16_t opcode) {
  switch (opcode) {
    case 2: return {TParKind::Style};
    case 5: return {TParKind::Alignment};
    case 7: return {TParKind::Toggle, ppKeepLinesTogether};
    case 8: return {TParKind::Toggle, ppKeepWithNext};
    case 9: return {TParKind::Toggle, ppPageBreakBefore};
    case 14: return {TParKind::Toggle, ppNoLineNumbers};
    case 44: return {TParKind::Toggle, ppNoHyphenation};
    case 51: return {TParKind::WidowControl};
    case 12: return {TParKind::AutoNumber};
    case 13: return {TParKind::ListLevel};
    case 15: return {TParKind::Tabs};
    case 23: return {TParKind::TabsWithTolerance};
    case 16: return {TParKind::RightIndent};
    case 17: return {TParKind::LeftIndent};
    case 19: return {TParKind::FirstIndent};
    case 20: return {TParKind::LineSpacing};
    case 21: return {TParKind::SpaceBefore};
    case 22: return {TParKind::SpaceAfter};
    case 24: return {TParKind::InTable};
    case 25: return {TParKind::RowEnd};
    case 38: return {TParKind::Border, bsTop};
    case 39: return {TParKind::Border, bsLeft};
    case 40: return {TParKind::Border, bsBottom};
    case 41: return {TParKind::Border, bsRight};
    case 42: return {TParKind::Border, bsBetween};
    case 47: return {TParKind::Shading};
    case 46: return {TParKind::DropCap};
    case 49: return {TParKind::DropCapDistance};
    default: return {};
  }
}

TParKindOf Word97ParKind(uint16_t opcode) {
  switch (opcode) {
    case 0x4600: return {TParKind::Style};
    // Where two opcodes share a kind they set the same property, so the one that comes later in
    // the list wins.
    case 0x2403:
    case 0x2461: return {TParKind::Alignment};
    case 0x2405: return {TParKind::Toggle, ppKeepLinesTogether};
    case 0x2406: return {TParKind::Toggle, ppKeepWithNext};
    case 0x2407: return {TParKind::Toggle, ppPageBreakBefore};
    case 0x240C: return {TParKind::Toggle, ppNoLineNumbers};
    case 0x242A: return {TParKind::Toggle, ppNoHyphenation};
    case 0x246D: return {TParKind::Toggle, ppNoSpaceBetweenSameStyle};
    case 0x2431: return {TParKind::WidowControl};
    case 0x260A: return {TParKind::ListLevel};
    case 0x460B: return {TParKind::List};
    case 0xC60D: return {TParKind::Tabs};
    case 0xC615: return {TParKind::TabsWithTolerance};
    case 0x840E:
    case 0x845D: return {TParKind::RightIndent};
    case 0x840F:
    case 0x845E: return {TParKind::LeftIndent};
    case 0x8411:
    case 0x8460: return {TParKind::FirstIndent};
    case 0x6412: return {TParKind::LineSpacing};
    case 0xA413: return {TParKind::SpaceBefore};
    case 0xA414: return {TParKind::SpaceAfter};
    case 0x245B: return {TParKind::AutoSpaceBefore};
    case 0x245C: return {TParKind::AutoSpaceAfter};
    case 0x2640: return {TParKind::OutlineLevel};
    case 0x2416: return {TParKind::InTable};
    case 0x2417: return {TParKind::RowEnd};
    // The first opcode of each pair has a 4-byte border and the second an 8-byte one; both lead to
    // the same side, and ParBorder tells them apart by opcode.
    case 0x6424:
    case 0xC64E: return {TParKind::Border, bsTop};
    case 0x6425:
    case 0xC64F: return {TParKind::Border, bsLeft};
    case 0x6426:
    case 0xC650: return {TParKind::Border, bsBottom};
    case 0x6427:
    case 0xC651: return {TParKind::Border, bsRight};
    case 0x6428:
    case 0xC652: return {TParKind::Border, bsBetween};
    case 0xC64D: return {TParKind::Shading};
    case 0x442C: return {TParKind::DropCap};
    case 0x842F: return {TParKind::DropCapDistance};
    case 0x6645:
    case 0x6646: return {TParKind::DataStreamModifiers};
    default: return {};
  }
}

const TStyleList& DocStyles(const TWordFormatContext& context) { return context.Load.Doc.Styles(); }

// The tab table a tab modifier starts from.
int32_t TabBaseIndex(const TWordFormatContext& context, const TWordPap& pap, TWordParMode mode) {
  const TStyleList& styles = DocStyles(context);
  // A style being read starts from the tabs of the style it is based on, so its own modifiers are
  // changes to those.
  if (mode == TWordParMode::Style) {
    if (!styles.IsValidIndex(context.StyleBase)) return 0;
    const int32_t base = GetParProp(styles[context.StyleBase].ParFormat, ppTabTable);
    return base == kUnsetProp ? 0 : base;
  }
  const int32_t style = GetParProp(pap.format, ppStyle);
  if (styles.IsValidIndex(style)) {
    const int32_t ofStyle = GetParProp(styles[style].ParFormat, ppTabTable);
    // The tabs of the paragraph's style come first; those already in the record count only when
    // the style has none.
    if (ofStyle != kUnsetProp && ofStyle != 0) return ofStyle;
  } else {
    return 0;
  }
  const int32_t own = GetParProp(pap.format, ppTabTable);
  return own == kUnsetProp ? 0 : own;
}

// Deletions (a count and positions, with tolerance also as many tolerances), then additions (a
// count, positions and one kind byte each).
void ChangeTabs(TWordFormatContext& context, std::span<const uint8_t> op, TWordPap& pap, TWordParMode mode,
                bool withTolerance) {
  TTabTable& tabs = context.Load.TabStops;
  // The context's tab stops serve as the workspace here, so what they held before is lost.
  tabs = TabManager().Table(TabBaseIndex(context, pap, mode));
  size_t at = 0;
  const size_t deletions = Byte(op, at++);
  // Tolerances follow all the positions and are not interleaved with them: with 2 deletions the
  // positions start at byte 1 and the tolerances at byte 5.
  const size_t tolerancesAt = at + 2 * deletions;
  for (size_t i = 0; i < deletions; ++i) {
    const int32_t position = SignedWord(op, at + 2 * i);
    if (!withTolerance) {
      tabs.DeleteTabStopAt(position);
      continue;
    }
    const int32_t tolerance = std::abs(SignedWord(op, tolerancesAt + 2 * i));
    // Runs backwards, so that deleting a stop does not shift those still to be looked at. With a
    // tolerance of 25, a deletion at 720 removes the stops from 695 to 745.
    for (int s = tabs.Count() - 1; s >= 0; --s) {
      const int32_t stop = UnpackTabStop(tabs[s]).position;
      if (std::abs(stop - position) <= tolerance) tabs.DeleteTabStopAt(stop);
    }
  }
  // Moves to the count of additions: with 2 deletions that is byte 9 with tolerances and byte 5
  // without.
  at += (withTolerance ? 4 : 2) * deletions;
  const size_t additions = Byte(op, at++);
  const size_t kindsAt = at + 2 * additions;
  // Stops at the first addition whose kind byte is missing, as the zeros that Byte gives past the
  // end would otherwise pass for a real kind.
  for (size_t i = 0; i < additions && kindsAt + i < op.size(); ++i) {
    const int32_t position = SignedWord(op, at + 2 * i);
    const uint32_t kind = Byte(op, kindsAt + i);
    const uint32_t align = kind & 7;
    if (align == 6) continue;  // a list's tab: the list adds it
    // A kind of 0x0B holds alignment 3 in its low three bits and leader 1 in the next three.
    // Below, alignments over 4 become 0 and leaders over 3 become 3.
    const uint32_t leader = (kind >> 3) & 7;
    // An added stop replaces one already at the same position, so a position is not listed twice.
    tabs.DeleteTabStopAt(position);
    tabs.AddTabStop(position, static_cast<TTabAlign>(align > 4 ? 0 : align),
                    static_cast<TTabLeader>(std::min<uint32_t>(leader, 3)));
  }
  tabs.SortTabStops();
  // The record keeps only the number of the shared table, so the finished stops have to be
  // interned before they can be stored.
  SetParProp(pap.format, ppTabTable, TabManager().InternTable(tabs));
}

TBorder ParBorder(TWordVersion version, uint16_t opcode, std::span<const uint8_t> op) {
  if (version == TWordVersion::Word6) return Word6Border(static_cast<uint16_t>(Word(op, 0)));
  // The 8-byte borders have the opcodes from 0xC64E up, above those of the short ones. A cut
  // operand gives no border rather than one made of padding zeros.
  if (opcode >= 0xC64E) return op.size() >= 8 ? Word97LongBorder(op.first<8>()) : TBorder{0, kBorderStyleNone, kColorAuto, 0};
  return Word97ShortBorder(Dword(op, 0));
}

void Shading(TWordVersion version, std::span<const uint8_t> op, TWordPap& pap) {
  if (version == TWordVersion::Word6) {
    const uint32_t shd = Word(op, 0);
    // Only a plain fill is taken over: no foreground colour and no pattern, which leaves the bits
    // from 10 up empty. The word 0x00E0 has background 7 and gives 0x00FFFF, yellow. Other
    // shadings leave the property as it was.
    const int32_t background = static_cast<int32_t>((shd >> 5) & 0x1F);
    if ((shd & 0x1F) == 0 && shd < 1024 && background <= 16)
      SetParProp(pap.format, ppShading, static_cast<int32_t>(WordIcoColor(background)));
    return;
  }
  if (op.size() < 10) return;
  // The same rule with full colours: foreground in bytes 0 to 3, background in 4 to 7, pattern in
  // 8 and 9.
  if (Dword(op, 0) == kColorAuto && Word(op, 8) == 0) SetParProp(pap.format, ppShading, static_cast<int32_t>(Dword(op, 4)));
}

void SetStyle(TWordFormatContext& context, uint32_t index, TWordPap& pap, TWordParMode mode) {
  if (mode == TWordParMode::Style) {
    // While styles are read the file's number is stored as it is; in the other modes it is first
    // turned into an index of the document's style list.
    SetParProp(pap.format, ppStyle, static_cast<int32_t>(index));
    return;
  }
  const TStyleList& styles = DocStyles(context);
  const int style = StyleIndexById(styles, static_cast<int32_t>(index));
  // Writes the style's formats into the record, so this has to happen before the paragraph's own
  // modifiers are applied. The other modes change only the style number.
  if (mode == TWordParMode::Paragraph && styles.IsValidIndex(style)) ResolveStyleFormats(styles[style], nullptr, &pap.format);
  SetParProp(pap.format, ppStyle, style);
}

// Modifiers kept in the data stream: a 16-bit size at the given position, then the modifiers.
void DataStreamModifiers(TWordFormatContext& context, std::span<const uint8_t> op, TWordPap& pap, TWordParMode mode) {
  // The flag keeps a list in the data stream from calling up another one, so damaged data that
  // refers to itself cannot recurse without end.
  if (!context.ReadData || op.size() < 4 || context.InDataStreamModifiers) return;
  const uint32_t position = Dword(op, 0);
  std::array<uint8_t, 2> sizeBytes{};
  if (!context.ReadData(position, sizeBytes)) return;
  // The size is 16 bits wide, which limits the buffer to 65535 bytes. It does not count its own
  // two bytes, so the list is read from position + 2.
  std::vector<uint8_t> modifiers(Word(sizeBytes, 0));
  if (!context.ReadData(position + 2, modifiers)) return;
  context.InDataStreamModifiers = true;
  // Applies the modifiers one by one and not through ApplyWordParModifiers, which would reset the
  // borders gathered so far by the list that led here.
  ForEachWordModifier(context.Version, modifiers,
                      [&](const TWordModifier& modifier) { ApplyWordParModifier(context, modifier, pap, mode); });
  context.InDataStreamModifiers = false;
}

void SetPar(TWordPap& pap, int n, int32_t value) { SetParProp(pap.format, n, value); }

}  // namespace

void ApplyWordParModifier(TWordFormatContext& context, const TWordModifier& modifier, TWordPap& pap, TWordParMode mode) {
  const TWordVersion version = context.Version;
  const auto op = modifier.operand;
  // Table modifiers are tried first; one that is recognised goes into the row properties and does
  // not reach the kinds below.
  if (ApplyWordTableModifier(version, modifier.opcode, op, pap.row)) return;
  const TParKindOf kind = version == TWordVersion::Word6 ? Word6ParKind(modifier.opcode) : Word97ParKind(modifier.opcode);
  const bool word6 = version == TWordVersion::Word6;
  switch (kind.kind) {
    case TParKind::None: return;
    case TParKind::Style: SetStyle(context, Word(op, 0), pap, mode); return;
    case TParKind::Alignment: {
      const int32_t value = static_cast<int32_t>(Byte(op, 0));
      // Word 97 alignments above 3 fall back to 0; Word 6 values are kept as they are.
      SetPar(pap, ppAlignment, !word6 && value > 3 ? 0 : value);
      return;
    }
    case TParKind::Toggle: SetPar(pap, kind.arg, MapToggleValue(static_cast<int32_t>(Byte(op, 0)))); return;
    case TParKind::WidowControl: SetPar(pap, ppWidowControl, static_cast<int32_t>(Byte(op, 0))); return;
    case TParKind::AutoNumber:
      // The flag works once: it swallows the next numbering modifier and is then cleared, so a
      // further one applies again.
      if (context.SkipAutoNumber) {
        context.SkipAutoNumber = false;
        return;
      }
      ApplyWordAutoNumber(context, modifier.whole, pap);
      return;
    case TParKind::ListLevel: {
      const int32_t value = static_cast<int32_t>(Byte(op, 0));
      if (word6) {
        // Level 12 in Word 6 leaves the level at 0 and also suppresses the numbering modifier that
        // follows.
        if (value == 12) context.SkipAutoNumber = true;
        // Word 6 counts levels from 1, so 1 to 9 become 0 to 8 and anything else becomes 0.
        SetPar(pap, ppListLevel, value >= 1 && value <= 9 ? value - 1 : 0);
      } else {
        // Word 97 already counts from 0; values from 9 up fall back to the first level.
        SetPar(pap, ppListLevel, value < 9 ? value : 0);
      }
      return;
    }
    case TParKind::List: ApplyWordListReference(context, SignedWord(op, 0), pap); return;
    case TParKind::Tabs: ChangeTabs(context, op, pap, mode, false); return;
    case TParKind::TabsWithTolerance: ChangeTabs(context, op, pap, mode, true); return;
    case TParKind::RightIndent: SetPar(pap, ppRightIndent, SignedWord(op, 0)); return;
    case TParKind::LeftIndent: SetPar(pap, ppLeftIndent, SignedWord(op, 0)); return;
    case TParKind::FirstIndent: SetPar(pap, ppFirstIndent, SignedWord(op, 0)); return;
    case TParKind::LineSpacing:
      // The operand is a signed distance followed by its mode: the bytes F0 00 01 00 give 240 with
      // mode 1.
      SetPar(pap, ppLineSpacing, SignedWord(op, 0));
      SetPar(pap, ppLineSpacingMode, static_cast<int32_t>(Word(op, 2)));
      return;
    case TParKind::SpaceBefore: SetPar(pap, ppSpaceBefore, static_cast<int32_t>(Word(op, 0))); return;
    case TParKind::SpaceAfter: SetPar(pap, ppSpaceAfter, static_cast<int32_t>(Word(op, 0))); return;
    case TParKind::AutoSpaceBefore:
    case TParKind::AutoSpaceAfter: {
      const int n = kind.kind == TParKind::AutoSpaceBefore ? ppSpaceBefore : ppSpaceAfter;
      // -20 marks automatic spacing.
      if (Byte(op, 0) == 1) {
        SetPar(pap, n, -20);
      } else if (Byte(op, 0) == 0 && GetParProp(pap.format, n) == -20) {
        // Switching automatic spacing off removes only the marker; a distance that was set in the
        // meantime stays.
        SetPar(pap, n, 0);
      }
      return;
    }
    case TParKind::OutlineLevel: SetPar(pap, ppOutlineLevel, static_cast<int32_t>(Byte(op, 0))); return;
    case TParKind::InTable:
      // Leaves the property unset, so the paragraph is treated as one outside a table.
      if (context.RefusesTables) return;
      SetPar(pap, ppInTable, static_cast<int32_t>(Byte(op, 0)));
      if (Byte(op, 0) != 0) context.HasTables = true;
      return;
    case TParKind::RowEnd: pap.row.rowEnd = static_cast<int32_t>(Byte(op, 0)); return;
    case TParKind::Border:
      // Sides are gathered in the context and reach the record only when ApplyWordParModifiers
      // interns the whole set, so calling this function by itself does not store a border.
      context.Borders.borders[static_cast<size_t>(kind.arg)] = ParBorder(version, modifier.opcode, op);
      context.BordersChanged = true;
      return;
    case TParKind::Shading: Shading(version, op, pap); return;
    case TParKind::DropCap: pap.dropCap = static_cast<int32_t>(Word(op, 0)); return;
    case TParKind::DropCapDistance: pap.dropCapDistance = SignedWord(op, 0); return;
    case TParKind::DataStreamModifiers: DataStreamModifiers(context, op, pap, mode); return;
  }
}

void ApplyWordParModifiers(TWordFormatContext& context, std::span<const uint8_t> modifiers, TWordPap& pap,
                           TWordParMode mode) {
  // Border modifiers change single sides of the borders the paragraph already has.
  const int32_t borderSet = GetParProp(pap.format, ppBorderSet);
  if (borderSet != kUnsetProp && borderSet > 0) {
    context.Borders = GetBorderSet(borderSet);
  } else {
    // Without a border set of its own, the paragraph starts from an empty one, so sides left by
    // the paragraph before cannot show up in it.
    InitBorderSet(context.Borders);
  }
  context.BordersChanged = false;
  // A skip that found no numbering modifier in the last list must not swallow one in this list.
  context.SkipAutoNumber = false;
  ForEachWordModifier(context.Version, modifiers,
                      [&](const TWordModifier& modifier) { ApplyWordParModifier(context, modifier, pap, mode); });
  // A first-line indent without a left indent brings a left indent of 0 with it; left unset, it
  // would let the left indent of a lower layer show through.
  if (!IsParPropUnset(pap.format, ppFirstIndent) && IsParPropUnset(pap.format, ppLeftIndent))
    SetParProp(pap.format, ppLeftIndent, 0);
  // Without a border modifier the property stays as it was, unset if it was unset, so borders
  // beneath remain in effect.
  if (context.BordersChanged) SetParProp(pap.format, ppBorderSet, InternBorderSet(context.Borders));
}

void ApplyWordPapx(TWordFormatContext& context, std::span<const uint8_t> papx, TWordPap& pap, TWordParMode mode) {
  // The list starts with the style number, of which Word 6 uses one byte, and the modifiers start
  // at byte 2 in both versions. An empty list gives style 0 and no modifiers.
  const uint32_t index = context.Version == TWordVersion::Word6 ? Byte(papx, 0) : Word(papx, 0);
  // In style mode the record may already hold values from the caller, so it is not cleared.
  if (mode != TWordParMode::Style) pap.Clear();
  // Outside style mode the number is always set as for a paragraph, so that the style's formats
  // come in below the modifiers that follow.
  SetStyle(context, index, pap, mode == TWordParMode::Style ? mode : TWordParMode::Paragraph);
  ApplyWordParModifiers(context, papx.size() > 2 ? papx.subspan(2) : std::span<const uint8_t>{}, pap, mode);
}

namespace {

// ---- Character modifiers.

enum class TCharKind {
  None, Toggle, Font, EastAsianFont, Size, Underline, ColorNumber, Color, UnderlineColor, Highlight,
  HighlightShading, VerticalPosition, VerticalOffset, Spacing, Scale, Kerning, Language, CharStyle,
  ReaderSlot, Picture, Symbol,
};

struct TCharKindOf {
  TCharKind kind = TCharKind::None;
  int arg = 0;  // the property of a toggle, the slot of a reader slot
};

TCharKindOf Word6CharKind(uint16_t opcode) {
  switch (opcode) {
    case 85: return {TCharKind::Toggle, cpBold};
    case 86: return {TCharKind::Toggle, cpItalic};
    case 87: return {TCharKind::Toggle, cpStrike};
    case 88: return {TCharKind::Toggle, cpOutline};
    case 89: return {TCharKind::Toggle, cpShadow};
    case 90: return {TCharKind::Toggle, cpSmallCaps};
    case 91: return {TCharKind::Toggle, cpAllCaps};
    case 93: return {TCharKind::Font};
    case 99: return {TCharKind::Size};
    case 94: return {TCharKind::Underline};
    case 98: return {TCharKind::ColorNumber};
    case 104: return {TCharKind::VerticalPosition};
    case 101: return {TCharKind::VerticalOffset};
    case 96: return {TCharKind::Spacing};
    case 107: return {TCharKind::Kerning};
    case 97: return {TCharKind::Language};
    case 80: return {TCharKind::CharStyle};
    case 117: return {TCharKind::ReaderSlot, wcSpecial};
    case 118: return {TCharKind::ReaderSlot, wcEmbedded};
    case 71: return {TCharKind::ReaderSlot, wcFieldData};
    case 75: return {TCharKind::ReaderSlot, wcOle};
    case 68: return {TCharKind::Picture};
    case 74: return {TCharKind::Symbol};
    case 65: return {TCharKind::ReaderSlot, wcDeleted};
    default: return {};
  }
}

TCharKindOf Word97CharKind(uint16_t opcode) {
  switch (opcode) {
    case 0x0835: return {TCharKind::Toggle, cpBold};
    case 0x0836: return {TCharKind::Toggle, cpItalic};
    case 0x0837: return {TCharKind::Toggle, cpStrike};
    case 0x2A53: return {TCharKind::Toggle, cpDoubleStrike};
    case 0x0838: return {TCharKind::Toggle, cpOutline};
    case 0x0839: return {TCharKind::Toggle, cpShadow};
    case 0x083A: return {TCharKind::Toggle, cpSmallCaps};
    case 0x083B: return {TCharKind::Toggle, cpAllCaps};
    case 0x0858: return {TCharKind::Toggle, cpEmboss};
    case 0x0854: return {TCharKind::Toggle, cpEngrave};
    case 0x4A4F: return {TCharKind::Font};
    case 0x4A50: return {TCharKind::EastAsianFont};
    case 0x4A43: return {TCharKind::Size};
    case 0x2A3E: return {TCharKind::Underline};
    // This kind and Color both write the text colour, so in a list with both the later one
    // decides.
    case 0x2A42: return {TCharKind::ColorNumber};
    case 0x6870: return {TCharKind::Color};
    case 0x6877: return {TCharKind::UnderlineColor};
    case 0x2A0C: return {TCharKind::Highlight};
    case 0xCA71: return {TCharKind::HighlightShading};
    case 0x2A48: return {TCharKind::VerticalPosition};
    case 0x4845: return {TCharKind::VerticalOffset};
    case 0x8840: return {TCharKind::Spacing};
    case 0x4852: return {TCharKind::Scale};
    case 0x484B: return {TCharKind::Kerning};
    case 0x486D: return {TCharKind::Language};
    case 0x4A30: return {TCharKind::CharStyle};
    // Reader slots keep the operand's byte as it is; they describe the run to the reader and lie
    // outside the formatting properties.
    case 0x0855: return {TCharKind::ReaderSlot, wcSpecial};
    case 0x0856: return {TCharKind::ReaderSlot, wcEmbedded};
    case 0x0806: return {TCharKind::ReaderSlot, wcFieldData};
    case 0x080A: return {TCharKind::ReaderSlot, wcOle};
    case 0x6A03: return {TCharKind::Picture};
    case 0x680E: return {TCharKind::ReaderSlot, wcObject};
    case 0x6A09: return {TCharKind::Symbol};
    case 0x0800: return {TCharKind::ReaderSlot, wcDeleted};
    case 0x286F: return {TCharKind::ReaderSlot, wcEastAsianHint};
    default: return {};
  }
}

// Underline codes the model draws; others become a single line.
bool IsKnownUnderline(uint32_t code) {
  static constexpr uint32_t kKnown[] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55};
  return std::find(std::begin(kKnown), std::end(kKnown), code) != std::end(kKnown);
}

// A toggle of 0x81 over one already there cancels it.
void SetToggle(TWordChp& chp, int n, int32_t value) {
  int32_t& slot = chp[static_cast<size_t>(n)];
  // Cancelling leaves the slot unset and not 0, so the layer beneath keeps its value: over bold
  // text, two opposites leave it bold, where a 0 would switch it off.
  slot = value == kWordToggleOpposite && slot == kWordToggleOpposite ? kUnsetProp : value;
}

// Font and charset are always set together, because ApplyEastAsianHint judges the current font by
// the charset slot. An index beyond the font table selects the default font with charset 0.
void SelectFont(const TWordFormatContext& context, TWordChp& chp, uint32_t index) {
  if (index < context.Fonts.size()) {
    chp[cpFont] = static_cast<int32_t>(context.Fonts[index].record);
    chp[wcCharset] = context.Fonts[index].charset;
  } else {
    chp[cpFont] = DefaultCharProps()[cpFont];
    chp[wcCharset] = 0;
  }
}

void ApplyCharStyle(const TWordFormatContext& context, uint32_t index, TWordChp& chp) {
  const TStyleList* styles = context.Load.SourceStyles.get();
  // Without source styles nothing changes, not even the style number in the record.
  if (styles == nullptr || styles->Count() == 0) return;
  const TStyle& style = (*styles)[StyleIndexById(*styles, static_cast<int32_t>(index))];
  // Tables of contents show their entries' own formatting, not the hyperlink style's.
  constexpr int32_t kHyperlinkStyle = 85;
  // Returns before the style number is set, so the run shows no trace of the hyperlink style.
  if (style.BuiltInId == kHyperlinkStyle && context.InTocField) return;
  for (int n = 0; n < kCharPropCount; ++n) {
    const int32_t value = style.CharProps[static_cast<size_t>(n)];
    if (value == kUnsetProp) continue;
    if (IsWordToggleProp(n)) {
      // Toggles go through the cancelling rule, so an opposite from the style meets one already
      // set by the run; other properties simply replace what is there.
      SetToggle(chp, n, value);
    } else {
      chp[static_cast<size_t>(n)] = value;
    }
  }
  // Set after the loop, so that a style number among the copied properties cannot replace it. It
  // is the file's number, not the index in the style list.
  chp[cpCharStyle] = static_cast<int32_t>(index);
}

}  // namespace

void ApplyWordCharModifier(TWordFormatContext& context, const TWordModifier& modifier, TWordChp& chp) {
  const auto op = modifier.operand;
  const bool word6 = context.Version == TWordVersion::Word6;
  const TCharKindOf kind = word6 ? Word6CharKind(modifier.opcode) : Word97CharKind(modifier.opcode);
  switch (kind.kind) {
    case TCharKind::None: return;
    case TCharKind::Toggle: SetToggle(chp, kind.arg, static_cast<int32_t>(Byte(op, 0))); return;
    case TCharKind::Font: SelectFont(context, chp, Word(op, 0)); return;
    case TCharKind::EastAsianFont: {
      const uint32_t index = Word(op, 0);
      chp[wcEastAsianFont] = index < context.Fonts.size() ? static_cast<int32_t>(context.Fonts[index].record)
                                                           : DefaultCharProps()[cpFont];
      return;
    }
    case TCharKind::Size: {
      const int32_t size = static_cast<int32_t>(Word(op, 0));
      // Sizes are in half points, so 24 is 12 pt and the limits are 1 and 1000 pt. A size outside
      // them is ignored and the earlier one stays.
      if (size >= 2 && size <= 2000) chp[cpSize] = size;
      return;
    }
    case TCharKind::Underline: {
      const uint32_t code = Byte(op, 0);
      // Code 0 is among the known ones, so switching underlining off is kept; code 5 is not and
      // gives a single line.
      chp[cpUnderline] = IsKnownUnderline(code) ? static_cast<int32_t>(code) : 1;
      return;
    }
    case TCharKind::ColorNumber: chp[cpColor] = static_cast<int32_t>(WordIcoColor(static_cast<int32_t>(Byte(op, 0)))); return;
    case TCharKind::Color: chp[cpColor] = static_cast<int32_t>(Dword(op, 0)); return;
    case TCharKind::UnderlineColor: chp[cpUnderlineColor] = static_cast<int32_t>(Dword(op, 0)); return;
    case TCharKind::Highlight: {
      const int32_t ico = static_cast<int32_t>(Byte(op, 0) & 0x1F);
      chp[cpHighlight] = static_cast<int32_t>(ico == 0 ? kColorAuto : WordIcoColor(ico));
      return;
    }
    case TCharKind::HighlightShading:
      // Takes over only a plain fill, by the same rule as Shading; a patterned one or a short
      // operand leaves the highlight as it was.
      if (op.size() >= 10 && Dword(op, 0) == kColorAuto && Word(op, 8) == 0) chp[cpHighlight] = static_cast<int32_t>(Dword(op, 4));
      return;
    case TCharKind::VerticalPosition: chp[cpVerticalPosition] = static_cast<int32_t>(Byte(op, 0)); return;
    case TCharKind::VerticalOffset: chp[cpVerticalOffset] = SignedWord(op, 0) / 2; return;
    case TCharKind::Spacing: chp[cpSpacing] = SignedWord(op, 0); return;
    case TCharKind::Scale: {
      const int32_t scale = static_cast<int32_t>(Word(op, 0));
      // A scale outside 1 to 600 percent is ignored, which also keeps a width of 0 out of the
      // record.
      if (scale >= 1 && scale <= 600) chp[cpScale] = scale;
      return;
    }
    case TCharKind::Kerning: {
      const int32_t threshold = static_cast<int32_t>(Word(op, 0));
      // 0 switches kerning off and is let through apart from the range, which has the same
      // half-point limits as the size.
      if (threshold == 0 || (threshold >= 2 && threshold <= 2000)) chp[cpKerning] = threshold;
      return;
    }
    case TCharKind::Language: chp[cpLanguage] = NormalizeLanguageId(static_cast<int32_t>(Word(op, 0))); return;
    case TCharKind::CharStyle: ApplyCharStyle(context, Word(op, 0), chp); return;
    case TCharKind::ReaderSlot: chp[static_cast<size_t>(kind.arg)] = static_cast<int32_t>(Byte(op, 0)); return;
    case TCharKind::Picture:
      chp[wcPicture] = static_cast<int32_t>(Dword(op, 0));
      // A picture stands behind a placeholder character, so the run is marked special even if the
      // list has no modifier that says so.
      chp[wcSpecial] = 1;
      return;
    case TCharKind::Symbol: {
      // Word 6 keeps an 8-bit character after the font index.
      const uint32_t font = Word(op, 0);
      const uint32_t character = op.size() >= 4 ? Word(op, 2) : Byte(op, 2);
      // Font index in the low half, character in the high half: font 3 with character 0xF0B7 gives
      // 0xF0B70003.
      chp[wcSymbol] = static_cast<int32_t>(font | character << 16);
      chp[wcSpecial] = 1;
      // An index beyond the font table leaves the run's font alone, where SelectFont would switch
      // to the default one.
      if (font < context.Fonts.size()) SelectFont(context, chp, font);
      return;
    }
  }
}

void ApplyWordChpx(TWordFormatContext& context, std::span<const uint8_t> chpx, TWordChp& chp) {
  // Whatever chp held is dropped, so the result tells exactly what this list sets and can be
  // overlaid later.
  chp = UnsetWordChp();
  ForEachWordModifier(context.Version, chpx, [&](const TWordModifier& modifier) { ApplyWordCharModifier(context, modifier, chp); });
}

void OverlayWordChp(const TWordFormatContext& context, TWordChp& state, const TWordChp& over) {
  for (int n = 0; n < kWordChpSlots; ++n) {
    const int32_t value = over[static_cast<size_t>(n)];
    // Unset slots let the value beneath stand, which is what makes the order of the overlays
    // count.
    if (value == kUnsetProp) continue;
    int32_t& slot = state[static_cast<size_t>(n)];
    if (n < kCharPropCount && IsWordToggleProp(n) && value == kWordToggleStyle) {
      // This toggle value asks for what the paragraph's style says, not for what the state holds
      // by now; if the style says nothing, the state stays. The test for kCharPropCount comes
      // first because the style's array has no reader slots.
      const int32_t ofStyle = context.ParStyleChars[static_cast<size_t>(n)];
      if (ofStyle != kUnsetProp) slot = ofStyle;
    } else if (n < kCharPropCount && IsWordToggleProp(n) && value == kWordToggleOpposite) {
      // Turns round the value reached so far: bold text becomes plain, and plain or unset text
      // becomes bold. The relative value itself is never stored, so the state ends up with a plain
      // 0 or 1.
      slot = slot == kUnsetProp || slot == 0 ? 1 : 0;
    } else {
      slot = value;
    }
  }
}
