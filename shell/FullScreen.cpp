/*
 * Switches the main window and its document windows to full screen and back. Toggle flips the
 * state and then runs Enter, which records the placements of the main window and the document
 * windows, or Leave, which restores them, so the two must alternate. Both run under a mark that
 * tells other code a switch is in progress; the frame is arranged while it is set, and the user
 * interface is refreshed once it is cleared.
 */
#include "shell/FullScreen.h"

#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include "commands/Command.h"
#include "commands/MouseModes.h"
#include "commands/ViewCommands.h"
#include "controls/CommandBarBand.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/SideBySide.h"
#include "shell/SoundEvents.h"

namespace {

constexpr int32_t kEventFullScreen = 3020;

using platform::ui::TMdiChildState;

// Runs while the main window changes over, so that what it does meanwhile knows.
class TSwitchingMark {
 public:
  explicit TSwitchingMark(bool& mark) : m_mark(mark) { m_mark = true; }
  // The destructor clears the mark on every way out of the scope, exceptions included. Copying is
  // barred because a dying copy would clear it too early.
  ~TSwitchingMark() { m_mark = false; }
  TSwitchingMark(const TSwitchingMark&) = delete;
  TSwitchingMark& operator=(const TSwitchingMark&) = delete;

 private:
  bool& m_mark;
};

void LayOutDocumentWindows() {
  for (TDoc* doc : DispatchedDocuments())
    if (TDocForm* form = DocFormOf(*doc)) form->UpdateLayout();
}

}  // namespace

TFullScreen& FullScreen() {
  static TFullScreen state;
  return state;
}

void TFullScreen::Toggle(TMainForm& form) {
  FireEvent(kEventFullScreen);
  form.CommandBand().CloseCommandBarPopups();
  LayOutDocumentWindows();
  // Flipped before the change, so that code running during it already reads the new state.
  m_on = !m_on;
  {
    TSwitchingMark switching(m_switching);
    if (m_on) {
      Enter(form);
    } else {
      Leave(form);
    }
    ApplyViewOptions(ActiveDocument());
    form.Widget()->activateWindow();
    // The format picker does not stay on when the Control Board is not shown in the new state.
    if (!FullScreenShows(TFullScreenPart::ControlBoard) && MouseTool().mode == TMouseMode::FormatPicker)
      ExecuteCommand(kCommandMouseModeFirst);
    form.ArrangeFrameNow();
  }
  UpdateUserInterface();
}

void TFullScreen::Enter(TMainForm& form) {
  platform::ui::TMdiArea& area = form.MdiArea();
  m_placements.clear();
  // Recorded before anything changes, since maximizing the active child below alters its state.
  for (QWidget* child : area.Children()) m_placements.push_back({child, area.State(child), area.NormalPlacement(child)});

  QMainWindow* window = form.Window();
  m_mainWasMaximized = window->isMaximized();
  m_mainNormalGeometry = window->normalGeometry();
  // Changing a window flag hides the window in Qt, so a show call has to follow, here and in
  // Leave.
  window->setWindowFlag(Qt::FramelessWindowHint, true);
  window->showFullScreen();
  // Without a window manager nothing resizes the window: it covers its screen itself.
  if (const QScreen* screen = window->screen(); screen != nullptr && window->geometry() != screen->geometry())
    window->setGeometry(screen->geometry());

  if (SideBySideView().IsOn()) {
    SideBySideView().RequestActivation();
  } else if (QWidget* active = area.ActiveChild()) {
    area.SetState(active, TMdiChildState::Maximized);
  }
}

void TFullScreen::Leave(TMainForm& form) {
  QMainWindow* window = form.Window();
  window->setWindowFlag(Qt::FramelessWindowHint, false);
  if (m_mainWasMaximized) {
    window->showMaximized();
  } else {
    window->showNormal();
    if (m_mainNormalGeometry.isValid()) window->setGeometry(m_mainNormalGeometry);
  }

  platform::ui::TMdiArea& area = form.MdiArea();
  // Read before the restoring loop, which may change the active window, and activated again at the
  // end.
  QWidget* active = area.ActiveChild();
  const std::vector<QWidget*> children = area.Children();
  for (const TPlacement& placement : m_placements) {
    QWidget* child = placement.window.data();
    // Skips windows destroyed meanwhile and those no longer in the area. Windows opened during
    // full screen have no record and are left as they are.
    if (child == nullptr || std::find(children.begin(), children.end(), child) == children.end()) continue;
    area.SetNormalPlacement(child, placement.normal);
    area.SetState(child, placement.state);
  }
  m_placements.clear();
  if (SideBySideView().IsOn()) {
    SideBySideView().RequestActivation();
  } else if (active != nullptr) {
    area.Activate(active);
  }
}
