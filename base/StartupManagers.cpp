#include "base/StartupManagers.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/FormatProps.h"
#include "base/KeyboardLayouts.h"
#include "base/ProgramRestart.h"
#include "base/SingleInstance.h"
#include "base/SysData.h"
#include "base/TempFiles.h"
#include "platform/CodePage.h"
#include "platform/UserPrompt.h"

bool ProgramStarting = false;
int DefaultTextEncoding = 6;

namespace {

constexpr int kScratchBufferSize = 1024;
constexpr const char* kUserFolderCaption = "Changing User Folder";
constexpr const char* kUserFolderQuestion =
    "You have chosen a new user folder. What should happen to the files of the current user folder?";
constexpr std::array<const char*, 4> kUserFolderChoices = {"&Move the files", "&Copy the files",
                                                           "&Ignore the files", "Cancel"};
constexpr const char* kOverwriteOption = "&Overwrite files of the same name in the new folder";

struct TDrawingStep {
  std::function<void()> create;
  std::function<void()> free;
};
constexpr size_t kSlotCount = static_cast<size_t>(TDrawingManagerSlot::SharedGlyphs) + 1;

std::array<TDrawingStep, kSlotCount>& DrawingSteps() {
  static std::array<TDrawingStep, kSlotCount> steps = [] {
    std::array<TDrawingStep, kSlotCount> initial;
    initial[static_cast<size_t>(TDrawingManagerSlot::ScratchBuffer)] = {
        [] { ScratchBuffer().SetLength(kScratchBufferSize); }, [] { ScratchBuffer().SetLength(0); }};
    initial[static_cast<size_t>(TDrawingManagerSlot::LayoutManager)] = {[] { LayoutManager().Refresh(); }, {}};
    return initial;
  }();
  return steps;
}

TAskUserFolderChange& AskHook() {
  static TAskUserFolderChange hook;
  return hook;
}

bool AskThroughPromptSeam(TUserFolderChoice& choice) {
  platform::TPrompt prompt;
  prompt.caption = kUserFolderCaption;
  prompt.text = kUserFolderQuestion;
  prompt.choices.assign(kUserFolderChoices.begin(), kUserFolderChoices.end());
  prompt.option = kOverwriteOption;
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(prompt.caption), QString::fromUtf8(prompt.text));
    std::vector<QAbstractButton*> buttons;
    for (const std::string& caption : prompt.choices) {
      buttons.push_back(box.addButton(QString::fromUtf8(caption), buttons.size() + 1 == prompt.choices.size()
                                                                      ? QMessageBox::RejectRole
                                                                      : QMessageBox::AcceptRole));
    }
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    auto* overwrite = new QCheckBox(QString::fromUtf8(prompt.option), &box);
    box.setCheckBox(overwrite);
    box.exec();
    platform::TPromptAnswer result;
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    result.choice = it == buttons.end() ? platform::kPromptEscape : static_cast<int>(it - buttons.begin());
    result.optionChecked = overwrite->isChecked();
    return result;
  });
  switch (answer.choice) {
    case 0: choice.action = TUserFolderAction::Move; break;
    case 1: choice.action = TUserFolderAction::Copy; break;
    case 2: choice.action = TUserFolderAction::Ignore; break;
    default: return false;
  }
  choice.overwrite = answer.optionChecked;
  return true;
}

}  // namespace

void RegisterFormClasses() { ProgramStarting = true; }

void SetAskUserFolderChange(TAskUserFolderChange ask) { AskHook() = std::move(ask); }

bool AskUserFolderChange(TUserFolderChoice& choice) {
  return AskHook() ? AskHook()(choice) : AskThroughPromptSeam(choice);
}

std::filesystem::path DefaultUserFolder(const std::filesystem::path& folder) {
  return folder.empty() ? DefaultUserFolder() : folder;
}

void HandleUserFolderChange() {
  if (PortableMode) return;
  TSysData& data = SystemData();
  UserFolder = data.GetEntry(kSysDataUserFolder);
  ResetProgramFolders();
  if (HasCommandLineSwitch(TSwitch::Uninstall)) return;
  const std::string requested = data.GetEntry(kSysDataRequestedUserFolder);
  if (requested == UserFolder.string()) return;

  // Another copy still uses the current folder: the request is dropped.
  if (CountRunningInstances() == 0) {
    const std::filesystem::path from = DefaultUserFolder(UserFolder);
    const std::filesystem::path to = DefaultUserFolder(std::filesystem::path(requested));
    bool change = true;
    if (!IsFolderEmpty(from)) {
      TUserFolderChoice choice;
      change = AskUserFolderChange(choice);
      if (change && choice.action != TUserFolderAction::Ignore) {
        CreateFolderPath(to);
        change = CopyFolderFiles(from, to, choice.overwrite ? TCopyOverwrite::Replace : TCopyOverwrite::Skip,
                                 choice.action == TUserFolderAction::Move ? TCopyMode::Move : TCopyMode::Copy);
      }
    }
    if (change) {
      UserFolder = requested;
      data.SetEntry(kSysDataUserFolder, requested);
      ResetProgramFolders();
    }
  }
  data.SetEntry(kSysDataRequestedUserFolder, UserFolder.string());
  (void)data.Save();
}

void SetDrawingManagerStep(TDrawingManagerSlot slot, std::function<void()> create, std::function<void()> free) {
  DrawingSteps()[static_cast<size_t>(slot)] = {std::move(create), std::move(free)};
}

void CreateDrawingManagers() {
  for (const TDrawingStep& step : DrawingSteps()) {
    if (step.create) step.create();
  }
  DefaultTextEncoding = TextEncodingOfCodePage(platform::SystemAnsiCodePage());
}

void FreeDrawingManagers() {
  auto& steps = DrawingSteps();
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (it->free) it->free();
  }
}

TMemory& ScratchBuffer() {
  static TMemory buffer;
  return buffer;
}

int TextEncodingOfCodePage(int codePage) { return codePage >= 1250 && codePage <= 1257 ? codePage - 1246 : 6; }

void FinalizeUtilsUnit() {
  ResetProgramFolders();
  ResetTempFolder();
  QueuedProgram() = {};
  ParFormatClipboard().valid = false;
  ParFormatClipboard().rowFormats.reset();
}
