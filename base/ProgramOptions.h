#pragma once
// The program-wide option records of the settings sections "General", "DefDocTemplates",
// "MainWnd", "NewDocParams", "Preview", "FindReplace", "View", "Edit", "LoadSave", "Print",
// "Autocorrect", "SaveAsWeb", "ClipLib" and "OverusedWords", as the options holder reads and
// writes them. Each is reached through the installed option records, so tests change them with
// testsupport::TScopedOptions. Records of other layers (envelope, backups, saving) are filled
// from these sections by the shell.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// "General" (with the hot keys and the Format Palette's key kept as stored until their owners
// read them).
struct TGeneralOptions {
  int32_t runCount = 0;                 // "RunCount": earlier runs
  int32_t lastCheckForUpdate = 0;       // "LastChkForUpd": a day number; 0 reads as today
  uint32_t flags = 0x250139F0;          // "Flags"; bit 0 is always set after reading
  uint32_t flagsDOn = 0x7FFFFFFF;       // "FlagsDOn"
  uint32_t flagsDOff = 0;               // "FlagsDOff"
  std::array<uint8_t, 4> openDialogData{1, 2, 75, 75};  // "ODlgData"
  std::string favoritesSubfolder;       // "FavSubfolder"
  std::string saveSelectionFormat = "RTF";  // "SaveSelAsFmt"
  std::array<uint8_t, 4> dialogFilters{8, 8, 1, 8};     // "OSDlgData"; the open dialogs start on all types
  std::string savePictureTemplate = "Picture%s%s";      // "SavePicTmplt"
  std::string docTemplate;              // "DocTemplate"
  std::filesystem::path importStylesFile;  // "ImportStylesFile"
  std::array<uint8_t, 2> controlBoardCategories{255, 255};  // "CBCats"
  std::string insertSymbolFont;         // "InsSymbol_Font"
  int32_t insertSymbolChar = 32;        // "InsSymbol_Char"
  int32_t fontScale = 200;              // "FntScale"
  int32_t highlightColor = 0x00FFFF;    // "HiliteCol"
  int32_t fontColor = 255;              // "FontCol"
  std::string indexInstruction = "INDEX";  // "INDEX_Instr"
  int32_t defaultBulletList = 0;        // "DefBulList"
  int32_t defaultNumberList = 0;        // "DefNumList"
  int32_t defaultOutlineList = 0;       // "DefOutlList"
  std::filesystem::path lastBulletPicture;  // "LastBulPic"
  int32_t noteKind = 1;                 // "NoteKind" + 1: 1 footnote, 2 endnote
  std::string customNoteMarkFont = "Wingdings";  // "Ftn_CustomMarkFont"
  int32_t customNoteMarkChar = 61569;   // "Ftn_CustMarkSymb"
  int32_t sideBySideZoom = 100;         // "SideBySide_Zoom"
  int32_t sideBySideZoomKind = 2;       // "SideBySide_ZoomKind"
  int32_t navigationObjectType = 4;     // "NavObjType"
  std::array<uint8_t, 3> tableData{5, 2, 1};  // "TblData"
  int32_t insertTableRows = 5;          // "InsTableRows"
  int32_t tableToTextCellSeparator = 2; // "TableToText_CellSep"
  int32_t writingTarget = 500;          // "WritingTarget"
  int32_t writingTargetType = 2;        // "WritingTargetType"
  std::string horizontalRuleProps = "{\\sp{\\sn fillColor}{\\sv 8421504}}{\\sp{\\sn alignHR}{\\sv 1}}";  // "HRProps"
  std::array<uint8_t, 8> dropCapData{1, 3, 0, 0, 0, 0, 0, 0};  // "DropCapProps"
  std::string dropCapFont;              // "DropCapFont"
  std::string savedSearches;            // "SavedSearches", lines joined by CR LF
  std::vector<std::string> batchFindReplace;  // "BFR", sorted
  int32_t measurements = -1;            // "Measurements" 0..4; -1 follows the locale
  int32_t histories = 10;               // "Histories"
  std::vector<int32_t> fontSizes;       // "FontSizes" in half points; filled by reading
  std::u16string userName;              // "UsrName"; the login name when not stored
  int32_t spellCheckFlags = 0x01F0;     // "SCFlags"; bit 0x20 is always set after reading
  std::array<uint8_t, 3> insertPageNumbers{1, 2, 1};  // "InsPgNum"
  int32_t textRendering = 4;            // "TxtRender"
  int32_t keyboardAccelerators = 0;     // "KAccels"
  std::string tocFieldCode;             // "TOC"; the default TOC field code when not stored
  std::string tocTemplate;              // "TocTempl"
  std::vector<std::string> favoriteFonts;    // "FavFonts", sorted
  // Kept as stored for the Format Palette (the hot-key manager and the toolbar manager read and
  // write their own values).
  std::string listGallery;
};
TGeneralOptions& GeneralOptions();
// "Flags": bookmark lists are sorted by name rather than by their place in the document.
constexpr uint32_t kGeneralFlagSortBookmarksByName = 0x00040000;
// "Flags": "Show &full filenames including paths" (captions, the window list, recent files).
constexpr uint32_t kGeneralFlagShowFullPaths = 0x08000000;
// "FlagsDOn": "Justify &nonbreaking spaces (Ctrl+Shift+Space)".
constexpr uint32_t kGeneralOnJustifyNonBreakingSpaces = 0x1;
// "FlagsDOn": "Justify spaces on line with manual line &break (Shift+Enter)".
constexpr uint32_t kGeneralOnJustifyLineBreakLines = 0x2;
// "FlagsDOn": "Cen&tered Print Layout view".
constexpr uint32_t kGeneralOnCenteredPrintLayout = 0x40;
// "FlagsDOn": "&Show title page on its own under the "Two pages" zoom".
constexpr uint32_t kGeneralOnTitlePageAlone = 0x100;
// "FlagsDOn": "Navigation tool in the vertical scrollbar of document &window".
constexpr uint32_t kGeneralOnNavigationTool = 0x200;
// "FlagsDOn": "Clickable automatic bullets/&numbers".
constexpr uint32_t kGeneralOnClickableListLabels = 0x400;
// "FlagsDOn": "&Italic cursors and mouse pointers".
constexpr uint32_t kGeneralOnItalicCursors = 0x2000;
// "FlagsDOff": "One column of pages under the &Print Layout view".
constexpr uint32_t kGeneralOffOneColumnOfPages = 0x2;
// "FlagsDOff": "He&avier page margin borders".
constexpr uint32_t kGeneralOffHeavierMarginBorders = 0x4;
// "FlagsDOff": "Save b&inary graphic data to RTF documents" (with compact RTF only).
constexpr uint32_t kGeneralOffBinaryPictures = 0x40;

// The six short format names of new documents, in the order of their codes 0 to 6.
constexpr std::array<const char*, 7> kFormatShortNames{"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};

// "DefDocTemplates": the format of new documents and the template of each savable format.
struct TDefDocTemplates {
  std::string defaultFormat = "RTF";   // "DefDocFmt"
  std::string templateRtf = "Normal.rtf", templateDoc = "Normal.rtf", templateDocx = "Normal.rtf",
              templateCod = "Normal.rtf", templateTxt = "Plain.rtf";  // "Template_RTF", ...
};
TDefDocTemplates& DefDocTemplates();

// "Envelopes": the envelope dialog's texts (its measures are the envelope options of documents).
struct TEnvelopeTexts {
  std::filesystem::path lastAddressBook;  // "LastAddrBook"
  std::string lastAddress;                // "LastAddr"
  std::vector<std::string> csvNames;      // "CSVNames"
  std::string csvTemplate;                // "CSVTemplate"
  std::array<uint8_t, 3> flags{0, 5, 0};  // "Flags"
  std::string returnAddress;              // "RetAddr"
  std::string addressFont;                // "AddrFont": RTF of the address format document
};
TEnvelopeTexts& EnvelopeTexts();

// "NewDocParams" (its window and view-mode keys are the document dispatcher's options).
struct TNewDocParams {
  int32_t nextIndex = 1;    // "NewDoc_Index"
};
TNewDocParams& NewDocParams();

// The four display bytes of the window controls and the mouse mode.
struct TControlSet {
  uint8_t horizontalRuler = 0, verticalRuler = 0, scrollBars = 3, statusBar = 1, mouseMode = 0;
};

// "MainWnd": the main window's normal-state place in pixels and its state (0 normal, 2 maximised).
struct TMainWindowPlace {
  int32_t state = 2;
  int32_t left = 0, top = 0, width = 0, height = 0;
};
TMainWindowPlace& MainWindowPlace();

// "Preview" (the print preview's zoom, controls and mouse mode).
struct TPreviewOptions {
  int32_t zoom = 100;
  int32_t zoomKind = 4;
  TControlSet controls{0, 0, 2, 1, 3};
};
TPreviewOptions& PreviewOptions();

// "FindReplace": the find-and-replace window's size, flags and histories.
struct TFindReplaceOptions {
  int32_t size = 0;
  int32_t findTextFlags = 0;
  std::vector<std::string> findHistory, replaceHistory;
};
TFindReplaceOptions& FindReplaceOptions();

// Control Board pages: indexes 0 to 10 in memory, stored as page ids.
constexpr int kControlBoardPageCount = 11;
// "View".
struct TViewOptions {
  uint32_t flags = 0xA326;            // "Flags"
  int32_t fieldShading = 2;           // "FldShading"
  std::array<uint8_t, 3> toolbars{1, 0, 0};  // "Toolbars"
  std::array<uint8_t, 3> documentBar{1, 2, 1};  // "DocBar"
  int32_t documentBarWidth = 0;       // "DocBarWidth"; 0 for twice the bar's minimum
  int32_t statusBarPanels = 0xFC075;  // "SBarPanels3"
  bool controlBoardShown = true;      // "ControlBoard" byte 0
  int32_t controlBoardLayout = 0;     // "ControlBoard" byte 1: 2 = two boards
  int32_t controlBoardWidth = 0;      // "CB_cx"
  int32_t firstBoardPage = 0;         // "CBTab" low word, as an index
  int32_t secondBoardPage = 0;        // "CBTab" high word, as an index
  uint32_t hiddenPages = 0;           // "DisCBTabs", bit = index
  uint32_t secondBoardPages = 0;      // "CBTabs2", bit = index
  int32_t documentMapLevels = 8;      // "DocMapLvls"
  int32_t listManagerType = 3;        // "LstManType"
  int32_t fullScreenHidden = 128;     // "FS_GUI"
  int32_t defaultZoom = 0;            // "DefZoom"
  int32_t spotlight = 201;            // "Spotlight"
  int32_t spotlightHeight = -1;       // "SpotlightH"; -1 for 72 pixels at 96 dpi, scaled
  TControlSet controls;               // "Ctrls"
};
TViewOptions& ViewOptions();
// Bit of "View" "Flags": split views lie side by side.
constexpr uint32_t kViewFlagSplitSideBySide = 0x1000;

// "Edit".
struct TEditOptions {
  uint32_t flags = 0x2095BF;          // "Flags"; bit 0 accepts files dropped from the desktop
  int32_t hyperlinkUnderline = 0;     // "HLinkULine"
  int32_t hyperlinkColor = 0xFF0000;  // "HLinkColor"
  int32_t wordCompletionAddedLength = 2;  // "WordCompletion_SuggAddedLength"
  std::array<uint8_t, 4> caretFlags{0, 0, 5, 1};  // "CaretFlags"
  int32_t caretColor = 0;             // "CaretCol"
  int32_t caretOverwriteColor = 255;  // "CaretOvrCol"
  int32_t caretThirdColor = 0x00FF00; // "CaretIndCol"
  int32_t collapsibleHeadings = 0;    // "ColH"
  int32_t clipboardFormatsLeftOut = 0;  // "ClipFmts"
  int32_t marginBellArea = 720;       // "MargBellArea"
};
TEditOptions& EditOptions();
// Bits of "Edit" "Flags": "&Drag && Drop", "&Smart Cut && Paste", "Us&e Ctrl+Click to follow
// hyperlink".
constexpr uint32_t kEditDragAndDrop = 0x1;
constexpr uint32_t kEditSmartCutAndPaste = 0x20;
constexpr uint32_t kEditCtrlClickFollowsHyperlink = 0x8000;

// "LoadSave" (the backup keys go to the backup options of the file layer, the documents of the
// previous run and the default folders to the document dispatcher's options).
struct TLoadSaveOptions {
  uint32_t flags = 0x5AB3;            // "Flags"
  int32_t autoSaveMinutes = 3;        // "AutoSave"
  int32_t reuseEncryptionPassword = 0;  // "ReuseEncPass"
  int32_t ebookMarginUnit = 2;        // "EbookMargUnit"
  std::array<std::string, 4> ebookMargins{"0.5", "0.5", "0.5", "0.5"};  // "EbookMargL", R, T, B
  int32_t ebookFontSave = 1;          // "EbookFntSave"
  std::string ebookFontEmbed;         // "EbookFntEmbedEx"
  std::string ebookConverterCommand = "\"%1\"";  // "kindlegen_cmdline"
  std::filesystem::path ebookLastSavedDoc;       // "Ebook_LastSavedDoc"
  std::string batchConversionFormat;  // "BatConv_DestFmt"
  int32_t textEncoding = -1;          // "TxtEncoding"
  int32_t textLineEnd = 0;            // "TxtLineEnd"
};
TLoadSaveOptions& LoadSaveOptions();
// "Save compact &RTF documents".
constexpr uint32_t kLoadSaveFlagCompactRtf = 0x1;
// "Save cursor &position to document files": saving records the caret, loading goes back there.
constexpr uint32_t kLoadSaveFlagCaretPosition = 0x8;
constexpr uint32_t kLoadSaveFlagBackups = 0x10;
constexpr uint32_t kLoadSaveFlagBackupSubfolders = 0x20;
// Links to documents and pictures open them in the program.
constexpr uint32_t kLoadSaveFlagOpenLinksInProgram = 0x100;
// Pictures that documents and pasted web content link over HTTP are downloaded.
constexpr uint32_t kLoadSaveFlagDownloadPictures = 0x200;
constexpr uint32_t kLoadSaveFlagRemoveOldBackups = 0x4000;

// "Print", "Autocorrect", "SaveAsWeb", "ClipLib", "OverusedWords".
struct TPrintOptions {
  int32_t flags = 5;
  std::string duplexInfo;             // "PrnDuplexInfoEx"
  int32_t bookletSize = 0x7FFFFFFF;   // "BookletSize": no limit
};
TPrintOptions& PrintOptions();

struct TAutocorrectSectionOptions {
  int32_t flags = 0x1BFF;
  std::vector<std::string> fileExtensions;  // "FileExts"; filled by reading
};
TAutocorrectSectionOptions& AutocorrectSectionOptions();

struct TSaveAsWebOptions {
  bool separateFolder = true;         // "SepFldr"
  int32_t backgroundColor = static_cast<int32_t>(0x80000000);  // "BkClr": none
  std::filesystem::path backgroundImage;  // "BkImg"
};
TSaveAsWebOptions& SaveAsWebOptions();

struct TClipLibraryOptions {
  int32_t flags = 3;
  std::filesystem::path recentClip;   // "RecentClip"
  std::string textClipFolder;         // "AddTextClip_RecentFolder"
  std::string graphicClipFolder = "Images";  // "AddGraphicClip_RecentFolder"
};
TClipLibraryOptions& ClipLibraryOptions();

struct TOverusedWordsOptions {
  int32_t flags = 91;
  int32_t minDistance = 15;
  int32_t sentenceSize = 25;
  std::string customData;             // "CustomData", kept as stored until the analysis takes it
};
TOverusedWordsOptions& OverusedWordsOptions();
