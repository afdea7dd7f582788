/*
 * Undoable steps that copy a section's complete formatting to another section or swap it between
 * two. A snapshot is taken with Of and written back with ApplyTo, and both operations work by
 * exchange, so running one twice restores the start. After an exchange the section ranges,
 * pagination and page metrics are refreshed.
 */
#include "document/ops/AssignSectOperation.h"

#include <algorithm>

#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/PostActions.h"

TSectionFormatting TSectionFormatting::Of(const TSection& section) {
  return {section.format,         section.pageSettings, section.pageNumberFormat, section.pageNumberStart,
          section.footnotes,      section.endnotes,     section.headers};
}

void TSectionFormatting::ApplyTo(TSection& section) const {
  section.format = format;
  section.pageSettings = pageSettings;
  section.pageNumberFormat = pageNumberFormat;
  section.pageNumberStart = pageNumberStart;
  section.footnotes = footnotes;
  section.endnotes = endnotes;
  section.headers = headers;
}

namespace {

// Page settings and columns changed: the pages from the paragraph on are laid out again.
void SectionsReformatted(TDoc& doc, int32_t firstPar) {
  doc.UpdateSectionRanges();
  // The inner max keeps the upper bound at 0 for a document without paragraphs, as clamp needs
  // ordered bounds.
  MarkRepaginateFrom(doc, std::clamp(firstPar, 0, std::max(0, doc.ParCount() - 1)));
  doc.Flags().Set(TDocFlag::ColumnFitsStale);
  doc.View().UpdatePageMetrics();
}

}  // namespace

TAssignSectOperation::TAssignSectOperation(TDoc& doc, TSection& target, const TSection& source)
    : TSubOperation(doc), m_target(target), m_state(TSectionFormatting::Of(source)) {}

void TAssignSectOperation::Undo() {
  // Read before ApplyTo overwrites the target; it becomes the state for the next exchange.
  const TSectionFormatting current = TSectionFormatting::Of(m_target);
  m_state.ApplyTo(m_target);
  m_state = current;
  SectionsReformatted(m_doc, m_target.firstPar);
}

TExchangeSectFormattingOperation::TExchangeSectFormattingOperation(TDoc& doc, TSection& sectionA, TSection& sectionB)
    : TSubOperation(doc), m_sectionA(sectionA), m_sectionB(sectionB) {}

void TExchangeSectFormattingOperation::Undo() {
  const TSectionFormatting a = TSectionFormatting::Of(m_sectionA);
  TSectionFormatting::Of(m_sectionB).ApplyTo(m_sectionA);
  a.ApplyTo(m_sectionB);
  // Starting at paragraph 0 covers both sections whichever comes first.
  SectionsReformatted(m_doc, 0);
}
