#pragma once
// The rules of the Field dialog apart from its widgets: the 25 document-information fields, which
// controls each shows, reading the codes of the fields being edited, and building one code per
// field (the switches and arguments after the keyword) on OK.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTimeFormats.h"
#include "platform/DateTimePictures.h"

class TDoc;
class TField;

// Option bits of a field entry.
constexpr uint8_t kFieldNoCase = 0x01;
constexpr uint8_t kFieldNumeric = 0x02;
constexpr uint8_t kFieldDatePicture = 0x04;
constexpr uint8_t kFieldTimePicture = 0x08;
constexpr uint8_t kFieldStyleArgument = 0x10;
constexpr uint8_t kFieldSearchFromBottom = 0x20;
constexpr uint8_t kFieldBookmarkArgument = 0x40;

struct TFieldEntry {
  uint8_t type;
  const char16_t* name;         // nullptr: the field type's display name
  const char16_t* extraSwitch;  // starts the code; nullptr for none
  uint8_t flags;
  const char* description;
};
constexpr int kFieldEntryCount = 25;
extern const std::array<TFieldEntry, kFieldEntryCount> kFieldEntries;
std::u16string FieldEntryName(int entry);

constexpr int kFieldCaseCount = 5;         // "Original case" and the four case switches
constexpr int kFieldNumberFormatCount = 5;  // the five number formats
constexpr const char* kUseDefaultNumbering = "Use Default Numbering";
extern const std::array<const char*, kFieldNumberFormatCount> kFieldNumberFormatNames;

// A date or time picture of the language's list with its text for the sample time.
struct TFieldPicture {
  std::u16string picture;
  std::u16string sample;
};

struct TFieldStyleItem {
  std::u16string name;         // the style's own name, written into the code
  std::u16string displayName;  // shown
};

// A footnote or endnote reference as the note lists show it.
struct TFieldNoteItem {
  TField* reference = nullptr;
  std::u16string text;
};

enum class TFieldNoteKind : uint8_t { Footnote = 0, Endnote = 1 };

class TFieldDialogModel {
 public:
  // language: the active document's, for the date and time pictures; now: the sample time of
  // the time list and of dates that are not set.
  TFieldDialogModel(TDoc& doc, int language, const platform::TCalendarTime& now);

  // Chooses the entry of the type that matches the first code and reads the codes into the
  // controls. Several codes are the fields of one type edited at once.
  void LoadFields(uint8_t type, const std::vector<std::u16string>& codes);

  int Entry() const { return m_entry; }
  const TFieldEntry& CurrentEntry() const { return kFieldEntries[static_cast<size_t>(m_entry)]; }
  void ChooseEntry(int entry);
  // The description shown: the entry's with a full stop.
  std::string Description() const;

  bool ShowsCase() const { return (CurrentEntry().flags & kFieldNoCase) == 0; }
  bool ShowsNumberFormat() const { return (CurrentEntry().flags & kFieldNumeric) != 0; }
  bool ShowsDates() const { return (CurrentEntry().flags & kFieldDatePicture) != 0; }
  bool ShowsTimes() const { return (CurrentEntry().flags & kFieldTimePicture) != 0; }
  bool ShowsStyles() const { return (CurrentEntry().flags & kFieldStyleArgument) != 0; }
  bool ShowsSearchFrom() const { return (CurrentEntry().flags & kFieldSearchFromBottom) != 0; }
  bool ShowsBookmarks() const { return (CurrentEntry().flags & kFieldBookmarkArgument) != 0; }
  bool ShowsPageRefBoxes() const { return CurrentEntry().type == 37; }
  bool ShowsNotes() const { return CurrentEntry().type == 72; }
  bool RelativePositionEnabled() const { return !m_editingHeaderFooter; }

  int CaseIndex() const { return m_case; }
  void SetCase(int index) { m_case = index; }

  // The number formats offered: the five, and "Use Default Numbering" for page numbers.
  std::vector<std::string> NumberFormats() const;
  int NumberFormat() const { return m_numberFormat; }
  void ClickNumberFormat(int index);

  // Date pictures with the field's date, time pictures with the current time.
  const std::vector<TFieldPicture>& Dates() const { return m_dates; }
  const std::vector<TFieldPicture>& Times() const { return m_times; }
  int DateIndex() const { return m_date; }
  int TimeIndex() const { return m_time; }
  void SetDateIndex(int index) { m_date = index; }
  void SetTimeIndex(int index) { m_time = index; }

  const std::vector<TFieldStyleItem>& Styles() const { return m_styles; }
  int StyleIndex() const { return m_style; }
  void SetStyleIndex(int index) { m_style = index; }
  bool SearchFromBottom() const { return m_fromBottom; }
  void SetSearchFromBottom(bool on) { m_fromBottom = on; }

  const std::vector<std::u16string>& Bookmarks() const { return m_bookmarks; }
  int BookmarkIndex() const { return m_bookmark; }
  void SetBookmarkIndex(int index) { m_bookmark = index; }
  bool Hyperlink() const { return m_hyperlink; }
  void SetHyperlink(bool on) { m_hyperlink = on; }
  bool RelativePosition() const { return m_relative; }
  void SetRelativePosition(bool on) { m_relative = on; }

  TFieldNoteKind NoteKind() const { return m_noteKind; }
  void SetNoteKind(TFieldNoteKind kind) { m_noteKind = kind; }
  const std::vector<TFieldNoteItem>& Notes(TFieldNoteKind kind) const;
  int NoteIndex(TFieldNoteKind kind) const { return m_note[static_cast<size_t>(kind)]; }
  void SetNoteIndex(TFieldNoteKind kind, int index) { m_note[static_cast<size_t>(kind)] = index; }
  bool NoteFormatted() const { return m_noteFormatted; }
  void SetNoteFormatted(bool on) { m_noteFormatted = on; }
  bool NoteHyperlink() const { return m_noteHyperlink; }
  void SetNoteHyperlink(bool on) { m_noteHyperlink = on; }

  bool OkEnabled() const;
  // On OK: the entry's type and every code rebuilt from the dialog (a note reference may add a
  // bookmark around its note's mark); the entry is remembered for the next time.
  uint8_t Commit(std::vector<std::u16string>& codes);

 private:
  void FillDates();
  std::u16string BuildCode(const std::u16string& old);

  TDoc& m_doc;
  int m_language;
  platform::TCalendarTime m_now;
  bool m_editingHeaderFooter;
  int m_entry = 0;
  int m_case = 0;
  int m_numberFormat = 0;
  bool m_numberFormatClicked = false;
  TLangDateTimeFormatInfo m_formats;
  std::vector<TDateTimeFormatEntry> m_datePictures;
  std::vector<TFieldPicture> m_dates;
  std::vector<TFieldPicture> m_times;
  int m_date = 0;
  int m_time = 0;
  std::vector<TFieldStyleItem> m_styles;
  int m_style = -1;
  bool m_fromBottom = false;
  std::vector<std::u16string> m_bookmarks;
  int m_bookmark = -1;
  bool m_hyperlink = false;
  bool m_relative = false;
  TFieldNoteKind m_noteKind = TFieldNoteKind::Footnote;
  std::array<std::vector<TFieldNoteItem>, 2> m_notes;
  std::array<int, 2> m_note = {-1, -1};
  bool m_noteFormatted = true;
  bool m_noteHyperlink = false;
  bool m_severalFields = false;
};

// The bookmark that covers exactly the note reference's mark; else a new "_Ref<n>" (the smallest
// free n from 1) is put around it, the caret kept where it was.
std::u16string GetNoteRefBookmark(TDoc& doc, TField& reference);
