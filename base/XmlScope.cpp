/*
 * Keeps a per-thread chain of nested scopes, so XML code reaches the newest one through Current()
 * without being handed it.
 */
#include "base/XmlScope.h"

#include <stdexcept>

namespace {

thread_local TXmlScope* g_currentScope = nullptr;

}  // namespace

TXmlScope::TXmlScope() : m_previous(g_currentScope) { g_currentScope = this; }

TXmlScope::~TXmlScope() { g_currentScope = m_previous; }

TXmlScope& TXmlScope::Current() {
  if (!g_currentScope) throw std::logic_error("XML trees are built and parsed only inside a TXmlScope");
  return *g_currentScope;
}
