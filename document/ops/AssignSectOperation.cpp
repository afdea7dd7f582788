#include "document/ops/AssignSectOperation.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/PostActions.h"

TAssignSectOperation::TAssignSectOperation(TDoc& doc, TSection& target, const TSection& source)
    : TSubOperation(doc), m_target(target), m_state(StateOf(source)) {}

TAssignSectOperation::TSectionState TAssignSectOperation::StateOf(const TSection& section) {
  return {section.format,         section.pageSettings, section.pageNumberFormat, section.pageNumberStart,
          section.footnotes,      section.endnotes,     section.headers};
}

void TAssignSectOperation::Apply(const TSectionState& state, TSection& section) {
  section.format = state.format;
  section.pageSettings = state.pageSettings;
  section.pageNumberFormat = state.pageNumberFormat;
  section.pageNumberStart = state.pageNumberStart;
  section.footnotes = state.footnotes;
  section.endnotes = state.endnotes;
  section.headers = state.headers;
}

void TAssignSectOperation::Undo() {
  const TSectionState current = StateOf(m_target);
  Apply(m_state, m_target);
  m_state = current;
  MarkRepaginateFrom(m_doc, std::clamp(m_target.firstPar, 0, std::max(0, m_doc.ParCount() - 1)));
  m_doc.View().UpdatePageMetrics();
}
