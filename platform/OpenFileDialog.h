#pragma once
// The open dialog, asked through the prompt seam: the file types to choose from, an optional check
// box and, when several files may be chosen, the chosen paths one a line in the answer's value.
// The program installs the dialog the user sees; without one it is Qt's.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserPrompt.h"

namespace platform {

// What a dialog works on: documents, or pictures (a picture preview and the picture folders).
enum class TFileDialogSubject : uint8_t { Documents, Pictures };

struct TOpenFileType {
  std::string name;      // "Rich Text Format"
  std::string patterns;  // "*.rtf" or "*.doc *.dot"
};

struct TOpenFileRequest {
  std::string title;
  std::filesystem::path start;  // folder or file the dialog starts at
  std::vector<TOpenFileType> types;
  int typeIndex = 0;
  std::string option;  // the check box's caption; empty for none
  bool multiple = false;
  TFileDialogSubject subject = TFileDialogSubject::Documents;
};

struct TOpenFileChoice {
  std::vector<std::filesystem::path> paths;  // in the dialog's order
  int typeIndex = 0;
  bool optionChecked = false;
};

// The chosen files and type; none when the user cancelled.
std::optional<TOpenFileChoice> AskOpenFileNames(const TOpenFileRequest& request);

// A test seam whose default is the real behaviour; it registers no hook.
// Shows the dialog and answers as the prompt does: the choice the file type, the value the chosen
// paths one a line, the option the check box. Installing none (an empty function) gives Qt's
// dialog back; the one replaced is returned.
using TOpenDialogRunner = std::function<TPromptAnswer(const TOpenFileRequest&)>;
TOpenDialogRunner SetOpenDialogRunner(TOpenDialogRunner runner);

// Told of the first file of every open or save choice, whoever answered (the user or a script):
// the program keeps its folder in the folder history of the subject. The one replaced is returned.
using TFileChosenHook = std::function<void(TFileDialogSubject subject, const std::filesystem::path& first)>;
TFileChosenHook SetFileChosenHook(TFileChosenHook hook);
// Calls the installed hook, if any.
void TellFileChosen(TFileDialogSubject subject, const std::filesystem::path& first);

}  // namespace platform
