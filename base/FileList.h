#pragma once
// A list of recently used files or folders, most recent first, kept in a settings section. A
// locked list takes no new entries and is not trimmed.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "base/SettingsStorage.h"

enum class TFileListKind : uint8_t { Files = 0, Folders = 1 };

class TFileList {
 public:
  explicit TFileList(TFileListKind kind) : m_kind(kind) {}

  TFileListKind Kind() const { return m_kind; }
  bool Locked() const { return m_locked; }
  void SetLocked(bool locked) { m_locked = locked; }
  const std::vector<std::filesystem::path>& Entries() const { return m_entries; }
  // Replaces the entries, locked or not: the user edits the list itself.
  void SetEntries(std::vector<std::filesystem::path> entries) { m_entries = std::move(entries); }

  // Reads the entries of the section ("1", "2", ...; old settings: "Count" and "A", "B", ...);
  // a folder list also reads "Locked".
  void Load(std::string_view section, TSettingsStorage& store);
  void Save(std::string_view section, TSettingsStorage& store) const;
  // Puts the path at the top; an entry equal to it without regard to case goes. Nothing when locked.
  void AddToTop(const std::filesystem::path& path);
  // Cuts the list to `length` entries (-1: the configured length), first dropping missing
  // entries when the options ask for it. Nothing when locked. True when the count changed.
  bool Trim(int length = -1);
  // Drops the entry equal to the path without regard to case; true when there was one.
  bool Remove(const std::filesystem::path& path);
  // Drops files that do not exist and folders that do not exist unless on removable media.
  bool RemoveMissing();

 private:
  TFileListKind m_kind;
  bool m_locked = false;
  std::vector<std::filesystem::path> m_entries;
};
