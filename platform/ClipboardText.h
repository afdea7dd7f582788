#pragma once
// Plain text put on the system clipboard.

#include <cstdint>
#include <string_view>

namespace platform {

// Replaces the clipboard's content with the UTF-8 text; nothing without a GUI application.
void SetClipboardText(std::string_view text);
// The same with the program's clipboard word beside the text, telling a later paste what it is.
void SetClipboardTextWithProgramWord(std::string_view text, uint16_t word);

}  // namespace platform
