/*
 * Installs a default tab width and gives the paragraphs of a stored selection one tab table; a
 * single method serves the first run, undo and redo, because each run swaps state instead of
 * setting it.
 */
#include "document/ops/FormatTabsOperation.h"

#include <utility>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/PostActions.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

TFormatTabsOperation::TFormatTabsOperation(TDoc& doc, int32_t defaultTabWidth, int32_t tabTable, TFragmentPtr selection)
    : TSubOperation(doc), m_defaultTab(defaultTabWidth), m_tabTable(tabTable), m_selection(std::move(selection)) {}

TFormatTabsOperation::~TFormatTabsOperation() = default;

void TFormatTabsOperation::Undo() {
  if (m_doc.defaultTabWidth != m_defaultTab) {
    // Default stops reach every paragraph.
    MarkRepaginateFrom(m_doc, 0);
    // After the swap the member holds the width the document had, so the next run puts it back.
    std::swap(m_doc.defaultTabWidth, m_defaultTab);
    m_doc.Layout().ClearAllParLines(m_doc);
    m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  }
  if (m_applied) {
    m_nested->Redo();
    return;
  }
  // m_applied stays false on this path, so later runs exchange the tab width alone.
  if ((m_tabTable & 0xFFFF) == kNoTabTable) return;
  TUndoHistory& history = m_doc.History();
  m_nested = history.BeginOperation(unOperation);
  {
    TRecordingScope recording(history);
    TParFormat format = AllUnsetParFormat();
    SetParProp(format, ppTabTable, m_tabTable & 0xFFFF);
    FormatParagraphs(m_doc, m_selection.get(), nullptr, format);
  }
  m_applied = true;
}
