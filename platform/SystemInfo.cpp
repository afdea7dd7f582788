/*
 * Looks up the effective user's name and the program's own path; a failed lookup gives an empty
 * result.
 */
#include "platform/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string UserName() {
  std::vector<char> buffer(4096);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // A user without an entry yields 0 with found null, so both are tested. The name points into
  // buffer and is copied on return.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return found->pw_name;
}

std::filesystem::path ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace platform
