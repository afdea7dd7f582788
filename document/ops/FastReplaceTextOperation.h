#pragma once
// Replacements in place that keep the character count: TFastReplaceTextOperation exchanges a
// run of text units (field results of unchanged length), TFastReplaceTextOperation2 one special
// character (paragraph mark, column, line or page break, cell end).

#include <cstdint>
#include <string>

#include "document/ops/SubOperation.h"

class TFastReplaceTextOperation : public TSubOperation {
 public:
  // chars: the units to put in from character `character` on, tokens skipped.
  TFastReplaceTextOperation(TDoc& doc, int32_t par, int32_t character, std::u16string chars);
  void Undo() override;

 private:
  int32_t m_par;
  int32_t m_char;
  std::u16string m_chars;
};

// Codes of the special characters TFastReplaceTextOperation2 exchanges.
enum class TBreakCode : uint8_t { ParagraphMark = 2, CellEnd = 4, ColumnBreak = 6, LineBreak = 7, PageBreak = 8 };

class TFastReplaceTextOperation2 : public TSubOperation {
 public:
  TFastReplaceTextOperation2(TDoc& doc, int32_t par, int32_t character, TBreakCode code);
  void Undo() override;

 private:
  int32_t m_par;
  int32_t m_char;
  TBreakCode m_code;
};
