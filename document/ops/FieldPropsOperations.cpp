/*
 * Each operation holds the other state of a field and swaps it in, so the same Undo applies the
 * change and reverts it.
 */
#include "document/ops/FieldPropsOperations.h"

#include <utility>

#include "document/model/Document.h"
#include "document/model/Field.h"

TEditFieldOperation::TEditFieldOperation(TDoc& doc, TField& field, std::u16string code)
    : TSubOperation(doc), m_field(field), m_code(std::move(code)) {}

void TEditFieldOperation::Undo() {
  std::swap(m_field.text, m_code);
  m_doc.Flags().Set(TDocFlag::RangeObjectsStale);
}

TChangeFieldPropsOperation::TChangeFieldPropsOperation(TDoc& doc, TField& field, uint8_t fieldType, std::u16string text)
    : TSubOperation(doc), m_field(field), m_fieldType(fieldType), m_text(std::move(text)) {}

void TChangeFieldPropsOperation::Undo() {
  // The type is reached through a getter and a setter, so a local carries the old value.
  const uint8_t fieldType = m_field.FieldType();
  m_field.SetFieldType(m_fieldType);
  m_fieldType = fieldType;
  std::swap(m_field.text, m_text);
}
