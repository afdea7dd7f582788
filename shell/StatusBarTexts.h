#pragma once
// The main window's status-bar text update: every section's text and the state the bar shows for
// the active document, and the text of the select-instances panel.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "shell/StatusBar.h"

class QMenu;
class TDoc;
class TLiveStatistics;

// What the texts need besides the active document.
struct TStatusTextSources {
  TDoc* active = nullptr;
  // Documents selected on the document bar, the active one first; empty or one: only the active.
  std::vector<TDoc*> selectedDocuments;
  const TLiveStatistics* statistics = nullptr;
  bool overwriteMode = false;
  bool saveEnabled = false;
  // Writing time (ms) and characters typed of the active document.
  int64_t writingTimeMs = 0;
  int64_t charsTyped = 0;
  int32_t spellcheckState = 0;
  int32_t animationFrame = 0;
  uint32_t editFlags = 0;  // "Edit" "Flags"
};

// "12 345": the number grouped by threes with spaces.
QString GroupedNumber(int64_t value);

// The texts of the shown sections (empty for the others and without a document).
std::array<QString, kStatusSectionCount> ComposeStatusBarTexts(const TStatusTextSources& sources, uint32_t shown);
// The state the bar paints and acts by.
TStatusBarState ComposeStatusBarState(const TStatusTextSources& sources);
// Puts texts and state into the bar, lays it out and shows the select-instances panel while the
// active document's instances are highlighted.
void UpdateStatusBarTexts(TStatusBar& bar, const TStatusTextSources& sources);

// Connects the bar to the program: its commands go to the command core (Go To and the zoom with
// their parameter), the view sections to every document with Shift, the writing target's
// section (hint, painting, click), the spelling section and the select-instances links to the
// active document; its menus are the main window's pop-up menus.
void InstallStatusBarHooks(TStatusBar& bar, std::function<TDoc*()> activeDocument,
                           std::function<QMenu*(std::string_view name)> popupMenus);

// The select-instances panel's text in the hyper-text box's markup; empty when the panel is not
// shown. progressCounter is the running search's counter, -1 once the search is done.
QString ComposeSelectInstancesText(int64_t instances, int32_t progressCounter, bool headerFooterEditing);
// The panel's text for the document's instance search; empty while none runs or finished, and
// while the Find page shows its own matches.
QString SelectInstancesText(TDoc& doc);
