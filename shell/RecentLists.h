#pragma once
// The recent lists the options holder keeps: files join them when they are opened, saved or
// inserted, and files that are gone leave them when the user wants it so.

#include <filesystem>

#include "commands/FileCommandHooks.h"

class TFileList;

// The list in the options holder; null while there is no holder.
TFileList* RecentList(TRecentList which);
// Puts the path at the top of the list; the recent-documents menu follows at the next refresh.
void AddToRecentList(TRecentList which, const std::filesystem::path& path);
// With the option to drop missing entries on ("FlagsDOff" 0x100), the recent documents, inserted
// files and inserted pictures lose the files that no longer exist.
void DropMissingRecentFiles();
