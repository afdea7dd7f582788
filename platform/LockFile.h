#pragma once
// Named locks between the user's processes: a file in the user's runtime folder held with an
// advisory lock. The system drops the lock when its holder exits or dies, so a lock left by a
// crashed process never blocks anyone; the file itself staying behind means nothing.

#include <filesystem>

namespace platform {

// The user's private folder for sockets and locks: $XDG_RUNTIME_DIR when it is this user's own
// private folder, else a private folder below the temporary folder. Empty when neither can be had.
std::filesystem::path RuntimeFolder();

enum class TLockMode { Shared, Exclusive };

class TLockFile {
 public:
  explicit TLockFile(std::filesystem::path path);
  ~TLockFile();
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;

  // Takes the lock without waiting (an exclusive one replaces a shared one this object holds);
  // false when another process holds a conflicting lock or the file cannot be opened.
  [[nodiscard]] bool TryLock(TLockMode mode);
  void Unlock();
  bool Held() const { return m_held; }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
  int m_fd = -1;
  bool m_held = false;
};

}  // namespace platform
