/*
 * Encodes character, paragraph, table row and section formats as Word 97 property modifiers, each
 * an opcode followed by its operand. The callers' byte vector is extended in place, and operands
 * go through the byte, short and long helpers, low byte first. AppendOpcode serves operands of a
 * fixed one, two or four bytes; modifiers with a length byte or a three-byte operand are written
 * out by hand. Character and paragraph properties that are unset are skipped so that the style
 * shows through, while a property set to 0 is still written. Where an older form cannot hold a
 * value exactly, a second modifier adds the fuller one.
 */
#include "formats/word/WordModifierWriter.h"

#include <algorithm>
#include <array>

#include "base/Colors.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/Section.h"
#include "formats/word/WordDefaults.h"
#include "formats/word/WordSections.h"

namespace {

// This spacing value in the model means automatic. In the file it is split into an ordinary
// distance and a separate flag.
constexpr int32_t kAutoSpacing = -20;
constexpr int32_t kAutoSpacingWritten = 280;
constexpr size_t kMaxOperandLength = 255;
constexpr int kStandardWhite = 8;

// The opcode alone fixes how many bytes follow, so a caller cannot choose a wrong width: 0x4A43 >>
// 13 is 2 and takes two bytes, 0x6870 >> 13 is 3 and takes four.
void AppendOpcode(std::vector<uint8_t>& out, uint16_t opcode, uint32_t value) {
  AppendWordShort(out, opcode);
  // The operand size is in bits 13-15 of the opcode: 0-1 one byte, 2 two, 3 four.
  switch (opcode >> 13) {
    case 0:
    case 1: AppendWordByte(out, value); break;
    case 2:
    case 4:
    case 5: AppendWordShort(out, value); break;
    case 3: AppendWordLong(out, value); break;
    default: AppendWordByte(out, value); break;
  }
}

int StandardColorNumber(uint32_t color) {
  return color == kColorAuto ? 0 : NearestStandardColor(color, StandardColor(kStandardWhite));
}

// Shading operand: automatic foreground, the colour behind, a clear pattern.
void AppendShading(std::vector<uint8_t>& out, uint16_t opcode, uint32_t color) {
  AppendWordShort(out, opcode);
  // The length of what follows: two colours of four bytes and a pattern of two.
  AppendWordByte(out, 10);
  AppendWordLong(out, kColorAuto);
  AppendWordLong(out, color);
  AppendWordShort(out, 0);
}

// Packs a border into four bytes: width in eighths of a point, style, colour number and spacing in
// points. Width 10, style 1, colour number 2 and spacing 20 give 0x01020104. No border has all
// bits set.
uint32_t ShortBorder(const TBorder& border) {
  if (border.style == kBorderStyleNone) return 0xFFFFFFFF;
  const uint32_t width = static_cast<uint32_t>(border.width * 8 / 20) & 0xFF;
  uint32_t style = static_cast<uint32_t>(border.style) & 0xFF;
  // Styles 26 and 27 are replaced by 14 and 15 in this short form. The longer paragraph form and
  // the row's style list carry the real numbers.
  if (style == 26) style = 14;
  if (style == 27) style = 15;
  const uint32_t color = static_cast<uint32_t>(StandardColorNumber(border.color));
  const uint32_t spacing = static_cast<uint32_t>(border.spacing / 20) & 0xFF;
  return width | style << 8 | color << 16 | spacing << 24;
}

void AppendBorders(const TBorderSet& set, std::vector<uint8_t>& out) {
  static constexpr std::array<std::pair<uint16_t, TBorderSide>, 5> kShort = {
      {{0x6424, bsTop}, {0x6425, bsLeft}, {0x6426, bsBottom}, {0x6427, bsRight}, {0x6428, bsBetween}}};
  bool nonStandard = false;
  // The short form is written for all five sides, including those without a border, so that a
  // border from the style is switched off.
  for (const auto& [opcode, side] : kShort) {
    const TBorder& border = set.borders[static_cast<size_t>(side)];
    AppendOpcode(out, opcode, ShortBorder(border));
    if (border.style != kBorderStyleNone && IsNonStandardColor(border.color)) nonStandard = true;
  }
  if (!nonStandard) return;
  // One colour outside the palette is enough to write the long form for each visible side. The
  // opcodes run in the order of kShort: top 0xC64E, left 0xC64F, up to between 0xC652.
  for (size_t i = 0; i < kShort.size(); ++i) {
    const TBorder& border = set.borders[static_cast<size_t>(kShort[i].second)];
    if (border.style == kBorderStyleNone) continue;
    AppendWordShort(out, static_cast<uint16_t>(0xC64E + i));
    // Four bytes of colour, two of width and style, two of spacing.
    AppendWordByte(out, 8);
    AppendWordLong(out, border.color);
    AppendWordShort(out, static_cast<uint32_t>((border.width * 8 / 20) | border.style << 8));
    AppendWordShort(out, static_cast<uint32_t>(border.spacing / 20));
  }
}

// Writes the flag in both cases, because a plain distance must also turn off automatic spacing
// inherited from the style. The value -20 goes out as 280 with flag 1.
void AppendSpacing(std::vector<uint8_t>& out, uint16_t opcode, uint16_t autoOpcode, int32_t value) {
  const bool automatic = value == kAutoSpacing;
  AppendOpcode(out, opcode, static_cast<uint32_t>(automatic ? kAutoSpacingWritten : value));
  AppendOpcode(out, autoOpcode, automatic ? 1 : 0);
}

}  // namespace

void AppendWordByte(std::vector<uint8_t>& out, uint32_t value) { out.push_back(static_cast<uint8_t>(value)); }

// Higher bits are cut off, which suits negative values: -360 arrives as 0xFFFFFE98 and is stored
// as 98 FE, its 16-bit form.
void AppendWordShort(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendWordLong(std::vector<uint8_t>& out, uint32_t value) {
  AppendWordShort(out, value & 0xFFFF);
  AppendWordShort(out, value >> 16);
}

void AppendWordCharModifiers(const TCharProps& props, const TWordWriterIds& ids, std::vector<uint8_t>& out) {
  const auto set = [&props](int n) { return props[static_cast<size_t>(n)] != kUnsetProp; };
  // Values are brought into the property's range before they are written, so a stray number in the
  // model does not reach the file.
  const auto value = [&props](int n) { return static_cast<uint32_t>(CharPropInRange(n, props[static_cast<size_t>(n)])); };
  if (set(cpFont) && ids.fontId) {
    // The same font is named under two opcodes. Without a font lookup the property is left out,
    // since the handle means nothing in the file.
    const uint16_t id = ids.fontId(static_cast<THandle>(props[cpFont]));
    AppendOpcode(out, 0x4A4F, id);
    AppendOpcode(out, 0x4A51, id);
  }
  if (set(cpSize)) AppendOpcode(out, 0x4A43, value(cpSize));
  static constexpr std::array<std::pair<int, uint16_t>, 6> kToggles = {
      {{cpBold, 0x0835}, {cpItalic, 0x0836}, {cpStrike, 0x0837}, {cpDoubleStrike, 0x2A53}, {cpUnderline, 0x2A3E},
       {cpUnderlineColor, 0x6877}}};
  for (const auto& [slot, opcode] : kToggles)
    if (set(slot)) AppendOpcode(out, opcode, value(slot));
  static constexpr std::array<std::pair<int, uint16_t>, 6> kEffects = {
      {{cpSmallCaps, 0x083A}, {cpAllCaps, 0x083B}, {cpShadow, 0x0839}, {cpOutline, 0x0838}, {cpEmboss, 0x0858},
       {cpEngrave, 0x0854}}};
  for (const auto& [slot, opcode] : kEffects)
    if (set(slot)) AppendOpcode(out, opcode, value(slot));
  // The nearest palette number comes first and the exact colour second, so a reader that applies
  // modifiers in order ends with the exact one.
  if (set(cpColor)) {
    AppendOpcode(out, 0x2A42, static_cast<uint32_t>(StandardColorNumber(value(cpColor))));
    AppendOpcode(out, 0x6870, value(cpColor));
  }
  if (set(cpHighlight)) {
    const uint32_t color = value(cpHighlight);
    const int number = StandardColorNumber(color);
    // The highlight modifier can hold just a palette number. A colour that is not exactly in the
    // palette becomes background shading instead of a near match.
    if (color == kColorAuto || StandardColor(number) == color)
      AppendOpcode(out, 0x2A0C, static_cast<uint32_t>(number));
    else
      AppendShading(out, 0xCA71, color);
  }
  if (set(cpVerticalPosition)) AppendOpcode(out, 0x2A48, value(cpVerticalPosition));
  if (set(cpScale)) AppendOpcode(out, 0x4852, value(cpScale));
  if (set(cpSpacing)) AppendOpcode(out, 0x8840, value(cpSpacing));
  // The file counts in units half as large: an offset of 3 is written as 6. For -3 the unsigned
  // product wraps, and its low 16 bits are 0xFFFA, which is -6.
  if (set(cpVerticalOffset)) AppendOpcode(out, 0x4845, value(cpVerticalOffset) * 2);
  if (set(cpKerning)) AppendOpcode(out, 0x484B, value(cpKerning));
  if (set(cpLanguage)) {
    AppendOpcode(out, 0x486D, value(cpLanguage));
    AppendOpcode(out, 0x4873, value(cpLanguage));
  }
}

std::vector<uint8_t> WordTabOperand(std::span<const int32_t> deleted, std::span<const uint32_t> added) {
  // Two count bytes, then 2 bytes per deleted position and 3 per added stop.
  const size_t deletedCount = std::min(deleted.size(), (kMaxOperandLength - 2) / 2);
  // Deletions get room first and added stops share the rest: 10 deletions leave (255 - 2 - 20) / 3
  // = 77 stops. What does not fit is dropped, so the length always fits its byte.
  const size_t addedCount = std::min(added.size(), (kMaxOperandLength - 2 - 2 * deletedCount) / 3);
  std::vector<uint8_t> operand;
  // Holds the place of the length, which is filled in at the end and does not count itself.
  operand.push_back(0);
  AppendWordByte(operand, static_cast<uint32_t>(deletedCount));
  for (size_t i = 0; i < deletedCount; ++i) AppendWordShort(operand, static_cast<uint32_t>(deleted[i]));
  AppendWordByte(operand, static_cast<uint32_t>(addedCount));
  for (size_t i = 0; i < addedCount; ++i) AppendWordShort(operand, static_cast<uint32_t>(UnpackTabStop(added[i]).position));
  // The kinds form a second array behind the positions, in the same order and with the same count.
  for (size_t i = 0; i < addedCount; ++i) {
    const TTabStop stop = UnpackTabStop(added[i]);
    AppendWordByte(operand, static_cast<uint32_t>(stop.alignment) | static_cast<uint32_t>(stop.leader) << 3);
  }
  operand[0] = static_cast<uint8_t>(operand.size() - 1);
  return operand;
}

// States a paragraph's tabs as changes to its style's. With 720 and 1440 in the style and 1440 and
// 2160 in the paragraph, 720 is deleted and 2160 added.
std::vector<uint8_t> WordParagraphTabOperand(const TTabTable& style, const TTabTable& own) {
  std::vector<int32_t> deleted;
  for (const uint32_t stop : style.Stops()) {
    const int32_t position = UnpackTabStop(stop).position;
    if (!own.HasTabStop(position)) deleted.push_back(position);
  }
  std::vector<uint32_t> added;
  for (const uint32_t stop : own.Stops())
    if (!style.HasTabStop(UnpackTabStop(stop).position)) added.push_back(stop);
  return WordTabOperand(deleted, added);
}

void AppendWordParModifiers(const TParFormat& format, const TWordParContext& context, std::vector<uint8_t>& out) {
  const auto set = [&format](int n) { return !IsParPropUnset(format, n); };
  const auto value = [&format](int n) { return static_cast<uint32_t>(GetParProp(format, n)); };
  // The style index stands without an opcode at the head of the paragraph's properties, so it has
  // to come before the modifiers. A caller that wants modifiers alone must leave ppStyle unset.
  if (set(ppStyle)) AppendWordShort(out, context.ids.styleIndex ? context.ids.styleIndex(GetParProp(format, ppStyle)) : 0);
  if (set(ppListLevel)) AppendOpcode(out, 0x260A, value(ppListLevel));
  // No list (0) is stated too: it takes the paragraph out of its style's list.
  if (set(ppList) && value(ppList) == 0) AppendOpcode(out, 0x460B, 0);
  if (set(ppList) && value(ppList) != 0 && context.ids.listNumber) {
    const int32_t number = context.ids.listNumber(static_cast<THandle>(GetParProp(format, ppList)));
    // A number of 0 or less is not written, because 0 in this modifier would mean no list.
    if (number > 0) AppendOpcode(out, 0x460B, static_cast<uint32_t>(number));
  }
  const std::array<std::pair<int, std::array<uint16_t, 2>>, 3> indents = {
      {{ppFirstIndent, {0x8411, 0x8460}}, {ppLeftIndent, {0x840F, 0x845E}}, {ppRightIndent, {0x840E, 0x845D}}}};
  // Picks one indent by its slot so that the calls below can place the line spacing between the
  // left and the right indent. Each indent goes out under two opcodes with the same value.
  const auto appendIndent = [&](int n) {
    for (const auto& [slot, opcodes] : indents)
      if (slot == n && set(n)) {
        AppendOpcode(out, opcodes[0], value(n));
        AppendOpcode(out, opcodes[1], value(n));
      }
  };
  appendIndent(ppFirstIndent);
  appendIndent(ppLeftIndent);
  // Distance and mode share one operand, so if one is set the other needs a value too. The
  // fallbacks 240 and 1 together mean single spacing.
  if (set(ppLineSpacing) || set(ppLineSpacingMode)) {
    AppendWordShort(out, 0x6412);
    AppendWordShort(out, set(ppLineSpacing) ? value(ppLineSpacing) : 240);
    AppendWordShort(out, set(ppLineSpacingMode) ? value(ppLineSpacingMode) : 1);
  }
  appendIndent(ppRightIndent);
  if (set(ppAlignment)) {
    AppendOpcode(out, 0x2403, value(ppAlignment));
    AppendOpcode(out, 0x2461, value(ppAlignment));
  }
  static constexpr std::array<std::pair<int, uint16_t>, 5> kToggles = {{{ppKeepWithNext, 0x2406},
                                                                       {ppKeepLinesTogether, 0x2405},
                                                                       {ppPageBreakBefore, 0x2407},
                                                                       {ppWidowControl, 0x2431},
                                                                       {ppNoHyphenation, 0x242A}}};
  for (const auto& [slot, opcode] : kToggles)
    if (set(slot)) AppendOpcode(out, opcode, value(slot));
  if (set(ppSpaceBefore)) AppendSpacing(out, 0xA413, 0x245B, GetParProp(format, ppSpaceBefore));
  if (set(ppSpaceAfter)) AppendSpacing(out, 0xA414, 0x245C, GetParProp(format, ppSpaceAfter));
  if (set(ppNoSpaceBetweenSameStyle)) AppendOpcode(out, 0x246D, value(ppNoSpaceBetweenSameStyle));
  if (set(ppNoLineNumbers)) AppendOpcode(out, 0x240C, value(ppNoLineNumbers));
  // For a heading style the level is left out, as the caller has said the style itself is a
  // heading.
  if (set(ppOutlineLevel) && !context.styleIsHeading) AppendOpcode(out, 0x2640, value(ppOutlineLevel));
  // A paragraph without tabs still needs this modifier if its style has some, because they must be
  // deleted. When both tables are 0 there is nothing to say.
  if (set(ppTabTable) && (value(ppTabTable) != 0 || context.styleTabTable != 0)) {
    const std::vector<uint8_t> operand =
        WordParagraphTabOperand(TabManager().Table(context.styleTabTable), TabManager().Table(GetParProp(format, ppTabTable)));
    AppendWordShort(out, 0xC60D);
    out.insert(out.end(), operand.begin(), operand.end());
  }
  if (set(ppInTable) && context.writeInTable) AppendOpcode(out, 0x2416, value(ppInTable));
  if (set(ppBorderSet) && GetParProp(format, ppBorderSet) >= 0) AppendBorders(GetBorderSet(GetParProp(format, ppBorderSet)), out);
  if (set(ppShading)) AppendShading(out, 0xC64D, value(ppShading));
}

void AppendWordTableRowModifiers(const TRowFormat& row, bool wholeTable, int32_t tableLeft, std::vector<uint8_t>& out) {
  // A cell count outside the model's range is clamped, so the loops below stay inside the cell
  // array.
  const size_t cells = static_cast<size_t>(std::clamp(row.cellCount, 0, kMaxTableCells));
  AppendOpcode(out, 0x2417, 1);
  AppendOpcode(out, 0x9602, static_cast<uint32_t>(row.paddings[0]));
  // Cells' borders in the file's order: top, left, bottom, right (the model keeps left, top,
  // right, bottom).
  static constexpr std::array<size_t, 4> kFileSides = {1, 0, 3, 2};
  AppendWordShort(out, 0xD608);
  // This length is one more than the number of bytes after it: a count byte, cells + 1 edges of
  // two bytes and 20 bytes per cell. Three cells give 70, with 69 bytes following.
  AppendWordShort(out, static_cast<uint32_t>(22 * cells + 4));
  AppendWordByte(out, static_cast<uint32_t>(cells));
  AppendWordShort(out, static_cast<uint32_t>(row.leftEdge));
  for (size_t i = 0; i < cells; ++i) AppendWordShort(out, static_cast<uint32_t>(row.cells[i].rightBoundary));
  for (size_t i = 0; i < cells; ++i) {
    const TCellFormat& cell = row.cells[i];
    // The vertical alignment starts at bit 7, above the merge flags: alignment 1 in a cell that
    // starts a merge gives 128 + 64 = 192.
    AppendWordShort(out, static_cast<uint32_t>(cell.verticalAlignment) * 128 | cell.mergeStart * 64u | cell.merged * 32u);
    AppendWordShort(out, 0);
    for (const size_t side : kFileSides) AppendWordLong(out, ShortBorder(cell.borders[side].border));
  }
  AppendOpcode(out, 0x9407, static_cast<uint32_t>(row.height));
  // The preferred width belongs to the table, so it is written when the caller asks for the whole
  // table and a width is set.
  if (wholeTable && row.preferredWidth != 0) {
    AppendWordShort(out, 0xF614);
    AppendWordByte(out, 2);
    AppendWordShort(out, static_cast<uint32_t>(row.preferredWidth));
  }
  if (row.keepTogether != 0) AppendOpcode(out, 0x3403, 1);
  if (row.headerRow != 0) AppendOpcode(out, 0x3404, 1);
  AppendOpcode(out, 0x5400, static_cast<uint32_t>(row.alignment));
  AppendOpcode(out, 0x548A, static_cast<uint32_t>(row.alignment));
  // Ends up as the position of the last shaded cell. If cells 1 and 3 of 5 are shaded it is 3, so
  // cell 2 is written as automatic and the last two are left out.
  size_t shaded = 0;
  for (size_t i = 0; i < cells; ++i)
    if (row.cells[i].shading != kColorAuto) shaded = i + 1;
  if (shaded > 0) {
    AppendWordShort(out, 0xD609);
    AppendWordByte(out, static_cast<uint32_t>(2 * shaded));
    // The background colour number starts at bit 5, so number 2 is written as 64. The full colours
    // follow further down.
    for (size_t i = 0; i < shaded; ++i) AppendWordShort(out, static_cast<uint32_t>(StandardColorNumber(row.cells[i].shading) * 32));
  }
  if (row.shading != kColorAuto) AppendShading(out, 0xD660, row.shading);
  // Margins: bit 1 top, 2 left, 4 bottom, 8 right, in that order; the model keeps left, top,
  // right, bottom.
  static constexpr std::array<std::pair<uint32_t, size_t>, 4> kMarginSides = {{{1, 1}, {2, 0}, {4, 3}, {8, 2}}};
  // One modifier per cell and side, for the cells from i up to but not including i + 1. A left
  // margin of 108 in cell 2 is written as 06 02 03 02 03 6C 00. An unset margin is skipped and
  // leaves the row's margin in force.
  for (size_t i = 0; i < cells; ++i) {
    for (const auto& [bit, side] : kMarginSides) {
      const int32_t margin = row.cells[i].paddings[side];
      if (margin == kUnsetProp) continue;
      AppendWordShort(out, 0xD632);
      for (const uint32_t b : {6u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1), bit, 3u}) AppendWordByte(out, b);
      AppendWordShort(out, static_cast<uint32_t>(margin));
    }
  }
  for (const auto& [bit, side] : kMarginSides) {
    const int32_t margin = row.paddings[side];
    if (margin == 0) continue;
    AppendWordShort(out, 0xD634);
    for (const uint32_t b : {6u, 0u, 1u, bit, 3u}) AppendWordByte(out, b);
    AppendWordShort(out, static_cast<uint32_t>(margin));
  }
  // The operand is three bytes, a unit and a distance, and has no length byte.
  AppendWordShort(out, 0xF661);
  AppendWordByte(out, 3);
  AppendWordShort(out, static_cast<uint32_t>(tableLeft));
  // Looks for what the short borders above could not hold: the styles that were replaced and
  // colours outside the palette. The extra lists are written when some cell needs them, and then
  // cover the whole row.
  bool heavyStyles = false;
  bool nonStandard = false;
  for (size_t i = 0; i < cells; ++i)
    for (const TCellBorder& side : row.cells[i].borders) {
      heavyStyles = heavyStyles || side.border.style == 26 || side.border.style == 27;
      nonStandard = nonStandard || (side.border.style != kBorderStyleNone && IsNonStandardColor(side.border.color));
    }
  if (heavyStyles) {
    AppendWordShort(out, 0xD662);
    AppendWordByte(out, static_cast<uint32_t>(4 * cells));
    for (size_t i = 0; i < cells; ++i)
      for (const size_t side : kFileSides) AppendWordByte(out, static_cast<uint32_t>(row.cells[i].borders[side].border.style));
  }
  if (nonStandard) {
    // One modifier per side, in the same file order: 0xD61A top, 0xD61B left, 0xD61C bottom,
    // 0xD61D right. Each holds four bytes for every cell, bordered or not, because entries are
    // matched to cells by position.
    for (size_t k = 0; k < kFileSides.size(); ++k) {
      AppendWordShort(out, static_cast<uint16_t>(0xD61A + k));
      AppendWordByte(out, static_cast<uint32_t>(4 * cells));
      for (size_t i = 0; i < cells; ++i) AppendWordLong(out, row.cells[i].borders[kFileSides[k]].border.color);
    }
  }
  if (shaded > 0) {
    // Only as many cells as the length byte can count.
    const size_t counted = std::min(shaded, kMaxOperandLength / 10);
    // The same full colours are written under two opcodes. With 10 bytes per cell at most 25 cells
    // fit, giving a length of 250.
    for (const uint16_t opcode : {uint16_t{0xD612}, uint16_t{0xD670}}) {
      AppendWordShort(out, opcode);
      AppendWordByte(out, static_cast<uint32_t>(10 * counted));
      for (size_t i = 0; i < counted; ++i) {
        AppendWordLong(out, kColorAuto);
        AppendWordLong(out, row.cells[i].shading);
        AppendWordShort(out, 0);
      }
    }
  }
  // A closing byte that completes no modifier; readers stop at it.
  out.push_back(6);
}

void AppendWordSectionModifiers(const TSection& section, int32_t breakKind, bool endnotesAtEnd, std::vector<uint8_t>& out) {
  // The values a section has when nothing is stated. Several properties below are left out when
  // they equal these, so the table must match what readers assume.
  const std::array<int32_t, kWordSectionSlotCount>& defaults = WordFormatDefaults().section;
  const TPageSettings& page = section.pageSettings;
  const TSectionFormat& format = section.format;
  if (page.orientation == 1) AppendOpcode(out, 0x301D, 2);
  // Page size and margins are written without comparing them to a default.
  AppendOpcode(out, 0xB01F, static_cast<uint32_t>(page.pageWidth));
  AppendOpcode(out, 0xB020, static_cast<uint32_t>(page.pageHeight));
  AppendOpcode(out, 0xB021, static_cast<uint32_t>(page.marginLeft));
  AppendOpcode(out, 0xB022, static_cast<uint32_t>(page.marginRight));
  AppendOpcode(out, 0x9023, static_cast<uint32_t>(page.marginTop));
  AppendOpcode(out, 0x9024, static_cast<uint32_t>(page.marginBottom));
  if (page.headerDistance != defaults[wsHeaderDistance]) AppendOpcode(out, 0xB017, static_cast<uint32_t>(page.headerDistance));
  if (page.footerDistance != defaults[wsFooterDistance]) AppendOpcode(out, 0xB018, static_cast<uint32_t>(page.footerDistance));
  if (page.differentFirstPage != 0) AppendOpcode(out, 0x300A, 1);
  if (endnotesAtEnd) AppendOpcode(out, 0x3012, 0);
  // Stored as one less than the count: 3 columns are written as 2, and a single column needs no
  // modifier.
  if (format.columnCount != 1) AppendOpcode(out, 0x500B, static_cast<uint32_t>(format.columnCount - 1));
  if (breakKind != static_cast<int32_t>(TSectionBreak::NewPage)) {
    // The file's numbering has no entry for 1 here, so the kinds 1, 2 and 3 become 2, 3 and 4. The
    // clamp keeps an unknown kind from reading beyond the table.
    static constexpr std::array<uint32_t, 4> kWordBreak = {0, 2, 3, 4};
    AppendOpcode(out, 0x3009, kWordBreak[static_cast<size_t>(std::clamp(breakKind, 0, 3))]);
  }
  if (format.columnCount > 1) {
    if (format.equalWidth != defaults[wsEvenlySpaced]) AppendOpcode(out, 0x3005, format.equalWidth);
    if (format.columnGap != defaults[wsColumnSpacing]) AppendOpcode(out, 0x900C, static_cast<uint32_t>(format.columnGap));
    // The column number is a single byte, which limits the loop. Each modifier holds that byte and
    // a two-byte distance, without a length byte.
    for (size_t n = 0; n < format.columns.size() && n < 255; ++n) {
      AppendWordShort(out, 0xF203);
      AppendWordByte(out, static_cast<uint32_t>(n));
      AppendWordShort(out, static_cast<uint32_t>(format.columns[n].width));
      AppendWordShort(out, 0xF204);
      AppendWordByte(out, static_cast<uint32_t>(n));
      AppendWordShort(out, static_cast<uint32_t>(format.columns[n].spaceAfter));
    }
    if (format.lineBetween != defaults[wsLineBetween]) AppendOpcode(out, 0x3019, format.lineBetween);
  }
  AppendOpcode(out, 0x300E, static_cast<uint32_t>(MapPageNumberFormat(section.pageNumberFormat)));
  // A start of -1 means that numbering runs on from the section before. Otherwise the restart flag
  // has to accompany the number.
  if (section.pageNumberStart != -1) {
    AppendOpcode(out, 0x3011, 1);
    AppendOpcode(out, 0x501C, static_cast<uint32_t>(section.pageNumberStart));
  }
  AppendOpcode(out, 0x303B, section.footnotes.placement);
  AppendOpcode(out, 0x5040, section.footnotes.numberFormat);
  AppendOpcode(out, 0x503F, static_cast<uint32_t>(section.footnotes.startNumber));
  AppendOpcode(out, 0x303C, section.footnotes.restart);
  AppendOpcode(out, 0x5042, section.endnotes.numberFormat);
  AppendOpcode(out, 0x5041, static_cast<uint32_t>(section.endnotes.startNumber));
  AppendOpcode(out, 0x303E, section.endnotes.restart);
  const TLineNumbering& lines = section.lineNumbering;
  // A step of 0 means no line numbers, and then the other settings are not written either.
  if (lines.countBy > 0) {
    AppendOpcode(out, 0x5015, static_cast<uint32_t>(lines.countBy));
    AppendOpcode(out, 0x3013, lines.restart);
    AppendOpcode(out, 0x9016, static_cast<uint32_t>(lines.distance));
    // Stored as one less than the first number, so numbering from 1 is written as 0.
    AppendOpcode(out, 0x501B, static_cast<uint32_t>(lines.start - 1));
  }
}
