#pragma once
// The page of a dialog's hidden preview document, made to the measure of the picture it is
// painted into.

#include <cstdint>

class TDoc;

// Twips.
struct TPreviewPage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t marginLeft = 0;
  int32_t marginRight = 0;
  int32_t marginTop = 0;
  int32_t marginBottom = 0;
};

// Every section of the sample gets the page; its other page settings stay.
void SetPreviewPage(TDoc& sample, const TPreviewPage& page);
