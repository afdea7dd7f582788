#pragma once
// Language tags ("de-DE") and Windows language ids, as the document formats and the user's
// locale name them.

#include <string>
#include <string_view>

namespace platform {

// The id of a tag: a tag that begins with a digit is read as a decimal id; a known tag gives its
// id; an unknown region of a known two-letter language gives that language's default id
// (0x400 + primary id); anything else 0.
int LanguageIdFromTag(std::string_view tag);
// The tag of an id, or the id as decimal text when no tag has it.
std::string LanguageTag(int languageId);
// The id of a POSIX locale name such as "de_DE.UTF-8" or "sr_RS@latin"; 0 when unknown.
int LanguageIdFromPosixLocale(std::string_view locale);

}  // namespace platform
