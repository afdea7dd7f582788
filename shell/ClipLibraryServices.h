#pragma once
// The clip library behind the clip commands and the clip pop-up: the chosen clip ("ClipLib"
// "RecentClip"), the current folder (the panel's, else the chosen clip's), searches, and the
// documents that have clips open.

#include <filesystem>

#include "commands/ClipCommands.h"
#include "shell/ClipLibrary.h"

// What the library's panel offers the services while it is shown.
class TClipLibraryView {
 public:
  virtual ~TClipLibraryView() = default;
  // The folder whose clips the panel lists.
  virtual TClipLibFolder* CurrentFolder() const = 0;
  // The library was read again with that result: the panel refills.
  virtual void LibraryChanged(TClipChange change) = 0;
  // Another clip became the chosen one: the panel selects it.
  virtual void ClipChosen(const std::filesystem::path& clip) = 0;
};

// Registers the shown panel (null: none is shown) and returns the previous one.
TClipLibraryView* SetClipLibraryView(TClipLibraryView* view);

class TShellClipLibraryHooks : public TClipLibraryHooks {
 public:
  std::filesystem::path ChosenClip() const override;
  void ChooseClip(const std::filesystem::path& clip) override;
  bool PanelShowsClips() const override;
  std::vector<std::filesystem::path> FolderClips() const override;
  void MarkForRefresh() override;
  bool ActivateOpenClip(const std::filesystem::path& clip) override;
  bool CloseActiveDocument() override;
  void OpenAsDocument(const std::filesystem::path& clip) override;
  std::vector<TClipSearchHit> SearchClips(std::u16string_view start, TClipSearchMode mode) override;
  std::vector<TClipSearchHit> ClipsOfFolder(const std::filesystem::path& folder) override;

 private:
  // The panel's folder, else the chosen clip's; null when the library holds neither.
  TClipLibFolder* CurrentFolder() const;
};

// Installs the hooks for the clip commands and the library's rescans after saving into it.
void InstallClipLibraryServices();
