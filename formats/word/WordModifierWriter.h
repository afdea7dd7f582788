#pragma once
// The property modifiers the Word writer stores: character runs, paragraphs with their tab
// changes and borders, and sections. Each builder appends to a byte list in the Word 97 layout
// (16-bit opcode, operand) that the reader's modifier walk takes back.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/HandleTable.h"

class TSection;
class TTabTable;

// The numbers a file gives the document's fonts, styles and lists.
struct TWordWriterIds {
  std::function<uint16_t(THandle font)> fontId;
  std::function<uint16_t(int32_t style)> styleIndex;  // by document style index
  std::function<int32_t(THandle list)> listNumber;    // 0: the list is not written
};

void AppendWordByte(std::vector<uint8_t>& out, uint32_t value);
void AppendWordShort(std::vector<uint8_t>& out, uint32_t value);
void AppendWordLong(std::vector<uint8_t>& out, uint32_t value);

// The set slots of props (those that differ from the run's base) as character modifiers.
void AppendWordCharModifiers(const TCharProps& props, const TWordWriterIds& ids, std::vector<uint8_t>& out);

// The tab modifier's operand, its length byte first: deleted positions, then added stops. Only
// as many of each as the length byte can count are written; the rest are dropped.
std::vector<uint8_t> WordTabOperand(std::span<const int32_t> deleted, std::span<const uint32_t> added);
// The tab changes of a paragraph against its style's table: the style's positions the paragraph
// lacks are deleted, the paragraph's stops at positions the style lacks are added.
std::vector<uint8_t> WordParagraphTabOperand(const TTabTable& style, const TTabTable& own);

// A paragraph's property list: its 16-bit Word style index (unless the style is unset), the
// list modifiers and one or two modifiers per set attribute. styleTabs is the tab table of the
// paragraph's style; styleIsHeading leaves the outline level to the style.
struct TWordParContext {
  const TWordWriterIds& ids;
  int32_t styleTabTable = 0;
  bool styleIsHeading = false;
  bool writeInTable = false;  // the writer writes table rows
};
void AppendWordParModifiers(const TParFormat& format, const TWordParContext& context, std::vector<uint8_t>& out);

// The modifiers of a table row, appended to the property list of its row-end paragraph:
// the cell layout, heights, margins, borders and shading. wholeTable says the table lies in
// the saved range whole; tableLeft is the smallest text start of its rows.
void AppendWordTableRowModifiers(const TRowFormat& row, bool wholeTable, int32_t tableLeft, std::vector<uint8_t>& out);

// A section's modifiers against the defaults a Word file leaves out; breakKind is the
// model's break that begins the section.
void AppendWordSectionModifiers(const TSection& section, int32_t breakKind, bool endnotesAtEnd, std::vector<uint8_t>& out);
