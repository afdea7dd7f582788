#pragma once
// A section's own header and footer containers made or removed as one undoable step of section
// changes: empty, or starting as a copy of the one the section inherits; whenever a section gets
// one, the first section gets empty containers for the kinds it lacks, so every page keeps a
// header and footer to show.

#include <cstdint>

class TDoc;
class TField;
class TSection;

enum class THeaderContent : uint8_t { Empty, CopyOfInherited };

// The container of the kind that the nearest section before this one has of its own; null when
// none has one.
TField* InheritedHeader(TDoc& doc, const TSection& section, int link);
// Gives the section its own container of the kind, styled "Header" or "Footer" by the kind. Null
// (and no step) when it has one already, or when the inherited content could not be copied.
TField* CreateSectionHeader(TDoc& doc, TSection& section, int link, THeaderContent content);
// The section loses its own container of the kind with its text. False when it has none.
bool DeleteSectionHeader(TDoc& doc, TSection& section, int link);
