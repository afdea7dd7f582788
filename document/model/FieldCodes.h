#pragma once
// Field codes as the program reads and writes them: the keyword and display-name tables by field
// type, splitting a code into words, the parsers and builders of the codes the program acts on,
// and the formatting of results (numbers, note numbers, letter case).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

// Table-of-contents options kept in a TOC field's code.
struct TTocOptions {
  std::u16string styles;  // "name,level,..." pairs; empty: outline levels
  uint8_t levels = 3;     // 1..9
  uint8_t useOutlineLevels = 1;
  uint8_t pageNumbers = 1;
  uint8_t rightAligned = 0;
  uint8_t tabLeader = 0;  // 0..3; 255 keep the leader found in the document
  uint8_t showTitle = 0;
  uint8_t keepCode = 0;
  std::u16string bookmark;
  std::u16string title;
  std::u16string styleSource;
};

struct TXEOptions {
  std::u16string entry;
  std::u16string crossReference;  // \t
  std::u16string bookmark;        // \r
  uint8_t bold = 0;               // \b
  uint8_t italic = 0;             // \i
  std::u16string entryType;       // \f
};

struct TIndexOptions {
  int32_t columns = 0;  // 0..4
  uint8_t runIn = 0;
  uint8_t rightAlignedWithTab = 0;
  uint8_t tabLeader = 1;
  uint8_t headingLetters = 0;
  int32_t language = 0;  // 0: the program's default language
  std::u16string entryType;
  std::u16string bookmark;
};

struct THyperlinkTarget {
  std::u16string address;
  std::u16string bookmark;
  std::u16string screenTip;
};

// What a PAGEREF or NOTEREF code names: "\h", the second switch ("\p" relative position, "\f"
// note-mark format) and the bookmark.
struct TRefFieldTarget {
  bool hyperlink = false;
  bool secondSwitch = false;
  std::u16string bookmark;
};

// What a STYLEREF code names: the style (its index, -1 when the list has none of that name) with
// the style's own name, "\n" number only, and "\l" search from the bottom of the page.
struct TStyleRefTarget {
  int style = -1;
  std::u16string styleName;
  bool numberOnly = false;
  bool fromPageBottom = false;
};

class TStyleList;

constexpr int kFieldTypeCount = 92;
// The keyword that starts the code of a new field of the type ("?" for types without one).
std::u16string_view FieldKeyword(int fieldType);
// The user-facing name of a type; empty for unnamed types.
std::u16string_view FieldTypeDisplayName(int fieldType);
// The display name of a field: its type's name, else the code's first word (or the whole code).
std::u16string FieldTypeName(int fieldType, std::u16string_view code);

// The code's words after the keyword; quotes group words, a quoted empty argument stays.
std::vector<std::u16string> SplitFieldCode(std::u16string_view code);
// The text with a backslash before each double quote and backslash.
std::u16string EscapeFieldArgument(std::u16string_view text);

THyperlinkTarget ParseHyperlinkField(std::u16string_view code);
std::u16string BuildHyperlinkField(const THyperlinkTarget& target);
// Starts from the defaults of TTocOptions.
TTocOptions ParseTocField(std::u16string_view code);
std::u16string BuildTocFieldCode(const TTocOptions& options);
TXEOptions ParseXEField(std::u16string_view code);
// defaultLanguage replaces a language id of 0.
TIndexOptions ParseIndexField(std::u16string_view code, int32_t defaultLanguage);
// The character code (63 without a space); a code from 0xF000 in a symbol font loses 0xF000.
int32_t ParseSymbolField(std::u16string_view code, std::u16string& fontName);
std::u16string BuildSymbolField(int32_t character, std::u16string_view fontName);
TStyleRefTarget ParseStyleRefField(const TStyleList& styles, std::u16string_view code);
TRefFieldTarget ParsePageRefField(std::u16string_view code);
TRefFieldTarget ParseNoteRefField(std::u16string_view code);
// 0 arabic, 1 alphabetic, 2 ALPHABETIC, 3 roman, 4 ROMAN by the first name in the code; else
// the default (255 gives 0).
int ParseNumberFormatName(std::u16string_view code, int defaultFormat);
// The picture after the last "\@" that has one; empty when none.
std::u16string GetFieldDateFormat(std::u16string_view code);

// 0 arabic, 1 lower-case letters, 2 upper-case letters, 3 lower-case roman, 4 upper-case roman.
std::u16string FormatNumberAs(int32_t n, int format);
// 0 arabic, 1 upper roman, 2 lower roman, 3 upper letters, 4 lower letters, else symbols.
std::u16string FormatNoteNumber(int32_t n, int noteFormat);
// The case switch a code asks for: 1 Upper, 2 Lower, 3 FirstCap, 4 Caps; 0 none.
int FieldCaseSwitch(std::u16string_view code);
// 1 upper case, 2 lower case, 3 first letter capital, 4 each word capitalised; else unchanged.
std::u16string ApplyFieldCaseSwitch(std::u16string_view text, int caseSwitch);
// n in the code's number format (default as given), then its case switch.
std::u16string FormatNumberResult(std::u16string_view code, int32_t n, int defaultFormat);
// A date-time (days since 1899-12-30, 0 none: empty) by the code's "\@" picture, else the
// language's default date picture (time picture for a TIME field), then the case switch.
std::u16string FormatDateTimeResult(std::u16string_view code, uint8_t fieldType, int32_t languageId, TDateTime value);
