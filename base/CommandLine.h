#pragma once
// The program's command line, read once at start-up: the documents to open or print, the
// switches of the fixed table, and the switch text that a restart passes on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The switch table; the index names a switch everywhere in the program.
enum class TSwitch : uint8_t {
  Print = 0,            // "p": print the documents and quit
  PrintTo = 1,          // "pt": print argument 2 on the printer of argument 3 without a dialog
  NoPrintDialog = 2,    // "npd": the print dialog confirms itself
  NoNewDocument = 3,    // "n"
  Restore = 4,          // "r": main window in its normal state
  Maximise = 5,         // "m"
  DefaultSettings = 6,  // "dls": the null settings store
  DontSaveSettings = 7, // "dss"
  FullScreen = 8,       // "fs"
  SettingsFile = 9,     // "sfn": the next argument is the settings file
  Uninstall = 10,       // "ui"; the next argument, when present, belongs to it
};
constexpr int kSwitchCount = 11;
constexpr int kNoSwitch = 255;

enum class TCommandLineMode : uint8_t { None = 0, Open = 1, Print = 2 };

class TCommandLine {
 public:
  TCommandLine() = default;
  // Reads the arguments that follow the program path; documents become full paths.
  explicit TCommandLine(std::vector<std::string> arguments);

  const std::vector<std::string>& Arguments() const { return m_arguments; }
  // The 1-based position of the first argument that is '-' or '/' and the name; 0 when absent.
  int FindSwitchArg(std::string_view name) const;
  bool HasSwitch(TSwitch which) const;
  // The argument after the switch as a full path; the default when the switch is absent or last.
  std::filesystem::path SwitchValue(TSwitch which, std::string_view def) const;

  std::vector<std::filesystem::path> Files;  // in command-line order
  bool PrintToMode = false;
  TCommandLineMode Mode = TCommandLineMode::None;
  std::string SwitchTail;  // every switch argument after a blank; "sfn" and "ui" with their argument quoted

 private:
  std::vector<std::string> m_arguments;
};

// The switch's name ("p", "pt", ...).
std::string_view SwitchName(TSwitch which);
// The index of the switch an argument names (after one leading '-' or '/', without regard to
// case); kNoSwitch when it names none. An argument of '/' and anything else is a path.
int FindCommandLineSwitch(std::string_view argument);

// The start procedure: reads the program's arguments (those after the program path) once.
void InitCommandLine(std::vector<std::string> arguments);
// The program's command line as read at start-up.
TCommandLine& ProgramCommandLine();

int FindCommandLineSwitchArg(std::string_view name);
bool HasCommandLineSwitch(TSwitch which);
std::filesystem::path GetCommandLineSwitchValue(TSwitch which, std::string_view def);
