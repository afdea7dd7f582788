#pragma once
// What the Reveal formatting pane does when a link of its report is clicked: select fragments
// (Ctrl adds them to the selection), open the formatting dialogs on them, set direct formatting
// back to the style's or adopt it into the style, delete unused styles, change languages, expand
// and collapse, and drive the comparison. Kept apart from the pane's widgets so it runs headless.

#include <cstdint>
#include <string>

#include "panels/RevealReport.h"

class TDoc;

// The pane's switches that links change.
struct TRevealPaneState {
  TRevealOptions options;
  bool hoverPreviews = false;
};

// Carries out the link (action a, object b) of the report; true when it changed the document or
// the report's switches. A link whose object the report no longer names does nothing.
bool RunRevealLink(TDoc& doc, const TRevealReport& report, TRevealPaneState& state, int32_t action, uint32_t object,
                   const std::string& hint, bool ctrl);

// The hint the report box shows over the link; empty for none.
std::string RevealLinkHint(TDoc& doc, const TRevealReport& report, int32_t action, uint32_t object);

// Hovering a link: with hover previews on, its fragments are shown temporarily; else nothing.
void HoverRevealLink(TDoc& doc, const TRevealReport& report, const TRevealPaneState& state, int32_t action,
                     uint32_t object);
