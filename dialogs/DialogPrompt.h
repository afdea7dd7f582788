#pragma once
// Runs a dialog of the program through the prompt seam with its record as a text: the prompt
// shows the record going in, and an answer (the form's, or a script's) gives the record back.

#include <functional>
#include <optional>
#include <string>

// runForm shows the form modally and gives its record's text on OK, nothing on Cancel. The
// answer's text on OK (the record unchanged when the answer has none), nothing on Cancel.
std::optional<std::string> AskDialogRecord(const std::string& caption, const std::string& record,
                                           const std::function<std::optional<std::string>()>& runForm);
