#pragma once
// The text the calculator reads: a span of one paragraph as plain text in Windows-1252, one byte
// per character, so that positions in it are positions in the paragraph.

#include <string>

#include "document/model/TextRange.h"

class TDoc;

// Characters without a Windows-1252 byte read as "?", which no expression contains.
std::string GetExpressionText(TDoc& doc, const TTextSpan& span);
// The characters of the paragraph before its mark.
int32_t ExpressionParLength(const TDoc& doc, int32_t par);
