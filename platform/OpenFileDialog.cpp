/*
 * Asks the user for files to open by handing AskUser a prompt and a callback that runs the
 * installed dialog runner or, when there is none, Qt's dialog. The answer carries the file type as
 * an index and the paths as lines of one string. AskOpenFileNames checks that answer, turns it
 * into a choice and passes the first path to the chosen-file hook. The runner and the hook live in
 * function-local statics, so replacing either one affects later dialogs.
 */
#include "platform/OpenFileDialog.h"

#include <QFileDialog>
#include <QStringList>
#include <sstream>
#include <utility>

#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"

namespace platform {

namespace {

TRequiredHook<void(TFileDialogSubject, const std::filesystem::path&)>& InstalledChosenHook() {
  static TRequiredHook<void(TFileDialogSubject, const std::filesystem::path&)> hook{"TFileChosenHook"};
  return hook;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledChosenHook);

TOpenDialogRunner& InstalledOpenRunner() {
  static TOpenDialogRunner runner;
  return runner;
}

// Qt's own dialog has no check box: the option stays unchecked.
TPromptAnswer QtOpenDialog(const TOpenFileRequest& request) {
  QStringList filters;
  for (const TOpenFileType& type : request.types)
    // The patterns stand apart at ";"; Qt reads them apart only at spaces.
    filters << QString::fromStdString(type.name + " (" + type.patterns + ")").replace(QLatin1Char(';'), QLatin1Char(' '));
  // An index outside the list leaves the text empty, so no filter is preselected.
  QString selected =
      request.typeIndex >= 0 && request.typeIndex < filters.size() ? filters[request.typeIndex] : QString();
  const QString title = QString::fromStdString(request.title);
  const QString start = QString::fromStdString(request.start.string());
  const QStringList chosen =
      request.multiple
          ? QFileDialog::getOpenFileNames(nullptr, title, start, filters.join(";;"), &selected)
          : QStringList{QFileDialog::getOpenFileName(nullptr, title, start, filters.join(";;"), &selected)};
  TPromptAnswer result;
  // On cancel the single-file call gives a list with one empty string and the multiple-file call
  // an empty list, so both are tested.
  if (chosen.isEmpty() || chosen.front().isEmpty()) return result;
  result.choice = std::max(0, static_cast<int>(filters.indexOf(selected)));
  result.value = chosen.join(QLatin1Char('\n')).toStdString();
  return result;
}

}  // namespace

TOpenDialogRunner SetOpenDialogRunner(TOpenDialogRunner runner) {
  return std::exchange(InstalledOpenRunner(), std::move(runner));
}

TFileChosenHook SetFileChosenHook(TFileChosenHook hook) {
  return InstalledChosenHook().Install(std::move(hook));
}

void TellFileChosen(TFileDialogSubject subject, const std::filesystem::path& first) {
  if (InstalledChosenHook()) InstalledChosenHook()(subject, first);
}

std::optional<TOpenFileChoice> AskOpenFileNames(const TOpenFileRequest& request) {
  TPrompt prompt;
  prompt.kind = TPromptKind::OpenFile;
  prompt.caption = request.title;
  prompt.value = request.start.string();
  prompt.option = request.option;
  for (const TOpenFileType& type : request.types) prompt.choices.push_back(type.name);
  const TPromptAnswer answer =
      AskUser(prompt, [&] { return InstalledOpenRunner() ? InstalledOpenRunner()(request) : QtOpenDialog(request); });
  // The index must name a requested type, so a request without types ends here whatever was
  // answered.
  if (answer.choice < 0 || answer.choice >= static_cast<int>(request.types.size()) || answer.value.empty())
    return std::nullopt;
  TOpenFileChoice choice{{}, answer.choice, answer.optionChecked};
  std::istringstream lines(answer.value);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) choice.paths.emplace_back(line);
    // Without multiple choice only the first line counts; if it is empty, nothing was chosen.
    if (!request.multiple) break;
  }
  if (choice.paths.empty()) return std::nullopt;
  TellFileChosen(request.subject, choice.paths.front());
  return choice;
}

}  // namespace platform
