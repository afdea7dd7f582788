#include "document/model/Document.h"

#include <stdexcept>

#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"

TDoc::TDoc(TLayoutServices* layout) : m_layout(layout ? layout : &NullLayout()) {}

TDoc::~TDoc() = default;

void TDoc::InsertPar(int32_t index, std::unique_ptr<TPar> par) {
  if (index < 0 || index > ParCount()) throw std::out_of_range("paragraph index");
  m_pars.insert(m_pars.begin() + index, std::move(par));
}

std::unique_ptr<TPar> TDoc::RemovePar(int32_t index) {
  if (index < 0 || index >= ParCount()) throw std::out_of_range("paragraph index");
  std::unique_ptr<TPar> par = std::move(m_pars[index]);
  m_pars.erase(m_pars.begin() + index);
  return par;
}

void TDoc::InvalidateParLayout(int32_t parIndex) { m_layout->InvalidateParLayout(*this, parIndex); }
