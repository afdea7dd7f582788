#pragma once
// The manual hyphenation run: line by line through the selection (or the caret's story), each
// word that would overflow its line is offered to the user, who places an optional hyphen in it
// or leaves it whole. Every deletion and insertion is an undo step of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/DocLayoutState.h"
#include "platform/UserPrompt.h"

class TDoc;

// What the manual hyphenation dialog is asked: the word (optional hyphens left out), its
// language, the suggested points and the allowed points first..last (a point k splits before
// the word's character k).
struct TManualHyphenationQuestion {
  std::u16string word;
  int32_t language = 0;
  std::vector<int32_t> suggestions;
  int32_t first = 1;
  int32_t last = 1;
};

struct TManualHyphenationAnswer {
  std::optional<int32_t> position;  // none: "Do&n't Hyphenate"
  bool cancelled = false;
};

// The dialog, asked through the prompt seam (choices "&Yes", "Do&n't Hyphenate", "Cancel"): the
// answer's value is the word with one "-" where it is to split.
TManualHyphenationAnswer AskManualHyphenation(const TManualHyphenationQuestion& question);
// The window that asks interactively, answering as the prompt does; the dialogs layer installs it.
using TManualHyphenationWindow = std::function<platform::TPromptAnswer(const TManualHyphenationQuestion& question)>;
void SetManualHyphenationWindow(TManualHyphenationWindow window);
bool ManualHyphenationWindowInstalled();
// The point an answer's text names: the word with exactly one hyphen, inside the allowed points.
std::optional<int32_t> ReadManualHyphenationAnswer(std::u16string_view word, std::u16string_view answer, int32_t first,
                                                   int32_t last);

// Performs operation 49 with the options, walks the text and ends with the completion message
// (naming the paragraphs passed over for "Do not hyphenate"); false when the user cancelled.
bool HyphenateManually(TDoc& doc, const THyphenationSettings& options);
