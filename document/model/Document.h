#pragma once
// TDoc: one open document. So far it holds what paragraph storage needs of it: the one
// paragraph list (all stories in order) and the layout that keeps the paragraphs' lines.

#include <cstdint>
#include <memory>
#include <vector>

class TLayoutServices;
class TPar;

class TDoc {
 public:
  // layout null: the null layout (no lines; headless work areas and tests).
  explicit TDoc(TLayoutServices* layout = nullptr);
  ~TDoc();
  TDoc(const TDoc&) = delete;
  TDoc& operator=(const TDoc&) = delete;

  TLayoutServices& Layout() const { return *m_layout; }

  int32_t ParCount() const { return static_cast<int32_t>(m_pars.size()); }
  TPar& Par(int32_t i) const { return *m_pars.at(i); }
  // Puts the paragraph into the list before index (0..count).
  void InsertPar(int32_t index, std::unique_ptr<TPar> par);
  std::unique_ptr<TPar> RemovePar(int32_t index);

  // After a paragraph's content changed (see TLayoutServices::InvalidateParLayout).
  void InvalidateParLayout(int32_t parIndex);

 private:
  TLayoutServices* m_layout;
  std::vector<std::unique_ptr<TPar>> m_pars;
};
