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
  bool saved = user.Save();

  const fs::path program = target / kProgramFile;
  std::error_code error;
  const uintmax_t programSize = fs::file_size(program, error);
  TRegistryFile machine(allUsersEntry ? TRegistryHive::LocalMachine : TRegistryHive::CurrentUser);
  if (!allUsersEntry) machine = user;
  machine.WriteString(kUninstallKey, "DisplayIcon", program.string());
  machine.WriteString(kUninstallKey, "DisplayName", kProductName);
  machine.WriteString(kUninstallKey, "DisplayVersion", kProductVersion);
  machine.WriteDWord(kUninstallKey, "EstimatedSize", error ? 0 : static_cast<uint32_t>(programSize / 1024));
  machine.WriteString(kUninstallKey, "Publisher", kPublisher);
  machine.WriteString(kUninstallKey, "UninstallString", "\"" + program.string() + "\" -ui");
  return machine.Save() && saved;
}
