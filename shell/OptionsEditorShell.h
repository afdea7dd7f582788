#pragma once
// The program's side of the Options dialog: the records it keeps above the dialogs (the view
// modes of new documents, the backup settings), applying the options after OK, the colour modes,
// the templates of new documents and writing the settings to a file.

#include <filesystem>

#include "dialogs/OptionsEditorServices.h"
#include "formats/Backups.h"

class TShellOptionsEditorServices final : public TOptionsEditorServices {
 public:
  void FillWorkingCopy(TOptionsWorkingCopy& copy) override;
  void ApplyChangedOptions(const TOptionsWorkingCopy& before, const TOptionsWorkingCopy& now, bool relayout) override;
  void BackupColorModes() override;
  void RestoreColorModes() override;
  int ColorMode() const override;
  void SetColorMode(int mode) override;
  TColorScheme ModeScheme() const override;
  void SetModeScheme(const TColorScheme& scheme) override;
  TColorScheme BuiltInModeScheme() const override;
  [[nodiscard]] bool SaveSettingsTo(const std::filesystem::path& file, const TOptionsWorkingCopy& copy) override;
  void KeepSettingsFileAtExit() override;
  void QuitProgram() override;
  bool CanShowBackupFiles() const override { return true; }
  void ShowBackupFiles(QWidget* owner) override;
  bool CanEditNewDocumentDefaults() const override { return true; }
  TImportSourceDocument OpenNewDocumentTemplate(bool plainText) override;
  bool SaveTemplate(TDoc& templateDoc) override;

 private:
  // The backup settings the dialog edits, applied on OK.
  TBackupOptions m_backups;
};

// Installs the services and opens the dialog for commands 640, 831 and 8143.
void InstallOptionsEditor();
