/*
 * Asks for the name to save a file under and returns the path, the index of the file type and the
 * state of the option, or nothing. AskSaveFileName describes the question as a TPrompt and gives
 * AskUser a callback that shows the installed runner's dialog, or Qt's when none is installed.
 */
#include "platform/SaveFileDialog.h"

#include <QFileDialog>
#include <QStringList>
#include <utility>

#include "platform/UserPrompt.h"

namespace platform {

namespace {

TSaveDialogRunner& InstalledSaveRunner() {
  static TSaveDialogRunner runner;
  return runner;
}

// Qt's own dialog has no check box: the option stays unchecked.
TPromptAnswer QtSaveDialog(const TSaveFileRequest& request) {
  QStringList filters;
  for (const TSaveFileType& type : request.types)
    filters << QString::fromStdString(type.name + " (*" + type.extension + ")");
  // A type index outside the list preselects no filter.
  QString selected =
      request.typeIndex >= 0 && request.typeIndex < filters.size() ? filters[request.typeIndex] : QString();
  TPromptAnswer result;
  const QString chosen = QFileDialog::getSaveFileName(nullptr, QString::fromStdString(request.title),
                                                      QString::fromStdString(request.proposed.string()),
                                                      filters.join(";;"), &selected, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return result;
  result.choice = static_cast<int>(filters.indexOf(selected));
  result.value = chosen.toStdString();
  return result;
}

}  // namespace

// Hands back the previous runner so that a caller can reinstall it; an empty one selects Qt's
// dialog.
TSaveDialogRunner SetSaveDialogRunner(TSaveDialogRunner runner) {
  return std::exchange(InstalledSaveRunner(), std::move(runner));
}

std::optional<TSaveFileChoice> AskSaveFileName(const TSaveFileRequest& request) {
  TPrompt prompt;
  prompt.kind = TPromptKind::SaveFile;
  prompt.caption = request.title;
  prompt.value = request.proposed.string();
  prompt.option = request.option;
  for (const TSaveFileType& type : request.types) prompt.choices.push_back(type.name);
  const TPromptAnswer answer =
      AskUser(prompt, [&] { return InstalledSaveRunner() ? InstalledSaveRunner()(request) : QtSaveDialog(request); });
  // The choice must be a valid index into request.types, so an empty list of types yields no
  // result whatever was answered.
  if (answer.choice < 0 || answer.choice >= static_cast<int>(request.types.size()) || answer.value.empty())
    return std::nullopt;
  TellFileChosen(request.subject, answer.value);
  return TSaveFileChoice{answer.value, answer.choice, answer.optionChecked};
}

}  // namespace platform
