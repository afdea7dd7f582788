#pragma once
// The state the find and replace commands work from: what the Find and Replace window collects
// (the texts, options and formats, the scope choice, the histories) and what one run of a
// command keeps (the compiled patterns, the restarts agreed, the cancel flag). The window and
// the panels fill it in and call the commands; the commands never reach for a window.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/FindPattern.h"
#include "panels/SearchEngine.h"

class TDoc;

// What ran last, for the repeat command.
enum class TFindAction : uint8_t { Find = 0, Replace = 1, ReplaceAll = 3, None = 4 };

// The window's "selection" / "whole document" choice, when it shows it.
enum class TScopeChoice : uint8_t { Hidden, Selection, WholeDocument };

struct TFindReplaceState {
  std::u16string findText;
  std::u16string replaceText;
  TSearchOptions options;
  TFindFormat findFormat;
  TFindFormat replaceFormat;
  TScopeChoice scopeChoice = TScopeChoice::Hidden;
  bool findFormatOn = false;  // "For&mat" is checked
  bool moreShown = false;     // the window shows its options
  bool windowVisible = false;
  std::vector<std::u16string> findHistory;
  std::vector<std::u16string> replaceHistory;
  TFindAction lastAction = TFindAction::None;
  // Set by the Browse command around its Find Next: no question, no message.
  bool quiet = false;
  // Lets the input waiting for the program through and tells whether Esc was pressed in one of
  // its windows; the window installs it for the length of a command (platform::ui::TEscapePoll,
  // which keeps other input out meanwhile). Nothing outside the program is listened to.
  std::function<bool()> escapePressed;

  TToken findRoot;
  TToken replaceRoot;
  int32_t continueCount = 0;  // restarts over the whole searched range agreed in this run
  bool searching = false;
  bool cancelRequested = false;
};

// The program's one state, the Find and Replace window's.
TFindReplaceState& FindReplaceState();

// Asks the installed poll; an Esc stays noted until the run ends.
bool PollCancel(TFindReplaceState& state);

// The longest history a box keeps and the settings hold.
constexpr int kMaxFindHistory = 30;

// Puts the text at the top of the history, an equal entry (with regard to case only with "Exact
// match") taken out first, and cuts the list to the recent-list length (at most kMaxFindHistory).
void AddToHistory(std::vector<std::u16string>& history, std::u16string_view text, bool exactMatch);

// A search of the document from start with the state's options, find pattern and find format,
// inside the document's search fragment, cancelled through the state's poll.
TSearchRequest SearchRequestFor(TFindReplaceState& state, TDoc& doc, const TTextPos& start);
