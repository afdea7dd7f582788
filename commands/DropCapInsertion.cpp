#include "commands/DropCapInsertion.h"

#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/ops/DropCaps.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

int32_t FirstSelectedPar(const TDoc& doc) {
  return doc.Selection().IsEmpty() ? doc.caret.paragraph : doc.Selection().GetRange(0).start.paragraph;
}

std::vector<TField*> DropCapsOf(TDoc& doc, int32_t par) {
  std::vector<TField*> caps;
  for (TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::DropCap && FieldRange(doc, *field).start.paragraph == par) caps.push_back(field);
  return caps;
}

}  // namespace

bool CanInsertDropCap(TDoc& doc) {
  const int32_t par = FirstSelectedPar(doc);
  if (IsEditingHeaderFooter(doc)) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
  if (IsTablePar(doc, doc.caret.paragraph)) return RefuseCommand(TWhyDisabled::SelectionHasTables);
  const TStory story = doc.StoryOfPar(par);
  if (story == TStory::Footnotes || story == TStory::Endnotes) return RefuseCommand(TWhyDisabled::NotesSelected);
  std::u16string text;
  doc.Par(par).BuildText(text);
  if (DropCapsOf(doc, par).empty() && (text.empty() || text[0] <= u' ')) return RefuseCommand(TWhyDisabled::NoLetterForDropCap);
  return true;
}

void InsertDropCap(TDoc& doc) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Drop Cap";
  prompt.choices = {"OK", "Cancel"};
  if (platform::AskUser(prompt, [] { return platform::TPromptAnswer{}; }).choice != 0) return;
  const TGeneralOptions& options = GeneralOptions();
  const uint8_t kind = options.dropCapData[0];
  if (kind == 0) {
    // No settings: the paragraph's drop cap goes.
    const std::vector<TField*> caps = DropCapsOf(doc, FirstSelectedPar(doc));
    if (!caps.empty())
      PerformOperation(doc, TOperationKind::FormatDropCaps,
                       TDropCapsArgs{.dropCaps = &caps, .settings = nullptr, .fontName = nullptr});
    return;
  }
  TDropCapSettings settings;
  settings.type = kind;
  settings.lines = options.dropCapData[1];
  settings.distance = options.dropCapData[2] | (options.dropCapData[3] << 8) | (options.dropCapData[4] << 16) |
                      (options.dropCapData[5] << 24);
  const std::u16string font = platform::Utf8ToUtf16(options.dropCapFont);
  PerformOperation(doc, TOperationKind::FormatDropCaps,
                   TDropCapsArgs{.dropCaps = nullptr, .settings = &settings, .fontName = font.empty() ? nullptr : &font});
}
