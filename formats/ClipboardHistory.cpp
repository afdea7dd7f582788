/*
 * Keeps earlier clipboard contents as files and lets a paste command read one of them as if it
 * were on the clipboard. Capture takes the bytes of the paste format from the manager, writes them
 * to a temporary file and builds a caption; the item owns that file and deletes it when destroyed.
 * The list holds the newest item first and is cut from its end. For a paste, the item's bytes are
 * loaded into a substitute clipboard source that is installed just while the callback runs.
 */
#include "formats/ClipboardHistory.h"

#include <algorithm>
#include <system_error>

#include "base/Files.h"
#include "base/TempFiles.h"
#include "platform/Clipboard.h"
#include "platform/FileIo.h"
#include "platform/PngCodec.h"
#include "platform/Utf.h"

namespace {

constexpr size_t kCaptionCharacters = 75;
// The decoder's limit for kept pictures: 2^26 is 67,108,864 pixels, for example 8192 by 8192.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

// Joins byte pairs, low byte first, up to the first zero unit; an odd last byte is ignored. The
// bytes 41 00 42 00 00 00 give "AB".
std::u16string TextOf(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

// The item stands in for the clipboard while it is pasted: it offers its one format.
class TClipHistorySource : public platform::TClipboardSource {
 public:
  // The bytes are read once, here, so the source no longer needs the item or its file afterwards.
  // An unreadable file leaves m_data empty.
  explicit TClipHistorySource(const TClipHistoryItem& item) : m_format(item.Format()), m_data(item.LoadData()) {}
  bool Open(int) override { return true; }
  void Close() override {}
  bool HasText() const override { return m_format == TClipboardFormat::UnicodeText; }
  bool HasRtf() const override { return m_format == TClipboardFormat::Rtf; }
  bool HasHtml() const override { return m_format == TClipboardFormat::Html; }
  bool HasImage() const override { return m_format == TClipboardFormat::Picture; }
  bool HasFiles() const override { return false; }
  std::u16string Text() const override { return HasText() ? TextOf(m_data) : std::u16string(); }
  std::vector<uint8_t> Rtf() const override { return HasRtf() ? m_data : std::vector<uint8_t>(); }
  std::vector<uint8_t> Html() const override { return HasHtml() ? m_data : std::vector<uint8_t>(); }
  // A picture that cannot be decoded is reported like a missing one.
  std::optional<platform::TBitmap> Image() const override {
    platform::TBitmap bitmap;
    if (!HasImage() || platform::DecodePng(m_data, {.maxPixels = kMaxPixels}, bitmap) != platform::TDecodeStatus::Ok) return std::nullopt;
    return bitmap;
  }
  std::vector<std::filesystem::path> Files() const override { return {}; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }

 private:
  TClipboardFormat m_format;
  std::vector<uint8_t> m_data;
};

// Puts the source in place of the clipboard for as long as it lives.
class TClipboardStandIn {
 public:
  // Remembers the source that was active, and the destructor puts it back even when the paste
  // throws. The given source must outlive this object.
  explicit TClipboardStandIn(platform::TClipboardSource& source) : m_previous(platform::SetClipboardSource(&source)) {}
  ~TClipboardStandIn() { platform::SetClipboardSource(m_previous); }
  TClipboardStandIn(const TClipboardStandIn&) = delete;
  TClipboardStandIn& operator=(const TClipboardStandIn&) = delete;

 private:
  platform::TClipboardSource* m_previous;
};

}  // namespace

// The length limit comes first, so leading blanks count towards the 75 characters. They are
// dropped before the line is cut, which also skips empty lines at the start: a line break followed
// by " Hello " and a second line gives "Hello" in quotes.
std::u16string ClipHistoryCaption(std::u16string_view text) {
  std::u16string_view caption = text.substr(0, std::min(text.size(), kCaptionCharacters));
  while (!caption.empty() && caption.front() <= u' ') caption.remove_prefix(1);
  caption = caption.substr(0, std::min(caption.find(u'\r'), caption.size()));
  if (caption.find(u'\r') == std::u16string_view::npos) caption = caption.substr(0, std::min(caption.find(u'\n'), caption.size()));
  while (!caption.empty() && caption.back() <= u' ') caption.remove_suffix(1);
  if (caption.empty()) return {};
  // The clipboard's text block holds a terminating zero: more than 151 bytes is more than 75.
  const bool cut = (text.size() + 1) * 2 > 151;
  return u"\"" + std::u16string(caption) + (cut ? u"..." : u"") + u"\"";
}

std::unique_ptr<TClipHistoryItem> TClipHistoryItem::Capture(const TClipboardManager& manager, int32_t& nameCounter) {
  TClipboardFormat format = manager.GetPasteFormat();
  // The format is passed by reference: when a fallback supplies the bytes it is changed to match,
  // so m_format describes what the file really holds.
  const std::vector<uint8_t> data = manager.GetFormatDataOrFallback(format);
  if (data.empty()) return nullptr;
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<TClipHistoryItem> item(new TClipHistoryItem);
  item->m_format = format;
  // The name is stored in the item before the write, so a failure on the way still leaves the
  // destructor a file to remove.
  item->m_dataFile = MakeTempFileName(".tmp");
  if (item->m_dataFile.empty()) return nullptr;
  try {
    platform::WriteFileAtomically(item->m_dataFile, data.data(), data.size());
  } catch (const std::exception&) {
    return nullptr;  // the item's destructor removes what was made
  }
  // The caption comes from the plain text even when the kept bytes are RTF or HTML.
  if (manager.HasFormat(TClipboardFormat::UnicodeText))
    item->m_caption = ClipHistoryCaption(TextOf(manager.GetFormatData(TClipboardFormat::UnicodeText)));
  if (item->m_caption.empty()) {
    // The counter moves only for items without a text caption. With it at 2, the next such item
    // becomes "Clip 3", followed by " (picture)" if a picture is offered in any form.
    const bool picture = format == TClipboardFormat::Picture || manager.HasFormat(TClipboardFormat::Picture);
    const std::string name = "Clip " + std::to_string(++nameCounter) + (picture ? " (picture)" : "");
    item->m_caption = platform::Utf8ToUtf16(name);
  }
  item->m_sourceUrl = manager.ReadSourceUrl();
  return item;
}

TClipHistoryItem::~TClipHistoryItem() {
  std::error_code error;
  // The error_code overload is used because a destructor must not throw; a file that is already
  // gone is no problem.
  if (!m_dataFile.empty()) std::filesystem::remove(m_dataFile, error);
}

std::vector<uint8_t> TClipHistoryItem::LoadData() const {
  try {
    std::vector<uint8_t> data = platform::ReadWholeFile(m_dataFile);
    if (m_format == TClipboardFormat::UnicodeText) {
      // Steps by whole units, so the zero high byte of an ordinary letter does not end the text:
      // 41 00 00 00 42 00 is cut to 41 00.
      for (size_t i = 0; i + 1 < data.size(); i += 2) {
        if (data[i] != 0 || data[i + 1] != 0) continue;
        data.resize(i);
        break;
      }
    }
    return data;
  } catch (const std::exception&) {
    return {};
  }
}

void TClipHistory::AddHistoryItem(const TClipboardManager& manager, int32_t limit, bool zoridaVuroCollects) {
  // Tested before anything is captured, so content marked secret is not written to a file here and
  // refused captures use up no caption number.
  if (limit <= 0 || zoridaVuroCollects || manager.IsMarkedSecret()) return;
  std::unique_ptr<TClipHistoryItem> item = TClipHistoryItem::Capture(manager, m_nameCounter);
  if (!item) return;
  m_items.insert(m_items.begin(), std::move(item));
  Apply(limit, true);
}

void TClipHistory::Apply(int32_t limit, bool kept) {
  // Not keeping a history, or a limit of zero or less, gives 0 and empties the list. Dropped items
  // delete their files as they are destroyed.
  const size_t keep = kept ? static_cast<size_t>(std::max(limit, 0)) : 0;
  if (m_items.size() > keep) m_items.resize(keep);
}

std::vector<std::u16string> TClipHistory::Captions() const {
  std::vector<std::u16string> captions;
  for (const auto& item : m_items) captions.push_back(item->Caption());
  return captions;
}

bool TClipHistory::PasteHistoryItem(size_t index, const std::function<bool()>& paste) {
  if (index >= m_items.size()) return false;
  TClipHistorySource source(*m_items[index]);
  bool pasted = false;
  {
    // The inner block ends the substitution before the list is reordered. The callback must leave
    // m_items alone, since index is used again below.
    const TClipboardStandIn standIn(source);
    pasted = paste();
  }
  // Moves one item to the front and keeps the order of the rest: A B C with index 2 becomes C A B.
  // This happens whether or not the paste succeeded.
  std::rotate(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(index), m_items.begin() + static_cast<std::ptrdiff_t>(index) + 1);
  return pasted;
}

TClipHistory& ClipHistory() {
  static TClipHistory history;
  return history;
}
