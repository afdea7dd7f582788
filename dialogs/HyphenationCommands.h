#pragma once
// Commands 870 "Hyphenation" (the options dialog, then the options or the manual run) and 875
// "Toggle automatic hyphenation".

#include <functional>

#include "proofing/HyphOptionsModel.h"

class QWidget;
class TDoc;

// The dialog's language: the selection's language, or the caret's where the selection mixes them.
int HyphenationLanguage(TDoc& doc);

// Shows the options (the chooser stands for the dialog, so tests can answer it): OK performs
// operation 49 with them, Manual runs the manual hyphenation, Cancel does nothing.
using THyphOptionsChooser = std::function<THyphOptionsResult(THyphenationSettings& options, int languageId)>;
void RunHyphenationCommand(TDoc& doc, const THyphOptionsChooser& choose);
void RunHyphenationCommand(TDoc& doc, QWidget* owner);

// Flips automatic hyphenation as one undo step.
void ToggleAutomaticHyphenation(TDoc& doc);
