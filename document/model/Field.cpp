/*
 * Implements the objects that mark ranges of text, such as fields, bookmarks and note parts: their
 * kind tests, creation, form-field display text and note numbering. Constructing one registers it
 * in a shared handle table and destroying it unregisters it, so its handle is valid only while the
 * object lives.
 */
#include "document/model/Field.h"

#include "document/model/FieldCodes.h"
#include "document/model/Section.h"

// The type is stored only for kind Field and is 0 for other kinds, whatever the caller passes.
TField::TField(TFieldKind kind, uint8_t fieldType)
    : m_kind(kind), m_fieldType(kind == TFieldKind::Field ? fieldType : 0), m_handle(FieldHandles().Register(this)) {}

TField::~TField() { FieldHandles().Unregister(m_handle); }

bool TField::IsNotePart() const { return m_kind == TFieldKind::NoteText || m_kind == TFieldKind::NoteReference; }

bool TField::IsIndexEntry() const { return m_kind == TFieldKind::Field && m_fieldType == kFieldTypeIndexEntry; }

bool TField::IsVisibleBookmark() const { return m_kind == TFieldKind::Bookmark && (flags & ffHidden) == 0; }

// The answer is parsed from the field's text on each call, so it follows changes to that text.
bool TField::IsHyperlinkRef() const {
  if (m_kind != TFieldKind::Field) return false;
  if (m_fieldType == kFieldTypePageRef) return ParsePageRefField(text).hyperlink;
  if (m_fieldType == kFieldTypeNoteRef) return ParseNoteRefField(text).hyperlink;
  return false;
}

bool IsFormField(uint8_t fieldType) {
  return fieldType == kFieldTypeFormText || fieldType == kFieldTypeFormCheckBox || fieldType == kFieldTypeFormDropDown;
}

bool FormFieldResultInWingdings(const TField& field) { return field.FieldType() == kFieldTypeFormCheckBox; }

std::u16string FormFieldResultText(const TField& field) {
  // These codes stand for a checked and an unchecked box only in Wingdings, so the result must be
  // shown in that font; missing form data counts as unchecked.
  if (FormFieldResultInWingdings(field)) return field.formField && field.formField->checked ? u"\u00FD" : u"\u00A8";
  if (field.formField && !field.formField->defaultText.empty()) return field.formField->defaultText;
  // Five en spaces stand in for an empty text or drop-down field, so the result is never empty.
  return std::u16string(5, u'\u2002');
}

std::unique_ptr<TField> CreateFieldOfKind(TFieldKind kind) { return std::make_unique<TField>(kind); }

std::unique_ptr<TField> CreateField(uint8_t fieldType) { return std::make_unique<TField>(TFieldKind::Field, fieldType); }

std::unique_ptr<TField> CreateBookmark(std::u16string_view name) {
  auto field = std::make_unique<TField>(TFieldKind::Bookmark);
  field->text = name;
  return field;
}

// The number is always stored, but true is returned only when the formatted text changed. A
// reference without a partner uses the section's footnote format.
bool SetNoteNumber(TField& reference, const TSection& section, int32_t n) {
  reference.noteNumber = n;
  const bool endnote = reference.partner != nullptr && reference.partner->noteKind == TNoteKind::Endnote;
  std::u16string text = FormatNoteNumber(n, (endnote ? section.endnotes : section.footnotes).numberFormat);
  if (text == reference.noteNumberText) return false;
  reference.noteNumberText = std::move(text);
  return true;
}

THandleTable<TField>& FieldHandles() {
  static THandleTable<TField> table(THandleKind::RangeObject);
  return table;
}
