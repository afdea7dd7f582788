#pragma once
// What the view commands need of the main window and the parts around the documents: full
// screen, the bars and their layout, the Control Boards, repainting document windows and the
// colour modes. The shell installs its implementation at start-up; until then nothing is
// shown, nothing is laid out and the desktop states no colour preference.

#include <cstdint>
#include <functional>

#include "platform/SystemColorScheme.h"

class TDoc;
class TDocMap;
class TMemory;
enum class TDocFormat : int32_t;

// The colour mode in use (0 light, 1 dark, 2 custom) and whether it follows the desktop.
struct TColorModeChoice {
  int mode = 0;
  bool followsSystem = false;
  bool operator==(const TColorModeChoice&) const = default;
};

class TViewCommandHooks {
 public:
  virtual ~TViewCommandHooks() = default;

  // ---- Full screen.
  virtual bool IsFullScreen() const { return false; }
  virtual void ToggleFullScreen() {}

  // ---- The bars around the documents.
  // Lays the tool band, the document bar, the status bar and the Control Boards out again.
  virtual void ArrangeBars() {}
  virtual bool ToolBandVisible() const { return false; }
  virtual void HideToolBand() {}
  // Fills the bars again for the toolbar style.
  virtual void ApplyToolbarSettings() {}
  // The main band drops down the box (or opens the menu) of the command; false when no shown
  // band holds it.
  virtual bool ActivateBandCommand(int32_t /*id*/) { return false; }
  // The main band holds the command's box, so that activating it can succeed.
  virtual bool BandHasCommand(int32_t /*id*/) const { return false; }
  // The rows of buttons the document bar shows.
  virtual int DocumentBarRows() const { return 1; }
  // The document bar makes its buttons again (sorted or in opening order).
  virtual void RebuildDocumentBar() {}

  // ---- Document windows.
  // The active document's window fills the main window's area.
  virtual bool ActiveWindowMaximized() const { return true; }
  // Gives the keyboard focus back to the active document window.
  virtual void FocusActiveDocumentWindow() {}
  // The document the bytes of the format hold, readied by prepare once loaded, in the borderless
  // preview window over the main window.
  virtual void ShowDocumentPreview(const TMemory& /*bytes*/, TDocFormat /*format*/,
                                   const std::function<void(TDoc&)>& /*prepare*/) {}

  // ---- Control Boards: show the options' layout, pages and map levels again.
  virtual void RefreshControlBoards() {}
  // The Headings page's document map once the page was shown; null before.
  virtual TDocMap* DocumentMap() const { return nullptr; }

  // ---- Colour modes.
  virtual TColorModeChoice ColorMode() const { return {}; }
  // Makes the mode current and applies its colours everywhere.
  virtual void SetColorMode(const TColorModeChoice& /*choice*/) {}
  virtual platform::TSystemColorScheme SystemColorScheme() const { return platform::TSystemColorScheme::NoPreference; }
  // The main interface colour of the mode in use; setting it recolours the bars.
  virtual uint32_t MainColor() const { return 0xFFFFFF; }
  virtual void SetMainColor(uint32_t /*color*/) {}
};

TViewCommandHooks& ViewCommandHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TViewCommandHooks* SetViewCommandHooks(TViewCommandHooks* hooks);
