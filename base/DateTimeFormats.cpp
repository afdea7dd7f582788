#include "base/DateTimeFormats.h"

#include <array>
#include <string_view>

#include "base/CharClasses.h"
#include "platform/DateTimePictures.h"
#include "platform/UserLocale.h"

namespace {

constexpr std::u16string_view kSystemShortDate = u"ddddd";
constexpr std::u16string_view kSystemLongDate = u"dddddd";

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
  int firstTime;
};

TGroupTable GroupTable(int languageId) {
  switch (DateFormatLanguageGroup(languageId)) {
    case 2: return {kGroupFrench.data(), static_cast<int>(kGroupFrench.size()), 28};
    case 1: return {kGroupEnglishUs.data(), static_cast<int>(kGroupEnglishUs.size()), 18};
    default: return {kGroupOther.data(), static_cast<int>(kGroupOther.size()), 18};
  }
}

bool IsUsersLanguage(int languageId) { return languageId == platform::UserDefaultLanguageId(); }

// The system's short or long date picture of the language.
std::u16string SystemDatePicture(int languageId, size_t which) {
  const std::vector<std::u16string> pictures = platform::DefaultDateTimePictures(languageId, platform::TPictureKind::Date);
  if (which < pictures.size()) return pictures[which];
  return pictures.empty() ? std::u16string(u"yyyy-MM-dd") : pictures.front();
}

}  // namespace

int FirstTimeFormatIndex(int languageId) { return GroupTable(languageId).firstTime; }

int DateTimeFormatCount(int languageId) { return GroupTable(languageId).count; }

std::u16string DateTimeFormatPicture(int languageId, int index) {
  const TGroupTable table = GroupTable(languageId);
  if (index < 0 || index >= table.count) return {};
  if (index < 2) return SystemDatePicture(languageId, static_cast<size_t>(index));
  return std::u16string(table.pictures[index]);
}

int DefaultDateFormatIndex(int languageId) { return IsUsersLanguage(languageId) ? 0 : 2; }

int DefaultTimeFormatIndex(int languageId) { return FirstTimeFormatIndex(languageId); }

std::vector<TDateTimeFormatEntry> ListDateTimeFormats(int languageId, int kinds) {
  const TGroupTable table = GroupTable(languageId);
  std::vector<TDateTimeFormatEntry> list;
  const int first = (kinds & 1) ? (IsUsersLanguage(languageId) ? 0 : 2) : table.firstTime;
  const int end = (kinds & 2) ? table.count : table.firstTime;
  for (int index = first; index < end; ++index) list.push_back({DateTimeFormatPicture(languageId, index), index});
  return list;
}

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

TDateTimeInsertOptions& DateTimeInsertOptions() {
  static TDateTimeInsertOptions options;
  return options;
}
