/*
 * Chooses the date and time pictures offered for a language and keeps the user's changes to them.
 * A picture is known by its index in the language group's table, where dates come first and times
 * after them. A language record lays its overrides and default indexes over that table, and
 * GetLangInfo creates a record with defaults when a language is first asked for. Load and Save
 * move the records from and to the settings, and Save writes only those that differ from the
 * defaults.
 */
#include "base/DateTimeFormats.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/CharClasses.h"
#include "base/DateTime.h"
#include "base/OptionRecords.h"
#include "base/SettingsStorage.h"
#include "platform/DateTimePictures.h"
#include "platform/UserLocale.h"

namespace {

// These two only hold the first places of the tables; BuiltInDateTimeFormatPicture asks the
// platform for the language's own pictures instead of returning them.
constexpr std::u16string_view kSystemShortDate = u"ddddd";
constexpr std::u16string_view kSystemLongDate = u"dddddd";

// Positions here are stored in the settings, as default indexes and as line numbers of the
// overrides, so moving or inserting a picture changes what saved settings mean.
constexpr std::array<std::u16string_view, 22> kGroupOther{
    kSystemShortDate, kSystemLongDate, u"dd MMMM yyyy", u"dd/MM/yy", u"yyyy-MM-dd", u"dd-MMM-yy", u"dd.MM.yyyy",
    u"dd MMM. yy", u"MMMM yy", u"MMM-yy", u"dd/MM/yyyy HH:mm", u"dd/MM/yyyy HH:mm:ss", u"dd/MM/yyyy HH:mm tt",
    u"dd/MM/yyyy HH:mm:ss tt", u"dddd, dd MMMM yyyy, HH:mm", u"dddd, dd MMMM yyyy, hh:mm tt",
    u"dddd, dd MMMM yyyy, HH:mm:ss", u"dddd, dd MMMM yyyy, hh:mm:ss tt",
    u"HH:mm", u"HH:mm:ss", u"h:mm tt", u"h:mm:ss tt"};
constexpr std::array<std::u16string_view, 22> kGroupEnglishUs{
    kSystemShortDate, kSystemLongDate, u"MMMM dd, yyyy", u"dd MMMM yyyy", u"M/dd/yy", u"yyyy-MM-dd", u"dd-MMM-yy",
    u"M.dd.yyyy", u"MMM. dd, yy", u"MMMM yy", u"M/dd/yyyy HH:mm", u"M/dd/yyyy HH:mm:ss", u"M/dd/yyyy HH:mm tt",
    u"M/dd/yyyy HH:mm:ss tt", u"dddd, MMMM dd, yyyy, HH:mm", u"dddd, MMMM dd, yyyy, hh:mm tt",
    u"dddd, MMMM dd, yyyy, HH:mm:ss", u"dddd, MMMM dd, yyyy, hh:mm:ss tt",
    u"HH:mm", u"HH:mm:ss", u"h:mm tt", u"h:mm:ss tt"};
constexpr std::array<std::u16string_view, 31> kGroupFrench{
    kSystemShortDate, kSystemLongDate, u"dd/MM/yy", u"'le' dd/MM/yy", u"dd/MM/yyyy", u"'le' dd/MM/yyyy", u"dd.MM.yyyy",
    u"dd.MM.yy", u"yy-MM-dd", u"dddd d MMMM yyyy", u"'le' d MMMM yyyy", u"dddd, 'le' d MMMM yyyy",
    u"'le' dddd d MMMM yyyy", u"d MMMM, yyyy", u"dd-MMM-yyyy", u"dd-MMM-yy", u"MMMM yyyy", u"dd/MM/yyyy HH:mm:ss",
    u"dddd, d MMMM yyyy HH:mm:ss", u"dddd, d MMMM yyyy HH:mm", u"dddd, hh:mm", u"d MMMM yyyy, hh:mm",
    u"dd-MMM-yy, hh:mm", u"dddd, dd-MMM-yy hh:mm", u"dd-MMM-yy, HH:mm", u"dd-MMM-yy, HH:mm:ss",
    u"dddd d MMMM yyyy, hh:mm", u"dddd d MMMM yyyy, hh:mm:ss",
    u"HH:mm", u"HH:mm:ss", u"hh 'h' mm"};

struct TGroupTable {
  const std::u16string_view* pictures;
  int count;
  // Dates take the indexes below this one; times run from it up to count.
  int firstTime;
};

TGroupTable GroupTable(int languageId) {
  switch (DateFormatLanguageGroup(languageId)) {
    // The last number must follow the table: 28 entries precede the plain HH:mm here, so a date
    // picture added to the table moves it too.
    case 2: return {kGroupFrench.data(), static_cast<int>(kGroupFrench.size()), 28};
    case 1: return {kGroupEnglishUs.data(), static_cast<int>(kGroupEnglishUs.size()), 18};
    default: return {kGroupOther.data(), static_cast<int>(kGroupOther.size()), 18};
  }
}

constexpr int kGroupDefaultDate = 0;
// The first date picture that is not the system's own.
constexpr int kFirstPortableDate = 2;
// How "Overrides" keeps its line breaks.
constexpr std::u16string_view kStoredLineBreak = u"||";

bool IsUsersLanguage(int languageId) { return languageId == platform::UserDefaultLanguageId(); }

std::string LanguageSectionName(int n) { return "DateTime\\" + std::to_string(n); }

// The search resumes after the inserted text, so a replacement is not replaced again. The text
// searched for must not be empty, or the loop would not end.
std::u16string ReplaceAll(std::u16string text, std::u16string_view what, std::u16string_view by) {
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

// The system's short or long date picture of the language.
std::u16string SystemDatePicture(int languageId, size_t which) {
  const std::vector<std::u16string> pictures = platform::DefaultDateTimePictures(languageId, platform::TPictureKind::Date);
  // Place 1 falls back to the first picture when the platform gives only one.
  if (which < pictures.size()) return pictures[which];
  return pictures.empty() ? std::u16string(u"yyyy-MM-dd") : pictures.front();
}

}  // namespace

int FirstTimeFormatIndex(int languageId) { return GroupTable(languageId).firstTime; }

int DateTimeFormatCount(int languageId) { return GroupTable(languageId).count; }

std::u16string BuiltInDateTimeFormatPicture(int languageId, int index) {
  const TGroupTable table = GroupTable(languageId);
  if (index < 0 || index >= table.count) return {};
  if (index < 2) return SystemDatePicture(languageId, static_cast<size_t>(index));
  return std::u16string(table.pictures[index]);
}

// Overrides count here. A language not met before gets a record through this lookup, which Save
// skips while it holds only defaults.
std::u16string DateTimeFormatPicture(int languageId, int index) {
  return DateTimeFormatInfo().GetLangInfo(languageId).Picture(index);
}

int DefaultDateFormatIndex(int languageId) { return DateTimeFormatInfo().GetLangInfo(languageId).DefaultDate(); }

int DefaultTimeFormatIndex(int languageId) { return DateTimeFormatInfo().GetLangInfo(languageId).DefaultTime(); }

// Takes one override per line, the line number being the picture index, and an empty line means
// none: the lines a, empty, b override indexes 0 and 2. Out-of-range numbers such as -1 select
// defaults. The last three arguments are all int, in the order third, time, date, so swapping them
// would compile unnoticed.
TLangDateTimeFormatInfo::TLangDateTimeFormatInfo(int languageId, std::u16string_view overrides, int thirdIndex,
                                                 int defaultTime, int defaultDate)
    : m_language(languageId), m_defaultDate(defaultDate), m_defaultTime(defaultTime), m_thirdIndex(thirdIndex) {
  const TGroupTable table = GroupTable(languageId);
  for (size_t start = 0; start <= overrides.size();) {
    size_t end = overrides.find(u'\n', start);
    if (end == std::u16string_view::npos) end = overrides.size();
    std::u16string_view line = overrides.substr(start, end - start);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    m_overrides.emplace_back(line);
    start = end + 1;
  }
  // Pads missing lines with empty ones and drops lines beyond the table, so the slots match the
  // group's indexes.
  m_overrides.resize(static_cast<size_t>(table.count));
  if (m_defaultDate < 0 || m_defaultDate >= table.firstTime) m_defaultDate = kGroupDefaultDate;
  if (m_defaultTime < table.firstTime || m_defaultTime >= table.count) m_defaultTime = table.firstTime;
  // Must follow the check of the default date, because it borrows that value.
  if (m_thirdIndex < 0 || m_thirdIndex >= table.count) m_thirdIndex = m_defaultDate;
  // For a language other than the user's, the two system pictures do not serve as defaults: index
  // 0 or 1 becomes 2.
  if (!IsUsersLanguage(languageId)) {
    if (m_defaultDate < kFirstPortableDate) m_defaultDate = kFirstPortableDate;
    if (m_thirdIndex < kFirstPortableDate) m_thirdIndex = kFirstPortableDate;
  }
}

std::u16string TLangDateTimeFormatInfo::OverridesText() const {
  // Only empty lines at the end are dropped; those in between must stay, since a line's place is
  // its index. The constructor pads the end again.
  size_t used = m_overrides.size();
  while (used > 0 && m_overrides[used - 1].empty()) --used;
  std::u16string text;
  for (size_t i = 0; i < used; ++i) {
    if (i > 0) text += u'\n';
    text += m_overrides[i];
  }
  return text;
}

bool TLangDateTimeFormatInfo::HasOverrides() const {
  return std::ranges::any_of(m_overrides, [](const std::u16string& line) { return !line.empty(); });
}

std::u16string TLangDateTimeFormatInfo::Picture(int index) const {
  if (index >= 0 && static_cast<size_t>(index) < m_overrides.size() && !m_overrides[static_cast<size_t>(index)].empty())
    return m_overrides[static_cast<size_t>(index)];
  return BuiltInDateTimeFormatPicture(m_language, index);
}

std::vector<TDateTimeFormatEntry> TLangDateTimeFormatInfo::ListFormats(int kinds, bool removeDuplicates) const {
  const TDateParts now = DecodeDateTime(Now());
  return ListFormats(kinds, removeDuplicates, {now.year, now.month, now.day, now.hour, now.minute, now.second});
}

std::vector<TDateTimeFormatEntry> TLangDateTimeFormatInfo::ListFormats(int kinds, bool removeDuplicates,
                                                                       const platform::TCalendarTime& today) const {
  const TGroupTable table = GroupTable(m_language);
  // In kinds, 1 asks for dates, 2 for times and 3 for both. Dates of a language other than the
  // user's start at index 2. With 22 pictures and times from 18, kinds 2 lists 18 to 21 and kinds
  // 0 lists nothing.
  const int first = (kinds & 1) ? (IsUsersLanguage(m_language) ? 0 : kFirstPortableDate) : table.firstTime;
  const int end = (kinds & 2) ? table.count : table.firstTime;
  std::vector<TDateTimeFormatEntry> list;
  std::vector<std::u16string> shown;
  for (int index = first; index < end; ++index) {
    std::u16string picture = Picture(index);
    if (removeDuplicates) {
      // Duplicates are judged by the text they give for this moment, not by the picture. The
      // French dd-MMM-yy, hh:mm and dd-MMM-yy, HH:mm agree at 09:30 but differ at 15:30, so the
      // list can change with the time of day. The lower index is kept.
      std::u16string text = platform::FormatDateTimePicture(picture, today, m_language);
      if (std::ranges::find(shown, text) != shown.end()) continue;
      shown.push_back(std::move(text));
    }
    // The entry carries its table index, since places in the list shift when pictures are skipped.
    list.push_back({std::move(picture), index});
  }
  return list;
}

bool TLangDateTimeFormatInfo::IsCustomized() const {
  // Must match the defaults the constructor picks, or untouched records would count as customised
  // and be saved.
  const int groupDate = IsUsersLanguage(m_language) ? kGroupDefaultDate : kFirstPortableDate;
  return HasOverrides() || m_defaultDate != groupDate || m_defaultTime != FirstTimeFormatIndex(m_language);
}

void TLangDateTimeFormatInfo::SetPicture(int index, const std::u16string& picture) {
  if (index < 0 || static_cast<size_t>(index) >= m_overrides.size()) return;
  // A picture equal to the built-in one is kept as no override, so the index goes on following the
  // built-in picture.
  m_overrides[static_cast<size_t>(index)] = picture == BuiltInDateTimeFormatPicture(m_language, index) ? u"" : picture;
}

void TDateTimeFormatInfo::Remove(int languageId) {
  std::erase_if(m_records, [languageId](const TLangDateTimeFormatInfo& record) { return record.Language() == languageId; });
}

TLangDateTimeFormatInfo& TDateTimeFormatInfo::GetLangInfo(int languageId) {
  for (TLangDateTimeFormatInfo& record : m_records)
    if (record.Language() == languageId) return record;
  // The value -1 lies outside the valid ranges, so the constructor fills in the defaults.
  return m_records.emplace_back(languageId, std::u16string_view(), -1, -1, -1);
}

void TDateTimeFormatInfo::Load(TSettingsStorage& store) {
  m_records.clear();
  store.OpenSection("DateTime");
  uint8_t letterCase = 0;
  uint8_t asField = 0;
  store.ReadPackedBytes("Flags", {&letterCase, &asField}, 0, 0x0104, 0);
  options = {letterCase, asField != 0};
  const int count = store.ReadInteger("Count", 0);
  // Runs backwards because Save writes the records in reverse: A, B, C are stored as sections 2,
  // 1, 0 and come back as A, B, C.
  for (int n = count - 1; n >= 0; --n) {
    store.OpenSection(LanguageSectionName(n));
    const int language = store.ReadInteger("Lang", 0);
    const int defaultDate = store.ReadInteger("DefDateFmt", -1);
    const int defaultTime = store.ReadInteger("DefTimeFmt", -1);
    const std::u16string overrides = ReplaceAll(store.ReadWideStringOrEmpty("Overrides"), kStoredLineBreak, u"\n");
    m_records.emplace_back(language, overrides, -1, defaultTime, defaultDate);
  }
}

void TDateTimeFormatInfo::Save(TSettingsStorage& store) const {
  store.OpenSection("DateTime");
  store.WritePackedBytes("Flags", {options.letterCase, static_cast<uint8_t>(options.asField ? 1 : 0)}, 0);
  // Must equal the number of sections written below, so both places use the same test.
  const auto customised = std::ranges::count_if(m_records, &TLangDateTimeFormatInfo::IsCustomized);
  store.WriteIntegerIfNotZero("Count", static_cast<int32_t>(customised));
  int n = 0;
  for (auto record = m_records.rbegin(); record != m_records.rend(); ++record) {
    if (!record->IsCustomized()) continue;
    store.OpenSection(LanguageSectionName(n++));
    store.WriteInteger("Lang", record->Language());
    store.WriteInteger("DefDateFmt", record->DefaultDate());
    store.WriteInteger("DefTimeFmt", record->DefaultTime());
    if (record->HasOverrides())
      store.WriteWideString("Overrides", ReplaceAll(record->OverridesText(), u"\n", kStoredLineBreak));
  }
}

TDateTimeFormatInfo& DateTimeFormatInfo() { return OptionRecords().Get<TDateTimeFormatInfo>(); }

bool IsDateTimeLanguageSection(std::string_view section) {
  constexpr std::string_view kPrefix = "DateTime\\";
  if (!section.starts_with(kPrefix) || section.size() == kPrefix.size()) return false;
  return std::ranges::all_of(section.substr(kPrefix.size()), [](char c) { return c >= '0' && c <= '9'; });
}

// Turns t into A/P and tt into AM/PM outside quotes, so h:mm tt becomes h:mm AM/PM. Quoted text
// passes unchanged, and a doubled quote flips the state twice, leaving it as it was.
std::u16string ToFieldDatePicture(std::u16string_view picture) {
  std::u16string out;
  bool quoted = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char16_t c = picture[i];
    if (c == u'\'') quoted = !quoted;
    if (quoted || c != u't') {
      out += c;
      continue;
    }
    const bool twice = i + 1 < picture.size() && picture[i + 1] == u't';
    out += twice ? u"AM/PM" : u"A/P";
    if (twice) ++i;
  }
  return out;
}

TDateTimeInsertOptions& DateTimeInsertOptions() { return DateTimeFormatInfo().options; }

// Uses the platform's first date and time pictures directly, so overrides and default indexes in
// the records have no effect here.
std::u16string UserDateTimeText(TDateTime value) {
  const TDateParts parts = DecodeDateTime(value);
  const platform::TCalendarTime time{parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second};
  const int language = platform::UserDefaultLanguageId();
  const auto date = platform::DefaultDateTimePictures(language, platform::TPictureKind::Date);
  const auto clock = platform::DefaultDateTimePictures(language, platform::TPictureKind::Time);
  std::u16string picture = date.empty() ? u"yyyy-MM-dd" : date.front();
  picture += u" ";
  picture += clock.empty() ? u"HH:mm" : clock.front();
  return platform::FormatDateTimePicture(picture, time, language);
}
