#pragma once
// The rules of "Date & Time" and "Edit Date/Time Format" apart from their widgets: a copy of the
// program's date and time formats edited per language, the sample time, the letter case and
// "Update automatically", and the preview and legend of the picture editor.

#include <cstdint>
#include <string>
#include <vector>

#include "base/DateTimeFormats.h"
#include "base/LangManager.h"
#include "platform/DateTimePictures.h"

constexpr int kDateTimeCaseCount = 5;
constexpr const char* kDateTimeCases[kDateTimeCaseCount] = {"Original case", "Uppercase", "Lowercase", "First capital",
                                                           "Title case"};
constexpr size_t kMaxDatePictureLength = 100;

struct TDateTimeListEntry {
  int index = 0;            // in the language's list of pictures
  std::u16string picture;
  std::u16string sample;    // the sample time in the picture, the language and the case
  bool defaultDate = false;
  bool defaultTime = false;
  bool system = false;      // the system's short or long date
};

class TDateTimeModel {
 public:
  // languages: the language list (recent first); the one to select: the document's language,
  // else the default language, else the first.
  TDateTimeModel(const TDateTimeFormatInfo& info, std::vector<TLanguageEntry> languages, int documentLanguage,
                 int defaultLanguage, const platform::TCalendarTime& sample);

  const std::vector<TLanguageEntry>& Languages() const { return m_languages; }
  int LanguageIndex() const { return m_languageIndex; }
  int Language() const;
  void ChooseLanguage(int index);

  const std::vector<TDateTimeListEntry>& Entries() const { return m_entries; }
  int Selected() const { return m_selected; }
  void Select(int row);
  bool SelectedIsTime() const;

  uint8_t LetterCase() const { return m_info.options.letterCase; }
  void SetLetterCase(uint8_t letterCase);
  bool UpdateAutomatically() const { return m_info.options.asField; }
  void SetUpdateAutomatically(bool on) { m_info.options.asField = on; }

  bool DefaultDateEnabled() const;
  bool DefaultTimeEnabled() const;
  bool EditEnabled() const;
  bool RestoreEnabled() const;
  void MakeDefaultDate();
  void MakeDefaultTime();
  // The selected picture becomes this one.
  void SetSelectedPicture(const std::u16string& picture);
  const std::u16string& SelectedPicture() const;
  // The language's formats return to the built-in ones.
  void Restore();

  // The selected format becomes the language's last chosen one; the edited formats, the case
  // and the flag replace the program's. Returns the language.
  int Commit(TDateTimeFormatInfo& target);

  // The hint over the entry's first column ("Default date format for the selected language") or
  // second (the system formats'); empty where there is none.
  std::string Hint(int row, int column) const;

 private:
  void Rebuild();

  TDateTimeFormatInfo m_info;
  std::vector<TLanguageEntry> m_languages;
  int m_languageIndex = 0;
  platform::TCalendarTime m_sample;
  std::vector<TDateTimeListEntry> m_entries;
  int m_selected = 0;
};

// The preview of a picture: the time formatted with it in the language; empty for an empty one.
std::u16string DatePicturePreview(const std::u16string& picture, const platform::TCalendarTime& time, int language);
// The legend: date elements (unless timeOnly), time elements, and the two notes.
std::string DatePictureLegend(bool timeOnly);
// What OK says of the picture; empty when it is accepted.
std::string CheckDatePicture(const std::u16string& picture);
