/*
 * Put fills a public list that RtfPut and Has search, while the paste-side queries answer from
 * constants, so pasting code finds nothing even right after a copy.
 */
#pragma once
// A clipboard for tests that keeps what a copy puts on it and offers nothing to paste.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Clipboard.h"

// Keeps what a copy puts on the clipboard.
class TKeptClipboard final : public platform::TClipboardSource, public platform::TClipboardTarget {
 public:
  // Succeeds whatever the argument, and no open state is kept, so a Put outside Open and Close
  // goes unnoticed.
  bool Open(int) override { return true; }
  void Close() override {}
  bool HasText() const override { return false; }
  bool HasRtf() const override { return false; }
  bool HasHtml() const override { return false; }
  bool HasImage() const override { return false; }
  bool HasFiles() const override { return false; }
  std::u16string Text() const override { return {}; }
  std::vector<uint8_t> Rtf() const override { return {}; }
  std::vector<uint8_t> Html() const override { return {}; }
  std::optional<platform::TBitmap> Image() const override { return std::nullopt; }
  std::vector<std::filesystem::path> Files() const override { return {}; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }
  // Replaces the whole list: after two copies only the second one's items remain.
  void Put(const std::vector<platform::TClipboardItem>& put) override { items = put; }
  void Empty() override { items.clear(); }
  // Holds even before the first Put and after Empty.
  bool OwnsClipboard() const override { return true; }
  // The first RTF item wins; an empty result means no such item or one without bytes, which Has
  // can tell apart.
  std::string RtfPut() const {
    for (const platform::TClipboardItem& item : items)
      if (item.mime == platform::kMimeRtf) return std::string(item.bytes.begin(), item.bytes.end());
    return {};
  }
  bool Has(const std::string& mime) const {
    for (const platform::TClipboardItem& item : items)
      if (item.mime == mime) return true;
    return false;
  }
  std::vector<platform::TClipboardItem> items;
};
