#pragma once
// The base library's part in the program's start and end: the start-up flag, the move or copy
// of the user's files to a newly chosen user folder, the program-wide drawing managers made
// together after the settings are open, and the default plain-text encoding.

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/Memory.h"
#include "platform/Bitmap.h"

// True from the start procedures until the main window ends the start-up.
extern bool ProgramStarting;
// The start procedure of the base library: forms are built in code, so nothing is registered;
// sets ProgramStarting.
void RegisterFormClasses();

enum class TUserFolderAction { Ignore = 0, Copy = 1, Move = 2 };
struct TUserFolderChoice {
  TUserFolderAction action = TUserFolderAction::Move;
  bool overwrite = false;
};
// The "Changing User Folder" dialog: what to do with the files of the old user folder; false
// when cancelled. The shell may install its own dialog; the default asks through the prompt seam.
using TAskUserFolderChange = std::function<bool(TUserFolderChoice& choice)>;
void SetAskUserFolderChange(TAskUserFolderChange ask);
bool AskUserFolderChange(TUserFolderChoice& choice);

// Carries out the user folder that the user asked for (per-user data record 7) before anything
// reads the user folder; a request that cannot be carried out is dropped.
void HandleUserFolderChange();
// The folder itself, or the default user folder when it is empty.
std::filesystem::path DefaultUserFolder(const std::filesystem::path& folder);

// Makes the program-wide drawing objects after the settings are open: the scratch buffer, the
// off-screen bitmap, the scratch bitmap, the font, colour, style, tab and layout managers and
// the shared glyph strip; and sets DefaultTextEncoding. Frees them late at exit (the tab and
// layout managers live to the end of the run).
void CreateDrawingManagers();
void FreeDrawingManagers();

// The program-wide scratch buffer of 1024 bytes and the scratch bitmap, made with the drawing
// managers.
TMemory& ScratchBuffer();
platform::TBitmap& ScratchBitmap();
// The index of the default plain-text encoding: 4 to 11 for Windows-1250 to 1257, else 6 (1252).
extern int DefaultTextEncoding;
int TextEncodingOfCodePage(int codePage);

// The unit's exit part: forgets the cached folders, the temporary folder, the queued program
// and the paragraph-format clipboard.
void FinalizeUtilsUnit();
