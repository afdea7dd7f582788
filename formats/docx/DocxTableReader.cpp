/*
 * Turns table elements into the flat form of the model: cell text becomes ordinary paragraphs, the
 * mark of a cell's last paragraph becomes a cell end, and each row closes with a paragraph whose
 * token names the row's record. ReadDocxTable prepares a base row from the styles and table
 * properties, and ReadDocxNode leads back to ReadDocxRow and ReadDocxCell for the children. They
 * share the table build, the grid widths, the current column, the style nodes and the conditions
 * in the context. Each level puts back what it changed. Formats are applied from general to
 * specific, so the last one written wins.
 */
#include "formats/docx/DocxTableReader.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "base/ContentToken.h"
#include "base/Colors.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/Xml.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "formats/TableReaderWords.h"
#include "formats/docx/DocxBodyReader.h"
#include "formats/docx/DocxFormatting.h"
#include "formats/docx/DocxReadContext.h"

namespace {

// Stands in for each column that the grid does not describe, so that cells still get boundaries
// that increase.
constexpr int32_t kMissingColumnWidth = 180;
constexpr int32_t kFullWidthPercent = 5000;  // fiftieths of a percent
constexpr int32_t kBaseBorderWidth = 10;
constexpr int32_t kUnsetRight = static_cast<int32_t>(0x80000000);
constexpr size_t kRowBorderCount = 6;

// The conditional parts by their position (1-based) in a "w:cnfStyle" value.
constexpr std::array<std::string_view, 12> kConditionalParts = {
    "firstRow", "lastRow", "firstCol", "lastCol", "band1Vert", "band2Vert",
    "band1Horz", "band2Horz", "nwCell", "neCell", "swCell", "seCell"};

// A width element: "dxa" its "w:w" when a number, "nil" 0, any other type leaves the value.
void ReadWidth(const TXML* node, int32_t& value) {
  // A percentage or automatic width leaves the value unchanged, and so does a missing element,
  // because its type is empty. An inherited padding therefore survives.
  const std::string type = DocxAttribute(node, "w:type");
  if (type == "nil") {
    value = 0;
  } else if (type == "dxa") {
    value = DocxIntAttribute(node, "w:w", value);
  }
}

const TXML* SideChild(const TXML* parent, std::string_view name, std::string_view alternative) {
  return parent->FindChildEither(name, alternative);
}

// The six row borders live among the row format's reader words until the table repair.
TBorder RowBorder(const TRowFormat& format, size_t side) {
  // Each side takes four words in the order width, style, colour, spacing. Side 2, the right
  // border, thus starts 8 words after the first one. SetRowBorder must keep the same layout.
  const int32_t* words = format.extra2.data() + TRowReaderWords::kBorders + side * 4;
  return {.width = words[0], .style = words[1], .color = static_cast<uint32_t>(words[2]), .spacing = words[3]};
}
void SetRowBorder(TRowFormat& format, size_t side, const TBorder& border) {
  int32_t* words = format.extra2.data() + TRowReaderWords::kBorders + side * 4;
  words[0] = border.width;
  words[1] = border.style;
  words[2] = static_cast<int32_t>(border.color);
  words[3] = border.spacing;
}

void ReadRowBorders(const TXML* borders, TRowFormat& format) {
  // The order of this array fixes the side numbers: left, top, right, bottom, inner horizontal,
  // inner vertical. Left and right are also accepted under the names "start" and "end".
  const std::array<const TXML*, kRowBorderCount> sides = {
      SideChild(borders, "w:left", "w:start"), borders->FindChild("w:top"),     SideChild(borders, "w:right", "w:end"),
      borders->FindChild("w:bottom"),          borders->FindChild("w:insideH"), borders->FindChild("w:insideV")};
  for (size_t side = 0; side < kRowBorderCount; ++side) {
    if (sides[side] == XmlEmptyNode()) continue;
    // The border is loaded before it is read, so that ReadDocxBorder starts from what a style has
    // already set for this side.
    TBorder border = RowBorder(format, side);
    ReadDocxBorder(sides[side], border);
    SetRowBorder(format, side, border);
  }
}

void ReadMargins(const TXML* margins, std::array<int32_t, 4>& paddings) {
  ReadWidth(SideChild(margins, "w:left", "w:start"), paddings[0]);
  ReadWidth(margins->FindChild("w:top"), paddings[1]);
  ReadWidth(SideChild(margins, "w:right", "w:end"), paddings[2]);
  ReadWidth(margins->FindChild("w:bottom"), paddings[3]);
}

// An empty or unknown word returns the current alignment, so the call can be made even when the
// element is absent.
int32_t AlignmentOf(std::string_view value, int32_t current) {
  if (value == "center") return 1;
  if (value == "right") return 2;
  if (value == "left") return 0;
  return current;
}

// Row properties; "w:gridBefore" goes to the row being built only.
void ReadRowProps(const TXML* trPr, TRowFormat& format, int32_t* gridBefore) {
  const TXML* height = trPr->FindChild("w:trHeight");
  if (height != XmlEmptyNode()) {
    const int32_t value = DocxIntAttribute(height, "w:val", 0);
    // The sign carries the height rule: an exact height of 400 is stored as -400, any other rule
    // as 400.
    format.height = DocxAttribute(height, "w:hRule") == "exact" ? -value : value;
  }
  const TXML* cantSplit = trPr->FindChild("w:cantSplit");
  if (cantSplit != XmlEmptyNode()) format.keepTogether = DocxOnOff(cantSplit) ? 1 : 0;
  const TXML* header = trPr->FindChild("w:tblHeader");
  if (header != XmlEmptyNode()) format.headerRow = DocxOnOff(header) ? 1 : 0;
  const TXML* gridBeforeNode = trPr->FindChild("w:gridBefore");
  // Styles pass no target here, since skipped grid columns make sense only for one particular row.
  // Negative counts are treated as 0.
  if (gridBefore != nullptr && gridBeforeNode != XmlEmptyNode()) *gridBefore = std::max(0, DocxIntAttribute(gridBeforeNode, "w:val", 0));
}

void ReadTableProps(TDocxReadContext& context, const TXML* tblPr, TRowFormat& format, std::set<const TXML*>& applying);

// The style and its bases, outermost first; a chain that loops stops at the repeat.
void ApplyTableStyle(TDocxReadContext& context, std::u16string_view id, TRowFormat& format, std::set<const TXML*>& applying) {
  const TXML* style = context.StylesPart.root->FindChildByAttribute("w:style", "w:styleId", id);
  if (style == XmlEmptyNode() || applying.contains(style)) return;
  // The style is recorded before its base is followed. If A is based on B and B on A, the second
  // visit to A returns at once and the recursion ends.
  applying.insert(style);
  std::u16string base;
  // The base is applied first, so the style's own values overwrite it. The node is added to the
  // list only after that, which gives the outermost-first order that CollectConditionalFormats
  // reverses.
  if (style->FindChild("w:basedOn")->GetAttributeW("w:val", base)) ApplyTableStyle(context, base, format, applying);
  ReadTableProps(context, style->FindChild("w:tblPr"), format, applying);
  ReadRowProps(style->FindChild("w:trPr"), format, nullptr);
  context.TableStyleNodes.push_back(const_cast<TXML*>(style));
}

void ReadTableProps(TDocxReadContext& context, const TXML* tblPr, TRowFormat& format, std::set<const TXML*>& applying) {
  std::u16string styleId;
  // The named style goes first, so that everything below, written directly in the table's
  // properties, overrides it.
  if (tblPr->FindChild("w:tblStyle")->GetAttributeW("w:val", styleId)) ApplyTableStyle(context, styleId, format, applying);
  ReadRowBorders(tblPr->FindChild("w:tblBorders"), format);
  ReadMargins(tblPr->FindChild("w:tblCellMar"), format.paddings);
  format.alignment = AlignmentOf(DocxAttribute(tblPr->FindChild("w:jc"), "w:val"), format.alignment);
  std::string floating;
  // A floating table's horizontal position takes precedence over "w:jc" because it is read second.
  if (tblPr->FindChild("w:tblpPr")->GetAttribute("w:tblpXSpec", floating)) format.alignment = AlignmentOf(floating, format.alignment);
  const TXML* indent = tblPr->FindChild("w:tblInd");
  // The indent counts only for left-aligned tables, so the alignment must be settled before this
  // line. It is kept with the table being built, where ReadDocxRow takes the left edge from, and
  // not in the row format.
  if (format.alignment == 0 && indent != XmlEmptyNode()) ReadWidth(indent, context.Body.table.leftIndent);
  const TXML* width = tblPr->FindChild("w:tblW");
  // Only a percentage is kept as preferred width. Any other type sets 0, which also clears a
  // percentage that came from a style.
  if (width != XmlEmptyNode()) format.preferredWidth = DocxAttribute(width, "w:type") == "pct" ? DocxIntAttribute(width, "w:w", 0) : 0;
  uint32_t shading = format.shading;
  if (ReadDocxShading(tblPr->FindChild("w:shd"), shading)) format.shading = shading;
}

void ReadTablePropsInto(TDocxReadContext& context, const TXML* tblPr, TRowFormat& format) {
  std::set<const TXML*> applying;
  ReadTableProps(context, tblPr, format, applying);
}

// Runs several times on one cell, first for the styles and then for the cell's own properties.
// Each call changes only what its element names, and that is why the record must go through
// ResetCell before the first call.
void ReadCellProps(const TXML* tcPr, TCellFormat& cell) {
  ReadMargins(tcPr->FindChild("w:tcMar"), cell.paddings);
  if (tcPr->FindChild("qel:tcRelativeWidth") != XmlEmptyNode()) cell.relativeWidth = 1;
  const TXML* merge = tcPr->FindChild("w:vMerge");
  if (merge != XmlEmptyNode()) {
    // A vertical merge without "restart" continues the cell above, so it is marked as merged but
    // not as a start.
    cell.merged = 1;
    if (DocxAttribute(merge, "w:val") == "restart") cell.mergeStart = 1;
  }
  const std::string vAlign = DocxAttribute(tcPr->FindChild("w:vAlign"), "w:val");
  if (vAlign == "center") cell.verticalAlignment = 1;
  if (vAlign == "bottom") cell.verticalAlignment = 2;
  const TXML* borders = tcPr->FindChild("w:tcBorders");
  const std::array<const TXML*, 4> sides = {SideChild(borders, "w:left", "w:start"), borders->FindChild("w:top"),
                                            SideChild(borders, "w:right", "w:end"), borders->FindChild("w:bottom")};
  for (size_t side = 0; side < sides.size(); ++side) {
    if (sides[side] != XmlEmptyNode()) ReadDocxBorder(sides[side], cell.borders[side].border);
  }
  uint32_t shading = cell.shading;
  if (ReadDocxShading(tcPr->FindChild("w:shd"), shading)) cell.shading = shading;
  const int32_t span = DocxIntAttribute(tcPr->FindChild("w:gridSpan"), "w:val", kUnsetProp);
  if (span != kUnsetProp) cell.working[TCellReaderWords::kSpan] = span;
}

void ResetCell(TCellFormat& cell) {
  // The same record may be used twice: a cell that ends without a cell end is not counted, and the
  // next cell then takes its place. Clearing everything keeps the first one's values out of the
  // second.
  cell = TCellFormat{};
  cell.rightBoundary = kUnsetRight;
  // Unset paddings differ from 0, so a cell that names none can be told from one that asks for no
  // padding. The span starts at 1, the width of a cell without "w:gridSpan".
  cell.paddings.fill(kUnsetProp);
  for (TCellBorder& border : cell.borders) border.border.color = kColorAuto;
  cell.shading = kColorAuto;
  cell.working[TCellReaderWords::kPatternColor] = kUnsetProp;
  cell.working[TCellReaderWords::kShading] = -1;
  cell.working[TCellReaderWords::kSpan] = 1;
}

// Supplies the values that hold when neither a style nor the table says otherwise. The borders
// have a width but style 0, and a style or the table then changes single sides.
std::unique_ptr<TTableRow> NewBaseRow() {
  auto row = std::make_unique<TTableRow>();
  TRowFormat& format = row->format;
  format.shading = kColorAuto;
  format.extra2[TRowReaderWords::kPatternColor] = static_cast<int32_t>(kColorAuto);
  format.extra2[TRowReaderWords::kShading] = -1;
  for (size_t side = 0; side < kRowBorderCount; ++side) {
    SetRowBorder(format, side, {.width = kBaseBorderWidth, .style = 0, .color = kColorAuto, .spacing = 0});
  }
  return row;
}

// Gives the last paragraph of the story being read, or of the document when no story list is set.
// The result is -1 for an empty list.
int32_t CurrentParIndex(TDocxReadContext& context) {
  if (auto* list = context.Body.storyList) return static_cast<int32_t>(list->size()) - 1;
  return context.Doc.ParCount() - 1;
}

TPar& ParAt(TDocxReadContext& context, int32_t index) {
  if (auto* list = context.Body.storyList) return *(*list)[static_cast<size_t>(index)];
  return context.Doc.Par(index);
}

// The table's default style: the last table style marked default, looked up once.
TXML* DefaultTableStyle(TDocxReadContext& context) {
  if (context.DefaultTableStyle == nullptr) {
    // The empty node is stored before the search as the sign that it has been done. Without it, a
    // file that has no default table style would be searched again for each table.
    context.DefaultTableStyle = XmlEmptyNode();
    for (TXML* style : context.StylesPart.root->Children()) {
      if (style->tag == "w:style" && DocxAttribute(style, "w:type") == "table" && DocxAttribute(style, "w:default") == "1") {
        context.DefaultTableStyle = style;
      }
    }
  }
  return context.DefaultTableStyle;
}

// The paragraph mark that ends the paragraph becomes a cell end; false when it ends otherwise.
bool TurnMarkIntoCellEnd(TPar& par) {
  if (par.CharCount() == 0) return false;
  const int32_t offset = par.CharToOffset(par.CharCount() - 1);
  // The last token is overwritten in place. The checks ensure that it really is a paragraph mark,
  // since a cell end written over anything else would destroy text.
  uint8_t* item = par.EditContent().Data() + offset;
  const TContentToken token = ReadContentToken(item);
  if (!IsWellFormedToken(item) || token.tag != ttSpecialChar || (token.value & 0xFF) != scParagraphMark) return false;
  WriteContentToken(item, ttCellEnd, 0);
  par.ContentChanged(0);
  return true;
}

}  // namespace

void ReadDocxTable(TDocxReadContext& context, const TXML* table) {
  TDocxRunState& block = *context.Body.block;
  ++block.tableDepth;
  // ReadDocxRow and ReadDocxCell also look at this depth and pass nested rows and cells straight
  // through, so the inner table leaves no row records of its own.
  if (block.tableDepth > 1) {
    // A nested table is plain paragraphs of its cell.
    for (const TXML* child : table->Children()) ReadDocxNode(context, child);
    --block.tableDepth;
    return;
  }
  // The depth is counted per block, but the table state lives in the context. Setting it aside
  // lets a table in another block be read while this one is half built. The base row and the
  // current row are owned by pointers, so references to them stay valid through the move.
  TDocxTableBuild saved = std::move(context.Body.table);
  const std::vector<TXML*> savedNodes = std::move(context.TableStyleNodes);
  const std::vector<int32_t> savedGrid = std::move(context.GridWidths);
  const int32_t savedColumn = context.ColumnIndex;
  const std::string savedConditions = context.TableConditions;
  context.Body.table = {};
  context.TableStyleNodes.clear();
  context.GridWidths.clear();
  context.TableConditions.clear();

  for (const TXML* column : table->FindChild("w:tblGrid")->Children()) {
    std::string width;
    if (column->tag == "w:gridCol" && column->GetAttribute("w:w", width)) {
      context.GridWidths.push_back(DocxIntAttribute(column, "w:w", kMissingColumnWidth));
    }
  }
  TDocxTableBuild& build = context.Body.table;
  build.baseRow = NewBaseRow();
  // The current paragraph is the one that receives the first cell's text, so the table starts with
  // it and not with the next one.
  build.firstPar = CurrentParIndex(context);
  // The default style is applied before the table's own properties, so a style named by the table
  // overrides it. Its node also goes first into the list, as the most general one.
  if (TXML* style = DefaultTableStyle(context); style != XmlEmptyNode()) {
    context.TableStyleNodes.push_back(style);
    std::set<const TXML*> applying{style};
    ReadTableProps(context, style->FindChild("w:tblPr"), build.baseRow->format, applying);
  }
  ReadTablePropsInto(context, table->FindChild("w:tblPr"), build.baseRow->format);

  for (const TXML* child : table->Children()) {
    if (child->tag != "w:tblPr" && child->tag != "w:tblGrid") ReadDocxNode(context, child);
  }

  // Every paragraph up to the last row end is in the table.
  const int32_t last = build.lastRowEndPar;
  // The start is raised to 0 because CurrentParIndex gives -1 for an empty story. Repair is
  // requested only when a row end was recorded.
  for (int32_t i = std::max(0, build.firstPar); i <= last; ++i) SetParProp(ParAt(context, i).Format(), ppInTable, 1);
  if (last >= 0) context.Doc.Flags().Set(TDocFlag::NeedsTableRepair);

  context.Body.table = std::move(saved);
  context.TableStyleNodes = savedNodes;
  context.GridWidths = savedGrid;
  context.ColumnIndex = savedColumn;
  context.TableConditions = savedConditions;
  --block.tableDepth;
}

void ReadDocxRow(TDocxReadContext& context, const TXML* row) {
  TDocxTableBuild& build = context.Body.table;
  // A row is built only directly in a table of depth 1 and never inside another row. In all other
  // cases its contents are still read, so no text is lost.
  if (context.Body.block->tableDepth != 1 || build.row != nullptr || build.baseRow == nullptr) {
    for (const TXML* child : row->Children()) ReadDocxNode(context, child);
    return;
  }
  build.row = std::make_unique<TTableRow>();
  TRowFormat& format = build.row->format;
  format = build.baseRow->format;
  // The row's exceptions may name a style and so add nodes to the shared list. The length is noted
  // here and restored after the cells, which keeps these styles from affecting the next row.
  const size_t styleCount = context.TableStyleNodes.size();
  ReadTablePropsInto(context, row->FindChild("w:tblPrEx"), format);
  const std::string savedConditions = context.TableConditions;
  const TXML* trPr = row->FindChild("w:trPr");
  MergeCnfStyle(context, trPr->FindChild("w:cnfStyle"));
  const std::vector<TXML*> nodes = CollectConditionalFormats(context);
  int32_t gridBefore = 0;
  // The list has the most specific node first, so walking it backwards applies whole styles before
  // conditional parts. The row's own properties follow and override both.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) ReadRowProps((*it)->FindChild("w:trPr"), format, &gridBefore);
  ReadRowProps(trPr, format, &gridBefore);

  int32_t leftEdge = build.leftIndent;
  // With an indent of 100, two skipped columns and grid widths of 500 and 700, the left edge
  // becomes 1300 and the first cell starts at column 2.
  for (int32_t i = 0; i < gridBefore; ++i) {
    leftEdge += static_cast<size_t>(i) < context.GridWidths.size() ? context.GridWidths[static_cast<size_t>(i)] : kMissingColumnWidth;
  }
  format.leftEdge = leftEdge;
  format.cellCount = 0;
  context.ColumnIndex = gridBefore;

  for (const TXML* child : row->Children()) {
    if (child->tag != "w:trPr" && child->tag != "w:tblPrEx") ReadDocxNode(context, child);
  }
  context.TableStyleNodes.resize(styleCount);

  // The row is taken out of the build, which leaves the pointer null. ReadDocxRow would otherwise
  // treat the next row as one inside this row and read it as plain content.
  std::unique_ptr<TTableRow> built = std::move(build.row);
  if (built->format.cellCount > 0) {
    // After the last cell the current paragraph is a fresh one, and it becomes the row end. A row
    // without counted cells writes none, and its record is freed when the function returns.
    TPar& par = *context.Load.CurPar;
    par.Format() = context.DefaultParFormat;
    SetParProp(par.Format(), ppInTable, 1);
    par.AppendToken(ttRowEnd, static_cast<int32_t>(built->Handle()));
    // The index must be taken before the new paragraph is started, or the first paragraph after
    // the table would be marked as part of it.
    build.lastRowEndPar = CurrentParIndex(context);
    // The document takes over the row here. The token written above already holds its handle,
    // which ties the paragraph to the record.
    context.Doc.AddTableRow(built.release());
    StartDocxParagraph(context, context.DefaultParFormat);
  }
  context.TableConditions = savedConditions;
}

void ReadDocxCell(TDocxReadContext& context, const TXML* cell) {
  TDocxTableBuild& build = context.Body.table;
  if (context.Body.block->tableDepth != 1 || build.row == nullptr) {
    for (const TXML* child : cell->Children()) ReadDocxNode(context, child);
    return;
  }
  TRowFormat& format = build.row->format;
  // Cells beyond the limit get no record. Their text is read as ordinary paragraphs and falls into
  // whatever cell ends next.
  if (format.cellCount >= kMaxTableCells) {
    for (const TXML* child : cell->Children()) ReadDocxNode(context, child);
    return;
  }
  TCellFormat& record = format.cells[static_cast<size_t>(format.cellCount)];
  ResetCell(record);
  const std::string savedConditions = context.TableConditions;
  const TXML* tcPr = cell->FindChild("w:tcPr");
  MergeCnfStyle(context, tcPr->FindChild("w:cnfStyle"));
  const std::vector<TXML*> nodes = CollectConditionalFormats(context);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) ReadCellProps((*it)->FindChild("w:tcPr"), record);
  ReadCellProps(tcPr, record);

  // Boundaries build on each other: a cell starts where the last counted cell ended, the first one
  // at the row's left edge. With widths of 1000, 1500 and 2000 and a left edge of 0, a cell of
  // span 2 ends at 2500 and the next at 4500.
  int32_t right = format.cellCount > 0 ? format.cells[static_cast<size_t>(format.cellCount - 1)].rightBoundary : format.leftEdge;
  // The clamp treats a span of 0 or less as one column and keeps a huge number from running the
  // loop for long.
  const int32_t span = std::clamp(record.working[TCellReaderWords::kSpan], 1, kMaxTableCells);
  for (int32_t i = 0; i < span; ++i) {
    const auto column = static_cast<size_t>(context.ColumnIndex);
    // Without any grid the column widths are invented, so the table is set to full width, and this
    // replaces a percentage from the table's properties.
    if (context.GridWidths.empty()) format.preferredWidth = kFullWidthPercent;
    right += column < context.GridWidths.size() ? context.GridWidths[column] : kMissingColumnWidth;
    ++context.ColumnIndex;
  }
  record.rightBoundary = right;

  const int32_t parsBefore = CurrentParIndex(context);
  for (const TXML* child : cell->Children()) {
    if (child != tcPr) ReadDocxNode(context, child);
  }
  // If the count grew, the cell's text ended at least one paragraph. The current paragraph is then
  // the empty one after it, and the cell's last paragraph stands just before. A cell without any
  // paragraph is not counted.
  if (CurrentParIndex(context) > parsBefore) {
    // The mark that ends the cell's last paragraph becomes the cell end.
    if (TurnMarkIntoCellEnd(ParAt(context, CurrentParIndex(context) - 1))) ++format.cellCount;
  }
  context.TableConditions = savedConditions;
}

// Conditional parts come first, followed by the whole styles from the innermost to the outermost;
// callers go through the result backwards. Without conditions the whole styles remain, and without
// styles the list is empty.
std::vector<TXML*> CollectConditionalFormats(const TDocxReadContext& context) {
  std::vector<TXML*> result;
  const std::vector<TXML*>& styles = context.TableStyleNodes;
  if (styles.empty()) return result;
  const std::string& conditions = context.TableConditions;
  if (!conditions.empty()) {
    for (TXML* style : styles) {
      for (TXML* part : style->Children()) {
        if (part->tag != "w:tblStylePr") continue;
        const std::string type = DocxAttribute(part, "w:type");
        const auto it = std::find(kConditionalParts.begin(), kConditionalParts.end(), type);
        if (it == kConditionalParts.end()) continue;
        const auto position = static_cast<size_t>(it - kConditionalParts.begin());
        // The place of the name in the table is the place of its digit: "100000100000" selects
        // "firstRow" at position 0 and "band1Horz" at position 6. A value that is too short leaves
        // the remaining parts off.
        if (position < conditions.size() && conditions[position] == '1') result.push_back(part);
      }
    }
  }
  result.insert(result.end(), styles.rbegin(), styles.rend());
  return result;
}

// Adds the conditions of a row or cell to those of the level above; a 0 never switches one off.
// "100000000000" and "000000100000" give "100000100000". The callers save the text beforehand and
// restore it, so that a cell's conditions do not reach its neighbour.
void MergeCnfStyle(TDocxReadContext& context, const TXML* cnfStyle) {
  std::string value;
  if (!cnfStyle->GetAttribute("w:val", value)) return;
  std::string& conditions = context.TableConditions;
  if (conditions.empty()) {
    conditions = value;
    return;
  }
  const size_t length = std::min(conditions.size(), value.size());
  for (size_t i = 0; i < length; ++i) {
    if (value[i] == '1') conditions[i] = '1';
  }
}
