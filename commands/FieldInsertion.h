#pragma once
// Inserting dates, times, page-number fields and fields chosen in the field dialog.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "platform/DateTimePictures.h"

class TDoc;

constexpr int32_t kCommandInsertDateTime = 3520;
constexpr int32_t kCommandInsertCurrentDate = 3540;
constexpr int32_t kCommandInsertCurrentTime = 3560;
constexpr int32_t kCommandInsertPageNumber = 3570;
constexpr int32_t kCommandInsertPageCount = 3571;
constexpr int32_t kCommandInsertField = 3630;
// 4260 + n inserts the date or time picture n of the caret's language.
constexpr int32_t kCommandFirstDateFormat = 4260;
constexpr int32_t kCommandLastDateFormat = 4300;
constexpr uint8_t kFieldTypeNumPages = 26;

// The date and time of the value as a picture formats them.
platform::TCalendarTime CalendarOf(TDateTime value);
// "Date & Time", installed by the dialogs: the language chosen (its last chosen picture is
// inserted), none when cancelled. Until it is installed command 3520 is off.
using TDateTimeDialog = std::function<std::optional<int32_t>(TDoc& doc)>;
void SetDateTimeDialog(TDateTimeDialog dialog);
bool HasDateTimeDialog();
// 3520 asks for the picture; 3540, 3560 and 4260 to 4300 take the caret's language. As a DATE or
// TIME field, or as the current date and time in text, by DateTimeInsertOptions.
void InsertDateTime(TDoc& doc, int32_t id);
// A field of the type with the arguments after its keyword; every operation it adds undoes as one
// "insert field" step. A date field takes the caret's language.
void InsertFieldUndoingAsOne(TDoc& doc, uint8_t fieldType, const std::u16string& arguments);
// What the field dialog gives: the type of the fields and the arguments after the keyword, one
// per field.
struct TGivenFieldCodes {
  uint8_t type = 0;
  std::vector<std::u16string> arguments;
};
// The field dialog on the fields' codes (none for a new field; the type 255 then). A script
// answers with one code a line ("KEYWORD arguments"; the last line serves the fields after it).
// None when cancelled or when an answered code is empty or of no known keyword.
std::optional<TGivenFieldCodes> AskFieldCodes(TDoc& doc, uint8_t type, const std::vector<std::u16string>& codes);
// The field dialog for a new field at the caret.
void InsertFieldDialog(TDoc& doc);
