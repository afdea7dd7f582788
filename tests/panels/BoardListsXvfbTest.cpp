// On a real X server: the Bookmarks and index-entry dialogs and the Bookmarks, Index, Lists and
// Format Palette pages over a small document are shown and photographed; the pictures are kept
// with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(BoardListsXvfb, TheDialogsAndPagesAreShownAndPhotographed) {
  testsupport::ExpectDialogShots(CORVANTA_BOARD_LIST_SHOTS, "xvfb-board-lists",
                                 {"bookmarks-dialog", "index-entry-dialog", "bookmarks-page", "index-page", "lists-page",
                                  "format-palette-page"},
                                 "board-list-");
}

}  // namespace
