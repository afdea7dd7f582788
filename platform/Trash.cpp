/*
 * Puts a file or folder in the trash by renaming it, beside a record of its old path and the time.
 * MoveToTrash writes the record first to claim a name, then renames, and removes the record again
 * if the rename fails. Nothing is copied, so an entry that rename cannot move, as across file
 * systems, stays in place.
 */
#include "platform/Trash.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/KnownFolders.h"
#include "platform/PrivateFiles.h"

namespace platform {
namespace {

// Percent-encodes a path as the trash info file wants it.
std::string EncodePath(const std::string& path) {
  std::string out;
  // Works byte by byte, so a space becomes %20 and a two-byte UTF-8 character two escapes. The
  // unsigned type keeps bytes above 127 valid for isalnum and two digits long in hex.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

bool WriteInfo(const std::filesystem::path& info, const std::string& content) {
  // O_EXCL makes the call fail with EEXIST when the name is taken; MoveToTrash reads that from
  // errno and tries the next name.
  const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ::close(fd);
  // A partly written record is removed, so that it does not hold the name.
  if (!ok) ::unlink(info.c_str());
  return ok;
}

}  // namespace

bool MoveToTrash(const std::filesystem::path& path) {
  std::error_code error;
  // The record has to name a place that does not depend on the working folder.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error || !EntryExists(absolute)) return false;
  const std::filesystem::path trash = KnownFolderPath(TKnownFolder::UserAppData) / "Trash";
  if (!EnsurePrivateFolder(trash) || !EnsurePrivateFolder(trash / "files") || !EnsurePrivateFolder(trash / "info")) {
    return false;
  }
  const std::string content = "[Trash Info]\nPath=" + EncodePath(absolute.string()) +
                              "\nDeletionDate=" + DeletionDate() + "\n";
  // The info file is made first and exclusively: it reserves the name in the trash.
  const std::string stem = absolute.filename().string();
  // The names tried for "a.txt" are "a.txt", "a.txt.2", "a.txt.3" and so on up to 9999.
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? stem : stem + "." + std::to_string(n);
    const std::filesystem::path info = trash / "info" / (name + ".trashinfo");
    if (!WriteInfo(info, content)) {
      if (errno == EEXIST) continue;
      return false;
    }
    const std::filesystem::path target = trash / "files" / name;
    // The target is checked first because rename would silently replace an existing file.
    if (!EntryExists(target) && ::rename(absolute.c_str(), target.c_str()) == 0) return true;
    // Saved at once, since unlink may change errno.
    const int renameError = errno;
    ::unlink(info.c_str());
    if (renameError == EEXIST || renameError == ENOTEMPTY || EntryExists(target)) continue;
    return false;
  }
  return false;
}

}  // namespace platform
