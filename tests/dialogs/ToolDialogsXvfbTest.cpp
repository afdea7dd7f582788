// On a real X server: each tool dialog (thesaurus, factory settings, spellcheckers, document
// properties, apply template, spotlight settings) is shown and photographed; the pictures are
// kept with the test artifacts.

#include <gtest/gtest.h>

#include "tests/support/DialogShots.h"

namespace {

TEST(ToolDialogsXvfb, EachDialogIsShownAndPhotographed) {
  testsupport::ExpectDialogShots(CORVANTA_TOOL_DIALOG_SHOTS, "xvfb-tool-dialogs",
                                 {"thesaurus", "factory-settings", "spellcheckers", "document-properties", "apply-template",
                                  "spotlight-settings"},
                                 "tool-dialog-");
}

}  // namespace
