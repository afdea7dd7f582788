/*
 * Routes numbered commands from the interface to the executor of their number range, and answers
 * whether they are enabled or checked and why not. Execute and ExecuteVar both go through
 * Dispatch, which runs an executor only after IsEnabled agrees. Enabled tests may nest; the
 * outermost one's reason stays for the hints to read. Checked states rest on FormatsToCheck, which
 * reads the Format Brush or the selection. Tests and dispatch work on CommandTargetDoc, so a
 * caller that pushes another target must pop it again when its commands are done.
 */
#include "commands/Command.h"

#include <stdexcept>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/Forms.h"
#include "base/UserActivity.h"
#include "commands/CommandHooks.h"
#include "commands/DisabledReasons.h"
#include "commands/FormatCommands.h"
#include "commands/Help.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/model/TemporaryShow.h"

uint32_t ProgramStateFlags = 0;

namespace {

// 0x01 + 0x20 + 0x40 + 0x80: from the start the clipboard counts as stale and the favorites,
// recent documents and window list are due for rebuilding.
constexpr uint32_t kInitialStateFlags = 0xE1;

// A function-local static is built on first use, so the manager does not depend on the order in
// which globals are initialised.
std::unique_ptr<TCommandManager>& ManagerSlot() {
  static std::unique_ptr<TCommandManager> manager;
  return manager;
}

// Null means that commands follow the active document; targetStack holds the values to return to,
// null among them.
TDoc* pushedTarget = nullptr;
std::vector<TDoc*> targetStack;

struct TRangeBounds {
  int32_t first;
  int32_t last;
  TCommandRangeKind kind;
};

// Both ends belong to the range. Numbers between the ranges, such as 18000 to 89999, have no
// executor.
constexpr TRangeBounds kPlainRanges[] = {
    {100, 2999, TCommandRangeKind::File},      {3000, 5999, TCommandRangeKind::Edit},
    {6000, 8999, TCommandRangeKind::View},     {9000, 11999, TCommandRangeKind::Paragraph},
    {12000, 14999, TCommandRangeKind::Font},   {15000, 17999, TCommandRangeKind::Table},
    {90000, 92999, TCommandRangeKind::Window}, {100000, 102999, TCommandRangeKind::Help},
};
constexpr TRangeBounds kVarRanges[] = {
    {200000, 202999, TCommandRangeKind::FileVar},      {203000, 205999, TCommandRangeKind::EditVar},
    {206000, 208999, TCommandRangeKind::ViewVar},      {209000, 211999, TCommandRangeKind::ParagraphVar},
    {212000, 214999, TCommandRangeKind::FontVar},      {215000, 217999, TCommandRangeKind::TableVar},
};

template <size_t N>
const TRangeBounds* RangeOf(const TRangeBounds (&ranges)[N], int32_t id) {
  for (const TRangeBounds& range : ranges) {
    if (id >= range.first && id <= range.last) return &range;
  }
  return nullptr;
}

// The editing, paragraph, font and table commands add to the document's editing time.
bool CountsAsEditing(TCommandRangeKind kind) {
  using enum TCommandRangeKind;
  return kind == Edit || kind == Paragraph || kind == Font || kind == Table || kind == EditVar ||
         kind == ParagraphVar || kind == FontVar || kind == TableVar;
}

}  // namespace

TCheckFormats FormatsToCheck(int32_t id) {
  TCheckFormats formats;
  formats.chars = AllUnsetCharProps();
  formats.paragraph = AllUnsetParFormat();
  TDoc* doc = CommandTargetDoc();
  formats.hasDocument = doc != nullptr;
  const TMouseTool& tool = MouseTool();
  if (tool.mode == TMouseMode::FormatBrush && IsFormatBrushCommand(id)) {
    // The brush answers even without a document, which is why GetCheckState accepts either
    // hasDocument or fromFormatBrush. Character and paragraph formats are filled independently, so
    // one of them may stay unset.
    formats.fromFormatBrush = true;
    if (tool.brushFormat) formats.chars = *tool.brushFormat;
    if (ParFormatClipboard().valid) formats.paragraph = ParFormatClipboard().format;
    return formats;
  }
  // With floating objects selected the formats stay unset although hasDocument is true; the text
  // selection is not read then.
  if (!doc || !doc->selectedShapes.empty()) return formats;
  // The selection's common formats; with only a caret, what typing there would take (the
  // selection keeps a stale empty range then) and the caret's paragraph.
  const TFragmentPtr paragraphs = SelectionCopy(*doc);
  GetCommonParFormat(*doc, *paragraphs, formats.paragraph);
  if (doc->Selection().IsEmpty()) formats.chars = PendingTypingFormat(*doc);
  else GetCommonCharFormat(*doc, doc->Selection(), formats.chars);
  return formats;
}

TCommandManager::TCommandManager() : m_whyDisabled(8, 0) {}

void TCommandManager::Execute(int32_t id) { Dispatch(id, nullptr, false); }

void TCommandManager::ExecuteVar(int32_t id, const void* parameter) { Dispatch(id, parameter, true); }

void TCommandManager::Dispatch(int32_t id, const void* parameter, bool parameterised) {
  // The activity stamp comes last, also when the command is refused or its executor throws.
  struct TActivityStamp {
    ~TActivityStamp() { NoteUserActivity(); }
  } stamp;
  // Pop-ups and the temporary show end before the enabled test, so they are gone even when the
  // command is then refused.
  CommandHooks().HideInPlacePopups();
  if (TDoc* doc = CommandTargetDoc()) EndTemporaryShow(*doc);
  if (IsEnabled(id)) {
    // A parameterised identifier passes the enabled test as a plain command but finds no executor.
    const TRangeBounds* range = parameterised ? RangeOf(kVarRanges, id) : RangeOf(kPlainRanges, id);
    if (range) {
      if (TDoc* doc = CommandTargetDoc(); doc && CountsAsEditing(range->kind)) AccountEditingTime(*doc);
      if (TCommandRange* executor = CommandRange(range->kind)) executor->Execute(id, parameter);
    }
  }
}

// Each running test owns one slot of m_whyDisabled: the outermost uses 1, a test called from
// within it 2, so the inner one cannot overwrite the outer one's code. Eight slots hold seven
// levels; at the eighth m_whyTop is 8 and the vector doubles to 16.
bool TCommandManager::IsEnabled(int32_t id) {
  if (m_toolbarCustomizing) return id >= 1500 && id <= 1506;
  ++m_whyTop;
  if (m_whyTop >= m_whyDisabled.size()) m_whyDisabled.resize(m_whyDisabled.size() * 2, 0);
  if (TDoc* doc = CommandTargetDoc()) ClassifySelectionObjects(*doc, kAnyFieldType);
  const bool enabled = id > 199999 ? IsVarCommandEnabled(id) : IsPlainCommandEnabled(id);
  --m_whyTop;
  return enabled;
}

void TCommandManager::SetWhyDisabled(TWhyDisabled code) {
  m_whyDisabled[m_whyTop] = static_cast<uint8_t>(code);
}

bool TCommandManager::IsPlainCommandEnabled(int32_t id) {
  SetWhyDisabled(TWhyDisabled::None);
  if (id == kCommandToolbarSeparator || id == kCommandToolbarRowBreak) return false;
  const TRangeBounds* range = RangeOf(kPlainRanges, id);
  // A number in no range, such as 50000, passes as enabled, but Dispatch finds no executor for it
  // and does nothing.
  if (!range) return true;
  TCommandRange* tester = CommandRange(range->kind);
  if (!tester) {
    SetWhyDisabled(TWhyDisabled::NotBuilt);
    return false;
  }
  return tester->IsEnabled(id);
}

bool TCommandManager::IsVarCommandEnabled(int32_t id) {
  SetWhyDisabled(TWhyDisabled::None);
  const TRangeBounds* range = RangeOf(kVarRanges, id);
  const TCommandRange* executor = range ? CommandRange(range->kind) : nullptr;
  // Unlike the plain test, this one also asks the executor whether it runs the very number, so a
  // number inside a range can still count as not built.
  if (range && (!executor || !executor->Runs(id))) {
    SetWhyDisabled(TWhyDisabled::NotBuilt);
    return false;
  }
  TDoc* doc = CommandTargetDoc();
  // View numbers 206000 to 208999 need a document but stay available with floating objects
  // selected; file numbers up to 202999 need neither check.
  const bool noObjects = (id >= 203000 && id <= 205999) || (id >= 209000 && id <= 217999);
  if (id >= 203000 && id <= 217999) {
    if (!doc) return false;
    if (noObjects && ObjectsSelected()) return false;
  }
  if (id >= 209000 && id <= 214999) {
    // doc is not null here: every number in this span has passed the document check above.
    if (SelectionOnlyRowEnds(*doc)) {
      SetWhyDisabled(TWhyDisabled::OnlyRowEnds);
      return false;
    }
    if (id == 209150 && MouseTool().mode == TMouseMode::FormatBrush) {
      SetWhyDisabled(TWhyDisabled::FormatBrushOn);
      return false;
    }
  }
  return true;
}

std::string TCommandManager::GetDisabledReason() const {
  TReasonArguments arguments;
  arguments.documentMapLevels = ViewOptions().documentMapLevels;
  arguments.chosenStyleName = CommandHooks().ChosenStyleName();
  // Slot 1 belongs to the outermost test and keeps its code after the test ends, until the next
  // one overwrites it.
  return FormatDisabledReason(m_whyDisabled[1], arguments);
}

std::string TCommandManager::GetDisabledHint() const {
  return FormatOneArgument("This command is currently unavailable because %s.", GetDisabledReason());
}

uint8_t TCommandManager::GetCheckState(int32_t id) {
  // A command that stands for one value of one format attribute is answered here by comparing that
  // value; the others are left to the executor of their range.
  if (const auto attribute = FormatAttributeOfCommand(id); attribute && attribute->checkedValue != kNoCheckValue) {
    const TCheckFormats formats = FormatsToCheck(id);
    if (!formats.hasDocument && !formats.fromFormatBrush) return 0;
    const int32_t value = attribute->kind == TFormatAttributeKind::Character
                              ? formats.chars[static_cast<size_t>(attribute->attribute)]
                              : GetParProp(formats.paragraph, attribute->attribute);
    return AttributeCheckState(value, attribute->checkedValue);
  }
  const TRangeBounds* range = id > 199999 ? RangeOf(kVarRanges, id) : RangeOf(kPlainRanges, id);
  TCommandRange* checker = range ? CommandRange(range->kind) : nullptr;
  if (checker == nullptr) return 0;
  // The selection's formats are gathered only for commands that read them; the others get an empty
  // record, which saves walking the selection.
  return checker->GetCheckState(id, checker->ChecksFormats(id) ? FormatsToCheck(id) : TCheckFormats{});
}

std::string TCommandManager::GetHint(int32_t id, uint32_t options) { return m_hints.GetHint(id, options); }

std::string TCommandManager::GetExtHint(int32_t id, int32_t& helpTopic) { return m_hints.GetExtHint(id, helpTopic); }

void TCommandManager::SelectCommandBarForCustomizing(int32_t barTag) {
  if (m_toolbarCustomizing) m_customizedBarTag = barTag;
}

void CreateCommandManager() {
  ProgramStateFlags = kInitialStateFlags;
  ManagerSlot() = std::make_unique<TCommandManager>();
  pushedTarget = nullptr;
  targetStack.clear();
  // Command windows turn cut, copy, paste and clear requests into commands.
  TFormHooks hooks = CurrentFormHooks();
  // Only these two entries are replaced; the hooks were copied from the current ones, so the rest
  // survive.
  hooks.executeCommand = ExecuteCommand;
  hooks.showHelpTopic = [](int topic) { HelpManager().ShowTopic(topic); };
  SetFormHooks(std::move(hooks));
}

TCommandManager& CommandManager() {
  if (!ManagerSlot()) CreateCommandManager();
  return *ManagerSlot();
}

// Called with no test running, the code lands in slot 0, which GetDisabledReason does not read.
bool RefuseCommand(TWhyDisabled code) {
  CommandManager().SetWhyDisabled(code);
  return false;
}

void ExecuteCommand(int32_t id) { CommandManager().Execute(id); }

void ExecuteVarCommand(int32_t id, const void* parameter) { CommandManager().ExecuteVar(id, parameter); }

TDoc* CommandTargetDoc() { return pushedTarget ? pushedTarget : DocShell().ActiveDocument(); }

// With A pushed and then B, the first pop restores A and the second whatever held before, null
// included.
void PushCommandTargetDoc(TDoc* doc) {
  targetStack.push_back(pushedTarget);
  pushedTarget = doc;
}

void PopCommandTargetDoc() {
  if (targetStack.empty()) throw std::logic_error("PopCommandTargetDoc without a matching push");
  pushedTarget = targetStack.back();
  targetStack.pop_back();
}

std::vector<TDoc*> DeletableDocuments(TDeletableFrom from) {
  std::vector<TDoc*> documents;
  if (from == TDeletableFrom::BarSelection) {
    documents = CommandHooks().SelectedBarDocuments();
  } else if (TDoc* doc = CommandTargetDoc()) {
    documents.push_back(doc);
  }
  std::erase_if(documents, [](const TDoc* doc) {
    const TDocStateFlags& flags = doc->Flags();
    return !doc->fileHandle.IsOpen() || flags.Test(TDocFlag::OpenedReadOnly) || flags.Test(TDocFlag::WorkingOnCopy) ||
           flags.Test(TDocFlag::RestoredFromSafeCopy) || flags.Test(TDocFlag::NotOwnFile) ||
           doc->fileSettings.isZoridaVuro;
  });
  return documents;
}

bool SelectionOnlyRowEnds(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) {
    // With an empty selection the caret's paragraph decides; a caret outside the document counts
    // as no row end.
    return doc.caret.paragraph >= 0 && doc.caret.paragraph < doc.ParCount() && IsRowEnd(doc, doc.caret.paragraph);
  }
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& range = selection.GetRange(i);
    // Both ends of a range count: a range over paragraphs 4 to 6 passes only when 4, 5 and 6 are
    // all row ends.
    for (int32_t par = range.start.paragraph; par <= range.end.paragraph; ++par) {
      if (par < 0 || par >= doc.ParCount() || !IsRowEnd(doc, par)) return false;
    }
  }
  return true;
}

bool ObjectsSelected() {
  const TDoc* doc = CommandTargetDoc();
  if (!doc || doc->selectedShapes.empty()) return false;
  CommandManager().SetWhyDisabled(TWhyDisabled::ObjectsSelected);
  return true;
}
