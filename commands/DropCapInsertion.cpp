/*
 * Runs the drop-cap dialog for inserting and for formatting, and passes its answer on as an
 * operation or a removal. The answer travels as a small byte record plus a font name, which
 * SettingsOf turns into the operation's settings. Inserting starts from the program-wide defaults
 * and stores the answer back there; formatting starts from the values that the selected drop caps
 * share. Both end in ApplyDropCapChoice.
 */
#include "commands/DropCapInsertion.h"

#include <string>
#include <vector>

#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/PictureCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/ops/DropCaps.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/Utf.h"

namespace {

// With several selected ranges, the start of the first one decides.
int32_t FirstSelectedPar(const TDoc& doc) {
  return doc.Selection().IsEmpty() ? doc.caret.paragraph : doc.Selection().GetRange(0).start.paragraph;
}

// A drop cap belongs to the paragraph in which its field range starts.
std::vector<TField*> DropCapsOf(TDoc& doc, int32_t par) {
  std::vector<TField*> caps;
  for (TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::DropCap && FieldRange(doc, *field).start.paragraph == par) caps.push_back(field);
  return caps;
}

// ClassifySelectionObjects must run first, as it fills the list read here. The list is returned as
// a copy, so classifying again does not change one that a caller holds.
std::vector<TField*> SelectedDropCaps(TDoc& doc) {
  ClassifySelectionObjects(doc, kAnyFieldType);
  return doc.selectionObjects.dropCaps;
}

// The dialog's answer as the drop-cap operation takes it.
TDropCapSettings SettingsOf(const TDropCapRecordBytes& record) {
  TDropCapSettings settings;
  settings.type = record[0];
  settings.lines = record[1];
  // The distance is stored low byte first: 0x38, 0xFF gives 0xFF38, which the cast below turns
  // into -200.
  settings.distance = static_cast<uint16_t>(record[2] | record[3] << 8);
  // A distance read from the record is signed; the "keep" mark stays as it is.
  if (settings.distance != kKeepDropCapDistance) settings.distance = static_cast<int16_t>(settings.distance);
  return settings;
}

// Position none removes the drop caps; any other performs the drop-cap operation.
void ApplyDropCapChoice(TDoc& doc, const std::vector<TField*>* dropCaps, const TDropCapRecordBytes& record,
                        const std::u16string& font) {
  if (record[0] == 0) {
    ExecuteCommand(kCommandRemoveDropCap);
    return;
  }
  // The settings and the font are passed by pointer and live only as long as this call and its
  // caller. An empty font name becomes null.
  const TDropCapSettings settings = SettingsOf(record);
  PerformOperation(doc, TOperationKind::FormatDropCaps,
                   TDropCapsArgs{.dropCaps = dropCaps, .settings = &settings, .fontName = font.empty() ? nullptr : &font});
}

// Reads the font at the start of the field; the name is empty when the handle has no registered
// font.
std::u16string FontAt(TDoc& doc, const TField& field) {
  TCharProps props{};
  CharAttrsAt(doc, FieldRange(doc, field).start, props);
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
  return font ? font->Name : std::u16string();
}

}  // namespace

// The tests run in order, and the first that fails decides the reason left for the disabled
// command.
bool CanInsertDropCap(TDoc& doc) {
  const int32_t par = FirstSelectedPar(doc);
  if (!ObjectDialogs()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (IsEditingHeaderFooter(doc)) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
  if (IsTablePar(doc, doc.caret.paragraph)) return RefuseCommand(TWhyDisabled::SelectionHasTables);
  const TStory story = doc.StoryOfPar(par);
  if (story == TStory::Footnotes || story == TStory::Endnotes) return RefuseCommand(TWhyDisabled::NotesSelected);
  std::u16string text;
  doc.Par(par).BuildText(text);
  // A paragraph that already has a drop cap passes whatever its text. Otherwise the first
  // character must lie above the space, which rules out tabs and other control characters too.
  if (DropCapsOf(doc, par).empty() && (text.empty() || text[0] <= u' ')) return RefuseCommand(TWhyDisabled::NoLetterForDropCap);
  return true;
}

void InsertDropCap(TDoc& doc) {
  TGeneralOptions& options = GeneralOptions();
  // The dialog edits copies, so cancelling leaves the stored defaults as they were.
  TDropCapRecordBytes record = options.dropCapData;
  std::u16string font = platform::Utf8ToUtf16(options.dropCapFont);
  if (!ObjectDialogs() || !ObjectDialogs()->ShowDropCapDialog(record, font)) return;
  // What the dialog returns becomes the defaults of the next drop cap.
  options.dropCapData = record;
  options.dropCapFont = platform::Utf16ToUtf8(font);
  ApplyDropCapChoice(doc, nullptr, record, font);
}

TDropCapRecordBytes CommonDropCapRecord(TDoc& doc) {
  // Starts with "keep" throughout; bytes 2 and 3 together read 0x8000. This is also the answer
  // when no drop cap is selected.
  TDropCapRecordBytes record{kKeepDropCapByte, kKeepDropCapByte, 0, kKeepDropCapByte, 0, 0, 0, 0};
  const std::vector<TField*> caps = SelectedDropCaps(doc);
  if (caps.empty()) return record;
  const TDropCapRecord& first = caps.front()->dropCap;
  record[0] = first.type;
  record[1] = static_cast<uint8_t>(first.lines);
  int32_t distance = first.distance;
  // Comparing each with the first is enough: if none differs from it, they are all equal.
  for (const TField* cap : caps) {
    if (cap->dropCap.type != first.type) record[0] = kKeepDropCapByte;
    if (cap->dropCap.lines != first.lines) record[1] = kKeepDropCapByte;
    if (cap->dropCap.distance != first.distance) distance = kKeepDropCapDistance;
  }
  // Splits the distance low byte first, as SettingsOf reads it: -200 gives 0x38, 0xFF.
  record[2] = static_cast<uint8_t>(distance);
  record[3] = static_cast<uint8_t>(distance >> 8);
  return record;
}

void FormatDropCapsInDialog(TDoc& doc) {
  // Taken before CommonDropCapRecord classifies the selection again; being a copy, the list stays
  // valid for the operation.
  const std::vector<TField*> caps = SelectedDropCaps(doc);
  if (caps.empty() || !ObjectDialogs()) return;
  TDropCapRecordBytes record = CommonDropCapRecord(doc);
  std::u16string font = FontAt(doc, *caps.front());
  if (!ObjectDialogs()->ShowDropCapDialog(record, font)) return;
  ApplyDropCapChoice(doc, &caps, record, font);
}
