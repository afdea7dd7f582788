/*
 * Keeps a most-recent-first list of paths, compared without regard to case, and moves it to and
 * from a settings section. Adding a path removes its older entry, inserts it in front and then
 * trims, so the length limit is applied on each addition. The lock stops adding and trimming,
 * while removing entries directly still works.
 */
#include "base/FileList.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Folders.h"
#include "base/ShellServices.h"

namespace {

// Settings up to 4.2.0.3 kept a count and letters as names.
constexpr int32_t kLastLetterLayoutVersion = 40200003;
// Names are 'A' plus the index, so the last of 30 entries is called "^" (65 + 29 = 94), past the
// letters.
constexpr int32_t kMaxOldEntries = 30;

bool SameWithoutCase(const std::filesystem::path& a, const std::filesystem::path& b) {
  return CompareOrdinalW(a.u16string(), b.u16string(), TCaseMode::Ignore) == 0;
}

}  // namespace

void TFileList::Load(std::string_view section, TSettingsStorage& store) {
  m_entries.clear();
  store.OpenSection(section);
  if (SettingsVersion <= kLastLetterLayoutVersion) {
    const int32_t count = store.ReadIntegerInRange("Count", 0, kMaxOldEntries, 0);
    for (int32_t i = 0; i < count; ++i) {
      const std::filesystem::path path = store.ReadPath(std::string(1, static_cast<char>('A' + i)));
      if (!path.empty()) m_entries.push_back(path);
    }
  } else {
    // The first missing number ends the list: with "1", "2" and "4" stored, only two entries are
    // read. The older layout above skips empty entries instead.
    for (int i = 1;; ++i) {
      const std::filesystem::path path = store.ReadPath(std::to_string(i));
      if (path.empty()) break;
      m_entries.push_back(path);
    }
  }
  if (m_kind == TFileListKind::Folders) m_locked = store.ReadBool("Locked", false);
}

void TFileList::Save(std::string_view section, TSettingsStorage& store) const {
  store.OpenSection(section);
  for (size_t i = 0; i < m_entries.size(); ++i) store.WritePath(std::to_string(i + 1), m_entries[i]);
  store.WriteIntegerIfNotZero("Locked", m_locked ? 1 : 0);
}

void TFileList::AddToTop(const std::filesystem::path& path) {
  if (m_locked) return;
  // The new spelling replaces the old one when they differ only in case. The loop must end after
  // the erase, which invalidates the iterator.
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (SameWithoutCase(*it, path)) {
      m_entries.erase(it);
      break;
    }
  }
  m_entries.insert(m_entries.begin(), path);
  Trim(-1);
}

bool TFileList::Remove(const std::filesystem::path& path) {
  const auto found = std::ranges::find_if(m_entries, [&](const auto& entry) { return SameWithoutCase(entry, path); });
  if (found == m_entries.end()) return false;
  m_entries.erase(found);
  return true;
}

bool TFileList::Trim(int length) {
  if (m_locked) return false;
  const size_t before = m_entries.size();
  // Missing entries go before the cut so that they take no places: with a limit of 4 and five
  // entries, one of them missing, the four existing ones all stay.
  if (ShellServices().FlagsDOff() & kFlagsDOffDropMissingRecent) RemoveMissing();
  const int limit = length < 0 ? ShellServices().RecentListLength() : length;
  if (limit >= 0 && m_entries.size() > static_cast<size_t>(limit)) m_entries.resize(static_cast<size_t>(limit));
  return m_entries.size() != before;
}

bool TFileList::RemoveMissing() {
  bool removed = false;
  // Running backwards keeps the indexes still to be visited valid after an erase, and an empty
  // list ends at once.
  for (size_t i = m_entries.size(); i-- > 0;) {
    std::error_code error;
    const std::filesystem::path& entry = m_entries[i];
    // A failed query counts as missing instead of throwing. A folder on a removable drive is kept,
    // since the drive may only be unplugged.
    const bool missing = m_kind == TFileListKind::Files
                             ? !std::filesystem::is_regular_file(entry, error)
                             : !std::filesystem::is_directory(entry, error) && !IsRemovableDrive(entry);
    if (missing) {
      m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}
