// On a real X server: the Go To window, the Hyperlink dialog and the style name, keyboard layout,
// manual hyphenation and File Conversion dialogs are shown and photographed; the pictures are
// kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(NavigationDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_NAVIGATION_DIALOG_SHOTS, "xvfb-navigation-dialogs",
      {"go-to", "hyperlink", "style-name", "keyboard-layouts", "manual-hyphenation", "file-conversion"},
      "navigation-dialog-");
}

}  // namespace
