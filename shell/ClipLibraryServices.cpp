/*
 * Answers the clip commands from the library, taking the current folder from the registered view
 * or, without one, from the folder of the recent clip. SetClipLibraryView holds that view as a
 * plain pointer, so it must be replaced before the view is destroyed. Searches and folder listings
 * go through FreshLibrary, which rescans when no view is registered, and rescans made here are
 * passed on to the view.
 */
#include "shell/ClipLibraryServices.h"

#include <system_error>
#include <utility>

#include "base/ProgramOptions.h"
#include "document/ops/ListGallery.h"
#include "formats/SavingCommands.h"
#include "shell/DocDispatcher.h"

namespace fs = std::filesystem;

namespace {

TClipLibraryView*& ShownView() {
  static TClipLibraryView* view = nullptr;
  return view;
}

std::vector<fs::path> ClipPaths(const TClipLibFolder* folder) {
  std::vector<fs::path> clips;
  if (!folder) return clips;
  for (size_t i = 0; i < folder->Clips().size(); ++i) clips.push_back(folder->ClipPath(i));
  return clips;
}

// The library as the view shows it, or read again when no view keeps it fresh.
TClipLibrary& FreshLibrary() {
  // Worked out before ClipLibrary is called, because that call makes the library and
  // ClipLibraryExists would then be true in any case.
  const bool stale = !ClipLibraryExists() || !ShownView();
  TClipLibrary& library = ClipLibrary();
  if (stale || !library.Root()) {
    const TClipChange change = library.Rescan();
    if (ShownView() && change != TClipChange::None) ShownView()->LibraryChanged(change);
  }
  return library;
}

}  // namespace

TClipLibraryView* SetClipLibraryView(TClipLibraryView* view) { return std::exchange(ShownView(), view); }

fs::path TShellClipLibraryHooks::ChosenClip() const {
  const fs::path& clip = ClipLibraryOptions().recentClip;
  std::error_code error;
  return !clip.empty() && fs::is_regular_file(clip, error) ? clip : fs::path();
}

void TShellClipLibraryHooks::ChooseClip(const fs::path& clip) {
  ClipLibraryOptions().recentClip = clip;
  if (ShownView()) ShownView()->ClipChosen(clip);
}

bool TShellClipLibraryHooks::PanelShowsClips() const {
  return ShownView() && ShownView()->CurrentFolder() && ShownView()->CurrentFolder()->HasClips();
}

TClipLibFolder* TShellClipLibraryHooks::CurrentFolder() const {
  if (ShownView()) return ShownView()->CurrentFolder();
  // ClipLibraryExists is asked first so that a mere question about the current folder does not
  // make the library.
  TClipLibFolder* root = ClipLibraryExists() ? ClipLibrary().Root() : nullptr;
  const fs::path& recent = ClipLibraryOptions().recentClip;
  return root && !recent.empty() ? root->FindByPath(recent.parent_path()) : nullptr;
}

std::vector<fs::path> TShellClipLibraryHooks::FolderClips() const { return ClipPaths(CurrentFolder()); }

void TShellClipLibraryHooks::MarkForRefresh() {
  const TClipChange change = ClipLibrary().Rescan();
  // The view is told at once: after Structure the old folder objects are gone, and a folder
  // pointer it still holds must not be used.
  if (ShownView()) ShownView()->LibraryChanged(change);
}

bool TShellClipLibraryHooks::ActivateOpenClip(const fs::path& clip) {
  TDoc* doc = FindOpenDocument(clip, true);
  if (!doc || !DocDispatcher()) return false;
  DocDispatcher()->ActivateDocument(*doc);
  return true;
}

bool TShellClipLibraryHooks::CloseActiveDocument() {
  TDoc* doc = ActiveDocument();
  if (!doc || !DocDispatcher() || !QueryCloseDocument(*doc)) return false;
  DocDispatcher()->CloseDocument(*doc);
  return true;
}

void TShellClipLibraryHooks::OpenAsDocument(const fs::path& clip) {
  if (DocDispatcher()) DocDispatcher()->OpenDocumentFile(clip, TDocFormat::Detect, 0);
}

std::vector<TClipSearchHit> TShellClipLibraryHooks::SearchClips(std::u16string_view start, TClipSearchMode mode) {
  // Must come before CurrentFolder: the rescan may replace the tree, and a folder pointer taken
  // earlier would dangle.
  const TClipLibrary& library = FreshLibrary();
  return library.Search(start, mode, CurrentFolder());
}

std::vector<TClipSearchHit> TShellClipLibraryHooks::ClipsOfFolder(const fs::path& folder) {
  TClipLibFolder* root = FreshLibrary().Root();
  const TClipLibFolder* found = root ? root->FindByPath(folder) : nullptr;
  std::vector<TClipSearchHit> clips;
  if (!found) return clips;
  for (const fs::path& clip : ClipPaths(found)) clips.push_back({clip, false, found->Role()});
  return clips;
}

void InstallClipLibraryServices() {
  // Static because the callback below uses it long after this function has returned.
  static TShellClipLibraryHooks hooks;
  SetClipLibraryHooks(&hooks);
  SavingHooks().clipLibraryChanged = [] { hooks.MarkForRefresh(); };
  SetBulletPictureFiles([] {
    TClipLibFolder* root = FreshLibrary().Root();
    return ClipPaths(root ? root->FindByPath(ClipLibrary().RootPath() / "Images" / "Bullets") : nullptr);
  });
}
