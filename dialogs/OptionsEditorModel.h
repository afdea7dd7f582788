#pragma once
// The Options dialog's rules apart from its widgets: a working copy of the option records, the
// one table of check boxes and the flag bits they stand for, the other controls' values, which
// controls are enabled, and the rules applied when OK closes the dialog.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/layout/Caret.h"

enum class TOptionsPage : int {
  General = 0,
  View = 1,
  Edit = 2,
  LoadSave = 3,
  Colors = 4,
  Spellcheck = 5,
  TextLayout = 6,
  Accessibility = 7,
};
constexpr int kOptionsPageCount = 8;
// The category list's captions, two blanks first.
std::string_view OptionsPageCaption(int page);

// The flag words the check boxes of the dialog store their bits in.
enum class TOptionWord : uint8_t {
  GeneralFlags,   // "General" "Flags"
  GeneralOn,      // "General" "FlagsDOn"
  GeneralOff,     // "General" "FlagsDOff"
  ViewFlags,      // "View" "Flags"
  EditFlags,      // "Edit" "Flags"
  LoadSaveFlags,  // "LoadSave" "Flags"
  SpellCheck,     // "General" "SCFlags"
  FullScreen,     // "View" "FS_GUI"
  ClipFormats,    // "Edit" "ClipFmts"
};

// One check box of the dialog and the bit it stands for.
struct TOptionBitControl {
  const char* name;     // the control's name
  const char* caption;  // \r breaks the line
  TOptionsPage page;
  TOptionWord word;
  int bit;
  bool setWhenUnchecked;
};
// Every check box over a flag bit, page by page in the order they are shown.
std::span<const TOptionBitControl> OptionBitControls();
const TOptionBitControl* FindOptionBitControl(std::string_view name);

// The records the dialog edits; copied in when it opens and back on OK.
struct TOptionsWorkingCopy {
  TGeneralOptions general;
  TViewOptions view;
  TEditOptions edit;
  TLoadSaveOptions loadSave;
  TDefDocTemplates templates;
  std::array<uint8_t, kOptionalMessageCount> messageAnswers{};
  TTextCursorOptions caret;
  int32_t viewMode = 0;      // "NewDocParams" "ViewMode": 0 Print Layout, 1 Draft, 2 Draft wrapped
  int32_t viewModeText = 2;  // "NewDocParams" "ViewModeTXT"
  std::filesystem::path pendingUserFolder;  // empty: the default user folder
  int32_t pendingInterfaceScale = 100;
};
// The live records, as the dialog copies them in (the view modes and the pending values are the
// caller's).
TOptionsWorkingCopy CopyOptionRecords();
// Copies the records of the working copy over the live ones.
void StoreOptionRecords(const TOptionsWorkingCopy& copy);

constexpr int kMaxHistories = 30;
constexpr int32_t kMaxMarginBellArea = 15840;
constexpr int32_t kMaxSafeguardMinutes = 120;
constexpr int32_t kDefaultSafeguardMinutes = 3;

// The items of the default view mode lists carry these view mode numbers.
constexpr std::array<int32_t, 4> kDefaultViewModeItems{1, 2, 0, 3};
constexpr int32_t kLastActiveViewMode = 3;

class TOptionsEditorModel {
 public:
  explicit TOptionsEditorModel(TOptionsWorkingCopy copy) : m_copy(std::move(copy)) {}

  const TOptionsWorkingCopy& Copy() const { return m_copy; }
  TOptionsWorkingCopy& Copy() { return m_copy; }

  bool Checked(const TOptionBitControl& control) const;
  // Sets the box's bit; "Spellcheck As-You-&Type" may ask about Davaz Uvez and, on No, stay checked.
  void SetChecked(const TOptionBitControl& control, bool checked);
  bool Checked(std::string_view name) const;
  void SetChecked(std::string_view name, bool checked);
  // Whether a control (by name) can be used now; the others always can.
  bool Enabled(std::string_view name) const;

  int32_t Histories() const { return m_copy.general.histories; }
  void SetHistories(int32_t count);
  bool Safeguarding() const { return m_copy.loadSave.autoSaveMinutes > 0; }
  // Checking sets the default minutes, unchecking 0.
  void SetSafeguarding(bool on);
  void SetSafeguardMinutes(int32_t minutes);

  // Item 0 "Draft", 1 "Draft (wrap to window)", 2 "Print Layout", 3 the last active document's mode.
  int DefaultViewModeItem(bool plainText) const;
  void SetDefaultViewModeItem(bool plainText, int item);
  // 0 the Find/Replace panel, 1 the Find/Replace dialog.
  int SearchToolItem() const;
  void SetSearchToolItem(int item);
  // 0 replaces the selection, 1 puts the result onto the clipboard.
  int CalculateItem() const;
  void SetCalculateItem(int item);

  // OK: the rules that hold whatever the boxes said ("ClipFmts" 0 for no format left, "SCFlags"
  // bit 5 always).
  void Finish();
  // After Finish: the change asks for all documents to be laid out again (collapsible headings
  // moved to or from "Disabled", or the justification of spaces changed).
  bool NeedsRelayout(const TOptionsWorkingCopy& before) const;

 private:
  uint32_t Word(TOptionWord word) const;
  void SetWord(TOptionWord word, uint32_t value);
  void SetSpellingAsYouType(const TOptionBitControl& control, bool checked);
  void SetBit(TOptionWord word, int bit, bool on);

  TOptionsWorkingCopy m_copy;
};
