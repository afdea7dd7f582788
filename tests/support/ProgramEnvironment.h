#pragma once
// The environment for running the real program in a test: every per-user folder (HOME, TMPDIR,
// XDG folders) inside a folder of the test's own, so a run never touches the user's files.

#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TestSupport.h"

namespace testsupport {

// The runtime folder holds the program's channel sockets, whose whole path must fit in a socket
// address (108 bytes): below a test's deep folder the channel is never opened and a second start
// finds no running copy. So it lies right in this process's temporary folder, one per root.
inline std::filesystem::path ProgramRuntimeFolder(const std::filesystem::path& root) {
  char name[32];
  std::snprintf(name, sizeof name, "run-%zx", std::hash<std::string>{}(root.lexically_normal().string()));
  return TempDir() / name;
}

inline QProcessEnvironment IsolatedProgramEnvironment(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const std::pair<const char*, fs::path> folders[] = {
      {"HOME", root / "home"},
      {"XDG_RUNTIME_DIR", ProgramRuntimeFolder(root)},
      {"TMPDIR", root / "tmp"},
      {"XDG_CONFIG_HOME", root / "config"},
      {"XDG_DATA_HOME", root / "data"},
      {"XDG_CACHE_HOME", root / "cache"},
  };
  for (const auto& [variable, folder] : folders) {
    fs::create_directories(folder);
    environment.insert(QString::fromUtf8(variable), QString::fromStdString(folder.string()));
  }
  fs::permissions(ProgramRuntimeFolder(root), fs::perms::owner_all);
  return environment;
}

}  // namespace testsupport
