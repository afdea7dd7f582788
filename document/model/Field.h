#pragma once
// TField: every object of a document that spans a stretch of text (fields, bookmarks, the halves
// of notes, header and footer containers, locked fragments, floating-shape anchors, drop caps).
// Its start and end tokens in the paragraph content carry its handle. This holds what paragraph
// storage reads of it: kind, field type and, for an anchor, its shape.

#include <cstdint>

#include "base/HandleTable.h"

enum class TFieldKind : uint8_t {
  Field = 0,
  Bookmark = 1,
  NoteText = 2,
  NoteReference = 3,
  HeaderFooter = 5,
  LockedFragment = 6,
  ShapeAnchor = 7,
  DropCap = 8,
};

// Word's field-type numbers of the fields paragraph storage looks at.
constexpr uint8_t kFieldTypeIndexEntry = 4;  // XE
constexpr uint8_t kFieldTypeSymbol = 57;     // SYMBOL

class TField {
 public:
  explicit TField(TFieldKind kind, uint8_t fieldType = 0);
  ~TField();
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  THandle Handle() const { return m_handle; }
  TFieldKind Kind() const { return m_kind; }
  uint8_t FieldType() const { return m_fieldType; }
  // A part of a footnote or endnote (note text or note reference).
  bool IsNotePart() const;
  // An XE field.
  bool IsIndexEntry() const;

  // The other half of a note: the reference of a note text and the text of a reference.
  THandle NotePartner() const { return m_notePartner; }
  void SetNotePartner(THandle partner) { m_notePartner = partner; }

  // A floating-shape anchor's shape.
  THandle AnchoredShape() const { return m_anchoredShape; }
  void SetAnchoredShape(THandle shape) { m_anchoredShape = shape; }

 private:
  TFieldKind m_kind;
  uint8_t m_fieldType;
  THandle m_anchoredShape = kNoHandle;
  THandle m_notePartner = kNoHandle;
  THandle m_handle;
};

// The range objects of the run by handle.
THandleTable<TField>& FieldHandles();
