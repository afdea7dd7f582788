#pragma once
// The editing range (3000 to 5999): one executor and one enabler for deleting, the clipboard,
// the Zorida Vuro, the find shortcuts, the selection commands, undo and redo, paragraph
// operations, conversions, browsing by object, locked fragments, instance highlighting and
// collapsing headings. The insertion ids of the range go to InsertCommands.h. The executor of
// the parameterised editing range (203000 to 205999) is here too.

#include <cstdint>

class TDoc;

// The ids of the range this unit serves; the paste ids are Paste.h's.
enum TEditCommandId : int32_t {
  kCmdInsertParagraphMark = 3000,
  kCmdDelete = 3200,
  kCmdBackspace = 3220,
  kCmdDeletePreviousWord = 3240,
  kCmdDeleteNextWord = 3260,
  kCmdDeleteLine = 3280,
  kCmdDeleteToLineStart = 3300,
  kCmdDeleteToLineEnd = 3320,
  kCmdCopy = 3340,
  kCmdPasteDropDown = 3370,
  kCmdPasteSpecial = 3400,
  kCmdCut = 3420,
  kCmdAppendToZoridaVuro = 3440,
  kCmdCutToZoridaVuro = 3445,
  kCmdEmptyZoridaVuro = 3460,
  kCmdPasteFromZoridaVuro = 3480,
  kCmdZoridaVuroCollects = 3485,
  kCmdZoridaVuroCollectsPlainText = 3486,
  kCmdDuplicateSelection = 3500,
  kCmdCopyAllFormatting = 3510,
  kCmdPasteAllFormatting = 3511,
  kCmdFind = 3640,
  kCmdReplace = 3641,
  kCmdFindNext = 3645,
  kCmdFindActionLast = 3649,
  kCmdClearSearchHistory = 3669,
  kCmdFindWholeWords = 3670,
  kCmdFindExactMatch = 3671,
  kCmdFindWildcards = 3672,
  kCmdFindPanelInsteadOfDialog = 3675,
  kCmdOpenFindDialog = 3676,
  kCmdSaveCurrentSearch = 3678,
  kCmdEditSavedSearches = 3679,
  kCmdSaveSelectionAs = 3680,
  kCmdBatchFindReplace = 3682,
  kCmdSavePictureAs = 3700,
  kCmdToggleOverwrite = 3720,
  kCmdSelectAll = 3740,
  kCmdInvertSelection = 3745,
  kCmdSelectWord = 3760,
  kCmdSelectLine = 3780,
  kCmdSelectSentence = 3785,
  kCmdSelectParagraph = 3800,
  kCmdSelectPage = 3805,
  kCmdSelectSection = 3810,
  kCmdGoBack = 3820,
  kCmdUndo = 3840,
  kCmdRedo = 3860,
  kCmdUndoAll = 3880,
  kCmdRedoAll = 3900,
  kCmdJoinParagraphs = 3920,
  kCmdSplitParagraphs = 3925,
  kCmdSortAscending = 3930,
  kCmdSortDescending = 3931,
  kCmdMoveParagraphsUp = 3935,
  kCmdMoveParagraphsDown = 3936,
  kCmdConvertToNextLayout = 3940,
  kCmdConvertBetweenLayouts = 3960,
  kCmdUpperCase = 3980,
  kCmdLowerCase = 4000,
  kCmdInvertCase = 4020,
  kCmdSentenceCase = 4025,
  kCmdHeadingCase = 4030,
  kCmdChangeCaseMenu = 4040,
  kCmdCalculate = 4120,
  kCmdCenterWindow = 4220,
  kCmdBrowsePrevious = 4225,
  kCmdBrowseNext = 4226,
  kCmdSelectBrowseObject = 4227,
  kCmdBrowseKindFirst = 4230,
  kCmdBrowseKindLast = 4242,
  kCmdAddToClipLibrary = 5250,
  kCmdLockSelection = 5350,
  kCmdIncludeInLocked = 5351,
  kCmdExcludeFromLocked = 5352,
  kCmdDeleteLockedFragment = 5353,
  kCmdCopyLockedFragment = 5354,
  kCmdReselectLockedFragment = 5355,
  kCmdHighlightInstances = 5800,
  kCmdInstancesExactMatch = 5801,
  kCmdEnterSelectsInstances = 5802,
  kCmdHoverPreviews = 5803,
  kCmdCollapseHeading = 5810,
  kCmdExpandHeading = 5811,
  kCmdCollapseAll = 5812,
  kCmdExpandAll = 5813,
};

// Parameterised: the keyboard-layout conversion; parameter an int32_t, the conversion data
// (EncodeLayoutRequest). The picture dialog's id is InsertCommands.h's.
constexpr int32_t kCmdConvertLayoutsWithData = 204000;
// Parameterised: the Go To window on a kind; parameter an int32_t whose first byte is the kind.
constexpr int32_t kCmdGoToKind = 203600;

// Commands of other ranges the editing commands run.
constexpr int32_t kCmdCopyParagraphFormat = 9020;
constexpr int32_t kCmdPasteParagraphFormat = 9040;
constexpr int32_t kCmdCopyFontFormat = 12020;
constexpr int32_t kCmdPasteFontFormat = 12040;
constexpr int32_t kCmdHighlight = 12500;
constexpr int32_t kCmdFontColor = 12520;
constexpr int32_t kCmdApplyFormatBrush = 15550;
constexpr int32_t kCmdDeleteCells = 16150;
constexpr int32_t kCmdLeaveHeaderFooter = 7200;

// Program-wide state of the editing commands.
struct TEditCommandState {
  bool overwrite = false;
  // Off at every start and never saved.
  bool zoridaVuroCollects = false;
  // How the table of the last copy was selected; 255 when it was no cell selection.
  uint8_t copiedTableSelection = 255;
  // Instance highlighting matches case.
  bool instancesExactMatch = false;
  // Set by the delete commands for the run of one command: a deletion joined two tables.
  bool tablesWereJoined = false;
};
TEditCommandState& EditCommandState();

bool IsEditCommandEnabled(int32_t id);
void ExecuteEditCommand(int32_t id);
// 0 not checked, 1 checked.
uint8_t GetEditCommandCheckState(int32_t id);
// 203600, 204000 and 204500; other ids of the range do nothing.
void ExecuteEditVarCommand(int32_t id, const void* parameter);
// Installs the executors of the editing range and of its parameterised range, and the insert
// mode the typing reads.
void InstallEditCommands();
