/*
 * Turns row and cell definition words into table rows, and the text's cell and row ends into
 * paragraph tokens. Definition words change m_row or m_pendingCell, and "\cellx" copies the
 * pending cell into the row and starts a new one. A border side word points m_borderTarget at one
 * side, which the following width, colour and style words change. At a row end the caller first
 * calls AppendMissingCellEnd until it returns false; EndRow then fills up the definition, gives
 * the row to the document and keeps its format for the next row. TakeContext and RestoreContext
 * set this state aside while nested text is read.
 */
#include "formats/rtf/RtfTableWords.h"

#include <algorithm>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "formats/rtf/RtfParagraphWords.h"

namespace {

constexpr int32_t kMaxMeasure = 31680;
constexpr int32_t kMissingCellWidth = 720;
// Marks a right edge not given yet; Cellx and EndRow both replace it before a cell enters the row.
constexpr int32_t kUnsetRight = static_cast<int32_t>(0x80000000);
// "\trftsWidth": the preferred width is given in fiftieths of a percent.
constexpr int32_t kWidthInPercent = 2;

int32_t Measure(int32_t n) { return std::clamp(n, -kMaxMeasure, kMaxMeasure); }
int32_t Padding(int32_t n) { return std::clamp(n, 0, kMaxMeasure); }

TBorder AutomaticBorder() {
  TBorder border;
  border.color = kColorAuto;
  return border;
}

}  // namespace

TRtfTableWords::TRtfTableWords(TDocLoadContext& context, const TRtfCharacterWords& colors, TRtfParagraphWords& paragraphs)
    : m_context(context), m_colors(colors), m_paragraphs(paragraphs) {
  Trowd();
  ResetPendingCell();
}

TRtfTableWords::~TRtfTableWords() = default;

// m_cellCount stays as it is, because cell ends already in the text still belong to the row being
// read.
void TRtfTableWords::Trowd() {
  m_row = std::make_unique<TTableRow>();
  TRowFormat& format = m_row->format;
  format.shading = kColorAuto;
  format.extra2[TRowReaderWords::kPatternColor] = static_cast<int32_t>(kColorAuto);
  // -1 lies outside the 0 to 10000 that HandleWord accepts, so a row without shading differs from
  // one with shading 0.
  format.extra2[TRowReaderWords::kShading] = -1;
  m_rowBorders.fill(AutomaticBorder());
  m_borderTarget = nullptr;
}

void TRtfTableWords::ResetPendingCell() {
  m_pendingCell = TCellFormat{};
  m_pendingCell.rightBoundary = kUnsetRight;
  m_pendingCell.paddings.fill(kUnsetProp);
  for (TCellBorder& border : m_pendingCell.borders) border.border = AutomaticBorder();
  m_pendingCell.shading = kColorAuto;
  m_pendingCell.working[TCellReaderWords::kPatternColor] = kUnsetProp;
  m_pendingCell.working[TCellReaderWords::kShading] = -1;
  m_pendingCell.working[TCellReaderWords::kSpan] = 1;
}

void TRtfTableWords::Cellx(int32_t right) {
  TRowFormat& format = m_row->format;
  if (format.cellCount < kMaxTableCells) {
    m_pendingCell.rightBoundary = right;
    format.cells[static_cast<size_t>(format.cellCount++)] = m_pendingCell;
    ResetPendingCell();
  }
  // m_pendingCell is reused for the next cell, so a target left in place would let a late border
  // word change that cell.
  m_borderTarget = nullptr;
}

// Lays out six borders of four words each in the index order HandleWord uses. The top border is
// index 1, so its colour lands at kBorders + 4 + 2.
void TRtfTableWords::StoreRowBorders() {
  int32_t* words = m_row->format.extra2.data() + TRowReaderWords::kBorders;
  for (const TBorder& border : m_rowBorders) {
    *words++ = border.width;
    *words++ = border.style;
    *words++ = static_cast<int32_t>(border.color);
    *words++ = border.spacing;
  }
}

bool TRtfTableWords::HandleWord(int keyword, const TRtfToken& token) {
  const int32_t n = RtfParamValue(token);
  TRowFormat& format = m_row->format;
  // Row or cell sides and paragraph sides exclude each other: choosing one here makes the
  // paragraph words forget theirs, and ForgetBorderTarget does the reverse.
  const auto target = [this](TBorder& border) {
    m_paragraphs.ForgetBorderSide();
    m_borderTarget = &border;
    m_borderStyleSet = false;
  };
  switch (keyword) {
    case kwTrowd: Trowd(); return true;
    case kwTrleft: format.leftEdge = Measure(n); return true;
    case kwTrrh: format.height = Measure(n); return true;
    // Sets left and right together, so "\trpaddl" or "\trpaddr" overrides it only when it comes
    // later.
    case kwTrgaph: format.paddings[0] = format.paddings[2] = Padding(n); return true;
    case kwTrpaddl: format.paddings[0] = Padding(n); return true;
    case kwTrpaddt: format.paddings[1] = Padding(n); return true;
    case kwTrpaddr: format.paddings[2] = Padding(n); return true;
    case kwTrpaddb: format.paddings[3] = Padding(n); return true;
    case kwTrql: format.alignment = 0; return true;
    case kwTrqc: format.alignment = 1; return true;
    case kwTrqr: format.alignment = 2; return true;
    case kwTrhdr: format.headerRow = 1; return true;
    case kwTrkeep: format.keepTogether = 1; return true;
    case kwTrftswidth: format.extra2[TRowReaderWords::kWidthUnit] = n; return true;
    // Only a width in percent is kept; the unit must come first.
    case kwTrwwidth: format.preferredWidth = format.extra2[TRowReaderWords::kWidthUnit] == kWidthInPercent ? n : 0; return true;
    case kwTrcbpat: format.shading = m_colors.Color(n); return true;
    case kwTrcfpat: format.extra2[TRowReaderWords::kPatternColor] = static_cast<int32_t>(m_colors.Color(n)); return true;
    case kwTrshdng:
      if (n >= 0 && n <= 10000) format.extra2[TRowReaderWords::kShading] = n;
      return true;
    case kwTrbrdrl: target(m_rowBorders[0]); return true;
    case kwTrbrdrt: target(m_rowBorders[1]); return true;
    case kwTrbrdrr: target(m_rowBorders[2]); return true;
    case kwTrbrdrb: target(m_rowBorders[3]); return true;
    case kwTrbrdrh: target(m_rowBorders[4]); return true;
    case kwTrbrdrv: target(m_rowBorders[5]); return true;
    case kwClbrdrl: target(m_pendingCell.borders[bsLeft].border); return true;
    case kwClbrdrt: target(m_pendingCell.borders[bsTop].border); return true;
    case kwClbrdrr: target(m_pendingCell.borders[bsRight].border); return true;
    case kwClbrdrb: target(m_pendingCell.borders[bsBottom].border); return true;
    case kwClcbpat: m_pendingCell.shading = m_colors.Color(n); return true;
    case kwClcfpat: m_pendingCell.working[TCellReaderWords::kPatternColor] = static_cast<int32_t>(m_colors.Color(n)); return true;
    case kwClshdng:
      if (n >= 0 && n <= 10000) m_pendingCell.working[TCellReaderWords::kShading] = n;
      return true;
    case kwClpadl: m_pendingCell.paddings[0] = Padding(n); return true;
    case kwClpadt: m_pendingCell.paddings[1] = Padding(n); return true;
    case kwClpadr: m_pendingCell.paddings[2] = Padding(n); return true;
    case kwClpadb: m_pendingCell.paddings[3] = Padding(n); return true;
    case kwClvertalt: m_pendingCell.verticalAlignment = 0; return true;
    case kwClvertalc: m_pendingCell.verticalAlignment = 1; return true;
    case kwClvertalb: m_pendingCell.verticalAlignment = 2; return true;
    // The first cell of a vertical merge gets both flags; a continuing cell has merged set and
    // mergeStart left at its earlier value.
    case kwClvmgf: m_pendingCell.mergeStart = m_pendingCell.merged = 1; return true;
    case kwClvmrg: m_pendingCell.merged = 1; return true;
    case kwClrltvwdth: m_pendingCell.relativeWidth = 1; return true;
    case kwCellx: Cellx(n); return true;
    case kwBrdrl:
    case kwBrdrt:
    case kwBrdrr:
    case kwBrdrb:
    case kwBrdrbtw:
      m_borderTarget = nullptr;  // the paragraph's own borders
      return false;
    default: break;
  }
  if (m_borderTarget == nullptr) return false;
  switch (keyword) {
    case kwBrdrw: m_borderTarget->width = n; return true;
    case kwBrsp: m_borderTarget->spacing = n; return true;
    case kwBrdrcf: m_borderTarget->color = m_colors.Color(n); return true;
    default: break;
  }
  const int style = RtfBorderStyleOf(keyword);
  if (style < 0) return false;
  // The first style word after a side word wins: in "\clbrdrt\brdrdb\brdrs" the side stays double,
  // and "\brdrs" still counts as handled.
  if (!m_borderStyleSet) {
    m_borderTarget->style = style;
    m_borderStyleSet = true;
  }
  return true;
}

void TRtfTableWords::MarkInTable() {
  SetParProp(m_context.CurPar->Format(), ppInTable, 1);
  m_context.Doc.Flags().Set(TDocFlag::NeedsTableRepair);
}

bool TRtfTableWords::AppendCellEnd() {
  // This limit also bounds EndRow, which adds definition cells up to m_cellCount without checking
  // kMaxTableCells itself.
  if (m_cellCount >= kMaxTableCells) return false;
  m_context.CurPar->AppendToken(ttCellEnd, 0);
  ++m_cellCount;
  return true;
}

// With three cells defined and one cell end read, it returns true twice and then false.
bool TRtfTableWords::AppendMissingCellEnd() {
  if (m_cellCount >= m_row->format.cellCount) return false;
  m_context.CurPar->AppendToken(ttCellEnd, 0);
  ++m_cellCount;
  return true;
}

void TRtfTableWords::EndRow() {
  TRowFormat& format = m_row->format;
  // Each extra cell starts at the right edge of the one before it: after a cell ending at 2000,
  // two missing cells end at 2720 and 3440. With no cell defined, the row's left edge is the
  // start.
  while (format.cellCount < m_cellCount) {
    const int32_t left = format.cellCount > 0 ? format.cells[static_cast<size_t>(format.cellCount - 1)].rightBoundary : format.leftEdge;
    ResetPendingCell();
    m_pendingCell.rightBoundary = left + kMissingCellWidth;
    format.cells[static_cast<size_t>(format.cellCount++)] = m_pendingCell;
    ResetPendingCell();
  }
  StoreRowBorders();
  m_context.Doc.Flags().Set(TDocFlag::NeedsTableRepair);
  TPar& par = *m_context.CurPar;
  // The row-end mark stands alone, so whatever the current paragraph already holds is dropped.
  par.EditContent().Clear();
  par.RecountChars();
  SetParProp(par.Format(), ppInTable, 1);
  par.AppendToken(ttRowEnd, static_cast<int32_t>(m_row->Handle()));
  // The next row inherits the definition until "\trowd".
  auto next = std::make_unique<TTableRow>();
  // format refers into the row about to be handed over, so it is copied first. m_rowBorders is
  // left alone, and the next row inherits it too.
  next->format = format;
  m_context.Doc.AddTableRow(m_row.release());
  m_row = std::move(next);
  m_cellCount = 0;
}

TRtfTableWords::TContext TRtfTableWords::TakeContext() {
  TContext saved{std::move(m_row), m_pendingCell, m_cellCount, m_rowBorders};
  // The row has just been moved out, and the other methods use m_row without a null check, so a
  // new one must exist at once.
  Trowd();
  ResetPendingCell();
  m_cellCount = 0;
  return saved;
}

// The context must hold a row, as TakeContext's result does. The border target is not part of it,
// so border words need a new side word afterwards.
void TRtfTableWords::RestoreContext(TContext context) {
  m_row = std::move(context.row);
  m_pendingCell = context.pendingCell;
  m_cellCount = context.cellCount;
  m_rowBorders = context.rowBorders;
  m_borderTarget = nullptr;
}
