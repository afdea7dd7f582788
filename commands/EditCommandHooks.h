#pragma once
// What the editing commands need of windows and stores built elsewhere: the find window and find
// panel, the Zorida Vuro, the Paste Special, keyboard-layout and file dialogs, the Control
// Board's chosen locked fragments and the Overused Words window. Each owner installs its part at
// start-up; until then the defaults answer "nothing there" and do nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"

class TDoc;
class TPasteData;

enum class TFindPage : uint8_t { Find = 0, Replace = 1, Current = 2 };
enum class TFindCheckBox : uint8_t { WholeWords, MatchCase, Wildcards };
// The find window's "Find what" and "Replace with" boxes.
enum class TFindBox : uint8_t { Find, Replace };
// Edits copies of a box's format pattern: the character set (the language in its language slot),
// the paragraph format and the style name; true when they are to be kept.
using TFindFormatEdit = std::function<bool(TCharProps& chars, TParFormat& par, std::u16string& styleName)>;
// The windows and stores below that commands open or fill.
enum class TEditWindow : uint8_t {
  FindReplace, SavedSearchEditor, BatchFindReplace, PasteSpecial, KeyboardLayouts,
  ZoridaVuro, InsertSymbol
};

class TEditCommandHooks {
 public:
  virtual ~TEditCommandHooks() = default;
  // The window is there; the commands that open or fill one that is not are disabled.
  virtual bool HasWindow(TEditWindow /*window*/) const { return false; }

  // ---- The find window and panel.
  virtual void ShowFindReplace(TFindPage /*page*/) {}
  // Runs one of the window's actions: 0 find next, 1 replace next, 2 repeat, 3 replace all
  // following, 4 only the refresh every action starts with.
  virtual void RunFindAction(int /*action*/) {}
  // Browse by Find: searches once in the direction when the find input is valid; false when it
  // is not (the caller opens the window then).
  virtual bool FindOnce(bool /*backwards*/) { return false; }
  virtual bool HasSearchHistory() const { return false; }
  virtual void ClearSearchHistory() {}
  virtual bool IsFindOptionOn(TFindCheckBox /*box*/) const { return false; }
  virtual void FlipFindOption(TFindCheckBox /*box*/) {}
  // The format buttons under a box: when the edit keeps its changes they become the box's format,
  // its "Format" check turns on and the window shows them; a new find format also drops the find
  // results of every document.
  virtual void EditFindFormat(TFindBox /*box*/, const TFindFormatEdit& /*edit*/) {}
  virtual bool FindPanelReplacesDialog() const { return false; }
  virtual void SetFindPanelReplacesDialog(bool /*on*/) {}
  virtual bool CanSaveCurrentSearch() const { return false; }
  virtual void SaveCurrentSearch() {}
  virtual bool HasSavedSearches() const { return false; }
  virtual void ShowSavedSearchesEditor() {}
  virtual void ShowBatchFindReplace() {}
  // Batch find-and-replace lists exist.
  virtual bool HasBatchFindLists() const { return false; }

  // ---- The Zorida Vuro: its document while it exists, whether it holds anything.
  virtual TDoc* ZoridaVuroDocument() const { return nullptr; }
  virtual bool ZoridaVuroHasContent() const { return false; }
  virtual void ClearZoridaVuro() {}
  // Creates the Zorida Vuro when needed; null when it cannot be made.
  virtual TDoc* OpenZoridaVuro() { return nullptr; }
  // Copies the document's selection to the end of the Zorida Vuro; false when nothing went in.
  virtual bool AppendToZoridaVuro(TDoc& /*doc*/) { return false; }
  // Pastes the Zorida Vuro's content at the document's caret; false when nothing was pasted.
  virtual bool PasteFromZoridaVuro(TDoc& /*doc*/) { return false; }
  // The switch "Zorida Vuro collects clipboard data" changed: its document-bar button repaints.
  virtual void ZoridaVuroSwitchChanged() {}
  // Its document window is shown / shows or hides it.
  virtual bool IsZoridaVuroShown() const { return false; }
  virtual void ShowZoridaVuro(bool /*show*/) {}

  // ---- Dialogs and stores.
  // The Paste Special dialog fills the request; false when cancelled.
  virtual bool ShowPasteSpecialDialog(TPasteData& /*request*/) { return false; }
  // The "Convert Between Keyboard Layouts" dialog: the option word of the conversion; none when
  // cancelled.
  virtual std::optional<int32_t> ChooseKeyboardLayouts() { return std::nullopt; }
  // The locked fragments chosen in the Control Board's selection page.
  virtual std::vector<TTextRange> ChosenLockedFragments() const { return {}; }
  // The Insert Symbol tool window, shown or brought to the front.
  virtual void ShowInsertSymbol() {}
  // Shows the tool band that holds the command and opens its drop-down menu.
  virtual void ActivateToolbarCommand(int32_t /*id*/) {}
  // Shows the floating browse-object toolbar beside the document window's browse button / hides it.
  virtual void ShowBrowseToolbar(TDoc& /*doc*/) {}
  virtual void HideBrowseToolbar() {}
};

TEditCommandHooks& EditCommandHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TEditCommandHooks* SetEditCommandHooks(TEditCommandHooks* hooks);
