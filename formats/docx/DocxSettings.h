#pragma once
// Document-wide values of a DOCX package: the settings part, the theme's fonts, and the core and
// application properties with the program's own "qel:" values.

#include <string_view>

#include "base/DateTime.h"
#include "formats/docx/DocxReadContext.h"

// Settings (tab width, hyphenation, odd/even headers, mirror margins, note options, zoom) and
// the theme's minor and major Latin fonts.
void ReadDocxSettings(TDocxReadContext& context);
// Title, author and the other texts, times, counts, the caret to restore and the writing target.
void ReadDocxProperties(TDocxReadContext& context);
// Note options from the children of "w:footnotePr" / "w:endnotePr" (also inside a section).
void ReadDocxNoteOptions(const TXML* node, TNoteOptions& options);

// A W3C date-time ("2024-03-05T14:07:09Z", fraction allowed) as date parts in UTC; none for any
// other form.
[[nodiscard]] bool ParseDocxDateTime(std::u16string_view text, TDateParts& parts);
