#pragma once
// The colour choice of the borders dialog: a drop-down list of one special entry (automatic
// colour, or no shading) and the palette's colours, each with its swatch and name. It stands
// where the palette's own colour combo box will go; MakeColorChoiceBox is the one place that
// makes it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/ComboBox.h"

class TColorChoiceBox : public platform::ui::TComboBox {
 public:
  TColorChoiceBox(QWidget* parent, const std::string& specialCaption, uint32_t specialColor);

  // The chosen colour; kPaletteNoColor when nothing is chosen.
  uint32_t Color() const;
  // Chooses the colour, adding it when the palette lacks it; kPaletteNoColor chooses nothing.
  void SetColor(uint32_t color);
  // The user chose a colour.
  std::function<void(TColorChoiceBox&)> OnChange;

 private:
  void AddColor(const std::string& name, uint32_t color);
};

TColorChoiceBox* MakeColorChoiceBox(QWidget* parent, const std::string& specialCaption, uint32_t specialColor);
