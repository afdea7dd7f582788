#pragma once
// The magnified preview of the character map's selected character: a borderless stay-on-top
// pop-up of 5/3 of a cell in the highlight colours that never takes activation, so the keyboard
// focus stays in the map. Presses on it go to the map under it as if made there.

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/ui/Popups.h"

class TCharMap;
class TSymbolPreviewFace;

class TSymbolLargePreviewForm : public platform::ui::TNonActivatingPopup {
 public:
  TSymbolLargePreviewForm(QWidget* owner, int cellWidth, int cellHeight);

  // Shows the character of the map in the font (27 points) with its top left at the screen point.
  void ShowCharacter(TCharMap& map, int32_t code, const std::u16string& fontName, platform::TPoint screenPoint);
  int32_t Code() const { return m_code; }
  const std::u16string& FontName() const { return m_fontName; }
  TCharMap* Map() const { return m_map; }
  // The part of the preview over the map's cell, in its own pixels.
  platform::TRect CentredCell() const;

  // A press on the preview goes to the map: a press soon after the map's last one, inside the
  // centred cell, counts as a double click.
  void ForwardPress(platform::TPoint local, uint32_t tick, uint32_t doubleClickMs);
  void ForwardRelease();
  void ForwardDoubleClick();

 private:
  friend class TSymbolPreviewFace;
  TSymbolPreviewFace* m_face;
  TCharMap* m_map = nullptr;
  int m_cellWidth;
  int m_cellHeight;
  int32_t m_code = 0;
  std::u16string m_fontName;
};
