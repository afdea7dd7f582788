#pragma once
// Built-in styles taken into a document from another style sheet (a style source document, the
// template of the document's format or the program's default styles) by built-in id.

#include <span>

class TDoc;
class TFormatStyleListInfo;
class TStyleList;

enum class TExistingStyles : bool { Keep, Replace };

// Imports the source's styles with the given built-in ids, and the styles they are based on or
// followed by, into the edited style sheet; with Keep only the ids it lacks are taken and a style
// of the same name in it stays. A written style that names a list the document does not have
// loses that list. True when a style was written.
bool ImportBuiltinStyles(TDoc& doc, TFormatStyleListInfo& edited, const TStyleList& source,
                         std::span<const int> builtInIds, TExistingStyles existing);
