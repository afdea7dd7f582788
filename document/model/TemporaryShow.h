#pragma once
// The temporary show: dialogs and panes that browse a document (Find, bookmarks, headings, Go
// To) select and show a fragment for a moment while keeping what the user had selected, and
// either restore or keep it when they are done. While it is on, a step every 500 ms of idle time
// makes the shown fragment blink.

#include <cstdint>

#include "document/model/CompoundFragment.h"
#include "document/model/DocView.h"
#include "document/model/TextRange.h"

class TDoc;

constexpr uint32_t kTemporaryShowStepMs = 500;

struct TTemporaryShowState {
  uint8_t state = 0;  // 0 none, 1 requested, 2..6 showing
  bool onScreen = false;
  TFragmentPtr shown;
  TTextPos savedCaret;
  TFragmentPtr savedSelection;
  TPoint savedScroll;
  bool savedSymbols = false;
  bool requestedSymbols = false;
  uint32_t tick = 0;
};

// Special symbols (paragraph marks, tabs, spaces) shown in the text; the show may switch them on
// for a moment.
bool SpecialSymbolsShown();
void ToggleSpecialSymbols(TDoc& doc);
// At start, from the settings, before any document is shown.
void SetSpecialSymbolsShown(bool shown);

enum class TShowSymbols : uint8_t { No, Yes };
// Starts a show of the fragment, or moves a running one to it; the first start saves caret,
// selection, scroll position and the special-symbols setting.
void ShowFragmentTemporarily(TDoc& doc, const TCompoundFragment& fragment, TShowSymbols symbols);
void ShowRangeTemporarily(TDoc& doc, const TTextRange& range, TShowSymbols symbols);
// The idle handling: one step when a show is on and its last step is more than 500 ms ago.
// True when it stepped.
bool RunTemporaryShowIdle(TDoc& doc);
// One step of the show.
void StepTemporaryShow(TDoc& doc);
// The painter grows the selection highlight now (the blink).
bool TemporaryShowHighlightGrown(TDoc& doc);
// Ends the show putting back what was saved (nothing was changed before the first step).
void EndTemporaryShow(TDoc& doc);
enum class TKeepShow : uint8_t { Selection, CaretOnly };
// Ends the show keeping what it selected, or only a caret at its start.
void KeepTemporaryShow(TDoc& doc, TKeepShow keep);
