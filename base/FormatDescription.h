#pragma once
// A character and paragraph format told in words ("bold; left indent: 1.27 cm; ..."), for the
// style descriptions, the formatting reports and the find dialog. Texts are UTF-8.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/FormatProps.h"
#include "platform/HookRegistry.h"

enum class TDescribeFlags : uint8_t {
  None = 0,
  UseDefaults = 1,    // an unset font or size is told by the program default
  Negatives = 2,      // also the negative statements otherwise left out
  ColorSwatches = 4,  // a colour is preceded by 0x13, its value in decimal, 0x13 and a space
  NoBreakSpaces = 8,  // spaces inside measurements and font and colour names become U+00A0
};
constexpr TDescribeFlags operator|(TDescribeFlags a, TDescribeFlags b) {
  return static_cast<TDescribeFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(TDescribeFlags flags, TDescribeFlags flag) {
  return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

// One border of a paragraph's border set as the description needs it.
struct TBorderDescription {
  int style = 255;  // Word's border type; 255 none
  int32_t width = 0;  // twips
  uint32_t color = 0xFF000000;
};
using TBorderSetDescription = std::array<TBorderDescription, 5>;  // left, top, right, bottom, between

// The kind of list a paragraph's list handle names, as its description tells it.
enum class TDescribedList : uint8_t { None, Bulleted, Numbered, Outline };

// What the description asks of the font manager, the colours, the lists and the shared border
// table. The font and colour managers add their answers while they exist; until then fonts go
// unnamed and colours are named "Auto" or "RGB(r,g,b)". The program installs the lists' and the
// border table's answers; left empty, lists and border sets other than 0 are not described.
struct TFormatDescriptionServices {
  std::function<std::string(int32_t font)> fontName;       // the face name of a font record
  std::function<std::string(uint32_t color)> colorName;    // the colour manager's name
  TRequiredHook<TDescribedList(int32_t list)> listKind{"TFormatDescriptionServices.listKind"};
  // The borders of the shared table's set; none for an index outside it.
  TRequiredHook<std::optional<TBorderSetDescription>(int index)> borderSet{"TFormatDescriptionServices.borderSet"};
};
void SetFormatDescriptionServices(TFormatDescriptionServices services);
// The installed services, for a manager that adds or withdraws its own answer.
const TFormatDescriptionServices& GetFormatDescriptionServices();

// The set properties and attributes in words, joined by the separator; either format may be
// absent.
std::string DescribeFormat(const TCharProps* charProps, const TParFormat* parFormat, std::string_view separator,
                           TDescribeFlags flags);

// A border width in twips as points: quarters as " 1/4", " 1/2", " 3/4" ("1 1/2", "3/4"), other
// widths in the general float form; "0" for no width.
std::string BorderWidthText(int32_t width);
