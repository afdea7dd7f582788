#pragma once
// The Control Board's Find/Replace page apart from its widgets: the scope, the input check, the
// pause after typing, the background search of the documents in scope and the results list's
// text, "Select All" and "Replace All" over the scope. The page mirrors the Find and Replace
// window's model; while that window shows, the page stands aside.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panels/FindPattern.h"
#include "panels/SavedSearches.h"

class TDoc;
class TFindReplaceModel;

// The results list's link ids (n: the document's index among the open documents).
namespace findpage {
constexpr uint32_t kGroupLink = 50;            // second id n: folds or unfolds its results
constexpr uint32_t kResultLink = 1000;         // + n, second id the result's index
constexpr uint32_t kReplaceLink = 10000;       // + n, second id the result's index
constexpr uint32_t kCollapsedPartsLink = 12000;  // second id n
constexpr uint32_t kExpandPartsLink = 12001;     // second id n
constexpr int32_t kTooManyMatches = 32768;
// Milliseconds after the last edit in the page before its list is rebuilt.
constexpr uint32_t kEditPauseMs = 1001;
}  // namespace findpage

constexpr char kFindPageUnavailable[] =
    "This tool is unavailable because the \"Find/Replace\" dialog is displaying.";

enum class TFindPageScope : uint8_t { Current = 0, Selected = 1, All = 2 };

// What the page needs of the program; tests give their own.
struct TFindPageServices {
  std::function<std::vector<TDoc*>()> documents;          // open, in the document list's order
  std::function<std::vector<TDoc*>()> selectedDocuments;  // selected on the document bar
  std::function<TDoc*()> activeDocument;
  std::function<void(TDoc&)> activate;
  std::function<std::string(TDoc&)> fileName;
  uint32_t windowColor = 0xFFFFFF;
  bool highContrast = false;
};

struct TFindScopeItem {
  std::string text;
  TFindPageScope scope;
};

// What the page's controls show after a refresh.
struct TFindPageView {
  std::vector<TFindScopeItem> scopeItems;
  bool controlsEnabled = true;    // off while the floating window shows
  std::string status;             // the input check's message or the unavailable text
  std::string resultsLabel = "Results:";
  bool listReady = false;         // the results are complete and the text below is current
  std::u16string resultsText;     // the list's markup
  bool selectAllEnabled = false;
  bool replaceAllEnabled = false;
};

// The label's moving ellipsis while results are collected, every 300 ms.
std::string_view SearchingEllipsis(uint32_t tick);

class TFindPageModel {
 public:
  TFindPageModel(TFindReplaceModel& window, TFindPageServices services);

  TFindReplaceModel& Window() { return m_window; }
  TFindPageServices& Services() { return m_services; }
  TFindPageScope Scope() const { return m_scope; }
  void SetScope(TFindPageScope scope);
  // The documents searched: the active one, the selected ones (only when more than one is
  // selected) or all open ones.
  std::vector<TDoc*> ScopeDocuments() const;
  // The document's index among the open documents; -1 when it is not open.
  int32_t DocumentIndex(const TDoc& doc) const;
  TDoc* DocumentAt(uint32_t index) const;

  // An edit in one of the page's boxes at the tick: the list waits for the pause after it.
  void NoteEdit(uint32_t tick);
  bool EditPending() const { return m_editTick != 0; }
  // Milliseconds until the pause after the last edit ends (0 when it has or none is pending).
  uint32_t PauseLeft(uint32_t tick) const;
  // The input check: empty when "Find what" compiles, else why not.
  std::string CheckFindInput();
  bool PatternValid() const { return m_patternValid; }
  // The results list holds current links.
  bool ListReady() const { return m_listReady; }

  // Results of every open document are dropped; the search starts again.
  void InvalidateResults();
  // The page's refresh at the tick; a resized results box rebuilds at once.
  TFindPageView Refresh(uint32_t tick, bool boxResized);
  // One slice of the background search: the first document of the scope that is not done. False
  // when there was nothing to search.
  bool SearchSlice();
  // Every document of the scope is searched to its end.
  bool ResultsComplete() const;

  // "Select All": each document's selection becomes its results (cleared for none or too many).
  void SelectAll();
  // "Replace All" in every document of the scope with results; false when Esc stopped it.
  bool ReplaceAll();
  // The result's ranges: reported and whole; false for a stale link.
  bool Result(uint32_t docIndex, uint32_t result, TTextRange& match, TTextRange& full) const;
  // The pointer is over a results link (id 0: none): with previews allowed and the list current,
  // a result or its "Replace" shows its match in its document for the time being (that document
  // made active), the collapsed-parts link the collapsed parts; elsewhere the active document's
  // show ends.
  void HoverLink(uint32_t id, uint32_t secondId, bool previewsAllowed);
  // A result link's hint: "Page %d" (or "Line %d" from the document's start where it shows
  // without pages) of the result's start, then what a click does; empty for a stale link or a
  // result whose place is not laid out.
  std::string ResultHint(uint32_t docIndex, uint32_t result) const;

 private:
  void AppendDocumentResults(std::string& out, TDoc& doc, bool replaceLinks) const;
  bool SearchChanged();

  TFindReplaceModel& m_window;
  TFindPageServices m_services;
  TFindPageScope m_scope = TFindPageScope::Current;
  uint32_t m_editTick = 0;
  bool m_patternValid = false;
  bool m_listReady = false;
  TToken m_root;
  TSavedSearch m_lastSearch;
  TFindPageView m_shown;  // the last complete refresh
};
