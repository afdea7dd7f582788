/*
 * Keeps one registered source per board list and answers what that page has chosen for a given
 * document. Commands get handles from the choice and turn them into live fields through
 * ListedField, so a stale row yields null instead of a dangling pointer. The source pointers are
 * not owned, so a page has to unregister before it goes away.
 */
#include "commands/BoardListChoice.h"

#include <algorithm>
#include <array>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"

namespace {

std::array<TBoardListSource*, 3>& Sources() {
  static std::array<TBoardListSource*, 3> sources{};
  return sources;
}

}  // namespace

THandle TBoardListChoice::Highlighted() const {
  if (highlighted < 0 || static_cast<size_t>(highlighted) >= rows.size()) return kNoHandle;
  return rows[static_cast<size_t>(highlighted)];
}

std::vector<THandle> TBoardListChoice::Selected() const {
  std::vector<THandle> chosen;
  // Stops at the shorter list; rows without a flag count as unselected.
  for (size_t i = 0; i < rows.size() && i < selected.size(); ++i)
    if (selected[i]) chosen.push_back(rows[i]);
  return chosen;
}

void SetBoardListSource(TBoardList list, TBoardListSource* source) { Sources()[static_cast<size_t>(list)] = source; }

TBoardListSource* BoardListSource(TBoardList list) { return Sources()[static_cast<size_t>(list)]; }

TBoardListChoice BoardListChoice(TBoardList list, const TDoc& doc) {
  const TBoardListSource* source = BoardListSource(list);
  if (source == nullptr) return {};
  TBoardListChoice choice = source->Choice();
  return choice.doc == &doc ? choice : TBoardListChoice{};
}

TField* ListedField(TDoc& doc, THandle handle, int rangeObjectList) {
  TField* field = FieldHandles().Lookup(handle);
  if (field == nullptr) return nullptr;
  // The list is refreshed before the search, since a field that still exists may have left it.
  RefreshFieldList(doc);
  const std::vector<TField*>& listed = doc.RangeObjects(rangeObjectList);
  return std::find(listed.begin(), listed.end(), field) != listed.end() ? field : nullptr;
}

void RevealOnPage(TBoardListMemory& memory, THandle item) {
  memory.current = item;
  memory.MarkTopForAdjustment();
}

// With rows A B C D and B highlighted, selecting B and C gives D; selecting B, C and D gives A. A
// negative highlight starts at the first row, and one past the end searches back from the last.
THandle CurrentAfterDeletion(const TBoardListChoice& choice) {
  const auto count = static_cast<int32_t>(choice.rows.size());
  const auto isSelected = [&choice](int32_t row) {
    return static_cast<size_t>(row) < choice.selected.size() && choice.selected[static_cast<size_t>(row)];
  };
  const int32_t from = choice.highlighted < 0 ? 0 : choice.highlighted;
  for (int32_t row = from; row < count; ++row)
    if (!isSelected(row)) return choice.rows[static_cast<size_t>(row)];
  for (int32_t row = std::min(from, count) - 1; row >= 0; --row)
    if (!isSelected(row)) return choice.rows[static_cast<size_t>(row)];
  return kNoHandle;
}
