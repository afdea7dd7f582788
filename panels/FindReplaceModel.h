#pragma once
// The Find and Replace window's state and rules apart from its widgets: the page, the More/Less
// switch, the options and format check boxes, the buttons and the find commands that reach the
// window, the scope display, the special-symbol menu and the settings. The form copies View()
// onto its controls and calls the model from its handlers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/EditCommandHooks.h"
#include "panels/FindPattern.h"
#include "panels/FindReplaceState.h"

class TDoc;
struct TFindReplaceOptions;

// The edit commands' find actions: find next, replace, repeat the last one, replace all.
enum class TFindCommandKind : uint8_t { FindNext = 0, Replace = 1, Repeat = 2, ReplaceAll = 3 };

// What the controls show.
struct TFindWindowView {
  TFindPage page = TFindPage::Find;
  bool more = false;
  const char* moreLessCaption = "More";
  bool findFormatBoxVisible = false;     // "For&mat"
  bool replaceVisible = false;           // "&Replace with:", its box and its symbol button
  bool replaceFormatBoxVisible = false;  // "Forma&t"
  bool replaceButtonsVisible = false;    // "Re&place", "Replace &All"
  bool optionsVisible = false;
  bool findFormatBarVisible = false;
  bool replaceFormatBarVisible = false;
  bool findFormatChecked = false;
  bool replaceFormatChecked = false;
  bool wholeWordsChecked = false;
  bool wholeWordsEnabled = true;
  bool exactMatchChecked = false;
  bool wildcardsChecked = false;
  bool backward = false;
};

// The scope label and the "Search:" choice.
struct TScopeView {
  std::string label;  // "Searching selection", "Searching document remainder" or empty
  bool choiceShown = false;
  bool selectionChecked = false;  // else "w&hole document"
  bool choiceEnabled = false;     // only while the window is active
};

// The hints of one box's format bar: font, paragraph, style, language.
struct TFormatHints {
  std::string font, paragraph, style, language;
};

// Typed or pasted tabs become "^t".
std::u16string TabsToCaretCodes(std::u16string_view text);

class TFindReplaceModel {
 public:
  explicit TFindReplaceModel(TFindReplaceState& state = FindReplaceState());

  // The window shows itself on the page with the focus in the box (also after a refused input).
  std::function<void(TFindPage page, TFindBox focus)> showWindow;
  // The window's controls must show View() and the scope again.
  std::function<void()> changed;

  TFindReplaceState& State() { return m_state; }
  const TFindReplaceState& State() const { return m_state; }
  TFindWindowView View() const;
  TFindPage Page() const { return m_page; }
  bool Busy() const { return m_busy; }
  bool FindHasRun() const { return m_findHasRun; }
  bool ReplaceHasRun() const { return m_replaceHasRun; }
  bool ReplaceFormatOn() const { return m_replaceFormatOn; }

  void SetPage(TFindPage page);
  void SetMore(bool more);
  void SetFormatOn(TFindBox box, bool on);
  void SetOption(TFindCheckBox box, bool on);
  bool IsOptionOn(TFindCheckBox box) const;
  void SetBackward(bool backward);
  void SetText(TFindBox box, std::u16string_view text);
  const std::u16string& Text(TFindBox box) const;
  const std::vector<std::u16string>& History(TFindBox box) const;
  void ClearHistories();
  // A find or replace format was set by the format commands.
  void FormatSet(TFindBox box);
  // A format command edits copies of the box's format; when the edit keeps them they become the
  // format and FormatSet follows. True when kept.
  bool EditFormat(TFindBox box, const TFindFormatEdit& edit);
  TFormatHints FormatHints(TFindBox box) const;

  // The buttons: each does nothing while the window is busy.
  void FindNext(TDoc& doc);
  void SelectAll(TDoc& doc);
  void Replace(TDoc& doc);
  void ReplaceAll(TDoc& doc);
  // The edit commands: acts when the window has run that action before, else shows its page.
  void RunFindCommand(TFindCommandKind kind, TDoc* doc);
  // Browse by Find: one quiet Find Next in the direction, the find start forgotten afterwards;
  // false, with nothing searched, when "Find what" cannot be searched for.
  bool FindOnce(TDoc& doc, bool backwards);
  // "Find what" can be searched for; otherwise the window shows itself with the focus in it and,
  // unless quiet, says why.
  bool CheckInput(bool quiet);

  // The scope label and choice for the active document (null: none).
  TScopeView ScopeView(TDoc* doc, bool windowActive);
  void ChooseScope(TScopeChoice choice, TDoc* doc);

  // The "Add special symbol" menu of a box.
  static std::vector<TFindCaretCode> SpecialSymbolMenu(TFindBox box);

  // The "FindReplace" settings: taken at start, given back after every change.
  void LoadOptions(const TFindReplaceOptions& options);
  void SaveOptions(TFindReplaceOptions& options) const;

 private:
  void Changed();
  void RunAction(const std::function<void()>& action);

  TFindReplaceState& m_state;
  TFindPage m_page = TFindPage::Find;
  bool m_replaceFormatOn = false;
  bool m_findHasRun = false;
  bool m_replaceHasRun = false;
  bool m_busy = false;
};

// The program's one model, the Find and Replace window's.
TFindReplaceModel& FindReplaceModel();
