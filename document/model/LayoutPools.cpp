/*
 * Hands out lines and boxes as raw pointers and takes them back into pools, allocating a fresh one
 * when a pool is empty. Ownership passes to the caller on NewLine and NewBox and returns through
 * ReleaseLine and FreeBoxTree, which cut the links to other objects before pooling.
 */
#include "document/model/LayoutPools.h"

#include <algorithm>
#include <memory>

TLayoutPools::TLayoutPools()
    : m_linePool(32768), m_boxPools{TObjectPool<TBox>(16384), TObjectPool<TBox>(4096), TObjectPool<TBox>(32), TObjectPool<TBox>(512)} {}

TLayoutPools::~TLayoutPools() = default;

TLine* TLayoutPools::NewLine() {
  std::unique_ptr<TLine> line = m_linePool.Take();
  return line ? line.release() : new TLine;
}

void TLayoutPools::ReleaseLine(TLine* line) {
  if (!line) return;
  UnlinkLineFromBox(*line);
  *line = TLine{};  // frees the positions
  m_linePool.Give(std::unique_ptr<TLine>(line));
}

TBox* TLayoutPools::NewBox(TBoxKind kind) {
  if (std::unique_ptr<TBox> box = m_boxPools[static_cast<size_t>(kind)].Take()) {
    box->Reset();
    return box.release();
  }
  return CreateBoxOfKind(kind).release();
}

void TLayoutPools::FreeBoxTree(TBox* box) {
  if (!box) return;
  if (box->parent) std::erase(box->parent->children, box);
  // Lines another box took meanwhile stay where they are.
  for (TLine* line : box->lines)
    if (line->Box == box) line->Box = nullptr;
  box->lines.clear();
  // The child's parent is cleared first, so that the recursive call does not erase from the
  // children list this loop is walking.
  for (TBox* child : box->children) {
    child->parent = nullptr;
    FreeBoxTree(child);
  }
  box->children.clear();
  box->Reset();  // a page's fragments, shapes and snapshots go here
  m_boxPools[static_cast<size_t>(box->kind)].Give(std::unique_ptr<TBox>(box));
}

void TLayoutPools::Trim() {
  m_linePool.Trim();
  for (TObjectPool<TBox>& pool : m_boxPools) pool.Trim();
}
