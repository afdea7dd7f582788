#pragma once
// A document's spell checking as the user works: background checking restarts after every
// change, the word being typed waits until the user leaves it, and marks found in the
// background are painted once a slice found some.

class TDoc;
class TSpellcheckManager;

// Only documents shown in a window are checked in the background.
bool ChecksInBackground(const TDoc& doc);
// The background check starts again from the start of the text (or of the edited header or
// footer) at state 5.
void RestartSpellcheck(TDoc& doc);
// Paints the marks found since the last time, unless the check never started.
void RepaintSpellMarks(TDoc& doc);
// With checking as you type, the word at the caret becomes the word being typed.
void MarkWordInProgress(TSpellcheckManager& manager, TDoc& doc, bool repaint);
// The word being typed is judged now; the background check restarts in any case.
void CheckEditedWord(TSpellcheckManager& manager, TDoc& doc, bool repaint);
// Switches Spellcheck-As-You-Type on or off: every result is reset and every window refreshed.
void SetSpellcheckAsYouType(TSpellcheckManager& manager, bool on);
