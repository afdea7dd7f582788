#pragma once
// TFloatingToolbar: the "Select object" picker that the browse button of a document window's
// vertical scroll bar opens beside itself, one command bar with the browse-object commands. It
// never takes the keyboard from the document and goes as soon as the user clicks anywhere else
// or picks an object.

#include <cstdint>
#include <vector>

#include "base/Forms.h"
#include "platform/Geometry.h"

class TCommandBar;
class TDoc;

// The fixed table of a kind: caption, help topic and up to 15 commands, where 0x80000000 starts
// a new row and 0 ends the list. Only kind 0 ("Select object") is opened.
struct TFloatingToolbarKind {
  const char* caption;
  int32_t helpTopic;
  std::vector<uint32_t> commands;
};
const TFloatingToolbarKind& FloatingToolbarKind(uint8_t kind);
constexpr uint32_t kFloatingToolbarNewRow = 0x80000000;

// The kind's commands in rows, at most 15 entries read.
std::vector<std::vector<int32_t>> FloatingToolbarRows(const TFloatingToolbarKind& kind);
// The client size for the rows: each command widens its row by the button size and gap, the
// first row starting at the gap plus 2 and every further one at the gap.
platform::TPoint FloatingToolbarClientSize(const std::vector<std::vector<int32_t>>& rows, int buttonSize, int gap);
// Where the toolbar goes: its right edge at the browse button's left, its top at the button's
// top but no lower than the work area's bottom less its height, the border and 5 pixels.
platform::TPoint FloatingToolbarPosition(const platform::TRect& browseButton, platform::TPoint size,
                                         const platform::TRect& workArea, int border);

class TFloatingToolbar final : public TFormEx {
 public:
  TFloatingToolbar(uint8_t kind, QWidget* owner);
  ~TFloatingToolbar() override;
  TCommandBar& Bar() const { return *m_bar; }
  // Shows it at the opener's position (screen pixels), buttons refreshed, without activation.
  void ShowAt(platform::TPoint position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TCommandBar* m_bar = nullptr;
  platform::TPoint m_position{};
};

// The one floating toolbar; null until first opened.
TFloatingToolbar* FloatingToolbar();
// Command 4227 of the document: the toolbar beside its window's browse button.
void ShowBrowseToolbar(TDoc& doc);
void HideBrowseToolbar();
