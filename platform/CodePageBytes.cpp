/*
 * Finds the byte for a character by looking it up in a table made by decoding the page's upper 128
 * bytes. A table is built at the first request for its page and kept for the program's life.
 */
#include "platform/CodePageBytes.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/CodePage.h"

namespace platform {

namespace {

using TReverseTable = std::unordered_map<char16_t, uint8_t>;

// Built from the page's own decoding, so only exact round trips count.
TReverseTable BuildReverseTable(int codePage) {
  std::string bytes;
  for (int b = 0x80; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  const std::u16string decoded = DecodeCodePage(bytes, codePage);
  TReverseTable table;
  // Position i stands for byte 0x80 + i, which holds only when each byte gave one unit. Otherwise
  // the table stays empty and just ASCII can be encoded.
  if (decoded.size() != bytes.size()) return table;
  // In page 1252 the euro sign is at position 0, so it maps to 0x80. If two bytes decode alike,
  // emplace keeps the lower.
  for (size_t i = 0; i < decoded.size(); ++i)
    if (decoded[i] != u'\uFFFD') table.emplace(decoded[i], static_cast<uint8_t>(0x80 + i));
  return table;
}

const TReverseTable& ReverseTable(int codePage) {
  static std::mutex lock;
  static std::map<int, TReverseTable> tables;
  std::lock_guard guard(lock);
  auto it = tables.find(codePage);
  if (it == tables.end()) it = tables.emplace(codePage, BuildReverseTable(codePage)).first;
  // The reference is used after the lock is released; this works because map entries do not move
  // when others are added and none is erased or changed.
  return it->second;
}

}  // namespace

std::optional<uint8_t> EncodeCharToByte(char16_t c, int codePage) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  const TReverseTable& table = ReverseTable(codePage);
  const auto it = table.find(c);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
