#pragma once
// The RTF reader's tables: the row definition that "\trowd" ... "\cellx" builds, the cell being
// defined, and the cell and row ends that cut the paragraphs into cells and rows.

#include <array>
#include <cstdint>
#include <memory>

#include "base/FormatRecords.h"
#include "document/model/TableRow.h"
#include "formats/ReaderFrame.h"
#include "formats/TableReaderWords.h"
#include "formats/rtf/RtfKeywords.h"

class TRtfCharacterWords;
class TRtfParagraphWords;

class TRtfTableWords {
 public:
  // Colours come from the character words' colour table; a row or cell border side takes the
  // border words from the paragraph's borders.
  TRtfTableWords(TDocLoadContext& context, const TRtfCharacterWords& colors, TRtfParagraphWords& paragraphs);
  ~TRtfTableWords();

  // Handles a row or cell definition word, or a border word while a row or cell border is the
  // target; false for other words.
  bool HandleWord(int keyword, const TRtfToken& token);
  // A paragraph border side was chosen: border words no longer go to a row or cell.
  void ForgetBorderTarget() { m_borderTarget = nullptr; }

  // "\intbl".
  void MarkInTable();
  // "\cell": a cell end, or false when the row is full and the paragraph just ends.
  [[nodiscard]] bool AppendCellEnd();
  // "\row", first step: a cell end the row definition has and the text lacks goes into the current
  // paragraph; false when none is missing. The caller ends the paragraph after each.
  [[nodiscard]] bool AppendMissingCellEnd();
  // "\row", then: cells for the cell ends the definition lacks, and the row-end mark in a paragraph
  // of its own (the caller ends the paragraph).
  void EndRow();

  // Notes, headers, footers and text boxes read with a table context of their own.
  struct TContext {
    std::unique_ptr<TTableRow> row;
    TCellFormat pendingCell;
    int32_t cellCount = 0;
    std::array<TBorder, 6> rowBorders{};
  };
  TContext TakeContext();
  void RestoreContext(TContext context);

 private:
  void Trowd();
  void ResetPendingCell();
  void Cellx(int32_t right);
  // The row's own borders go into its format's reader words at the row end.
  void StoreRowBorders();

  TDocLoadContext& m_context;
  const TRtfCharacterWords& m_colors;
  TRtfParagraphWords& m_paragraphs;
  std::unique_ptr<TTableRow> m_row;
  TCellFormat m_pendingCell;
  int32_t m_cellCount = 0;
  std::array<TBorder, 6> m_rowBorders{};
  TBorder* m_borderTarget = nullptr;
  bool m_borderStyleSet = false;
};
