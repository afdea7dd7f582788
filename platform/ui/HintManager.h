#pragma once
// The hint manager: when the pointer rests over a window, the window is asked for its hint (Qt's
// tool-tip event) and answers with a text, the thing the text describes and a re-show time, or
// with "no hint". While a hint with a re-show time shows, the window is asked again that long
// after each pointer move, so that the hint follows the pointer from one described thing to the
// next and goes once the pointer leaves them.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Geometry.h"

class QWidget;

namespace platform::ui {

struct THintInfo {
  TPoint cursor;               // client pixels of the window asked
  std::u16string text;
  const void* data = nullptr;  // what the hint describes: another value shows the hint anew
  int reshowTimeoutMs = 0;     // asked again this long after a pointer move; 0 never
};
enum class THintAnswer : uint8_t { Show = 0, NoHint = 1 };
using THintHandler = std::function<THintAnswer(THintInfo& info)>;

// The window answers hint requests through the handler from now on; an empty handler ends that.
void SetHintHandler(QWidget* window, THintHandler handler);
// The text of the hint shown now; empty while none shows.
std::u16string ShownHintText();
void HideHint();

}  // namespace platform::ui
