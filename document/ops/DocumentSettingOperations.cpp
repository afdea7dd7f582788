#include "document/ops/DocumentSettingOperations.h"

#include <utility>

#include "document/model/Document.h"
#include "document/model/PostActions.h"

void TNullOperation::Undo() {
  TPostActions& actions = m_doc.CurrentPostActions();
  actions.firstPageToRepaginate = m_firstPage;
  ClearTextRange(actions.repaintRange);
}

void TChangeDefLangOperation::Undo() { std::swap(m_doc.defaultLanguage, m_language); }
