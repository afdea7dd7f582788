#pragma once
// The clipboard history: earlier clipboard contents kept in files of the private temporary
// folder, newest first, which the Paste button's drop-down offers again. Each item keeps the
// bytes of the format a paste would take (PNG for pictures) and a caption made from its text.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/ClipboardManager.h"

// Bit of "Edit" "Flags": a clipboard history is kept.
constexpr uint32_t kEditFlagClipHistory = 0x800;

class TClipHistoryItem {
 public:
  // The open manager's paste format (or its fallback) captured; null when nothing could be.
  // nameCounter numbers the captions of items without text.
  static std::unique_ptr<TClipHistoryItem> Capture(const TClipboardManager& manager, int32_t& nameCounter);
  ~TClipHistoryItem();  // deletes the data file
  TClipHistoryItem(const TClipHistoryItem&) = delete;
  TClipHistoryItem& operator=(const TClipHistoryItem&) = delete;

  TClipboardFormat Format() const { return m_format; }
  const std::u16string& Caption() const { return m_caption; }
  const std::filesystem::path& DataFile() const { return m_dataFile; }
  const std::string& SourceUrl() const { return m_sourceUrl; }
  // The kept bytes; text (UTF-16) ends at its first zero character.
  std::vector<uint8_t> LoadData() const;

 private:
  TClipHistoryItem() = default;
  std::filesystem::path m_dataFile;
  TClipboardFormat m_format = TClipboardFormat::UnicodeText;
  std::u16string m_caption;
  std::string m_sourceUrl;
};

// The caption of a capture: its text's first line (at most 75 characters, "..." when the text
// is longer) in double quotes; empty when the text gives none.
std::u16string ClipHistoryCaption(std::u16string_view text);

class TClipHistory {
 public:
  // A capture of the open manager's content at the head, when the history keeps any (limit > 0)
  // and the Zorida Vuro is not collecting; the oldest beyond the limit drops out.
  void AddHistoryItem(const TClipboardManager& manager, int32_t limit, bool zoridaVuroCollects);
  // The options changed: cut to the limit, or emptied when no history is kept.
  void Apply(int32_t limit, bool kept);
  void Clear() { m_items.clear(); }

  size_t Count() const { return m_items.size(); }
  const TClipHistoryItem& Item(size_t index) const { return *m_items.at(index); }
  std::vector<std::u16string> Captions() const;
  // Pastes the item through paste (which runs the Paste command while the item stands in for
  // the clipboard), then moves it to the head. False when there is no such item or paste failed.
  bool PasteHistoryItem(size_t index, const std::function<bool()>& paste);

 private:
  std::vector<std::unique_ptr<TClipHistoryItem>> m_items;
  int32_t m_nameCounter = 0;
};

// The program's history, emptied (its files deleted) at exit.
TClipHistory& ClipHistory();
