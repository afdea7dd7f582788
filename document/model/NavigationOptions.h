#pragma once
// The program's options that steer bookmarks, links, split view, collapsed headings and the
// other navigation aids of a document. The shell fills them from the user's settings; until then
// they hold the defaults.

#include <cstdint>

#include "base/FormatProps.h"

enum class TCollapsing : uint8_t { Click = 0, Always = 1, Off = 2 };

struct TNavigationOptions {
  // Following a link or jumping in a split window goes on in the other pane.
  bool followLinksIntoOtherPane = false;
  // The inactive pane of a split window is drawn dimmed.
  bool dimInactivePane = true;
  // The panes of a split window lie side by side rather than one above the other.
  bool panesSideBySide = false;
  TCollapsing collapseHeadings = TCollapsing::Click;
  // Other places holding the selected word or phrase are found and highlighted.
  bool highlightInstances = true;
  // Spotlight lights whole paragraphs rather than the caret's line.
  bool spotlightParagraphs = false;
  // Header and footer editing dims the text that is not being edited.
  bool dimInactiveText = true;
  // Laid over a new hyperlink's text: single underline in blue, all else unset.
  TCharProps hyperlinkFormat = DefaultHyperlinkFormat();

  static TCharProps DefaultHyperlinkFormat();
};

TNavigationOptions& NavigationOptions();
