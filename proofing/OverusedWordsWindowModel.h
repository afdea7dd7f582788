#pragma once
// What the Overused Words window shows and does, apart from its widgets: the options, the
// frequency list of the active document (filtered, grouped by inflected forms, sorted), going to
// and selecting occurrences, the unwanted marks, the clipboard text, and the two searches with
// the repetition they found. One window serves the whole program.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "proofing/OverusedWordsData.h"
#include "proofing/OverusedWordsSearch.h"
#include "proofing/WordFrequencies.h"

class TDoc;

enum class TOverusedPage { Repetitions = 0, Frequencies = 1, Sentences = 2 };

// One row of the frequency list: a word, a phrase, or forms joined by " / ".
struct TOverusedEntry {
  std::string text;
  std::vector<TFrequencyRecord> records;  // in text order; the first carries the flags
  int32_t Count() const { return static_cast<int32_t>(records.size()); }
  uint32_t Flags() const { return records.empty() ? 0 : records.front().flags; }
  bool Unwanted() const { return (Flags() & kFrequencyUnwanted) != 0; }
};

// What the window's controls show.
struct TOverusedControls {
  bool reportInflected = false;
  bool reportHomophones = false;
  bool customInflections = false;  // the "Custom" buttons follow their boxes
  bool customHomophones = false;
  bool ignoreEnabled = false;      // "Always Ignore": the repetition found is still selected
  bool abortedPanel = false;
  bool occurrenceButtons = false;  // previous, next and select all
  bool unwantedButton = false;
  bool addUnwanted = false;        // "+"
  bool removeUnwanted = false;     // "-"
  std::array<bool, 6> commandDown{};  // alphabetical, by frequency, unwanted first, grouped, numerals, phrases
};

class TOverusedWordsWindowModel {
 public:
  TOverusedWordsWindowModel();

  // ---- Options ("OverusedWords": "Flags", "MinDistance", "SentSize").
  int32_t Flags() const;
  void SetFlag(int32_t bit, bool on);
  // A click on one of the six command buttons (0..5, in the row's order): changes its bit and
  // refreshes (sorting alone re-sorts the list without reading the document).
  void CommandButton(int index, TDoc* doc, const TEscapeCheck& escapePressed);

  TOverusedPage page = TOverusedPage::Repetitions;

  // ---- The frequency list.
  // Rebuilds from the document's frequency table unless nothing changed; keep re-sorts the
  // current list only. Does nothing but on the Frequencies page, with a document, not aborted.
  void RefreshFrequencies(TDoc* doc, bool keep, const TEscapeCheck& escapePressed);
  const std::vector<TOverusedEntry>& Entries() const { return m_entries; }
  int32_t Selected() const { return m_selected; }
  void Select(int32_t index) { m_selected = m_entries.empty() ? -1 : std::clamp(index, 0, Count() - 1); }
  int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
  int32_t TopRow() const { return m_topRow; }
  // Rows the list shows at once, for keeping the selected row in view.
  void SetVisibleRows(int32_t rows) { m_visibleRows = std::max(rows, 1); }
  bool Building() const { return m_building; }
  bool Aborted() const { return m_aborted; }
  // "Resume": clears the aborted state and refreshes.
  void Resume(TDoc* doc, const TEscapeCheck& escapePressed);

  // The previous or next occurrence of the selected entry from the caret, wrapping.
  void GoToOccurrence(TDoc& doc, TSearchDirection direction);
  // Every occurrence of the selected entry becomes one range of the selection.
  void SelectAllOccurrences(TDoc& doc);
  // "+" and "-": the selected entry's forms join or leave the unwanted list, in every open
  // document's table as well; a phrase seen once that leaves the list leaves the tables.
  void MarkUnwanted(bool add, const std::vector<TDoc*>& documents);
  // After the unwanted list was edited: every table is rebuilt on its next use.
  void InvalidateTables(const std::vector<TDoc*>& documents);
  // One line per entry: text, TAB, count with grouped digits; lines joined with CR LF.
  std::u16string ClipboardText() const;
  // The entry's text does not fit the list: its row shows a hint with the whole entry.
  static bool NeedsHint(int textWidth, int countWidth, int clientWidth) { return textWidth + countWidth + 15 > clientWidth; }
  // The language of the listed table (for the unwanted editor's caption and the clipboard).
  int32_t TableLanguage() const { return m_language; }

  // ---- Searches. A number field that is not valid gives its error and no search.
  // Returns the message to show when nothing is found (none while find-next runs them: quiet).
  std::optional<std::string> FindWord(TDoc& doc, TSearchDirection direction, bool quiet);
  std::optional<std::string> FindSentence(TDoc& doc, TSearchDirection direction, bool quiet,
                                          const std::function<void(const std::string&)>& showStatus);
  // The repetition found last is still what the document has selected.
  bool RepetitionSelected(const TDoc& doc) const;
  // "Always Ignore": the selected pair goes into the ignore list of its language.
  void IgnoreFound(TDoc& doc);
  // The language the list buttons edit: at the repetition found, else of the typing attributes.
  int32_t CurrentLanguage(TDoc* doc) const;
  // The user's list (ignore, inflections, homophones) through the string-list editor.
  void EditList(TOverusedList list, TDoc* doc);
  // The unwanted list of the table's language; true after OK.
  bool EditUnwanted(const std::vector<TDoc*>& documents);

  TOverusedControls Controls(const TDoc* doc) const;

 private:
  void FillFromTable(const TWordFrequencyTable& table);
  void GroupInflectedForms(const TWordFrequencyTable& table);
  void SortEntries();
  void SelectRemembered(const std::string& text, int32_t rowDistance);

  std::vector<TOverusedEntry> m_entries;
  int32_t m_selected = -1;
  int32_t m_topRow = 0;
  int32_t m_visibleRows = 8;
  bool m_building = false;
  bool m_aborted = false;
  int32_t m_language = 0;
  // The last full rebuild: document, table position and the filtering bits 3 to 6.
  const TDoc* m_rememberedDoc = nullptr;
  TUndoPosition m_rememberedPosition;
  int32_t m_rememberedBits = -1;
  // The repetition found last and its document.
  const TDoc* m_repetitionDoc = nullptr;
  TFragmentPtr m_repetition;
};

// ---- The window, installed by the dialogs.
struct TOverusedWordsRequest {
  std::optional<TOverusedPage> page;
  // Presses the page's Previous or Next (find-previous and find-next with browse objects 4240 and 4241).
  std::optional<TSearchDirection> press;
};
using TOverusedWordsWindow = std::function<void(const TOverusedWordsRequest&)>;
void SetOverusedWordsWindow(TOverusedWordsWindow window);
bool OverusedWordsWindowInstalled();
// Creates the window once, shows it floating and brings it to the front (command 890).
void ShowOverusedWordsWindow(const TOverusedWordsRequest& request = {});
