#pragma once
// The page thumbnail of the section dialogs as a picture of the label's size on the button-face
// colour.

#include <QPixmap>
#include <QSize>

#include "document/layout/PageThumbnails.h"

constexpr uint32_t kDialogFace = 0xF0F0F0;

QPixmap PagePreviewPicture(TPagePreview preview, QSize size);
