#pragma once
// The state and rules of the Tabs dialog, apart from its widgets: a private copy of one shared
// tab table, the selected stop, and what the alignment and leader buttons show for it. On OK
// the copy is interned and its index handed back.

#include <cstdint>
#include <optional>

#include "base/TabTable.h"

// The tab settings a caller passes in and gets back; carried goes through unchanged.
struct TTabSettings {
  int32_t defaultTabWidth = kDefaultTabWidth;
  int32_t tabTable = 0;
  int32_t carried = 0;
};

constexpr int32_t kTabPositionMax = 31680;
constexpr int32_t kNoTabSelection = INT32_MIN;

// What the nine radio buttons show: nothing checked and disabled where empty.
struct TTabButtonsView {
  bool alignmentEnabled = false;
  bool leaderEnabled = false;
  std::optional<TTabAlign> alignment;
  std::optional<TTabLeader> leader;
  bool modifyEnabled = false;  // "&Modify..." and "&Delete"
};

enum class TAddTabResult : uint8_t { Added, AlreadyThere, TooMany };

class TEditTabsModel {
 public:
  // selectStop: the index of the stop to select; negative selects the first.
  TEditTabsModel(const TTabSettings& settings, int32_t selectStop);

  const TTabTable& Table() const { return m_table; }
  // The selected row, -1 with no stops.
  int Selected() const { return m_selected; }
  void Select(int row);
  TTabButtonsView Buttons() const;

  // A radio button was clicked: the selected stop takes the alignment and the leader the
  // buttons show; a bar stop keeps its stored leader.
  void ClickRadio(TTabAlign alignment, TTabLeader leaderButtons);
  // The full table refuses before the position is asked for.
  bool IsFull() const { return m_table.Count() >= kMaxTabStops; }
  // A left stop without leader at the position, unless one is there; selects that row.
  TAddTabResult Add(int32_t position);
  // Moves the selected stop; onto another stop's position the two merge into that other one.
  void MoveSelected(int32_t position);
  void DeleteSelected();

  // The settings OK hands back: the default width taken when the box was shown, the working
  // table interned.
  TTabSettings Finish(const TTabSettings& passed, std::optional<int32_t> shownDefaultWidth) const;

 private:
  void SelectPosition(int32_t position);

  TTabTable m_table;
  int m_selected = -1;
};
