/*
 * Turns the date, time and field commands into operations on the document. InsertDateTime settles
 * a language and a format index, looks up the picture and inserts it as a field or as text.
 * AskFieldCodes takes field codes from the installed dialog or from a prompt answer and checks
 * them, and InsertFieldDialog passes the result to InsertFieldUndoingAsOne, which inserts the
 * field and joins the undo steps. While a date goes in, a TInsertionLanguage swaps the document's
 * typing language and puts the old one back when its scope ends.
 */
#include "commands/FieldInsertion.h"

#include <optional>
#include <string>

#include "base/DateTime.h"
#include "base/DateTimeFormats.h"
#include "base/FieldNames.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/ReferenceDialogHooks.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/DateTimePictures.h"
#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

constexpr int kSoundInsertDate = 2460;
constexpr int32_t kAutocorrectSmartSpaces = 0x10;  // "Autocorrect" "Flags"
// Indexed by the letterCase option; entry 0 is empty because 0 means that no case switch is
// written.
constexpr const char16_t* kCaseSwitchNames[] = {u"", u"Upper", u"Lower", u"FirstCap", u"Caps"};

bool IsDateFieldType(uint8_t type) { return type == 21 || type == 22 || type == 23 || type == 31 || type == 32; }

// Text typed or fields inserted meanwhile take the language as the document's stored one.
class TInsertionLanguage {
 public:
  // m_saved copies the old language before the body overwrites it.
  TInsertionLanguage(TDoc& doc, int32_t language)
      : m_doc(doc), m_saved(doc.typingLanguage), m_flag(doc.Flags(), TDocFlag::TextInStoredLanguage) {
    doc.typingLanguage = language;
  }
  // The body runs before m_flag is destroyed, so the old language is back before the flag guard
  // ends.
  ~TInsertionLanguage() { m_doc.typingLanguage = m_saved; }
  // A copy would restore the saved language a second time, so copying is ruled out.
  TInsertionLanguage(const TInsertionLanguage&) = delete;
  TInsertionLanguage& operator=(const TInsertionLanguage&) = delete;

 private:
  TDoc& m_doc;
  int32_t m_saved;
  TFlagGuard m_flag;
};

// The slot is a local static, built at the first call, so it exists for whoever asks first,
// whatever the order of static initialisation.
TRequiredHookFor<TDateTimeDialog>& DateTimeDialog() {
  static TRequiredHookFor<TDateTimeDialog> dialog{"TDateTimeDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(DateTimeDialog);

}  // namespace

platform::TCalendarTime CalendarOf(TDateTime value) {
  const TDateParts parts = DecodeDateTime(value);
  return {parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second};
}

void SetDateTimeDialog(TDateTimeDialog dialog) { DateTimeDialog() = std::move(dialog); }
bool HasDateTimeDialog() { return static_cast<bool>(DateTimeDialog()); }

// The id chooses how the index is found: 3520 asks for a language, 3540 and 3560 take the
// defaults, and the range counts from its first id, so 4263 gives index 3.
void InsertDateTime(TDoc& doc, int32_t id) {
  int32_t language = GetCaretLanguage(doc);
  int index = -1;
  if (id == kCommandInsertDateTime) {
    if (!DateTimeDialog()) return;
    const std::optional<int32_t> chosen = DateTimeDialog()(doc);
    if (!chosen) return;
    // The chosen language's last chosen format.
    language = *chosen;
    index = DateTimeFormatInfo().GetLangInfo(language).ThirdIndex();
  } else if (id == kCommandInsertCurrentDate) index = DefaultDateFormatIndex(language);
  else if (id == kCommandInsertCurrentTime) index = DefaultTimeFormatIndex(language);
  else if (id >= kCommandFirstDateFormat && id <= kCommandLastDateFormat) index = id - kCommandFirstDateFormat;
  const std::u16string picture = DateTimeFormatPicture(language, index);
  // Without a picture the method ends here, before the language is swapped, an operation is
  // performed or the sound is played.
  if (picture.empty()) return;

  // Must stay alive until the operation is done, since the language chosen in the dialog can
  // differ from the caret's.
  const TInsertionLanguage inLanguage(doc, language);
  const TDateTimeInsertOptions& options = DateTimeInsertOptions();
  // A value above 4 counts as 0, which keeps the index within the five names.
  const int caseSwitch = options.letterCase <= 4 ? options.letterCase : 0;
  if (options.asField) {
    // Date formats come before time formats in one numbering: if the first time format were 14,
    // index 13 would give a DATE field and 14 a TIME field.
    const uint8_t type = index >= FirstTimeFormatIndex(language) ? kFieldTypeTime : kFieldTypeDate;
    // Holds just what follows the keyword. Letter case 1, for example, adds \* Upper after the
    // quoted picture.
    std::u16string code = u"\\@ \"" + EscapeFieldArgument(ToFieldDatePicture(picture)) + u"\"";
    if (caseSwitch != 0) code += std::u16string(u" \\* ") + kCaseSwitchNames[caseSwitch];
    PerformOperation(doc, TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = type, .arguments = code});
  } else {
    const std::u16string text =
        ApplyFieldCaseSwitch(platform::FormatDateTimePicture(picture, CalendarOf(Now()), language), caseSwitch);
    const uint32_t flags = (AutocorrectSectionOptions().flags & kAutocorrectSmartSpaces) ? static_cast<uint32_t>(ifSmartSpaces) : 0u;
    PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text, .flags = flags});
  }
  ShellServices().FireEvent(kSoundInsertDate);
}

// The undo id is read before the insertion, because JoinOperationsSince needs it to tell the new
// operations from the older ones. For other than date types inLanguage stays empty and the typing
// language is left alone.
void InsertFieldUndoingAsOne(TDoc& doc, uint8_t fieldType, const std::u16string& arguments) {
  std::optional<TInsertionLanguage> inLanguage;
  if (IsDateFieldType(fieldType)) inLanguage.emplace(doc, GetCaretLanguage(doc));
  const uint32_t before = doc.History().UndoOperationId();
  PerformOperation(doc, TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = fieldType, .arguments = arguments});
  JoinOperationsSince(doc, before, unInsertField);
}

// An answer comes in one of two ways: the window callback fills fromWindow, or the answer's text
// is parsed line by line. One bad line rejects the whole answer.
std::optional<TGivenFieldCodes> AskFieldCodes(TDoc& doc, uint8_t type, const std::vector<std::u16string>& codes) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Field";
  prompt.choices = {"OK", "Cancel"};
  for (const std::u16string& code : codes) prompt.value += (prompt.value.empty() ? "" : "\n") + platform::Utf16ToUtf8(code);
  std::optional<TGivenFieldCodes> fromWindow;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer shown;
    TGivenFieldCodes given{type, codes};
    // Without an installed dialog, or when it returns false, fromWindow stays empty and the answer
    // goes back as it was made.
    if (!ReferenceDialogs().field || !ReferenceDialogs().field(doc, given.type, given.arguments)) return shown;
    shown.choice = 0;
    fromWindow = std::move(given);
    return shown;
  });
  if (answer.choice != 0) return std::nullopt;
  if (fromWindow) return fromWindow;
  TGivenFieldCodes given;
  const std::u16string all = platform::Utf8ToUtf16(answer.value);
  // The loop also runs when at equals the size, so an empty answer, or one ending in a line break,
  // is seen as an empty line and refused. For "PAGE\nDATE" the ends are 4 and 9, and at becomes 5
  // and then 10, which stops it.
  for (size_t at = 0; at <= all.size();) {
    const size_t end = std::min(all.find(u'\n', at), all.size());
    const std::u16string_view code = std::u16string_view(all).substr(at, end - at);
    at = end + 1;
    const size_t start = code.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) return std::nullopt;
    // Cuts out the keyword: in " DATE x" start is 1, stop is 5 and the arguments begin at 6.
    const size_t stop = std::min(code.find(u' ', start), code.size());
    const int found = FindFieldTypeByName(code.substr(start, stop - start));
    // The upper bound keeps out kAnyFieldType itself, which asks for any type and is no answer.
    if (found < 0 || found >= kAnyFieldType) return std::nullopt;
    // The first line sets the type for the whole answer; the keywords of later lines are checked
    // but do not change it.
    if (given.arguments.empty()) given.type = static_cast<uint8_t>(found);
    const size_t rest = code.find_first_not_of(u' ', stop);
    given.arguments.emplace_back(rest == std::u16string_view::npos ? std::u16string() : std::u16string(code.substr(rest)));
  }
  while (given.arguments.size() < codes.size()) given.arguments.push_back(given.arguments.back());
  return given;
}

void InsertFieldDialog(TDoc& doc) {
  const std::optional<TGivenFieldCodes> given = AskFieldCodes(doc, kAnyFieldType, {});
  // A new field has no codes to start from, so the argument list is tested before front() is
  // taken. Further lines of an answer are not used.
  if (given && !given->arguments.empty()) InsertFieldUndoingAsOne(doc, given->type, given->arguments.front());
}
