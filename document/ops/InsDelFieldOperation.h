#pragma once
// TInsDelFieldOperation: puts the start and end marks of a range object into the text or takes
// them out; with both marks the range object itself enters or leaves the document's list.

#include <cstdint>

#include "document/ops/SubOperation.h"

class TField;

// Bits of TInsDelFieldOperation::marks.
enum TFieldMarks : uint8_t { fmStart = 0x01, fmEnd = 0x02, fmBoth = 0x03 };
// Bits of TInsDelFieldOperation::options.
enum TFieldMarkOption : uint8_t {
  fmoNotOwned = 0x01,     // the range object is never freed here
  fmoShapeAnchor = 0x02,  // a floating shape's removed flag follows the marks
};

class TInsDelFieldOperation : public TSubOperation {
 public:
  // inDocument: the marks are in the text now, so the first run takes them out.
  TInsDelFieldOperation(TDoc& doc, bool inDocument, TField* field);
  ~TInsDelFieldOperation() override;

  void Undo() override;

  uint8_t marks = fmBoth;
  uint8_t options = 0;
  // Where the marks are (or go); a skip count tells how many range marks stand before the mark
  // at its place.
  int32_t startPar = 0;
  int32_t startChar = 0;
  int32_t startSkip = 0;
  int32_t endPar = 0;
  int32_t endChar = 0;
  int32_t endSkip = 0;

 private:
  void RemoveMark(uint8_t tag, int32_t par, int32_t character, int32_t& skip);
  void InsertMark(uint8_t tag, int32_t par, int32_t character, int32_t skip);

  bool m_inDocument;
  TField* m_field;
};
