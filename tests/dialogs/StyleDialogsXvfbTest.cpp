// On a real X server: "Style", "Edit Style", "Import Styles" and the language chooser are shown on
// a small document and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(StyleDialogsXvfb, EachStyleDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_STYLE_DIALOG_SHOTS, "xvfb-style-dialogs",
      {"style", "edit-style", "import-styles", "language"},
      "style-dialog-");
}

}  // namespace
