/*
 * Puts the encoding question to the user as a prompt whose value is plain text, and turns the
 * answer back into codes. The record's codes are looked up in the name tables to form the
 * proposal, and FindName reverses that lookup on the answer. The window that shows the question is
 * held in a hook slot that SetTextConversionWindow fills.
 */
#include "formats/text/TextConversionPrompt.h"

#include "formats/text/TextEncodings.h"
#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TTextConversionWindow>& Window() {
  static TRequiredHookFor<TTextConversionWindow> window{"TTextConversionWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(Window);

template <size_t N>
bool FindName(const std::array<const char*, N>& names, std::string_view name, int& index) {
  // On failure index is left as it was, so callers must test the result before using it.
  for (size_t i = 0; i < N; ++i) {
    if (name == names[i]) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view TextConversionPromptText(TTextConversionMode mode) {
  return mode == TTextConversionMode::Open ? "Choose the &encoding of the text document:"
                                           : "Choose the &encoding to save the document in:";
}

bool ShowTextConversionDialog(TTextConversionRecord& record) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = kTextConversionCaption;
  prompt.text = TextConversionPromptText(record.mode);
  prompt.choices = {"OK", "Cancel"};
  prompt.value = TextEncodingNames[static_cast<size_t>(record.encoding)];
  if (record.mode == TTextConversionMode::Save)
    prompt.value += std::string("\n") + LineEndStyleNames[static_cast<size_t>(record.lineEnds)];
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&record, &prompt] {
    // Without a window the proposal is handed back as an OK answer, so the record ends up
    // unchanged and the caller goes on.
    if (Window()) return Window()(record);
    platform::TPromptAnswer proposal;
    proposal.choice = 0;
    proposal.value = prompt.value;
    return proposal;
  });
  // Leaving before the record is touched means a cancelled question keeps its codes.
  if (answer.choice != 0) return false;
  const std::string_view value = answer.value;
  // Without a line break the first substr takes the whole value, and the line-end style stays as
  // proposed.
  const size_t lineBreak = value.find('\n');
  int index = 0;
  if (FindName(TextEncodingNames, value.substr(0, lineBreak), index)) record.encoding = static_cast<TTextEncoding>(index);
  if (lineBreak != std::string_view::npos && FindName(LineEndStyleNames, value.substr(lineBreak + 1), index))
    record.lineEnds = static_cast<TLineEnds>(index);
  return true;
}

void SetTextConversionWindow(TTextConversionWindow window) { Window() = std::move(window); }
