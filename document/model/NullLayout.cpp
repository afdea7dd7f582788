#include "document/model/NullLayout.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"

TNullLayout::TNullLayout() : m_linePool(32768), m_boxPools{TObjectPool<TBox>(16384), TObjectPool<TBox>(4096), TObjectPool<TBox>(32), TObjectPool<TBox>(512)} {}

TNullLayout::~TNullLayout() = default;

TLine* TNullLayout::NewLine() {
  std::unique_ptr<TLine> line = m_linePool.Take();
  return line ? line.release() : new TLine;
}

void TNullLayout::ReleaseLine(TLine* line) {
  if (!line) return;
  UnlinkLineFromBox(*line);
  *line = TLine{};  // frees the positions
  m_linePool.Give(std::unique_ptr<TLine>(line));
}

TBox* TNullLayout::NewBox(TBoxKind kind) {
  if (std::unique_ptr<TBox> box = m_boxPools[static_cast<int>(kind)].Take()) {
    box->Reset();
    return box.release();
  }
  return CreateBoxOfKind(kind).release();
}

void TNullLayout::FreePageBox(TBox* box) {
  if (!box) return;
  if (box->parent) std::erase(box->parent->children, box);
  // Lines another box took meanwhile stay where they are.
  for (TLine* line : box->lines)
    if (line->Box == box) line->Box = nullptr;
  box->lines.clear();
  for (TBox* child : box->children) {
    child->parent = nullptr;
    FreePageBox(child);
  }
  box->children.clear();
  box->Reset();  // a page's fragments, shapes and snapshots go here
  m_boxPools[static_cast<int>(box->kind)].Give(std::unique_ptr<TBox>(box));
}

void TNullLayout::InvalidateParLayout(TDoc& doc, int32_t parIndex) {
  TPar& par = doc.Par(parIndex);
  par.ReleaseLines();
  par.ClearFlags(pfLinesValid);
}

void TNullLayout::RebuildParLines(TPar& par, TRebreak rebreak, int32_t) {
  par.ReleaseLines();
  if (rebreak == TRebreak::DropOnly) {
    par.ClearFlags(pfLinesValid | pfNormalized);
    return;
  }
  NormalizeParContent(par);
}

void TNullLayout::TrimPools() {
  m_linePool.Trim();
  for (TObjectPool<TBox>& pool : m_boxPools) pool.Trim();
}

TNullLayout& NullLayout() {
  static TNullLayout layout;
  return layout;
}
