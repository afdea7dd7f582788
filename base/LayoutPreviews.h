#pragma once
// The preview pictures of the picture dialogs: seven text-wrapping previews (36 x 36: in line
// with text, square, tight, through, top and bottom, behind text, in front of text) and nine
// page-position previews (40 x 56: left, centre, right by top, middle, bottom). Both show the
// "CAT" silhouette in the text colour of the active palette, on its page colour.

#include "platform/Bitmap.h"

constexpr int kWrapPreviewCount = 7;
constexpr int kPositionPreviewCount = 9;
constexpr int kWrapPreviewSize = 36;
constexpr int kPositionPreviewWidth = 40;
constexpr int kPositionPreviewHeight = 56;

// Makes every missing preview. Previews made in other palette colours are made again.
void MakeLayoutPreviews();
// Frees all previews (at a colour-mode change and at exit).
void FreeLayoutPreviews();
// One preview, made when missing; style 0..6, position 0..8 (clamped).
const platform::TBitmap& WrapPreview(int style);
const platform::TBitmap& PositionPreview(int position);
