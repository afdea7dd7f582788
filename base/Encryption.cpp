/*
 * Encrypts document data and password strings with a byte-wise stream cipher, applied twice under
 * two key contexts. The document header carries two random document keys encrypted under the
 * stretched password; building or reading it installs them, so it comes before the data, which
 * must then pass through in its original order. Installing keys restarts both streams, so a header
 * or password call on the same manager amid a document's data would break that document's stream.
 */
#include "base/Encryption.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/SecureRandom.h"

namespace {

// The PC1 "code" step over word i of the key schedule.
uint16_t Pc1Code(uint16_t& word, uint16_t index, TPc1Context& context) {
  constexpr uint32_t kMultiplier = 20021;
  constexpr uint32_t kConstant = 346;
  // In 16-bit arithmetic, with w the word on entry: x1a2 becomes (x1a2 + index) * 20021 + 346 * w
  // + old si, si becomes 346 * w, and the word becomes 20021 * w + 1. The casts are part of the
  // cipher: keeping more bits would change the keystream.
  const uint16_t oldSi = context.si;
  context.si = word;
  uint32_t ax = static_cast<uint16_t>(context.x1a2 + index);
  if (ax != 0) ax = static_cast<uint16_t>(ax * kMultiplier);
  uint32_t cx = ax;
  ax = static_cast<uint16_t>(kConstant * context.si);
  cx = static_cast<uint16_t>(ax + cx);
  ax = context.si;
  context.si = static_cast<uint16_t>(kConstant * context.si);
  ax = static_cast<uint16_t>(ax * kMultiplier);
  const auto dx = static_cast<uint16_t>(cx + oldSi);
  ax = static_cast<uint16_t>(ax + 1);
  context.x1a2 = dx;
  word = static_cast<uint16_t>(ax);
  return static_cast<uint16_t>(ax ^ dx);
}

uint8_t Pc1Keystream(TPc1Context& context) {
  uint16_t word = 0;
  uint16_t inter = 0;
  for (uint16_t i = 0; i < 8; ++i) {
    // The 16 key bytes are read as eight words, high byte first, each mixed into the word the step
    // before left behind.
    word = static_cast<uint16_t>(word ^ ((context.key[2 * i] << 8) | context.key[2 * i + 1]));
    inter = static_cast<uint16_t>(inter ^ Pc1Code(word, i, context));
  }
  // Both halves go into the one byte: 0x1234 gives 0x12 ^ 0x34 = 0x26.
  return static_cast<uint8_t>((inter >> 8) ^ (inter & 0xFF));
}

void FeedKey(TPc1Context& context, uint8_t plain) {
  // Each byte alters the whole key, so the keystream depends on all bytes before it, and one wrong
  // byte spoils what follows.
  for (uint8_t& k : context.key) k ^= plain;
}

TCipherKey RandomKeyMaterial() {
  TCipherKey bytes;
  platform::FillSecureRandom(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

TEncryptionManager::TEncryptionManager(const TEncryptionOptions& options) : m_options(options) {}

uint8_t TEncryptionManager::CipherByte(uint8_t byte, TPc1Context& context) {
  return static_cast<uint8_t>(byte ^ Pc1Keystream(context));
}

void TEncryptionManager::FoldIntoCheckValue(uint8_t plain) {
  // The position carries on from buffer to buffer, so the value does not depend on how the data
  // was split.
  m_checkValue[m_checkIndex] ^= plain;
  m_checkIndex = (m_checkIndex + 1) % kCheckValueSize;
}

void TEncryptionManager::EncryptBuffer(uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    // Kept because the next lines overwrite the byte, while the key must be fed with the value
    // before encryption.
    const uint8_t plain = data[i];
    FoldIntoCheckValue(plain);
    data[i] = CipherByte(plain, m_contextA);
    FeedKey(m_contextA, plain);
  }
  for (size_t i = 0; i < size; ++i) {
    const uint8_t plain = data[i];
    data[i] = CipherByte(plain, m_contextB);
    FeedKey(m_contextB, plain);
  }
}

void TEncryptionManager::DecryptBuffer(uint8_t* data, size_t size) {
  // The passes are undone in reverse order, the second context first. Each feeds its key the
  // recovered byte, the same one EncryptBuffer fed, which keeps the contexts in step.
  for (size_t i = 0; i < size; ++i) {
    data[i] = CipherByte(data[i], m_contextB);
    FeedKey(m_contextB, data[i]);
  }
  for (size_t i = 0; i < size; ++i) {
    const uint8_t plain = CipherByte(data[i], m_contextA);
    FoldIntoCheckValue(plain);
    data[i] = plain;
    FeedKey(m_contextA, plain);
  }
}

TCipherKey TEncryptionManager::Hash(const uint8_t* data, size_t size) {
  // Hash works in the first context and puts it back at the end, so a stream in progress is not
  // disturbed.
  const TPc1Context saved = m_contextA;
  m_contextA = TPc1Context{m_options.hashInitialKey, 0, 0};
  TCipherKey out{};
  size_t j = 0;
  for (size_t i = 0; i < size; ++i) {
    // The data reaches the result only through the key: the byte fed here shows from the next
    // keystream byte on. Input longer than 16 bytes wraps round and overwrites earlier places.
    out[j] = Pc1Keystream(m_contextA);
    FeedKey(m_contextA, data[i]);
    j = (j + 1) % out.size();
  }
  // Ten more rounds over the 16 places, each replaced byte being fed back into the key. They run
  // for empty input too, which therefore still gets a mixed result.
  for (int step = 0; step < 160; ++step) {
    const uint8_t e = out[j];
    out[j] = Pc1Keystream(m_contextA);
    FeedKey(m_contextA, e);
    j = (j + 1) % out.size();
  }
  m_contextA = saved;
  return out;
}

TCipherKey TEncryptionManager::StretchPassword(std::string_view password, const TEncryptionProgress& progress) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Every fuzz input is opened and saved with the same password: stretched for each, it would
  // take most of the protected targets' time and teach the fuzzer nothing. The fuzz build
  // stretches it once per run; never in a build that people run.
  struct TStretched {
    TCipherKey initialKey;
    std::string password;
    TCipherKey key;
  };
  static std::optional<TStretched> last;
  // A hit returns before the loop, so progress is not reported.
  if (last && last->initialKey == m_options.hashInitialKey && last->password == password) return last->key;
#endif
  TCipherKey key = Hash(reinterpret_cast<const uint8_t*>(password.data()), password.size());
  for (int i = 0; i < kKeyStretchIterations; ++i) {
    key = Hash(key.data(), key.size());
    // Counted from 1, so the last call reports the total.
    if (progress) progress(i + 1, kKeyStretchIterations);
  }
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  last = TStretched{m_options.hashInitialKey, std::string(password), key};
#endif
  return key;
}

void TEncryptionManager::InstallKeys(const TCipherKey& keyA, const TCipherKey& keyB) {
  m_contextA = TPc1Context{keyA, 0, 0};
  m_contextB = TPc1Context{keyB, 0, 0};
}

void TEncryptionManager::BuildDocumentHeader(uint8_t* header, std::string_view password,
                                             const TEncryptionProgress& progress) {
  // Fresh keys from the system for every save; they never come from predictable input.
  const TCipherKey randomA = RandomKeyMaterial();
  const TCipherKey randomB = RandomKeyMaterial();
  const TCipherKey documentKeyA = Hash(randomA.data(), randomA.size());
  const TCipherKey documentKeyB = Hash(randomB.data(), randomB.size());

  // The header takes 42 bytes: the signature at the start, the first key at 10 to 25, the second
  // at 26 to 41.
  std::memcpy(header, kDocumentSignature.data(), kDocumentSignature.size());
  const TCipherKey passwordKey = StretchPassword(password, progress);
  InstallKeys(passwordKey, passwordKey);
  std::memcpy(header + 10, documentKeyA.data(), documentKeyA.size());
  std::memcpy(header + 26, documentKeyB.data(), documentKeyB.size());
  // Both calls continue one stream, so ReadDocumentHeader has to decrypt the keys in this same
  // order.
  EncryptBuffer(header + 10, 16);
  EncryptBuffer(header + 26, 16);

  InstallKeys(documentKeyA, documentKeyB);
  // Encrypting the keys went into the check value as well; it starts again here so that it covers
  // only the data that follows.
  m_checkValue = {};
  m_checkIndex = 0;
}

bool TEncryptionManager::HasDocumentSignature(const uint8_t* header) {
  return std::memcmp(header, kDocumentSignature.data(), kDocumentSignature.size()) == 0;
}

bool TEncryptionManager::ReadDocumentHeader(const uint8_t* header, std::string_view password,
                                            const TEncryptionProgress& progress) {
  // Stretching is slow: not for a file that is no protected document.
  if (!HasDocumentSignature(header)) return false;
  return ReadDocumentHeader(header, StretchPassword(password, progress));
}

// For a caller that already holds the stretched key and can spare the slow step.
bool TEncryptionManager::ReadDocumentHeader(const uint8_t* header, const TCipherKey& passwordKey) {
  if (!HasDocumentSignature(header)) return false;
  InstallKeys(passwordKey, passwordKey);
  TCipherKey documentKeyA;
  TCipherKey documentKeyB;
  std::memcpy(documentKeyA.data(), header + 10, documentKeyA.size());
  std::memcpy(documentKeyB.data(), header + 26, documentKeyB.size());
  DecryptBuffer(documentKeyA.data(), documentKeyA.size());
  DecryptBuffer(documentKeyB.data(), documentKeyB.size());
  InstallKeys(documentKeyA, documentKeyB);
  m_checkValue = {};
  m_checkIndex = 0;
  // True means only that the signature matched. A wrong password also gets here, with other keys
  // installed.
  return true;
}

void TEncryptionManager::UseRunKey() {
  // Drawn once per manager, so protecting and unprotecting arrive at the same key, each from the
  // start of the stream.
  if (!m_runSeed) m_runSeed = RandomKeyMaterial();
  const TCipherKey runKey = Hash(m_runSeed->data(), m_runSeed->size());
  InstallKeys(runKey, runKey);
}

// The result is as long as the password and may contain any byte, zero included, so its length
// must be kept with it.
std::string TEncryptionManager::ProtectPassword(std::string_view password) {
  UseRunKey();
  std::string copy(password);
  EncryptBuffer(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
  return copy;
}

// Works only on what the same manager protected, since the seed is its own.
std::string TEncryptionManager::UnprotectPassword(std::string_view protectedPassword) {
  UseRunKey();
  std::string copy(protectedPassword);
  DecryptBuffer(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
  return copy;
}

TEncryptionManager& EncryptionManager() {
  // Made on the first call and shared by all callers, together with its key contexts and check
  // value.
  static TEncryptionManager manager;
  return manager;
}
