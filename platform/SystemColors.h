#pragma once
// The system's interface colours, as colour values with red in bits 0-7, green in 8-15 and blue
// in 16-23.

#include <cstdint>

namespace platform {

// The colours the program asks for, numbered as the original platform numbered them.
enum class TSystemColor : uint8_t {
  Window = 5,            // the background of text and list windows
  WindowText = 8,        // the text on it
  ButtonShadow = 16,     // the dark edge of raised controls
  ButtonHighlight = 20,  // their light edge
  InfoText = 23,         // the text of tooltips
  InfoBackground = 24,   // their background
};

// The colour of the application's palette; a fixed default without a GUI application.
uint32_t SystemColor(TSystemColor color);

}  // namespace platform
