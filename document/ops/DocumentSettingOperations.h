#pragma once
// Sub-operations that change a document-wide setting, and the one that changes nothing but keeps
// an operation that recorded nothing else.

#include <cstdint>

#include "document/model/DocLayoutState.h"
#include "document/ops/SubOperation.h"

// Changes nothing; each run asks for re-pagination from the stored page and no repaint range,
// so that an operation holding only it still refreshes the view.
class TNullOperation : public TSubOperation {
 public:
  TNullOperation(TDoc& doc, int32_t firstPage) : TSubOperation(doc), m_firstPage(firstPage) {}
  void Undo() override;

 private:
  int32_t m_firstPage;
};

// Exchanges the document's hyphenation options with the stored ones; every line is laid out
// again, from the first page.
class TChangeHyphOptionsOperation : public TSubOperation {
 public:
  TChangeHyphOptionsOperation(TDoc& doc, const THyphenationSettings& options) : TSubOperation(doc), m_options(options) {}
  void Undo() override;

 private:
  THyphenationSettings m_options;
};

// Exchanges the document's default language with the stored one.
class TChangeDefLangOperation : public TSubOperation {
 public:
  TChangeDefLangOperation(TDoc& doc, int32_t language) : TSubOperation(doc), m_language(language) {}
  void Undo() override;

 private:
  int32_t m_language;
};
