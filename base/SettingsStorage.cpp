/*
 * Builds typed reads and writes of settings on a few basic virtual-style operations: numbers,
 * packed bytes, wide texts, paths and hex-coded binary data all reduce to ReadIntegerInRange,
 * ReadString, WriteInteger or WriteString. The basic operations here store nothing and answer with
 * the default. Two globals describe the store being read: SettingsVersion decides how texts are
 * decoded, StoredLastRunVer how long values are laid out. LoadSettingsVersion sets both, so it has
 * to run before texts or long values are read from a store.
 */
#include "base/SettingsStorage.h"

#include <limits>

#include "base/AbbreviatedPaths.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

int32_t SettingsVersion = kCurrentSettingsVersion;
int32_t StoredLastRunVer = 0;

namespace {

// Settings written by versions before 4.2 kept texts in the ANSI code page.
constexpr int32_t kLastAnsiSettingsVersion = 40199999;
// Settings before 4.2.0.4 split long values into numbered parts.
constexpr int32_t kFirstSingleLongValueVersion = 40200004;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EncodeHex(const uint8_t* data, size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    text[2 * i] = kDigits[data[i] >> 4];
    text[2 * i + 1] = kDigits[data[i] & 15];
  }
  return text;
}

// Stops at the first pair that is not hex, when out is full, or before a lone last digit, and
// returns the bytes written: "4f0g" yields 0x4f and 1.
size_t DecodeHex(std::string_view text, uint8_t* out, size_t capacity) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < text.size() && n < capacity; i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) break;
    out[n++] = static_cast<uint8_t>(high << 4 | low);
  }
  return n;
}

// Remembers the old length, so PopPath can cut the segment off again. Nothing adds a separator;
// the segment must bring its own. Calls must be paired, the last pushed segment leaving first.
void TSettingsStorage::PushPath(std::string_view segment) {
  m_pathStack.push_back(Path.size());
  Path += segment;
}

void TSettingsStorage::PopPath() {
  if (m_pathStack.empty()) return;
  Path.resize(m_pathStack.back());
  m_pathStack.pop_back();
}

// This group acts as an empty store: each section is missing, reads return the caller's default
// and writes are dropped.
bool TSettingsStorage::SectionExists(std::string_view) { return false; }
void TSettingsStorage::OpenSection(std::string_view) {}
bool TSettingsStorage::ReadBool(std::string_view, bool def) { return def; }
int32_t TSettingsStorage::ReadIntegerInRange(std::string_view, int32_t, int32_t, int32_t def) { return def; }
std::string TSettingsStorage::ReadString(std::string_view, std::string_view def) { return std::string(def); }
void TSettingsStorage::WriteBool(std::string_view, bool) {}
void TSettingsStorage::WriteInteger(std::string_view, int32_t) {}
void TSettingsStorage::WriteString(std::string_view, std::string_view) {}

int32_t TSettingsStorage::ReadInteger(std::string_view name, int32_t def) {
  return ReadIntegerInRange(name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), def);
}

int32_t TSettingsStorage::ReadIntegerOrZero(std::string_view name) { return ReadInteger(name, 0); }

// Unpacks up to four bytes from one integer, lowest byte first. The limits and the default are
// packed the same way, so each byte is checked against its own byte of them: with value 0x0305 and
// maximum 0x0404, the first target gets its default byte because 5 exceeds 4, while 3 passes the
// upper limit for the second. A null target ends the loop, leaving it and the later ones
// untouched.
void TSettingsStorage::ReadPackedBytes(std::string_view name, std::initializer_list<uint8_t*> bytes,
                                       int32_t minimum, int32_t maximum, int32_t def) {
  const uint32_t value = static_cast<uint32_t>(ReadInteger(name, def));
  int shift = 0;
  for (uint8_t* target : bytes) {
    if (!target || shift > 24) break;
    const auto byteOf = [shift](int32_t v) { return static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift); };
    const uint8_t b = static_cast<uint8_t>(value >> shift);
    *target = b < byteOf(minimum) || b > byteOf(maximum) ? byteOf(def) : b;
    shift += 8;
  }
}

std::u16string TSettingsStorage::ReadWideString(std::string_view name, std::u16string_view def) {
  // A sentinel that no stored text can hold tells "missing" from "empty".
  static constexpr std::string_view kMissing("\x01missing\x01", 9);
  const std::string text = ReadString(name, kMissing);
  if (text == kMissing) return std::u16string(def);
  return DecodeSettingsText(text);
}

// The result depends on SettingsVersion at the time of the call, not on anything in the text
// itself.
std::u16string DecodeSettingsText(std::string_view text) {
  if (SettingsVersion > kLastAnsiSettingsVersion) return platform::Utf8ToUtf16(text);
  return platform::DecodeCodePage(text, platform::SystemAnsiCodePage());
}

std::string TSettingsStorage::ReadStringOrEmpty(std::string_view name) { return ReadString(name, {}); }

std::u16string TSettingsStorage::ReadWideStringOrEmpty(std::string_view name) { return ReadWideString(name, {}); }

std::filesystem::path TSettingsStorage::ReadPath(std::string_view name) {
  return ExpandAbbreviatedPath(ReadWideStringOrEmpty(name));
}

// In the older layout the value's name is a section holding "Count" and the parts "0", "1" and so
// on, which are joined in order. That section is opened here and not left again, so callers must
// open their own before reading on. A store without a version, where StoredLastRunVer is 0, is
// read this way too.
std::string TSettingsStorage::ReadLongString(std::string_view name, std::string_view def) {
  if (StoredLastRunVer >= kFirstSingleLongValueVersion) return ReadString(name, def);
  OpenSection(name);
  // -1 tells a missing value, which gives the default, from one stored with no parts, which gives
  // an empty text.
  const int32_t count = ReadInteger("Count", -1);
  if (count < 0) return std::string(def);
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += ReadStringOrEmpty(std::to_string(i));
  return text;
}

// The length follows from the text, two digits to a byte; bytes after an invalid digit stay 0.
std::vector<uint8_t> TSettingsStorage::ReadBinary(std::string_view name) {
  const std::string text = ReadLongString(name, {});
  std::vector<uint8_t> bytes(text.size() / 2);
  DecodeHex(text, bytes.data(), bytes.size());
  return bytes;
}

// Only a text of exactly 2 * n digits is decoded, for example 8 for 4 bytes; a missing, shorter or
// longer one gives the default.
void TSettingsStorage::ReadBinaryFixed(std::string_view name, uint8_t* buffer, const uint8_t* def, size_t n) {
  const std::string text = ReadStringOrEmpty(name);
  if (text.size() == 2 * n) {
    DecodeHex(text, buffer, n);
    return;
  }
  std::copy(def, def + n, buffer);
}

// Leaving the default unwritten works only if the reader passes the same def. The other
// conditional writes rely on this as well, with zero or empty as the default.
void TSettingsStorage::WriteIntegerIfNotDefault(std::string_view name, int32_t value, int32_t def) {
  if (value != def) WriteInteger(name, value);
}

void TSettingsStorage::WriteIntegerIfNotZero(std::string_view name, int32_t value) {
  if (value != 0) WriteInteger(name, value);
}

// The counterpart of ReadPackedBytes: 1, 2, 3 become 0x00030201. The default is compared with the
// whole packed number, and bytes after the fourth are dropped.
void TSettingsStorage::WritePackedBytes(std::string_view name, std::initializer_list<uint8_t> bytes, int32_t def) {
  uint32_t value = 0;
  int shift = 0;
  for (uint8_t b : bytes) {
    if (shift > 24) break;
    value |= static_cast<uint32_t>(b) << shift;
    shift += 8;
  }
  WriteIntegerIfNotDefault(name, static_cast<int32_t>(value), def);
}

// Writing uses UTF-8 whatever SettingsVersion says; the ANSI code page matters only for reading.
void TSettingsStorage::WriteWideString(std::string_view name, std::u16string_view text) {
  WriteString(name, platform::Utf16ToUtf8(text));
}

void TSettingsStorage::WriteStringIfNotDefault(std::string_view name, std::string_view value, std::string_view def) {
  if (value != def) WriteString(name, value);
}

void TSettingsStorage::WriteWideStringIfNotDefault(std::string_view name, std::u16string_view value,
                                                   std::u16string_view def) {
  if (value != def) WriteWideString(name, value);
}

void TSettingsStorage::WriteStringIfNotEmpty(std::string_view name, std::string_view value) {
  if (!value.empty()) WriteString(name, value);
}

void TSettingsStorage::WriteWideStringIfNotEmpty(std::string_view name, std::u16string_view value) {
  if (!value.empty()) WriteWideString(name, value);
}

// Stores the abbreviated form, which ReadPath expands again; an empty result is not written.
void TSettingsStorage::WritePath(std::string_view name, const std::filesystem::path& path) {
  WriteWideStringIfNotEmpty(name, AbbreviatePath(path));
}

void TSettingsStorage::WriteBinary(std::string_view name, const uint8_t* data, size_t n) {
  WriteString(name, EncodeHex(data, n));
}

// Looks in "General" first and then in "Internal"; a stored 0 counts as missing.
void LoadSettingsVersion(TSettingsStorage& store) {
  store.OpenSection("General");
  int32_t stored = store.ReadIntegerOrZero("LastRunVer");
  if (stored == 0) {
    store.OpenSection("Internal");
    stored = store.ReadIntegerOrZero("LastRunVer");
  }
  StoredLastRunVer = stored;
  // With no version found, texts are decoded as current ones, while StoredLastRunVer keeps the 0.
  SettingsVersion = stored ? stored : kCurrentSettingsVersion;
}
