#pragma once
// The controls the paragraph borders dialog and the Borders page of Table Properties share: the
// list of border widths, each row its label and a line of that width, and a palette box with one
// special button for the automatic colour.

#include <cstdint>

class QFont;
class QWidget;
class TColorPalComboBox;
namespace platform::ui {
class TComboBox;
}

constexpr int kBorderWidthRowHeight = 28;

// Fills the box with the widths, their twips as the items' objects; every width visible at once.
void FillBorderWidthBox(platform::ui::TComboBox& box, const QFont& font);
// A palette box whose special button ("Auto", "(None)") stands for the automatic colour.
TColorPalComboBox* MakeSpecialColorBox(QWidget* owner, const char* name, const char* specialCaption, uint32_t swatch);
