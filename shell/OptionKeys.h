#pragma once
// The stored form of the options: every key of the sections the options holder owns, with its
// kind, default, range and the rules applied after reading, read into the option records and
// written back (only values that differ from their defaults, and the keys written always).

#include <cstdint>
#include <vector>

#include "base/SettingsStorage.h"
#include "platform/Screen.h"

class TOptionsHolder;

// The sections in loading order; the old layout (settings version 40200003 or less) is read
// where it differs.
void ReadOptionSections(TSettingsStorage& store, TOptionsHolder& holder);
// The sections in saving order, the current layout.
void WriteOptionSections(TSettingsStorage& store, TOptionsHolder& holder);
// True for a section (below the store's root) that ReadOptionSections and WriteOptionSections own.
bool IsOwnOptionSection(std::string_view section);

// The main window's place: the stored one unless, shrunk by 100 pixels on every side, it meets
// no monitor; then the default place on the screen.
platform::TScreenRect PlaceMainWindow(const platform::TScreenRect& stored, const platform::TScreenRect& screen,
                                      const std::vector<platform::TScreenRect>& monitors);
// The last version whose settings keep their first general keys in "Internal".
constexpr int32_t kLastOldLayoutVersion = 40200003;
