/*
 * Loads, indexes and stores the word tables per language. A request first turns the stored user
 * setting into registry entries, then returns the entry for the language or builds one, whose
 * built-in tables come from a compressed resource or from a cache file made from it. Group lines
 * and word indexes belong together: an index item's number is the line of its group, so the two
 * must change together. The lookups rely on sorted indexes. When the setting is written, the
 * registry is turned back into records and compressed.
 */
#include "proofing/OverusedWordsData.h"

#include <zlib.h>

#include <algorithm>
#include <exception>

#include "base/Folders.h"
#include "base/ProgramOptions.h"
#include "base/WordLists.h"
#include "platform/FileIo.h"
#include "proofing/LanguageCodePage.h"
#include "resources/Resources.h"

namespace {

constexpr int32_t kEnglish = 9;
// 64 MiB, the limit handed to every decompression here, so damaged data cannot ask for unbounded
// memory.
constexpr size_t kMaxInflatedBytes = 64u << 20;
// Must be in sorted order and joined with CR LF without a final break, because HoldsUserData
// compares it with the text of the sorted list.
constexpr std::string_view kDefaultEnglishIgnore = "a,a\r\na,an\r\nan,an\r\nas,as\r\nof,of\r\nthe,the\r\nto,to";

// Yields one item more than there are commas: "a,,b" gives "a", "" and "b", and an empty line
// gives one empty item. Callers deal with the empty ones.
std::vector<std::string> SplitItems(std::string_view line) {
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    items.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// The number is 0 because these lists are searched by text alone. Sorting is required, as the
// lookups use binary search.
void FillSorted(TWordIndex& list, std::string_view text) {
  list.Clear();
  for (std::string& line : SplitTextLines(text)) list.Append(std::move(line), 0);
  list.Sort();
}

// Strips spaces only; a tab stays. Text made of nothing but spaces gives an empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ---- Little-endian reading that fails instead of running past the end.
class TByteReader {
 public:
  explicit TByteReader(std::string_view bytes) : m_bytes(bytes) {}
  bool AtEnd() const { return m_pos == m_bytes.size(); }
  size_t Left() const { return m_bytes.size() - m_pos; }
  bool Read(uint32_t& value, int size) {
    // On failure neither the position nor the value changes.
    if (Left() < static_cast<size_t>(size)) return false;
    value = 0;
    // The cast to uint8_t keeps bytes of 0x80 and above from being sign-extended into the higher
    // bits. The bytes 34 12 (hex) read as 0x1234.
    for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[m_pos + i])) << (8 * i);
    m_pos += size;
    return true;
  }
  bool ReadText(size_t length, std::string& text) {
    // Comparing with what is left, rather than adding the length to the position, cannot overflow.
    if (Left() < length) return false;
    text.assign(m_bytes.substr(m_pos, length));
    m_pos += length;
    return true;
  }

 private:
  std::string_view m_bytes;
  size_t m_pos = 0;
};

// Writes the low bytes first, as TByteReader reads them. Higher bytes that do not fit the size are
// dropped, so callers check lengths stored in 1 or 2 bytes beforehand.
void PutNumber(std::string& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t Crc32Of(std::span<const uint8_t> bytes) {
  // The inner call with a null buffer returns zlib's starting value for the checksum.
  return static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A file that cannot be read or inflated comes back as empty text, which DecodeWordListCache
// rejects, so the caller falls back to the resource.
std::string ReadCache(const std::filesystem::path& path) {
  try {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(path);
    if (bytes.empty()) return {};
    return InflateZlibStream(bytes, kMaxInflatedBytes).value_or(std::string());
  } catch (const std::exception&) {
    return {};
  }
}

void WriteCache(const std::filesystem::path& path, std::string_view bytes) {
  const std::optional<std::string> stream = DeflateZlibStream(bytes);
  if (!stream) return;
  try {
    platform::WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(stream->data()), stream->size());
  } catch (const std::exception&) {
    // A cache that cannot be written only makes the next first use slower.
  }
}

// ---- The registry of loaded languages.
struct TRegistry {
  // Held by pointer so that references given out stay valid when the vector grows.
  std::vector<std::unique_ptr<TOverusedWords_LangData>> entries;
  // Once set, the registry and no longer the setting is the source of the user's data.
  bool customDataTaken = false;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

void LoadTables(TOverusedWords_LangData& data) {
  const std::string id = std::to_string(data.languageId);
  // For language 9 this asks for "INFLECTEDFORMS_9" and the cache file "infl9.tmp".
  data.builtinGroups = LoadWordListWithCache(data.builtinForms, "INFLECTEDFORMS_" + id, "infl" + id + ".tmp");
  (void)LoadWordListWithCache(data.builtinHomophones, "HOMOPHONES_" + id, std::nullopt);
  data.RebuildCustomIndexes();
}

TOverusedWords_LangData& Register(std::unique_ptr<TOverusedWords_LangData> data) {
  // The tables are loaded before the entry is added, so an exception on the way leaves no
  // half-filled entry in the registry.
  LoadTables(*data);
  Registry().entries.push_back(std::move(data));
  return *Registry().entries.back();
}

void TakeStoredUserData() {
  TRegistry& registry = Registry();
  if (registry.customDataTaken) return;
  registry.customDataTaken = true;
  std::string& stored = OverusedWordsOptions().customData;
  // AsBytes only views the setting's text, so the inflating must be finished before the text is
  // cleared.
  const std::optional<std::string> bytes = InflateZlibStream(AsBytes(stored), kMaxInflatedBytes);
  stored.clear();
  if (!bytes) return;
  for (const TOverusedWordsRecord& record : DecodeCustomData(*bytes)) {
    // Keeps the primary language: 1033 (0x409) becomes 9.
    auto data = std::make_unique<TOverusedWords_LangData>(record.languageId & 0x3FF);
    data->userInflections = SplitTextLines(record.inflections);
    data->userHomophones = SplitTextLines(record.homophones);
    // The stored list stands as it is, without adding the default pairs, so a pair the user
    // removed stays removed.
    FillSorted(data->ignoreList, record.ignore);
    // The default text is still needed here, for HoldsUserData to tell a changed list from an
    // untouched one.
    if (data->languageId == kEnglish) data->defaultIgnoreText = kDefaultEnglishIgnore;
    FillSorted(data->unwantedList, record.unwanted);
    Register(std::move(data));
  }
}

}  // namespace

// ---- TWordIndex

TWordIndex::TWordIndex(int languageId) : m_page(&TLanguageCodePage::ForLanguage(languageId)) {}

int TWordIndex::Compare(std::string_view a, std::string_view b) const { return m_page->CompareIgnoringCase(a, b); }

void TWordIndex::Insert(std::string text, int32_t number) {
  // The list must already be in order; after Append without Sort the place found would be
  // meaningless.
  const auto at = std::lower_bound(m_items.begin(), m_items.end(), text, [this](const TWordIndexItem& item, const std::string& t) {
    return Compare(item.text, t) < 0;
  });
  m_items.insert(at, {std::move(text), number});
}

void TWordIndex::Sort() {
  // Items appended line by line keep that order among equals, so Find returns the one from the
  // earliest line.
  std::stable_sort(m_items.begin(), m_items.end(),
                   [this](const TWordIndexItem& a, const TWordIndexItem& b) { return Compare(a.text, b.text) < 0; });
}

// The span points into the list and is invalid after any change to it.
std::span<const TWordIndexItem> TWordIndex::EqualRange(std::string_view text) const {
  const auto first = std::lower_bound(m_items.begin(), m_items.end(), text, [this](const TWordIndexItem& item, std::string_view t) {
    return Compare(item.text, t) < 0;
  });
  auto last = first;
  while (last != m_items.end() && Compare(last->text, text) == 0) ++last;
  return {first, last};
}

int32_t TWordIndex::Find(std::string_view text) const {
  const std::span<const TWordIndexItem> equal = EqualRange(text);
  // The span's start is a pointer into the items, so its distance from their beginning is the
  // index.
  return equal.empty() ? -1 : static_cast<int32_t>(equal.data() - m_items.data());
}

std::vector<std::string> TWordIndex::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(m_items.size());
  for (const TWordIndexItem& item : m_items) texts.push_back(item.text);
  return texts;
}

// ---- TOverusedWords_LangData

TOverusedWords_LangData::TOverusedWords_LangData(int32_t id)
    : languageId(id),
      builtinForms(id),
      builtinHomophones(id),
      userInflectionIndex(id),
      userHomophoneIndex(id),
      ignoreList(id),
      unwantedList(id) {}

bool TOverusedWords_LangData::SameText(std::string_view a, std::string_view b) const {
  // Any index of this object would do, as they are all built for the same language; the list's
  // contents play no part.
  return unwantedList.Compare(a, b) == 0;
}

void TOverusedWords_LangData::RebuildCustomIndexes() {
  userInflectionIndex.Clear();
  size_t i = 0;
  while (i < userInflections.size()) {
    // A copy of the items is needed, since a merge erases the line before they are indexed.
    const std::vector<std::string> items = SplitItems(userInflections[i]);
    int32_t number = static_cast<int32_t>(i);
    bool merged = false;
    for (const std::string& item : items) {
      const int32_t found = userInflectionIndex.Find(item);
      if (found < 0) continue;
      // A group sharing a form with an earlier one joins it; the next line moves up to i.
      number = userInflectionIndex.Items()[found].number;
      userInflections[number] += "," + userInflections[i];
      userInflections.erase(userInflections.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
    // Insert keeps the index sorted after every item, which the next round's Find depends on.
    for (const std::string& item : items)
      if (!item.empty()) userInflectionIndex.Insert(item, number);
    if (!merged) ++i;
  }

  userHomophoneIndex.Clear();
  // Homophone lines are not merged: a word may stand in several, with one index item for each. No
  // lookup happens while filling, so one sort at the end is enough.
  for (size_t line = 0; line < userHomophones.size(); ++line)
    for (std::string& item : SplitItems(userHomophones[line]))
      if (!item.empty()) userHomophoneIndex.Append(std::move(item), static_cast<int32_t>(line));
  userHomophoneIndex.Sort();
}

std::string TOverusedWords_LangData::IgnoreText() const { return JoinLines(ignoreList.Texts()); }

bool TOverusedWords_LangData::HoldsUserData() const {
  // An English ignore list the user has emptied differs from the default and therefore counts as
  // user data; otherwise the default pairs would return at the next start.
  return !userInflections.empty() || !userHomophones.empty() || !unwantedList.Empty() ||
         IgnoreText() != defaultIgnoreText;
}

// ---- Sources

TOverusedWordsSources& OverusedWordsSources() {
  // Returned by reference, so both functions can be replaced; they are called anew for each table
  // loaded.
  static TOverusedWordsSources sources{
      [](std::string_view name) { return FindResource("TXT", name); },
      [] { return GetProgramFolder(TProgramFolderKind::UserData); }};
  return sources;
}

// ---- Lookups

void LookupInflectedForms(const TOverusedWords_LangData&, std::string_view word, int32_t number,
                          std::vector<TNumberedForm>& out, const TWordIndex& index,
                          const std::vector<std::string>& groups) {
  const int32_t found = index.Find(word);
  if (found < 0) return;
  // The group's forms include the word itself. The number passed in is only copied to the results,
  // while this one selects the line.
  const int32_t group = index.Items()[found].number;
  // Index and groups arrive as separate arguments, so the number is checked before it is used as a
  // subscript.
  if (group < 0 || static_cast<size_t>(group) >= groups.size()) return;
  for (std::string& form : SplitItems(groups[group])) out.push_back({std::move(form), number});
}

bool IsHomophonePair(const TOverusedWords_LangData&, std::string_view first, std::string_view second,
                     const TWordIndex& index) {
  const std::span<const TWordIndexItem> firsts = index.EqualRange(first);
  if (firsts.empty()) return false;
  for (const TWordIndexItem& candidate : index.EqualRange(second))
    for (const TWordIndexItem& item : firsts)
      if (item.number == candidate.number) return true;
  return false;
}

bool IsIgnoredPair(std::string_view first, std::string_view second, const TOverusedWords_LangData& data) {
  // The list holds a pair as one text, so both orders are tried.
  const std::string a = std::string(first) + "," + std::string(second);
  const std::string b = std::string(second) + "," + std::string(first);
  return data.ignoreList.Contains(a) || data.ignoreList.Contains(b);
}

// ---- Built-in tables and their cache

void ExpandFrontCodedItems(std::vector<std::string>& lines) {
  std::string previous;
  for (std::string& line : lines) {
    std::string expanded;
    const std::vector<std::string> items = SplitItems(line);
    for (size_t i = 0; i < items.size(); ++i) {
      std::string item = items[i];
      const uint8_t code = item.empty() ? 0 : static_cast<uint8_t>(item[0]);
      // A first byte of 14 to 31 stands for 1 to 18 leading characters of the item before: after
      // "walk", byte 17 followed by "ed" takes 17 - 13 = 4 characters and gives "walked". The
      // minimum covers a shorter previous item.
      if (code >= 14 && code <= 31) item = previous.substr(0, std::min<size_t>(code - 13, previous.size())) + item.substr(1);
      if (i > 0) expanded += ',';
      expanded += item;
      // Holds the expanded item and carries over to the next line, so the lines must be expanded
      // in their original order.
      previous = std::move(item);
    }
    line = std::move(expanded);
  }
}

// Writes the checksum, the counted group lines with 2-byte lengths, then the counted index items
// with 1-byte lengths and their line numbers. Text too long for its length field gives an empty
// result, and no cache is written. The index must be sorted, because reading keeps the order.
std::string EncodeWordListCache(uint32_t resourceCrc, const std::vector<std::string>& groups, const TWordIndex& index) {
  std::string out;
  PutNumber(out, resourceCrc, 4);
  PutNumber(out, static_cast<uint32_t>(groups.size()), 4);
  for (const std::string& line : groups) {
    if (line.size() > 0xFFFF) return {};
    PutNumber(out, static_cast<uint32_t>(line.size()), 2);
    out += line;
  }
  PutNumber(out, static_cast<uint32_t>(index.Size()), 4);
  for (const TWordIndexItem& item : index.Items()) {
    if (item.text.size() > 0xFF) return {};
    PutNumber(out, static_cast<uint32_t>(item.text.size()), 1);
    out += item.text;
    PutNumber(out, static_cast<uint32_t>(item.number), 4);
  }
  return out;
}

bool DecodeWordListCache(std::string_view bytes, uint32_t resourceCrc, std::vector<std::string>& groups,
                         TWordIndex& index) {
  groups.clear();
  index.Clear();
  TByteReader reader(bytes);
  uint32_t crc = 0;
  uint32_t count = 0;
  // A line takes at least its 2 length bytes, so a count above half of what is left cannot be true
  // and is refused before the loop.
  bool ok = bytes.size() > 4 && reader.Read(crc, 4) && crc == resourceCrc && reader.Read(count, 4) &&
            count <= reader.Left() / 2;
  for (uint32_t i = 0; ok && i < count; ++i) {
    uint32_t length = 0;
    std::string line;
    ok = reader.Read(length, 2) && reader.ReadText(length, line);
    groups.push_back(std::move(line));
  }
  // An item takes at least 5 bytes, 1 for the length and 4 for the number: 100 bytes left allow at
  // most 20 items.
  ok = ok && reader.Read(count, 4) && count <= reader.Left() / 5;
  for (uint32_t i = 0; ok && i < count; ++i) {
    uint32_t length = 0;
    uint32_t number = 0;
    std::string form;
    // A number outside the groups read above makes the whole cache unusable.
    ok = reader.Read(length, 1) && reader.ReadText(length, form) && reader.Read(number, 4) && number < groups.size();
    index.Append(std::move(form), static_cast<int32_t>(number));
  }
  // Leftover bytes also count as damage; a failure clears both lists, which may be partly filled
  // by then.
  if (ok && reader.AtEnd()) return true;
  groups.clear();
  index.Clear();
  return false;
}

std::vector<std::string> LoadWordListWithCache(TWordIndex& index, std::string_view resourceName,
                                               const std::optional<std::string>& cacheName) {
  std::vector<std::string> groups;
  index.Clear();
  const std::span<const uint8_t> resource = OverusedWordsSources().resource(resourceName);
  // Without a resource the cache is not consulted either.
  if (resource.empty()) return groups;
  // The cache names the resource it was made from, so an updated resource replaces it.
  const uint32_t crc = Crc32Of(resource);
  std::filesystem::path cachePath;
  if (cacheName) {
    cachePath = OverusedWordsSources().cacheFolder() / *cacheName;
    if (DecodeWordListCache(ReadCache(cachePath), crc, groups, index)) return groups;
  }
  if (const std::optional<std::string> text = InflateZlibStream(resource, kMaxInflatedBytes))
    groups = SplitTextLines(*text);
  // Must come before the indexing, which needs the full words.
  ExpandFrontCodedItems(groups);
  for (size_t line = 0; line < groups.size(); ++line)
    for (std::string& item : SplitItems(groups[line])) index.Append(std::move(item), static_cast<int32_t>(line));
  index.Sort();
  // An empty index, as after a failed decompression, is not cached, so the next load tries the
  // resource again.
  if (cacheName && !index.Empty()) {
    const std::string bytes = EncodeWordListCache(crc, groups, index);
    if (!bytes.empty()) WriteCache(cachePath, bytes);
  }
  return groups;
}

// ---- Stored user data

std::vector<TOverusedWordsRecord> DecodeCustomData(std::string_view bytes) {
  std::vector<TOverusedWordsRecord> records;
  TByteReader reader(bytes);
  while (!reader.AtEnd()) {
    TOverusedWordsRecord record;
    uint32_t id = 0;
    if (!reader.Read(id, 4)) break;
    record.languageId = static_cast<int32_t>(id);
    bool ok = true;
    // The order of the four texts is the stored format and must match EncodeCustomData.
    for (std::string* text : {&record.inflections, &record.homophones, &record.ignore, &record.unwanted}) {
      uint32_t length = 0;
      ok = ok && reader.Read(length, 4) && reader.ReadText(length, *text);
    }
    if (!ok) break;
    records.push_back(std::move(record));
  }
  return records;
}

std::string EncodeCustomData(const std::vector<TOverusedWordsRecord>& records) {
  std::string out;
  for (const TOverusedWordsRecord& record : records) {
    PutNumber(out, static_cast<uint32_t>(record.languageId), 4);
    for (const std::string* text : {&record.inflections, &record.homophones, &record.ignore, &record.unwanted}) {
      PutNumber(out, static_cast<uint32_t>(text->size()), 4);
      out += *text;
    }
  }
  return out;
}

TOverusedWords_LangData& LoadOverusedWordsData(int32_t languageId) {
  const int32_t id = languageId & 0x3FF;
  // Has to precede the search: otherwise a fresh entry without the user's lists could be made for
  // a language that has stored ones.
  TakeStoredUserData();
  std::vector<std::unique_ptr<TOverusedWords_LangData>>& entries = Registry().entries;
  // Searching from the back lets the entry registered last win if two stored records reduce to the
  // same id, as 1033 and 2057 both do to 9.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if ((*it)->languageId == id) return **it;
  auto data = std::make_unique<TOverusedWords_LangData>(id);
  if (id == kEnglish) {
    data->defaultIgnoreText = kDefaultEnglishIgnore;
    FillSorted(data->ignoreList, kDefaultEnglishIgnore);
  }
  return Register(std::move(data));
}

std::string OverusedWordsCustomData() {
  // Before the first load the registry is empty, and encoding it would wipe the stored data.
  if (!Registry().customDataTaken) return OverusedWordsOptions().customData;
  std::vector<TOverusedWordsRecord> records;
  for (const auto& data : Registry().entries) {
    if (!data->HoldsUserData()) continue;
    records.push_back({data->languageId, JoinLines(data->userInflections), JoinLines(data->userHomophones),
                       data->IgnoreText(), JoinLines(data->unwantedList.Texts())});
  }
  if (records.empty()) return {};
  return DeflateZlibStream(EncodeCustomData(records)).value_or(std::string());
}

std::vector<TOverusedWords_LangData*> LoadedOverusedWordsData() {
  std::vector<TOverusedWords_LangData*> loaded;
  for (const auto& data : Registry().entries) loaded.push_back(data.get());
  return loaded;
}

// References and pointers given out earlier become invalid. The next load reads the setting again,
// which the first load has emptied unless it was filled since.
void ResetOverusedWordsData() { Registry() = TRegistry(); }

// ---- Editing the user's lists

bool ValidateListEntry(std::string_view entry, TOverusedList list) {
  if (entry.empty() || entry.back() == ',') return false;
  const std::vector<std::string> items = SplitItems(entry);
  if (std::any_of(items.begin(), items.end(), [](const std::string& item) { return item.empty(); })) return false;
  // "a,b" fits every list, "a,b,c" only the inflections and homophones.
  return list == TOverusedList::Ignore ? items.size() == 2 : items.size() >= 2;
}

void NormalizeListEntries(std::vector<std::string>& entries) {
  // Runs backwards so that erasing an entry moves only those already handled.
  for (size_t i = entries.size(); i-- > 0;) {
    std::vector<std::string> kept;
    // " go , ,went " becomes "go,went", while "go, " keeps one item and is removed.
    for (const std::string& item : SplitItems(Trim(entries[i])))
      if (const std::string_view trimmed = Trim(item); !trimmed.empty()) kept.emplace_back(trimmed);
    if (kept.size() < 2) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    std::string joined = kept[0];
    for (size_t k = 1; k < kept.size(); ++k) joined += "," + kept[k];
    entries[i] = std::move(joined);
  }
}
