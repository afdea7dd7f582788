#pragma once
// The "SourceURL:" a browser puts in the header of the clipboard's "HTML Format" (the header
// itself is added in platform/ClipboardHtmlHeader).

#include <string>
#include <string_view>

// The value after "SourceURL:" up to the first character that is neither a blank nor a URL
// character, blanks trimmed; empty when there is none.
std::string ReadSourceUrl(std::string_view clipboardHtml);
