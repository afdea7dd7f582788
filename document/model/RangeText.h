#pragma once
// The text of a range in the renderings commands ask for: plain text for the clipboard and
// statistics, caret codes or readable markers for Find, 8-bit text for old interfaces, and a
// paragraph as panes and lists show it.

#include <cstdint>
#include <string>

#include "document/model/TextRange.h"

class TDoc;

// How GetRangeText renders breaks, objects and special characters; combinable.
enum TRangeTextFlag : uint32_t {
  rtPlain = 0x01,              // breaks, cell and row ends, pictures and wide spaces as spaces
  rtCaretCodes = 0x02,         // Find's "^p", "^t", "^g", ...; "^" doubled
  rtNonBreakingSpace = 0x04,   // as U+00A0, else a space
  rtHyphens = 0x08,            // non-breaking hyphen as U+2011, optional hyphen as U+00AD
  rtMarkers = 0x10,            // "<line break>", "<picture>", ...
  rtOptionalHyphenSpace = 0x20,  // optional hyphens as spaces, else (without rtHyphens) dropped
  rtSymbolStars = 0x40,        // symbol characters as "*"
};

// The span's characters in the rendering; the span is clipped to its paragraph.
std::u16string GetRangeText(TDoc& doc, const TTextSpan& span, uint32_t flags);
// The range's part in its first paragraph: up to the range's end when it ends there, else up to
// that paragraph's mark.
TTextSpan RangeToSpan(const TDoc& doc, const TTextRange& range);
std::u16string GetFragmentText(TDoc& doc, const TTextRange& range, uint32_t flags);
// Every paragraph's part of the range, joined (marks the range covers included).
std::u16string GetMultiParRangeText(TDoc& doc, const TTextRange& range, uint32_t flags);
// The range's part in its first paragraph as 8-bit text: breaks, tabs, blanks and characters
// the code page lacks as spaces, hyphens as "-", other control characters dropped.
std::string GetRangeAnsiText(TDoc& doc, const TTextRange& range);
// The paragraph as panes and lists show it: its list label and text without the mark, symbols
// as "*", in capitals when it is formatted so, trimmed of spaces.
std::u16string GetParDisplayText(TDoc& doc, int32_t par);
