#pragma once
// Find & Select All (every match of the scope becomes a range of one selection) and Replace All
// (every match replaced, pass by pass, the whole run undone in one step).

#include <cstdint>

class TDoc;
struct TFindReplaceState;

// A selection holds at most this many ranges.
constexpr int32_t kMaxSelectedMatches = 32767;

enum class TAllAction : uint8_t { Select, Replace };
enum class TQuiet : uint8_t { No, Yes };

// Runs the action over the scope. Quiet: no question about going on and no closing message.
// count receives the number of matches selected or replaced. False when Esc cancelled the run.
bool FindOrReplaceAll(TFindReplaceState& state, TDoc& doc, TAllAction action, TQuiet quiet, int32_t& count);
