/*
 * Keeps clipboard items in memory and plays both sides of the platform clipboard, so what one side
 * puts is found by the other under its MIME type. While an installer object lives, the platform's
 * source and target both point at the same clipboard, and its end brings back the previous pair.
 * Tests may also fill or inspect the items directly.
 */
#pragma once
// The clipboard of a test: what a copy put there is what a paste reads.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"

namespace testsupport {

class TTestClipboard final : public platform::TClipboardSource, public platform::TClipboardTarget {
 public:
  bool Open(int) override { return opens; }
  void Close() override {}
  bool HasText() const override { return Find(platform::kMimeUnicodeText) != nullptr; }
  bool HasRtf() const override { return Find(platform::kMimeRtf) != nullptr; }
  bool HasHtml() const override { return false; }
  bool HasImage() const override { return false; }
  bool HasFiles() const override { return false; }
  // Each byte becomes one UTF-16 unit without decoding: the bytes 41 42 read as "AB". Without a
  // text item the result is empty.
  std::u16string Text() const override {
    const platform::TClipboardItem* item = Find(platform::kMimeUnicodeText);
    return item ? std::u16string(item->bytes.begin(), item->bytes.end()) : std::u16string();
  }
  std::vector<uint8_t> Rtf() const override { return Data(platform::kMimeRtf); }
  std::vector<uint8_t> Html() const override { return {}; }
  std::optional<platform::TBitmap> Image() const override { return std::nullopt; }
  std::vector<std::filesystem::path> Files() const override { return {}; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }
  std::vector<std::string> Formats() const override {
    std::vector<std::string> formats;
    for (const platform::TClipboardItem& item : items)
      if (item.mime != platform::kMimeHtml) formats.push_back(item.mime);
    return formats;
  }
  std::vector<uint8_t> Data(std::string_view mime) const override {
    const platform::TClipboardItem* item = Find(mime);
    return item ? item->bytes : std::vector<uint8_t>{};
  }
  // Replaces the whole contents, so formats of an earlier copy don't linger beside the new ones.
  void Put(const std::vector<platform::TClipboardItem>& put) override { items = put; }
  void Empty() override { items.clear(); }
  bool OwnsClipboard() const override { return true; }

  std::vector<platform::TClipboardItem> items;
  // Set to false to make Open() fail; the other methods don't look at it.
  bool opens = true;

 private:
  // The first item of the type wins, and null means there is none. The pointer leads into items,
  // so it holds only until the next Put() or Empty().
  const platform::TClipboardItem* Find(std::string_view mime) const {
    for (const platform::TClipboardItem& item : items)
      if (item.mime == mime) return &item;
    return nullptr;
  }
};

// Installs the clipboard for the scope.
class TInstalledTestClipboard {
 public:
  // The clipboard member is declared before the two pointers and so is already constructed when
  // its address is handed out here.
  TInstalledTestClipboard()
      : m_previousSource(platform::SetClipboardSource(&clipboard)), m_previousTarget(platform::SetClipboardTarget(&clipboard)) {}
  // This body runs before the members are destroyed, so the platform lets go of the clipboard
  // while it still exists. Nested installers must end in reverse order for the right pair to come
  // back.
  ~TInstalledTestClipboard() {
    platform::SetClipboardSource(m_previousSource);
    platform::SetClipboardTarget(m_previousTarget);
  }
  TInstalledTestClipboard(const TInstalledTestClipboard&) = delete;
  TInstalledTestClipboard& operator=(const TInstalledTestClipboard&) = delete;

  TTestClipboard clipboard;

 private:
  platform::TClipboardSource* m_previousSource;
  platform::TClipboardTarget* m_previousTarget;
};

}  // namespace testsupport
