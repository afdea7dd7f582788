#pragma once
// What documents need of the Control Board: its Find page, when it exists, shows the matches of
// the active document and refreshes them when the document's change stamp moves.

#include <cstdint>

class TDoc;

class TControlBoardHooks {
 public:
  virtual ~TControlBoardHooks() = default;
  // True while the Control Board's Find page exists.
  virtual bool FindPageExists() const = 0;
  // Recomputes the document's highlighted find matches.
  virtual void RefreshFindHighlights(TDoc& doc) = 0;
  // The Find page is shown, highlights all matches and its search covers the document.
  virtual bool HighlightsMatchesOf(TDoc& doc) const = 0;
};

// No Control Board: no Find page, nothing highlighted.
class TNullControlBoardHooks : public TControlBoardHooks {
 public:
  bool FindPageExists() const override { return false; }
  void RefreshFindHighlights(TDoc& /*doc*/) override {}
  bool HighlightsMatchesOf(TDoc& /*doc*/) const override { return false; }
};

TControlBoardHooks& ControlBoard();
// Installs the Control Board's hooks (null: the defaults again) and returns the previous ones.
TControlBoardHooks* SetControlBoardHooks(TControlBoardHooks* hooks);

// The tick count of the last change of the active document, kept for the Find page.
extern uint32_t ControlBoardChangeStamp;
// Set when list renumbering changed a label; the Control Board clears it when it has shown them.
extern bool ListLabelsChanged;
