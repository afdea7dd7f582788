// Protected documents come from outside: any header must install keys (or be refused for its
// signature) and any enciphered text must decipher without harm. The password is stretched once,
// not per input, so the target runs as fast as the others.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Encryption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEncryptionManager manager;
  static const TCipherKey passwordKey = manager.StretchPassword("password");
  if (size < kDocumentHeaderSize) return 0;
  if (!manager.ReadDocumentHeader(data, passwordKey)) return 0;
  std::vector<uint8_t> text(data + kDocumentHeaderSize, data + size);
  manager.DecryptBuffer(text.data(), text.size());
  return 0;
}
