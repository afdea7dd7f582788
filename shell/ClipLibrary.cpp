/*
 * Reads a folder tree from disk into TClipLibFolder objects, compares it with the tree held so
 * far, and searches it by the start of a name. Each rescan first builds a whole fresh tree;
 * Compare then decides whether the old folder objects stay and take the new clip lists, or the new
 * tree replaces them. Pointers to folders therefore survive a rescan that returns None or Clips,
 * but dangle after one that replaced the tree and returned Structure. The program shares one
 * library, made by the first call of ClipLibrary.
 */
#include "shell/ClipLibrary.h"

#include <QString>

#include <algorithm>
#include <system_error>

#include "base/Folders.h"
#include "formats/SavingCommands.h"
#include "shell/InlinePreviewCache.h"

namespace fs = std::filesystem;

namespace {

QString AsQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

bool NameLess(const std::string& a, const std::string& b) {
  return AsQString(a).compare(AsQString(b), Qt::CaseInsensitive) < 0;
}

bool NamesEqualIgnoringCase(const std::string& a, const std::string& b) {
  return AsQString(a).compare(AsQString(b), Qt::CaseInsensitive) == 0;
}

bool IsHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// Level of the differences between a new folder and its old counterpart.
TClipChange Compare(const TClipLibFolder& fresh, const TClipLibFolder& old) {
  if (!NamesEqualIgnoringCase(fresh.Name(), old.Name()) || fresh.Subfolders().size() != old.Subfolders().size())
    return TClipChange::Structure;
  TClipChange level = TClipChange::None;
  // Subfolders are paired by their place in the sorted lists. A Clips result does not end the
  // loop, because a later pair may still turn out as Structure, which outranks it.
  for (size_t i = 0; i < fresh.Subfolders().size(); ++i) {
    const TClipChange sub = Compare(*fresh.Subfolders()[i], *old.Subfolders()[i]);
    if (sub == TClipChange::Structure) return sub;
    level = std::max(level, sub);
  }
  const std::vector<TClipEntry>& a = fresh.Clips();
  const std::vector<TClipEntry>& b = old.Clips();
  if (a.size() != b.size()) return TClipChange::Clips;
  // Clip names are compared exactly, unlike folder names, so a file renamed from a.png to A.png
  // counts as changed, as does one saved again under its old name.
  for (size_t i = a.size(); i-- > 0;)
    if (a[i].name != b[i].name || a[i].changed != b[i].changed) return TClipChange::Clips;
  return level;
}

// The structures are equal: the old folders take the new clip lists.
void MoveClipLists(TClipLibFolder& fresh, TClipLibFolder& old) {
  // Indexing old by the count of fresh relies on Compare having found equal subfolder counts at
  // each level; call this only after it returned Clips.
  old.EditClips() = std::move(fresh.EditClips());
  for (size_t i = 0; i < fresh.Subfolders().size(); ++i) MoveClipLists(*fresh.Subfolders()[i], *old.Subfolders()[i]);
}

void SearchFolder(const TClipLibFolder& folder, const QString& start, TClipSearchMode mode,
                  std::vector<TClipSearchHit>& hits) {
  if (mode == TClipSearchMode::Folders) {
    if (AsQString(folder.Name()).startsWith(start, Qt::CaseInsensitive))
      hits.push_back({folder.Path(), true, folder.Role()});
  } else {
    for (size_t i = folder.Clips().size(); i-- > 0;) {
      const std::string stem = fs::path(folder.Clips()[i].name).stem().string();
      if (AsQString(stem).startsWith(start, Qt::CaseInsensitive))
        hits.push_back({folder.ClipPath(i), false, folder.Role()});
    }
  }
  if (mode == TClipSearchMode::CurrentFolder) return;
  for (const auto& sub : folder.Subfolders()) SearchFolder(*sub, start, mode, hits);
}

std::unique_ptr<TClipLibrary>& ProgramLibrary() {
  static std::unique_ptr<TClipLibrary> library;
  return library;
}

}  // namespace

void TClipLibFolder::Scan(const fs::path& path) {
  m_subfolders.clear();
  m_clips.clear();
  std::error_code error;
  if (!m_parent) fs::create_directories(path / "Images", error);
  m_path = ExcludeTrailingBackslash(path);
  m_name = m_path.filename().string();
  for (fs::directory_iterator it(m_path, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    if (IsHidden(entry.path())) continue;
    std::error_code statusError;
    // The status of the link itself: a link to a folder is thus no directory here and, followed by
    // is_regular_file below, no file either, so it is skipped. A link to a file still becomes a
    // clip.
    const fs::file_status own = entry.symlink_status(statusError);
    if (statusError) continue;
    if (fs::is_directory(own)) {
      auto sub = std::make_unique<TClipLibFolder>(this);
      sub->Scan(entry.path());
      m_subfolders.push_back(std::move(sub));
    } else if (entry.is_regular_file(statusError)) {
      const fs::file_time_type changed = entry.last_write_time(statusError);
      if (!statusError) m_clips.push_back({entry.path().filename().string(), changed});
    }
  }
  // Directory order is unspecified; without sorting, Compare would pair the wrong entries and
  // report changes where there are none.
  std::sort(m_clips.begin(), m_clips.end(), [](const TClipEntry& a, const TClipEntry& b) { return NameLess(a.name, b.name); });
  std::sort(m_subfolders.begin(), m_subfolders.end(),
            [](const auto& a, const auto& b) { return NameLess(a->Name(), b->Name()); });
}

TClipLibFolder* TClipLibFolder::FindByPath(const fs::path& path) {
  const std::string wanted = ExcludeTrailingBackslash(path).string();
  for (auto it = m_subfolders.rbegin(); it != m_subfolders.rend(); ++it)
    if (TClipLibFolder* found = (*it)->FindByPath(path)) return found;
  return NamesEqualIgnoringCase(m_path.string(), wanted) ? this : nullptr;
}

TClipFolderRole TClipLibFolder::Role() const {
  if (!m_parent) return TClipFolderRole::None;
  // Climbs until the parent is the root: from Images/Bullets/Round over Bullets to Images. The
  // null check above keeps the first m_parent->m_parent valid.
  const TClipLibFolder* top = this;
  while (top->m_parent->m_parent) top = top->m_parent;
  for (const auto& [name, role] : {std::pair{"Images", TClipFolderRole::Images}, std::pair{"Symbols", TClipFolderRole::Symbols},
                                   std::pair{"Tables", TClipFolderRole::Tables}})
    if (NamesEqualIgnoringCase(top->m_name, name)) return role;
  return TClipFolderRole::None;
}

TClipChange TClipLibrary::Rescan() {
  auto fresh = std::make_unique<TClipLibFolder>(nullptr);
  fresh->Scan(m_rootPath);
  if (!m_root) {
    m_root = std::move(fresh);
    return TClipChange::Structure;
  }
  const TClipChange level = Compare(*fresh, *m_root);
  if (level == TClipChange::Clips) MoveClipLists(*fresh, *m_root);
  else if (level == TClipChange::Structure) m_root = std::move(fresh);
  // Flushed only after m_root holds the new lists, so the cache is given the tree as it is now.
  if (level != TClipChange::None) InlinePreviewCache().Flush(*m_root);
  return level;
}

std::vector<TClipSearchHit> TClipLibrary::Search(std::u16string_view start, TClipSearchMode mode,
                                                 const TClipLibFolder* currentFolder) const {
  std::vector<TClipSearchHit> hits;
  const TClipLibFolder* from = mode == TClipSearchMode::CurrentFolder ? currentFolder : m_root.get();
  if (from) SearchFolder(*from, QString::fromStdU16String(std::u16string(start)), mode, hits);
  return hits;
}

TClipLibrary& ClipLibrary() {
  std::unique_ptr<TClipLibrary>& library = ProgramLibrary();
  // The folder setting is read only while there is no library yet; changing it later does not move
  // an existing one.
  if (!library) {
    fs::path root = SavingOptions().clipLibraryFolder;
    if (root.empty()) root = GetProgramFolder(TProgramFolderKind::User) / "Vavi Dodezoz";
    library = std::make_unique<TClipLibrary>(ExcludeTrailingBackslash(root));
  }
  return *library;
}

bool ClipLibraryExists() { return ProgramLibrary() != nullptr; }
