#pragma once
// Schematic page thumbnails for the page-setup, columns, page-number and envelope dialogs and the
// column presets: the paper, grey lines for the text, columns with their separators, the place of
// the page number, or an envelope's address blocks and stamp. Nothing is laid out.

#include <cstdint>

#include "document/model/Section.h"
#include "platform/Canvas.h"

// What part of the document the columns dialog's choice affects.
enum class TPreviewApplyTo : uint8_t {
  WholeDocument = 0,
  ThisPointForward = 1,
  SelectedText = 2,
  ThisSection = 3,
  SelectedSections = 4,
};

enum class TPageNumberPosition : uint8_t { Top = 0, Bottom = 1 };
enum class TPageNumberAlignment : uint8_t { Left = 0, Center = 1, Right = 2, Inside = 3, Outside = 4 };

// Inside and outside as left and right: a single page counts as a left-hand one.
TPageNumberAlignment PageNumberSide(TPageNumberAlignment alignment, bool rightHandPage);

struct TPageNumberPreview {
  TPageNumberPosition position = TPageNumberPosition::Bottom;
  TPageNumberAlignment alignment = TPageNumberAlignment::Center;
};

// Where the envelope dialog puts the addresses: ten-thousandths of the envelope's width and height.
struct TEnvelopePreview {
  int32_t deliveryX = 0;
  int32_t deliveryY = 0;
  int32_t returnX = 0;
  int32_t returnY = 0;
  bool omitReturn = false;
};

struct TPagePreview {
  // Page size, margins and the mirrored-margins flag; an unset value leaves the thumbnail empty.
  TPageSettings page;
  bool frame = false;  // a frame around the paper
  // Draws the envelope instead of a page.
  const TEnvelopePreview* envelope = nullptr;
  TPreviewApplyTo applyTo = TPreviewApplyTo::WholeDocument;
  const TPageNumberPreview* pageNumbers = nullptr;
  // The columns; also turns the two facing pages of mirrored margins off.
  const TSectionFormat* columns = nullptr;
  // The colour of the dialog behind the thumbnail.
  uint32_t background = 0xFFFFFF;
};

// Paints the thumbnail into the canvas rectangle through an off-screen bitmap of its size.
void PaintPagePreview(platform::TCanvas& canvas, const platform::TRect& rect, const TPagePreview& preview);
// The drawing itself on a canvas of width x height pixels, its background left as it is.
void PaintPreviewPages(platform::TCanvas& canvas, int32_t width, int32_t height, const TPagePreview& preview);
