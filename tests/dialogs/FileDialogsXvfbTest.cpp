// On a real X server: both password dialogs, Batch Conversion and both steps of installing a
// copy are shown and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(FileDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_FILE_DIALOG_SHOTS, "xvfb-file-dialogs",
      {"password-opening", "password-saving", "batch-conversion", "install-portable", "install-destination"},
      "file-dialog-");
}

}  // namespace
