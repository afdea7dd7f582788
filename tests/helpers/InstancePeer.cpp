// A stand-in for the program around its single-instance hand-over, for tests that need two real
// processes: it starts as the program does (start lock, command line, hand-over) and, when it
// runs as the receiving copy, reports what the requests made it do, one line each on stdout.
//
//   qel_instance_peer [--give-up-ms=N] [--lock-wait-ms=N] [--flags-doff=N] [--silent | --hold-lock]
//                     [--] program arguments...
//
// It ends when its standard input closes.

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "base/CommandLine.h"
#include "base/ShellServices.h"
#include "base/SingleInstance.h"
#include "platform/InstanceChannel.h"
#include "platform/LockFile.h"

namespace {

// The flush matters because stdout is block-buffered when it is a pipe: without it a reading test
// would see nothing until the buffer filled or the process ended.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class TPeerServices : public TNullShellServices {
 public:
  uint32_t flagsDOff = 0;
  uint32_t FlagsDOff() const override { return flagsDOff; }
};

// There is no window behind it: the minimised state is one flag, and each change is printed.
// BringToFront clears the flag too, so IsMinimised answers false after "front".
class TPeerHost : public TInstanceHost {
 public:
  void BringToFront() override {
    m_minimised = false;
    Say("front");
  }
  bool IsMinimised() const override { return m_minimised; }
  void Minimise() override {
    m_minimised = true;
    Say("minimised");
  }

 private:
  bool m_minimised = false;
};

// Blocks until read returns 0 at end of input or -1 on an error, and discards what arrives. It
// serves the two modes that run no event loop.
void WaitForEndOfInput() {
  char buffer[64];
  while (::read(0, buffer, sizeof buffer) > 0) {
  }
}

// Holds the start lock and a socket that never answers.
int RunSilent() {
  (void)AddStartAtom();
  const std::string path = (platform::InstanceChannelFolder(kStartAtomName) / std::to_string(::getpid())).string();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // std::string::copy writes no terminating zero. The zero-initialised address supplies it, and
  // the byte held back keeps room for it.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  // The socket listens but accept is never called. The kernel still completes connections into the
  // backlog of 8, so a client connects and then waits for an answer that does not come.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
    Say("failed");
    return 1;
  }
  Say("ready");
  WaitForEndOfInput();
  ::unlink(path.c_str());
  ::close(fd);
  return 0;
}

// The lock object is a local, so it stays in scope for the whole wait and goes only when standard
// input closes.
int RunHoldingLock() {
  platform::TLockFile lock(platform::RuntimeFolder() / std::string(kHandOverLockName));
  if (!lock.TryLock(platform::TLockMode::Exclusive)) {
    Say("failed");
    return 1;
  }
  Say("holding");
  WaitForEndOfInput();
  return 0;
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// Base 0 lets the number be decimal, octal or hexadecimal: "--flags-doff=0x10" gives 16. When the
// prefix is absent, value is left alone.
bool ReadNumber(const std::string& argument, const char* prefix, int& value) {
  const std::string text(prefix);
  if (argument.rfind(text, 0) != 0) return false;
  value = std::stoi(argument.substr(text.size()), nullptr, 0);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  TPeerServices services;
  SetShellServices(&services);

  std::vector<std::string> programArguments;
  bool silent = false;
  bool holdLock = false;
  int i = 1;
  // The index outlives the loop, which stops at the first argument that is not one of the peer's
  // own options, or just after "--". With "--give-up-ms=50 -- --silent a.txt" it stops at 3, so
  // "--silent" and "a.txt" go to the program.
  for (; i < argc; ++i) {
    const std::string argument = argv[i];
    int value = 0;
    if (argument == "--") {
      ++i;
      break;
    }
    if (ReadNumber(argument, "--give-up-ms=", value)) {
      HandOverTimings().giveUpMs = value;
    } else if (ReadNumber(argument, "--lock-wait-ms=", value)) {
      HandOverTimings().lockWaitMs = value;
    } else if (ReadNumber(argument, "--flags-doff=", value)) {
      services.flagsDOff = static_cast<uint32_t>(value);
    } else if (argument == "--silent") {
      silent = true;
    } else if (argument == "--hold-lock") {
      holdLock = true;
    } else {
      break;
    }
  }
  if (silent) return RunSilent();
  if (holdLock) return RunHoldingLock();
  for (; i < argc; ++i) programArguments.emplace_back(argv[i]);

  (void)AddStartAtom();
  InitCommandLine(programArguments);
  const bool handedOver = HandOffToRunningInstance();
  // Reported before the outcome, so the lock line comes ahead of "handed over" or "ready". Nothing
  // is printed when the lock was not taken.
  if (LastHandOverLock() != THandOverLock::NotTaken) {
    Say(LastHandOverLock() == THandOverLock::Acquired ? "lock acquired" : "lock wait ran out");
  }
  if (handedOver) {
    Say("handed over");
    // Pairs with the AddStartAtom call above, since this path returns before the one at the end of
    // main.
    DeleteStartAtom();
    return 0;
  }

  TPeerHost host;
  // Declared after the host it refers to, so it is destroyed first.
  TInstanceReceiver receiver(host);
  if (!receiver.Start()) {
    Say("failed");
    return 1;
  }
  for (const auto& file : ProgramCommandLine().Files) Say("own " + file.string());
  Say("ready");

  // The idle pass opens one handed-over path per pass.
  int pass = 0;
  QTimer idle;
  QObject::connect(&idle, &QTimer::timeout, [&] {
    // Counts every timer tick, also those with nothing pending. As a tick takes at most one file,
    // two paths handed over together are printed with different pass numbers.
    ++pass;
    if (const auto file = receiver.TakePendingFile()) {
      Say(std::string(file->print ? "print " : "open ") + file->path.string() + " pass " + std::to_string(pass));
    }
  });
  idle.start(10);
  // A notifier takes the place of the blocking read here, because the event loop must keep running
  // for the idle timer.
  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (::read(0, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
  });
  const int result = QCoreApplication::exec();
  DeleteStartAtom();
  return result;
}
