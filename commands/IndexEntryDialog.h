#pragma once
// The index-entry dialog behind the commands that mark and edit XE fields; the dialogs install
// it. Mode Mark offers "Mark" and "Mark All", mode Modify "OK".

#include <cstdint>
#include <functional>
#include <string>

class TDoc;

enum class TIndexEntryMode : uint8_t { Mark = 0, Modify = 1 };
// The dialog's answers: Mark or OK, Mark All, Cancel.
constexpr int kIndexEntryMarked = 1;
constexpr int kIndexEntryMarkAll = 8;
constexpr int kIndexEntryCancelled = 2;

// Edits the code in place; returns one of the answers above.
using TIndexEntryDialog = std::function<int(TDoc& doc, std::u16string& code, TIndexEntryMode mode)>;
void SetIndexEntryDialog(TIndexEntryDialog dialog);
bool IndexEntryDialogInstalled();
// Cancelled when no dialog is installed.
int ShowIndexEntryDialog(TDoc& doc, std::u16string& code, TIndexEntryMode mode);
