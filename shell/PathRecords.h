#pragma once
// The path records of "General": "EbookMeta" (an eBook's metadata per document) and
// "WritingData" (editing statistics per document), kept as hex text of a zlib stream with the
// paths front-coded against the one before.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class TPathRecordKind { EbookMeta, WritingData };

// The entry that stands for the Zorida Vuro; kept even though no file has its name.
constexpr std::u16string_view kZoridaVuroRecordName = u"Zorida Vuro";
// "WritingData" entries whose day (the record's third 32-bit word) is this many days old go.
constexpr int32_t kWritingDataKeepDays = 181;

struct TPathRecord {
  std::u16string path;
  std::vector<uint8_t> data;  // "WritingData": 12 bytes
};

class TPathRecords {
 public:
  explicit TPathRecords(TPathRecordKind kind) : m_kind(kind) {}

  TPathRecordKind Kind() const { return m_kind; }
  // Sorted by path.
  const std::vector<TPathRecord>& Entries() const { return m_entries; }
  // The record of the path, or null.
  const TPathRecord* Find(std::u16string_view path) const;
  TPathRecord& Set(std::u16string_view path, std::vector<uint8_t> data);
  // Drops the path's record; false when there was none.
  bool Remove(std::u16string_view path);
  void Clear() { m_entries.clear(); }

  // Reads the stored hex text; a damaged value empties the list.
  void Decode(std::string_view hexText);
  // Drops entries whose file is gone (and, for "WritingData", that are too old on the day given)
  // and returns the hex text to store; empty when nothing is left.
  std::string Encode(int32_t today);

 private:
  TPathRecordKind m_kind;
  std::vector<TPathRecord> m_entries;
};

// The day number of today, the one "WritingData" records carry.
int32_t TodayDayNumber();
