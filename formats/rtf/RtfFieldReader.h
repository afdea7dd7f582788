#pragma once
// The RTF reader's range objects in the text: fields with their instruction and result,
// bookmarks and index entries.

#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "document/model/Field.h"
#include "formats/ReaderFrame.h"

class TRtfCharacterWords;
class TRtfGroupParser;
class TRtfInput;
class TRtfStories;
class TRtfTextRuns;

class TRtfFieldReader {
 public:
  struct TParts {
    TRtfGroupParser& parser;
    TRtfInput& input;
    TRtfTextRuns& text;
    const TRtfCharacterWords& characters;
    const TRtfStories& stories;
  };
  TRtfFieldReader(TDocLoadContext& context, const TParts& parts);

  // Destination groups at "{", opening words openingLength bytes long; each consumes its group.
  void ReadField(size_t openingLength);
  void ReadBookmarkStart(size_t openingLength);
  void ReadBookmarkEnd(size_t openingLength);
  void ReadIndexEntry(size_t openingLength);
  // "\chpgn": a PAGE field, showing 1 until fields are updated.
  void AppendPageNumberField();
  // "\formfield" group at "{" inside an instruction: the form field's data, for the field the
  // instruction makes.
  void ReadFormField(size_t openingLength);
  // The instruction the reader read from "\fldinst" makes the current field.
  void CreateFieldFromInstruction(const std::u16string& instruction);

 private:
  // The field's result is empty: what stands in its place; false when the field is dropped.
  bool FillEmptyResult(TField& field);
  void AppendPlaceholderPicture();
  void DropField(TField& field);
  void AppendEndToken(TField& field, bool toParBefore);
  // "\rxe", "\txe" groups at "{" inside an index entry: their text.
  std::u16string ReadIndexArgument(size_t openingLength);

  TDocLoadContext& m_context;
  TParts m_parts;
  TField* m_current = nullptr;
  int m_fieldDepth = 0;
  std::set<std::u16string> m_bookmarkNames;
  std::optional<TFormFieldRecord> m_formField;  // read in the current instruction
};
