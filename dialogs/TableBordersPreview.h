#pragma once
// The picture of the Borders page of Table Properties: a sample table of the preview's rows and
// columns on the page background with the edge summaries as its borders (edges without a border
// drawn as grey gridlines), the hot edge's strip tinted in the selection colour, framed in the
// grey-text colour. Placing the table gives the model its hit strips.

#include "dialogs/BorderPreview.h"
#include "platform/Bitmap.h"

class TTableBordersModel;

void PaintTableBordersPreview(platform::TBitmap& picture, TTableBordersModel& model, const TBorderPreviewColors& colors);
