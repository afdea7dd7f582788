#pragma once
// Single characters to the one byte of a Windows code page, without best-fit substitutes: a
// character the page does not hold exactly answers that it is not representable.

#include <cstdint>
#include <optional>

namespace platform {

// The byte of c in the single-byte code page; none when the page cannot hold c.
std::optional<uint8_t> EncodeCharToByte(char16_t c, int codePage);

}  // namespace platform
