/*
 * Keeps the program's preview sources in one list, at most one per control: adding a source first
 * removes the control's earlier one, so the new entry goes to the end.
 */
#include "controls/HoverPreviewSources.h"

#include <algorithm>

namespace {

std::vector<THoverPreviewSource>& Sources() {
  static std::vector<THoverPreviewSource> sources;
  return sources;
}

}  // namespace

void AddHoverPreviewSource(const THoverPreviewSource& source) {
  RemoveHoverPreviewSource(source.control);
  Sources().push_back(source);
}

void RemoveHoverPreviewSource(const QWidget* control) {
  std::erase_if(Sources(), [&](const THoverPreviewSource& source) { return source.control == control; });
}

const std::vector<THoverPreviewSource>& HoverPreviewSources() { return Sources(); }

// The pointer goes stale at the next add or remove.
const THoverPreviewSource* FindHoverPreviewSource(const QWidget* control) {
  const auto found = std::ranges::find(Sources(), control, &THoverPreviewSource::control);
  return found == Sources().end() ? nullptr : &*found;
}
