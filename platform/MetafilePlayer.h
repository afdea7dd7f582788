#pragma once
// Plays a metafile on a canvas: the common records of enhanced and Windows metafiles (mapping
// modes, windows, viewports and world transforms, pens, brushes, fonts, lines, polygons, Bézier
// curves, rectangles, ellipses, paths, text, device-independent bitmaps, clipping and saved
// states). Records it does not know are skipped; every length and offset is checked.

#include "platform/Canvas.h"
#include "platform/ImageCodec.h"
#include "platform/Metafile.h"

namespace platform {

// Draws the metafile so that its frame fills the destination, clipped to it. Bitmaps inside it
// are decoded within the limits. False when playback stopped at a record whose length is
// impossible (what came before it is drawn).
bool PlayMetafile(const TMetafile& metafile, TCanvas& canvas, const TRect& dest, const TDecodeLimits& limits);

}  // namespace platform
