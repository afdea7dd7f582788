#pragma once
// A file-backed stand-in for the system registry: keys of case-insensitive names holding typed
// values, one file per user and one for the machine. Old settings, sound keys and install data
// live here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class TRegistryHive { CurrentUser, LocalMachine };
enum class TRegValueType { DWord, String };

struct TRegValue {
  TRegValueType type = TRegValueType::String;
  uint32_t dword = 0;
  std::string text;  // UTF-8
};

// The file of a hive: $XDG_CONFIG_HOME/corvanta/registry.reg for the user,
// corvanta/registry.reg in the first $XDG_CONFIG_DIRS folder (/etc/xdg) for the machine, unless
// another was set.
std::filesystem::path RegistryHivePath(TRegistryHive hive);
// Points a hive at another file (tests, portable installations); an empty path restores the default.
void SetRegistryHivePath(TRegistryHive hive, const std::filesystem::path& path);

// One hive, read whole when made; changes reach the file through Save.
class TRegistryFile {
 public:
  // Loads the hive's file; a missing or unreadable file gives an empty hive.
  explicit TRegistryFile(TRegistryHive hive);

  // Key paths are backslash-separated ("Software\\Corvanta\\Edit"); leading and trailing
  // backslashes do not count, names compare without regard to case.
  bool KeyExists(std::string_view key) const;
  void CreateKey(std::string_view key);
  // Deletes the key, its values and all keys below it.
  void DeleteKey(std::string_view key);
  // The value of a name ("" is the key's default value); none when key or value are missing.
  std::optional<TRegValue> ReadValue(std::string_view key, std::string_view name) const;
  // Writing creates the key when missing.
  void WriteDWord(std::string_view key, std::string_view name, uint32_t value);
  void WriteString(std::string_view key, std::string_view name, std::string_view value);
  void DeleteValue(std::string_view key, std::string_view name);

  // Writes the hive atomically; false when it could not be written (the old file stays).
  [[nodiscard]] bool Save() const;

 private:
  struct TKey {
    std::string name;                                         // as first written
    std::map<std::string, std::pair<std::string, TRegValue>> values;  // folded name -> (name, value)
  };
  TKey* FindKey(std::string_view key);
  const TKey* FindKey(std::string_view key) const;
  TKey& MakeKey(std::string_view key);
  void Parse(std::string_view text);

  TRegistryHive m_hive;
  std::map<std::string, TKey> m_keys;  // folded key path -> key
};

}  // namespace platform
