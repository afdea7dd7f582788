#pragma once
// The system's interface colours, as colour values with red in bits 0-7, green in 8-15 and blue
// in 16-23.

#include <cstdint>

namespace platform {

// The colours the program asks for, numbered as the original platform numbered them.
enum class TSystemColor : uint8_t {
  InactiveCaption = 3,   // the title bar of an inactive window; a selection without the focus
  Window = 5,            // the background of text and list windows
  WindowText = 8,        // the text on it
  Highlight = 13,        // the background of selected items
  HighlightText = 14,    // their text
  ButtonFace = 15,       // the face of raised controls
  ButtonShadow = 16,     // their dark edge
  InactiveCaptionText = 19,  // the text on it
  ButtonHighlight = 20,  // their light edge
  ButtonDarkShadow = 21,  // their outer dark edge
  InfoText = 23,         // the text of tooltips
  InfoBackground = 24,   // their background
};

// The colour of the application's palette; a fixed default without a GUI application.
uint32_t SystemColor(TSystemColor color);

}  // namespace platform
