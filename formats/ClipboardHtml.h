#pragma once
// The "HTML Format" of the clipboard: the page wrapped in the header that gives the byte
// offsets of the page and of its fragment, and the "SourceURL:" a browser puts in that header.

#include <optional>
#include <string>
#include <string_view>

// The header followed by the page; none when the page lacks either fragment marker.
std::optional<std::string> WrapClipboardHtml(std::string_view page);
// The value after "SourceURL:" up to the first character that is neither a blank nor a URL
// character, blanks trimmed; empty when there is none.
std::string ReadSourceUrl(std::string_view clipboardHtml);
