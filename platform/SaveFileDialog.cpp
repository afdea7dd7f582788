#include "platform/SaveFileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/UserPrompt.h"

namespace platform {

std::optional<TSaveFileChoice> AskSaveFileName(const TSaveFileRequest& request) {
  TPrompt prompt;
  prompt.kind = TPromptKind::SaveFile;
  prompt.caption = request.title;
  prompt.value = request.proposed.string();
  prompt.option = request.option;
  for (const TSaveFileType& type : request.types) prompt.choices.push_back(type.name);
  // The system's file dialog has no check box: interactively the option stays unchecked.
  const TPromptAnswer answer = AskUser(prompt, [&] {
    QStringList filters;
    for (const TSaveFileType& type : request.types)
      filters << QString::fromStdString(type.name + " (*" + type.extension + ")");
    QString selected = request.typeIndex >= 0 && request.typeIndex < filters.size() ? filters[request.typeIndex] : QString();
    TPromptAnswer result;
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QString::fromStdString(request.title),
                                                        QString::fromStdString(prompt.value), filters.join(";;"),
                                                        &selected, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return result;
    result.choice = static_cast<int>(filters.indexOf(selected));
    result.value = chosen.toStdString();
    return result;
  });
  if (answer.choice < 0 || answer.choice >= static_cast<int>(request.types.size()) || answer.value.empty())
    return std::nullopt;
  return TSaveFileChoice{answer.value, answer.choice, answer.optionChecked};
}

}  // namespace platform
