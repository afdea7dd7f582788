#pragma once
// The controls the paragraph borders dialog and the Borders page of Table Properties share: the
// list of border widths, each row its label and a line of that width, and a palette box with one
// special button for the automatic colour.

#include <array>
#include <cstdint>
#include <functional>

class QFont;
class QMenu;
class QWidget;
class TColorPalComboBox;
struct TBorderMenuState;
namespace platform::ui {
class TComboBox;
}

constexpr int kBorderWidthRowHeight = 28;

// Fills the box with the widths, their twips as the items' objects; every width visible at once.
void FillBorderWidthBox(platform::ui::TComboBox& box, const QFont& font);
// A palette box whose special button ("Auto", "(None)") stands for the automatic colour.
TColorPalComboBox* MakeSpecialColorBox(QWidget* owner, const char* name, const char* specialCaption, uint32_t swatch);
// The preview's popup menu: "Copy Border", "Copy All Borders", a separator, "Paste Border" and
// "Paste All Borders", calling the actions in that order.
QMenu* MakeBorderMenu(QWidget* owner, const std::array<std::function<void()>, 4>& actions);
// The menu's items enabled for the edge under the pointer.
void EnableBorderMenu(QMenu& menu, const TBorderMenuState& state);
