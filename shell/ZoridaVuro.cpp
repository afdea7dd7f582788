/*
 * Owns a single document that gathers copied text, created on first use from its file or else from
 * a template. Captures run the ordinary paste commands with this document as the command target,
 * while AppendSelection and PasteInto carry text in and out through an RTF buffer in memory.
 * Changes made in several operations are joined so that one Undo reverts them. At exit
 * CloseZoridaVuro notes whether the window was shown, saves, closes the window and frees the
 * document, in that order; RestoreZoridaVuroAtStart reads the note back.
 */
#include "shell/ZoridaVuro.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "base/Folders.h"
#include "base/FormatProps.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/ClipboardCommands.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/SelectionCopy.h"
#include "document/layout/PageLayout.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TextRange.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/ClipboardManager.h"
#include "formats/SavingCommands.h"
#include "platform/Clipboard.h"
#include "shell/DocDispatcher.h"
#include "shell/DocTemplates.h"
#include "shell/InterfaceRefresh.h"
#include "shell/OptionsHolder.h"
#include "shell/PathRecords.h"
#include "shell/SoundEvents.h"
#include "shell/WritingData.h"

namespace {

constexpr char kTemplateName[] = "Zorida Vuro.rtf";
constexpr int kOptMsgZoridaVuroPaste = 27;
constexpr int32_t kEventAppendToZoridaVuro = 2380;
// Bit of "View" "Flags": the Zorida Vuro was shown when the program ended.
constexpr uint32_t kViewFlagZoridaVuroShown = 0x10;

// Null until GetZoridaVuro first runs and again after CloseZoridaVuro. HasZoridaVuro looks here
// without creating anything.
std::unique_ptr<TZoridaVuro>& Instance() {
  static std::unique_ptr<TZoridaVuro> instance;
  return instance;
}

void MarkAsZoridaVuro(TDoc& doc) {
  doc.fileSettings.isZoridaVuro = true;
  doc.fileName = std::u16string(kZoridaVuroRecordName);
}

// A fresh one: the template's text, formats and page settings.
std::unique_ptr<TDoc> MakeFromTemplate() {
  std::unique_ptr<TDoc> doc = CreateDocument(&DocumentPageLayout());
  // A failed copy may have left something behind, so the document is replaced by a new empty one
  // rather than used as it is.
  if (!CopyTemplateIntoDocument(*doc, kTemplateName, TDocFormat::Rtf, false)) doc = CreateDocument(&DocumentPageLayout());
  MarkAsZoridaVuro(*doc);
  // Filling the document must not be undoable, nor count as a change, or SaveModifiedZoridaVuro
  // would write a file for a document nobody has used.
  doc->History().ClearUndoHistory();
  doc->SetModified(false);
  return doc;
}

// What was collected before, from its file; null when there is none or it cannot be read.
std::unique_ptr<TDoc> LoadFromFile() {
  const std::filesystem::path file = GetZoridaVuroFile();
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be examined counts as no file, and
  // the constructor falls back to the template.
  if (!std::filesystem::exists(file, error)) return nullptr;
  std::unique_ptr<TDoc> doc = CreateDocument(&DocumentPageLayout());
  TDocOpeningOptions opening;
  opening.fileName = file;
  if (!doc->Load(opening)) return nullptr;
  // The file stays free for backups and other programs.
  doc->fileHandle.Close();
  MarkAsZoridaVuro(*doc);
  doc->History().ClearUndoHistory();
  doc->SetModified(false);
  return doc;
}

// With the caret not at the end the user says where a capture goes; false for Cancel.
bool AskInsertPosition(TDoc& holder) {
  const TTextPos end = MainTextFinalMark(holder);
  // No question is needed with the caret at the final mark and nothing selected, as the capture
  // can only go to the end.
  if (!HasSelection(holder) && SamePos(holder.caret, end)) return true;
  const int answer = ShowOptionalMessage(OptionalMessages[kOptMsgZoridaVuroPaste].text, TMessageKind::Confirmation,
                                         kOptMsgZoridaVuroPaste);
  if (answer == kResultCancel) return false;
  // Yes moves the caret to the end; an answer other than Yes or Cancel leaves caret and selection
  // where the user put them.
  if (answer == kResultYes) MoveCaretTo(holder, end.paragraph, end.character, -1, 0);
  return true;
}

// Every capture starts in the normal format of the template of its kind.
void ApplyNormalFormat(TDoc& holder, bool plainText) {
  // The template's first style supplies both formats. Without a template or styles the holder's
  // current formatting stays in use.
  const TTemplateDocument source = OpenTemplateDocument(GetFormatTemplateName(plainText ? TDocFormat::PlainText : TDocFormat::Rtf));
  if (!source.doc || source.doc->Styles().Count() == 0) return;
  TCharProps characters;
  TParFormat paragraph;
  ResolveStyleFormats(source.doc->Styles()[0], &characters, &paragraph);
  PerformOperation(holder, TOperationKind::FormatCharacters, TFormatCharactersArgs{{}, &characters, 0});
  PerformOperation(holder, TOperationKind::FormatParagraphs, TFormatParagraphsArgs{{}, &paragraph});
}

TPasteData RtfPaste(const TMemory& payload, int32_t command) {
  TPasteData paste;
  paste.kind = TPasteKind::RtfBuffer;
  paste.command = command;
  // Only the address is stored, so the buffer must outlive the paste data; callers keep it in a
  // local variable until the paste is over.
  paste.payload = &payload;
  return paste;
}

}  // namespace

TZoridaVuro::TZoridaVuro() {
  m_doc = LoadFromFile();
  // After this m_doc is never null, which the other methods rely on.
  if (!m_doc) m_doc = MakeFromTemplate();
  // Its editing time goes on from the last run's, as a reopened file's does.
  if (OptionsHolderExists()) RestoreRecentInfo(OptionsHolder().WritingData, *m_doc);
}

TZoridaVuro::~TZoridaVuro() = default;

bool TZoridaVuro::IsEmpty() const { return m_doc->ParCount() == 1 && m_doc->Par(0).CharCount() == 1; }

bool TZoridaVuro::CanEmpty() const {
  if (!IsEmpty()) return true;
  // Par(0) is the only paragraph here, since IsEmpty has just confirmed it. The tests from here on
  // look for things that remain when there is no text.
  if (GetParProp(m_doc->Par(0).Format(), ppList) != 0) return true;
  const std::vector<TField*>& objects = m_doc->RangeObjects();
  if (std::any_of(objects.begin(), objects.end(), [](const TField* field) { return field->IsVisibleBookmark(); }))
    return true;
  return m_doc->HasFloatingShapes();
}

void TZoridaVuro::Clear() {
  if (!CanEmpty()) return;
  TDoc& doc = *m_doc;
  // Remembered so that the deletion and both formatting operations can be joined into one undo
  // step below.
  const uint32_t before = doc.History().UndoOperationId();
  doc.Selection().Clear();
  TDeleteRangeArgs deletion;
  // Everything from the start of the text up to the final mark goes; the mark itself stays, as a
  // document keeps at least one paragraph.
  deletion.end = MainTextFinalMark(doc);
  PerformOperation(doc, TOperationKind::DeleteRange, deletion);
  // What is left is formatted as a fresh Zorida Vuro's first paragraph.
  MoveCaretTo(doc, 0, 0, -1, 0);
  PerformOperation(doc, TOperationKind::ApplyStyle, TApplyStyleArgs{0, 1});
  PerformOperation(doc, TOperationKind::ResetToStyleFormat, TResetToStyleArgs{{}, 1});
  JoinOperationsSince(doc, before, kOwnOperationNames);
  // Title and subject are changed directly, not through an operation, after the undo step has been
  // joined.
  doc.properties.title.clear();
  doc.properties.subject.clear();
}

bool TZoridaVuro::AppendSelection(TDoc& source) {
  // The selection first becomes a document of its own, whose content is then written as RTF; the
  // source is not changed.
  const std::unique_ptr<TDoc> copy = CopySelectionToHolder(source);
  if (!copy) return false;
  TMemory rtf;
  if (!WriteRangeAsRtfCopy(*copy, HolderContentRange(*copy), rtf)) return false;
  TPasteData data = RtfPaste(rtf, kCmdPaste);
  data.flags = pdAtCaretOnly;
  return PerformOperation(*m_doc, TOperationKind::Paste, TPasteArgs{&data});
}

bool TZoridaVuro::PasteInto(TDoc& doc) {
  TDoc& holder = *m_doc;
  TMemory rtf;
  // The last paragraph mark stays behind: the text flows into the paragraph it is pasted in.
  if (!WriteRangeAsRtfCopy(holder, TTextRange{TTextPos{}, MainTextFinalMark(holder)}, rtf)) return false;
  // With several ranges selected the text goes into each of them, otherwise in one place.
  const int32_t command = doc.Selection().GetCount() > 1 ? kCmdPasteEveryRange : kCmdPaste;
  // Calls Paste directly instead of PerformOperation, because the PasteClips operation installed
  // below is already running.
  return Paste(doc, RtfPaste(rtf, command));
}

TZoridaVuro& GetZoridaVuro() {
  std::unique_ptr<TZoridaVuro>& instance = Instance();
  if (!instance) {
    // If construction throws, the instance stays null and the next call tries again.
    instance = std::make_unique<TZoridaVuro>();
    InvalidateUserInterface();
  }
  return *instance;
}

bool HasZoridaVuro() { return Instance() != nullptr; }

bool IsZoridaVuroShown() {
  if (!HasZoridaVuro()) return false;
  const std::vector<TDoc*>& open = DispatchedDocuments();
  return std::find(open.begin(), open.end(), &Instance()->Doc()) != open.end();
}

void ShowZoridaVuro(bool show) {
  TDocDispatcher* dispatcher = DocDispatcher();
  // Also protects the close branch: without an instance IsZoridaVuroShown is false, so a call to
  // hide returns here and GetZoridaVuro does not create one just to close it.
  if (!dispatcher || show == IsZoridaVuroShown()) return;
  if (show) dispatcher->ShowOwnedElsewhere(GetZoridaVuro().Doc());
  else dispatcher->CloseDocument(GetZoridaVuro().Doc());
}

void CaptureIntoZoridaVuro(const TClipboardManager& manager, bool changed, bool mainWindowEnabled) {
  TZoridaVuro& vuro = GetZoridaVuro();
  if (!mainWindowEnabled || !changed) return;
  TDoc& holder = vuro.Doc();
  // The program does not collect its own copy out of the Zorida Vuro.
  if (ActiveDocument() == &holder && platform::ClipboardTarget().OwnsClipboard()) return;
  SuspendSounds();
  // Must be read before the capture, as it decides whether a separating paragraph is needed.
  const bool wasEmpty = vuro.IsEmpty();
  // ExecuteCommand takes no document, so the holder is made the command target for the paste. Each
  // path must reach the matching PopCommandTargetDoc, which is why Cancel skips the block instead
  // of returning.
  PushCommandTargetDoc(&holder);
  const uint32_t before = holder.History().UndoOperationId();
  const bool asked = AskInsertPosition(holder);
  if (asked) {
    // Starts the capture in a new paragraph. An empty holder gets none, so it does not begin with
    // a blank line, and neither does a capture aimed at a selection.
    if (!wasEmpty && !HasSelection(holder)) (void)InsertUncorrectedParagraphMark(holder, 255);
    const bool plain = (EditOptions().flags & kEditFlagZoridaVuroPlainText) != 0;
    // The format is applied before the paste so that incoming text without formatting of its own
    // takes it on; the plain variant keeps the surroundings' format instead.
    if (!plain) ApplyNormalFormat(holder, manager.IsTextPaste());
    ExecuteCommand(plain ? kCmdPasteAsEnvironment : kCmdPaste);
    // One Undo takes the whole capture back.
    JoinOperationsSince(holder, before, kOwnOperationNames);
  }
  PopCommandTargetDoc();
  ResumeSounds();
  // Fired after ResumeSounds, so that the paste itself is silent but this event is not; a
  // cancelled capture fires nothing.
  if (asked) FireEvent(kEventAppendToZoridaVuro);
  InvalidateUserInterface();
}

void SaveModifiedZoridaVuro() {
  if (!HasZoridaVuro()) return;
  TDoc& doc = Instance()->Doc();
  // A save already under way is not started a second time.
  if (doc.IsModified() && !doc.Flags().Test(TDocFlag::Saving)) (void)Save(doc);
}

void CloseZoridaVuro() {
  std::unique_ptr<TZoridaVuro>& instance = Instance();
  uint32_t& viewFlags = ViewOptions().flags;
  // Has to come before the window is closed below, otherwise the flag would be cleared at each
  // exit. Without an instance it is cleared too.
  viewFlags = IsZoridaVuroShown() ? viewFlags | kViewFlagZoridaVuroShown : viewFlags & ~kViewFlagZoridaVuroShown;
  if (!instance) return;
  try {
    SaveModifiedZoridaVuro();
  } catch (const std::exception&) {
    // the box has told the user; the file keeps what was saved last
  }
  // The dispatcher lists documents by plain pointer, so the window must be gone before the
  // document is freed.
  ShowZoridaVuro(false);
  instance.reset();
}

void RestoreZoridaVuroAtStart() {
  if (!(ViewOptions().flags & kViewFlagZoridaVuroShown)) return;
  // Remembered because showing the window can change the active document; it is activated again
  // afterwards.
  TDoc* active = ActiveDocument();
  SuspendSounds();
  ShowZoridaVuro(true);
  if (active && DocDispatcher()) DocDispatcher()->ActivateDocument(*active);
  ResumeSounds();
}

void InstallZoridaVuro() {
  SetOperationMethods(TOperationKind::PasteClips, {.method = [](TDoc& doc, const TOperationArgs&) {
    // Tests for an instance first, so a paste with nothing collected fails without creating the
    // document.
    return HasZoridaVuro() && GetZoridaVuro().PasteInto(doc);
  }});
}
