#pragma once
// The "Find what" and "Replace with" texts compiled into the state's pattern roots before a
// command runs; a refusal tells the user why and the command does nothing.

struct TFindReplaceState;
struct TToken;

// "For&mat" is checked and the find format is not empty.
bool FindFormatUsed(const TFindReplaceState& state);
// Compiles "Find what" with the options into the root (the Find page keeps its own); false, with
// the detail in FindCompileState(), on a refusal.
[[nodiscard]] bool CompileFindText(const TFindReplaceState& state, TToken& root);

// Compiles "Find what" with the options; an empty text only with a find format, which then finds
// the built-in pattern. Unless quiet, a refusal is explained. False when refused.
[[nodiscard]] bool CheckFindInput(TFindReplaceState& state, bool quiet);

// Compiles "Replace with" against the compiled find pattern and marks the find root ("^&") and
// the groups ("\N") that the replacement refers to. False, explained, when refused.
[[nodiscard]] bool CompileReplaceText(TFindReplaceState& state);
