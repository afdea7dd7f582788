#pragma once
// The shell's side of the file commands: the document dispatcher, the open project, the main
// window and the desktop's mail program, installed at start-up.

#include "commands/FileCommandHooks.h"

class TFileCommandServices : public TFileCommandHooks {
 public:
  std::vector<TDoc*> OpenDocuments() const override;
  bool CanOpenAnotherDocument() override;
  bool NewDocument(const std::filesystem::path& templateName, TDocFormat format, bool templateGivesFormat) override;
  bool OpenDocumentFile(const std::filesystem::path& path, TDocFormat format, uint32_t flags) override;
  bool OpenPath(const std::filesystem::path& path) override;
  bool QueryCloseDocument(TDoc& doc) override;
  void CloseDocument(TDoc& doc) override;
  bool ChooseTemplate(std::filesystem::path& name) override;
  std::filesystem::path TemplatesFolder() const override;

  std::optional<std::filesystem::path> OpenProjectPath() const override;
  void SetOpenProject(const std::optional<std::filesystem::path>& path) override;
  bool WriteProjectFile() override;
  bool WriteProjectFileOf(const std::filesystem::path& path, const std::vector<TDoc*>& documents) override;

  TFileDialogText FileDialog(TFileDialogKind kind) const override;
  bool MainWindowEnabled() const override;
  void UpdateCaption() override;
  void QuitProgram() override;
  bool ControlKeyHeld() const override;
  bool RunningHotKey() const override;
  TFileList* RecentList(TRecentList which) override;
  bool MisspeltWordUnderTest(TDoc& doc) override;
  TDoc* ZoridaVuro() const override;
  bool HasWritingData(const TDoc* doc) const override;

  // Hands the files to xdg-email as attachments of a new message.
  bool SendFilesByMail(const std::vector<TMailAttachment>& files) override;

  // The hyphenation commands 870 and 875, Select All Documents and Deselect All Documents of the
  // document bar's menu, and the resets of the writing time (1400, 1401).
  bool RunsSubsystemCommand(int32_t id) const override;
  void RunSubsystemCommand(int32_t id, TDoc* doc) override;
};

// Installs the services for the program's run (null: the defaults again).
void InstallFileCommandServices(TFileCommandServices* services);
