#pragma once
// The desktop's own measures of scroll bars, menus, drags, interface fonts and the caret, in
// device-independent pixels, as the style of the running application gives them.

namespace platform {

struct TDesktopMetrics {
  int verticalScrollBarWidth = 16;
  int horizontalScrollBarHeight = 16;
  int menuCheckWidth = 13;
  int menuCheckHeight = 13;
  // How far the mouse moves from a press, across and down, before a drag starts.
  int dragWidth = 4;
  int dragHeight = 4;
  // Fonts by their em height.
  int menuFontHeight = 12;
  int menuHeight = 19;
  int captionFontHeight = 12;
  int statusFontHeight = 12;
  int messageFontHeight = 12;
  // 0 when the desktop gives none.
  int caretWidth = 0;
};

// The measures of the running application's style; the defaults above without a GUI application.
TDesktopMetrics ReadDesktopMetrics();

}  // namespace platform
