#pragma once
// The program's run from entry to message loop and out: start procedures, user-folder change,
// settings store, hand-over to a running copy, the single objects, the message loop, the save of
// the options and the exit steps.

#include <functional>
#include <string>
#include <vector>

// Process-wide state of the run.
struct TProgramRunState {
  bool startupFinished = false;  // set just before the message loop
  bool noSave = false;           // the options are not written at exit (print mode, loaded settings)
  bool driveLeaving = false;     // the program's medium is being removed
  bool driveGone = false;        // ... and has gone
};
TProgramRunState& ProgramRunState();

// The program title, the application's and the main window's caption.
constexpr const char* kProgramTitle = "Corvanta Word Zozavadiz";

// Ends the start-up or the message loop without a message (after the uninstaller or a
// hand-over): the options are not saved and only the exit steps run.
struct ESilentAbort {};

// Runs the region of the run that errors may end: a silent abort ends it quietly (0), any other
// exception shows its message in the plain error box (1), unless the program's drive has gone.
int RunGuarded(const std::function<int()>& region);

// Runs the program with the arguments after the program path; the process's exit code.
int RunProgram(int argc, char* argv[]);
