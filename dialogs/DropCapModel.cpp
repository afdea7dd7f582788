/*
 * Keeps the settings as the raw eight-byte record and interprets the bytes only when they are
 * read, so the four it does not know come back unchanged. Text is decoded into a record, the model
 * edits its own copy of one in place, and the result can be encoded as text again. Values that are
 * set are forced into range, while a mixed value lasts until it is set.
 */
#include "dialogs/DropCapModel.h"

#include <algorithm>

namespace {

constexpr TDropCapRecordBytes kDefaultRecord{1, 3, 0, 0, 0, 0, 0, 0};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool InRange(uint8_t value, int low, int high) { return value == kDropCapMixedByte || (value >= low && value <= high); }

}  // namespace

std::string DropCapRecordText(const TDropCapRecordBytes& record) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const uint8_t b : record) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xF]);
  }
  return text;
}

TDropCapRecordBytes DropCapRecordFromText(std::string_view text) {
  if (text.size() != 2 * kDefaultRecord.size()) return kDefaultRecord;
  TDropCapRecordBytes record{};
  for (size_t i = 0; i < record.size(); ++i) {
    const int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return kDefaultRecord;
    record[i] = static_cast<uint8_t>(high << 4 | low);
  }
  // The distance is not checked here, so a record may carry a negative one.
  if (!InRange(record[0], 0, 2) || !InRange(record[1], 1, kMaxDropCapLines)) return kDefaultRecord;
  return record;
}

TDropCapModel::TDropCapModel(const TDropCapRecordBytes& record, const std::u16string& fontName,
                             std::vector<std::u16string> fonts)
    : m_record(record) {
  m_entries.push_back(u"(current font)");
  m_entries.insert(m_entries.end(), fonts.begin(), fonts.end());
  if (fontName.empty()) return;
  // Starts after entry 0, so an installed font of that same name is not taken for it.
  const auto found = std::find(m_entries.begin() + 1, m_entries.end(), fontName);
  if (found != m_entries.end()) m_fontIndex = static_cast<int>(found - m_entries.begin());
}

std::optional<int32_t> TDropCapModel::Lines() const {
  if (m_record[1] == kDropCapMixedByte) return std::nullopt;
  return m_record[1];
}

void TDropCapModel::SetLines(int32_t lines) { m_record[1] = static_cast<uint8_t>(std::clamp(lines, 1, kMaxDropCapLines)); }

std::optional<int32_t> TDropCapModel::Distance() const {
  const uint16_t raw = static_cast<uint16_t>(m_record[2] | m_record[3] << 8);
  if (raw == kDropCapMixedDistance) return std::nullopt;
  // Sign-extends: the bytes FF FF read as -1, not 65535.
  return static_cast<int16_t>(raw);
}

void TDropCapModel::SetDistance(int32_t twips) {
  // The limit 31680 is 0x7BC0, stored as C0 7B, so a distance set here never becomes negative or
  // the mixed mark 0x8000.
  const uint16_t raw = static_cast<uint16_t>(std::clamp(twips, 0, kMaxDropCapDistance));
  m_record[2] = static_cast<uint8_t>(raw);
  m_record[3] = static_cast<uint8_t>(raw >> 8);
}

void TDropCapModel::SetFontIndex(int index) {
  if (index >= 0 && index < static_cast<int>(m_entries.size())) m_fontIndex = index;
}

std::u16string TDropCapModel::FontName() const { return m_fontIndex == 0 ? std::u16string() : m_entries[m_fontIndex]; }
