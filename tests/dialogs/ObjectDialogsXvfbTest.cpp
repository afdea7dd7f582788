// On a real X server: each table, picture, drop-cap and horizontal-line dialog, and every page of
// Table Properties, is shown and photographed; the pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(ObjectDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(
      CORVANTA_OBJECT_DIALOG_SHOTS, "xvfb-object-dialogs",
      {"insert-table", "convert-text", "split-cells", "insert-cells", "delete-cells", "table-to-text",
       "picture", "drop-cap", "horizontal-line", "table-properties-table", "table-properties-row",
       "table-properties-column", "table-properties-cell", "table-properties-borders",
       "table-properties-shading"},
      "object-dialog-");
}

}  // namespace
