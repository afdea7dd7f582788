#pragma once
// One running copy per user: a second start hands the documents of its command line to the
// running copy (or only brings it to the front) and exits. The start lock tells whether another
// copy runs, the hand-over lock keeps two hand-overs from interleaving, and every copy with a
// main window answers the numbered requests below on its own channel socket.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/InstanceChannel.h"
#include "platform/LockFile.h"

// The names of the start lock and the channel, and of the hand-over lock.
constexpr std::string_view kStartAtomName = "13153147-9930-4619-81c5-1a58244c2799";
constexpr std::string_view kHandOverLockName = "d336edfb-8fd6-7fa0-d487-f3c951da0945";

// The requests a running copy answers.
enum class TInstanceRequestCode : uint32_t {
  BringToFront = 0,  // restores and raises the application; 0
  Presence = 1,      // 1
  OpenPath = 2,      // queues the path (the text) to be opened; 0
  PrintPath = 3,     // queues the path to be opened, printed and closed; 0
  IsMinimised = 4,   // 1 when minimised, else 0
  Minimise = 5,      // 0
  HasDefaultSettings = 6,  // 1 when running with "dls", else 0
};

// At start-up: takes this copy's share of the start lock; true when another copy held it.
bool AddStartAtom();
// At exit: gives the share back.
void DeleteStartAtom();
// What AddStartAtom found.
bool AnotherInstanceAtStart();

enum class TInstanceQuery { Running, RunningWithDefaultSettings };
// The socket of the first other running copy (oldest first) that answers the presence query (or,
// for RunningWithDefaultSettings, runs with "dls"); none when no copy answers.
std::optional<std::filesystem::path> FindRunningInstanceWindow(TInstanceQuery query = TInstanceQuery::Running);
// The number of running copies with a main window, this one's included.
int CountRunningInstances();
// The installer's check: true while a copy of the program runs.
bool IsProgramRunning();

// How long the hand-over waits; tests make them short.
struct THandOverTimings {
  int lockWaitMs = 5000;   // for another hand-over to end
  int giveUpMs = 3000;     // for a running copy to answer
  int pollMs = 100;        // between two looks
  int sendTimeoutMs = 10000;  // for the answer to one request once the copy was found
};
THandOverTimings& HandOverTimings();

enum class THandOverLock { NotTaken, Acquired, WaitRanOut };
// Called once at start-up after the settings are open: true when the command line went to the
// running copy and this copy must exit. Documents that could not be handed over stay in the
// command line for this copy to open. When no copy answers in time, this copy gives its start
// lock share back and runs as the only copy.
bool HandOffToRunningInstance();
// How the last hand-over got its lock (NotTaken when it ended before the lock).
THandOverLock LastHandOverLock();

// The sending steps: a request to a copy, and one path (made absolute) to be opened or printed.
std::optional<int32_t> SendInstanceRequest(const std::filesystem::path& instance, TInstanceRequestCode request,
                                           std::string_view text = {}, int timeoutMs = 0);
bool SendPathToInstance(const std::filesystem::path& instance, const std::filesystem::path& path,
                        TInstanceRequestCode request);

struct TPendingFile;

// What the receiving side needs of the application that owns the main window.
class TInstanceHost {
 public:
  virtual ~TInstanceHost() = default;
  virtual void BringToFront() = 0;
  virtual bool IsMinimised() const = 0;
  virtual void Minimise() = 0;
  // True while a document's emergency save runs.
  virtual bool EmergencySaveRunning() const { return false; }
  // Takes a handed-over path into the host's own queue; false leaves it to the receiver's.
  virtual bool TakeHandedOverFile(const TPendingFile& /*file*/) { return false; }
};

// A path handed over by another copy; it is opened as a document of the command line is.
struct TPendingFile {
  std::filesystem::path path;
  bool print = false;  // open, print and close
};

// The receiving side: the running copy's answers to the requests, and the paths handed over,
// which the idle pass opens one per pass.
class TInstanceReceiver {
 public:
  explicit TInstanceReceiver(TInstanceHost& host);
  ~TInstanceReceiver();

  // Starts answering on this copy's socket; false when it cannot.
  [[nodiscard]] bool Start();
  // The answer to a request; none for a request that is ignored (damaged or not for this copy).
  std::optional<int32_t> HandleRequest(uint32_t code, std::string_view text);

  bool HasPendingFiles() const { return !m_pending.empty(); }
  // The next path for the idle pass, in the order they were handed over.
  std::optional<TPendingFile> TakePendingFile();

 private:
  TInstanceHost& m_host;
  std::deque<TPendingFile> m_pending;
  std::unique_ptr<platform::TInstanceServer> m_server;
};
