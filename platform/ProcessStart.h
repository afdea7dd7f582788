#pragma once
// Starting other programs: argument texts split as a command line, programs started detached,
// the elevated start through pkexec, and whether this process runs with full rights.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// Splits a command-line text into arguments: blanks separate them, double quotes group blanks
// into one argument and are dropped, a backslash before a double quote keeps the quote.
std::vector<std::string> SplitArguments(std::string_view text);
// Joins arguments into one text that SplitArguments reads back.
std::string JoinArguments(const std::vector<std::string>& arguments);

// Starts the program with the arguments in the working folder (none: the current one) without
// waiting for it; the process id, or -1 when it could not be started.
pid_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder);
// A test seam whose default is the real behaviour; it registers no hook.
// Tests put a runner in place of starting programs (empty: programs start again); the previous
// one is returned.
using TProgramRunner = std::function<pid_t(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingFolder)>;
TProgramRunner SetProgramRunner(TProgramRunner runner);
// The same through pkexec, which asks for the administrator's rights; -1 when pkexec is missing
// or cannot be started.
pid_t SpawnElevated(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& workingFolder);
// True when the process runs with the administrator's rights.
bool IsProcessElevated();

// The program's full path when an executable of that name is on the search path; empty otherwise.
std::filesystem::path FindOnSearchPath(std::string_view name);

}  // namespace platform
