#include "base/SingleInstance.h"

#include <chrono>
#include <thread>

#include "base/CommandLine.h"
#include "base/Files.h"
#include "base/ShellServices.h"

namespace {

// Long enough for a busy copy, short enough to give up on a silent one in time.
constexpr int kPresenceTimeoutMs = 1000;

struct TStartAtom {
  std::unique_ptr<platform::TLockFile> lock;
  bool anotherAtStart = false;
};

TStartAtom& StartAtom() {
  static TStartAtom atom;
  return atom;
}

THandOverLock g_lastLock = THandOverLock::NotTaken;

std::filesystem::path LockPath(std::string_view name) {
  const std::filesystem::path runtime = platform::RuntimeFolder();
  return runtime.empty() ? std::filesystem::path() : runtime / std::string(name);
}

using TClock = std::chrono::steady_clock;

int MsUntil(TClock::time_point deadline) {
  return static_cast<int>(std::max<int64_t>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count()));
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits for the hand-over lock; a lock whose holder died is free at once.
THandOverLock TakeHandOverLock(platform::TLockFile& lock) {
  const auto deadline = TClock::now() + std::chrono::milliseconds(HandOverTimings().lockWaitMs);
  for (;;) {
    if (lock.TryLock(platform::TLockMode::Exclusive)) return THandOverLock::Acquired;
    if (TClock::now() >= deadline) return THandOverLock::WaitRanOut;
    SleepMs(std::min(HandOverTimings().pollMs, std::max(1, MsUntil(deadline))));
  }
}

std::optional<std::filesystem::path> FindInstance(TInstanceQuery query, int timeoutMs) {
  const TInstanceRequestCode code = query == TInstanceQuery::RunningWithDefaultSettings
                                        ? TInstanceRequestCode::HasDefaultSettings
                                        : TInstanceRequestCode::Presence;
  const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  const std::filesystem::path own = platform::OwnInstanceSocket(kStartAtomName);
  for (const std::filesystem::path& socket : platform::ListInstanceSockets(kStartAtomName)) {
    if (socket == own) continue;  // this copy cannot answer while it waits for the answer
    const int left = MsUntil(deadline);
    if (left <= 0) break;
    const std::optional<int32_t> answer = SendInstanceRequest(socket, code, {}, left);
    if (answer && *answer != 0) return socket;
  }
  return std::nullopt;
}

// Waits up to the give-up time for a running copy to answer.
std::optional<std::filesystem::path> WaitForRunningInstance() {
  const auto deadline = TClock::now() + std::chrono::milliseconds(HandOverTimings().giveUpMs);
  for (;;) {
    const int left = MsUntil(deadline);
    if (auto found = FindInstance(TInstanceQuery::Running, std::min(left, kPresenceTimeoutMs))) return found;
    if (MsUntil(deadline) <= 0) return std::nullopt;
    SleepMs(std::min(HandOverTimings().pollMs, std::max(1, MsUntil(deadline))));
  }
}

}  // namespace

bool AddStartAtom() {
  TStartAtom& atom = StartAtom();
  if (atom.lock) return atom.anotherAtStart;
  const std::filesystem::path path = LockPath(std::string(kStartAtomName) + ".lock");
  if (path.empty()) return false;
  atom.lock = std::make_unique<platform::TLockFile>(path);
  // Every running copy holds a shared lock; only a copy that runs alone gets it exclusively.
  atom.anotherAtStart = !atom.lock->TryLock(platform::TLockMode::Exclusive);
  (void)atom.lock->TryLock(platform::TLockMode::Shared);
  return atom.anotherAtStart;
}

void DeleteStartAtom() { StartAtom().lock.reset(); }

bool AnotherInstanceAtStart() { return StartAtom().anotherAtStart; }

std::optional<std::filesystem::path> FindRunningInstanceWindow(TInstanceQuery query) {
  return FindInstance(query, kPresenceTimeoutMs);
}

int CountRunningInstances() {
  int count = 0;
  for (const std::filesystem::path& socket : platform::ListInstanceSockets(kStartAtomName)) {
    if (platform::InstanceSocketAlive(socket)) ++count;
  }
  return count;
}

bool IsProgramRunning() { return FindRunningInstanceWindow().has_value(); }

THandOverTimings& HandOverTimings() {
  static THandOverTimings timings;
  return timings;
}

THandOverLock LastHandOverLock() { return g_lastLock; }

std::optional<int32_t> SendInstanceRequest(const std::filesystem::path& instance, TInstanceRequestCode request,
                                           std::string_view text, int timeoutMs) {
  platform::TInstanceRequest message;
  message.code = static_cast<uint32_t>(request);
  message.payload = std::string(text);
  return platform::SendInstanceRequest(instance, message, timeoutMs > 0 ? timeoutMs : HandOverTimings().sendTimeoutMs);
}

bool SendPathToInstance(const std::filesystem::path& instance, const std::filesystem::path& path,
                        TInstanceRequestCode request) {
  const std::filesystem::path full = ResolveDisplayPath(path);
  return SendInstanceRequest(instance, request, full.string()).has_value();
}

bool HandOffToRunningInstance() {
  g_lastLock = THandOverLock::NotTaken;
  TCommandLine& commandLine = ProgramCommandLine();
  if (!AnotherInstanceAtStart() || commandLine.HasSwitch(TSwitch::DefaultSettings) ||
      commandLine.HasSwitch(TSwitch::SettingsFile)) {
    return false;
  }
  TInstanceRequestCode mode = TInstanceRequestCode::OpenPath;
  switch (commandLine.Mode) {
    case TCommandLineMode::None:
      if (ShellServices().FlagsDOff() & kFlagsDOffNoHandOverWithoutFiles) return false;
      break;
    case TCommandLineMode::Open: break;
    case TCommandLineMode::Print:
      // Printing to a named printer, or without the dialog, runs in a copy of its own.
      if (commandLine.HasSwitch(TSwitch::PrintTo) || commandLine.HasSwitch(TSwitch::NoPrintDialog)) return false;
      mode = TInstanceRequestCode::PrintPath;
      break;
  }

  platform::TLockFile lock(LockPath(kHandOverLockName));
  g_lastLock = TakeHandOverLock(lock);
  const std::optional<std::filesystem::path> instance = WaitForRunningInstance();
  if (!instance) {
    // No copy answered: this one runs as the only copy and, like the hand-over lock, drops its start lock share.
    DeleteStartAtom();
    return false;
  }

  if (!SendInstanceRequest(*instance, TInstanceRequestCode::BringToFront)) return false;
  // A path the running copy did not take is opened here, with all that follow it.
  std::vector<std::filesystem::path>& files = commandLine.Files;
  while (!files.empty()) {
    if (!SendPathToInstance(*instance, files.front(), mode)) return false;
    files.erase(files.begin());
  }
  return true;
}

TInstanceReceiver::TInstanceReceiver(TInstanceHost& host) : m_host(host) {}

TInstanceReceiver::~TInstanceReceiver() = default;

bool TInstanceReceiver::Start() {
  m_server = std::make_unique<platform::TInstanceServer>(
      std::string(kStartAtomName),
      [this](const platform::TInstanceRequest& request) { return HandleRequest(request.code, request.payload); });
  return m_server->Listen();
}

std::optional<int32_t> TInstanceReceiver::HandleRequest(uint32_t code, std::string_view text) {
  // A copy that is ending, saving in an emergency or printing its own command line takes nothing.
  if (ShellServices().IsTerminating() || m_host.EmergencySaveRunning() ||
      ProgramCommandLine().Mode == TCommandLineMode::Print) {
    return 0;
  }
  switch (static_cast<TInstanceRequestCode>(code)) {
    case TInstanceRequestCode::BringToFront: m_host.BringToFront(); return 0;
    case TInstanceRequestCode::Presence: return 1;
    case TInstanceRequestCode::OpenPath:
    case TInstanceRequestCode::PrintPath: {
      // Only an absolute path is taken; anything else is ignored.
      if (text.empty() || text.front() != '/' || text.find('\0') != std::string_view::npos) return std::nullopt;
      TPendingFile file{std::filesystem::path(std::string(text)), code == 3};
      if (!m_host.TakeHandedOverFile(file)) m_pending.push_back(std::move(file));
      return 0;
    }
    case TInstanceRequestCode::IsMinimised: return m_host.IsMinimised() ? 1 : 0;
    case TInstanceRequestCode::Minimise: m_host.Minimise(); return 0;
    case TInstanceRequestCode::HasDefaultSettings: return ProgramCommandLine().HasSwitch(TSwitch::DefaultSettings) ? 1 : 0;
  }
  return 0;
}

std::optional<TPendingFile> TInstanceReceiver::TakePendingFile() {
  if (m_pending.empty()) return std::nullopt;
  TPendingFile next = std::move(m_pending.front());
  m_pending.pop_front();
  return next;
}
