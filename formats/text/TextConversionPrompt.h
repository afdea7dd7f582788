#pragma once
// The "File Conversion" question: which encoding a plain-text file is read in, or which
// encoding and line ends it is saved with. Asked through the user-prompt seam, so scripts answer
// it in tests; the dialogs layer installs the window that shows it.

#include <functional>
#include <string>
#include <string_view>

#include "document/model/DocumentFiles.h"
#include "platform/UserPrompt.h"

enum class TTextConversionMode : uint8_t { Open = 0, Save = 1 };

struct TTextConversionRecord {
  TTextConversionMode mode = TTextConversionMode::Open;
  TLineEnds lineEnds = TLineEnds::Lf;  // saving only
  std::string_view previewBytes;       // opening: the file's first bytes
  std::u16string previewText;          // saving: the text to be saved
  TTextEncoding encoding = TTextEncoding::Utf8;  // in: the proposal; out: the choice
  int32_t previewFont = 0;  // the font handle the preview shows the text in
};

// The prompt's caption and its first line in each mode.
constexpr std::string_view kTextConversionCaption = "File Conversion";
std::string_view TextConversionPromptText(TTextConversionMode mode);

// Asks the question; true on OK with the record updated. The prompt's value is the proposed
// encoding's name, and in save mode a line break and the line-end style's name; an answer names
// the choice the same way (an empty or unknown name keeps the proposal).
[[nodiscard]] bool ShowTextConversionDialog(TTextConversionRecord& record);

// The window that asks interactively; without one the proposal is taken as it stands.
using TTextConversionWindow = std::function<platform::TPromptAnswer(const TTextConversionRecord& record)>;
void SetTextConversionWindow(TTextConversionWindow window);
