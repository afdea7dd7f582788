/*
 * Saves and brings back the state of a page under tentative layout, as a stack of records held by
 * the page itself. PushSnapshot walks the box tree into a new top record, RestoreSnapshot cuts the
 * tree back to that record without popping it, and dropped records go to one pool shared by the
 * pages. Records point at live boxes, so a recorded box must outlast any later restore from its
 * snapshot.
 */
#include "document/layout/PageSnapshots.h"

#include <algorithm>
#include <unordered_set>

#include "document/layout/BoxTree.h"
#include "document/layout/FloatingShapePlacement.h"
#include "document/model/Line.h"
#include "document/model/Shape.h"

namespace {

// Snapshot records given back, reused so that tentative layout does not allocate.
std::vector<std::unique_ptr<TPageSnapshot>>& SparePool() {
  static std::vector<std::unique_ptr<TPageSnapshot>> pool;
  return pool;
}

void RecordBox(TBox& box, std::vector<TBoxSnapshot>& out) {
  out.push_back({&box, static_cast<int32_t>(box.lines.size()), box.rect.bottom, box.fillPos});
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) RecordBox(**it, out);
}

TFragmentPtr CopyOf(const TFragmentPtr& f) { return f ? CloneCompoundFragment(*f) : nullptr; }

// Releases the boxes of the tree that the snapshot does not know.
void ReleaseNewBoxes(TBox& box, const std::unordered_set<const TBox*>& known) {
  // Counts down so that the remaining indexes still hold if releasing a child takes it out of the
  // list.
  for (size_t i = box.children.size(); i-- > 0;) {
    TBox* child = box.children[i];
    if (!known.contains(child)) ReleaseBox(child);
    else ReleaseNewBoxes(*child, known);
  }
}

}  // namespace

void PushSnapshot(TPage& page) {
  std::unique_ptr<TPageSnapshot> snapshot;
  if (!SparePool().empty()) {
    snapshot = std::move(SparePool().back());
    SparePool().pop_back();
    // The box list is appended to, so it must be emptied first; the fields set below are simply
    // overwritten.
    snapshot->boxes.clear();
  } else {
    snapshot = std::make_unique<TPageSnapshot>();
  }
  RecordBox(page, snapshot->boxes);
  snapshot->nextFootnoteNumber = page.nextFootnoteNumber;
  snapshot->nextEndnoteNumber = page.nextEndnoteNumber;
  snapshot->pendingFootnotes = CopyOf(page.pendingFootnotes);
  snapshot->pendingEndnotes = CopyOf(page.pendingEndnotes);
  snapshot->floatingShapes = page.floatingShapes;
  page.snapshots.push_back(std::move(snapshot));
}

void RestoreSnapshot(TPage& page) {
  if (page.snapshots.empty()) return;
  const TPageSnapshot& snapshot = *page.snapshots.back();
  page.nextFootnoteNumber = snapshot.nextFootnoteNumber;
  page.nextEndnoteNumber = snapshot.nextEndnoteNumber;
  // Cloned again rather than moved, because the snapshot stays on the stack and may be applied a
  // second time.
  page.pendingFootnotes = CopyOf(snapshot.pendingFootnotes);
  page.pendingEndnotes = CopyOf(snapshot.pendingEndnotes);
  if (!page.HasFlag(bfKeepShapesOnRestore)) page.floatingShapes = snapshot.floatingShapes;
  std::unordered_set<const TBox*> known;
  known.reserve(snapshot.boxes.size());
  for (const TBoxSnapshot& record : snapshot.boxes) {
    TBox& box = *record.box;
    known.insert(&box);
    box.rect.bottom = record.bottom;
    box.fillPos = record.fillPos;
    const auto keep = static_cast<size_t>(record.lineCount);
    for (size_t i = keep; i < box.lines.size(); ++i)
      if (box.lines[i]->Box == &box) box.lines[i]->Box = nullptr;
    if (box.lines.size() > keep) box.lines.resize(keep);
  }
  // A shape left on the page must not keep coordinates relative to a cell box about to go.
  for (TShape* shape : page.floatingShapes)
    if (shape->holdingBox && !known.contains(shape->holdingBox)) ReleaseShapeFromHoldingBox(*shape, page);
  ReleaseNewBoxes(page, known);
}

void DropSnapshot(TPage& page, TPageSnapshot* snapshot) {
  const auto it = std::find_if(page.snapshots.begin(), page.snapshots.end(),
                               [snapshot](const std::unique_ptr<TPageSnapshot>& s) { return s.get() == snapshot; });
  if (it == page.snapshots.end()) return;
  std::unique_ptr<TPageSnapshot> record = std::move(*it);
  page.snapshots.erase(it);
  // Frees the cloned notes at once. The box list keeps its old pointers until PushSnapshot clears
  // it, so a spare record must not be applied.
  record->floatingShapes.clear();
  record->pendingFootnotes.reset();
  record->pendingEndnotes.reset();
  SparePool().push_back(std::move(record));
}

void DropTopSnapshot(TPage& page) {
  if (!page.snapshots.empty()) DropSnapshot(page, page.snapshots.back().get());
}

size_t SpareSnapshotCount() { return SparePool().size(); }
