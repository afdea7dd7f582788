/*
 * Keeps the state of the Field dialog as indices into lists and turns it into field codes and
 * back. The constructor collects pictures, styles, bookmarks and notes from the document once,
 * then ChooseEntry selects an entry, whose flags decide which options count. For existing fields
 * LoadFields must follow, reading their codes into the indices, and on OK Commit has BuildCode
 * rewrite them. An index of -1 for style, bookmark or note means no common choice, and BuildCode
 * then keeps the argument of the old code. The note lists hold pointers to the document's fields,
 * so those fields must outlive the model.
 */
#include "dialogs/FieldDialogModel.h"

#include <algorithm>

#include "base/DateTime.h"
#include "base/StyleSheet.h"
#include "commands/FieldInsertion.h"
#include "dialogs/BookmarkNames.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

// These numbers must agree with the first column of kFieldEntries, and 37 and 72 also with
// ShowsPageRefBoxes and ShowsNotes in the header.
constexpr uint8_t kTypeStyleRef = 10;
constexpr uint8_t kTypeCreateDate = 21;
constexpr uint8_t kTypeSaveDate = 22;
constexpr uint8_t kTypePrintDate = 23;
constexpr uint8_t kTypeFileName = 29;
constexpr uint8_t kTypePage = 33;
constexpr uint8_t kTypePageRef = 37;
constexpr uint8_t kTypeFileSize = 69;
constexpr uint8_t kTypeNoteRef = 72;
constexpr size_t kMaxNoteText = 24;
// Indexed by m_case. Entry 0 is the original case, for which BuildCode writes no switch.
constexpr const char16_t* kCaseSwitches[kFieldCaseCount] = {u"", u"Upper", u"Lower", u"FirstCap", u"Caps"};
// Indexed by m_numberFormat, so the order must match kFieldNumberFormatNames. Letter case carries
// meaning here: roman gives i, ii, iii and ROMAN gives I, II, III.
constexpr const char16_t* kNumberSwitches[kFieldNumberFormatCount] = {u"Arabic", u"alphabetic", u"ALPHABETIC", u"roman",
                                                                      u"ROMAN"};

// The entry chosen last, for the next opening of the dialog (not saved).
int& LastEntry() {
  static int entry = 0;
  return entry;
}

// For these types NumberFormats appends a sixth item at index kFieldNumberFormatCount (5). That
// index lies past the switch table, so BuildCode writes no number switch for it.
bool OffersDefaultNumbering(uint8_t type) { return type == kTypePage || type == kTypePageRef; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) { return platform::CompareTextNoCase(a, b) == 0; }

// Removes spaces only, not tabs or other blanks. For two spaces, "ab" and one space, first is 2
// and the last match is 3, so 3 - 2 + 1 = 2 characters are kept. Text made of spaces alone gives
// an empty string.
std::u16string Trimmed(std::u16string text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::u16string Quoted(std::u16string_view text) { return u"\"" + EscapeFieldArgument(text) + u"\""; }

// The text of the note's first paragraph without its number mark.
std::u16string NoteFirstParagraph(TDoc& doc, const TField& reference) {
  const TField* note = reference.partner;
  if (note == nullptr) return {};
  TTextRange range = note->range;
  // A number mark that begins exactly where the note begins is skipped by moving the start to the
  // mark's end. The range is a copy, so the note itself is unchanged.
  for (TField* field : doc.RangeObjects(kAllRangeObjects))
    if (field->Kind() == TFieldKind::NoteNumberMark && SamePos(field->range.start, range.start)) range.start = field->range.end;
  std::u16string text = RangeText(doc, range);
  // A search without a hit returns npos, the largest value, so min picks the break that exists, or
  // the earlier of two. With neither, the whole text stays.
  text = text.substr(0, std::min(text.find(u'\r'), text.find(u'\n')));
  // The automatic note number stands in the text as a control unit.
  std::erase_if(text, [](char16_t c) { return c < u' '; });
  return text;
}

// Compares paragraphs only, not characters, so a symbol field anywhere in the note's first or last
// paragraph counts as well.
bool HoldsSymbolField(TDoc& doc, const TField& note) {
  for (TField* field : doc.RangeObjects(kAllRangeObjects))
    if (field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeSymbol &&
        field->range.start.paragraph >= note.range.start.paragraph && field->range.end.paragraph <= note.range.end.paragraph)
      return true;
  return false;
}

// Makes the line shown for a note. If the note holds a symbol field, the first character of its
// text is dropped; otherwise a reference without automatic number gets its mark in front, so mark
// * and text "See" become "[*] See". An automatic number adds nothing.
std::u16string NoteListText(TDoc& doc, const TField& reference, bool pageLayout) {
  std::u16string text = NoteFirstParagraph(doc, reference);
  if (!text.empty() && reference.partner != nullptr && HoldsSymbolField(doc, *reference.partner)) text.erase(0, 1);
  else if ((reference.flags & ffAutoNumber) == 0) text = u"[" + RangeText(doc, reference.range) + u"] " + text;
  text = Trimmed(std::move(text));
  // Cut before the page is added, so the page number stays visible. A text of 30 characters
  // becomes 24 plus three dots.
  if (text.size() > kMaxNoteText) text = text.substr(0, kMaxNoteText) + u"...";
  if (pageLayout) {
    // Pages count from 0, so page index 4 is shown as "(page 5)". A negative result means no page
    // is known and the suffix is left out.
    const int32_t page = doc.PageOfPar(reference.range.start.paragraph);
    if (page >= 0) text += u" (page " + platform::Utf8ToUtf16(std::to_string(page + 1)) + u")";
  }
  return text;
}

}  // namespace

// The position in this table is the entry number kept in m_entry and LastEntry. Types 29, 69 and
// 10 occur twice and differ by extraSwitch, which LoadFields uses to tell them apart; another
// repeated type would need its own test there, or the first row would win. Flags add up from the
// header's bits: 0x43 is bookmark argument 0x40, numeric 0x02 and no case list 0x01.
const std::array<TFieldEntry, kFieldEntryCount> kFieldEntries = {{
    {15, nullptr, nullptr, 0, "The document title as found in the \"File | Properties...\" dialog"},
    {16, nullptr, nullptr, 0, "The document subject as found in the \"File | Properties...\" dialog"},
    {19, nullptr, nullptr, 0, "The comments found in the \"File | Properties...\" dialog"},
    {18, nullptr, nullptr, 0, "The keywords found in the \"File | Properties...\" dialog"},
    {17, nullptr, nullptr, 0, "The author's name as found in the \"File | Properties...\" dialog"},
    {20, nullptr, nullptr, 0, "The name of the user who last saved the document"},
    {29, nullptr, nullptr, 0, "The document filename (not including path)"},
    {29, u"Document Filename (including path)", u"\\p", 0, "The document filename (including path)"},
    {69, u"Document File Size (in bytes)", nullptr, 0x02, "The document size in bytes"},
    {69, u"Document File Size (in kilobytes)", u"\\k", 0x02, "The document size in kilobytes"},
    {21, nullptr, nullptr, 0x04,
     "The date and time when the document was first saved (\"Created\" item in the \"Tools | Word Count...\" dialog)"},
    {22, nullptr, nullptr, 0x04,
     "The date and time when the document was last saved (\"Modified\" item in the \"Tools | Word Count...\" dialog)"},
    {23, nullptr, nullptr, 0x04,
     "The date and time when the document was last printed (\"Last printed\" item in the \"Tools | Word Count...\" "
     "dialog)"},
    {31, nullptr, nullptr, 0x04, "The system current date"},
    {32, nullptr, nullptr, 0x08, "The system current time"},
    {26, nullptr, nullptr, 0x02,
     "The document total number of pages (as found in the \"Tools | Word Count...\" dialog)"},
    {27, nullptr, nullptr, 0x02,
     "The document total number of words (as found in the \"Tools | Word Count...\" dialog)"},
    {28, nullptr, nullptr, 0x02,
     "The document total number of characters (as found in the \"Tools | Word Count...\" dialog)"},
    {33, nullptr, nullptr, 0x02, "The number of the corresponding page"},
    {65, nullptr, nullptr, 0x02, "The number of the corresponding section"},
    {66, nullptr, nullptr, 0x02, "The total number of pages in the current section"},
    {37, nullptr, nullptr, 0x43, "Number of the page containing the bookmark specified below"},
    {10, u"Style Reference (without numbering)", nullptr, 0x30,
     "Contents of the closest paragraph with style as specified below (without its automatic number, if any)"},
    {10, u"Style Reference (numbering only)", u"\\n", 0x30,
     "Number of the closest paragraph with style as specified below (without its trailing periods, if any)"},
    {72, nullptr, nullptr, 0x01, "Number of a footnote or endnote"},
}};

const std::array<const char*, kFieldNumberFormatCount> kFieldNumberFormatNames = {
    "1, 2, 3, 4, 5, ...", "a, b, c, d, e, ...", "A, B, C, D, E, ...", "i, ii, iii, iv, v, ...", "I, II, III, IV, V, ..."};

std::u16string FieldEntryName(int entry) {
  const TFieldEntry& e = kFieldEntries[static_cast<size_t>(entry)];
  return e.name != nullptr ? std::u16string(e.name) : std::u16string(FieldTypeDisplayName(e.type));
}

TFieldDialogModel::TFieldDialogModel(TDoc& doc, int language, const platform::TCalendarTime& now)
    : m_doc(doc),
      m_language(language),
      m_now(now),
      m_editingHeaderFooter(IsEditingHeaderFooter(doc)),
      m_formats(DateTimeFormatInfo().GetLangInfo(language)) {
  m_datePictures = m_formats.ListFormats(1, true, now);
  for (const TDateTimeFormatEntry& entry : m_formats.ListFormats(2, true, now))
    m_times.push_back({entry.picture, platform::FormatDateTimePicture(entry.picture, now, language)});
  // Turns a format's own index into its position in the list, since the two can differ. A default
  // that isn't listed falls back to position 0.
  const auto indexOf = [](const std::vector<TDateTimeFormatEntry>& list, int index) {
    const auto found = std::find_if(list.begin(), list.end(), [index](const TDateTimeFormatEntry& e) { return e.index == index; });
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
  };
  m_date = indexOf(m_datePictures, m_formats.DefaultDate());
  // m_times was filled from the same list in the same order, so a position found here is valid
  // there too.
  m_time = indexOf(m_formats.ListFormats(2, true, now), m_formats.DefaultTime());

  const TStyleList& styles = doc.Styles();
  for (int i = 0; i < styles.Count(); ++i) m_styles.push_back({styles[i].Name, styles[i].DisplayName});
  std::stable_sort(m_styles.begin(), m_styles.end(),
                   [](const TFieldStyleItem& a, const TFieldStyleItem& b) { return a.displayName < b.displayName; });
  // Sorting has moved the styles, so the preselected one is found again by name. If the built-in
  // style is missing, m_style stays -1.
  const int heading = styles.IndexOfBuiltIn(1);
  for (size_t i = 0; heading >= 0 && i < m_styles.size(); ++i)
    if (m_styles[i].name == styles[heading].Name) m_style = static_cast<int>(i);

  m_bookmarks = VisibleBookmarkNames(doc);
  if (!m_bookmarks.empty()) m_bookmark = 0;

  const bool pageLayout = doc.View().ViewMode() == TViewMode::PrintLayout;
  for (TField* field : doc.RangeObjects(kAllRangeObjects)) {
    if (field->Kind() != TFieldKind::NoteReference || field->partner == nullptr) continue;
    // The same numbering as TFieldNoteKind, which Notes and NoteIndex use as array index.
    const size_t kind = field->partner->noteKind == TNoteKind::Endnote ? 1 : 0;
    m_notes[kind].push_back({field, NoteListText(doc, *field, pageLayout)});
  }
  // Comes after m_datePictures is filled, because ChooseEntry builds the date samples from it.
  ChooseEntry(std::clamp(LastEntry(), 0, kFieldEntryCount - 1));
}

// Selects an entry and brings the number format into its range. Page numbers start at the default
// item, index 5, until the user clicks a format. Moving from there to the word count, which offers
// five formats, finds 5 >= 5 and falls back to 0, while a clicked 4 (ROMAN) is kept on both.
// m_entry must be set first, since CurrentEntry and NumberFormats read it.
void TFieldDialogModel::ChooseEntry(int entry) {
  m_entry = std::clamp(entry, 0, kFieldEntryCount - 1);
  const uint8_t type = CurrentEntry().type;
  const int count = static_cast<int>(NumberFormats().size());
  if (OffersDefaultNumbering(type)) {
    if (!m_numberFormatClicked) m_numberFormat = kFieldNumberFormatCount;
  } else if (m_numberFormat >= count) m_numberFormat = 0;
  if (m_numberFormat < 0) m_numberFormat = 0;
  FillDates();
}

// Rebuilds the samples with the date that belongs to the entry. A value of 0 means not set and
// gives the current time instead. Only the creation time is in Unix seconds and needs converting
// to local time. The order follows m_datePictures, so m_date keeps pointing at the same picture.
void TFieldDialogModel::FillDates() {
  TDateTime value = 0;
  const uint8_t type = CurrentEntry().type;
  if (type == kTypeCreateDate && m_doc.creationTime != 0) value = LocalDateTimeFromUnixSeconds(m_doc.creationTime);
  else if (type == kTypeSaveDate) value = m_doc.properties.autoProps.revisionTime;
  else if (type == kTypePrintDate) value = m_doc.properties.autoProps.printTime;
  const platform::TCalendarTime when = value != 0 ? CalendarOf(value) : m_now;
  m_dates.clear();
  for (const TDateTimeFormatEntry& entry : m_datePictures)
    m_dates.push_back({entry.picture, platform::FormatDateTimePicture(entry.picture, when, m_language)});
}

std::string TFieldDialogModel::Description() const { return std::string(CurrentEntry().description) + "."; }

std::vector<std::string> TFieldDialogModel::NumberFormats() const {
  std::vector<std::string> names(kFieldNumberFormatNames.begin(), kFieldNumberFormatNames.end());
  if (OffersDefaultNumbering(CurrentEntry().type)) names.emplace_back(kUseDefaultNumbering);
  return names;
}

// The flag keeps ChooseEntry from replacing the user's format with the default one on page number
// entries.
void TFieldDialogModel::ClickNumberFormat(int index) {
  m_numberFormat = index;
  m_numberFormatClicked = true;
}

const std::vector<TFieldNoteItem>& TFieldDialogModel::Notes(TFieldNoteKind kind) const {
  return m_notes[static_cast<size_t>(kind)];
}

// Finds the entry first and reads the arguments afterwards, because the Shows tests and the date
// list depend on the entry. Switches and pictures come from the first code alone; style, bookmark
// and note are preselected only if the codes agree on them. A type outside the table leaves the
// choices as they were.
void TFieldDialogModel::LoadFields(uint8_t type, const std::vector<std::u16string>& codes) {
  m_severalFields = codes.size() > 1;
  if (codes.empty()) return;
  const std::u16string& first = codes.front();
  int chosen = -1;
  for (int i = 0; i < kFieldEntryCount && chosen < 0; ++i) {
    const TFieldEntry& entry = kFieldEntries[static_cast<size_t>(i)];
    if (entry.type != type) continue;
    const bool hasSwitch = entry.extraSwitch != nullptr;
    // A row fits only if the code has its switch exactly when the row does. For type 29, a code
    // with \p skips the plain filename row and takes the one including the path.
    if (type == kTypeFileName || type == kTypeFileSize) {
      const std::u16string_view wanted = type == kTypeFileName ? u"\\p" : u"\\k";
      if ((first.find(wanted) != std::u16string::npos) != hasSwitch) continue;
    } else if (type == kTypeStyleRef) {
      if (ParseStyleRefField(m_doc.Styles(), first).numberOnly != hasSwitch) continue;
    }
    chosen = i;
  }
  if (chosen < 0) return;
  // Forgets earlier clicks, so that ChooseEntry starts page numbers at the default format.
  m_numberFormatClicked = false;
  ChooseEntry(chosen);

  if (type == kTypeStyleRef) {
    const std::u16string name = ParseStyleRefField(m_doc.Styles(), first).styleName;
    const bool same = std::all_of(codes.begin(), codes.end(), [&](const std::u16string& code) {
      return EqualNoCase(ParseStyleRefField(m_doc.Styles(), code).styleName, name);
    });
    // Stays -1 if the codes name different styles or the style isn't in the list. BuildCode then
    // leaves each field its own style name.
    m_style = -1;
    for (size_t i = 0; same && i < m_styles.size(); ++i)
      if (EqualNoCase(m_styles[i].name, name)) m_style = static_cast<int>(i);
  } else if (type == kTypePageRef) {
    const TRefFieldTarget target = ParsePageRefField(first);
    m_hyperlink = target.hyperlink;
    m_relative = target.secondSwitch;
    const bool same = std::all_of(codes.begin(), codes.end(),
                                  [&](const std::u16string& code) { return EqualNoCase(ParsePageRefField(code).bookmark, target.bookmark); });
    m_bookmark = -1;
    for (size_t i = 0; same && i < m_bookmarks.size(); ++i)
      if (EqualNoCase(m_bookmarks[i], target.bookmark)) m_bookmark = static_cast<int>(i);
  } else if (type == kTypeNoteRef) {
    const TRefFieldTarget target = ParseNoteRefField(first);
    m_noteFormatted = target.secondSwitch;
    m_noteHyperlink = target.hyperlink;
    const bool same = std::all_of(codes.begin(), codes.end(),
                                  [&](const std::u16string& code) { return EqualNoCase(ParseNoteRefField(code).bookmark, target.bookmark); });
    RefreshFieldList(m_doc);
    // Looks for the note whose mark lies inside the target bookmark: the bookmark may not start
    // after the mark nor end before it. In one paragraph, a bookmark over characters 5 to 9 fits a
    // mark at 7 to 8. Covering more than the mark is allowed here, unlike in GetNoteRefBookmark. A
    // hit also switches the dialog to that kind of note.
    for (size_t kind = 0; same && kind < m_notes.size(); ++kind)
      for (size_t i = 0; i < m_notes[kind].size(); ++i)
        for (const TField* bookmark : m_doc.RangeObjects(kAllRangeObjects)) {
          const TTextRange& mark = m_notes[kind][i].reference->range;
          if (bookmark->Kind() == TFieldKind::Bookmark && EqualNoCase(bookmark->text, target.bookmark) &&
              !(bookmark->range.start.paragraph > mark.start.paragraph ||
                (bookmark->range.start.paragraph == mark.start.paragraph && bookmark->range.start.character > mark.start.character)) &&
              !(bookmark->range.end.paragraph < mark.end.paragraph ||
                (bookmark->range.end.paragraph == mark.end.paragraph && bookmark->range.end.character < mark.end.character))) {
            m_note[kind] = static_cast<int>(i);
            m_noteKind = static_cast<TFieldNoteKind>(kind);
          }
        }
  }
  if (ShowsDates() || ShowsTimes()) {
    const std::u16string picture = GetFieldDateFormat(first);
    const std::vector<TFieldPicture>& list = ShowsDates() ? m_dates : m_times;
    // The code may hold the picture as listed or in the form ToFieldDatePicture makes, which
    // BuildCode writes, so both are compared. Without a match the language's default stays
    // selected.
    for (size_t i = 0; !picture.empty() && i < list.size(); ++i)
      if (list[i].picture == picture || ToFieldDatePicture(list[i].picture) == picture)
        (ShowsDates() ? m_date : m_time) = static_cast<int>(i);
  }
  if (ShowsNumberFormat()) {
    // A result outside 0 to 4 means no usable format: page numbers then show the default item,
    // other entries the first format.
    const int format = ParseNumberFormatName(first, -1);
    m_numberFormat = format >= 0 && format < kFieldNumberFormatCount ? format
                     : OffersDefaultNumbering(type)                  ? kFieldNumberFormatCount
                                                                     : 0;
  }
  if (ShowsCase()) m_case = FieldCaseSwitch(first);
}

// An empty bookmark list leaves nothing to refer to. A missing note choice blocks OK for a single
// field only, since several fields can each keep the bookmark they have.
bool TFieldDialogModel::OkEnabled() const {
  if (ShowsBookmarks() && m_bookmarks.empty()) return false;
  if (ShowsNotes() && !m_severalFields && NoteIndex(m_noteKind) < 0) return false;
  return true;
}

// Joins the parts with single spaces, without the field's keyword. A page reference to the
// bookmark Intro with hyperlink and default numbering gives "Intro" \h \* MERGEFORMAT. The old
// code serves only to supply an argument the dialog has no choice for.
std::u16string TFieldDialogModel::BuildCode(const std::u16string& old) {
  std::vector<std::u16string> parts;
  const TFieldEntry& entry = CurrentEntry();
  if (entry.extraSwitch != nullptr) parts.emplace_back(entry.extraSwitch);
  if (ShowsStyles()) {
    const std::u16string name = m_style >= 0 ? m_styles[static_cast<size_t>(m_style)].name
                                             : ParseStyleRefField(m_doc.Styles(), old).styleName;
    parts.push_back(Quoted(name));
  }
  if (ShowsSearchFrom() && m_fromBottom) parts.emplace_back(u"\\l");
  if (ShowsBookmarks())
    parts.push_back(Quoted(m_bookmark >= 0 ? m_bookmarks[static_cast<size_t>(m_bookmark)] : ParsePageRefField(old).bookmark));
  if (ShowsPageRefBoxes()) {
    if (m_hyperlink) parts.emplace_back(u"\\h");
    // In a header or footer the setting is kept but not written.
    if (m_relative && RelativePositionEnabled()) parts.emplace_back(u"\\p");
  }
  if (ShowsDates() || ShowsTimes()) {
    const std::vector<TFieldPicture>& list = ShowsDates() ? m_dates : m_times;
    const int index = ShowsDates() ? m_date : m_time;
    if (index >= 0 && index < static_cast<int>(list.size()))
      parts.push_back(u"\\@ " + Quoted(ToFieldDatePicture(list[static_cast<size_t>(index)].picture)));
  }
  if (ShowsCase() && m_case > 0 && m_case < kFieldCaseCount) parts.push_back(std::u16string(u"\\* ") + kCaseSwitches[m_case]);
  if (ShowsNumberFormat() && m_numberFormat >= 0 && m_numberFormat < kFieldNumberFormatCount)
    parts.push_back(std::u16string(u"\\* ") + kNumberSwitches[m_numberFormat]);
  if (ShowsNotes()) {
    const int note = NoteIndex(m_noteKind);
    // This can insert a bookmark into the document, so building a code is not a mere read and
    // belongs to OK. With several fields, later calls find the bookmark that the first one added.
    const std::u16string bookmark = note >= 0 ? GetNoteRefBookmark(m_doc, *Notes(m_noteKind)[static_cast<size_t>(note)].reference)
                                              : ParseNoteRefField(old).bookmark;
    parts.push_back(Quoted(bookmark));
    if (m_noteFormatted) parts.emplace_back(u"\\f");
    if (m_noteHyperlink) parts.emplace_back(u"\\h");
  }
  parts.emplace_back(u"\\* MERGEFORMAT");
  std::u16string code;
  for (const std::u16string& part : parts) code += (code.empty() ? u"" : u" ") + part;
  return code;
}

uint8_t TFieldDialogModel::Commit(std::vector<std::u16string>& codes) {
  // No codes means a new field, so one empty code is added to be built.
  if (codes.empty()) codes.emplace_back();
  for (std::u16string& code : codes) code = BuildCode(code);
  LastEntry() = m_entry;
  return CurrentEntry().type;
}

std::u16string GetNoteRefBookmark(TDoc& doc, TField& reference) {
  RefreshFieldList(doc);
  // Only a bookmark with exactly the mark's start and end is reused; a wider one would take in
  // other text.
  for (const TField* field : doc.RangeObjects(kAllRangeObjects))
    if (field->Kind() == TFieldKind::Bookmark && SamePos(field->range.start, reference.range.start) &&
        SamePos(field->range.end, reference.range.end))
      return field->text;
  std::vector<std::u16string> names = AllBookmarkNames(doc);
  std::u16string name;
  // Names are compared without regard to case: with _Ref1 and _ref2 taken, the result is _Ref3.
  for (int n = 1;; ++n) {
    name = u"_Ref" + platform::Utf8ToUtf16(std::to_string(n));
    if (std::none_of(names.begin(), names.end(), [&name](const std::u16string& taken) { return EqualNoCase(taken, name); })) break;
  }
  // Copied before SelectRange, because selecting the mark for the insertion moves the caret.
  const TTextPos caret = doc.caret;
  // The flag stays set until the function returns, covering the selection, the insertion and the
  // caret's way back.
  const TFlagGuard quiet(doc.Flags(), TDocFlag::QuietSelectionChange);
  SelectRange(doc, reference.range.start, reference.range.end, sfReplace | sfNoNotify);
  (void)PerformOperation(doc, TOperationKind::InsertBookmark, TBookmarkArgs{name});
  ClearSelection(doc, sfNoNotify);
  MoveCaretTo(doc, caret.paragraph, caret.character, caret.line, 0);
  RefreshFieldList(doc);
  return name;
}
