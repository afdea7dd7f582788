#pragma once
// The open dialog, asked through the prompt seam: the file types to choose from, an optional check
// box and, when several files may be chosen, the chosen paths one a line in the answer's value.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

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
};

struct TOpenFileChoice {
  std::vector<std::filesystem::path> paths;  // in the dialog's order
  int typeIndex = 0;
  bool optionChecked = false;
};

// The chosen files and type; none when the user cancelled.
std::optional<TOpenFileChoice> AskOpenFileNames(const TOpenFileRequest& request);

}  // namespace platform
