#pragma once
// Settings kept in an ini file. A store either reads (the whole file is parsed when it is made)
// or writes (the whole file is written by Save or when it is destroyed); never both.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/SettingsStorage.h"

enum class TIniFileMode { Read, Write };
// How a file without a UTF-8 byte-order mark is taken: converted from the system ANSI code page,
// or kept as stored (old settings files; their texts are decoded by the settings version).
enum class TIniFileBytes { FromAnsiCodePage, AsStored };

// One section of a file that was read: value names (case-sensitive) and their texts.
class TIniFileGroup {
 public:
  void Add(std::string name, std::string value);
  // The value of a name, or nullptr.
  const std::string* Find(std::string_view name) const;
  // Every name and value, in file order.
  std::vector<std::pair<std::string, std::string>> Entries() const;

 private:
  std::map<std::string, size_t, std::less<>> m_names;  // name -> index into m_values
  std::vector<std::string> m_values;                   // in file order
};

class TIniFile : public TSettingsStorage {
 public:
  TIniFile(std::filesystem::path fileName, TIniFileMode mode, TIniFileBytes bytes = TIniFileBytes::FromAnsiCodePage);
  // A writer that was not saved yet saves now.
  ~TIniFile() override;

  bool SectionExists(std::string_view name) override;
  void OpenSection(std::string_view name) override;
  bool ReadBool(std::string_view name, bool def) override;
  int32_t ReadIntegerInRange(std::string_view name, int32_t minimum, int32_t maximum, int32_t def) override;
  std::string ReadString(std::string_view name, std::string_view def) override;
  void WriteBool(std::string_view name, bool value) override;
  void WriteInteger(std::string_view name, int32_t value) override;
  void WriteString(std::string_view name, std::string_view value) override;

  // The sections a reader found (full names, below no root), and one of them; null when missing.
  std::vector<std::string> SectionNames() const;
  const TIniFileGroup* FindSection(std::string_view fullName) const;

  // Writes the file beside the old one and renames it over it, so a failure keeps the old
  // settings; a failure is reported once per file and run. False when the file was not written.
  [[nodiscard]] bool Save();
  // The text a writer has collected so far.
  const std::string& OutputText() const { return m_output; }

 private:
  void Parse(std::string_view text);

  std::filesystem::path m_fileName;
  TIniFileMode m_mode;
  bool m_saved = false;
  const TIniFileGroup* m_current = nullptr;
  std::map<std::string, TIniFileGroup, std::less<>> m_sections;
  std::string m_output;
  size_t m_lastHeaderStart = std::string::npos;  // the last header while no value followed it
};
