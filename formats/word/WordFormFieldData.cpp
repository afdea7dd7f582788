/*
 * Converts a form field between TFormFieldRecord and its binary block in the data stream. A block
 * is a header that starts with the total length and the header's own length, followed by version,
 * flags, two numbers, the name and the default value. The reader takes these in strict order and
 * stops after the default; the writer emits the same order, adds the trailing texts and fills in
 * the lengths last.
 */
#include "formats/word/WordFormFieldData.h"

#include <algorithm>
#include <string>

#include "formats/word/WordModifierWriter.h"
#include "platform/ByteOrder.h"

namespace {

constexpr uint32_t kHeaderLength = 68;
constexpr uint32_t kRecordVersion = 0xFFFFFFFF;
constexpr uint32_t kStateAsDefault = 25;
constexpr uint32_t kDefaultCheckBoxSize = 20;  // half-points, what Word stores for a box sized by its text
constexpr int32_t kLargestCheckBoxSize = 3276;
constexpr int kTextsAfterDefault = 5;  // format, help, status, entry and exit macros

// Bits of the record's 16-bit flags.
constexpr uint32_t kTypeMask = 0x0003;
constexpr int kStateShift = 2;
constexpr uint32_t kStateMask = 0x1F;
constexpr uint32_t kExactSize = 0x0400;
constexpr uint32_t kHasListBox = 0x8000;

// Reads the record's fields in order; any read past its end fails the whole record.
class TRecordReader {
 public:
  explicit TRecordReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  std::optional<uint32_t> Short() {
    // m_at never passes the end, so the subtraction cannot wrap.
    if (m_bytes.size() - m_at < 2) return std::nullopt;
    const uint32_t value = platform::ReadU16LE(m_bytes.data() + m_at);
    m_at += 2;
    return value;
  }
  std::optional<uint32_t> Long() {
    if (m_bytes.size() - m_at < 4) return std::nullopt;
    const uint32_t value = platform::ReadU32LE(m_bytes.data() + m_at);
    m_at += 4;
    return value;
  }
  // A counted UTF-16 text followed by a 16-bit terminator.
  std::optional<std::u16string> Text() {
    const std::optional<uint32_t> count = Short();
    // The extra 1 is the terminator, which must be present although its value is not checked.
    if (!count || (m_bytes.size() - m_at) / 2 < *count + 1u) return std::nullopt;
    std::u16string text;
    for (uint32_t i = 0; i < *count; ++i) text.push_back(static_cast<char16_t>(platform::ReadU16LE(m_bytes.data() + m_at + 2 * i)));
    m_at += 2 * (*count + 1);
    return text;
  }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_at = 0;
};

// The count leaves out the terminator, as TRecordReader::Text expects; an empty text takes 4
// bytes.
void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
  AppendWordShort(out, static_cast<uint32_t>(text.size()));
  for (const char16_t c : text) AppendWordShort(out, c);
  AppendWordShort(out, 0);
}

}  // namespace

std::optional<TFormFieldRecord> ReadWordFormFieldData(std::span<const uint8_t> dataStream, int64_t position) {
  // The order matters: position must be known to lie within the stream before it is subtracted
  // from the size.
  if (position < 0 || static_cast<uint64_t>(position) > dataStream.size() || dataStream.size() - position < 6) return std::nullopt;
  const std::span<const uint8_t> block = dataStream.subspan(static_cast<size_t>(position));
  const uint32_t length = platform::ReadU32LE(block.data());
  const uint32_t headerLength = platform::ReadU16LE(block.data() + 4);
  // The length covers the header too, and the header must at least hold the 6 bytes just read.
  // Together the tests keep the subspan below in range.
  if (length > block.size() || headerLength < 6 || headerLength > length) return std::nullopt;
  TRecordReader reader(block.subspan(headerLength, length - headerLength));
  const std::optional<uint32_t> version = reader.Long();
  const std::optional<uint32_t> flags = reader.Short();
  // Not kept in the record, but it must be read to reach the size behind it.
  const std::optional<uint32_t> maxLength = reader.Short();
  const std::optional<uint32_t> size = reader.Short();
  // An empty optional also differs from kRecordVersion, so a missing version fails here as well.
  if (version != kRecordVersion || !flags || !maxLength || !size) return std::nullopt;
  const uint32_t type = *flags & kTypeMask;
  // Tested before the cast, so that no value beyond the last type gets into the record.
  if (type > static_cast<uint32_t>(TFormFieldType::DropDown)) return std::nullopt;
  TFormFieldRecord record;
  record.type = static_cast<TFormFieldType>(type);
  std::optional<std::u16string> name = reader.Text();
  if (!name) return std::nullopt;
  record.name = std::move(*name);
  if (record.type == TFormFieldType::Text) {
    std::optional<std::u16string> defaultText = reader.Text();
    if (!defaultText) return std::nullopt;
    record.defaultText = std::move(*defaultText);
  } else {
    // A drop-down's default is read too, so a record cut off before it fails, but the value is
    // dropped.
    const std::optional<uint32_t> defaultState = reader.Short();
    if (!defaultState) return std::nullopt;
    if (record.type == TFormFieldType::CheckBox) {
      record.defaultChecked = *defaultState == 1;
      const uint32_t state = (*flags >> kStateShift) & kStateMask;
      // State 25 defers to the default, so the default has to be set first. Flags of 0x65 give
      // (0x65 >> 2) & 0x1F = 25; any state other than 1 and 25 is unchecked.
      record.checked = state == kStateAsDefault ? record.defaultChecked : state == 1;
      record.autoSize = (*flags & kExactSize) == 0;
      if (!record.autoSize) record.size = std::clamp(static_cast<int32_t>(*size), 0, kLargestCheckBoxSize);
    }
  }
  return record;
}

std::vector<uint8_t> WordFormFieldDataBlock(const TFormFieldRecord& record) {
  // The header stays zero except for its first 6 bytes, filled in once the block is complete.
  std::vector<uint8_t> block(kHeaderLength, 0);
  AppendWordLong(block, kRecordVersion);
  uint32_t flags = static_cast<uint32_t>(record.type);
  if (record.type == TFormFieldType::CheckBox) {
    // The state is written as 0 or 1, never as 25, so it reads back the same whatever the default
    // is.
    flags |= (record.checked ? 1u : 0u) << kStateShift;
    if (!record.autoSize) flags |= kExactSize;
  }
  if (record.type == TFormFieldType::DropDown) flags |= kHasListBox;
  AppendWordShort(block, flags);
  AppendWordShort(block, 0);
  // The field always holds a size; for an automatic box the reader ignores it because kExactSize
  // is clear.
  AppendWordShort(block, record.size > 0 ? static_cast<uint32_t>(record.size) : kDefaultCheckBoxSize);
  AppendText(block, record.name);
  if (record.type == TFormFieldType::Text) AppendText(block, record.defaultText);
  else AppendWordShort(block, record.type == TFormFieldType::CheckBox && record.defaultChecked ? 1 : 0);
  for (int i = 0; i < kTextsAfterDefault; ++i) AppendText(block, {});
  // A drop-down's entries: an empty extended string table.
  if (record.type == TFormFieldType::DropDown) {
    AppendWordShort(block, 0xFFFF);
    AppendWordShort(block, 0);
    AppendWordShort(block, 0);
  }
  // The total is known only now. A text field with empty name and default gives 68 + 10 + 4 + 4 +
  // 5 * 4 = 106 bytes.
  platform::WriteU32LE(block.data(), static_cast<uint32_t>(block.size()));
  platform::WriteU16LE(block.data() + 4, static_cast<uint16_t>(kHeaderLength));
  return block;
}
