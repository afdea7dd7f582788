/*
 * Turns argument texts into lists and back, and starts programs with posix_spawn. SpawnElevated
 * looks up pkexec on the search path and goes through SpawnProgram, so an installed runner
 * receives elevated starts too, with pkexec as the program. The runner lives in a function-local
 * static and is consulted before anything else is prepared.
 */
#include "platform/ProcessStart.h"

#include <cstdlib>
#include <utility>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace platform {

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash is special only before a double quote; elsewhere it is an ordinary character, so
    // a\b stays a\b while a\"b gives a"b.
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      current += '"';
      inArgument = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      // inArgument, not the length of current, marks an argument, so "" yields an empty one while
      // a run of blanks yields none.
      if (inArgument) arguments.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // The last argument has no blank after it; one whose closing quote is missing is kept as well.
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    // An empty argument needs quotes or it would vanish when split: the list a, empty, b c becomes
    // a "" "b c".
    const bool quote = argument.empty() || argument.find_first_of(" \t\"") != std::string::npos;
    if (quote) text += '"';
    for (char c : argument) {
      if (c == '"') text += '\\';
      text += c;
    }
    if (quote) text += '"';
  }
  return text;
}

namespace {
TProgramRunner& Runner() {
  static TProgramRunner runner;
  return runner;
}
}  // namespace

TProgramRunner SetProgramRunner(TProgramRunner runner) { return std::exchange(Runner(), std::move(runner)); }

pid_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder) {
  if (Runner()) return Runner()(program, arguments, workingFolder);
  std::vector<char*> argv;
  std::string programText = program.string();
  argv.push_back(programText.data());
  // argv needs writable characters, and its pointers lead into these strings, so the copies must
  // not change or go away before posix_spawn returns.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The started program outlives us in a process group of its own.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group whose id is the child's own process id.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, programText.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly, so errno is not consulted.
  return error == 0 ? pid : -1;
}

pid_t SpawnElevated(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& workingFolder) {
  const std::filesystem::path pkexec = FindOnSearchPath("pkexec");
  if (pkexec.empty()) return -1;
  // The program becomes pkexec's first argument; SpawnProgram itself puts pkexec's path in
  // argv[0].
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return SpawnProgram(pkexec, all, workingFolder);
}

bool IsProcessElevated() { return ::geteuid() == 0; }

std::filesystem::path FindOnSearchPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // With "/usr/bin:/bin" the first round tries /usr/bin and leaves "/bin"; without a colon the
    // rest becomes empty and the loop ends.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // An empty entry is passed over, not taken as the current folder.
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace platform
