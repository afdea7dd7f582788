#pragma once
// What the Options dialog needs of the program above it: the records it does not own (the view
// modes of new documents), applying the options after OK, the colour modes it previews, writing
// the settings to a file, the backup settings dialog, the templates of new documents and the text
// rendering it previews. The shell installs the program's; until
// then, and in tests, the defaults below answer.

#include <filesystem>

#include "base/ColorManager.h"
#include "dialogs/NewDocDefaultsModel.h"

class QWidget;
struct TOptionsWorkingCopy;

class TOptionsEditorServices {
 public:
  virtual ~TOptionsEditorServices() = default;

  // Adds the values the option records do not hold to the working copy.
  virtual void FillWorkingCopy(TOptionsWorkingCopy& /*copy*/) {}
  // The working copy is live now: the program follows it (before: the records as they were).
  virtual void ApplyChangedOptions(const TOptionsWorkingCopy& /*before*/, const TOptionsWorkingCopy& /*now*/,
                                   bool /*relayout*/) {}

  // Colour modes (0 Light, 1 Dark, 2 Custom): kept when the dialog opens, put back on Cancel.
  virtual void BackupColorModes() {}
  virtual void RestoreColorModes() {}
  virtual int ColorMode() const { return m_mode; }
  // Makes the mode current and applies its colours at once.
  virtual void SetColorMode(int mode) { m_mode = mode; }
  // The document colours of the current mode; setting them applies them at once.
  virtual TColorScheme ModeScheme() const { return m_scheme; }
  virtual void SetModeScheme(const TColorScheme& scheme) { m_scheme = scheme; }
  virtual TColorScheme BuiltInModeScheme() const { return AllDefaultColorScheme(); }

  // Writes every option, with the working copy's records in place of the live ones; false when
  // the file could not be written (reported).
  [[nodiscard]] virtual bool SaveSettingsTo(const std::filesystem::path& /*file*/, const TOptionsWorkingCopy& /*copy*/) {
    return false;
  }
  // The settings are not written when this run ends (they were replaced by a loaded file).
  virtual void KeepSettingsFileAtExit() {}
  // Ends the program (a restart is queued).
  virtual void QuitProgram() {}
  // "&Backup Files..." on the working copy's load/save record; false when there is none.
  virtual bool CanShowBackupFiles() const { return false; }
  virtual void ShowBackupFiles(QWidget* /*owner*/) {}

  // The default formatting of new documents: the templates can be opened in this session.
  virtual bool CanEditNewDocumentDefaults() const { return false; }
  // The template of formatted (false) or plain-text (true) documents; none when it cannot be
  // opened (reported).
  virtual TImportSourceDocument OpenNewDocumentTemplate(bool plainText);
  // Writes a changed template to its file; false when that failed (reported).
  virtual bool SaveTemplate(TDoc& /*templateDoc*/) { return false; }

  // The documents are drawn with the text rendering at once: the shared fonts are made anew and
  // every document window repainted.
  virtual void ApplyTextRendering(int option);

 private:
  int m_mode = 0;
  TColorScheme m_scheme = AllDefaultColorScheme();
};

// The installed services, or the defaults.
TOptionsEditorServices& OptionsEditorServices();
// Installs services (null: the defaults again) and returns the previous ones.
TOptionsEditorServices* SetOptionsEditorServices(TOptionsEditorServices* services);
