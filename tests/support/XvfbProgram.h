#pragma once
// Running a shell script that drives the real program in a virtual X server (xvfb-run, with
// xdotool for the keys and the mouse), for the tests that use the program as a user does.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

// "key=value" words of a status line that a helper program under Xvfb writes.
inline std::map<std::string, std::string> StatusWords(const std::string& line) {
  std::map<std::string, std::string> words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) words[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return words;
}

// A status word's "x,y" point.
inline QPoint StatusPoint(const std::string& text) {
  const size_t comma = text.find(',');
  return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

// Why such a run cannot happen on this machine; empty when it can.
inline std::string MissingXvfbTools() {
  for (const char* tool : {"xvfb-run", "xdotool", "xprop", "xwininfo"})
    if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
      return std::string(tool) + " is not installed (scripts/install-deps.sh --test-peers installs it)";
  return {};
}

// Writes a script that xvfb-run can start: the text should begin with its "#!" line.
inline void WriteXvfbScript(const std::filesystem::path& script, std::string_view text) {
  std::ofstream(script, std::ios::binary) << text;
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// Shell functions for the scripts, to wait for what a step brings about instead of for a fixed
// time that a loaded machine may overrun:
//   wait_for SECONDS COMMAND...  runs the command every tenth of a second until it succeeds;
//                                fails when it never did within the seconds
//   menu_open                    a menu (a popup window of the program) is on the screen: a
//                                window the window manager leaves alone, but no tooltip (the
//                                toolkit types a menu shown again as a normal window)
//   program_ended PID            the process has ended (a child not yet waited for included)
//   wait_idle PID                waits (at most 15 s) until the process's main thread ran
//                                or waited for a processor less than 60 % of 0.3 s: on a loaded
//                                machine a step's events may reach the program long after they
//                                were sent. A busy program runs or waits to run all the time,
//                                however loaded the machine; an idle one only for its timers
//                                (the sanitised program's come to a tenth of a processor)
inline constexpr std::string_view kXvfbWaitFunctions = R"sh(
wait_for() {
  until_time=$(($(date +%s) + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt $until_time ] || return 1
    sleep 0.1
  done
}
menu_open() {
  for w in $(xdotool search --onlyvisible --class "" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: yes" || continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _TOOLTIP || return 0
  done
  return 1
}
program_ended() {
  case "$(ps -o stat= -p "$1" 2>/dev/null)" in "" | Z*) return 0 ;; esac
  return 1
}
wait_idle() {
  idle_until=$(($(date +%s) + 15))
  while [ "$(date +%s)" -lt $idle_until ]; do
    [ -r "/proc/$1/schedstat" ] || return 0
    idle_before="$(cut -d ' ' -f 1,2 "/proc/$1/schedstat" 2>/dev/null) $(date +%s%N)"
    sleep 0.3
    idle_after="$(cut -d ' ' -f 1,2 "/proc/$1/schedstat" 2>/dev/null) $(date +%s%N)"
    echo "$idle_before $idle_after" | awk '{ exit !(NF == 6 && ($4 + $5 - $1 - $2) * 10 < ($6 - $3) * 6) }' && return 0
  done
  return 0
}
)sh";

// Whether the program starts with its Control Board shown. Tests that click at places measured
// in the document window start without it, so that the document area stands where they expect.
enum class TQelBoard { Off, On };

// The start of a script that drives the real program: starts "$QEL" from the settings' defaults
// (but for the Control Board, off unless asked for) with the given arguments, finds its main
// window ($window; the process is $program) and declines what the first start offers
// (personalisation, then where to find it later). The settings are a file of the run's own,
// never written back. Print Layout stands at the left of the window, not centred, so that the
// scripts' clicks find the page where they measured it. More settings lines (printf's escapes)
// may follow.
inline std::string QelStartScript(std::string_view arguments, TQelBoard board = TQelBoard::Off,
                                  std::string_view moreSettings = {}) {
  const std::string startSettings = std::string("[General]\\r\\nFlagsDOn=2147483583\\r\\n") +
                                   (board == TQelBoard::Off ? "[View]\\r\\nControlBoard=0\\r\\n" : "") +
                                   std::string(moreSettings);
  return "#!/bin/sh\n" + std::string(kXvfbWaitFunctions) + "settings=\"$(mktemp -d)/Corvanta.ini\"\nprintf '" +
         startSettings + "' > \"$settings\"\n\"$QEL\" -sfn \"$settings\" -dss " + std::string(arguments) + R"( &
program=$!
window=$(xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1)
for i in $(seq 1 12); do
  box=$(xdotool search --onlyvisible --name "^(Confirm|Information)$" 2>/dev/null | head -n 1)
  if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Escape; sleep 0.5; fi
  sleep 0.5
done
)";
}

// Script steps that wait for the program's file dialog with that title, type the path (a shell
// word such as "$NEW") over its name field and press Enter; nothing when no dialog came.
inline std::string AnswerFileDialogScript(std::string_view title, std::string_view path) {
  return R"(dialog=""
for i in $(seq 1 40); do
  dialog=$(xdotool search --onlyvisible --name "^)" + std::string(title) + R"($" 2>/dev/null | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.5
done
if [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog"
  sleep 1
  xdotool key ctrl+a
  xdotool type --delay 20 ")" + std::string(path) + R"("
  xdotool key Return
  sleep 2
fi
)";
}

struct TXvfbRun {
  bool finished = false;
  int exitCode = -1;
  std::string errors;
};

// Runs the script (or any program) with its arguments and the environment on a screen of the
// given size. The program draws through X (xcb) there, and leak checks are off because the X
// libraries keep memory for the process's life; freed memory is still overwritten, as in the
// other tests. While it runs, whileRunning (when given) is called every tenth of a second, for
// a test that answers what the script asks of it.
inline TXvfbRun RunUnderXvfb(const std::filesystem::path& script, QProcessEnvironment env,
                             const QStringList& arguments = {}, const char* screen = "1280x1024x24",
                             int timeoutMs = 120000, const std::function<void()>& whileRunning = {}) {
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:max_free_fill_size=4096:free_fill_byte=190"));
  QProcess xvfb;
  xvfb.setProcessEnvironment(env);
  // A process group of the run's own: on a timeout the X server, the script and the programs it
  // started end with xvfb-run, instead of loading the machine for the rest of the suite.
  xvfb.setChildProcessModifier([] { ::setpgid(0, 0); });
  xvfb.start(QStringLiteral("xvfb-run"), QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                                     QStringLiteral("-screen 0 ") + QString::fromUtf8(screen),
                                                     QString::fromStdString(script.string())} +
                                             arguments);
  TXvfbRun run;
  if (whileRunning) {
    QDeadlineTimer deadline(timeoutMs);
    while (!run.finished && !deadline.hasExpired()) {
      whileRunning();
      run.finished = xvfb.waitForFinished(100) || xvfb.state() == QProcess::NotRunning;
    }
  } else {
    run.finished = xvfb.waitForFinished(timeoutMs);
  }
  if (!run.finished) {
    const pid_t group = static_cast<pid_t>(xvfb.processId());
    if (group > 0) {
      // The X server removes its lock file on a polite end; a program held by a question
      // may not end on one.
      ::kill(-group, SIGTERM);
      xvfb.waitForFinished(1000);
      ::kill(-group, SIGKILL);
    }
    xvfb.kill();
    xvfb.waitForFinished(5000);
  }
  run.exitCode = xvfb.exitCode();
  run.errors = xvfb.readAllStandardError().toStdString();
  return run;
}

}  // namespace testsupport
