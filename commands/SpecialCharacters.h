#pragma once
// Special characters and breaks (3000 to 3027) and section breaks (3080 to 3083) typed or pasted
// at the selection of a document.

#include <cstdint>

class TDoc;

constexpr int32_t kCommandParagraphMark = 3000;
constexpr int32_t kCommandLineBreak = 3001;
constexpr int32_t kCommandPageBreak = 3002;
constexpr int32_t kCommandTab = 3003;
constexpr int32_t kCommandColumnBreak = 3022;
constexpr int32_t kCommandLastSpecialCharacter = 3027;
constexpr int32_t kCommandSectionBreakContinuous = 3080;
constexpr int32_t kCommandSectionBreakOddPage = 3083;

// The character of an id of 3000 to 3027; 0 outside.
char16_t SpecialCharacterOf(int32_t id);
// Types a mark or break (3000, 3001, 3002, 3022) or pastes another special character.
void InsertSpecialCharacter(TDoc& doc, int32_t id);
// Types the section break of an id of 3080 to 3083.
void InsertSectionBreak(TDoc& doc, int32_t id);
// A selection whose last range ends with the mark of a paragraph outside a table that a table
// follows loses that mark, so that typing over it keeps the table apart; the caret goes to the
// range's end.
void TrimSelectionBeforeTable(TDoc& doc);
