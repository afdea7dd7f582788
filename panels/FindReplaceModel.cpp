/*
 * Setters write into a find state shared with the search commands and end in Changed, which saves
 * the settings, refreshes the user interface and calls the window's callback. Searches and
 * replacements first check the search text, then go through RunAction, whose busy flag keeps a
 * second run from starting inside the first. What the window shows is worked out afresh from the
 * state by View, FormatHints and ScopeView; the last of these also writes the scope choice back.
 * LoadOptions fills the state without going through Changed.
 */
#include "panels/FindReplaceModel.h"

#include <algorithm>

#include "base/FormatDescription.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "panels/FindInput.h"
#include "panels/FindNext.h"
#include "panels/FindOrReplaceAll.h"
#include "panels/FindScope.h"
#include "panels/ReplaceMatch.h"
#include "platform/Utf.h"

namespace {

// Index of the language among the character properties; FormatHints takes it out so that the
// language gets a hint of its own.
constexpr int kLanguageSlot = 22;

// Tabs are coded here too, so loaded history entries have the same form as texts set through
// SetText.
std::vector<std::u16string> ToUtf16(const std::vector<std::string>& texts) {
  std::vector<std::u16string> out;
  for (const std::string& text : texts) out.push_back(TabsToCaretCodes(platform::Utf8ToUtf16(text)));
  return out;
}

std::vector<std::string> ToUtf8(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const std::u16string& text : texts) out.push_back(platform::Utf16ToUtf8(text));
  return out;
}

// Only the first %s is replaced and the value is not scanned again, so a style name that itself
// holds %s comes through intact. A format without %s is returned unchanged.
std::string Replaced(std::string_view format, std::string_view value) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// One hint: the set form with the description, or the unset text.
std::string Hint(const std::string& description, const char* set, const char* unset) {
  return description.empty() ? unset : Replaced(set, description);
}

}  // namespace

// One tab becomes two characters, so the result can outgrow the space reserved: a, tab, b has 3
// units and its coded form has 4. Carets already in the text are kept as they are.
std::u16string TabsToCaretCodes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    if (c == u'\t') {
      out += u"^t";
    } else {
      out += c;
    }
  }
  return out;
}

// Clears the formats and the action to repeat, whatever the state held; texts, options and
// histories stay. The state is kept by reference, so it must outlive the model, and building a
// second model on the same state would wipe the formats of the first.
TFindReplaceModel::TFindReplaceModel(TFindReplaceState& state) : m_state(state) {
  m_state.findFormat = TFindFormat();
  m_state.replaceFormat = TFindFormat();
  m_state.lastAction = TFindAction::None;
}

TFindReplaceModel& FindReplaceModel() {
  // The default argument calls FindReplaceState() while the model is being built, so the state is
  // complete first and is destroyed after the model.
  static TFindReplaceModel model;
  return model;
}

// The settings are saved before the callback runs, so a handler that reads them finds the new
// values. A handler that calls a setter comes back in here; SetText ends such a loop by returning
// when the text is equal.
void TFindReplaceModel::Changed() {
  SaveOptions(FindReplaceOptions());
  ShellServices().InvalidateUserInterface();
  if (changed) changed();
}

TFindWindowView TFindReplaceModel::View() const {
  TFindWindowView view;
  const bool replacePage = m_page == TFindPage::Replace;
  const bool more = m_state.moreShown;
  view.page = m_page;
  view.more = more;
  view.moreLessCaption = more ? "Less" : "More";
  view.findFormatBoxVisible = more;
  view.replaceVisible = replacePage;
  view.replaceFormatBoxVisible = replacePage && more;
  view.replaceButtonsVisible = replacePage;
  view.optionsVisible = more;
  view.findFormatChecked = m_state.findFormatOn;
  view.replaceFormatChecked = m_replaceFormatOn;
  view.findFormatBarVisible = more && m_state.findFormatOn;
  view.replaceFormatBarVisible = replacePage && more && m_replaceFormatOn;
  const TSearchOptions& options = m_state.options;
  // Wildcards overrides whole words without erasing it: with both flags on, the box shows
  // unchecked and disabled, and the check returns once wildcards goes off. IsOptionOn applies the
  // same rule, so the two must change together.
  view.wholeWordsChecked = options.wholeWords && !options.wildcards;
  view.wholeWordsEnabled = !options.wildcards;
  view.exactMatchChecked = options.exactMatch;
  view.wildcardsChecked = options.wildcards;
  view.backward = options.backward;
  return view;
}

void TFindReplaceModel::SetPage(TFindPage page) {
  // Current names no page to switch to, so the page stays and no change is reported.
  if (page == TFindPage::Current) return;
  m_page = page;
  Changed();
}

void TFindReplaceModel::SetMore(bool more) {
  m_state.moreShown = more;
  // Hidden conditions would go on filtering unseen.
  if (!more) {
    // SetFormatOn also discards the formats, so opening More again does not bring them back. Each
    // call reports its own change, so closing More runs Changed three times.
    SetFormatOn(TFindBox::Find, false);
    SetFormatOn(TFindBox::Replace, false);
  }
  Changed();
}

void TFindReplaceModel::SetFormatOn(TFindBox box, bool on) {
  if (box == TFindBox::Find) {
    m_state.findFormatOn = on;
    // Unchecking throws the format away, not just the flag; checking keeps whatever format the
    // state holds.
    if (!on) m_state.findFormat = TFindFormat();
  } else {
    m_replaceFormatOn = on;
    if (!on) m_state.replaceFormat = TFindFormat();
  }
  Changed();
}

void TFindReplaceModel::SetOption(TFindCheckBox box, bool on) {
  TSearchOptions& options = m_state.options;
  switch (box) {
    case TFindCheckBox::WholeWords: options.wholeWords = on; break;
    case TFindCheckBox::MatchCase: options.exactMatch = on; break;
    case TFindCheckBox::Wildcards: options.wildcards = on; break;
  }
  Changed();
}

bool TFindReplaceModel::IsOptionOn(TFindCheckBox box) const {
  const TSearchOptions& options = m_state.options;
  switch (box) {
    case TFindCheckBox::WholeWords: return options.wholeWords && !options.wildcards;
    case TFindCheckBox::MatchCase: return options.exactMatch;
    case TFindCheckBox::Wildcards: return options.wildcards;
  }
  return false;
}

void TFindReplaceModel::SetBackward(bool backward) {
  m_state.options.backward = backward;
  Changed();
}

void TFindReplaceModel::SetText(TFindBox box, std::u16string_view text) {
  std::u16string& target = box == TFindBox::Find ? m_state.findText : m_state.replaceText;
  const std::u16string coded = TabsToCaretCodes(text);
  // The comparison uses the coded form, so a box that reports a raw tab where ^t is stored causes
  // no further change.
  if (coded == target) return;
  target = coded;
  Changed();
}

const std::u16string& TFindReplaceModel::Text(TFindBox box) const {
  return box == TFindBox::Find ? m_state.findText : m_state.replaceText;
}

const std::vector<std::u16string>& TFindReplaceModel::History(TFindBox box) const {
  return box == TFindBox::Find ? m_state.findHistory : m_state.replaceHistory;
}

void TFindReplaceModel::ClearHistories() {
  m_state.findHistory.clear();
  m_state.replaceHistory.clear();
  Changed();
}

// Turns on only the check box, so the format must already be in the state; EditFormat stores it
// before calling this.
void TFindReplaceModel::FormatSet(TFindBox box) {
  if (box == TFindBox::Find) {
    m_state.findFormatOn = true;
  } else {
    m_replaceFormatOn = true;
  }
  Changed();
}

bool TFindReplaceModel::EditFormat(TFindBox box, const TFindFormatEdit& edit) {
  // A cancelled dialog leaves the format as it was.
  TFindFormat edited = box == TFindBox::Find ? m_state.findFormat : m_state.replaceFormat;
  if (!edit(edited.chars, edited.par, edited.styleName)) return false;
  (box == TFindBox::Find ? m_state.findFormat : m_state.replaceFormat) = std::move(edited);
  FormatSet(box);
  return true;
}

// Works on copies, so the stored format keeps the properties removed here. Language and style are
// taken out before the font and paragraph texts are made, because each has its own hint.
TFormatHints TFindReplaceModel::FormatHints(TFindBox box) const {
  const bool find = box == TFindBox::Find;
  const TFindFormat& format = find ? m_state.findFormat : m_state.replaceFormat;
  TCharProps chars = format.chars;
  // Read before the slot is cleared, since the language hint still needs the value.
  const int32_t language = chars[kLanguageSlot];
  chars[kLanguageSlot] = kUnsetProp;
  TParFormat par = format.par;
  for (const int n : {static_cast<int>(ppStyle), static_cast<int>(ppList), static_cast<int>(ppListLevel)})
    ClearParProp(par, n);
  const std::string charText = DescribeFormat(&chars, nullptr, ", ", TDescribeFlags::None);
  const std::string parText = DescribeFormat(nullptr, &par, ", ", TDescribeFlags::None);
  const std::string style = platform::Utf16ToUtf8(format.styleName);
  // An unset language gives an empty name, which Hint turns into the text for nothing specified.
  const std::string languageName = language == kUnsetProp ? std::string() : GetLanguageName(language);
  TFormatHints hints;
  if (find) {
    hints.font = Hint(charText, "Search for %s", "No font format specified to search for");
    hints.paragraph = Hint(parText, "Search for %s", "No paragraph format specified to search for");
    hints.style = Hint(style, "Search for \"%s\" style", "No style specified to search for");
    hints.language = Hint(languageName, "Search for text marked with the \"%s\" language", "No language specified to search for");
  } else {
    hints.font = Hint(charText, "Format found text with %s", "No font format specified to format found text with");
    hints.paragraph =
        Hint(parText, "Format found text with %s", "No paragraph format specified to format found text with");
    hints.style = Hint(style, "Apply \"%s\" style to found text", "No style specified to apply to found text");
    hints.language =
        Hint(languageName, "Mark found text with the \"%s\" language", "No language specified to mark found text with");
  }
  return hints;
}

void TFindReplaceModel::RunAction(const std::function<void()>& action) {
  // A search lets input through: a second click must not start another run inside it.
  m_busy = true;
  action();
  // Cleared before Changed, so that the handler sees a model that is no longer busy.
  m_busy = false;
  Changed();
}

// The first check is silent and decides the result. On a refusal the window is shown first, and
// only then does the second check run with its message allowed.
bool TFindReplaceModel::CheckInput(bool quiet) {
  if (CheckFindInput(m_state, true)) return true;
  if (showWindow) showWindow(m_page, TFindBox::Find);
  if (!quiet) (void)CheckFindInput(m_state, false);
  return false;
}

void TFindReplaceModel::FindNext(TDoc& doc) {
  // Busy is tested before the input, so a click during a run neither shows the window nor raises a
  // message.
  if (m_busy || !CheckInput(false)) return;
  // Noted once the input is accepted, whatever the search finds; from then on RunFindCommand
  // searches directly instead of opening the window.
  m_findHasRun = true;
  RunAction([&] { (void)::FindNext(m_state, doc); });
}

void TFindReplaceModel::SelectAll(TDoc& doc) {
  if (m_busy || !CheckInput(false)) return;
  m_findHasRun = true;
  int32_t count = 0;
  RunAction([&] { (void)FindOrReplaceAll(m_state, doc, TAllAction::Select, TQuiet::No, count); });
}

void TFindReplaceModel::Replace(TDoc& doc) {
  if (m_busy || !CheckInput(false)) return;
  // Replace and ReplaceAll share this flag, so running either one lets the edit commands do both
  // without showing the window first.
  m_replaceHasRun = true;
  RunAction([&] { ::Replace(m_state, doc, false); });
}

void TFindReplaceModel::ReplaceAll(TDoc& doc) {
  if (m_busy || !CheckInput(false)) return;
  m_replaceHasRun = true;
  int32_t count = 0;
  RunAction([&] { (void)FindOrReplaceAll(m_state, doc, TAllAction::Replace, TQuiet::No, count); });
}

bool TFindReplaceModel::FindOnce(TDoc& doc, bool backwards) {
  // The input is checked directly, not through CheckInput, so a refusal does not bring up the
  // window. m_findHasRun stays untouched as well, so browsing does not count as a first find.
  if (m_busy || !CheckFindInput(m_state, true)) return false;
  const bool backward = std::exchange(m_state.options.backward, backwards);
  const bool quiet = std::exchange(m_state.quiet, true);
  RunAction([&] { (void)::FindNext(m_state, doc); });
  m_state.options.backward = backward;
  m_state.quiet = quiet;
  ResetFindStart(doc);
  return true;
}

void TFindReplaceModel::RunFindCommand(TFindCommandKind kind, TDoc* doc) {
  if (kind == TFindCommandKind::Repeat) {
    // The cast relies on matching values: Find is 0, Replace 1 and ReplaceAll 3 in both
    // enumerations, and no action has Repeat's 2. None is 4, which has no command, so it must be
    // caught before the cast.
    kind = m_state.lastAction == TFindAction::None ? TFindCommandKind::FindNext
                                                   : static_cast<TFindCommandKind>(m_state.lastAction);
  }
  const bool replacing = kind == TFindCommandKind::Replace || kind == TFindCommandKind::ReplaceAll;
  const bool hasRun = replacing ? m_replaceHasRun : m_findHasRun;
  // The two flags are separate: a first Replace All opens the Replace page even when Find Next has
  // already run.
  if (!hasRun || doc == nullptr) {
    const TFindPage page = replacing ? TFindPage::Replace : TFindPage::Find;
    // Set and reported before showWindow, so that View() already gives the right page when the
    // window appears.
    m_page = page;
    Changed();
    if (showWindow) showWindow(page, TFindBox::Find);
    return;
  }
  switch (kind) {
    case TFindCommandKind::FindNext: FindNext(*doc); break;
    case TFindCommandKind::Replace: Replace(*doc); break;
    case TFindCommandKind::ReplaceAll: ReplaceAll(*doc); break;
    // Repeat was turned into one of the other kinds above.
    case TFindCommandKind::Repeat: break;
  }
}

TScopeView TFindReplaceModel::ScopeView(TDoc* doc, bool windowActive) {
  TScopeView view;
  view.choiceEnabled = windowActive;
  // Without a document the stored choice is left as it is.
  if (doc == nullptr) return view;
  const bool candidate = IsSelectionScopeCandidate(*doc);
  // The window's own choice is not asked while the scope is decided for the display.
  const TScopeChoice choice = std::exchange(m_state.scopeChoice, TScopeChoice::Hidden);
  const TFindScope scope = DecideScope(m_state, *doc);
  m_state.scopeChoice = choice;
  switch (scope) {
    case TFindScope::Selection:
      if (candidate) {
        view.choiceShown = true;
        // A Hidden choice, as on first display, starts with the selection checked; only a stored
        // WholeDocument unchecks it.
        view.selectionChecked = choice != TScopeChoice::WholeDocument;
      } else {
        view.label = "Searching selection";
      }
      break;
    case TFindScope::Remainder: view.label = "Searching document remainder"; break;
    case TFindScope::WholeRange:
      view.choiceShown = candidate;
      // The default is the other way round here: Hidden means the whole document, and only a
      // stored Selection checks the selection.
      view.selectionChecked = candidate && choice == TScopeChoice::Selection;
      break;
  }
  // The choice on display is written back because the search commands work from the state. One
  // that is not shown becomes Hidden, so the next display starts from the default for its scope
  // and not from an old choice.
  m_state.scopeChoice = !view.choiceShown         ? TScopeChoice::Hidden
                        : view.selectionChecked ? TScopeChoice::Selection
                                                : TScopeChoice::WholeDocument;
  return view;
}

void TFindReplaceModel::ChooseScope(TScopeChoice choice, TDoc* doc) {
  // Stored first, because UpdateSearchScope is handed the state with the choice in it.
  m_state.scopeChoice = choice;
  if (doc != nullptr) UpdateSearchScope(m_state, *doc);
  Changed();
}

std::vector<TFindCaretCode> TFindReplaceModel::SpecialSymbolMenu(TFindBox box) {
  return FindCaretCodes(box == TFindBox::Find ? TPatternUse::Find : TPatternUse::Replace);
}

// Does not call Changed, so loading neither saves the settings again nor notifies the window.
void TFindReplaceModel::LoadOptions(const TFindReplaceOptions& options) {
  m_state.moreShown = options.size != 0;
  m_state.options = TSearchOptions::FromByte(static_cast<uint8_t>(options.findTextFlags));
  m_state.findHistory = ToUtf16(options.findHistory);
  m_state.replaceHistory = ToUtf16(options.replaceHistory);
  const auto limit = static_cast<size_t>(kMaxFindHistory);
  // AddToHistory puts new entries at the front, so cutting the tail drops the oldest: of 35
  // entries the last 5 go.
  if (m_state.findHistory.size() > limit) m_state.findHistory.resize(limit);
  if (m_state.replaceHistory.size() > limit) m_state.replaceHistory.resize(limit);
}

// The More switch is written as 1 or 0, though LoadOptions takes any nonzero size as shown. Tabs
// stay in their ^t form, since ToUtf8 does not turn them back.
void TFindReplaceModel::SaveOptions(TFindReplaceOptions& options) const {
  options.size = m_state.moreShown ? 1 : 0;
  options.findTextFlags = m_state.options.ToByte();
  options.findHistory = ToUtf8(m_state.findHistory);
  options.replaceHistory = ToUtf8(m_state.replaceHistory);
}
