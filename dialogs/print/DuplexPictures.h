#pragma once
// The pictures of the two-sided wizard and prompt: a base ("DPLXMAIN1", or "DPLXMAIN2" for the
// output tray) with overlays "DPLX1" to "DPLX7" by the bits of a mask, and the binding pictures.

#include <cstdint>

#include <QImage>

// Bit i of the mask draws "DPLX" i + 1; bits 5 and 6 (the output tray) choose the second base.
// The result is scaled to the interface font.
QImage BuildDuplexPicture(uint32_t mask);
// "BINDING1" (book) or "BINDING2" (tablet), scaled to the interface font.
QImage BindingPicture(bool tablet);
