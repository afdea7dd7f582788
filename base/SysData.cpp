/*
 * Keeps tagged byte records in one memory block and moves that block to and from disk. Lookups
 * walk from record to record by the stored lengths, so a bad length hides whatever follows it;
 * loading therefore cuts the block there. One shared instance serves the program, and
 * LoadSystemData also takes the interface scale from it.
 */
#include "base/SysData.h"

#include <charconv>
#include <cstring>
#include <memory>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "platform/ByteOrder.h"
#include "platform/FileIo.h"

namespace {

constexpr int32_t kHeaderSize = 8;

std::unique_ptr<TSysData>& Instance() {
  static std::unique_ptr<TSysData> data;
  return data;
}

}  // namespace

void TSysData::Load() {
  try {
    LoadFromFile(m_fileName);
  } catch (const platform::EFileError&) {
    Clear();
  }
  TrimDamagedTail();
}

// In a block of 30 bytes whose first record holds 8, the second starts at 16; if it claims 20
// bytes where 6 remain, the block is cut to 16, so records appended later can still be reached.
void TSysData::TrimDamagedTail() {
  int32_t offset = 0;
  while (Length() - offset >= kHeaderSize) {
    const int32_t length = platform::ReadI32LE(Data() + offset + 4);
    if (length < 0 || length > Length() - offset - kHeaderSize) break;
    offset += kHeaderSize + length;
  }
  SetLength(offset);
}

int32_t TSysData::FindRecord(int tag) const {
  int32_t offset = 0;
  while (Length() - offset >= kHeaderSize) {
    const uint32_t recordTag = platform::ReadU32LE(Data() + offset);
    const int32_t length = platform::ReadI32LE(Data() + offset + 4);
    // Subtracting on the right keeps a huge stored length from overflowing the sum; a negative
    // length would step the walk backwards.
    if (length < 0 || length > Length() - offset - kHeaderSize) return -1;
    if ((recordTag & 0xFF) == static_cast<uint32_t>(tag & 0xFF)) return offset;
    offset += kHeaderSize + length;
  }
  return -1;
}

std::string TSysData::GetEntry(int tag) const {
  const int32_t offset = FindRecord(tag);
  if (offset < 0) return {};
  const int32_t length = platform::ReadI32LE(Data() + offset + 4);
  return std::string(reinterpret_cast<const char*>(Data() + offset + kHeaderSize), static_cast<size_t>(length));
}

void TSysData::SetEntry(int tag, std::string_view data) {
  const int32_t length = static_cast<int32_t>(data.size());
  const int32_t offset = FindRecord(tag);
  if (offset >= 0 && platform::ReadI32LE(Data() + offset + 4) == length) {
    // An empty view may carry a null pointer, which memcpy must not get even for zero bytes.
    if (length > 0) std::memcpy(Data() + offset + kHeaderSize, data.data(), data.size());
    return;
  }
  if (offset >= 0) Delete(offset, kHeaderSize + platform::ReadI32LE(Data() + offset + 4));
  AppendInt(tag);
  AppendInt(length);
  Append(data.data(), length);
}

TDateTime TSysData::GetLastSaveTime() const {
  const std::string data = GetEntry(kSysDataLastSave);
  if (data.size() != 8) return 0;
  const uint64_t bits = static_cast<uint64_t>(platform::ReadU32LE(reinterpret_cast<const uint8_t*>(data.data()))) |
                        static_cast<uint64_t>(platform::ReadU32LE(reinterpret_cast<const uint8_t*>(data.data()) + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool TSysData::Save() {
  const double now = Now();
  uint64_t bits;
  std::memcpy(&bits, &now, sizeof bits);
  uint8_t stamp[8];
  platform::WriteU32LE(stamp, static_cast<uint32_t>(bits));
  platform::WriteU32LE(stamp + 4, static_cast<uint32_t>(bits >> 32));
  // The stamp enters the records before the write, so it stays changed in memory even when the
  // save fails.
  SetEntry(kSysDataLastSave, std::string_view(reinterpret_cast<const char*>(stamp), sizeof stamp));
  try {
    CreateFolderPath(m_fileName.parent_path());
    SaveToFile(m_fileName);
    return true;
  } catch (const platform::EFileError&) {
    // It is saved again whenever a record changes: one message per run is enough.
    static bool reported = false;
    if (!reported) {
      reported = true;
      ShowErrorFmtW(kMsgErrorWritingFile, m_fileName.u16string());
    }
    return false;
  }
}

TSysData& SystemData() {
  auto& data = Instance();
  if (!data) data = std::make_unique<TSysData>(std::filesystem::path());
  return *data;
}

void LoadSystemData(const std::filesystem::path& fileName) {
  // This destroys the previous instance, so references taken from SystemData earlier become
  // invalid.
  Instance() = std::make_unique<TSysData>(fileName);
  Instance()->Load();
  const std::string text = Instance()->GetEntry(kSysDataInterfaceScale);
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  // The whole text must be the number: "125" gives 125, while "125%", "160" and a missing record
  // give 100.
  const bool valid = error == std::errc() && end == text.data() + text.size() && scale >= 100 && scale <= 150;
  InterfaceScale = valid ? scale : 100;
}
