#pragma once
// The environment for running the real program in a test: every per-user folder (HOME, TMPDIR,
// XDG folders) inside a folder of the test's own, so a run never touches the user's files.

#include <QProcessEnvironment>
#include <QString>
#include <filesystem>

namespace testsupport {

inline QProcessEnvironment IsolatedProgramEnvironment(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const std::pair<const char*, const char*> folders[] = {
      {"HOME", "home"},          {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"},
      {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
  };
  for (const auto& [variable, name] : folders) {
    fs::create_directories(root / name);
    environment.insert(QString::fromUtf8(variable), QString::fromStdString((root / name).string()));
  }
  fs::permissions(root / "run", fs::perms::owner_all);
  return environment;
}

}  // namespace testsupport
