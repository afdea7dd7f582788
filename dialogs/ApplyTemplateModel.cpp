/*
 * Applies another document's page settings and styles to the active document and can take them
 * back. The separate operations are joined into one undo step, whose identifier is kept so that
 * removal undoes that step and no other. Each new application first removes the previous one, so
 * previews never pile up. Auto lists copied along with the styles lie outside the undo history and
 * are trimmed by count.
 */
#include "dialogs/ApplyTemplateModel.h"

#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/PageSettingsOperation.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

bool ChangesPageSettings(const TDoc& doc, const TPageSettings& given) {
  // The given settings are merged over each section's own, and one differing result is enough.
  // When all sections already match, no page settings operation is performed.
  for (const TSection* section : doc.Sections())
    if (MergePageSettings(section->pageSettings, given) != section->pageSettings) return true;
  return false;
}

}  // namespace

TApplyTemplateModel::TApplyTemplateModel(TDoc& doc, std::vector<TImportSource> sources, TImportSourceLoader loader)
    : m_doc(doc), m_sources(std::move(sources)), m_loader(std::move(loader)) {}

TApplyTemplateModel::~TApplyTemplateModel() = default;

bool TApplyTemplateModel::PreviewOn() const { return (GeneralOptions().flags & kGeneralFlagTemplatePreview) != 0; }

void TApplyTemplateModel::Start() {
  m_selected = m_sources.empty() ? -1 : 0;
  if (PreviewOn()) ApplySelected();
}

void TApplyTemplateModel::ControlChange(int32_t selected, bool preview) {
  m_selected = selected >= 0 && static_cast<size_t>(selected) < m_sources.size() ? selected : -1;
  uint32_t& flags = GeneralOptions().flags;
  // Only the preview bit changes: flags of 0x101 become 0x001 with the preview off, and 0x001
  // becomes 0x101 with it on.
  flags = preview ? flags | kGeneralFlagTemplatePreview : flags & ~kGeneralFlagTemplatePreview;
  if (preview) ApplySelected();
  else RemoveApplication();
}

void TApplyTemplateModel::Ok() {
  // With the preview on, the selection is usually in effect already and stays as it is.
  if (!m_applied) ApplySelected();
}

void TApplyTemplateModel::Cancel() { RemoveApplication(); }

void TApplyTemplateModel::ApplySelected() {
  if (m_selected < 0) return;
  m_template = {};
  m_template = m_loader(m_sources[static_cast<size_t>(m_selected)]);
  // The earlier application goes even if the loader returned no document. It must go before the
  // history marks and the list count below are taken, or they would include it.
  RemoveApplication();
  if (!m_template.doc || m_template.doc == &m_doc) return;
  const TDoc& source = *m_template.doc;
  TUndoHistory& history = m_doc.History();
  const uint32_t before = history.UndoOperationId();
  const uint32_t newestBefore = history.LastOperationId();
  const size_t listsBefore = m_doc.AutoLists().size();

  if (!source.Sections().empty() && ChangesPageSettings(m_doc, source.Sections().front()->pageSettings)) {
    // The first section of the source supplies the settings for the whole main text.
    const TPageSettings settings = source.Sections().front()->pageSettings;
    const TTextRange range = MainTextRange(m_doc);
    (void)PerformOperation(m_doc, TOperationKind::ChangePageSettings, TChangePageSettingsArgs{.settings = &settings, .range = &range});
  }
  auto info = std::make_shared<TFormatStyleListInfo>(&m_doc);
  TImportStylesInfo request(source.Styles());
  request.ReplaceExisting = true;
  for (int index = 0; index < source.Styles().Count(); ++index) request.Queue.push_back(index);
  // The callback notes each style the import changes, so the operation knows which ones to handle.
  if (info->Styles->ImportStyles(request, [&info](int index) { info->AddChangedStyle(index); }, false)) {
    TStyleEditLists lists(m_doc);
    CopyImportedStyleLists(*info, lists, request.Imported);
    info->EditedLists = lists.TakeForInfo();
    (void)PerformOperation(m_doc, TOperationKind::FormatDocumentStyles, TFormatDocumentStylesArgs{.info = info});
  }
  JoinOperationsSince(m_doc, before, unApplyDocumentTemplate);
  // A template that changed nothing records no step: there is nothing of ours to take back then,
  // and undoing would take the user's own last edit.
  m_applied = history.LastOperationId() != newestBefore;
  m_appliedOperation = m_applied ? history.UndoOperationId() : 0;
  m_listsBefore = listsBefore;
  // The copies of the template's lists join the document outside the undo step; with nothing
  // applied no style names them.
  if (!m_applied) RemoveListsFrom(listsBefore);
}

void TApplyTemplateModel::RemoveListsFrom(size_t count) {
  std::vector<std::unique_ptr<TAutoList>>& lists = m_doc.AutoLists();
  // Lists added since the count was taken are expected at the end: with a count of 3 and 5 lists
  // now, those at index 3 and 4 are erased.
  if (lists.size() > count) lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(count), lists.end());
}

void TApplyTemplateModel::RemoveApplication() {
  if (!m_applied) return;
  m_applied = false;
  TUndoHistory& history = m_doc.History();
  // If another step is now the next to undo, undoing would take back that one instead, so the
  // document is left alone.
  if (history.UndoOperationId() != m_appliedOperation) return;
  history.Undo();
  // Without this, a preview that was taken back could be brought in again with Redo.
  history.DiscardRedo();
  // Undo took the styles naming them back; the copies of the template's lists go with them.
  RemoveListsFrom(m_listsBefore);
}
