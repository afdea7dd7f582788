/*
 * Maps the settings interface to registry values of the current user. OpenSection sets the key
 * that later reads and writes use, so it has to come before them. Writes mark the object as
 * changed, and only then does the destructor save.
 */
#include "base/RegistryEx.h"

#include <charconv>

TRegistryEx::TRegistryEx() : m_registry(platform::TRegistryHive::CurrentUser) {}

TRegistryEx::~TRegistryEx() {
  if (m_changed) (void)m_registry.Save();
}

bool TRegistryEx::SectionExists(std::string_view name) { return m_registry.KeyExists(Path + std::string(name)); }

void TRegistryEx::OpenSection(std::string_view name) {
  m_currentKey = Path + std::string(name);
  m_registry.CreateKey(m_currentKey);  // an empty key reaches the file only with a value
}

bool TRegistryEx::ReadBool(std::string_view name, bool def) {
  const auto value = m_registry.ReadValue(m_currentKey, name);
  if (!value) return def;
  if (value->type == platform::TRegValueType::DWord) return value->dword != 0;
  // Text other than "0" and the empty text is true, so "false" reads as true.
  return !value->text.empty() && value->text != "0";
}

int32_t TRegistryEx::ReadIntegerInRange(std::string_view name, int32_t minimum, int32_t maximum, int32_t def) {
  const auto value = m_registry.ReadValue(m_currentKey, name);
  if (!value) return def;
  // Undoes the cast in WriteInteger: 0xFFFFFFFF becomes -1 again, and is then clamped.
  int32_t number = static_cast<int32_t>(value->dword);
  if (value->type == platform::TRegValueType::String) {
    // A text value is read as the decimal number it holds.
    const auto [end, error] = std::from_chars(value->text.data(), value->text.data() + value->text.size(), number);
    // The whole text must be a number that fits: "12px" gives the default, which is returned
    // without clamping.
    if (error != std::errc() || end != value->text.data() + value->text.size()) return def;
  }
  return number < minimum ? minimum : number > maximum ? maximum : number;
}

std::string TRegistryEx::ReadString(std::string_view name, std::string_view def) {
  const auto value = m_registry.ReadValue(m_currentKey, name);
  if (!value) return std::string(def);
  // The number is taken as unsigned, so a written -1 reads as "4294967295".
  if (value->type == platform::TRegValueType::DWord) return std::to_string(value->dword);
  return value->text;
}

void TRegistryEx::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistryEx::WriteInteger(std::string_view name, int32_t value) {
  m_registry.WriteDWord(m_currentKey, name, static_cast<uint32_t>(value));
  m_changed = true;
}

void TRegistryEx::WriteString(std::string_view name, std::string_view value) {
  m_registry.WriteString(m_currentKey, name, value);
  m_changed = true;
}
