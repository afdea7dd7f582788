/*
 * Selects a symbol field's whole range, parses its text into a font name and character code, and
 * opens the symbol window on them.
 */
#include "editor/SymbolFieldEditing.h"

#include "base/FontManager.h"
#include "document/model/Document.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/SelectionFragments.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"

void TDocForm::EditSymbolField(TField& field) {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  const TTextRange range = FieldRange(doc, field);
  SelectRange(doc, range.start, range.end, sfReplace);
  std::u16string fontName;
  const int32_t code = ParseSymbolField(field.text, fontName);
  const TRegFont* font = FontManager().FindFont(fontName);
  // A font that is unknown or not installed gives way to the default symbol font; the code stays.
  if (font == nullptr || !font->Installed) fontName = kDefaultSymbolFontName;
  if (DocFormHooks().showInsertSymbolForm) DocFormHooks().showInsertSymbolForm(fontName, code);
}
