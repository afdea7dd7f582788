#pragma once
// How the Insert Symbol window asks for a symbol's hot key. The Hot Key dialog answers once it is
// joined through SetHotKeyDialogRunner; until then a plain question through the prompt seam
// ("Hot Key", the key code in decimal) stands in for it.

#include <cstdint>
#include <functional>
#include <string>

// target: "'%s' symbol #%d"; key in and out (0 none); true on OK.
using THotKeyDialogRunner = std::function<bool(const std::string& target, uint32_t& key, bool allowChords)>;
// Installs the dialog (empty: the stand-in again) and returns the previous one.
THotKeyDialogRunner SetHotKeyDialogRunner(THotKeyDialogRunner runner);
bool AskSymbolHotKey(const std::string& target, uint32_t& key);
