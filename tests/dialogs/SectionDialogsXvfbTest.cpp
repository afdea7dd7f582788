// On a real X server: each section, notes, page numbering, paste special and date dialog is
// shown and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(SectionDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_SECTION_DIALOG_SHOTS, "xvfb-section-dialogs",
      {"columns", "page-settings", "line-numbers", "footnotes", "convert-notes", "page-numbering",
       "paste-special", "date-time", "edit-date-format"},
      "section-dialog-");
}

}  // namespace
