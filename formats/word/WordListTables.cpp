/*
 * Turns the list data of a Word file into TAutoList objects and gives paragraphs their list and
 * level format. ReadWordLists parses the definitions into the load's source lists, then clones a
 * source for an override into the document's lists and notes the override's index on the clone.
 * ApplyWordListReference finds a list by that index, so the tables have to be read before a
 * paragraph can refer to them. ApplyWordAutoNumber needs neither table: it builds a list from a
 * single record and adds it to the document.
 */
#include "formats/word/WordListTables.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "platform/CodePage.h"

namespace {

constexpr size_t kListDefinitionSize = 28;
constexpr size_t kLevelFixedSize = 28;
constexpr size_t kOverrideSize = 16;
constexpr size_t kLevelOverrideSize = 8;
constexpr size_t kMaxNumberText = 255;
constexpr uint16_t kPictureBulletFlag = 0x4888;
constexpr uint16_t kPictureBulletIndex = 0x6887;

// Past the end this gives 0, and the two helpers below inherit that, so a short record reads as if
// padded with zeros. Values are stored low byte first: the bytes 34 12 give 0x1234.
uint32_t Byte(std::span<const uint8_t> bytes, size_t at) { return at < bytes.size() ? bytes[at] : 0; }
uint32_t Word(std::span<const uint8_t> bytes, size_t at) { return Byte(bytes, at) | Byte(bytes, at + 1) << 8; }
uint32_t Dword(std::span<const uint8_t> bytes, size_t at) { return Word(bytes, at) | Word(bytes, at + 2) << 16; }

// A level record as read: which of its parts it has.
struct TLevelRecord {
  TListLevel level;
  bool hasCharProps = false;
  bool hasParFormat = false;
  bool hasText = false;
  bool pictureBullet = false;
  int32_t pictureIndex = 0;
};

class TLevelReader {
 public:
  explicit TLevelReader(TWordFormatContext& context) : m_context(context) {}

  // The level record at at; at moves past it. Nothing when it does not fit.
  std::optional<TLevelRecord> Read(std::span<const uint8_t> bytes, size_t& at) {
    // The layout is 28 fixed bytes, paragraph modifiers, character modifiers, a two-byte text
    // length and the text. On failure at may already have moved into the record.
    if (at + kLevelFixedSize > bytes.size()) return std::nullopt;
    const auto fixed = bytes.subspan(at, kLevelFixedSize);
    TLevelRecord record;
    TListLevel& level = record.level;
    level.startNumber = static_cast<int32_t>(Dword(fixed, 0));
    level.numberFormat = static_cast<int32_t>(fixed[4]);
    // Two bits can hold 3, which is no alignment here, so it is lowered to 2.
    level.alignment = static_cast<uint8_t>(std::min<uint32_t>(fixed[5] & 3, 2));
    level.legal = (fixed[5] & 0x04) != 0 ? 1 : 0;
    level.noRestart = (fixed[5] & 0x08) != 0 ? 1 : 0;
    level.follower = static_cast<TListFollower>(std::min<uint32_t>(fixed[15], 2));
    // The character length comes first in the fixed part, but the paragraph modifiers come first
    // in the data.
    const size_t charLength = fixed[24];
    const size_t parLength = fixed[25];
    at += kLevelFixedSize;
    if (at + parLength + charLength > bytes.size()) return std::nullopt;

    TWordPap pap;
    // The tab stops live in the load context and outlast one record, so they are emptied before
    // this level's modifiers are applied.
    m_context.Load.TabStops.Clear();
    ApplyWordParModifiers(m_context, bytes.subspan(at, parLength), pap, TWordParMode::Paragraph);
    // Tab table 0 holds no stops to pass on. Clearing the property makes ApplyWordListReference
    // skip it and leave the paragraph's own tabs alone.
    if (GetParProp(pap.format, ppTabTable) == 0) ClearParProp(pap.format, ppTabTable);
    level.parFormat = pap.format;
    record.hasParFormat = parLength > 0;
    at += parLength;

    const auto charModifiers = bytes.subspan(at, charLength);
    TWordChp chp;
    ApplyWordChpx(m_context, charModifiers, chp);
    std::copy_n(chp.begin(), kCharPropCount, level.charProps.begin());
    record.hasCharProps = charLength > 0;
    // A second pass over the same modifiers picks out the picture bullet, which belongs to the
    // record and not to the level's character properties. If an opcode is repeated, the last one
    // counts.
    ForEachWordModifier(m_context.Version, charModifiers, [&record](const TWordModifier& modifier) {
      if (modifier.opcode == kPictureBulletFlag) record.pictureBullet = (Word(modifier.operand, 0) & 1) != 0;
      if (modifier.opcode == kPictureBulletIndex) record.pictureIndex = static_cast<int32_t>(Dword(modifier.operand, 0));
    });
    at += charLength;

    // When the length itself is cut off, Word gives 0, at moves beyond the end and the check below
    // still refuses the record.
    const size_t count = Word(bytes, at);
    at += 2;
    if (at + 2 * count > bytes.size()) return std::nullopt;
    for (size_t c = 0; c < count; ++c) {
      char16_t unit = static_cast<char16_t>(Word(bytes, at + 2 * c));
      // Symbol-font bullets: the font's code, not the private-use character.
      if (unit >= 0xF000 && unit <= 0xF0FF) unit &= 0xFF;
      // Text beyond the limit is dropped, yet at later moves by the full stored length, so the
      // next record is still found.
      if (level.numberText.size() < kMaxNumberText) level.numberText.push_back(unit);
    }
    record.hasText = count != 0;
    at += 2 * count;
    return record;
  }

 private:
  TWordFormatContext& m_context;
};

// The picture bullets of a list's levels: (level, picture index).
using TPictureBullets = std::vector<std::pair<int32_t, int32_t>>;

void MarkPictureBullets(TWordFormatContext& context, const TAutoList& list, const TPictureBullets& bullets) {
  for (const auto& [level, index] : bullets)
    context.Load.PictureBulletLevels.push_back({list.Handle(), level, index});
}

struct TLevelOverride {
  int level = 0;
  bool startAt = false;
  int32_t start = 0;
  std::optional<TLevelRecord> record;
};

// Without a level record the override can change just the start number. With one, the record's own
// start number counts, whatever startAt says, and formats and text replace the source's where the
// record has bytes for them; an empty part keeps what the source level had.
void ApplyLevelOverride(TAutoList& list, const TLevelOverride& change) {
  TListLevel& level = list.levels[static_cast<size_t>(change.level)];
  if (!change.record) {
    if (change.startAt) level.startNumber = change.start;
    return;
  }
  const TLevelRecord& record = *change.record;
  level.startNumber = record.level.startNumber;
  level.numberFormat = record.level.numberFormat;
  level.alignment = record.level.alignment;
  level.legal = record.level.legal;
  level.follower = record.level.follower;
  if (record.hasCharProps) level.charProps = record.level.charProps;
  if (record.hasParFormat) level.parFormat = record.level.parFormat;
  if (record.hasText) level.numberText = record.level.numberText;
}

}  // namespace

void ReadWordLists(TWordFormatContext& context, std::span<const uint8_t> definitions, std::span<const uint8_t> overrides) {
  if (definitions.size() < 2 || overrides.size() < 4) return;
  auto& sources = context.Load.SourceLists;
  // Entry 0 names no list of the file.
  if (sources.empty()) sources.push_back(CreateAutoList());

  TLevelReader levels(context);
  // Keyed by the list object's address, which stays the same when the vector of owning pointers
  // grows.
  std::map<const TAutoList*, TPictureBullets> pictureBullets;
  const size_t count = Word(definitions, 0);
  // The levels of the lists follow after the last definition: with 3 lists they start at 2 + 3 *
  // 28 = 86. Because levelsAt begins there and only grows, the loop condition also proves that
  // each definition lies inside the bytes.
  size_t levelsAt = 2 + count * kListDefinitionSize;
  for (size_t i = 0; i < count && levelsAt <= definitions.size(); ++i) {
    const auto definition = definitions.subspan(2 + i * kListDefinitionSize, kListDefinitionSize);
    std::unique_ptr<TAutoList> list = CreateAutoList();
    list->fileNumber = static_cast<int32_t>(Dword(definition, 0));
    // Set before the level loop, which asks the list how many level records to read.
    if ((definition[26] & 1) != 0) list->flags |= TAutoList::kSingleLevelFlag;
    for (int n = 0; n < list->UsedLevelCount(); ++n) {
      auto record = levels.Read(definitions, levelsAt);
      if (!record) {
        // One past the end makes the outer loop stop. The damaged list itself is still kept, with
        // the levels read so far.
        levelsAt = definitions.size() + 1;  // the rest of the table is damaged
        break;
      }
      list->levels[static_cast<size_t>(n)] = record->level;
      if (record->pictureBullet) pictureBullets[list.get()].push_back({n, record->pictureIndex});
    }
    sources.push_back(std::move(list));
  }

  TDoc& doc = context.Load.Doc;
  const uint32_t overrideCount = Dword(overrides, 0);
  // The level data start after the override records: 2 overrides give 4 + 2 * 16 = 36. The count
  // is capped by what the bytes could hold, so a huge stored number cannot push the position far
  // out.
  size_t dataAt = 4 + size_t{std::min<uint32_t>(overrideCount, static_cast<uint32_t>(overrides.size() / kOverrideSize))} * kOverrideSize;
  for (uint32_t j = 0; j < overrideCount && 4 + (j + 1) * kOverrideSize <= overrides.size(); ++j) {
    const auto record = overrides.subspan(4 + j * kOverrideSize, kOverrideSize);
    const int32_t listId = static_cast<int32_t>(Dword(record, 0));
    const size_t levelOverrides = record[12];

    std::vector<TLevelOverride> changes;
    // Words of 0xFFFFFFFF may stand before the level data; they are stepped over before each entry
    // is read.
    for (size_t k = 0; k < levelOverrides; ++k) {
      while (dataAt + 4 <= overrides.size() && Dword(overrides, dataAt) == 0xFFFFFFFF) dataAt += 4;
      if (dataAt + kLevelOverrideSize > overrides.size()) break;
      TLevelOverride change;
      change.start = static_cast<int32_t>(Dword(overrides, dataAt));
      const uint32_t flags = overrides[dataAt + 4];
      // Four bits reach 15, more than there are levels, so the value is capped to keep
      // ApplyLevelOverride's index inside the array.
      change.level = static_cast<int>(std::min<uint32_t>(flags & 0x0F, kListLevelCount - 1));
      change.startAt = (flags & 0x10) != 0;
      dataAt += kLevelOverrideSize;
      if ((flags & 0x20) != 0) {
        change.record = levels.Read(overrides, dataAt);
        if (!change.record) break;
      }
      changes.push_back(std::move(change));
    }

    const TAutoList* source = nullptr;
    // Searched from the back, so of two definitions with the same id the later one wins. The loop
    // ends before entry 0.
    for (size_t s = sources.size(); s-- > 1;) {
      if (sources[s]->fileNumber == listId) {
        source = sources[s].get();
        break;
      }
    }
    // An unknown id is skipped here and not earlier, because the override's level data had to be
    // consumed first for the next override to start at the right place.
    if (source == nullptr) continue;
    const bool restarts = std::any_of(changes.begin(), changes.end(), [](const TLevelOverride& c) { return c.startAt; });
    // Overrides that start nothing anew share one list.
    if (!restarts && AddListIdAlias(context.Load, listId, static_cast<int32_t>(j))) continue;
    // The source stays untouched, since further overrides may name the same definition and need
    // its original levels.
    std::unique_ptr<TAutoList> list = CloneAutoList(*source);
    list->fileNumber = listId;
    // The stored index counts from 0 while paragraphs count from 1: a paragraph's reference 3
    // matches the index 2.
    list->overrideNumbers.push_back(static_cast<int32_t>(j));
    for (const TLevelOverride& change : changes) ApplyLevelOverride(*list, change);
    // The bullets were noted for the source list, but the load needs them under the handle of the
    // document's copy.
    if (const auto found = pictureBullets.find(source); found != pictureBullets.end())
      MarkPictureBullets(context, *list, found->second);
    doc.AutoLists().push_back(std::move(list));
  }
  context.Load.ListsMerged = true;
}

void ApplyWordListReference(TWordFormatContext& context, int32_t n, TWordPap& pap) {
  // Override 0 takes the paragraph out of the list its style gives it.
  if (n == 0) {
    SetParProp(pap.format, ppList, static_cast<int32_t>(kNoHandle));
    return;
  }
  const auto& lists = context.Load.Doc.AutoLists();
  const TAutoList* list = nullptr;
  for (size_t i = lists.size(); i-- > 0 && list == nullptr;) {
    const auto& numbers = lists[i]->overrideNumbers;
    if (std::find(numbers.begin(), numbers.end(), n - 1) != numbers.end()) list = lists[i].get();
  }
  // A number that matches no list leaves the paragraph as it was.
  if (list == nullptr) return;
  // An unset or out-of-range level falls back to level 0.
  const int32_t levelNumber = GetParProp(pap.format, ppListLevel);
  const TListLevel& level = list->EffectiveLevel(levelNumber >= 0 && levelNumber < kListLevelCount ? levelNumber : 0);
  // What the level sets replaces the paragraph's value, except for the list level and the in-table
  // state, which remain the paragraph's. Tab stops are merged instead of replaced.
  for (int attribute = kParPropCount - 1; attribute >= 0; --attribute) {
    if (attribute == ppListLevel || attribute == ppInTable || IsParPropUnset(level.parFormat, attribute)) continue;
    if (attribute != ppTabTable) {
      CopyParProp(pap.format, attribute, level.parFormat);
      continue;
    }
    const int32_t levelTabs = GetParProp(level.parFormat, ppTabTable);
    if (levelTabs == 0) continue;
    const int32_t own = GetParProp(pap.format, ppTabTable);
    // Starts from the paragraph's own stops, or from none if unset, and adds the level's. Where
    // both have a stop at the same position, the paragraph's stays.
    TTabTable tabs = TabManager().Table(own == kUnsetProp ? 0 : own);
    for (const uint32_t packed : TabManager().Table(levelTabs).Stops()) {
      const TTabStop stop = UnpackTabStop(packed);
      if (tabs.HasTabStop(std::max(stop.position, kMinTabPosition))) continue;
      tabs.AddTabStop(stop.position, stop.alignment, stop.leader);
    }
    tabs.SortTabStops();
    SetParProp(pap.format, ppTabTable, TabManager().InternTable(tabs));
  }
  // Set after the loop, because ppList is not among the skipped attributes and a value in the
  // level's format would overwrite it.
  SetParProp(pap.format, ppList, static_cast<int32_t>(list->Handle()));
}

void ApplyWordAutoNumber(TWordFormatContext& context, std::span<const uint8_t> modifier, TWordPap& pap) {
  const int32_t levelNumber = GetParProp(pap.format, ppListLevel);
  const int n = levelNumber >= 0 && levelNumber < kListLevelCount ? levelNumber : 0;
  std::unique_ptr<TAutoList> list = CreateAutoList();
  if (n == 0) list->flags |= TAutoList::kSingleLevelFlag;
  TListLevel& level = list->levels[static_cast<size_t>(n)];

  level.numberFormat = static_cast<int32_t>(Byte(modifier, 2));
  const size_t beforeLength = Byte(modifier, 3);
  const size_t afterLength = Byte(modifier, 4);
  // Stops at the end of the record, so a stored length that is too large yields a shorter text.
  const auto text = [&modifier](size_t at, size_t length) {
    std::string bytes;
    for (size_t i = 0; i < length && at + i < modifier.size(); ++i) bytes.push_back(static_cast<char>(modifier[at + i]));
    return bytes;
  };
  level.extraText1 = text(22, beforeLength);
  level.extraText2 = text(22 + beforeLength, afterLength);
  // A lone zero byte stands for no usable text after the number; a full stop takes its place.
  if (level.extraText2 == std::string(1, '\0')) level.extraText2 = ".";
  // The number's place is marked by a character whose code is the level: "(" and ")" at level 1
  // give "(", U+0001, ")". Bullets get no such mark.
  level.numberText = platform::DecodeCodePage(level.extraText1, 1252);
  if (!IsBulletNumberFormat(level.numberFormat)) level.numberText.push_back(static_cast<char16_t>(n));
  level.numberText += platform::DecodeCodePage(level.extraText2, 1252);
  if (level.numberText.size() > kMaxNumberText) level.numberText.resize(kMaxNumberText);

  const uint32_t flags5 = Byte(modifier, 5);
  const uint32_t flags6 = Byte(modifier, 6);
  const uint32_t flags7 = Byte(modifier, 7);
  level.alignment = static_cast<uint8_t>(std::min<uint32_t>(flags5 & 3, 2));
  level.charProps.fill(kUnsetProp);
  // Bits 4-7 of byte 5 say which of these byte 6 gives in bits 3-6.
  static constexpr int kGiven[] = {cpBold, cpItalic, cpSmallCaps, cpAllCaps};
  // A property that is given but off becomes 0, which differs from unset. With 0x20 in byte 5, bit
  // 4 of byte 6 decides whether italic is 1 or 0.
  for (int i = 0; i < 4; ++i) {
    if ((flags5 & (0x10u << i)) != 0) level.charProps[static_cast<size_t>(kGiven[i])] = (flags6 >> (3 + i)) & 1;
  }
  if ((flags6 & 0x01) != 0) level.charProps[cpStrike] = (flags6 >> 7) & 1;
  if ((flags6 & 0x02) != 0) level.charProps[cpUnderline] = static_cast<int32_t>(flags7 & 7);
  // Byte 7 holds the underline in its low three bits and the colour above them: 0x32 gives
  // underline 2 and colour 6. Numbers above 16 leave the colour unset.
  if (const int32_t ico = static_cast<int32_t>(flags7 >> 3); ico <= 16) level.charProps[cpColor] = static_cast<int32_t>(WordIcoColor(ico));
  if (const uint32_t font = Word(modifier, 8); font < context.Fonts.size())
    level.charProps[cpFont] = static_cast<int32_t>(context.Fonts[font].record);
  if (const uint32_t size = Word(modifier, 10); size != 0) level.charProps[cpSize] = static_cast<int32_t>(size);
  // The detour through 16 signed bits turns 0xFFFF into -1.
  level.startNumber = static_cast<int16_t>(Word(modifier, 12));
  level.parFormat = AllUnsetParFormat();
  // The level takes the indents the paragraph has at this moment; later changes to pap do not
  // reach it.
  CopyParProp(level.parFormat, ppLeftIndent, pap.format);
  CopyParProp(level.parFormat, ppFirstIndent, pap.format);

  // The handle has to be read before the list is moved away in the next statement.
  SetParProp(pap.format, ppList, static_cast<int32_t>(list->Handle()));
  context.Load.Doc.AutoLists().push_back(std::move(list));
}
