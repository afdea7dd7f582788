#pragma once
// The Vavi Dodezoz: the user's folder tree of clips (every file below its root is one clip,
// every subfolder a category), read again on request with the level of what changed, and
// searched by the typed start of a name.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/ClipCommands.h"

struct TClipEntry {
  std::string name;  // the file name with its extension
  std::filesystem::file_time_type changed;  // the whole time of the last change
};

class TClipLibFolder {
 public:
  explicit TClipLibFolder(TClipLibFolder* parent) : m_parent(parent) {}
  TClipLibFolder(const TClipLibFolder&) = delete;
  TClipLibFolder& operator=(const TClipLibFolder&) = delete;

  // Reads the folder and its subfolders; the root gains "Images" first. Hidden entries (a name
  // starting with a dot), links to folders (they could loop) and entries that are neither
  // files nor folders are left out; an unreadable folder has no entries.
  void Scan(const std::filesystem::path& path);

  const std::string& Name() const { return m_name; }
  const std::filesystem::path& Path() const { return m_path; }
  TClipLibFolder* Parent() const { return m_parent; }
  // Both lists sorted by name without regard to case.
  const std::vector<std::unique_ptr<TClipLibFolder>>& Subfolders() const { return m_subfolders; }
  const std::vector<TClipEntry>& Clips() const { return m_clips; }
  std::vector<TClipEntry>& EditClips() { return m_clips; }
  bool HasClips() const { return !m_clips.empty(); }
  std::filesystem::path ClipPath(size_t index) const { return m_path / m_clips.at(index).name; }

  // The folder of the tree with that path (letter case ignored), or null.
  TClipLibFolder* FindByPath(const std::filesystem::path& path);
  // The role of the top-level folder it lies in; the root lies in none.
  TClipFolderRole Role() const;

 private:
  std::string m_name;
  std::filesystem::path m_path;
  TClipLibFolder* m_parent;
  std::vector<std::unique_ptr<TClipLibFolder>> m_subfolders;
  std::vector<TClipEntry> m_clips;
};

// What a rescan found changed.
enum class TClipChange : uint8_t {
  None = 0,
  Clips = 1,      // only clip lists: the folder objects stay
  Structure = 2,  // folders came or went: the tree is new
};

class TClipLibrary {
 public:
  explicit TClipLibrary(std::filesystem::path root) : m_rootPath(std::move(root)) {}

  // Reads the tree again. Clips keeps the old folder objects with the new clip lists, so
  // references to folders stay valid; after any change the preview tiles of changed files go.
  TClipChange Rescan();
  // Null before the first rescan.
  TClipLibFolder* Root() const { return m_root.get(); }
  const std::filesystem::path& RootPath() const { return m_rootPath; }

  // Clips: every clip whose name without extension starts with the text, from each folder's
  // last clip to its first; Folders: every folder whose name starts with it; CurrentFolder:
  // the clips of that folder alone. Letter case is ignored; folders are taken in tree order.
  std::vector<TClipSearchHit> Search(std::u16string_view start, TClipSearchMode mode,
                                     const TClipLibFolder* currentFolder) const;

 private:
  std::filesystem::path m_rootPath;
  std::unique_ptr<TClipLibFolder> m_root;
};

// The program's library on the "Vavi Dodezoz" folder of the user folder, made on first use.
TClipLibrary& ClipLibrary();
bool ClipLibraryExists();

