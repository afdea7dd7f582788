#pragma once
// The per-user data file "qel.dat": tagged records of values that must be known before the
// settings are opened (the user folder, the interface scale) or survive a new settings file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/Memory.h"

constexpr const char* kSystemDataFileName = "qel.dat";

// Record tags.
constexpr int kSysDataLastSave = 1;             // 8-byte double: local date-time of the last save
constexpr int kSysDataUserFolder = 6;           // UTF-8 path; empty for the default user folder
constexpr int kSysDataRequestedUserFolder = 7;  // UTF-8 path the user asked for, moved to at the next start
constexpr int kSysDataInterfaceScale = 8;       // decimal percent

// The records: [32-bit tag][32-bit length][data], in the order of their writing.
class TSysData : public TMemory {
 public:
  explicit TSysData(std::filesystem::path fileName) : m_fileName(std::move(fileName)) {}

  const std::filesystem::path& FileName() const { return m_fileName; }
  // Reads the file; a missing or unreadable file gives no records. Drops a damaged tail.
  void Load();
  // Cuts the data after the last record that fits.
  void TrimDamagedTail();
  // The data of the first record whose tag's low byte matches; empty when none.
  std::string GetEntry(int tag) const;
  // Overwrites a record of the same length in place; otherwise the record moves to the end.
  void SetEntry(int tag, std::string_view data);
  // Record 1 as a date-time; 0 when it does not hold exactly 8 bytes.
  TDateTime GetLastSaveTime() const;
  // Stamps record 1 and writes the file beside the old one, renaming it over it; a failure
  // keeps the old file and is reported once per run. False when the file was not written.
  [[nodiscard]] bool Save();

 private:
  // Offset of the record, or -1.
  int32_t FindRecord(int tag) const;

  std::filesystem::path m_fileName;
};

// The program-wide per-user data, made by LoadSystemData at start-up.
TSysData& SystemData();
// Loads the file into SystemData and sets InterfaceScale from record 8 (100 unless 100 to 150).
void LoadSystemData(const std::filesystem::path& fileName);
