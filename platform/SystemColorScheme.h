#pragma once
// The desktop's light or dark preference, from the freedesktop appearance setting
// ("org.freedesktop.appearance" "color-scheme" of the settings portal on the session bus).

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

enum class TSystemColorScheme : uint8_t { NoPreference, Light, Dark };

// The setting's value: 1 prefers dark, 2 prefers light, anything else no preference.
TSystemColorScheme ColorSchemeFromAppearanceValue(std::optional<uint32_t> value);
// Asks the settings portal; no preference when there is no session bus or no portal.
TSystemColorScheme SystemColorScheme();
// Calls changed on the main thread whenever the portal reports a change of the setting; does
// nothing without a session bus.
void WatchSystemColorScheme(std::function<void()> changed);

}  // namespace platform
