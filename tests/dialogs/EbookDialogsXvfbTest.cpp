// On a real X server: the "Save As eBook" dialog with its two small dialogs, and "Save As Web
// Page", are shown and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(EbookDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_EBOOK_DIALOG_SHOTS, "xvfb-ebook-dialogs",
      {"ebook", "ebook-margins", "ebook-fonts", "save-as-web"},
      "dialog-");
}

}  // namespace
