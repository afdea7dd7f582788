#pragma once
// A drag of data out of a window to any program of the desktop: the data offered in formats
// (MIME types) in order of preference and rendered when a target asks for it, moved or copied as the target chooses. The drag loop runs
// modally; a window of the program that the drag comes back over may end it, so that the program
// goes on with an internal drag instead. Tests install a runner of their own.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui {

// A format the drag offers and how to render it: only a target that asks for that format gets
// it rendered, once.
struct TDragOffer {
  std::string format;  // MIME type
  std::function<std::string()> render;
};

enum class TDropEffect : uint8_t {
  None,      // cancelled or refused
  Copy,
  Move,
  Returned,  // the drag came back over the window it started from
};

using TSystemDragRunner = std::function<TDropEffect(QWidget* source, const std::vector<TDragOffer>& offers)>;
// A test seam whose default is the real behaviour; it registers no hook.
// Installs a runner (empty: the desktop's drag loop again) and returns the previous one.
TSystemDragRunner SetSystemDragRunner(TSystemDragRunner runner);
// Runs the drag from the window with move and copy allowed; returns how it ended.
TDropEffect RunSystemDrag(QWidget* source, const std::vector<TDragOffer>& offers);
// The window a running system drag started from; null when none runs.
QWidget* SystemDragSource();
// Ends the running drag as come back to its source window.
void EndSystemDragReturned();

}  // namespace platform::ui
