// Protected documents come from outside: any header must install keys (or be refused for its
// signature) and any enciphered text must decipher without harm.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Encryption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kDocumentHeaderSize) return 0;
  TEncryptionManager manager;
  if (!manager.ReadDocumentHeader(data, "password")) return 0;
  std::vector<uint8_t> text(data + kDocumentHeaderSize, data + size);
  manager.DecryptBuffer(text.data(), text.size());
  return 0;
}
