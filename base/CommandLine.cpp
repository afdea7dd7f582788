/*
 * Sorts the program's arguments into documents, switches and a tail of switch text, and answers
 * questions about them. The TCommandLine constructor does the sorting once, while FindSwitchArg
 * searches the stored arguments again at each call. The free functions at the end pass their calls
 * to one shared object, which is empty until InitCommandLine fills it, so that must run before
 * they are used.
 */
#include "base/CommandLine.h"

#include <array>
#include <cctype>

#include "base/Files.h"

namespace {

// The order must match TSwitch, because a position here is used as the switch's number and the
// other way round.
constexpr std::array<std::string_view, kSwitchCount> kSwitchNames = {"p",   "pt", "npd", "n",  "r",  "m",
                                                                      "dls", "dss", "fs", "sfn", "ui"};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for negative char values, which bytes
    // above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int SwitchIndexOfName(std::string_view name) {
  for (size_t i = 0; i < kSwitchNames.size(); ++i) {
    if (EqualNoCase(name, kSwitchNames[i])) return static_cast<int>(i);
  }
  return kNoSwitch;
}

// Absolute paths begin with '/' too: such an argument is a switch only when it names one of
// the table (the registered print commands pass "/p" and "/pt").
bool IsSwitchArgument(std::string_view argument) {
  if (argument.empty()) return false;
  // A leading '-' is enough, even with an unknown name, so "-x" never becomes a document. "/p" is
  // a switch, but "/home/a.txt" is a path.
  if (argument[0] == '-') return true;
  return argument[0] == '/' && SwitchIndexOfName(argument.substr(1)) != kNoSwitch;
}

// Switches above "fs" carry the argument that follows them.
bool TakesValue(int index) { return index > static_cast<int>(TSwitch::FullScreen) && index < kSwitchCount; }

std::filesystem::path FullPath(std::string_view argument) {
  // With an error code, a failure does not throw, and the path is then used as it was given.
  std::error_code error;
  const std::filesystem::path path{std::string(argument)};
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return ResolveDisplayPath(error ? path : absolute);
}

}  // namespace

std::string_view SwitchName(TSwitch which) { return kSwitchNames[static_cast<size_t>(which)]; }

int FindCommandLineSwitch(std::string_view argument) {
  if (!IsSwitchArgument(argument)) return kNoSwitch;
  return SwitchIndexOfName(argument.substr(1));
}

TCommandLine::TCommandLine(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
  // HasSwitch reads m_arguments, so this can only follow the member's initialisation. In print-to
  // mode the loop is skipped, which leaves SwitchTail empty.
  PrintToMode = HasSwitch(TSwitch::PrintTo);
  if (PrintToMode) {
    // The print-to verb passes the document as argument 2, whatever else is there.
    if (m_arguments.size() >= 2) Files.push_back(FullPath(m_arguments[1]));
  } else {
    for (size_t i = 0; i < m_arguments.size(); ++i) {
      const std::string& argument = m_arguments[i];
      if (!IsSwitchArgument(argument)) {
        Files.push_back(FullPath(argument));
        continue;
      }
      SwitchTail += ' ' + argument;
      // Stepping over the value keeps it out of Files: -n -sfn my.ini a.txt gives the tail -n -sfn
      // "my.ini" and the single document a.txt. An unknown switch has index 255, which TakesValue
      // rejects.
      if (TakesValue(FindCommandLineSwitch(argument)) && i + 1 < m_arguments.size()) {
        SwitchTail += " \"" + m_arguments[++i] + '"';
      }
    }
  }
  // Without a document the mode stays None, even when "p" is given.
  if (!Files.empty()) Mode = HasSwitch(TSwitch::Print) || PrintToMode ? TCommandLineMode::Print : TCommandLineMode::Open;
}

int TCommandLine::FindSwitchArg(std::string_view name) const {
  for (size_t i = 0; i < m_arguments.size(); ++i) {
    const std::string_view argument = m_arguments[i];
    if (IsSwitchArgument(argument) && EqualNoCase(argument.substr(1), name)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool TCommandLine::HasSwitch(TSwitch which) const { return FindSwitchArg(SwitchName(which)) != 0; }

std::filesystem::path TCommandLine::SwitchValue(TSwitch which, std::string_view def) const {
  // The 1-based position of the switch is also the 0-based index of the argument after it. With
  // -sfn alone the position is 1 and so is the size, so the default is returned, without being
  // made a full path.
  const int position = FindSwitchArg(SwitchName(which));
  if (position == 0 || static_cast<size_t>(position) >= m_arguments.size()) return std::filesystem::path(std::string(def));
  return FullPath(m_arguments[static_cast<size_t>(position)]);
}

TCommandLine& ProgramCommandLine() {
  static TCommandLine commandLine;
  return commandLine;
}

// Assigns to the existing object, so references obtained earlier from ProgramCommandLine stay
// valid and see the new contents.
void InitCommandLine(std::vector<std::string> arguments) { ProgramCommandLine() = TCommandLine(std::move(arguments)); }

int FindCommandLineSwitchArg(std::string_view name) { return ProgramCommandLine().FindSwitchArg(name); }

bool HasCommandLineSwitch(TSwitch which) { return ProgramCommandLine().HasSwitch(which); }

std::filesystem::path GetCommandLineSwitchValue(TSwitch which, std::string_view def) {
  return ProgramCommandLine().SwitchValue(which, def);
}
