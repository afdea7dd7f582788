#pragma once
// A user folder, a temporary folder and a document dispatcher of the test's own, with the
// readers and writers installed and every question answered from a script: what the shell's
// tests start from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/ProgramOptions.h"
#include "base/TempFiles.h"
#include "document/model/DocumentFiles.h"
#include "formats/Backups.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/KnownFolders.h"
#include "platform/UserPrompt.h"
#include "shell/DocDispatcher.h"
#include "shell/ProgramDocShell.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string SmallRtf(const std::string& text) { return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard " + text + "\\par}"; }

class TShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TempDir() / ("shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "User");
    std::filesystem::create_directories(folder / "Tmp");
    UserFolder = folder / "User";
    ResetProgramFolders();
    platform::SetKnownFolderPath(platform::TKnownFolder::Temp, folder / "Tmp");
    ResetTempFolder();
    InitCommandLine({});
    before = &DocumentFiles();
    InstallDocumentLoader();
    InstallDocumentWriter();
    dispatcher = std::make_unique<TDocDispatcher>();
    SetDocDispatcher(dispatcher.get());
    previousShell = SetDocShellHooks(&shell);
    // The window tests measure places in a main window without the Control Board; the board's
    // own tests show it.
    ViewOptions().controlBoardShown = false;
  }
  void TearDown() override {
    dispatcher.reset();
    SetDocShellHooks(previousShell);
    SetDocDispatcher(nullptr);
    SetDocumentFiles(before);
    InitCommandLine({});
    platform::SetKnownFolderPath(platform::TKnownFolder::Temp, {});
    ResetTempFolder();
    UserFolder.clear();
    ResetProgramFolders();
    std::filesystem::remove_all(folder);
  }

  // A small RTF document in the test's folder.
  std::filesystem::path MakeDocument(const std::string& name, const std::string& text = "text") {
    const std::filesystem::path path = folder / "Docs" / name;
    WriteTextFile(path, SmallRtf(text));
    return path;
  }

  // Documents shown in windows keep an undo history, as in the program.
  TCallLog windowCalls;
  TFakeWindowFactory windows{windowCalls};
  TScopedOptions<TDispatcherOptions> options{DispatcherOptions()};
  TScopedOptions<TBackupOptions> backupOptions{BackupOptions()};
  TScopedOptions<TViewOptions> viewOptions{ViewOptions()};
  platform::TScriptedPrompts prompts;
  std::unique_ptr<TDocDispatcher> dispatcher;
  // The program's answers to the documents' questions, as the program's wiring installs them.
  TProgramDocShell shell;
  TDocShellHooks* previousShell = nullptr;
  std::filesystem::path folder;
  TDocumentFiles* before = nullptr;
};

}  // namespace testsupport
