#pragma once
// The command manager: every menu item, toolbar button and hot key ends as one numbered command
// that the manager tests (enabled, checked, why disabled) and hands to the executor of its
// identifier range (CommandHooks.h). Commands act on the command target document, which callers
// can push to run commands on a document other than the active one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandHints.h"
#include "commands/CommandHooks.h"
#include "document/ops/WhyDisabled.h"

class TDoc;

// Toolbar separator and row break: always disabled.
constexpr int32_t kCommandToolbarSeparator = 150100;
constexpr int32_t kCommandToolbarRowBreak = 150101;

// Program state bits used by the command parts.
constexpr uint32_t kStateClipboardStale = 0x01;
constexpr uint32_t kStateRebuildFavorites = 0x20;
constexpr uint32_t kStateRebuildRecentDocuments = 0x40;
constexpr uint32_t kStateRebuildWindowList = 0x80;
constexpr uint32_t kStateCommandFromPopupMenu = 0x100;
constexpr uint32_t kStateKeepSelectionAfterBrush = 0x20000;
// The program-wide state word; creating the command manager sets it to 0xE1.
extern uint32_t ProgramStateFlags;

class TCommandManager {
 public:
  TCommandManager();

  // Runs a plain command: hides the in-place pop-ups, ends the target's temporary show, runs the
  // command's executor when it is enabled, and stamps the user activity whatever happened.
  void Execute(int32_t id);
  // The same for a parameterised command; the caller owns the parameter.
  void ExecuteVar(int32_t id, const void* parameter);

  // May the command run now. A false answer leaves its code for GetDisabledReason.
  bool IsEnabled(int32_t id);
  // Writes a why-disabled code at the level of the running enabled test.
  void SetWhyDisabled(TWhyDisabled code);
  // The reason of the latest outermost enabled test, for "... unavailable because %s.".
  std::string GetDisabledReason() const;
  // That reason as the sentence hints show: "This command is currently unavailable because %s.".
  std::string GetDisabledHint() const;
  // 0 not checked, 1 checked, 2 mixed.
  uint8_t GetCheckState(int32_t id);

  // The short hint with the options of THintOption; the extended hint and its help topic.
  std::string GetHint(int32_t id, uint32_t options);
  std::string GetExtHint(int32_t id, int32_t& helpTopic);

  // While the Customize Toolbars dialog is open only 1500 to 1506 are enabled.
  void SetToolbarCustomizing(bool on) { m_toolbarCustomizing = on; }
  bool ToolbarCustomizing() const { return m_toolbarCustomizing; }
  // In customizing mode: records the command bar (its tag) that the dialog edits.
  void SelectCommandBarForCustomizing(int32_t barTag);
  int32_t CustomizedBarTag() const { return m_customizedBarTag; }

  // Whether the clipboard holds something to paste; the shape of table data on it (255 none,
  // 1 columns, 2 and 3 rows).
  bool clipboardHasPasteableData = false;
  uint8_t clipboardTableShape = 255;

 private:
  bool IsPlainCommandEnabled(int32_t id);
  bool IsVarCommandEnabled(int32_t id);
  void Dispatch(int32_t id, const void* parameter, bool parameterised);

  TCommandHints m_hints;
  std::vector<uint8_t> m_whyDisabled;  // index 0 is the base
  size_t m_whyTop = 0;
  bool m_toolbarCustomizing = false;
  int32_t m_customizedBarTag = -1;
};

// The start procedure: state word, manager, empty target stack; hands the clipboard requests of
// command windows to the manager.
void CreateCommandManager();
TCommandManager& CommandManager();
// Leaves the code for the enabled test running now and answers false: `return RefuseCommand(code);`.
bool RefuseCommand(TWhyDisabled code);
void ExecuteCommand(int32_t id);
void ExecuteVarCommand(int32_t id, const void* parameter);

// The formats a command's checked state reads: the Format Brush's while it is on and carries the
// command, else the target document's selection.
TCheckFormats FormatsToCheck(int32_t id);

// The document commands act on: the pushed one, else the active document; null when none.
TDoc* CommandTargetDoc();
// Pushing null makes commands follow the active document again.
void PushCommandTargetDoc(TDoc* doc);
void PopCommandTargetDoc();

// The documents Close & Delete may delete: the document bar's selection (selected) or the target,
// less those with no open file, opened read-only or as a copy, restored from a safe copy, not
// taken over as their own file, or the Zorida Vuro.
enum class TDeletableFrom : uint8_t { Target, BarSelection };
std::vector<TDoc*> DeletableDocuments(TDeletableFrom from);

// True, after writing code 104, when the target document has selected floating objects.
bool ObjectsSelected();
// The caret stands on a row-end mark, or every selected paragraph is one.
bool SelectionOnlyRowEnds(const TDoc& doc);
