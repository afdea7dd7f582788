/*
 * Holds the Options dialog's values in a working copy and translates between its bit words,
 * numbers and lists and what the controls show. CopyOptionRecords takes the live records, the
 * model edits its own copy, and StoreOptionRecords writes the result back and applies it. Check
 * boxes go through kBitControls: a row names a word and a bit, Word and SetWord reach the field,
 * and SetBit changes that one bit. Finish normalises the copy on OK, after which NeedsRelayout
 * compares it with the records as they were. A few bits outside the table belong to lists and have
 * their own getters and setters.
 */
#include "dialogs/OptionsEditorModel.h"

#include <algorithm>

#include "base/Folders.h"
#include "commands/OptionsApply.h"
#include "commands/ProofingCommands.h"
#include "dialogs/SmallOptionDialogsModel.h"

namespace {

using P = TOptionsPage;
using W = TOptionWord;

// Page by page, in the order the boxes are shown.
constexpr TOptionBitControl kBitControls[] = {
    {"NewDocAtStartUpChkBx", "Create a &new document at startup", P::General, W::GeneralFlags, 24, false},
    {"ShowTemplChkBx", "Always show tem&plates window when creating new documents", P::General, W::GeneralFlags, 25,
     false},
    {"ContNumChkBx", "&Continuous numeration for new documents after restart", P::General, W::GeneralFlags, 26, false},
    {"HistAutoCleanChkBx", "Automatically remo&ve obsolete files and folders from histories", P::General,
     W::GeneralOff, 8, false},
    {"ClrFileChkBx", "f&iles", P::General, W::GeneralOff, 9, false},
    {"ClrFldrChkBx", "fo&lders", P::General, W::GeneralOff, 10, false},
    {"ClrSrchChkBx", "s&earch", P::General, W::GeneralOff, 11, false},
    {"FullPathsChkBx", "Show &full filenames including paths", P::General, W::GeneralFlags, 27, false},
    {"UpdateFldsChkBx", "&Update fields on print", P::General, W::GeneralFlags, 29, false},
    {"MulCopiesChkBx", "Allo&w multiple instances of Corvanta", P::General, W::GeneralOff, 14, false},

    {"SpaceDotChkBx", "Display space characters as dots when the \"View | Special S&ymbols\" mode is on", P::View,
     W::GeneralOn, 2, false},
    {"ParMarkChkBx",
     "Show para&graph formatting marks (\"Keep with next\", \"Keep lines together\",\r\"Page break before\", and "
     "\"Suppress line numbers\")",
     P::View, W::GeneralOn, 3, false},
    {"PicPlchldChkBx", "Show placehol&ders instead of pictures for faster display", P::View, W::ViewFlags, 0, false},
    {"CentDraftChkBx", "Centered Draft &view", P::View, W::ViewFlags, 1, false},
    {"CentPLChkBx", "Cen&tered Print Layout view", P::View, W::GeneralOn, 6, false},
    {"OneColChkBx", "One column of pages under the &Print Layout view", P::View, W::GeneralOff, 1, false},
    {"HideSpaceChkBx", "H&ide space between pages under the Print Layout view", P::View, W::ViewFlags, 3, false},
    {"DimHeadChkBx", "Di&m inactive headers/footers", P::View, W::GeneralOn, 7, false},
    {"ThickPgMargChkBx", "He&avier page margin borders", P::View, W::GeneralOff, 2, false},
    {"TitlePgChkBx", "&Show title page on its own under the \"Two pages\" zoom", P::View, W::GeneralOn, 8, false},
    {"NavToolChkBx", "Navigation tool in the vertical scrollbar of document &window", P::View, W::GeneralOn, 9, false},
    {"HideDocBarChkBx", "&Hide Document Bar for single document", P::View, W::ViewFlags, 8, false},
    {"FSMainMenuChkBx", "main m&enu", P::View, W::FullScreen, 0, true},
    {"FSToolbarChkBx", "too&lbars", P::View, W::FullScreen, 1, true},
    {"FSRulerChkBx", "&rulers", P::View, W::FullScreen, 2, true},
    {"FSScrollbarChkBx", "scroll&bars", P::View, W::FullScreen, 3, true},
    {"FSCtrlBrdChkBx", "&Control Board", P::View, W::FullScreen, 4, true},
    {"FSDocBarChkBx", "Docume&nt Bar", P::View, W::FullScreen, 5, true},
    {"FSStatusBarChkBx", "stat&us bar", P::View, W::FullScreen, 6, true},
    {"FSTaskbarChkBx", "Windows Tas&kbar", P::View, W::FullScreen, 7, true},

    {"DragDropChkBx", "&Drag && Drop", P::Edit, W::EditFlags, 0, false},
    {"GrpUndoChkBx", "&Group undo", P::Edit, W::EditFlags, 1, false},
    {"UndoAfterSaveChkBx", "Undo &after save", P::Edit, W::EditFlags, 2, false},
    {"FindWordAtCursorChkBx", "&Find word at cursor", P::Edit, W::EditFlags, 3, false},
    {"SelWholeWordsChkBx", "Select &whole words automatically", P::Edit, W::EditFlags, 4, false},
    {"SmartCutChkBx", "&Smart Cut && Paste", P::Edit, W::EditFlags, 5, false},
    {"DiscreteScrollChkBx", "Dis&crete scrolling", P::Edit, W::EditFlags, 6, false},
    {"FrmtWithoutSelChkBx", "F&ormat without selection", P::Edit, W::EditFlags, 7, false},
    {"URLsAsWordsChkBx", "&Treat Internet addresses as words", P::Edit, W::EditFlags, 8, false},
    {"TabLstLvlChkBx", "Tab and &Backspace change list levels", P::Edit, W::EditFlags, 10, false},
    {"ClprdHstrChkBx", "Clipboard &History", P::Edit, W::EditFlags, 11, false},
    {"CtrlClkHLinkChkBx", "Us&e Ctrl+Click to follow hyperlink", P::Edit, W::EditFlags, 15, false},
    {"SelInstancesChkBx", "H&ighlight instances of selected text", P::Edit, W::EditFlags, 16, true},
    {"FastNavChkBx", "Fast na&vigation", P::Edit, W::EditFlags, 20, true},
    {"FavFntChkBx", "Use M&y Favorite Fonts only", P::Edit, W::GeneralFlags, 28, false},
    {"AposChkbx", "Always treat apostrophes as punctuation mar&ks", P::Edit, W::GeneralOff, 0, false},
    {"WrapChkBx",
     "Automatically display wrap points after selecting pictures with\rthe \"tight\" or \"through\" text wrapping "
     "sty&le",
     P::Edit, W::GeneralOff, 3, false},
    {"PicAutoSizeChkBx", "Automatically ad&just size of inserted pictures", P::Edit, W::GeneralOn, 16, false},
    {"BulChkBx", "Clickable automatic bullets/&numbers", P::Edit, W::GeneralOn, 10, false},
    {"CtrlHomeChkBx", "Ctrl+Home/Ctrl+End navigate within active subdocument only", P::Edit, W::GeneralOn, 11, false},
    {"ClipFmtRtf", "Rich Text Format", P::Edit, W::ClipFormats, 0, true},
    {"ClipFmtHtml", "HTML", P::Edit, W::ClipFormats, 1, true},
    {"ClipFmtText", "Plain text", P::Edit, W::ClipFormats, 2, true},
    {"ClipFmtBitmap", "Bitmap", P::Edit, W::ClipFormats, 3, true},
    {"ClearClipChkBx", "Clear clipboard\ron e&xit", P::Edit, W::GeneralOff, 12, false},

    {"ReloadDocsChkBx", "Re&load open documents at startup", P::LoadSave, W::LoadSaveFlags, 6, false},
    {"HLinkChkBx", "Open &hyperlinks to supported documents in Corvanta", P::LoadSave, W::LoadSaveFlags, 8, false},
    {"LoadImgChkBx", "Download i&mages from the Web", P::LoadSave, W::LoadSaveFlags, 9, false},
    {"FileConvChkBx", "Always show the \"File &conversion\" dialog when opening plain text files", P::LoadSave,
     W::GeneralOff, 5, false},
    {"FileNameFromDocChkBx", "When saving new documents, su&ggest filename from document text", P::LoadSave,
     W::LoadSaveFlags, 1, false},
    {"OfferDocPropChkBx", "Offer document prop&erties on saving", P::LoadSave, W::LoadSaveFlags, 2, false},
    {"SaveAsToCurChkBx", "\"Sa&ve As\" dialog offers to save in same folder as the original document", P::LoadSave,
     W::GeneralOn, 15, false},
    {"SaveCaretPosChkBx", "Save cursor &position to document files", P::LoadSave, W::LoadSaveFlags, 3, false},
    {"CompactRTFChkBx", "Save compact &RTF documents", P::LoadSave, W::LoadSaveFlags, 0, false},
    {"BinImgChkBx", "Save b&inary graphic data to RTF documents", P::LoadSave, W::GeneralOff, 6, false},
    {"DocBarSaveChkBx", "Do&uble-click buttons of the Document Bar to save documents", P::LoadSave, W::GeneralOn, 12,
     false},

    {"CapWordsChkBx", "Ignore &capitalized words", P::Spellcheck, W::SpellCheck, 0, false},
    {"AllCapsWordsChkBx", "Ignore &all-caps words", P::Spellcheck, W::SpellCheck, 1, false},
    {"WordsWithNumsChkBx", "Ignore words with &numbers", P::Spellcheck, W::SpellCheck, 2, false},
    {"MixedCaseChkBx", "Ignore words with &mixed case", P::Spellcheck, W::SpellCheck, 3, false},
    {"URLsChkBx", "Ignore &Internet and file addresses", P::Spellcheck, W::SpellCheck, 4, false},
    {"DbldWordsChkBx", "Report &doubled words", P::Spellcheck, W::SpellCheck, 6, false},
    {"SplChkAsYouTypeChkBx", "Spellcheck As-You-&Type", P::Spellcheck, W::SpellCheck, 7, false},
    {"UlineSpellMistChkBx", "&Underline misspellings", P::Spellcheck, W::SpellCheck, 8, false},

    {"JustifySpaceChkBx", "Justify spaces on line with manual line &break (Shift+Enter)", P::TextLayout, W::GeneralOn,
     1, false},
    {"JustifyNonbrSpaceChkBx", "Justify &nonbreaking spaces (Ctrl+Shift+Space)", P::TextLayout, W::GeneralOn, 0,
     false},

    {"ItCursorChkBx", "&Italic cursors and mouse pointers", P::Accessibility, W::GeneralOn, 13, false},
    {"InsCharAnimChkBx", "Text typing &animation", P::Accessibility, W::GeneralOff, 13, false},
};

// Indexed by the TOptionsPage number, so the order must follow that enum. The Colors page has a
// caption but no row in kBitControls.
constexpr const char* kPageCaptions[kOptionsPageCount] = {"  General", "  View",       "  Edit",       "  Load/Save",
                                                         "  Colors",  "  Spellcheck", "  Text Layout", "  Accessibility"};

// Must equal the bit of the SplChkAsYouTypeChkBx row, since SetChecked recognises that box by word
// and bit, not by name.
constexpr int kSpellingAsYouTypeBit = 7;
// Bit 5, which no SpellCheck row of the table uses; Finish sets it.
constexpr int32_t kSpellCheckAlwaysSet = 0x20;
// Bits 0 to 8, the range that the SpellCheck rows and bit 5 lie in; Finish drops anything above.
constexpr int32_t kSpellCheckOwnBits = 0x1FF;
// The four ClipFormats rows together: 1 + 2 + 4 + 8 = 0xF. A further format row needs a wider mask
// here.
constexpr uint32_t kAllClipFormats = 0xF;
// This flag and the next are bits 4 and 5 of flagsDOn. They have no check box; the default view
// mode lists set and clear them.
constexpr uint32_t kGeneralOnLastViewMode = 0x10;
constexpr uint32_t kGeneralOnLastViewModeText = 0x20;
constexpr uint32_t kGeneralOnJustification = kGeneralOnJustifyNonBreakingSpaces | kGeneralOnJustifyLineBreakLines;
// Bit 21 of the edit flags (1 << 21 = 0x200000), the same bit SetSearchToolItem writes by number.
// The two must change together.
constexpr uint32_t kEditSearchPanel = 0x200000;
// Bit 4 of flagsDOff, written by number in SetCalculateItem.
constexpr uint32_t kGeneralOffCalculateReplaces = 0x10;
constexpr int32_t kCollapsibleHeadingsDisabled = 2;

}  // namespace

// Any page outside 0 to 7 gives an empty view instead of reading past the array. The view points
// at a literal, so it stays valid for the whole run.
std::string_view OptionsPageCaption(int page) {
  return page >= 0 && page < kOptionsPageCount ? kPageCaptions[page] : std::string_view();
}

std::span<const TOptionBitControl> OptionBitControls() { return kBitControls; }

// The match is exact and case-sensitive: "AposChkbx" is found, "AposChkBx" is not. The pointer
// leads into the constant table, so callers neither free it nor need to copy the row.
const TOptionBitControl* FindOptionBitControl(std::string_view name) {
  const auto found = std::ranges::find_if(kBitControls, [&](const TOptionBitControl& c) { return name == c.name; });
  return found == std::end(kBitControls) ? nullptr : &*found;
}

TOptionsWorkingCopy CopyOptionRecords() {
  TOptionsWorkingCopy copy;
  copy.general = GeneralOptions();
  copy.view = ViewOptions();
  copy.edit = EditOptions();
  copy.loadSave = LoadSaveOptions();
  copy.templates = DefDocTemplates();
  copy.messageAnswers = OptionalMessageAnswers();
  copy.caret = TextCursorOptions();
  return copy;
}

// Overwrites the live records one by one and applies them together at the end. The view modes and
// the pending values in the copy are not written here, so the caller has to deal with them.
void StoreOptionRecords(const TOptionsWorkingCopy& copy) {
  GeneralOptions() = copy.general;
  ViewOptions() = copy.view;
  EditOptions() = copy.edit;
  LoadSaveOptions() = copy.loadSave;
  StoreDefDocTemplates(copy.templates);
  OptionalMessageAnswers() = copy.messageAnswers;
  TextCursorOptions() = copy.caret;
  // Must follow the copy of the caret record. The check box edits only the bit in flagsDOn, so the
  // italicCursors value that came with the copy can be out of date and is derived again.
  TextCursorOptions().italicCursors = (copy.general.flagsDOn & kGeneralOnItalicCursors) != 0;
  // Comes last so that it runs when every record already holds its new value.
  ApplyOptionRecords();
}

// Gives all nine words as unsigned, including those kept in signed fields, so that the bit code
// can treat them alike. A value outside the enum reads as 0.
uint32_t TOptionsEditorModel::Word(TOptionWord word) const {
  switch (word) {
    case W::GeneralFlags: return m_copy.general.flags;
    case W::GeneralOn: return m_copy.general.flagsDOn;
    case W::GeneralOff: return m_copy.general.flagsDOff;
    case W::ViewFlags: return m_copy.view.flags;
    case W::EditFlags: return m_copy.edit.flags;
    case W::LoadSaveFlags: return m_copy.loadSave.flags;
    case W::SpellCheck: return static_cast<uint32_t>(m_copy.general.spellCheckFlags);
    case W::FullScreen: return static_cast<uint32_t>(m_copy.view.fullScreenHidden);
    case W::ClipFormats: return static_cast<uint32_t>(m_copy.edit.clipboardFormatsLeftOut);
  }
  return 0;
}

// The counterpart of Word. A new TOptionWord value needs a case in both, or its boxes read as 0
// and their changes are lost.
void TOptionsEditorModel::SetWord(TOptionWord word, uint32_t value) {
  switch (word) {
    case W::GeneralFlags: m_copy.general.flags = value; return;
    case W::GeneralOn: m_copy.general.flagsDOn = value; return;
    case W::GeneralOff: m_copy.general.flagsDOff = value; return;
    case W::ViewFlags: m_copy.view.flags = value; return;
    case W::EditFlags: m_copy.edit.flags = value; return;
    case W::LoadSaveFlags: m_copy.loadSave.flags = value; return;
    // Keeps the low 16 bits only; the two words below keep 8. Setting one bit therefore also
    // clears whatever stood above that width, and a table row for these words must stay within it.
    case W::SpellCheck: m_copy.general.spellCheckFlags = static_cast<int32_t>(value & 0xFFFF); return;
    case W::FullScreen: m_copy.view.fullScreenHidden = static_cast<int32_t>(value & 0xFF); return;
    case W::ClipFormats: m_copy.edit.clipboardFormatsLeftOut = static_cast<int32_t>(value & 0xFF); return;
  }
}

// Reads the word, changes one bit and writes the word back, so neighbouring bits survive within
// the width SetWord keeps. The bit must be 0 to 31, as a larger shift is undefined.
void TOptionsEditorModel::SetBit(TOptionWord word, int bit, bool on) {
  const uint32_t mask = 1u << bit;
  SetWord(word, on ? Word(word) | mask : Word(word) & ~mask);
}

// The inequality flips the meaning for rows with setWhenUnchecked. FSRulerChkBx is bit 2 of
// FullScreen and inverted: with the word at 0x04 the bit is set, true != true is false, and the
// box shows unchecked.
bool TOptionsEditorModel::Checked(const TOptionBitControl& control) const {
  const bool set = (Word(control.word) >> control.bit & 1) != 0;
  return set != control.setWhenUnchecked;
}

// The inverse of Checked. Callers should read Checked again afterwards, because unchecking
// spellcheck as-you-type can be refused.
void TOptionsEditorModel::SetChecked(const TOptionBitControl& control, bool checked) {
  if (control.word == W::SpellCheck && control.bit == kSpellingAsYouTypeBit)
    return SetSpellingAsYouType(control, checked);
  // The same flip as in Checked: unchecking FastNavChkBx gives false != true, so bit 20 is set.
  SetBit(control.word, control.bit, checked != control.setWhenUnchecked);
}

// An unknown name reads as unchecked, and the setter by name ignores it; neither reports a
// misspelt name.
bool TOptionsEditorModel::Checked(std::string_view name) const {
  const TOptionBitControl* control = FindOptionBitControl(name);
  return control && Checked(*control);
}

void TOptionsEditorModel::SetChecked(std::string_view name, bool checked) {
  if (const TOptionBitControl* control = FindOptionBitControl(name)) SetChecked(*control, checked);
}

// Both questions are given the edit flags of the working copy, not the live ones. The row is not
// inverted, so the checked state can be stored as the bit directly.
void TOptionsEditorModel::SetSpellingAsYouType(const TOptionBitControl& control, bool checked) {
  uint32_t& edit = m_copy.edit.flags;
  // No to the Davaz Uvez question keeps the box checked.
  if (!checked && !MayDisableSpellcheckAsYouType(edit)) return;
  // Stored before word completion is offered, so the spelling bit is already in the copy when that
  // call runs.
  SetBit(control.word, control.bit, checked);
  if (checked) OfferWordCompletionWithSpellcheck(edit);
}

// Answers from the current values of the working copy, so a dialog has to ask again after changing
// a value that others depend on, such as the number of histories or CompactRTFChkBx.
bool TOptionsEditorModel::Enabled(std::string_view name) const {
  if (name == "HistAutoCleanChkBx" || name == "ClrFileChkBx" || name == "ClrFldrChkBx" || name == "ClrSrchChkBx")
    return Histories() > 0;
  if (name == "BinImgChkBx") return Checked("CompactRTFChkBx");
  if (name == "UlineSpellMistChkBx") return Checked("SplChkAsYouTypeChkBx");
  if (name == "SafeguardEdt") return Safeguarding();
  if (name == "BrowseBtn") return !PortableMode;
  return true;
}

// Limits the count to 0 to 30: 45 becomes 30 and -1 becomes 0. At 0 Enabled turns off the four
// history cleaning boxes.
void TOptionsEditorModel::SetHistories(int32_t count) {
  m_copy.general.histories = std::clamp(count, 0, kMaxHistories);
}

// Overwrites the minutes whatever they were: switching on with 45 stored leaves 3. There is no
// separate on/off flag, as Safeguarding() only tests for more than 0.
void TOptionsEditorModel::SetSafeguarding(bool on) {
  m_copy.loadSave.autoSaveMinutes = on ? kDefaultSafeguardMinutes : 0;
}

// Limits the minutes to 0 to 120. Entering 0 also switches safeguarding off.
void TOptionsEditorModel::SetSafeguardMinutes(int32_t minutes) {
  m_copy.loadSave.autoSaveMinutes = std::clamp(minutes, 0, kMaxSafeguardMinutes);
}

// Turns a stored mode number into a list position. The last-active flag wins over the stored mode;
// without it, mode 0 is found at position 2 of {1, 2, 0, 3} and mode 1 at position 0.
int TOptionsEditorModel::DefaultViewModeItem(bool plainText) const {
  const uint32_t lastFlag = plainText ? kGeneralOnLastViewModeText : kGeneralOnLastViewMode;
  const int32_t mode =
      m_copy.general.flagsDOn & lastFlag ? kLastActiveViewMode : (plainText ? m_copy.viewModeText : m_copy.viewMode);
  const auto found = std::ranges::find(kDefaultViewModeItems, mode);
  // A mode number that is not in the list falls back to item 2, Print Layout.
  return found == kDefaultViewModeItems.end() ? 2 : static_cast<int>(found - kDefaultViewModeItems.begin());
}

void TOptionsEditorModel::SetDefaultViewModeItem(bool plainText, int item) {
  // Ignores a position outside the list, such as -1 for no selection, and leaves the mode as it
  // was.
  if (item < 0 || item >= static_cast<int>(kDefaultViewModeItems.size())) return;
  const int32_t mode = kDefaultViewModeItems[static_cast<size_t>(item)];
  const uint32_t lastFlag = plainText ? kGeneralOnLastViewModeText : kGeneralOnLastViewMode;
  // The last-active choice lives in the flag alone. The stored mode keeps its earlier number, so 3
  // never gets into viewMode or viewModeText from here.
  if (mode == kLastActiveViewMode) {
    m_copy.general.flagsDOn |= lastFlag;
    return;
  }
  // Without clearing the flag, DefaultViewModeItem would go on reporting item 3 whatever mode is
  // stored below.
  m_copy.general.flagsDOn &= ~lastFlag;
  (plainText ? m_copy.viewModeText : m_copy.viewMode) = mode;
}

int TOptionsEditorModel::SearchToolItem() const { return m_copy.edit.flags & kEditSearchPanel ? 0 : 1; }

// Bit 21 is kEditSearchPanel. Item 0 sets it and any other value, including -1, clears it.
void TOptionsEditorModel::SetSearchToolItem(int item) { SetBit(W::EditFlags, 21, item == 0); }

int TOptionsEditorModel::CalculateItem() const { return m_copy.general.flagsDOff & kGeneralOffCalculateReplaces ? 0 : 1; }

// Bit 4 is kGeneralOffCalculateReplaces. Item 0 sets it and any other value clears it.
void TOptionsEditorModel::SetCalculateItem(int item) { SetBit(W::GeneralOff, 4, item == 0); }

void TOptionsEditorModel::Finish() {
  // A set bit means a format is left out. With all four left out (0xF) the field goes back to 0,
  // so all four count as checked again.
  if ((Word(W::ClipFormats) & kAllClipFormats) == kAllClipFormats) m_copy.edit.clipboardFormatsLeftOut = 0;
  // Drops the bits above 8 and then forces bit 5: 0x281 becomes 0x081, then 0x0A1.
  m_copy.general.spellCheckFlags = (m_copy.general.spellCheckFlags & kSpellCheckOwnBits) | kSpellCheckAlwaysSet;
}

// Only a move to or from the disabled value counts for headings: 0 to 1 gives false, 1 to 2 gives
// true. For justification the XOR leaves the bits that differ, so a flag switched and switched
// back asks for nothing.
bool TOptionsEditorModel::NeedsRelayout(const TOptionsWorkingCopy& before) const {
  const bool wasDisabled = before.edit.collapsibleHeadings == kCollapsibleHeadingsDisabled;
  const bool isDisabled = m_copy.edit.collapsibleHeadings == kCollapsibleHeadingsDisabled;
  return wasDisabled != isDisabled ||
         ((before.general.flagsDOn ^ m_copy.general.flagsDOn) & kGeneralOnJustification) != 0;
}
