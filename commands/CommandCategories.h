#pragma once
// The 32 command categories: display name, the band id toolbar layouts store, and the default
// commands of the toolbar of the same name. A command belongs to the first category, in index
// order, whose list holds it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int kCommandCategoryCount = 32;
constexpr uint8_t kNoCategory = 255;

struct TCommandCategory {
  uint8_t bandId;
  std::string_view name;  // a '\r' marks the line break of the two-line toolbar label
  std::span<const int32_t> commands;
};

std::span<const TCommandCategory> CommandCategories();
// The category index of the command, kNoCategory when none holds it.
uint8_t CategoryOfCommand(int32_t id);
// The category name as hints show it (line break as a space).
std::string CategoryDisplayName(uint8_t index);
// The category index of a band id, kNoCategory when none has it.
uint8_t CategoryIndexOfBandId(int32_t bandId);

// A list item: text and the command it names.
using TCommandListItem = std::pair<std::string, int32_t>;
// Adds, for every category whose bit is set in the mask (bit n for category n) and every command of
// its list in order, the command's hint (empty when unknown) unless the command is listed already.
void AddCategoryCommands(std::vector<TCommandListItem>& list, uint32_t mask);
