#pragma once
// The window side of the typed-character animation: a typed character arms it (when the option
// asks for it), and the frames are drawn over the pixels the document window shows, without the
// document's painter.

#include <cstdint>

class TDoc;

// Bit of "General" "FlagsDOff": typed characters zoom into place.
constexpr uint32_t kFlagsDOffTypingAnimation = 0x2000;
// "General" "FlagsDOff" asks for the animation of typed characters.
bool TypingAnimationWanted();
// Before a typed character goes in: a running animation ends and the next one is armed.
void ArmTypingAnimation(TDoc& doc);
// Installs the painter that draws the frames into the document windows.
void InstallTypingAnimationPainter();
// One step of every document's animation, from the idle pass; true while one still runs.
bool AdvanceTypingAnimations();
