#pragma once
// Chooses the program's one settings store at start-up: the null store, an ini file, or the
// registry settings of an old installation.

#include <filesystem>
#include <memory>

#include "base/SettingsStorage.h"

// The root path of the old registry settings, also used by ini files converted from them.
constexpr const char* kSettingsRootPath = "\\Software\\Corvanta Word Zozavadiz\\";

struct TStorageChoice {
  bool nullStore = false;              // the switch "dls"
  std::filesystem::path settingsFile;  // the switch "sfn"; empty when not given
};

// The null store with "dls"; else the file named by "sfn" (an error when it does not exist)
// or "Corvanta.ini" in the user folder, read as an old-style file; without a file, in portable
// mode the null store, else the old registry settings when they have the key "Edit", else the
// null store.
std::unique_ptr<TSettingsStorage> OpenStorage(const TStorageChoice& choice);
