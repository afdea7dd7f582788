#pragma once
// The user-interface text table: every text the program shows outside its dialog layouts, in
// English, in one table of fixed positions. Some groups are records that pair values with a text
// (a colour and its name); each value takes a position of its own.

#include <cstdint>
#include <span>
#include <string_view>

// Where each group starts (its size after the comment).
constexpr int kTxtMessageCaptions = 0;  // 4
constexpr int kTxtButtonCaptions = 4;  // 11
constexpr int kTxtProductNames = 15;  // 2
constexpr int kTxtTitleSuffixes = 17;  // 2
constexpr int kTxtOpenDialogOptions = 19;  // 2
constexpr int kTxtTemplateFileNames = 21;  // 2
constexpr int kTxtWhiteSpaceHints = 23;  // 2
constexpr int kTxtDontAskCaptions = 25;  // 2
constexpr int kTxtAlternativeLists = 27;  // 5
constexpr int kTxtZoomKinds = 32;  // 4
constexpr int kTxtBreakNames = 36;  // 6
constexpr int kTxtWrapStyles = 42;  // 7
constexpr int kTxtPositionReferences = 49;  // 16
constexpr int kTxtPictureLabels = 65;  // 4
constexpr int kTxtPictureFilters = 69;  // 14
constexpr int kTxtPictureKinds = 83;  // 4
constexpr int kTxtAlternativeMenuCaptions = 87;  // 32
constexpr int kTxtDragPrompts = 119;  // 3
constexpr int kTxtInsertModes = 122;  // 2
constexpr int kTxtStatusBarTexts = 124;  // 34
constexpr int kTxtPrintLabels = 158;  // 15
constexpr int kTxtRgbLetters = 173;  // 3
constexpr int kTxtFindFormatDescriptions = 176;  // 18
constexpr int kTxtComboHints = 194;  // 4
constexpr int kTxtBrowseTargets = 198;  // 26
constexpr int kTxtPortableInstall = 224;  // 10
constexpr int kTxtDocumentFormats = 234;  // 14
constexpr int kTxtEncodings = 248;  // 14
constexpr int kTxtNamedColors = 262;  // 278
constexpr int kTxtColorSchemes = 540;  // 34
constexpr int kTxtColorRoles = 574;  // 15
constexpr int kTxtSystemDateFormats = 589;  // 2
constexpr int kTxtClipboardFormats = 591;  // 6
constexpr int kTxtUnitNames = 597;  // 5
constexpr int kTxtDocumentTypes = 602;  // 3
constexpr int kTxtHeaderFooterKinds = 605;  // 6
constexpr int kTxtPaperSizes = 611;  // 144
constexpr int kTxtAddressBookCaptions = 755;  // 8
constexpr int kTxtUndoRedoCaptions = 763;  // 2
constexpr int kTxtUndoNames = 765;  // 68
constexpr int kTxtFieldNames = 833;  // 96
constexpr int kTxtFieldDialogEntries = 929;  // 100
constexpr int kTxtStyleDisplayNames = 1029;  // 92
constexpr int kTxtUnderlineNames = 1121;  // 18
constexpr int kTxtTabStopFormats = 1139;  // 5
constexpr int kTxtSpecialCharacters = 1144;  // 23
constexpr int kTxtDashAndSymbolNames = 1167;  // 22
constexpr int kTxtWebAddresses = 1189;  // 7
constexpr int kTxtMenuGroups = 1196;  // 33
constexpr int kTxtToolbarLists = 1229;  // 4
constexpr int kTxtFormatBrushHints = 1233;  // 2
constexpr int kTxtDisabledReasons = 1235;  // 110
constexpr int kTxtSpellcheckStatus = 1345;  // 6
constexpr int kTxtAutoCorrectReports = 1351;  // 17
constexpr int kTxtQuoteStyles = 1368;  // 4
constexpr int kTxtLanguageAutoCorrectOptions = 1372;  // 10
constexpr int kTxtApplyToChoices = 1382;  // 5
constexpr int kTxtColumnLayouts = 1387;  // 8
constexpr int kTxtGoToTargets = 1395;  // 16
constexpr int kTxtMiscCaptions = 1411;  // 11
constexpr int kTxtReportTexts = 1422;  // 124
constexpr int kTxtNoteLabels = 1546;  // 2
constexpr int kTxtUnicodeBlocks = 1548;  // 240
constexpr int kTxtWordListTexts = 1788;  // 17
constexpr int kTxtTableMenuCaptions = 1805;  // 6
constexpr int kTxtBorderCaptions = 1811;  // 20
constexpr int kTxtToolbarStyles = 1831;  // 9
constexpr int kTxtSavedSearchCaptions = 1840;  // 5
constexpr int kTxtDropCapPositions = 1845;  // 3
constexpr int kTxtSvgErrors = 1848;  // 2

constexpr int kTextTableSize = 1850;

// The text at a position; empty for a value slot or a position outside the table.
std::string_view UiText(int position);
// The value at a position; 0 for a text slot or a position outside the table.
int64_t UiValue(int position);
// True when the position holds a value rather than a text.
bool IsUiValue(int position);

struct TTextGroup {
  std::string_view name;
  int position;
  int count;
};
// The groups in table order.
std::span<const TTextGroup> UiTextGroups();
