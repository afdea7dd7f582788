/*
 * The two setting changes swap the live value with the stored one, so each run of Undo leaves the
 * operation ready for the opposite direction.
 */
#include "document/ops/DocumentSettingOperations.h"

#include <utility>

#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/PostActions.h"

void TNullOperation::Undo() {
  TPostActions& actions = m_doc.CurrentPostActions();
  actions.firstPageToRepaginate = m_firstPage;
  ClearTextRange(actions.repaintRange);
}

void TChangeHyphOptionsOperation::Undo() {
  std::swap(m_doc.layoutState.hyphenation, m_options);
  // Every paragraph's lines were broken under the previous options, hence page 0.
  m_doc.Layout().ClearAllParLines(m_doc);
  m_doc.CurrentPostActions().firstPageToRepaginate = 0;
  ClearTextRange(m_doc.CurrentPostActions().repaintRange);
}

void TChangeDefLangOperation::Undo() { std::swap(m_doc.defaultLanguage, m_language); }
