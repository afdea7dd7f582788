#pragma once
// The main window's timer-9 job: the active document's background spell check, one step a
// tick. A step passes quickly over paragraphs whose marks are current, else checks slices of
// the text for about 10 ms, and sets the state the status bar's icon shows once the whole text
// was passed.

#include <cstdint>

class TDoc;
class TSpellcheckManager;

// From this resident size on the step does nothing until memory drops again.
constexpr int64_t kBackgroundSpellcheckMemoryLimit = 966367638;
// How many paragraphs with current marks one step passes over at most.
constexpr int32_t kParagraphsPassedPerStep = 1025;
// A word left pending by typing is judged once the keys rested longer than this.
constexpr uint32_t kPendingWordRestMs = 4999;

// One step for the active document (null: none); nothing runs while a modal dialog is open
// (mainWindowEnabled false), in Print Preview, during another check or while paused.
void RunBackgroundSpellcheckStep(TSpellcheckManager& manager, TDoc* active, bool mainWindowEnabled);

// Message boxes pause the checking while they are open; the answer goes back to Resume.
bool PauseBackgroundSpellcheck();
void ResumeBackgroundSpellcheck(bool wasRunning);

// The state the icon shows: 0 with automatic checking off, else the document's.
int32_t ShownSpellcheckState(const TDoc& doc);
