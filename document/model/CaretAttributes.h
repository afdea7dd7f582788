#pragma once
// The character properties in effect at a place of the text and the properties text typed there
// takes (the typing attributes).

#include <cstdint>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"

class TDoc;
class TPar;

// The character properties in effect at character i (after the last when i is the count).
void CharPropsAt(const TPar& par, int32_t i, TCharProps& props);

// What typed text at the position looks like: the properties of the character before it (of
// the first character at a paragraph start). After a hyperlink the underline and colour come
// from the text before the hyperlink; after a note reference the text is not raised.
TCharProps TypingAttributesAt(TDoc& doc, const TTextPos& pos);
