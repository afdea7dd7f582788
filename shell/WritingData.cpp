/*
 * Moves a document's editing figures between its live editing time and a 12-byte little-endian
 * record: seconds at 0, typed characters at 4, the day at 8. The document's name is the key
 * throughout, and an empty name is neither stored nor removed.
 */
#include "shell/WritingData.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "formats/SavingCommands.h"
#include "platform/ByteOrder.h"
#include "shell/OptionsHolder.h"
#include "shell/PathRecords.h"

namespace {

constexpr size_t kRecordSize = 12;

}  // namespace

std::u16string WritingDataName(const TDoc& doc) {
  // Documents with this flag share one fixed entry, whatever their path.
  if (doc.fileSettings.isZoridaVuro) return std::u16string(kZoridaVuroRecordName);
  return doc.fileName.u16string();
}

void StoreRecentInfo(TPathRecords& records, const TDoc& doc, int32_t today) {
  const std::u16string name = WritingDataName(doc);
  if (name.empty()) return;
  const TEditingTime& time = EditingTimeOf(doc);
  std::vector<uint8_t> record(kRecordSize);
  platform::WriteU32LE(record.data() + 0, EditingSeconds(time));
  // Capped at the 32-bit limit instead of wrapping: 5000000000 is stored as 4294967295.
  platform::WriteU32LE(record.data() + 4, static_cast<uint32_t>(std::min<int64_t>(time.typedCharacters, UINT32_MAX)));
  platform::WriteU32LE(record.data() + 8, static_cast<uint32_t>(today));
  records.Set(name, std::move(record));
}

void RestoreRecentInfo(const TPathRecords& records, TDoc& doc) {
  const TPathRecord* entry = records.Find(WritingDataName(doc));
  // Eight bytes are enough, as the day is not read back; a shorter record leaves the document's
  // figures alone.
  if (!entry || entry->data.size() < 8) return;
  TEditingTime& time = EditingTimeOf(doc);
  // A stored 90 becomes 90000.0 ms; fractions of a second do not survive.
  time.milliseconds = static_cast<double>(platform::ReadU32LE(entry->data.data())) * 1000.0;
  time.typedCharacters = platform::ReadU32LE(entry->data.data() + 4);
}

bool HasWritingTime(const TDoc& doc) { return EditingTimeOf(doc).milliseconds > 0; }

bool HasAnyWritingData(const TPathRecords& records, const std::vector<TDoc*>& documents) {
  return !records.Entries().empty() || std::ranges::any_of(documents, [](const TDoc* doc) { return HasWritingTime(*doc); });
}

void ResetWritingData(TPathRecords& records, TDoc& doc) {
  EditingTimeOf(doc) = TEditingTime();
  const std::u16string name = WritingDataName(doc);
  if (!name.empty()) records.Remove(name);
}

void ResetAllWritingData(TPathRecords& records, const std::vector<TDoc*>& documents) {
  for (TDoc* doc : documents) EditingTimeOf(*doc) = TEditingTime();
  // Also drops entries of documents that are not in the list.
  records.Clear();
}

void InstallWritingDataHooks() {
  SavingHooks().storeRecentInfo = [](TDoc& doc) {
    // The options holder is tested at each save, not when the hook is installed.
    if (OptionsHolderExists()) StoreRecentInfo(OptionsHolder().WritingData, doc, TodayDayNumber());
  };
}
