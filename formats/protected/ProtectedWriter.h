#pragma once
// Writing a protected document: the document's RTF enciphered under keys derived from its
// password, between a header that carries the keys and a check value that proves the password.

#include <cstdint>

class TDocWriteContext;

// 0 on success, 2 when a write error, a cancel or a missing random source ended the writing.
// Into memory the RTF is written plain.
[[nodiscard]] uint8_t WriteProtectedDocument(TDocWriteContext& context);
