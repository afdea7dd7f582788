#pragma once
// What follows the copying of a new copy: for a non-portable copy its install log, shortcuts,
// uninstall entry and settings, as the installer leaves them; then the message that says where
// the copy went, or which steps failed.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/InstallCopyModel.h"

struct TInstallFinishServices {
  // Writes the current settings into the file with paths not abbreviated; false when it failed.
  std::function<bool(const std::filesystem::path& file)> writeSettings;
  // Opens the folder in the file manager.
  std::function<void(const std::filesystem::path& folder)> openFolder;
  // Whether the program runs as root, so that it may install for every user.
  std::function<bool()> isAdministrator;
};

// The log, both shortcuts, the uninstall entry and "Corvanta.ini" in the new user folder; the
// failures, each named (empty when all went well).
std::vector<std::string> FinishNonPortableCopy(const std::filesystem::path& destination,
                                               const std::filesystem::path& newUserFolder,
                                               const TInstallFinishServices& services);

// Shows how the installation ended: success, or the failures including the files the user
// chose to leave out; a portable copy's folder is then opened.
void ReportInstallation(TInstallDirection direction, const std::filesystem::path& destination,
                        const std::vector<std::string>& failures, const TInstallFinishServices& services);
