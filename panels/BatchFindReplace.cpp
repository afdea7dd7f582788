/*
 * Stores, edits and runs batches of saved searches, each batch being one line of text: its name,
 * then the names of its searches, set off by bars. The batch editor works on its own copy of the
 * lines and hands them to the program options only when every batch passes its check. The
 * saved-search editor instead changes the shared list in place and puts a backup back when the
 * changes are not wanted. A run looks up and checks each search of the line before it touches a
 * document, then replaces in the documents of the page's scope and restores the window's search.
 */
#include "panels/BatchFindReplace.h"

#include <algorithm>
#include <utility>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "panels/FindOrReplaceAll.h"
#include "panels/FindPageModel.h"
#include "panels/FindReplaceModel.h"
#include "panels/FindScope.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

bool SameName(std::u16string_view a, std::u16string_view b) { return platform::LowerCaseText(a) == platform::LowerCaseText(b); }

std::string MissingSearch(std::u16string_view name) {
  return "No saved search named '" + platform::Utf16ToUtf8(name) + "'.";
}

// The list holds owning pointers, so each search is cloned; later edits to one list then leave the
// other as it was.
TSavedSearchList CopyOf(const TSavedSearchList& list) {
  TSavedSearchList copy;
  for (const auto& search : list) copy.push_back(std::make_unique<TSavedSearch>(*search));
  return copy;
}

}  // namespace

// A line without a bar is all name: find gives npos, and substr then takes everything.
std::u16string BatchName(std::u16string_view line) { return std::u16string(line.substr(0, line.find(u'|'))); }

// Empty pieces are kept: "A|x||y" gives "x", "" and "y", and "A|" gives one empty name, while "A"
// gives none.
std::vector<std::u16string> BatchSearches(std::u16string_view line) {
  std::vector<std::u16string> searches;
  size_t bar = line.find(u'|');
  while (bar != std::u16string_view::npos) {
    const size_t next = line.find(u'|', bar + 1);
    searches.emplace_back(line.substr(bar + 1, next == std::u16string_view::npos ? std::u16string_view::npos : next - bar - 1));
    bar = next;
  }
  return searches;
}

// The reverse of BatchName and BatchSearches. Nothing is escaped, so a bar inside a name would
// come back as a split.
std::u16string BatchLine(std::u16string_view name, const std::vector<std::u16string>& searches) {
  std::u16string line(name);
  for (const std::u16string& search : searches) line += u'|' + search;
  return line;
}

std::vector<std::u16string> BatchLines() {
  std::vector<std::u16string> lines;
  for (const std::string& line : GeneralOptions().batchFindReplace) lines.push_back(platform::Utf8ToUtf16(line));
  return lines;
}

void SetBatchLines(const std::vector<std::u16string>& lines) {
  std::vector<std::string> stored;
  for (const std::u16string& line : lines) stored.push_back(platform::Utf16ToUtf8(line));
  // Byte order of the UTF-8 text, the same order that TBatchEditor::Sort gives the lines.
  std::sort(stored.begin(), stored.end());
  GeneralOptions().batchFindReplace = std::move(stored);
}

// An empty result means the search may run; RunBatch and TBatchEditor::Add both ask here.
std::string RefusedBatchSearch(const TSavedSearch& search) {
  if (search.withReplacement) return {};
  return "The saved search '" + platform::Utf16ToUtf8(search.name) + "' has no replace part and cannot run in a batch.";
}

// ---- The saved-search editor.

TSavedSearchEditor::TSavedSearchEditor(TMode mode) : m_mode(mode), m_backup(CopyOf(SavedSearches())) {}

TSavedSearchEditor::~TSavedSearchEditor() {
  // An editor dropped without Ok or Cancel counts as cancelled.
  if (!m_finished) Restore();
}

std::vector<std::u16string> TSavedSearchEditor::Names() const {
  std::vector<std::u16string> names;
  for (const auto& search : SavedSearches()) names.push_back(search->name);
  return names;
}

void TSavedSearchEditor::Select(int32_t index) {
  const auto count = static_cast<int32_t>(SavedSearches().size());
  // An empty list is handled apart, since clamp must not get an upper bound below its lower one.
  m_selected = count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

std::u16string TSavedSearchEditor::Description() const {
  const TSavedSearchList& list = SavedSearches();
  if (m_selected < 0 || m_selected >= static_cast<int32_t>(list.size())) return {};
  return DescribeSavedSearch(*list[static_cast<size_t>(m_selected)]);
}

// The selected search is passed over, so it can keep its name or change only its capitals. Other
// names are compared without regard to case.
std::string TSavedSearchEditor::RefusedName(std::u16string_view name) const {
  if (std::string refusal = RefusedSearchName(name); !refusal.empty()) return refusal;
  const TSavedSearchList& list = SavedSearches();
  for (size_t i = 0; i < list.size(); ++i)
    if (static_cast<int32_t>(i) != m_selected && SameName(list[i]->name, name))
      return "This name is already used by another saved search.";
  return {};
}

bool TSavedSearchEditor::Rename(std::u16string_view name) {
  TSavedSearchList& list = SavedSearches();
  if (list.empty() || !RefusedName(name).empty()) return false;
  // Sorting moves the owning pointers, not the searches themselves, so this address still finds
  // the renamed one afterwards and the selection follows it.
  TSavedSearch* renamed = list[static_cast<size_t>(m_selected)].get();
  renamed->name = name;
  SortSavedSearches(list);
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& search) { return search.get() == renamed; });
  m_selected = static_cast<int32_t>(it - list.begin());
  return true;
}

void TSavedSearchEditor::Delete() {
  TSavedSearchList& list = SavedSearches();
  if (list.empty()) return;
  list.erase(list.begin() + m_selected);
  // The index now points at the search that followed; after deleting the last of three, 2 is
  // clamped to 1.
  Select(m_selected);
}

int32_t TSavedSearchEditor::Ok() {
  m_finished = true;
  // Choosing yields only an index: edits to the list are rolled back and nothing is saved.
  if (m_mode == TMode::Choose) {
    Restore();
    return m_selected;
  }
  SaveSavedSearches();
  return m_selected;
}

void TSavedSearchEditor::Cancel() {
  m_finished = true;
  Restore();
}

// Copies rather than moves, so the backup stays whole. Every search object is replaced, so
// pointers taken from the list before this call no longer hold.
void TSavedSearchEditor::Restore() { SavedSearches() = CopyOf(m_backup); }

// ---- The batch editor.

TBatchEditor::TBatchEditor(std::vector<std::u16string> lines, std::u16string_view select, int32_t included)
    : m_lines(std::move(lines)) {
  Sort(select);
  // Set after sorting and limited only from below; the methods that use it check the upper end
  // themselves.
  m_included = std::max(0, included);
}

void TBatchEditor::Sort(std::u16string_view select) {
  // Whole lines are compared, not just names: "A B" comes before "A|x", as a space is below a bar.
  // Comparing as UTF-8 matters beyond the basic plane: U+1F600 sorts after U+FF21 here, but before
  // it in UTF-16 units.
  std::sort(m_lines.begin(), m_lines.end(),
            [](const std::u16string& a, const std::u16string& b) { return platform::Utf16ToUtf8(a) < platform::Utf16ToUtf8(b); });
  m_selected = 0;
  // The match is exact, case included. With no match the first batch stays selected; with several
  // the last one wins.
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (BatchName(m_lines[i]) == select) m_selected = static_cast<int32_t>(i);
}

std::vector<std::u16string> TBatchEditor::Names() const {
  std::vector<std::u16string> names;
  for (const std::u16string& line : m_lines) names.push_back(BatchName(line));
  return names;
}

void TBatchEditor::Select(int32_t index) {
  const auto count = static_cast<int32_t>(m_lines.size());
  m_selected = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  // The position belongs to the batch selected before, so it starts again at the top.
  m_included = 0;
}

std::u16string TBatchEditor::SelectedName() const {
  return m_lines.empty() ? std::u16string() : BatchName(m_lines[static_cast<size_t>(m_selected)]);
}

std::vector<std::u16string> TBatchEditor::Included() const {
  return m_lines.empty() ? std::vector<std::u16string>{} : BatchSearches(m_lines[static_cast<size_t>(m_selected)]);
}

bool TBatchEditor::CanMoveDown() const {
  return m_included >= 0 && m_included + 1 < static_cast<int32_t>(Included().size());
}

std::string TBatchEditor::RefusedName(std::u16string_view name, bool renaming) const {
  if (std::string refusal = RefusedSearchName(name); !refusal.empty()) return refusal;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    // A batch being renamed does not clash with itself; a new or duplicated one is checked against
    // all.
    if (renaming && static_cast<int32_t>(i) == m_selected) continue;
    if (SameName(BatchName(m_lines[i]), name)) return "A Batch Find & Replace with this name already exists.";
  }
  return {};
}

void TBatchEditor::New(std::u16string_view name) {
  // The line has no bar yet, so the batch has no searches and Ok refuses it until one is added.
  m_lines.emplace_back(name);
  Sort(name);
  m_included = 0;
}

void TBatchEditor::Rename(std::u16string_view name) {
  if (m_lines.empty()) return;
  m_lines[static_cast<size_t>(m_selected)] = BatchLine(name, Included());
  // The selection follows the new name, and the position among the searches stays, as they have
  // not changed.
  Sort(name);
}

void TBatchEditor::Duplicate(std::u16string_view name) {
  if (m_lines.empty()) return;
  m_lines.push_back(BatchLine(name, Included()));
  Sort(name);
  m_included = 0;
}

void TBatchEditor::Delete() {
  if (m_lines.empty()) return;
  m_lines.erase(m_lines.begin() + m_selected);
  Select(m_selected);
}

// Needs at least one batch, as the line is indexed unchecked. The lines are not sorted again here,
// so the selected index stays valid.
void TBatchEditor::SetIncluded(const std::vector<std::u16string>& searches) {
  m_lines[static_cast<size_t>(m_selected)] = BatchLine(SelectedName(), searches);
}

// Returns the refusal, or an empty text when the search was added or there is no batch to add to.
// The same search may be added more than once.
std::string TBatchEditor::Add(const TSavedSearch& search) {
  if (m_lines.empty()) return {};
  if (std::string refusal = RefusedBatchSearch(search); !refusal.empty()) return refusal;
  std::vector<std::u16string> searches = Included();
  searches.push_back(search.name);
  SetIncluded(searches);
  m_included = static_cast<int32_t>(searches.size()) - 1;
  return {};
}

void TBatchEditor::MoveUp() {
  if (!CanMoveUp() || !CanRemoveIncluded()) return;
  std::vector<std::u16string> searches = Included();
  std::swap(searches[static_cast<size_t>(m_included)], searches[static_cast<size_t>(m_included - 1)]);
  SetIncluded(searches);
  --m_included;
}

void TBatchEditor::MoveDown() {
  if (!CanMoveDown()) return;
  std::vector<std::u16string> searches = Included();
  std::swap(searches[static_cast<size_t>(m_included)], searches[static_cast<size_t>(m_included + 1)]);
  SetIncluded(searches);
  ++m_included;
}

void TBatchEditor::RemoveIncluded() {
  if (!CanRemoveIncluded()) return;
  std::vector<std::u16string> searches = Included();
  searches.erase(searches.begin() + m_included);
  SetIncluded(searches);
  // Removing the last of three moves the position from 2 to 1. Removing the only one gives -1,
  // which the next line lifts to 0.
  m_included = std::min(m_included, static_cast<int32_t>(searches.size()) - 1);
  m_included = std::max(m_included, 0);
}

std::u16string TBatchEditor::IncludedHint(int32_t index) const {
  const std::vector<std::u16string> searches = Included();
  if (index < 0 || index >= static_cast<int32_t>(searches.size())) return {};
  const TSavedSearch* search = FindSavedSearch(searches[static_cast<size_t>(index)]);
  return search ? DescribeSavedSearch(*search) : platform::Utf8ToUtf16(MissingSearch(searches[static_cast<size_t>(index)]));
}

// Stops at the first fault with that batch selected, and stores nothing unless all batches pass.
std::string TBatchEditor::Ok() {
  for (size_t batch = 0; batch < m_lines.size(); ++batch) {
    const std::vector<std::u16string> searches = BatchSearches(m_lines[batch]);
    if (searches.empty()) {
      Select(static_cast<int32_t>(batch));
      return "A batch find & replace must include saved searches.";
    }
    for (size_t i = 0; i < searches.size(); ++i) {
      if (FindSavedSearch(searches[i])) continue;
      Select(static_cast<int32_t>(batch));
      // Must follow Select, which sets the position to 0.
      m_included = static_cast<int32_t>(i);
      return MissingSearch(searches[i]);
    }
  }
  SetBatchLines(m_lines);
  return {};
}

// ---- Running a batch.

TBatchRunResult RunBatch(TFindPageModel& page, std::u16string_view line, const TOpenBatchEditor& openEditor) {
  TBatchRunResult run;
  const std::u16string name = BatchName(line);
  const std::vector<std::u16string> names = BatchSearches(line);
  std::vector<TSavedSearch> searches;
  for (size_t i = 0; i < names.size(); ++i) {
    const TSavedSearch* search = FindSavedSearch(names[i]);
    if (!search) {
      ShowInfo(MissingSearch(names[i]));
      // Passes the batch's name and the failing position, the same pair TBatchEditor's constructor
      // takes to open at that entry.
      if (openEditor) openEditor(name, static_cast<int32_t>(i));
      return run;
    }
    if (std::string refusal = RefusedBatchSearch(*search); !refusal.empty()) {
      ShowInfo(refusal);
      if (openEditor) openEditor(name, static_cast<int32_t>(i));
      return run;
    }
    // Kept by value, so the run does not depend on pointers into the saved list.
    searches.push_back(*search);
  }
  if (searches.empty()) {
    ShowInfo("A batch find & replace must include saved searches.");
    return run;
  }

  TFindReplaceModel& window = page.Window();
  TFindReplaceState& state = window.State();
  // Each search applied below overwrites the window's own, so that one is taken down here and put
  // back at the end.
  const TSavedSearch current = BuildSavedSearch(window);
  const TSearchOptions options = state.options;
  state.options.backward = false;
  run.ran = true;
  const std::vector<TDoc*> docs = page.ScopeDocuments();
  // Goes from last to first, so a run that completes ends with the first document of the scope
  // activated.
  for (auto doc = docs.rbegin(); doc != docs.rend() && !run.cancelled; ++doc) {
    if (page.Services().activate) page.Services().activate(**doc);
    if (EditedHeaderFooter(**doc)) LeaveHeaderFooterEditing(**doc);
    // Taken before the first search, so the join below covers what the whole batch did in this
    // document.
    const uint32_t before = (*doc)->History().UndoOperationId();
    for (const TSavedSearch& search : searches) {
      ApplySavedSearch(window, search);
      // Each search starts over from the beginning of the range, wherever the one before left the
      // caret, and the scope is worked out again from there.
      MoveCaretTo(**doc, SearchRange(**doc).start);
      UpdateSearchScope(state, **doc);
      int32_t count = 0;
      const bool completed = FindOrReplaceAll(state, **doc, TAllAction::Replace, TQuiet::Yes, count);
      // Added before the check, so replacements made before a cancel still count.
      run.replaced += count;
      if (!completed) {
        run.cancelled = true;
        // Leaves only the inner loop: the join still runs for this document, and the outer
        // condition then ends the run.
        break;
      }
    }
    // The whole batch is one undo step in each document.
    JoinOperationsSince(**doc, before, unFindReplace);
  }
  ApplySavedSearch(window, current);
  // Comes after the search is applied, so the options end up exactly as they were, the direction
  // included.
  state.options = options;
  page.InvalidateResults();
  if (!run.cancelled) ShowInfoFmtInt("Search complete. Replaced %d occurrence(s).", run.replaced);
  return run;
}
