/*
 * Finds the recent lists in the options holder and changes them, then asks for a refresh of the
 * interface. A change to the recent documents also sets a state flag for the menu to be rebuilt.
 * Without a holder, adding and dropping do nothing.
 */
#include "shell/RecentLists.h"

#include "base/FileList.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "shell/InterfaceRefresh.h"
#include "shell/OptionsHolder.h"

TFileList* RecentList(TRecentList which) {
  if (!OptionsHolderExists()) return nullptr;
  TOptionsHolder& holder = OptionsHolder();
  switch (which) {
    case TRecentList::Documents: return &holder.RecentDocs;
    case TRecentList::InsertedFiles: return &holder.InsertDocs;
    case TRecentList::InsertedPictures: return &holder.InsertPics;
    case TRecentList::DocumentFolders: return &holder.DocPaths;
    case TRecentList::PictureFolders: return &holder.PicPaths;
  }
  return nullptr;
}

void AddToRecentList(TRecentList which, const std::filesystem::path& path) {
  TFileList* list = RecentList(which);
  // An empty path is dropped here, so it can't become an entry, and no refresh is asked for.
  if (list == nullptr || path.empty()) return;
  list->AddToTop(path);
  if (which == TRecentList::Documents) ProgramStateFlags |= kStateRebuildRecentDocuments;
  InvalidateUserInterface();
}

void DropMissingRecentFiles() {
  if ((GeneralOptions().flagsDOff & kFlagsDOffDropMissingRecent) == 0) return;
  bool changed = false;
  // The two folder lists are left out, so their entries stay even when a folder is gone.
  for (const TRecentList which : {TRecentList::Documents, TRecentList::InsertedFiles, TRecentList::InsertedPictures}) {
    TFileList* list = RecentList(which);
    if (list == nullptr || !list->RemoveMissing()) continue;
    if (which == TRecentList::Documents) ProgramStateFlags |= kStateRebuildRecentDocuments;
    changed = true;
  }
  // One refresh serves all three lists, and none is asked for when nothing was removed.
  if (changed) InvalidateUserInterface();
}
