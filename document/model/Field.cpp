#include "document/model/Field.h"

TField::TField(TFieldKind kind, uint8_t fieldType)
    : m_kind(kind), m_fieldType(kind == TFieldKind::Field ? fieldType : 0), m_handle(FieldHandles().Register(this)) {}

TField::~TField() { FieldHandles().Unregister(m_handle); }

bool TField::IsNotePart() const { return m_kind == TFieldKind::NoteText || m_kind == TFieldKind::NoteReference; }

bool TField::IsIndexEntry() const { return m_kind == TFieldKind::Field && m_fieldType == kFieldTypeIndexEntry; }

THandleTable<TField>& FieldHandles() {
  static THandleTable<TField> table(THandleKind::RangeObject);
  return table;
}
