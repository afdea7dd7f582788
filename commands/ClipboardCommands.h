#pragma once
// Copy, Cut and the Zorida Vuro commands, through the clipboard manager, and the enabler's cache
// of what the clipboard offers to paste.

#include <cstdint>

class TDoc;

inline constexpr char kMsgCopyFailed[] =
    "Error copying data to the clipboard. This error might be caused by lack of system resources.";

// Bit of "Edit" "Flags": the Zorida Vuro collects plain text.
constexpr uint32_t kEditFlagZoridaVuroPlainText = 0x200;

// Copies the selection in every format the options allow (plainOnly: without HTML and RTF); a
// failure shows the error. The clipboard is closed in every case. True when the copy reached the
// clipboard.
bool CopyToClipboard(TDoc& doc, bool plainOnly = false);
// True while a copy renders the selection for the clipboard; the writers then write only it.
bool ClipboardCopyInProgress();
// Holds ClipboardCopyInProgress up while it lives; scopes nest.
class TClipboardCopyScope {
 public:
  TClipboardCopyScope();
  ~TClipboardCopyScope();
  TClipboardCopyScope(const TClipboardCopyScope&) = delete;
  TClipboardCopyScope& operator=(const TClipboardCopyScope&) = delete;
};
// Runs "Insert paragraph end mark" in the document with AutoCorrect as you type off, its undo
// step named undoName (255: its own name); true when the mark went in.
bool InsertUncorrectedParagraphMark(TDoc& doc, uint8_t undoName);

// 3340, 3420, 3440, 3445, 3460, 3485, 3486.
void ExecuteClipboardCommand(TDoc* doc, int32_t id);

// Refreshes the command manager's paste cache while the clipboard counts as changed; while the
// clipboard cannot be opened the interface is invalidated so that the test runs again.
void RefreshClipboardCache();
