#pragma once
// The two fixed format records every document byte rests on, and attribute access by number:
// the 40-byte paragraph format record (24 attributes of 1, 2 or 4 bytes, packed) and the
// character property set (23 slots of 32 bits). Unset or mixed values hold the marker of their
// width; read as 32 bits every marker is kUnsetProp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TMemory;

constexpr int32_t kUnsetProp = INT32_MIN;  // 0x80000000
constexpr uint8_t kUnsetByte = 0x80;
constexpr uint16_t kUnsetWord = 0x8000;

constexpr int kParFormatSize = 40;
constexpr int kParPropCount = 24;
constexpr int kCharPropCount = 23;

// Paragraph attribute numbers.
enum TParProp : int {
  ppFirstIndent = 0,
  ppLeftIndent = 1,
  ppLineSpacing = 2,
  ppLineSpacingMode = 3,
  ppRightIndent = 4,
  ppAlignment = 5,
  ppKeepWithNext = 6,
  ppKeepLinesTogether = 7,
  ppPageBreakBefore = 8,
  ppWidowControl = 9,
  ppNoHyphenation = 10,
  ppSpaceBefore = 11,
  ppSpaceAfter = 12,
  ppNoSpaceBetweenSameStyle = 13,
  ppNoLineNumbers = 14,
  ppStyle = 15,
  ppOutlineLevel = 16,
  ppTabTable = 17,
  ppList = 18,
  ppListLevel = 19,
  ppInTable = 20,
  ppCollapsed = 21,
  ppBorderSet = 22,
  ppShading = 23,
};

// Character property numbers; also the tags of the tokens that change them.
enum TCharProp : int {
  cpFont = 0,
  cpSize = 1,
  cpBold = 2,
  cpItalic = 3,
  cpStrike = 4,
  cpDoubleStrike = 5,
  cpUnderline = 6,
  cpUnderlineColor = 7,
  cpCharStyle = 8,
  cpSmallCaps = 9,
  cpAllCaps = 10,
  cpShadow = 11,
  cpOutline = 12,
  cpEmboss = 13,
  cpEngrave = 14,
  cpColor = 15,
  cpHighlight = 16,
  cpVerticalPosition = 17,
  cpScale = 18,
  cpSpacing = 19,
  cpVerticalOffset = 20,
  cpKerning = 21,
  cpLanguage = 22,
};

// The character-style property of text in no character style.
constexpr int32_t kNoCharStyle = -1;

// The value of a character property brought into the range the program draws and writes: sizes
// and kerning in half points, scale in percent, spacing in twips, offset in points, language
// ids. Unset values, flags, colours, fonts, styles and underline kinds stay as they are.
int32_t CharPropInRange(int n, int32_t value);

// Byte width and offset of each paragraph attribute inside the record.
extern const std::array<uint8_t, kParPropCount> kParPropWidth;
extern const std::array<uint8_t, kParPropCount> kParPropOffset;

// The paragraph format record exactly as stored in paragraphs, styles, list levels and
// formatted text.
struct TParFormat {
  std::array<uint8_t, kParFormatSize> bytes{};
  bool operator==(const TParFormat&) const = default;
};

using TCharProps = std::array<int32_t, kCharPropCount>;

// The attribute sign-extended from its width; a width's unset marker reads as kUnsetProp.
int32_t GetParProp(const TParFormat& format, int n);
bool IsParPropUnset(const TParFormat& format, int n);
// Stores the low byte, low word or all of value; kUnsetProp stores the width's marker.
void SetParProp(TParFormat& format, int n, int32_t value);
void CopyParProp(TParFormat& destination, int n, const TParFormat& source);
void ClearParProp(TParFormat& format, int n);

// The program-wide paragraph-format clipboard of the Paragraph dialog and the format brush.
struct TParFormatClipboard {
  bool valid = false;
  TParFormat format;
  std::u16string styleName;
  std::unique_ptr<TMemory> rowFormats;  // copied table-row formats; made on first use

  TParFormatClipboard();
  ~TParFormatClipboard();
};

TParFormatClipboard& ParFormatClipboard();

// Copies a format into the clipboard without what ties it to one document place: style,
// outline level, list, list level, table membership and collapsed mark.
void SetParFormatClipboard(const TParFormat& format, std::u16string_view styleName);
