#pragma once
// The formatting commands of a document as undoable steps inside the open operation: character
// formats with the word at the caret, font-size and spacing steps, shrinking the page count,
// resetting to the style's format, indent, spacing and list-level steps, tabs, the format brush
// and the document's default language.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"

class TCompoundFragment;
class TDoc;
struct TTextRange;

// Bits of the options of FormatCharacters.
enum TFormatCharsOption : uint8_t { fcoClearSelection = 0x01 };

// Applies the set slots of props over every range. With nothing to format, "Format without
// selection" (or state flag FormatWordAtCaret) takes the word around the caret or an empty
// paragraph's mark; failing that the slots become the typing attributes and nothing is recorded.
void FormatCharacters(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, uint8_t options,
                      const TCharProps& props);

// The value a step gives property 1 (size, half points), 19 (spacing, twips) or 20 (vertical
// offset, points): size steps of ±2000 move to the next standard size, others add half points
// or (beyond ±1999) scale by step - 2000 percent; values stay within the property's limits.
int32_t SteppedFontValue(int32_t property, int32_t oldValue, int32_t step);
// Steps the property over the selection: in one go where it has one value, else run by run.
void StepFontProperty(TDoc& doc, int32_t property, int32_t step);

// Makes the main text smaller half a point at a time until the page count drops; at 1 point
// everything is undone and false returned.
bool ShrinkPageCount(TDoc& doc);

enum class TResetTarget : uint8_t { Paragraphs = 0, Characters = 1 };
// Gives the text the character set, or the paragraphs the paragraph format, of their style.
void ResetToStyleFormat(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, TResetTarget target);

enum class TParagraphStep : uint8_t {
  LeftIndent = 0,
  LeftIndentKeepFirstLine = 1,
  SpaceBeforeDown = 2,
  SpaceBeforeUp = 3,
  SpaceAfterDown = 4,
  SpaceAfterUp = 5,
  ListLevelDown = 6,
  ListLevelUp = 7,
};
// Steps indents or spacing of groups of like paragraphs, or their list levels.
void StepParagraphs(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, TParagraphStep action,
                    int32_t step);

// Sets the default tab width and gives the selected paragraphs the tab table (0x8000: none).
void FormatTabs(TDoc& doc, int32_t defaultTabWidth, int32_t tabTable);

// Records a change of the document's default language while an operation is recorded; the same
// language records nothing.
void SetDefaultLanguage(TDoc& doc, int32_t language);

struct THyphenationSettings;
// Records a change of the document's hyphenation options while an operation is recorded; the
// same options record nothing. The selection and caret stay.
void SetHyphenationOptions(TDoc& doc, const THyphenationSettings& options);

// What the Format Brush command picked up: a style, or a character set and paragraph format,
// and the formats of the table rows it was taken from.
struct TFormatBrush {
  std::u16string styleName;  // empty: none
  TCharProps chars;
  TParFormat par;
  std::vector<TRowFormat> rows;
  uint8_t kind = 0;  // 2 or 3: taken from whole rows (or the whole table)
  TFormatBrush();
};
TFormatBrush& FormatBrush();
// Applies the brush to the selection (the caret's paragraph when nothing is selected).
void ApplyFormatBrush(TDoc& doc);

// The methods of the formatting operation kinds.
void InstallFormattingOperationMethods();
