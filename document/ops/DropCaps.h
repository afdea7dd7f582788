#pragma once
// Drop caps: the first characters of a paragraph enlarged to span several lines. Making one sizes
// its characters from the glyphs' ink so that they reach from the first line's top to the last
// spanned line's baseline; typing inside one lifts it off and puts it back over as many
// characters. Every step records into the open operation.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/Field.h"
#include "document/model/TextRange.h"

class TDoc;

// A setting that keeps the drop cap's current value.
constexpr uint8_t kKeepDropCapByte = 0x80;
constexpr int32_t kKeepDropCapDistance = 0x8000;

// What the drop-cap dialog asks for; each field may say "keep".
struct TDropCapSettings {
  uint8_t type = kKeepDropCapByte;   // 1 dropped, 2 in the margin
  uint8_t lines = kKeepDropCapByte;  // lines spanned
  int32_t distance = kKeepDropCapDistance;  // from the text, twips
};

// With no settings removes the drop caps of the selection. Otherwise makes or changes a drop cap
// in each paragraph of dropCaps, or of each selected range's first paragraph, or of the caret's
// paragraph; fontName, when given, replaces the font of new drop caps. Caret and selection stay.
// False when nothing changed.
bool FormatDropCaps(TDoc& doc, const std::vector<TField*>* dropCaps, const TDropCapSettings* settings,
                    const std::u16string* fontName);
// Takes the drop cap off; its characters take the formatting in effect at its end.
void RemoveDropCap(TDoc& doc, TField& dropCap);
// Removes every drop cap of the selection lists, last first.
void RemoveDropCaps(TDoc& doc);

// Removes drop caps of the paragraph that its text no longer allows (not at its start, over a
// break, beside another, outside the main text or in a table).
void CheckDropCaps(TDoc& doc, int32_t par);

// A drop cap lifted off while text is typed inside it.
struct TSuspendedDropCap {
  int32_t par = -1;  // -1: nothing lifted
  int32_t characters = 0;
  TDropCapRecord record;
  TCharProps props{};  // at the paragraph's start
};
// Lifts the drop cap off when the position lies before its end.
[[nodiscard]] TSuspendedDropCap SuspendDropCap(TDoc& doc, const TTextPos& pos);
// Puts a lifted drop cap back over as many characters when its paragraph, still in the main
// text, has more than that many.
void RestoreDropCap(TDoc& doc, const TSuspendedDropCap& suspended);

// Drop caps a file gave without a height get one: their exact line height when the file sets
// one, else the lines they span of the text beside them. Layout draws a drop cap in a box of
// that height.
void SizeReadDropCaps(TDoc& doc);

// The method of operation kind FormatDropCaps.
void InstallDropCapOperationMethods();
