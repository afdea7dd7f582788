#pragma once
// "&Default..." of the format dialogs: asks whether the dialog's format is to become the default
// of the template that new documents use, and on Yes applies it to that template. The shell
// installs the service; until then the buttons that need it are disabled.

#include <functional>
#include <string>

class TDoc;

// Asks the question (the service names the template) and on Yes runs the action on the template
// document and keeps the change; true when it was made.
using TChangeDefaultTemplate =
    std::function<bool(const std::string& question, const std::function<void(TDoc& templateDoc)>& action)>;
void SetChangeDefaultTemplate(TChangeDefaultTemplate service);
bool CanChangeDefaultTemplate();
bool ChangeDefaultTemplate(const std::string& question, const std::function<void(TDoc& templateDoc)>& action);
// The hint of a "&Default..." button while no service is installed.
constexpr const char* kNoDefaultTemplateHint = "The default template cannot be changed in this session";
