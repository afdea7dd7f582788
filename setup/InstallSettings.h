#pragma once
// The choices of the last installation ("Install" key of the current user) and the uninstall
// entry that names the product, its version and how to remove it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct TInstallSettings {
  std::string mainDir;                // empty when absent
  uint32_t components = 0x7FFFFFFF;   // bit n: optional component n chosen
  bool installToAll = true;
  bool desktopShortcut = true;
  bool launch = true;
};

// The settings of the last installation; the defaults when the key is missing.
TInstallSettings ReadInstallSettings();

// Writes the install settings (current user) and the uninstall entry (the machine's for an
// installation for every user, else the user's); false when either could not be saved.
[[nodiscard]] bool WriteInstallRegistry(const TInstallSettings& settings, const std::filesystem::path& target,
                                        bool allUsersEntry);
