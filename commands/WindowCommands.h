#pragma once
// The window commands (90000 to 92999): arranging, minimising and activating the document
// windows inside the main window's area.

#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;
namespace platform::ui {
class TMdiArea;
}

constexpr int32_t kCmdCascadeWindows = 90000;
constexpr int32_t kCmdTileHorizontal = 90020;
constexpr int32_t kCmdTileVertical = 90040;
constexpr int32_t kCmdMinimizeAll = 90060;
constexpr int32_t kCmdUndoMinimizeAll = 90080;
constexpr int32_t kCmdActivateDocumentFirst = 90105;
constexpr int32_t kCmdActivateDocumentLast = 90113;
constexpr int32_t kCmdWindowNormal = 90160;
constexpr int32_t kCmdWindowMinimized = 90161;
constexpr int32_t kCmdWindowMaximized = 90162;

// What the window commands need of the main window; the shell installs it at start-up. Until
// then there is no area and no document window.
class TWindowCommandHooks {
 public:
  virtual ~TWindowCommandHooks() = default;
  virtual platform::ui::TMdiArea* MdiArea() { return nullptr; }
  // The open documents' windows in the dispatcher's order.
  virtual std::vector<QWidget*> DocumentWindows() { return {}; }
  // Makes the document at the position the active one (through the dispatcher).
  virtual void ActivateDocumentAt(size_t /*position*/) {}
};

// Installs the hooks (null: the defaults again) and returns the previous ones.
TWindowCommandHooks* SetWindowCommandHooks(TWindowCommandHooks* hooks);

// Installs the executor of the window range.
void InstallWindowCommands();
