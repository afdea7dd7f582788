/*
 * Keeps the choices of an installation in the registry so that the next run can start from them,
 * and registers the product for removal. Reading replaces a missing or mistyped value by its
 * default, one value at a time. Writing fills the user's hive and, if asked, the machine's in
 * memory; Save then stores each.
 */
#include "setup/InstallSettings.h"

#include "platform/RegistryFile.h"
#include "setup/SetupTexts.h"

namespace fs = std::filesystem;
using platform::TRegistryFile;
using platform::TRegistryHive;
using platform::TRegValueType;

namespace {

std::optional<uint32_t> ReadDWord(const TRegistryFile& registry, std::string_view name) {
  const auto value = registry.ReadValue(kInstallKey, name);
  // A value of another type counts as missing.
  if (!value || value->type != TRegValueType::DWord) return std::nullopt;
  return value->dword;
}

}  // namespace

TInstallSettings ReadInstallSettings() {
  TInstallSettings settings;
  const TRegistryFile registry(TRegistryHive::CurrentUser);
  if (!registry.KeyExists(kInstallKey)) return settings;
  if (const auto dir = registry.ReadValue(kInstallKey, "MAINDIR"); dir && dir->type == TRegValueType::String) {
    settings.mainDir = dir->text;
  }
  settings.components = ReadDWord(registry, "COMPS (4.3.5)").value_or(settings.components);
  settings.installToAll = ReadDWord(registry, "INSTALLTOALL").value_or(1) != 0;
  settings.desktopShortcut = ReadDWord(registry, "DSKSHORTCUT").value_or(1) != 0;
  settings.launch = ReadDWord(registry, "LAUNCH").value_or(1) != 0;
  return settings;
}

bool WriteInstallRegistry(const TInstallSettings& settings, const fs::path& target, bool allUsersEntry) {
  TRegistryFile user(TRegistryHive::CurrentUser);
  user.WriteString(kInstallKey, "MAINDIR", settings.mainDir);
  // The required component is never stored as chosen.
  user.WriteDWord(kInstallKey, "COMPS (4.3.5)", settings.components & ~1u);
  user.WriteDWord(kInstallKey, "INSTALLTOALL", settings.installToAll ? 1 : 0);
  user.WriteDWord(kInstallKey, "DSKSHORTCUT", settings.desktopShortcut ? 1 : 0);
  user.WriteDWord(kInstallKey, "LAUNCH", settings.launch ? 1 : 0);

  const fs::path program = target / kProgramFile;
  std::error_code error;
  const uintmax_t programSize = fs::file_size(program, error);
  std::optional<TRegistryFile> machine;
  if (allUsersEntry) machine.emplace(TRegistryHive::LocalMachine);
  // Without a machine entry this refers to the user's hive, so one Save covers both keys.
  TRegistryFile& entry = machine ? *machine : user;
  entry.WriteString(kUninstallKey, "DisplayIcon", program.string());
  entry.WriteString(kUninstallKey, "DisplayName", kProductName);
  entry.WriteString(kUninstallKey, "DisplayVersion", kProductVersion);
  // In units of 1024 bytes, for the program file alone; 0 if its size cannot be read.
  entry.WriteDWord(kUninstallKey, "EstimatedSize", error ? 0 : static_cast<uint32_t>(programSize / 1024));
  entry.WriteString(kUninstallKey, "Publisher", kPublisher);
  entry.WriteString(kUninstallKey, "UninstallString", "\"" + program.string() + "\" -ui");
  // Saved before the test below, so a failure here does not keep the machine's entry from being
  // saved.
  const bool userSaved = user.Save();
  return (!machine || machine->Save()) && userSaved;
}
