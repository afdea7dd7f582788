#pragma once
// The parameterised paragraph command built so far: applying a style chosen by name (209050),
// the style box's command. A name the document lacks may become a new style made from the
// selection's formatting; in the Format Brush mode the name loads the brush instead.

#include <cstdint>
#include <string>

constexpr int32_t kCommandApplyStyleByName = 209050;

// Parameter: the style name (std::u16string).
void ApplyStyleByName(const std::u16string& name);

// Installs the executor of the parameterised paragraph range.
void InstallStyleCommands();
