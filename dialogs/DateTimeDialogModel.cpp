/*
 * Holds the state behind the date and time format dialogs: a working copy of the format settings,
 * the languages to choose from, and the list of formats for the current language with samples.
 * Each change goes to m_info first, and Rebuild then derives the entries from it again, so the
 * entries are never edited directly. Commit copies the settings out. The free functions below
 * serve the picture editor with a preview, a legend and a check.
 */
#include "dialogs/DateTimeDialogModel.h"

#include <algorithm>

#include "document/model/FieldCodes.h"

namespace {

// In the explanations \r\t starts a continuation line, and the tab places it under the text rather
// than under the element.
struct TLegendElement {
  const char* element;
  const char* explanation;
};

constexpr TLegendElement kDateElements[] = {
    {"d", "Day of month as digits with no leading zero for\r\tsingle-digit days (e.g. \"2\", or \"27\")."},
    {"dd", "Day of month as digits with leading zero for\r\tsingle-digit days (e.g. \"02\", or \"27\")."},
    {"ddd", "Day of week as a three-letter abbreviation (e.g.\r\t\"Tue\", or \"Sat\")."},
    {"dddd", "Day of week as its full name (e.g. \"Tuesday\", or\r\t\"Saturday\")."},
    {"M", "Month as digits with no leading zero for single-\r\tdigit months (e.g. \"2\", or \"11\")."},
    {"MM", "Month as digits with leading zero for single-digit\r\tmonths (e.g. \"02\", or \"11\")."},
    {"MMM", "Month as a three-letter abbreviation (e.g. \"Feb\",\r\tor \"Nov\")."},
    {"MMMM", "Month as its full name (e.g. \"February\", or\r\t\"November\")."},
    {"y", "Year as last two digits, but with no leading zero\r\tfor years less than 10 (e.g. \"4\", or \"17\")."},
    {"yy", "Year as last two digits, but with leading zero for\r\tyears less than 10 (e.g. \"04\", or \"17\")."},
    {"yyyy", "Year represented by full four digits (e.g. \"2008\",\r\tor \"2017\")."},
};
constexpr TLegendElement kTimeElements[] = {
    {"h", "Hours with no leading zero for single-digit hours;\r\t12-hour clock (e.g. \"2\", or \"11\")."},
    {"hh", "Hours with leading zero for single-digit hours;\r\t12-hour clock (e.g. \"02\", or \"11\")."},
    {"H", "Hours with no leading zero for single-digit hours;\r\t24-hour clock (e.g. \"2\", or \"23\")."},
    {"HH", "Hours with leading zero for single-digit hours;\r\t24-hour clock (e.g. \"02\", or \"23\")."},
    {"m", "Minutes with no leading zero for single-digit\r\tminutes (e.g. \"7\", or \"42\")."},
    {"mm", "Minutes with leading zero for single-digit minutes\r\t(e.g. \"07\", or \"42\")."},
    {"s", "Seconds with no leading zero for single-digit\r\tseconds (e.g. \"5\", or \"35\")."},
    {"ss", "Seconds with leading zero for single-digit seconds\r\t(e.g. \"05\", or \"35\")."},
    {"t", "One character time marker, such as A or P."},
    {"tt", "Multicharacter time marker, such as AM or PM."},
};

}  // namespace

// The document's language is looked up first, then the default one, and the first in the list is
// the last resort. ChooseLanguage then fills the entries.
TDateTimeModel::TDateTimeModel(const TDateTimeFormatInfo& info, std::vector<TLanguageEntry> languages,
                               int documentLanguage, int defaultLanguage, const platform::TCalendarTime& sample)
    : m_info(info), m_languages(std::move(languages)), m_sample(sample) {
  const auto find = [this](int id) {
    return std::find_if(m_languages.begin(), m_languages.end(), [id](const TLanguageEntry& entry) { return entry.id == id; });
  };
  auto found = find(documentLanguage);
  if (found == m_languages.end()) found = find(defaultLanguage);
  m_languageIndex = found == m_languages.end() ? 0 : static_cast<int>(found - m_languages.begin());
  ChooseLanguage(m_languageIndex);
}

int TDateTimeModel::Language() const {
  return m_languages.empty() ? 0 : m_languages[static_cast<size_t>(m_languageIndex)].id;
}

// The selection is looked up only after Rebuild, since it searches the new entries. If the
// remembered format isn't among them, the first row is selected.
void TDateTimeModel::ChooseLanguage(int index) {
  if (!m_languages.empty()) m_languageIndex = std::clamp(index, 0, static_cast<int>(m_languages.size()) - 1);
  Rebuild();
  // The language's last chosen format is selected.
  const int last = m_info.GetLangInfo(Language()).ThirdIndex();
  const auto found = std::find_if(m_entries.begin(), m_entries.end(), [last](const auto& entry) { return entry.index == last; });
  m_selected = found == m_entries.end() ? 0 : static_cast<int>(found - m_entries.begin());
}

// Must follow every change to the settings, or the samples and default marks stay out of date. The
// selection is kept by row number, not by format, and is only brought back into range if the list
// became shorter.
void TDateTimeModel::Rebuild() {
  const int language = Language();
  TLangDateTimeFormatInfo& record = m_info.GetLangInfo(language);
  m_entries.clear();
  for (TDateTimeFormatEntry& format : record.ListFormats(3, false, m_sample)) {
    TDateTimeListEntry entry;
    entry.index = format.index;
    entry.sample = ApplyFieldCaseSwitch(platform::FormatDateTimePicture(format.picture, m_sample, language), LetterCase());
    // The picture is moved out only after the sample has been formatted from it.
    entry.picture = std::move(format.picture);
    entry.defaultDate = format.index == record.DefaultDate();
    entry.defaultTime = format.index == record.DefaultTime();
    // Indexes 0 and 1 are the system's short and long date formats, which Hint names and
    // EditEnabled rules out for editing.
    entry.system = format.index < 2;
    m_entries.push_back(std::move(entry));
  }
  m_selected = m_entries.empty() ? 0 : std::clamp(m_selected, 0, static_cast<int>(m_entries.size()) - 1);
}

void TDateTimeModel::Select(int row) {
  if (row >= 0 && row < static_cast<int>(m_entries.size())) m_selected = row;
}

// Date and time formats share one numbering in which the time formats come last, so a single
// comparison tells them apart.
bool TDateTimeModel::SelectedIsTime() const {
  return !m_entries.empty() && m_entries[static_cast<size_t>(m_selected)].index >= FirstTimeFormatIndex(Language());
}

void TDateTimeModel::SetLetterCase(uint8_t letterCase) {
  // The letter case belongs to the settings as a whole, not to one language, so it stays in force
  // when the language changes. Values that are too large become the last case.
  m_info.options.letterCase = std::min<uint8_t>(letterCase, kDateTimeCaseCount - 1);
  Rebuild();
}

bool TDateTimeModel::DefaultDateEnabled() const {
  return !m_entries.empty() && !SelectedIsTime() && !m_entries[static_cast<size_t>(m_selected)].defaultDate;
}

bool TDateTimeModel::DefaultTimeEnabled() const {
  return !m_entries.empty() && SelectedIsTime() && !m_entries[static_cast<size_t>(m_selected)].defaultTime;
}

// Since the rows may be empty, this test comes before the selected entry is read, as in the other
// checks.
bool TDateTimeModel::EditEnabled() const { return !m_entries.empty() && !m_entries[static_cast<size_t>(m_selected)].system; }

// Searches the existing records, so a language that has none reports false.
bool TDateTimeModel::RestoreEnabled() const {
  for (const TLangDateTimeFormatInfo& record : m_info.Records())
    if (record.Language() == Language()) return record.IsCustomized();
  return false;
}

void TDateTimeModel::MakeDefaultDate() {
  // The check makes the call harmless when a time format or the present default is selected.
  if (!DefaultDateEnabled()) return;
  m_info.GetLangInfo(Language()).SetDefaultDate(m_entries[static_cast<size_t>(m_selected)].index);
  Rebuild();
}

void TDateTimeModel::MakeDefaultTime() {
  if (!DefaultTimeEnabled()) return;
  m_info.GetLangInfo(Language()).SetDefaultTime(m_entries[static_cast<size_t>(m_selected)].index);
  Rebuild();
}

// Returns a reference into the entries, which Rebuild clears, so copy the text before changing the
// model. The static string gives an empty list something lasting to refer to.
const std::u16string& TDateTimeModel::SelectedPicture() const {
  static const std::u16string kNone;
  return m_entries.empty() ? kNone : m_entries[static_cast<size_t>(m_selected)].picture;
}

// An empty picture is ignored, and so is an edit to a system format.
void TDateTimeModel::SetSelectedPicture(const std::u16string& picture) {
  if (!EditEnabled() || picture.empty()) return;
  m_info.GetLangInfo(Language()).SetPicture(m_entries[static_cast<size_t>(m_selected)].index, picture);
  Rebuild();
}

// Dropping the language's whole record also drops its chosen defaults and its last chosen format.
void TDateTimeModel::Restore() {
  m_info.Remove(Language());
  Rebuild();
}

// The selected format's index is recorded before the copy is made, so ChooseLanguage can select
// that format the next time the dialog opens.
int TDateTimeModel::Commit(TDateTimeFormatInfo& target) {
  if (!m_entries.empty()) m_info.GetLangInfo(Language()).SetThirdIndex(m_entries[static_cast<size_t>(m_selected)].index);
  target = m_info;
  return Language();
}

// Column 0 explains the default marks and column 1 the system glyph. An empty string means no
// hint, which also covers a row outside the list.
std::string TDateTimeModel::Hint(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_entries.size())) return {};
  const TDateTimeListEntry& entry = m_entries[static_cast<size_t>(row)];
  if (column == 0) {
    if (entry.defaultDate) return "Default date format for the selected language";
    if (entry.defaultTime) return "Default time format for the selected language";
    return {};
  }
  if (column != 1 || !entry.system) return {};
  return entry.index == 0 ? "\"Short Date\" format from the system's regional settings"
                          : "\"Long Date\" format from the system's regional settings";
}

std::u16string DatePicturePreview(const std::u16string& picture, const platform::TCalendarTime& time, int language) {
  if (picture.empty()) return {};
  return platform::FormatDateTimePicture(picture, time, language);
}

// Entries are separated by an empty line, and each element is parted from its explanation by a
// tab. With timeOnly the date elements are left out, but both closing notes remain.
std::string DatePictureLegend(bool timeOnly) {
  std::string legend;
  const auto add = [&legend](const TLegendElement& element) {
    if (!legend.empty()) legend += "\r\r";
    legend += std::string(element.element) + "\t" + element.explanation;
  };
  if (!timeOnly)
    for (const TLegendElement& element : kDateElements) add(element);
  for (const TLegendElement& element : kTimeElements) add(element);
  legend += "\r\r\rNote that the elements must be in uppercase or lowercase as shown.";
  legend += "\r\rCharacters that are enclosed in single quotation marks will appear in the same location and unchanged "
            "in the final date/time string.";
  return legend;
}

// An empty result means accepted. Only a blank picture is refused; the elements within it aren't
// examined.
std::string CheckDatePicture(const std::u16string& picture) {
  return picture.empty() ? "This value cannot be blank." : std::string();
}
