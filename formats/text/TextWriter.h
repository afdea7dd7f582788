#pragma once
// Writing a document or a range of it as plain text in one of the twelve encodings with one of
// the four line-end styles, into its file or into memory.

#include <cstdint>

class TDocWriteContext;

// 0 on success, 2 when a write error or a cancel ended the writing.
[[nodiscard]] uint8_t WritePlainText(TDocWriteContext& context);
