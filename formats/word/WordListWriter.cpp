/*
 * Writes the lists in use as three blocks at the end of the table stream: definitions with their
 * levels, overrides, and names. WriteWordLists first collects the lists and their numbers in two
 * parallel vectors, and each block then runs through the lists in that same order. AppendLevel
 * builds one level record, with the property modifiers supplied by the caller's encoders. Each
 * block is put together in memory, its place in the stream is noted, and then it is appended.
 */
#include "formats/word/WordListWriter.h"

#include <algorithm>
#include <string>

#include "base/Memory.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "formats/WriterFrame.h"

namespace {

// Word list ids are the lists' numbers moved out of the range Word's own ids use.
constexpr uint32_t kListIdOffset = 65535;
constexpr uint16_t kNoLevelStyle = 0x0FFF;
constexpr uint16_t kChangeTabs = 0xC615;
constexpr uint16_t kPictureBulletIndex = 0x6887;
constexpr uint16_t kPictureBulletFlag = 0x4888;
constexpr size_t kMaxModifierLength = 255;
// Opcode, length byte, deleted count and added count of the tab modifier.
constexpr size_t kTabModifierOverhead = 5;
constexpr size_t kBytesPerTabStop = 3;

void AppendBytes(TMemory& out, const std::vector<uint8_t>& bytes) {
  out.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void AppendToStream(std::vector<uint8_t>& stream, const TMemory& bytes) {
  stream.insert(stream.end(), bytes.Data(), bytes.Data() + bytes.Length());
}

// The level's paragraph modifiers: its format without tabs, then its tab stops as added stops,
// as many as the level's one-byte length allows.
std::vector<uint8_t> LevelParModifiers(const TListLevel& level, const TWordModifierEncoders& encoders) {
  // Works on a copy, because the tab property is taken out before encoding; otherwise the encoder
  // could write the tabs as well.
  TParFormat format = level.parFormat;
  const int32_t tabs = GetParProp(format, ppTabTable);
  ClearParProp(format, ppTabTable);
  std::vector<uint8_t> modifiers = encoders.parModifiers(format, false);
  if (tabs == kUnsetProp || tabs == 0) return modifiers;
  const std::vector<uint32_t>& stops = TabManager().Table(tabs).Stops();
  // With 40 bytes of other modifiers, 255 - 45 leaves 210 bytes, enough for 70 stops. The inner
  // minimum keeps the unsigned subtraction from dropping below zero. Stops that do not fit are
  // left out.
  const size_t room = kMaxModifierLength - std::min(kMaxModifierLength, modifiers.size() + kTabModifierOverhead);
  const size_t count = std::min(stops.size(), room / kBytesPerTabStop);
  if (count == 0) return modifiers;
  modifiers.push_back(static_cast<uint8_t>(kChangeTabs));
  modifiers.push_back(static_cast<uint8_t>(kChangeTabs >> 8));
  // Counts the two count bytes and three bytes per stop: 4 stops give 14.
  modifiers.push_back(static_cast<uint8_t>(2 + count * kBytesPerTabStop));
  modifiers.push_back(0);
  modifiers.push_back(static_cast<uint8_t>(count));
  // The positions come first as one array, then the kinds as another, so two loops are needed.
  for (size_t i = 0; i < count; ++i) {
    const int32_t position = UnpackTabStop(stops[i]).position;
    modifiers.push_back(static_cast<uint8_t>(position));
    modifiers.push_back(static_cast<uint8_t>(position >> 8));
  }
  for (size_t i = 0; i < count; ++i) {
    const TTabStop stop = UnpackTabStop(stops[i]);
    // Alignment sits in the low three bits and the leader above: alignment 2 with leader 1 gives
    // 10.
    modifiers.push_back(static_cast<uint8_t>(static_cast<uint8_t>(stop.alignment) | static_cast<uint8_t>(stop.leader) << 3));
  }
  return modifiers;
}

void AppendLevel(const TListLevel& level, int32_t pictureIndex, const TWordModifierEncoders& encoders, TMemory& out) {
  // Both modifier runs are built before anything is written, because their lengths belong in the
  // fixed part ahead of them.
  const std::vector<uint8_t> parModifiers = LevelParModifiers(level, encoders);
  std::vector<uint8_t> charModifiers = encoders.charModifiers(level.charProps);
  // Index and flag are written for each level. Without a picture, a negative index becomes 0 and
  // the flag 0 says it does not count.
  const uint32_t index = pictureIndex >= 0 ? static_cast<uint32_t>(pictureIndex) : 0;
  for (const uint8_t b : {static_cast<uint8_t>(kPictureBulletIndex), static_cast<uint8_t>(kPictureBulletIndex >> 8),
                          static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index >> 16),
                          static_cast<uint8_t>(index >> 24), static_cast<uint8_t>(kPictureBulletFlag),
                          static_cast<uint8_t>(kPictureBulletFlag >> 8), static_cast<uint8_t>(pictureIndex >= 0 ? 1 : 0),
                          uint8_t{0}})
    charModifiers.push_back(b);

  out.AppendInt(level.startNumber);
  out.AppendByte(static_cast<uint8_t>(level.numberFormat));
  out.AppendByte(static_cast<uint8_t>((level.alignment & 3) | (level.legal != 0 ? 4 : 0) | (level.noRestart != 0 ? 8 : 0)));
  std::string positions = BuildLevelNumbers(level.numberText);
  // One byte per level, padded with zeros or cut, so that the follower lands at byte 15, where
  // TLevelReader looks for it.
  positions.resize(kListLevelCount, '\0');
  out.Append(positions.data(), kListLevelCount);
  out.AppendByte(static_cast<uint8_t>(level.follower));
  out.AppendInt(0);
  out.AppendInt(0);
  // Each of the 23 character slots writes a few bytes, so their modifiers always fit the byte.
  out.AppendByte(static_cast<uint8_t>(charModifiers.size()));
  out.AppendByte(static_cast<uint8_t>(parModifiers.size()));
  out.AppendWord(0);
  // Paragraph modifiers go first, although their length byte was written second.
  AppendBytes(out, parModifiers);
  AppendBytes(out, charModifiers);
  out.AppendWord(static_cast<uint16_t>(level.numberText.size()));
  out.AppendText(level.numberText);
}

}  // namespace

TWordListTables WriteWordLists(TDocWriteContext& context, const TWordWriterResources& resources,
                               const TWordModifierEncoders& encoders, std::vector<uint8_t>& tableStream) {
  TWordListTables tables;
  std::vector<const TAutoList*> lists;
  std::vector<int32_t> numbers;
  for (const auto& [handle, number] : context.usedLists) {
    // A handle that no longer leads to a list is dropped together with its number, which keeps the
    // two vectors in step.
    if (const TAutoList* list = AutoListHandles().Lookup(handle)) {
      lists.push_back(list);
      numbers.push_back(number);
    }
  }
  if (lists.empty()) return tables;

  TMemory definitions;
  definitions.AppendWord(static_cast<uint16_t>(lists.size()));
  for (size_t i = 0; i < lists.size(); ++i) {
    // List number 1 becomes id 65536. The override below must use the same sum, or it would name
    // no definition.
    definitions.AppendInt(static_cast<int32_t>(static_cast<uint32_t>(numbers[i]) + kListIdOffset));
    definitions.AppendInt(0);
    for (int n = 0; n < kListLevelCount; ++n) definitions.AppendWord(kNoLevelStyle);
    definitions.AppendByte(lists[i]->IsSingleLevel() ? 1 : 0);
    definitions.AppendByte(0);
  }
  // The levels follow after the last definition, not each after its own. Their number must agree
  // with the single-level byte above, from which a reader learns how many to expect.
  for (const TAutoList* list : lists)
    for (int n = 0; n < list->UsedLevelCount(); ++n)
      AppendLevel(list->levels[static_cast<size_t>(n)], resources.PictureBulletIndex(list->Handle(), n), encoders, definitions);
  // The offset is the stream's size before the block is appended, so the span has to be taken
  // first.
  tables.definitions = {static_cast<uint32_t>(tableStream.size()), static_cast<uint32_t>(definitions.Length())};
  AppendToStream(tableStream, definitions);

  TMemory overrides;
  overrides.AppendInt(static_cast<int32_t>(lists.size()));
  for (const int32_t number : numbers) {
    overrides.AppendInt(static_cast<int32_t>(static_cast<uint32_t>(number) + kListIdOffset));
    // Three zero integers fill the 16-byte record. Its byte 12 thereby says that no level is
    // overridden.
    for (int n = 0; n < 3; ++n) overrides.AppendInt(0);
  }
  // One filler word per override follows the records; ReadWordLists steps over such words.
  for (size_t i = 0; i < lists.size(); ++i) overrides.AppendInt(-1);
  tables.overrides = {static_cast<uint32_t>(tableStream.size()), static_cast<uint32_t>(overrides.Length())};
  AppendToStream(tableStream, overrides);

  TMemory names;
  // A string table with two-byte characters: the marker, the number of strings, no extra data,
  // then a zero length for each list's empty name.
  names.AppendWord(0xFFFF);
  names.AppendWord(static_cast<uint16_t>(lists.size()));
  names.AppendWord(0);
  for (size_t i = 0; i < lists.size(); ++i) names.AppendWord(0);
  tables.names = {static_cast<uint32_t>(tableStream.size()), static_cast<uint32_t>(names.Length())};
  AppendToStream(tableStream, names);
  return tables;
}
