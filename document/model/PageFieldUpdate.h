#pragma once
// The fields of a header or footer brought up to date for the page it is laid out on. The layout
// and header and footer editing ask for it; the operations carry it out, as sub-operations outside
// the undo history, and install the updater (InstallFieldUpdateOperation).

#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;

// Updates the fields of a header or footer range for one page through the installed updater.
void UpdateFieldsForPage(TDoc& doc, int32_t pageIndex, TTextRange range);

using TPageFieldUpdater = void (*)(TDoc& doc, int32_t pageIndex, TTextRange range);
// Installs the updater (null: none, and asking for an update is a programming error) and returns
// the previous one.
TPageFieldUpdater SetPageFieldUpdater(TPageFieldUpdater updater);
