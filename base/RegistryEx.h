#pragma once
// Settings in the user's registry store: read to take over the settings of old installations.

#include <memory>

#include "base/SettingsStorage.h"
#include "platform/RegistryFile.h"

class TRegistryEx : public TSettingsStorage {
 public:
  TRegistryEx();
  // Writes what was changed.
  ~TRegistryEx() override;

  bool SectionExists(std::string_view name) override;
  void OpenSection(std::string_view name) override;
  bool ReadBool(std::string_view name, bool def) override;
  // Every stored value is clamped, a stored default too.
  int32_t ReadIntegerInRange(std::string_view name, int32_t minimum, int32_t maximum, int32_t def) override;
  std::string ReadString(std::string_view name, std::string_view def) override;
  void WriteBool(std::string_view name, bool value) override;
  void WriteInteger(std::string_view name, int32_t value) override;
  void WriteString(std::string_view name, std::string_view value) override;

 private:
  platform::TRegistryFile m_registry;
  std::string m_currentKey;
  bool m_changed = false;
};
