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

// The parts of the main window that "FS_GUI" lets show in full screen.
enum class TFullScreenPart : int32_t { Toolbars = 0x2, DocumentBar = 0x20, ControlBoard = 0x10, StatusBar = 0x40 };
// The part shows: always outside full screen, inside when the settings let it.
bool FullScreenShows(TFullScreenPart part);
