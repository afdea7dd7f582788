#pragma once
// The file commands (100 to 2999): new, open, save, close, zip and mail, the mouse modes, document
// projects and the commands of the document bar's selection, with their enabled and checked
// states. Most are short calls into the shell (FileCommandHooks.h); commands whose subsystem is
// not part of the command layer are handed to the shell.

#include <cstdint>

constexpr int32_t kCommandNew = 100;
constexpr int32_t kCommandNewFromTemplate = 105;
constexpr int32_t kCommandOpen = 120;
constexpr int32_t kCommandViewBackups = 122;
constexpr int32_t kCommandEditTemplates = 125;
constexpr int32_t kCommandClose = 140;
constexpr int32_t kCommandCloseAll = 160;
constexpr int32_t kCommandCloseAndDelete = 170;
constexpr int32_t kCommandSave = 180;
constexpr int32_t kCommandSaveAs = 200;
constexpr int32_t kCommandSaveAsZip = 202;
constexpr int32_t kCommandSaveCopyAs = 203;
constexpr int32_t kCommandSaveAsTemplate = 205;
constexpr int32_t kCommandSaveAll = 220;
constexpr int32_t kCommandSaveAllAsZip = 225;
constexpr int32_t kCommandSaveAsWebPage = 230;
constexpr int32_t kCommandSaveToBackups = 235;
constexpr int32_t kCommandChangePageOrientation = 265;
constexpr int32_t kCommandPrint = 280;
constexpr int32_t kCommandPrintPreview = 290;
constexpr int32_t kCommandClosePrintPreview = 291;
constexpr int32_t kCommandMail = 300;
constexpr int32_t kCommandMailZipped = 305;
constexpr int32_t kCommandMailAll = 320;
constexpr int32_t kCommandMailAllZipped = 325;
constexpr int32_t kCommandClearClipboardHistory = 355;
constexpr int32_t kCommandExit = 360;
constexpr int32_t kCommandWordCount = 600;
constexpr int32_t kCommandOptions = 640;
constexpr int32_t kCommandDocumentFormats = 643;
constexpr int32_t kCommandCustomizeStatusBar = 644;
constexpr int32_t kCommandFactorySettings = 647;
constexpr int32_t kCommandAddDocumentToFavorites = 1260;
constexpr int32_t kCommandOrganizeFavorites = 1270;
constexpr int32_t kCommandNewOfFormatFirst = 1000;
constexpr int32_t kCommandNewOfFormatLast = 1099;
constexpr int32_t kCommandSelectedSaveAsZip = 1422;
constexpr int32_t kCommandSelectedMail = 1423;
constexpr int32_t kCommandSelectedMailZipped = 1424;
constexpr int32_t kCommandSelectedCombine = 1425;
constexpr int32_t kCommandSelectedStatistics = 1426;
constexpr int32_t kCommandSelectedClose = 1427;
constexpr int32_t kCommandSelectedSaveAsProject = 1428;
constexpr int32_t kCommandSelectedCloseAndDelete = 1429;

// Program events the file commands fire.
constexpr int kEventNewDocument = 2000;
constexpr int kEventOpenDocument = 2020;
constexpr int kEventCloseDocument = 2040;
constexpr int kEventSaveDocument = 2060;
constexpr int kEventPrintDocument = 2080;
constexpr int kEventTogglePreview = 2100;
constexpr int kEventMailDocument = 2120;
constexpr int kEventWordCount = 2160;

// True when the command may run; on false a why-disabled code is left for the caller.
bool IsFileCommandEnabled(int32_t id);
// 0 not checked, 1 checked.
uint8_t GetFileCommandCheckState(int32_t id);
void ExecuteFileCommand(int32_t id);
// Installs the executor of the file range.
void InstallFileCommands();

// Saves every open document that needs saving, then the Zorida Vuro, then writes the open
// project; false at the first failure (documents saved before stay saved).
bool SaveAllDocuments();
