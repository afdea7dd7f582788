#pragma once
// Undoable changes of what a range object says rather than where it is: a field's code, and a
// field's type together with its code.

#include <cstdint>
#include <string>

#include "document/ops/SubOperation.h"

class TField;

// Exchanges the field's code with the stored one.
class TEditFieldOperation : public TSubOperation {
 public:
  TEditFieldOperation(TDoc& doc, TField& field, std::u16string code);
  void Undo() override;

 private:
  TField& m_field;
  std::u16string m_code;
};

// Exchanges the field's type and its text with the stored ones.
class TChangeFieldPropsOperation : public TSubOperation {
 public:
  TChangeFieldPropsOperation(TDoc& doc, TField& field, uint8_t fieldType, std::u16string text);
  void Undo() override;

 private:
  TField& m_field;
  uint8_t m_fieldType;
  std::u16string m_text;
};
