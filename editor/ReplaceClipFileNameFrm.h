#pragma once
// The Vavi Dodezoz quick-insert pop-up: after one, two or three asterisks the user types the
// beginning of a clip's name (or, after two, of a folder's), and the matching clips or folders
// float at the caret without taking the focus. Enter inserts the highlighted clip in place of
// what was typed, or opens the highlighted folder in the pop-up.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class TDocForm;

// What the text before the caret asks for: the number of asterisks (1 clips anywhere, 2
// folders, 3 the clips of the shown folder), the name typed after them and how many characters
// the asterisks and the name take.
struct TClipNameQuery {
  int stars = 0;
  std::u16string name;
  int32_t typedLength = 0;
};
// None when nothing is offered: no asterisk, four of them, or a name shorter than 3 characters
// after one or two.
std::optional<TClipNameQuery> ParseClipNameQuery(std::u16string_view textBeforeCaret);

bool ClipNameCompletionShown();
// Typing (no folder): offers what the clip library finds for the text before the caret, sorted,
// or hides the pop-up.
// With a folder: lists its clips; an empty folder hides the pop-up and says so.
void ShowClipNameCompletion(TDocForm& form, const std::optional<std::filesystem::path>& folder);
void HideClipNameCompletion();

// The rows (full paths; folders ending with the separator) and the highlighted one.
const std::vector<std::filesystem::path>& ClipNameRows();
int ClipNameSelectedRow();
void MoveClipNameSelection(int virtualKey);
// Enter: a folder opens in the pop-up; a clip replaces the typed text. Always the pop-up's key.
bool AcceptClipName(TDocForm& form);
// Esc: the typed asterisks and name are deleted and the pop-up closes.
void DeleteTypedClipName(TDocForm& form);

// The pop-up window, for the tests' look at its label, button and rows (null before first use).
QWidget* ClipNameWindow();
