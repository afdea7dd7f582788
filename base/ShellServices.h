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
  virtual void FireEvent(int eventId) = 0;
  // True while the application object is shutting down.
  virtual bool IsTerminating() const = 0;
  // Marks menus, toolbars and bars for refresh at the next idle pass.
  virtual void InvalidateUserInterface() = 0;
  // Re-applies the interface colours to every open document window and repaints it.
  virtual void RefreshAllDocumentWindows() = 0;
  // Lays out and repaints every open document again (after the font set or a layout option
  // changed).
  virtual void RelayoutAllDocuments() = 0;
  // Pauses background spell checking; the answer goes back to ResumeBackgroundSpellCheck.
  virtual bool PauseBackgroundSpellCheck() = 0;
  virtual void ResumeBackgroundSpellCheck(bool wasRunning) = 0;
  // Tells the active document that a message box interrupted its running operation.
  virtual void NoteMessageBoxDuringOperation() {}
  // True once the main window has begun to close.
  virtual bool MainWindowClosing() const = 0;

  // The option word "FlagsDOff" of the options holder.
  virtual uint32_t FlagsDOff() const = 0;
  // The configured number of entries of the recent lists.
  virtual int RecentListLength() const = 0;
  // Menus and lists show full paths instead of file names.
  virtual bool ShowFullPaths() const = 0;
  // Moves the status bar's progress bar to the position (within the range its caller began).
  virtual void SetProgress(int position) = 0;
  // The program's settings store; none before the options holder opened it.
  virtual TSettingsStorage* SettingsStore() = 0;
};

// What answers before the shell installs its services, and what tests derive from: nothing
// sounds, nothing is refreshed, the options read their defaults.
class TNullShellServices : public TShellServices {
 public:
  void FireEvent(int /*eventId*/) override {}
  bool IsTerminating() const override { return false; }
  void InvalidateUserInterface() override {}
  void RefreshAllDocumentWindows() override {}
  void RelayoutAllDocuments() override {}
  bool PauseBackgroundSpellCheck() override { return false; }
  void ResumeBackgroundSpellCheck(bool /*wasRunning*/) override {}
  bool MainWindowClosing() const override { return false; }
  uint32_t FlagsDOff() const override { return 0; }
  int RecentListLength() const override { return 10; }
  bool ShowFullPaths() const override { return false; }
  void SetProgress(int /*position*/) override {}
  TSettingsStorage* SettingsStore() override { return nullptr; }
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
