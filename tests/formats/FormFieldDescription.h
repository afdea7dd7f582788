#pragma once
// The form fields of a loaded document in one line each: code, kept data and the result the
// reader gave it (a check box's Wingdings box as "[ ]", crossed as "[x]", an en space as "_").

#include <string>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"

namespace formfieldtest {

inline std::string Narrowed(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c == u'\u00A8') out += "[ ]";
    else if (c == u'\u00FD') out += "[x]";
    else if (c == u'\u2002') out += "_";
    else out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return out;
}

inline std::string DescribedFormFields(TDoc& doc) {
  std::string out;
  for (TField* field : doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::Field) continue;
    out += Narrowed(field->text);
    if (const auto& form = field->formField) {
      out += " type " + std::to_string(static_cast<int>(form->type)) + " checked " + std::to_string(form->checked) +
             " default " + std::to_string(form->defaultChecked) +
             (form->autoSize ? " auto" : "") + (form->size > 0 ? " size " + std::to_string(form->size) : "") + " name " +
             Narrowed(form->name) + " text " + Narrowed(form->defaultText);
    }
    const TTextRange range = FieldRange(doc, *field);
    std::u16string text;
    doc.Par(range.start.paragraph).BuildText(text);
    const int32_t end = range.end.paragraph == range.start.paragraph ? range.end.character : static_cast<int32_t>(text.size());
    out += " | " + Narrowed(std::u16string_view(text).substr(range.start.character, end - range.start.character)) + "\n";
  }
  return out;
}

}  // namespace formfieldtest
