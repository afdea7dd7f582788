// On a real X server: each Field, table-of-contents, index and font-scaling dialog is
// shown and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(ReferenceDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(CORVANTA_REFERENCE_DIALOG_SHOTS, "xvfb-reference-dialogs",
                                 {"field", "table-of-contents", "toc-entries", "index", "font-scaling"},
                                 "reference-dialog-");
}

}  // namespace
