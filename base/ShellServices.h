#pragma once
// What the base library needs of the application shell: sounds, the options holder's flags and
// the state of the application. The shell installs its implementation at start-up; until then
// (and in tests) the defaults do nothing.

#include <cstdint>

class TSettingsStorage;

class TShellServices {
 public:
  virtual ~TShellServices() = default;

  // Plays the sound of a program event; never fails.
  virtual void FireEvent(int /*eventId*/) {}
  // True while the application object is shutting down.
  virtual bool IsTerminating() const { return false; }
  // Marks menus, toolbars and bars for refresh at the next idle pass.
  virtual void InvalidateUserInterface() {}
  // Re-applies the interface colours to every open document window and repaints it.
  virtual void RefreshAllDocumentWindows() {}
  // Lays out and repaints every open document again (after the font set changed).
  virtual void RelayoutAllDocuments() {}
  // Pauses background spell checking; the answer goes back to ResumeBackgroundSpellCheck.
  virtual bool PauseBackgroundSpellCheck() { return false; }
  virtual void ResumeBackgroundSpellCheck(bool /*wasRunning*/) {}
  // Tells the active document that a message box interrupted its running operation.
  virtual void NoteMessageBoxDuringOperation() {}
  // True once the main window has begun to close.
  virtual bool MainWindowClosing() const { return false; }

  // The option word "FlagsDOff" of the options holder.
  virtual uint32_t FlagsDOff() const { return 0; }
  // The configured number of entries of the recent lists.
  virtual int RecentListLength() const { return 10; }
  // Menus and lists show full paths instead of file names.
  virtual bool ShowFullPaths() const { return false; }
  // In portable mode, paths on the program's drive are stored as they are (no "%%").
  virtual bool KeepProgramDrivePaths() const { return false; }
  // Moves the status bar's progress bar to the position (within the range its caller began).
  virtual void SetProgress(int /*position*/) {}
  // The program's settings store; none before the options holder opened it.
  virtual TSettingsStorage* SettingsStore() { return nullptr; }
};

// The installed services, or the defaults.
TShellServices& ShellServices();
// Installs the shell's services (nullptr: the defaults again).
void SetShellServices(TShellServices* services);

// Bit of FlagsDOff: the calculator types its result over the selection instead of copying it.
constexpr uint32_t kFlagsDOffTypeCalculationResult = 0x10;
// Bit of FlagsDOff: recent lists drop entries whose file or folder is missing.
constexpr uint32_t kFlagsDOffDropMissingRecent = 0x100;
// Bit of FlagsDOff: a start without documents does not hand over to a running copy.
constexpr uint32_t kFlagsDOffNoHandOverWithoutFiles = 0x4000;
