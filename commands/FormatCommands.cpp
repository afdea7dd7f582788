/*
 * Answers questions about format commands from fixed tables: whether the Format Brush carries a
 * command, which attribute it is tied to, and which value shows it as checked. The lookups keep no
 * state and scan their table from the start. A command core can pass the checked value from
 * FormatAttributeOfCommand on to AttributeCheckState.
 */
#include "commands/FormatCommands.h"

#include <algorithm>
#include <array>


namespace {

// The size must match the number of entries: a larger one would pad the array with zeros and make
// id 0 a brush command. The ids are not sorted, so the lookup has to be a linear search.
constexpr std::array<int32_t, 44> kFormatBrushCommands = {
    702,   9000,  9080,  9081,  9082,  9083,  9180,  9200,  9220,  9270,   9271,   9272,  9273,  9274,   9285,
    12000, 704,   705,   12120, 12140, 12160, 12161, 12162, 12163, 12164,  12165,  12166, 12167, 12168,  12169,
    12170, 12171, 12180, 12200, 12210, 12215, 12520, 12150, 212100, 212200, 12285, 209050, 212400, 212500};

// Indexed by id - 12160, so the order of the entries matters.
constexpr std::array<int32_t, 9> kUnderlineStyles = {1, 2, 3, 4, 7, 9, 11, 39, 43};

struct TAttributeRow {
  int32_t first;
  int32_t last;
  TFormatAttributeKind kind;
  int attribute;
  int32_t checkedValue;
};

// Markers in the checkedValue column for values worked out from the id. They must differ from
// kNoCheckValue and from every real value in the table.
constexpr int32_t kUnderlineValue = INT32_MIN + 2;   // the command's underline style
constexpr int32_t kAlignmentValue = INT32_MIN + 3;   // id - 9080

constexpr auto C = TFormatAttributeKind::Character;
constexpr auto P = TFormatAttributeKind::Paragraph;
constexpr TAttributeRow kAttributeRows[] = {
    {12120, 12120, C, cpBold, 1},
    {12140, 12140, C, cpItalic, 1},
    {12160, 12169, C, cpUnderline, kUnderlineValue},
    {12170, 12170, C, cpStrike, 1},
    {12171, 12171, C, cpDoubleStrike, 1},
    {12180, 12180, C, cpVerticalPosition, 1},  // superscript
    {12200, 12200, C, cpVerticalPosition, 2},  // subscript
    {12210, 12210, C, cpSmallCaps, 1},
    {12215, 12215, C, cpAllCaps, 1},
    {12285, 12285, C, cpShadow, 1},
    {212100, 212100, C, cpFont, kNoCheckValue},
    {212200, 212200, C, cpSize, kNoCheckValue},
    {9080, 9083, P, ppAlignment, kAlignmentValue},
    {9180, 9180, P, ppLineSpacing, kNoCheckValue},
    {9200, 9200, P, ppLineSpacing, kNoCheckValue},
    {9220, 9220, P, ppLineSpacing, kNoCheckValue},
    {9270, 9270, P, ppKeepWithNext, 1},
    {9271, 9271, P, ppKeepLinesTogether, 1},
    {9272, 9272, P, ppPageBreakBefore, 1},
    {9273, 9273, P, ppWidowControl, 1},
    {9274, 9274, P, ppNoSpaceBetweenSameStyle, 1},
    {9320, 9322, P, ppList, kNoCheckValue},
    {209050, 209050, P, ppStyle, kNoCheckValue},
};

}  // namespace

bool IsFormatBrushCommand(int32_t id) {
  return std::find(kFormatBrushCommands.begin(), kFormatBrushCommands.end(), id) != kFormatBrushCommands.end();
}

int32_t UnderlineStyleOfCommand(int32_t id) {
  // 12162 gives index 2 and so style 3. 12169 lies past the nine entries and takes 27.
  if (id < 12160 || id > 12168) return 27;
  return kUnderlineStyles[static_cast<size_t>(id - 12160)];
}

// The first row whose range holds the id wins, and its marker is resolved before returning: 9082
// gives ppAlignment with value 2, and 12169 gives cpUnderline with 27. Ids in no row, such as
// 212300, give nothing.
std::optional<TFormatAttributeCommand> FormatAttributeOfCommand(int32_t id) {
  for (const TAttributeRow& row : kAttributeRows) {
    if (id < row.first || id > row.last) continue;
    int32_t value = row.checkedValue;
    if (value == kUnderlineValue) value = UnderlineStyleOfCommand(id);
    if (value == kAlignmentValue) value = id - 9080;
    return TFormatAttributeCommand{row.kind, row.attribute, value};
  }
  return std::nullopt;
}

uint8_t AttributeCheckState(int32_t attributeValue, int32_t checkedValue) {
  // Tested first, so a mixed attribute reports 2 whatever value was asked for.
  if (attributeValue == kUnsetProp) return 2;
  return attributeValue == checkedValue ? 1 : 0;
}
