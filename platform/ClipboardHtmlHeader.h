#pragma once
// HTML that other programs offer as "text/html" (a bare page, as browsers offer it) given the
// header of the "HTML Format" that the readers expect: the offsets of the page and its fragment
// and the page's address (from "text/x-moz-url") as "SourceURL:".

#include <cstdint>
#include <vector>

namespace platform {

// The offered bytes with a header in front, UTF-16 pages made UTF-8; bytes that carry a header
// already stay as they are. mozUrl: the "text/x-moz-url" bytes (UTF-16, address then title).
std::vector<uint8_t> WithHtmlClipboardHeader(const std::vector<uint8_t>& html, const std::vector<uint8_t>& mozUrl);

}  // namespace platform
