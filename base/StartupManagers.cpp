/*
 * Runs the start-up and exit steps that the base library's managers share. HandleUserFolderChange
 * compares the stored user folder with the requested one, asks through AskUserFolderChange what to
 * do with the files, and writes the outcome back to the settings. CreateDrawingManagers builds the
 * drawing objects and FreeDrawingManagers lets go of them in an order set by who holds whose
 * handles. The scratch buffer and bitmap are function statics, so freeing empties them but the
 * objects stay.
 */
#include "base/StartupManagers.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "base/ColorManager.h"
#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "base/KeyboardLayouts.h"
#include "base/PictureConversions.h"
#include "base/ProgramRestart.h"
#include "base/ServiceBitmap.h"
#include "base/SingleInstance.h"
#include "base/StyleManager.h"
#include "base/SysData.h"
#include "base/TabTable.h"
#include "base/TempFiles.h"
#include "platform/CodePage.h"
#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"

bool ProgramStarting = false;
int DefaultTextEncoding = 6;

namespace {

constexpr int kScratchBufferSize = 1024;
constexpr int kScratchBitmapSide = 1;
constexpr const char* kUserFolderCaption = "Changing User Folder";
constexpr const char* kUserFolderQuestion =
    "You have chosen a new user folder. What should happen to the files of the current user folder?";
constexpr std::array<const char*, 4> kUserFolderChoices = {"&Move the files", "&Copy the files",
                                                           "&Ignore the files", "Cancel"};
constexpr const char* kOverwriteOption = "&Overwrite files of the same name in the new folder";

TRequiredHookFor<TAskUserFolderChange>& AskHook() {
  static TRequiredHookFor<TAskUserFolderChange> hook{"TAskUserFolderChange"};
  return hook;
}
CORVANTA_REGISTER_HOOK_SLOT(AskHook);

// Turns the answer's index into kUserFolderChoices into an action. Cancel is index 3 and takes the
// default branch, which returns false and leaves choice untouched. Reordering the captions means
// changing the switch too.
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
      // The size is read before the push, so with four captions it is 3 when Cancel is added: the
      // last caption alone gets the reject role, which lets Qt treat Esc as that button.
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
  // An uninstall run gets the current folder set and leaves the request on record.
  if (HasCommandLineSwitch(TSwitch::Uninstall)) return;
  const std::string requested = data.GetEntry(kSysDataRequestedUserFolder);
  if (requested == UserFolder.string()) return;

  // Another copy still uses the current folder: the request is dropped.
  if (CountRunningInstances() == 0) {
    // An empty record stands for the default folder, so both are resolved for the file work while
    // the records keep the empty text.
    const std::filesystem::path from = DefaultUserFolder(UserFolder);
    const std::filesystem::path to = DefaultUserFolder(std::filesystem::path(requested));
    bool change = true;
    if (!IsFolderEmpty(from)) {
      TUserFolderChoice choice;
      change = AskUserFolderChange(choice);
      // Ignore leaves change true: the folder is switched and the old files stay behind. An empty
      // source folder leads to the same switch without a question.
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
  // Reached after success and refusal alike. After a refusal it overwrites the request with the
  // folder still in use, so the next start finds the two equal and does not ask again.
  data.SetEntry(kSysDataRequestedUserFolder, UserFolder.string());
  (void)data.Save();
}

void CreateDrawingManagers() {
  ScratchBuffer().SetLength(kScratchBufferSize);
  CreateServiceBitmap();
  (void)ScratchBitmap().SetSize(kScratchBitmapSide, kScratchBitmapSide, platform::TPixelFormat::Bits24);
  // The results are dropped because the calls are made to create the managers. The style manager
  // reads the default font while it builds its sheet, so the font manager comes first.
  FontManager();
  ColorManager();
  StyleManager();
  TabManager();
  LayoutManager().Refresh();
  LoadSharedGlyphs();
  DefaultTextEncoding = TextEncodingOfCodePage(platform::SystemAnsiCodePage());
}

void FreeDrawingManagers() {
  FreeServiceBitmap();
  ScratchBitmap() = platform::TBitmap();
  FreeColorManager();
  // The styles hold the font manager's handles: they go first.
  FreeStyleManager();
  FreeFontManager();
  FreeSharedGlyphs();
  ScratchBuffer().SetLength(0);
}

TMemory& ScratchBuffer() {
  static TMemory buffer;
  return buffer;
}

platform::TBitmap& ScratchBitmap() {
  static platform::TBitmap bitmap;
  return bitmap;
}

// Example: 1251 gives 1251 - 1246 = 5, while 932 lies outside the range and gives 6, the same
// index as 1252.
int TextEncodingOfCodePage(int codePage) { return codePage >= 1250 && codePage <= 1257 ? codePage - 1246 : 6; }

void FinalizeUtilsUnit() {
  ResetProgramFolders();
  ResetTempFolder();
  QueuedProgram() = {};
  ParFormatClipboard().valid = false;
  ParFormatClipboard().rowFormats.reset();
}
