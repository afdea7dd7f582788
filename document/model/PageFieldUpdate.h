#pragma once
// The fields of a header or footer brought up to date for the page it is laid out on, and the
// fields brought up to date on entering Print Preview. The layout, header and footer editing and
// the view ask for it; the operations carry it out and install the updaters
// (InstallFieldUpdateOperation).

#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;

// Updates the fields of a header or footer range for one page through the installed updater.
void UpdateFieldsForPage(TDoc& doc, int32_t pageIndex, TTextRange range);

using TPageFieldUpdater = void (*)(TDoc& doc, int32_t pageIndex, TTextRange range);
// Installs the updater (null: none, and asking for an update is a programming error) and returns
// the previous one.
TPageFieldUpdater SetPageFieldUpdater(TPageFieldUpdater updater);

// Entering Print Preview: the fields of the main text (when the option asks for it) and the page
// fields, through the installed updater; without one (the model alone) nothing is updated.
void UpdateFieldsForPrintPreview(TDoc& doc);

using TPreviewFieldUpdater = void (*)(TDoc& doc);
// Installs the Print Preview updater (null: none) and returns the previous one.
TPreviewFieldUpdater SetPreviewFieldUpdater(TPreviewFieldUpdater updater);
