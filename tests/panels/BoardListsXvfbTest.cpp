// On a real X server: the Bookmarks and index-entry dialogs and the Bookmarks, Index, Lists and
// Format Palette pages over a small document are shown and photographed, with the hint of a
// bookmark name too wide for its page and the Format Brush button's list of palette items; the
// pictures are kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(BoardListsXvfb, TheDialogsAndPagesAreShownAndPhotographed) {
  testsupport::ExpectDialogShots(CORVANTA_BOARD_LIST_SHOTS, "xvfb-board-lists",
                                 {"bookmarks-dialog", "index-entry-dialog", "bookmarks-page", "index-page", "lists-page",
                                  "format-palette-page", "bookmarks-page-hint", "format-brush-menu"},
                                 "board-list-");
}

}  // namespace
