#pragma once
// Collecting the rectangles a paint marks for later: the selection's highlight and the parts of
// the off-screen bitmap that a partial paint copies to the window.

#include "platform/Region.h"

class TDoc;

// Adds the part of the rectangle (window pixels) that lies on the off-screen bitmap to the
// region (none: nothing); while a temporary show blinks, grown by 2 pixels on every side.
void AddSelectionRect(TDoc& doc, platform::TRegion* region, const platform::TRect& rect);
// The same without growing, for the region a partial paint copies to the window.
void AddRepaintRect(platform::TRegion* region, const platform::TRect& rect);
