#pragma once
// The boxes of the tool band that commands drop down from the keyboard (the font and size boxes).
// The band belongs to the main window; the shell tells where it is.

#include <cstdint>
#include <functional>

class TCommandBarBand;

// Where the main window's band is (null: none yet or any more).
void SetToolBandSource(std::function<TCommandBarBand*()> source);

// The box acts on what is chosen in it; one that does not yet is shown disabled and has nothing
// to drop down.
bool ToolBandBoxWorks(int32_t boxCommand);

// Drops down the box of the parameterised command (212100 the font box, 212200 the size box)
// when the tool band is shown or auto-hides; false when there was nothing to drop down.
bool DropDownToolBandBox(int32_t boxCommand);
