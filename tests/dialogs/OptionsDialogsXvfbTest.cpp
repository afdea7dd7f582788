// On a real X server: the Options dialog on every page and the smaller option and command dialogs
// are shown and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(OptionsDialogsXvfb, EveryOptionsPageAndSmallerDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_OPTIONS_DIALOG_SHOTS, "xvfb-options-dialogs",
      {"options-0", "options-1", "options-2", "options-3", "options-4", "options-5", "options-6", "options-7",
       "font-sizes", "optional-messages", "plain-text", "default-zoom", "document-formats", "zoom", "default-language",
       "clip-library-options", "add-to-favorites", "organize-favorites", "status-bar"},
      "options-dialog-");
}

}  // namespace
