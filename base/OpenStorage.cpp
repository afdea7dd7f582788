/*
 * Tries the possible settings sources in a fixed order and hands the caller ownership of the first
 * that fits. A plain TSettingsStorage serves as the null store, so each path returns an object and
 * not a null pointer.
 */
#include "base/OpenStorage.h"

#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/RegistryEx.h"

std::unique_ptr<TSettingsStorage> OpenStorage(const TStorageChoice& choice) {
  if (choice.nullStore) return std::make_unique<TSettingsStorage>();
  std::filesystem::path file;
  // With an error code the file checks do not throw; a check that fails counts as a missing file.
  std::error_code error;
  if (!choice.settingsFile.empty()) {
    file = std::filesystem::absolute(choice.settingsFile, error);
    if (!std::filesystem::exists(file, error)) {
      // The named file is written at exit; until then every option has its default.
      ShowErrorFmtW(kMsgCannotOpenFile, file.u16string());
      return std::make_unique<TSettingsStorage>();
    }
  } else {
    file = GetProgramFolder(TProgramFolderKind::User) / kSettingsFileName;
  }
  if (std::filesystem::exists(file, error)) {
    auto ini = std::make_unique<TIniFile>(file, TIniFileMode::Read, TIniFileBytes::AsStored);
    // The prefix is set only when a section carrying it is found; other ini files keep their
    // default path.
    if (ini->SectionExists(std::string(kSettingsRootPath) + "Internal")) ini->Path = kSettingsRootPath;
    return ini;
  }
  if (PortableMode) return std::make_unique<TSettingsStorage>();
  auto registry = std::make_unique<TRegistryEx>();
  registry->Path = kSettingsRootPath;
  if (registry->SectionExists("Edit")) return registry;
  return std::make_unique<TSettingsStorage>();
}
