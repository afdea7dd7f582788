#pragma once
// The settings store: named values (booleans, 32-bit integers, 8-bit texts) in sections below a
// path. This base class is the null store: sections never exist, reads give their defaults and
// writes are dropped. TIniFile and TRegistryEx are the real stores.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The settings version read from "LastRunVer" at start-up, or 40400000 when none is stored.
extern int32_t SettingsVersion;
// The stored "LastRunVer" (0 when none).
extern int32_t StoredLastRunVer;
// The version this program writes as "LastRunVer".
constexpr int32_t kCurrentSettingsVersion = 40400000;

class TSettingsStorage {
 public:
  TSettingsStorage() = default;
  virtual ~TSettingsStorage() = default;
  TSettingsStorage(const TSettingsStorage&) = delete;
  TSettingsStorage& operator=(const TSettingsStorage&) = delete;

  // The root path followed by every pushed segment; section names are appended to it.
  std::string Path;

  // Appends a segment (such as "Sounds\\") until the matching PopPath.
  void PushPath(std::string_view segment);
  void PopPath();

  virtual bool SectionExists(std::string_view name);
  virtual void OpenSection(std::string_view name);
  virtual bool ReadBool(std::string_view name, bool def);
  virtual int32_t ReadIntegerInRange(std::string_view name, int32_t minimum, int32_t maximum, int32_t def);
  virtual std::string ReadString(std::string_view name, std::string_view def);
  virtual void WriteBool(std::string_view name, bool value);
  virtual void WriteInteger(std::string_view name, int32_t value);
  virtual void WriteString(std::string_view name, std::string_view value);

  int32_t ReadInteger(std::string_view name, int32_t def);
  int32_t ReadIntegerOrZero(std::string_view name);
  // Reads an integer and hands its bytes, lowest first, to the given bytes; a byte outside the
  // matching bytes of minimum and maximum takes the matching byte of the default.
  void ReadPackedBytes(std::string_view name, std::initializer_list<uint8_t*> bytes, int32_t minimum, int32_t maximum,
                       int32_t def);
  // A UTF-16 text: UTF-8 in current settings, the ANSI code page in settings older than 4.2.
  std::u16string ReadWideString(std::string_view name, std::u16string_view def);
  std::string ReadStringOrEmpty(std::string_view name);
  std::u16string ReadWideStringOrEmpty(std::string_view name);
  // A path, with the abbreviations of the user folder and the program drive expanded.
  std::filesystem::path ReadPath(std::string_view name);
  // A text that old settings split into a section of numbered parts.
  std::string ReadLongString(std::string_view name, std::string_view def);
  // Bytes kept as hex digits; empty when the value is missing.
  std::vector<uint8_t> ReadBinary(std::string_view name);
  // Exactly n bytes kept as 2n hex digits; any other text gives the default bytes.
  void ReadBinaryFixed(std::string_view name, uint8_t* buffer, const uint8_t* def, size_t n);

  void WriteIntegerIfNotDefault(std::string_view name, int32_t value, int32_t def);
  void WriteIntegerIfNotZero(std::string_view name, int32_t value);
  // Packs the bytes (first lowest) into one integer, written when it differs from the default.
  void WritePackedBytes(std::string_view name, std::initializer_list<uint8_t> bytes, int32_t def);
  void WriteWideString(std::string_view name, std::u16string_view text);
  void WriteStringIfNotDefault(std::string_view name, std::string_view value, std::string_view def);
  void WriteWideStringIfNotDefault(std::string_view name, std::u16string_view value, std::u16string_view def);
  void WriteStringIfNotEmpty(std::string_view name, std::string_view value);
  void WriteWideStringIfNotEmpty(std::string_view name, std::u16string_view value);
  // Writes the path in its abbreviated form; an empty path is not written.
  void WritePath(std::string_view name, const std::filesystem::path& path);
  void WriteBinary(std::string_view name, const uint8_t* data, size_t n);

 private:
  std::vector<size_t> m_pathStack;
};

// 8-bit settings text as UTF-16: UTF-8 in settings of version 4.2 or later, the ANSI code page
// in older ones.
std::u16string DecodeSettingsText(std::string_view text);

// Lower-case hex digits, high nibble first.
std::string EncodeHex(const uint8_t* data, size_t n);
// Decodes pairs of hex digits of either case into `out` (at most `capacity` bytes); stops at
// the first pair that does not begin with a hex digit. Returns the number of bytes decoded.
size_t DecodeHex(std::string_view text, uint8_t* out, size_t capacity);

// Sets SettingsVersion and StoredLastRunVer from "LastRunVer" of "General", or of "Internal"
// when that one is 0.
void LoadSettingsVersion(TSettingsStorage& store);
