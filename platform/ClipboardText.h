#pragma once
// Plain text put on the system clipboard.

#include <string_view>

namespace platform {

// Replaces the clipboard's content with the UTF-8 text; nothing without a GUI application.
void SetClipboardText(std::string_view text);

}  // namespace platform
