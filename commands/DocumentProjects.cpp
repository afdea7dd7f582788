/*
 * Runs the document-project commands on top of the file command hooks, which hold the path of the
 * open project and the list of open documents. Dialogs and questions come before any change, so a
 * cancelled command leaves the open project as it was. Closing goes through CloseProject,
 * whichever command asks for it, and its success shows in the hooks no longer having a project
 * path.
 */
#include "commands/DocumentProjects.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ranges>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/FileCommandHooks.h"
#include "commands/FileCommands.h"
#include "document/model/Document.h"
#include "formats/SavingCommands.h"
#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAskCloseProject = "Would you like to close the active document project \"%s\"?";
constexpr const char* kAskSaveProject = "Would you like to save the active document project \"%s\" before closing?";
constexpr const char* kNewProjectName = "New project.cdpr";

std::u16string ProjectName(const fs::path& path) { return path.stem().u16string(); }

// The project save dialog; none when cancelled.
std::optional<fs::path> AskProjectPath(const fs::path& proposed) {
  const TFileDialogText dialog = FileCommandHooks().FileDialog(TFileDialogKind::SaveProject);
  platform::TSaveFileRequest request;
  request.title = dialog.title;
  request.proposed = proposed;
  request.types = SaveFileTypes(dialog.filter);
  const auto choice = platform::AskSaveFileName(request);
  if (!choice) return std::nullopt;
  return choice->path;
}

// Proposes the open project's folder. Without one the folder is empty and the proposal is the bare
// file name.
fs::path ProposedProjectPath() {
  const std::optional<fs::path> open = FileCommandHooks().OpenProjectPath();
  const fs::path folder = open ? open->parent_path() : fs::path();
  return folder / kNewProjectName;
}

// Saves the open documents that need it; false at the first failure.
bool SaveProjectDocuments() {
  for (TDoc* doc : FileCommandHooks().OpenDocuments()) {
    // Skips documents that are neither modified nor new. The project file is written after the
    // loop, so a failed or cancelled save leaves it untouched.
    if (doc->fileSettings.isZoridaVuro || !(doc->IsModified() || doc->saveState.isNew)) continue;
    if (Save(*doc) != TSaveResult::Saved) return false;
  }
  return FileCommandHooks().WriteProjectFile();
}

// False when the user cancelled or the project could not be saved: it stays open then.
bool CloseProject(bool closeDocuments) {
  TFileCommandHooks& hooks = FileCommandHooks();
  const std::optional<fs::path> project = hooks.OpenProjectPath();
  if (!project) return true;
  const int answer = ShowMessageBoxFmtW(kAskSaveProject, ProjectName(*project), TMessageKind::Confirmation,
                                        kMbYes | kMbNo | kMbCancel);
  // An answer other than Yes or No counts as Cancel.
  if (answer != kResultYes && answer != kResultNo) return false;
  if (answer == kResultYes && (!SaveAllDocuments() || !hooks.WriteProjectFile())) return false;
  // Cleared before the documents close, so that OfferToCloseProject, if called once the last one
  // is gone, finds no project and asks nothing.
  hooks.SetOpenProject(std::nullopt);
  if (closeDocuments) {
    // A copy of the list, so closing documents can't disturb the loop, which runs from the last to
    // the first.
    const std::vector<TDoc*> documents = hooks.OpenDocuments();
    for (TDoc* doc : documents | std::views::reverse) {
      if (!doc->fileSettings.isZoridaVuro) hooks.CloseDocument(*doc);
    }
  }
  hooks.UpdateCaption();
  return true;
}

}  // namespace

void ExecuteProjectCommand(int32_t id) {
  TFileCommandHooks& hooks = FileCommandHooks();
  switch (id) {
    case kCommandNewProject: {
      const std::optional<fs::path> path = AskProjectPath(ProposedProjectPath());
      if (!path) return;
      (void)CloseProject(true);
      // CloseProject's result is dropped; a path still set here means that it was cancelled or a
      // save failed.
      if (hooks.OpenProjectPath()) return;  // the user kept the old one
      hooks.SetOpenProject(*path);
      hooks.UpdateCaption();
      return;
    }
    case kCommandOpenProject: {
      const TFileDialogText dialog = hooks.FileDialog(TFileDialogKind::OpenProject);
      platform::TOpenFileRequest request;
      request.title = dialog.title;
      request.types = OpenFileTypes(dialog.filter);
      const auto choice = platform::AskOpenFileNames(request);
      if (!choice) return;
      (void)hooks.OpenPath(choice->paths.front());
      return;
    }
    case kCommandSaveProject:
      (void)SaveProjectDocuments();
      return;
    case kCommandSaveProjectAs: {
      const std::optional<fs::path> current = hooks.OpenProjectPath();
      if (!current) return;
      const std::optional<fs::path> path = AskProjectPath(*current);
      if (!path) return;
      // Lowers ASCII letters alone, which also keeps tolower within its valid range. "Plan.cdpr"
      // and "PLAN.CDPR" count as the same file, and then nothing is saved; names differing in the
      // case of an accented letter count as different.
      auto lower = [](std::u16string text) {
        std::ranges::transform(text, text.begin(), [](char16_t c) {
          return c < 128 ? static_cast<char16_t>(std::tolower(c)) : c;
        });
        return text;
      };
      if (lower(path->u16string()) == lower(current->u16string())) return;
      // Set before saving, because WriteProjectFile takes no path and works on the open project.
      hooks.SetOpenProject(*path);
      (void)SaveProjectDocuments();
      hooks.UpdateCaption();
      return;
    }
    case kCommandCloseProject:
    case kCommandCloseProjectKeepDocuments:
      (void)CloseProject(id == kCommandCloseProject);
      return;
    default:
      return;
  }
}

void SaveSelectionAsProject(const std::vector<TDoc*>& documents) {
  const std::optional<fs::path> path = AskProjectPath(ProposedProjectPath());
  if (!path) return;
  for (TDoc* doc : documents) {
    // A new document has no file the project could refer to, so it must be saved first. Changes in
    // documents that already have a file are not saved here. The first save that fails ends the
    // command with no project file written.
    if (doc->saveState.isNew && Save(*doc) != TSaveResult::Saved) return;
  }
  (void)FileCommandHooks().WriteProjectFileOf(*path, documents);
}

void OfferToCloseProject() {
  TFileCommandHooks& hooks = FileCommandHooks();
  const std::optional<fs::path> project = hooks.OpenProjectPath();
  // Asks nothing while a document is still open.
  if (!project || !hooks.OpenDocuments().empty()) return;
  if (ShowMessageBoxFmtW(kAskCloseProject, ProjectName(*project), TMessageKind::Confirmation, kMbYes | kMbNo) ==
      kResultYes) {
    // Yes leads on to the close command, whose own question about saving can still be cancelled,
    // and the project then stays open.
    CommandManager().Execute(kCommandCloseProject);
  }
}
