/*
 * Closes groups of documents, with or without deleting their files. CloseDocuments works in two
 * passes, first the close questions and then the closing, so a refusal comes before anything is
 * closed. CloseAndDeleteDocuments asks one question for the whole list, then closes and trashes
 * file by file and reports the paths that are left over. Both reach the documents through
 * FileCommandHooks.
 */
#include "commands/CloseCommands.h"

#include <algorithm>
#include <filesystem>
#include <ranges>
#include <string>
#include <utility>

#include "base/FileList.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/FileCommandHooks.h"
#include "commands/FileCommands.h"
#include "document/model/Document.h"
#include "platform/Trash.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAskCloseAndDelete =
    "Are you sure that you want to close and delete the following document(s)?\r\r%s";
constexpr const char* kCannotDelete = "Cannot delete the following document(s):\r\r%s";

// Reads only the paths, so it may still run after the documents behind the pointers are closed.
std::u16string JoinLines(const std::vector<std::pair<fs::path, TDoc*>>& files) {
  std::u16string text;
  for (const auto& [path, doc] : files) {
    if (!text.empty()) text += u'\r';
    text += path.u16string();
  }
  return text;
}

}  // namespace

bool CloseDocuments(const std::vector<TDoc*>& documents, bool keepTarget) {
  TFileCommandHooks& hooks = FileCommandHooks();
  // The copy keeps both loops steady should closing a document change the caller's list.
  const std::vector<TDoc*> copy = documents;
  TDoc* kept = keepTarget ? CommandTargetDoc() : nullptr;
  for (TDoc* doc : copy) {
    if (doc != kept && !hooks.QueryCloseDocument(*doc)) return false;
  }
  for (TDoc* doc : copy | std::views::reverse) {
    if (doc != kept) hooks.CloseDocument(*doc);
  }
  ShellServices().FireEvent(kEventCloseDocument);
  ShellServices().InvalidateUserInterface();
  return true;
}

void CloseAndDeleteDocuments(const std::vector<TDoc*>& documents) {
  std::vector<std::pair<fs::path, TDoc*>> files;
  for (TDoc* doc : documents) files.emplace_back(doc->fileName, doc);
  if (files.empty()) return;
  std::ranges::sort(files, [](const auto& a, const auto& b) { return a.first < b.first; });
  if (ShowMessageBoxFmtW(kAskCloseAndDelete, JoinLines(files), TMessageKind::Confirmation, kMbYes | kMbNo) !=
      kResultYes) {
    return;
  }
  TFileCommandHooks& hooks = FileCommandHooks();
  // From the last entry down, so that erasing entry i shifts only entries already handled.
  for (size_t i = files.size(); i-- > 0;) {
    const fs::path path = files[i].first;
    hooks.CloseDocument(*files[i].second);
    (void)platform::MoveToTrash(path);
    std::error_code error;
    // symlink_status looks at the link itself, so a link left behind counts as undeleted even when
    // its target is gone.
    if (fs::exists(fs::symlink_status(path, error))) continue;
    if (TFileList* recent = hooks.RecentList(TRecentList::Documents); recent && recent->Remove(path)) {
      ProgramStateFlags |= kStateRebuildRecentDocuments;
    }
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!files.empty()) ShowWarningFmtW(kCannotDelete, JoinLines(files));
}
