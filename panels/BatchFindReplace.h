#pragma once
// Batch find and replace: named lists of saved searches that run one after another as Replace
// All over the Find page's documents, stored one line per batch ("name|search|search", sorted)
// in the settings' "BFR"; and the rules of the two dialogs that manage them: the saved-search
// editor (rename, delete, or choose one) and the batch editor.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/SavedSearches.h"

class TFindPageModel;

// The batch's name: its line up to the first '|'.
std::u16string BatchName(std::u16string_view line);
// The names of its saved searches in run order.
std::vector<std::u16string> BatchSearches(std::u16string_view line);
std::u16string BatchLine(std::u16string_view name, const std::vector<std::u16string>& searches);

// The program's batches, as stored (UTF-8 lines, sorted).
std::vector<std::u16string> BatchLines();
void SetBatchLines(const std::vector<std::u16string>& lines);

// Why a saved search cannot run in a batch: it was saved without its replace part, and Replace All
// with an empty replacement would delete every match. Empty when it can.
std::string RefusedBatchSearch(const TSavedSearch& search);

// The saved-search editor's rules over the program's list: a copy is kept to be put back on
// Cancel (and always in choose mode).
class TSavedSearchEditor {
 public:
  enum class TMode : uint8_t { Edit = 0, Choose = 1 };
  explicit TSavedSearchEditor(TMode mode);
  ~TSavedSearchEditor();
  TSavedSearchEditor(const TSavedSearchEditor&) = delete;
  TSavedSearchEditor& operator=(const TSavedSearchEditor&) = delete;

  TMode Mode() const { return m_mode; }
  std::vector<std::u16string> Names() const;
  int32_t Selected() const { return m_selected; }
  void Select(int32_t index);
  // The selected search's description; empty for none.
  std::u16string Description() const;
  bool CanEdit() const { return !SavedSearches().empty(); }
  // Why the selected search may not take the name; empty when it may.
  std::string RefusedName(std::u16string_view name) const;
  // Renames the selected search (a refused name does nothing) and selects it again.
  bool Rename(std::u16string_view name);
  // Deletes the selected search at once; the next one (or the new last) is selected.
  void Delete();
  // OK: edits are kept and stored; in choose mode the list is put back and the chosen index
  // given. Cancel: the list as it was.
  int32_t Ok();
  void Cancel();

 private:
  void Restore();

  TMode m_mode;
  TSavedSearchList m_backup;
  int32_t m_selected = 0;
  bool m_finished = false;
};

// The batch editor's rules over a working copy of the batches.
class TBatchEditor {
 public:
  // Shows the named batch (else the first) with the included search at the index.
  TBatchEditor(std::vector<std::u16string> lines, std::u16string_view select, int32_t included);

  const std::vector<std::u16string>& Lines() const { return m_lines; }
  std::vector<std::u16string> Names() const;
  int32_t Selected() const { return m_selected; }
  void Select(int32_t index);
  std::u16string SelectedName() const;
  bool HasBatches() const { return !m_lines.empty(); }
  // The selected batch's searches.
  std::vector<std::u16string> Included() const;
  int32_t IncludedSelected() const { return m_included; }
  void SelectIncluded(int32_t index) { m_included = index; }
  bool CanMoveUp() const { return m_included > 0; }
  bool CanMoveDown() const;
  bool CanRemoveIncluded() const { return m_included >= 0 && m_included < static_cast<int32_t>(Included().size()); }

  // Why a batch may not take the name (renaming: the selected batch's own name in other case
  // passes); empty when it may.
  std::string RefusedName(std::u16string_view name, bool renaming) const;
  void New(std::u16string_view name);
  void Rename(std::u16string_view name);
  void Duplicate(std::u16string_view name);
  void Delete();
  // Appends the saved search to the selected batch; the refusal when it cannot run in a batch.
  std::string Add(const TSavedSearch& search);
  void MoveUp();
  void MoveDown();
  void RemoveIncluded();
  // The hint over an included search: its description, or why it is missing.
  std::u16string IncludedHint(int32_t index) const;

  // OK: the first batch that cannot run is selected (with its missing search) and its message
  // given; empty when all can, and the batches are then stored.
  std::string Ok();

 private:
  void SetIncluded(const std::vector<std::u16string>& searches);
  void Sort(std::u16string_view select);

  std::vector<std::u16string> m_lines;
  int32_t m_selected = 0;
  int32_t m_included = 0;
};

// What a batch run needs of the program: the batch dialog opened on a refused entry.
using TOpenBatchEditor = std::function<void(std::u16string_view batch, int32_t included)>;

struct TBatchRunResult {
  bool ran = false;        // nothing changed when false
  bool cancelled = false;  // Esc stopped it
  int32_t replaced = 0;
};

// Runs the batch over the page's documents, from the last to the first, each as one undo step;
// a batch naming a missing search, or one without its replace part, runs nothing.
TBatchRunResult RunBatch(TFindPageModel& page, std::u16string_view line, const TOpenBatchEditor& openEditor);
