#pragma once
// TField: every object of a document that spans a stretch of text (fields, bookmarks, the halves
// of notes, header and footer containers, locked fragments, floating-shape anchors, drop caps).
// Its start and end tokens in the paragraph content carry its handle; its range is recomputed
// from them by the field list.

#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/HandleTable.h"
#include "document/model/TextRange.h"

enum class TFieldKind : uint8_t {
  Field = 0,
  Bookmark = 1,
  NoteText = 2,
  NoteReference = 3,
  NoteNumberMark = 4,  // the note number inside a note text
  HeaderFooter = 5,
  LockedFragment = 6,
  ShapeAnchor = 7,
  DropCap = 8,
};
constexpr int kFieldKindCount = 9;

// Word's field-type numbers the program acts on.
constexpr uint8_t kFieldTypeIndexEntry = 4;  // XE
constexpr uint8_t kFieldTypeIndex = 8;       // INDEX
constexpr uint8_t kFieldTypeStyleRef = 10;   // STYLEREF
constexpr uint8_t kFieldTypeToc = 13;        // TOC
constexpr uint8_t kFieldTypeNumWords = 27;   // NUMWORDS
constexpr uint8_t kFieldTypeDate = 31;       // DATE
constexpr uint8_t kFieldTypeTime = 32;       // TIME
constexpr uint8_t kFieldTypePage = 33;       // PAGE
constexpr uint8_t kFieldTypePageRef = 37;    // PAGEREF
constexpr uint8_t kFieldTypeSymbol = 57;     // SYMBOL
constexpr uint8_t kFieldTypeFormText = 70;   // FORMTEXT
constexpr uint8_t kFieldTypeFormCheckBox = 71;  // FORMCHECKBOX
constexpr uint8_t kFieldTypeNoteRef = 72;    // NOTEREF
constexpr uint8_t kFieldTypeFormDropDown = 83;  // FORMDROPDOWN
constexpr uint8_t kFieldTypeHyperlink = 88;  // HYPERLINK
constexpr uint8_t kFieldTypeShape = 95;      // SHAPE
constexpr uint8_t kAnyFieldType = 255;

// Bits of TField::flags.
enum TFieldFlag : uint8_t {
  ffAutoNumber = 0x01,      // note reference: the mark is the automatic note number
  ffHidden = 0x02,          // bookmark: left out of the bookmark lists
  ffMultiSelection = 0x04,  // hidden bookmark: a multi-selection typing mark
  ffFastNav = 0x08,         // hidden bookmark: a fast-navigation mark
};

enum class TNoteKind : uint8_t { Footnote = 0, Endnote = 1 };

// What a drop cap keeps: its kind, size and the height the drop-cap operation computed for it.
struct TDropCapRecord {
  uint8_t type = 0;  // 1 dropped, 2 in the margin
  uint8_t lines = 0;
  int32_t distance = 0;    // from the text, twips
  int32_t lineHeight = 0;  // exact line height, twips
  int32_t height = 0;      // the drop-cap line's height, twips
};

// What a legacy form field keeps beside its code; the files carry it apart from the instruction.
enum class TFormFieldType : uint8_t { Text = 0, CheckBox = 1, DropDown = 2 };
struct TFormFieldRecord {
  TFormFieldType type = TFormFieldType::Text;
  bool checked = false;         // check box: its state
  bool defaultChecked = false;  // check box: its state when the form is reset
  bool autoSize = true;         // check box: as tall as the text around it
  int32_t size = 0;             // check box: half-points, used when not sized by the text
  std::u16string name;
  std::u16string defaultText;  // text form field
  bool operator==(const TFormFieldRecord&) const = default;
};

class TField {
 public:
  explicit TField(TFieldKind kind, uint8_t fieldType = 0);
  ~TField();
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  THandle Handle() const { return m_handle; }
  TFieldKind Kind() const { return m_kind; }
  uint8_t FieldType() const { return m_fieldType; }
  // Changing a field's type (kind 0 only) is an undoable step of its own.
  void SetFieldType(uint8_t fieldType) { m_fieldType = fieldType; }
  // A part of a footnote or endnote (note text or note reference).
  bool IsNotePart() const;
  // An XE field.
  bool IsIndexEntry() const;
  // A bookmark that the bookmark lists show.
  bool IsVisibleBookmark() const;
  // A PAGEREF or NOTEREF field with "\h".
  bool IsHyperlinkRef() const;

  // A floating-shape anchor's shape.
  THandle AnchoredShape() const { return m_anchoredShape; }
  void SetAnchoredShape(THandle shape) {
    assert((shape == kNoHandle || HasHandleKind(shape, THandleKind::Shape)) && "an anchor holds a shape handle");
    m_anchoredShape = shape;
  }

  TNoteKind noteKind = TNoteKind::Footnote;
  uint8_t flags = 0;
  TTextRange range;                    // rewritten by every refresh of the field list
  TField* enclosingAtStart = nullptr;  // open when the start token was met
  TField* enclosingAtEnd = nullptr;    // open just after the end token
  std::u16string storedResult;
  uint32_t mark = 0;                   // scratch word of the list walks
  std::u16string text;                 // field code or bookmark name
  int32_t indexEntryPage = 0;          // an index entry: 0-based page, filled before generation
  TField* partner = nullptr;           // note reference <-> note text
  int32_t noteNumber = 0;
  std::u16string noteNumberText;
  TDropCapRecord dropCap;
  std::optional<TFormFieldRecord> formField;  // a form field's data as read from the file

 private:
  TFieldKind m_kind;
  uint8_t m_fieldType;
  THandle m_anchoredShape = kNoHandle;
  THandle m_handle;
};

// A new object of the kind, everything else empty.
std::unique_ptr<TField> CreateFieldOfKind(TFieldKind kind);
// A new field (kind 0) of the field type.
std::unique_ptr<TField> CreateField(uint8_t fieldType);
// A new bookmark with the name.
std::unique_ptr<TField> CreateBookmark(std::u16string_view name);

// FORMTEXT, FORMCHECKBOX or FORMDROPDOWN.
bool IsFormField(uint8_t fieldType);
// What a form field read with an empty result shows: a check box its Wingdings box, crossed when
// checked (drawn through the symbol font's equivalents where Wingdings is missing); a text field
// its default text, else the blank Word shows.
std::u16string FormFieldResultText(const TField& field);
// The result above is in Wingdings.
bool FormFieldResultInWingdings(const TField& field);

class TSection;
// Gives a note reference its number and the number's text in the section's note format (the
// endnote format when its note text is an endnote); true when the text changed.
bool SetNoteNumber(TField& reference, const TSection& section, int32_t n);

// The range objects of the run by handle.
THandleTable<TField>& FieldHandles();
