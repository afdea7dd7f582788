#pragma once
// The installer's only message routine: a box captioned with the setup title. It asks through
// the program's prompt seam, so tests answer it with a script.

#include <cstdint>
#include <string>

enum class TSetupMsgKind { Warning = 0, Error = 1, Information = 2, Question = 3 };

// Button sets and the answer ids.
enum TSetupButton : uint8_t {
  kSetupYes = 1 << 0,
  kSetupNo = 1 << 1,
  kSetupOk = 1 << 2,
  kSetupCancel = 1 << 3,
  kSetupAbort = 1 << 4,
  kSetupRetry = 1 << 5,
  kSetupIgnore = 1 << 6,
};
enum class TSetupAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Shows the text (UTF-8; "\r" breaks lines) with the buttons of the set: Abort/Retry/Ignore,
// OK/Cancel, Retry/Cancel, Yes/No, Yes/No/Cancel, else OK alone. Esc answers Cancel or Abort where
// there is one, else the last button.
TSetupAnswer SetupMessageBox(const std::string& text, TSetupMsgKind kind, uint8_t buttons);
