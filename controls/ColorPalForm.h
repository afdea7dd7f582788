#pragma once
// TColorPalForm: the borderless pop-up that holds one colour palette and takes its size. It never
// takes the focus; Esc, a click elsewhere and the program losing the focus hide it.

#include <QPointer>

#include "platform/Geometry.h"
#include "platform/ui/Popups.h"

class TColorPal;

class TColorPalForm : public platform::ui::TNonActivatingPopup {
 public:
  // comboOwner: the control that gets the focus back after a dialog of the palette.
  explicit TColorPalForm(QWidget* owner = nullptr, QWidget* comboOwner = nullptr);
  ~TColorPalForm() override;

  TColorPal& Palette() const { return *m_palette; }
  void FitToPalette();
  void ReturnFocus();
  // Shows the pop-up with its top left at the screen point, moved to stay on the screen (above
  // the point's line of the given height when it does not fit below).
  void Popup(platform::TPoint screenPoint, int aboveBy = 0);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TColorPal* m_palette;
  QPointer<QWidget> m_comboOwner;
  // The modal dialog under the pop-up when it showed; another one was opened from the palette.
  QPointer<QWidget> m_modalAtShow;
};
