#pragma once
// Character properties set over a stretch of text as one undoable step per paragraph: the
// paragraph's content is rewritten with the property tokens at the stretch's ends. It runs
// inside an operation that the caller began.

#include <memory>

#include "base/FormatProps.h"
#include "base/Memory.h"
#include "document/model/TextRange.h"
#include "document/ops/SubOperation.h"

// Exchanges a paragraph's whole content with the stored one.
class TParContentOperation : public TSubOperation {
 public:
  TParContentOperation(TDoc& doc, int32_t par, const TMemory& content);
  void Undo() override;

 private:
  int32_t m_par;
  TMemory m_content;
};

// Sets every property of props that is not kUnsetProp over the range; the text after the range
// keeps the look it had.
void SetCharPropsOverRange(TDoc& doc, const TTextRange& range, const TCharProps& props);
