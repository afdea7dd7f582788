#pragma once
// What the DOCX reader's units share for one load: the package's parts, the document defaults
// and note options read from settings and styles, the theme fonts, the drop-cap state of the
// paragraph being read and the table state. One object lives for one call of ReadDocxFile; it
// frees every XML tree it parsed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/XmlScope.h"
#include "document/model/Section.h"
#include "formats/docx/DocxBodyState.h"
#include "formats/ReaderFrame.h"

class TStyleList;
class TXML;

// A parsed part: its tree, the tree of its relationships and its canonical entry name in the
// package ("word/document.xml"). A missing part has empty trees and an empty name.
struct TDocxPart {
  TXML* root;
  TXML* relationships;
  std::u16string entry;
  TDocxPart();
};

enum class TDropCapKind : uint8_t { None = 0, Drop = 1, Margin = 2 };

struct TDocxDropCap {
  TDropCapKind kind = TDropCapKind::None;
  int32_t lines = 0;
  int32_t distance = 0;         // from the text, twips
  int32_t exactLineHeight = 0;  // the paragraph's exact line spacing, 0 when not exact
};

// Where an on/off value is stored: inside style definitions true is recorded as a toggle marker.
enum class TOnOffSlot : uint8_t { CharProp, ParByte, WidowControl };

struct TDocxReadContext {
  explicit TDocxReadContext(TDocLoadContext& load);
  ~TDocxReadContext();
  TDocxReadContext(const TDocxReadContext&) = delete;
  TDocxReadContext& operator=(const TDocxReadContext&) = delete;

  TDocLoadContext& Load;
  TDoc& Doc;
  TXmlScope Scope;  // holds the attributes of every tree parsed during the call
  std::vector<TXML*> Trees;  // every parsed root, freed at the end

  TXML* ContentTypes;
  TDocxPart MainPart;
  TDocxPart FootnotesPart;
  TDocxPart EndnotesPart;
  TDocxPart StylesPart;
  TDocxPart NumberingPart;
  // The part whose relationships resolve "r:id" values.
  TDocxPart CurrentPart;
  TXML* DefaultTableStyle = nullptr;  // looked up once; null until then
  // Styles of type "numbering", kept only while the file is read.
  std::unique_ptr<TStyleList> NumberingStyles;

  // ---- Document defaults ("w:docDefaults").
  TParFormat DefaultParFormat;
  TCharProps DefaultCharProps;
  int32_t DefaultLanguage = 0;

  TNoteOptions FootnoteOptions;
  TNoteOptions EndnoteOptions;

  // ---- Fonts named by reference: the theme's minor and major Latin typefaces, and the first
  // East Asian font met in any "w:rFonts".
  std::u16string MinorFont;
  std::u16string MajorFont;
  std::u16string EastAsiaFont;

  TDocxDropCap DropCap;

  // ---- What is being read.
  bool InStyle = false;
  bool InHeaderFooter = false;
  bool InNote = false;
  bool InParagraph = false;
  bool InBodyParProps = false;  // a body paragraph's own "w:pPr"

  // ---- Tables: the conditional-format strings ("0"/"1", twelve positions) of the current
  // table, row and cell, the table-style nodes in force, the grid column widths and the column
  // being read.
  std::string TableConditions;
  std::string RowConditions;
  std::string CellConditions;
  std::vector<TXML*> TableStyleNodes;
  std::vector<int32_t> GridWidths;
  int32_t ColumnIndex = 0;

  // The numbering style ("w:numStyleLink") each list of the file takes its format from.
  std::map<const TAutoList*, std::string> ListStyleLinks;
  // The paragraph styles the levels of each list name ("w:pStyle" of a level), with the level:
  // a style numbered by the list without a level of its own numbers at that level.
  std::map<const TAutoList*, std::map<std::string, int>> LevelStyleLinks;

  // The scratch tab table "w:tabs" fills.
  TTabTable ScratchTabs;

  // The body, table and picture readers' own state.
  TDocxBodyState Body;
};

// ---- Values.

// "w:val" of an on/off element: absent, "on", "1" or "true" are true.
bool DocxOnOff(const TXML* node);
// The on/off value as stored: 1 or 0, or inside a style definition the toggle marker (129 for
// character properties, 127 for one-byte paragraph attributes; widow control always 0 or 1).
int32_t DocxOnOffValue(const TDocxReadContext& context, const TXML* node, TOnOffSlot slot);
// A decimal text, or the default when the text is not wholly a number.
int32_t DocxNumber(std::u16string_view text, int32_t defaultValue);
// The attribute as a number; the default when missing or not a number.
int32_t DocxIntAttribute(const TXML* node, std::string_view name, int32_t defaultValue);
// The attribute's text ("" when missing), narrowed to 8 bits.
std::string DocxAttribute(const TXML* node, std::string_view name);
// "auto", empty or no hexadecimal RRGGBB: the automatic colour; else that colour.
uint32_t DocxColor(std::string_view text);
