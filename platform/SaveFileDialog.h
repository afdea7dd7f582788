#pragma once
// The save dialog, asked through the prompt seam: a proposed path, the file types to choose from
// and an optional check box. The program installs the dialog the user sees; without one it is Qt's.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/OpenFileDialog.h"
#include "platform/UserPrompt.h"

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
  TFileDialogSubject subject = TFileDialogSubject::Documents;
};

struct TSaveFileChoice {
  std::filesystem::path path;
  int typeIndex = 0;
  bool optionChecked = false;
};

// The chosen path and type; none when the user cancelled.
std::optional<TSaveFileChoice> AskSaveFileName(const TSaveFileRequest& request);

// A test seam whose default is the real behaviour; it registers no hook.
// Shows the dialog and answers as the prompt does (the value the path); installing none gives
// Qt's dialog back; the one replaced is returned.
using TSaveDialogRunner = std::function<TPromptAnswer(const TSaveFileRequest&)>;
TSaveDialogRunner SetSaveDialogRunner(TSaveDialogRunner runner);

}  // namespace platform
