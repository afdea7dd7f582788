#pragma once
// Full screen: the main window loses its border and covers its screen; the document windows stay
// in the main window's area, and leaving gives each its state and normal place back (a maximised
// one stays maximised). Window animation is not used on this platform, so there is none to
// suspend.

#include <vector>

#include <QPointer>
#include <QRect>

#include "platform/Geometry.h"
#include "platform/ui/MdiArea.h"

class QWidget;
class TMainForm;

class TFullScreen {
 public:
  bool IsOn() const { return m_on; }
  // True while the main window changes over.
  bool IsSwitching() const { return m_switching; }
  void Toggle(TMainForm& form);

 private:
  // A document window's state and normal place when full screen began.
  struct TPlacement {
    QPointer<QWidget> window;
    platform::ui::TMdiChildState state = platform::ui::TMdiChildState::Normal;
    platform::TRect normal;
  };
  void Enter(TMainForm& form);
  void Leave(TMainForm& form);

  bool m_on = false;
  bool m_switching = false;
  std::vector<TPlacement> m_placements;
  QRect m_mainNormalGeometry;
  bool m_mainWasMaximized = false;
};

// The program's full-screen state.
TFullScreen& FullScreen();
