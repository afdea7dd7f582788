#pragma once
// Builds documents with tables for tests: paragraphs appended one by one to a story, cells closed
// by cell-end marks and rows by row-end paragraphs that carry a new TTableRow. Grids of cells
// are written as "a|b;c|d" (rows split by ';', cells by '|', paragraphs in a cell by '/').

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"

// A row of cells evenly cellWidth wide from left, single borders.
inline TRowFormat MakeRowFormat(int32_t cells, int32_t cellWidth = 1000, int32_t left = 0) {
  TRowFormat f{};
  f.leftEdge = left;
  f.preferredWidth = 0;
  f.paddings = {108, 0, 108, 0};
  f.shading = kColorAuto;
  f.cellCount = cells;
  for (int32_t c = 0; c < cells; ++c) {
    TCellFormat& cell = f.cells[static_cast<size_t>(c)];
    cell.rightBoundary = left + cellWidth * (c + 1);
    cell.paddings = {kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};
    for (TCellBorder& b : cell.borders) b.border = {10, kBorderStyleSingle, kColorAuto, 0};
    cell.shading = kColorAuto;
  }
  return f;
}

class TTableBuilder {
 public:
  // Empties the document: the builder appends every paragraph.
  explicit TTableBuilder(TDoc& doc) : m_doc(doc) {
    while (m_doc.ParCount() > 0) m_doc.RemovePar(0);
  }
  ~TTableBuilder() { Finish(); }

  TTableBuilder& Text(std::u16string_view text, TStory story = TStory::Main) {
    Add(text, ttSpecialChar, scParagraphMark, false, story);
    return *this;
  }
  // A paragraph outside tables with the given content (its end included).
  TTableBuilder& Content(const TMemory& content, TStory story = TStory::Main) {
    std::unique_ptr<TPar> par = NewPar(m_doc);
    par->Format() = DefaultParFormat();
    if (par->SetOutsideContent(content.Data(), content.Length()) != TParContentError::None)
      throw std::runtime_error("test content refused");
    par->Normalize();
    m_doc.InsertPar(InsertIndex(story), std::move(par), story);
    return *this;
  }
  // A paragraph of a cell; the last one of a cell ends with the cell-end mark.
  TTableBuilder& CellPar(std::u16string_view text, bool endsCell, TStory story = TStory::Main) {
    Add(text, endsCell ? ttCellEnd : ttSpecialChar, endsCell ? 0 : scParagraphMark, true, story);
    return *this;
  }
  TTableBuilder& RowEnd(const TRowFormat& format, TStory story = TStory::Main) {
    auto* row = new TTableRow();
    row->format = format;
    m_doc.AddTableRow(row);
    Add(u"", ttRowEnd, static_cast<int32_t>(row->Handle()), true, story);
    return *this;
  }
  // Rows "a|b;c|d" of cells cellWidth wide; formats[r] replaces row r's when given.
  TTableBuilder& Grid(std::string_view grid, int32_t cellWidth = 1000, const std::vector<TRowFormat>& formats = {},
                      TStory story = TStory::Main) {
    size_t rowIndex = 0;
    for (const std::string& row : Split(grid, ';')) {
      const std::vector<std::string> cells = Split(row, '|');
      for (const std::string& cell : cells) {
        const std::vector<std::string> pars = Split(cell, '/');
        for (size_t k = 0; k < pars.size(); ++k) CellPar(Wide(pars[k]), k + 1 == pars.size(), story);
      }
      RowEnd(rowIndex < formats.size() ? formats[rowIndex]
                                       : MakeRowFormat(static_cast<int32_t>(cells.size()), cellWidth),
             story);
      ++rowIndex;
    }
    return *this;
  }
  // Marks the document's ranges stale, as loading does.
  void Finish() {
    m_doc.RenumberParIndexes(0);
    m_doc.Flags().Set(TDocFlag::SectionRangesStale);
    m_doc.Flags().Set(TDocFlag::RangeObjectsStale);
  }

  static std::u16string Wide(std::string_view s) { return std::u16string(s.begin(), s.end()); }
  static std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
      if (c == sep) out.emplace_back();
      else out.back() += c;
    }
    return out;
  }

 private:
  void Add(std::u16string_view text, uint8_t endTag, int32_t endValue, bool inTable, TStory story) {
    std::unique_ptr<TPar> par = NewPar(m_doc);
    par->Format() = inTable ? TableCellParFormat() : DefaultParFormat();
    if (!text.empty()) par->AppendText(text);
    par->AppendToken(endTag, endValue);
    par->Normalize();
    m_doc.InsertPar(InsertIndex(story), std::move(par), story);
  }
  int32_t InsertIndex(TStory story) const {
    int32_t end = 0;
    for (int s = 0; s <= static_cast<int>(story); ++s) end += m_doc.StoryParCount(static_cast<TStory>(s));
    return end;
  }

  TDoc& m_doc;
};

// The texts of the paragraphs of a document as "text|text|..." (paragraph marks as $, cell ends as |, row ends as #).
inline std::string ParTexts(const TDoc& doc) {
  std::string out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    if (i > 0) out += ' ';
    for (char16_t c : text) {
      if (c == 2) out += "$";
      else if (c == 4) out += "|";
      else if (c == 5) out += "#";
      else if (c < 32) out += "<" + std::to_string(static_cast<int>(c)) + ">";
      else out += static_cast<char>(c < 128 ? c : '?');
    }
  }
  return out;
}
