#pragma once
// The hint of a Control Board list whose row text is wider than the list (the Bookmarks and Index
// pages): the whole text laid exactly over the row, in the system's hint colours, shown without
// taking activation and kept on the row's monitor.

#include <string>

#include "platform/Geometry.h"
#include "platform/ui/Popups.h"

namespace platform::ui {
class TListBox;
}

class TBoardListHint : public platform::ui::TNonActivatingPopup {
 public:
  explicit TBoardListHint(QWidget* owner);

  // Shows the row's text over the row when it does not fit the list (its width plus 6 pixels
  // reach the list's visible width); hides the hint when it fits. textAt is where the list draws
  // the text within the row.
  void ShowForRow(platform::ui::TListBox& list, int row, const std::u16string& text, platform::TPoint textAt);
  const std::u16string& Text() const;

 private:
  class TBoardListHintText* m_text;
};
