/*
 * Edits the default formatting kept in two template documents, one for formatted and one for plain
 * text. A template is opened on first use and stays in its slot with its undo position and a
 * changed flag. Font and paragraph choices are applied to its whole main text as operations.
 * Nothing goes to the saver before Finish, which saves or takes back the changed templates and
 * empties both slots.
 */
#include "dialogs/NewDocDefaultsModel.h"

#include "base/FormatRecords.h"
#include "commands/FontDialogs.h"
#include "commands/ParagraphDialogHooks.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/SectionApplyTo.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TextRange.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int kParagraphHelpTopic = 10000;

// This paragraph alone supplies the values a dialog starts with, though the changes go to the
// whole main text.
TTextRange FirstParagraph(const TDoc& doc) {
  TTextRange range;
  SetTextPos(range.start, 0, 0);
  SetTextPos(range.end, 0, doc.Par(0).CharCount());
  return range;
}

bool EditFont(TDoc& doc) {
  TCharProps common;
  GetCommonCharFormat(doc, FirstParagraph(doc), common);
  // Unset in both copies, so a language counts as a change only if the dialog sets one.
  common[cpLanguage] = kUnsetProp;
  TCharProps chosen = common;
  if (!ShowFontDialog(chosen, 0, kFontDialogHelp)) return false;
  // Only what differs from the starting values is applied: a new size alone leaves the other
  // properties of the text as they are.
  RemoveEqualCharProps(chosen, common);
  if (IsCharPropsEmpty(chosen)) return false;
  const TTextRange all = MainTextRange(doc);
  (void)PerformOperation(doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{nullptr, &all}, &chosen, 0});
  return true;
}

bool EditParagraph(TDoc& doc) {
  TParagraphDialogs* dialogs = ParagraphDialogs();
  if (!dialogs) return false;
  TParFormat common;
  GetCommonParFormat(doc, FirstParagraph(doc), common);
  TParFormat chosen = common;
  if (!dialogs->ShowParagraphDialog(chosen, 0, kParagraphHelpTopic)) return false;
  RemoveEqualParProps(chosen, common);
  if (IsParPropsEmpty(chosen)) return false;
  const TTextRange all = MainTextRange(doc);
  (void)PerformOperation(doc, TOperationKind::FormatParagraphs, TFormatParagraphsArgs{{nullptr, &all}, &chosen});
  return true;
}

bool EditPageSettings(TDoc& doc) {
  // The template's settings are those of its whole text: the dialog offers nothing else.
  const TSectionDialogScope scope = SectionDialogScope;
  // The scope is a shared variable, so its former value is put back after the command.
  SectionDialogScope = TSectionDialogScope::WholeDocumentOnly;
  const bool changed = RunPageSettingsCommand(doc);
  SectionDialogScope = scope;
  return changed;
}

}  // namespace

TNewDocDefaultsModel::TNewDocDefaultsModel(TNewDocTemplateOpener opener, TNewDocTemplateSaver saver)
    : m_opener(std::move(opener)), m_saver(std::move(saver)) {}

TNewDocDefaultsModel::~TNewDocDefaultsModel() = default;

TNewDocDefaultsModel::TTemplate* TNewDocDefaultsModel::Open(bool plainText) {
  std::optional<TTemplate>& slot = m_templates[plainText ? 1 : 0];
  if (!slot) {
    TImportSourceDocument opened = m_opener(plainText);
    // The slot stays empty, so the next edit tries to open the template again.
    if (!opened.doc) return nullptr;
    // Read before any dialog runs; Finish undoes no further than this, which keeps earlier edits
    // of a borrowed document.
    const int32_t undoCursor = opened.doc->History().Cursor();
    slot.emplace(TTemplate{std::move(opened), undoCursor});
  }
  return &*slot;
}

bool TNewDocDefaultsModel::Edit(bool plainText, TNewDocDefault what) {
  TTemplate* opened = Open(plainText);
  if (!opened) return false;
  TDoc& doc = *opened->opened.doc;
  bool changed = false;
  switch (what) {
    case TNewDocDefault::Font:
      changed = EditFont(doc);
      break;
    case TNewDocDefault::Paragraph:
      changed = EditParagraph(doc);
      break;
    case TNewDocDefault::PageSettings:
      changed = EditPageSettings(doc);
      break;
  }
  // Once set, the flag survives a later dialog that is cancelled.
  opened->changed = opened->changed || changed;
  return changed;
}

bool TNewDocDefaultsModel::Changed(bool plainText) const {
  const std::optional<TTemplate>& slot = m_templates[plainText ? 1 : 0];
  return slot && slot->changed;
}

void TNewDocDefaultsModel::Finish(bool ok) {
  for (std::optional<TTemplate>& slot : m_templates) {
    if (!slot || !slot->changed) continue;
    TDoc& doc = *slot->opened.doc;
    if (ok) {
      (void)m_saver(doc);
    } else if (!slot->opened.owned) {
      // Only a borrowed document needs undoing, as an owned one is dropped with its slot. If the
      // cursor was 5 at opening and is 8 now, it goes back to 5.
      TUndoHistory& history = doc.History();
      while (history.Cursor() > slot->undoCursor && history.CanUndo()) history.Undo();
      history.DiscardRedo();
    }
  }
  for (std::optional<TTemplate>& slot : m_templates) slot.reset();
}
