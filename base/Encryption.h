#pragma once
// Password-protected documents and passwords remembered in memory: two PC1 stream-cipher
// contexts (128-bit keys, plaintext feedback) run one after the other over every buffer; a
// PC1-based 16-byte hash, stretched 2048 times, turns passwords into keys; a check value folds
// all plaintext that passes through. The file format stays byte for byte as the program always
// wrote it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

using TCipherKey = std::array<uint8_t, 16>;

constexpr size_t kDocumentHeaderSize = 42;
constexpr size_t kCheckValueSize = 16;
constexpr std::string_view kDocumentSignature = "987D Ttcad";
constexpr int kKeyStretchIterations = 2048;

// Settings of the encryption; the options code fills them from the settings store.
struct TEncryptionOptions {
  // The hash's fixed initial key: every protected file depends on it, so it never changes by
  // default.
  TCipherKey hashInitialKey = {0x43, 0x6F, 0x72, 0x76, 0x61, 0x6E, 0x74, 0x61,
                               0x20, 0x57, 0x6F, 0x72, 0x64, 0x20, 0x34, 0x2E};
};

// One PC1 context: its key and its two running registers.
struct TPc1Context {
  TCipherKey key{};
  uint16_t si = 0;
  uint16_t x1a2 = 0;
};

// Reports the key stretching's progress: iterations done of kKeyStretchIterations.
using TEncryptionProgress = std::function<void(int done, int total)>;

class TEncryptionManager {
 public:
  explicit TEncryptionManager(const TEncryptionOptions& options = {});
  void SetOptions(const TEncryptionOptions& options) { m_options = options; }

  // One PC1 step: the byte XOR the context's next keystream byte (the key is not fed).
  static uint8_t CipherByte(uint8_t byte, TPc1Context& context);

  // Enciphers in place: the whole buffer through context A (folding the plaintext into the
  // check value), then through context B. Pieces of any size give the same result as one call.
  void EncryptBuffer(uint8_t* data, size_t size);
  // Deciphers in place: through context B, then through context A.
  void DecryptBuffer(uint8_t* data, size_t size);
  // The 16-byte hash; context A is left exactly as it was.
  TCipherKey Hash(const uint8_t* data, size_t size);

  // Writes the 42-byte header with two new random document keys enciphered under the stretched
  // password and installs the document keys for writing. Throws platform::ERandomUnavailable
  // when no random keys can be had.
  void BuildDocumentHeader(uint8_t* header, std::string_view password, const TEncryptionProgress& progress = {});
  // True when the header starts with the protected documents' signature.
  static bool HasDocumentSignature(const uint8_t* header);
  // Installs the document keys of a header for reading; false when it lacks the signature. A
  // wrong password shows only in the check value at the end of the document.
  [[nodiscard]] bool ReadDocumentHeader(const uint8_t* header, std::string_view password,
                                        const TEncryptionProgress& progress = {});
  // The same with the password already stretched (StretchPassword).
  [[nodiscard]] bool ReadDocumentHeader(const uint8_t* header, const TCipherKey& passwordKey);
  // The key a password stretches to: kKeyStretchIterations rounds of the hash.
  TCipherKey StretchPassword(std::string_view password, const TEncryptionProgress& progress = {});

  // Both contexts keyed by the hash of this run's random seed.
  void UseRunKey();
  // A password enciphered under the run key, and back; valid only within this run.
  std::string ProtectPassword(std::string_view password);
  std::string UnprotectPassword(std::string_view protectedPassword);

  // The XOR of all plaintext since the last key installation, byte i at position i mod 16.
  const TCipherKey& CheckValue() const { return m_checkValue; }

 private:
  void InstallKeys(const TCipherKey& keyA, const TCipherKey& keyB);
  void FoldIntoCheckValue(uint8_t plain);

  TEncryptionOptions m_options;
  TPc1Context m_contextA;
  TPc1Context m_contextB;
  uint32_t m_checkIndex = 0;
  std::optional<TCipherKey> m_runSeed;
  TCipherKey m_checkValue{};
};

// The program-wide manager, created on first use.
TEncryptionManager& EncryptionManager();
