#pragma once
// The save dialog, asked through the prompt seam: a proposed path, the file types to choose from
// and an optional check box.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TSaveFileType {
  std::string name;       // "Rich Text Format"
  std::string extension;  // ".rtf"
};

struct TSaveFileRequest {
  std::string title;
  std::filesystem::path proposed;  // folder and name
  std::vector<TSaveFileType> types;
  int typeIndex = 0;  // the type selected at first
  std::string option;  // the check box's caption; empty for none
};

struct TSaveFileChoice {
  std::filesystem::path path;
  int typeIndex = 0;
  bool optionChecked = false;
};

// The chosen path and type; none when the user cancelled.
std::optional<TSaveFileChoice> AskSaveFileName(const TSaveFileRequest& request);

}  // namespace platform
