/*
 * Keeps paths with a block of bytes for each, sorted by path, and turns the list into hex text for
 * a settings value and back. Encode drops outdated records, shortens each path by what it shares
 * with the one before, compresses the bytes and writes them as hex; Decode undoes these steps in
 * reverse. Both must agree on the byte layout, so a change to one needs the same change in the
 * other and affects values already stored.
 */
#include "shell/PathRecords.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "base/AbbreviatedPaths.h"
#include "base/DateTime.h"
#include "base/SettingsStorage.h"
#include "base/WordLists.h"
#include "platform/Utf.h"

namespace {

// Bytes 8 to 11 of such a record hold the day number by which Encode judges its age.
constexpr size_t kWritingDataRecordSize = 12;
// A settings value never holds more; a larger stream is damaged.
constexpr size_t kMaxDecodedBytes = 16 * 1024 * 1024;
// Front coding: a first byte of kFirstPrefixCode + n stands for n characters of the path before.
constexpr uint8_t kFirstPrefixCode = 13;
// The code takes one byte itself, so sharing a single character would save nothing. The longest
// prefix gives 13 + 18 = 31, the last value below the space, which keeps codes apart from
// printable first characters.
constexpr size_t kMinSharedPrefix = 2;
constexpr size_t kMaxSharedPrefix = 18;

// Lowest byte first: 34 12 read with a count of 2 gives 0x1234. The caller must have checked that
// count bytes are there.
uint32_t ReadLe(const std::vector<uint8_t>& bytes, size_t pos, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[pos + static_cast<size_t>(i)];
  return value;
}

void AppendLe(std::vector<uint8_t>& out, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool Less(const TPathRecord& a, const TPathRecord& b) { return a.path < b.path; }

}  // namespace

// The match is exact, including case. The pointer leads into the list and holds only until the
// list changes.
const TPathRecord* TPathRecords::Find(std::u16string_view path) const {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const TPathRecord& r) { return r.path == path; });
  return it == m_entries.end() ? nullptr : &*it;
}

TPathRecord& TPathRecords::Set(std::u16string_view path, std::vector<uint8_t> data) {
  // Shorter data is filled up with zeros and longer data cut, so that each record has the fixed
  // size.
  if (m_kind == TPathRecordKind::WritingData) data.resize(kWritingDataRecordSize);
  for (TPathRecord& record : m_entries) {
    if (record.path != path) continue;
    record.data = std::move(data);
    return record;
  }
  TPathRecord added{std::u16string(path), std::move(data)};
  // Inserting in order keeps similar paths next to each other, which is what makes the shared
  // prefixes in Encode long.
  const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), added, Less);
  return *m_entries.insert(at, std::move(added));
}

bool TPathRecords::Remove(std::u16string_view path) {
  return std::erase_if(m_entries, [&](const TPathRecord& r) { return r.path == path; }) > 0;
}

void TPathRecords::Decode(std::string_view hexText) {
  // The old list goes first and the new one is built aside, so damaged text leaves an empty list
  // and never half of one.
  m_entries.clear();
  if (hexText.empty()) return;
  std::vector<uint8_t> packed(hexText.size() / 2);
  packed.resize(DecodeHex(hexText, packed.data(), packed.size()));
  const std::optional<std::string> inflated = InflateZlibStream(packed, kMaxDecodedBytes);
  if (!inflated) return;
  // Copied to unsigned bytes, because a length above 127 could turn negative as a char.
  const std::vector<uint8_t> bytes(inflated->begin(), inflated->end());
  size_t pos = 0;
  size_t recordSize = 0;
  if (m_kind == TPathRecordKind::WritingData) {
    if (bytes.size() < 2) return;
    recordSize = ReadLe(bytes, 0, 2);
    pos = 2;
  }
  std::vector<TPathRecord> entries;
  std::string previous;
  while (pos < bytes.size()) {
    const size_t length = bytes[pos++];
    if (length > bytes.size() - pos) return;  // damaged: the whole list goes
    std::string path(reinterpret_cast<const char*>(&bytes[pos]), length);
    pos += length;
    if (!path.empty() && static_cast<uint8_t>(path[0]) > kFirstPrefixCode && static_cast<uint8_t>(path[0]) < 32) {
      // After "C:\docs\a.rtf", a first byte of 21 means 21 - 13 = 8 shared characters, so 21
      // followed by "b.rtf" becomes "C:\docs\b.rtf".
      const size_t shared = static_cast<uint8_t>(path[0]) - kFirstPrefixCode;
      if (shared > previous.size()) return;
      path = previous.substr(0, shared) + path.substr(1);
    }
    // Taken before the path is expanded, since Encode compares the abbreviated forms.
    previous = path;
    std::vector<uint8_t> data;
    if (m_kind == TPathRecordKind::WritingData) {
      if (recordSize > bytes.size() - pos) return;
      // The stream names its own record size. With 16, the first 12 bytes are kept and pos still
      // moves on by 16; with 8, the last four bytes become zeros.
      data.assign(bytes.begin() + static_cast<ptrdiff_t>(pos),
                  bytes.begin() + static_cast<ptrdiff_t>(pos + std::min(recordSize, kWritingDataRecordSize)));
      data.resize(kWritingDataRecordSize);
      pos += recordSize;
    } else {
      if (bytes.size() - pos < 4) return;
      const size_t dataLength = ReadLe(bytes, pos, 4);
      pos += 4;
      if (dataLength > bytes.size() - pos) return;
      data.assign(bytes.begin() + static_cast<ptrdiff_t>(pos), bytes.begin() + static_cast<ptrdiff_t>(pos + dataLength));
      pos += dataLength;
    }
    const std::u16string text = DecodeSettingsText(path);
    std::u16string expanded = text == kZoridaVuroRecordName ? text : ExpandAbbreviatedPath(text).u16string();
    entries.push_back({std::move(expanded), std::move(data)});
  }
  // Expanding can change the order the abbreviated paths were stored in.
  std::stable_sort(entries.begin(), entries.end(), Less);
  m_entries = std::move(entries);
}

std::string TPathRecords::Encode(int32_t today) {
  // This removes the records from the list itself, not just from the text. Age is tested before
  // the special name, so that record can expire too; a path whose existence cannot be determined
  // is dropped like a missing one.
  std::erase_if(m_entries, [&](const TPathRecord& record) {
    if (m_kind == TPathRecordKind::WritingData && record.data.size() >= kWritingDataRecordSize) {
      const int32_t day = static_cast<int32_t>(ReadLe(record.data, 8, 4));
      if (today - day >= kWritingDataKeepDays) return true;
    }
    if (record.path == kZoridaVuroRecordName) return false;
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::path(record.path), error);
  });
  if (m_entries.empty()) return {};
  std::vector<uint8_t> bytes;
  if (m_kind == TPathRecordKind::WritingData) AppendLe(bytes, kWritingDataRecordSize, 2);
  std::string previous;
  for (const TPathRecord& record : m_entries) {
    const std::string abbreviated = platform::Utf16ToUtf8(
        record.path == kZoridaVuroRecordName ? record.path : AbbreviatePath(std::filesystem::path(record.path)));
    size_t shared = 0;
    while (shared < abbreviated.size() && shared < previous.size() && abbreviated[shared] == previous[shared]) ++shared;
    // The count is in UTF-8 bytes and may end inside a character; Decode joins the bytes before
    // converting them, so nothing is lost. With 20 shared bytes, 18 go into the code and two are
    // written out.
    shared = std::min(shared, kMaxSharedPrefix);
    std::string stored = abbreviated;
    if (shared >= kMinSharedPrefix) {
      stored = std::string(1, static_cast<char>(kFirstPrefixCode + shared)) + abbreviated.substr(shared);
    }
    // The limit applies to the shortened form: a path of 265 bytes that shares 18 takes 1 + 247 =
    // 248 and still fits.
    if (stored.size() > 255) continue;  // a length byte cannot say more
    // Set only for a path that is written; Decode never sees a skipped one and could not build on
    // it.
    previous = abbreviated;
    bytes.push_back(static_cast<uint8_t>(stored.size()));
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    if (m_kind == TPathRecordKind::WritingData) {
      std::vector<uint8_t> data = record.data;
      data.resize(kWritingDataRecordSize);
      bytes.insert(bytes.end(), data.begin(), data.end());
    } else {
      AppendLe(bytes, static_cast<uint32_t>(record.data.size()), 4);
      bytes.insert(bytes.end(), record.data.begin(), record.data.end());
    }
  }
  // The buffer has room for the worst case; compress2 then sets packedSize to the bytes really
  // used, and only those become hex.
  uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  return EncodeHex(packed.data(), packedSize);
}

int32_t TodayDayNumber() {
  // Day 0 is 1899-12-30 itself, so 1900-01-01 gives 2.
  const TDateParts parts = DecodeDateTime(Now());
  // Days since 1899-12-30, the program's day numbers.
  return static_cast<int32_t>(DaysFromCivil(parts.year, parts.month, parts.day) - DaysFromCivil(1899, 12, 30));
}
