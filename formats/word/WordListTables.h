#pragma once
// The numbered and bulleted lists of a Word file. Word 97 files keep list definitions and
// overrides; paragraphs name an override. Word 6 files give each numbered paragraph its own
// numbering record.

#include <cstdint>
#include <span>

#include "formats/word/WordFormatContext.h"
#include "formats/word/WordPropertyModifiers.h"

// The definitions (the bytes from the list table up to the override table) and the overrides:
// the definitions go to the load's source lists, the overrides that need one become lists of
// the document. Nothing unless both have bytes.
void ReadWordLists(TWordFormatContext& context, std::span<const uint8_t> definitions, std::span<const uint8_t> overrides);
// A paragraph's reference to override number n (1-based): the paragraph takes the list and
// its level's formats; 0 takes it out of any list.
void ApplyWordListReference(TWordFormatContext& context, int32_t n, TWordPap& pap);
// A Word 6 numbering record (modifier bytes from the opcode on): a list of its own for the
// paragraph.
void ApplyWordAutoNumber(TWordFormatContext& context, std::span<const uint8_t> modifier, TWordPap& pap);
