#pragma once
// The data compiled into the program: menus ("_MENU"), word lists ("TXT"), pictures ("PNG"),
// documents ("RTF"), id-text tables (hints, help pages) and the default hot keys
// ("HOTKEYTABLE"), the toolbar image strip with its command index ("TOOLBARIMAGECOMMANDS"),
// found by type and name. The readable sources live beside this file and are listed in
// Resources.list.

#include <cstdint>
#include <span>
#include <string_view>

struct TResource {
  std::string_view type;
  std::string_view name;
  std::span<const uint8_t> bytes;
};

// Every resource of the program.
std::span<const TResource> ResourceTable();
// The bytes of a resource (names compare without regard to case); empty when there is none.
std::span<const uint8_t> FindResource(std::string_view type, std::string_view name);
// True when the program has the resource.
bool HasResource(std::string_view type, std::string_view name);
