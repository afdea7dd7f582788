#pragma once
// Asking for one line of text (a new name and the like) through the prompt seam and the text
// entry dialog, which the dialogs install. A check refuses a text (telling the user why) and the
// question is asked again, as the dialog stays open; a scripted answer meets it too.

#include <functional>
#include <string>

#include "platform/UserPrompt.h"

// True when the text may be taken.
using TTextEntryCheck = std::function<bool(const std::u16string& text)>;
// Shows the dialog modally; its answer's value is the text on OK. The dialog runs the check
// itself before it closes.
using TTextEntryForm = std::function<platform::TPromptAnswer(const std::u16string& text, const std::string& caption,
                                                             const TTextEntryCheck& check, int maxLength)>;
void SetTextEntryForm(TTextEntryForm form);
bool TextEntryFormInstalled();

// True on OK with the text written back; maxLength 0 is no limit.
bool AskTextEntry(std::u16string& text, const std::string& caption, const TTextEntryCheck& check = {}, int maxLength = 0);
