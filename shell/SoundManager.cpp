/*
 * Chooses a sound for each program event and plays it. PlayEvent tries the user's file, then a
 * typewriter sample, then the scheme's sample, and last the desktop bell, loading the scheme when
 * the first sound needs it. Files and samples both end in PlayStream, which applies the repeat
 * guard and the limit on simultaneous sounds and keeps the running streams. The one manager lives
 * in g_manager; creating it installs it as the event player and freeing it removes it again.
 */
#include "shell/SoundManager.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "document/model/DocShell.h"
#include "platform/SystemBeep.h"
#include "shell/DownloadFile.h"
#include "shell/VendorSite.h"

namespace {

constexpr int32_t kKeystrokeEvent = 12000;
constexpr int32_t kBreakEvent = 12400;
constexpr int32_t kMarginBellEvent = 12500;
// These neither count towards kMostSounds nor are held back by it; PlayStream tests both sides.
constexpr int32_t kExemptEvents[] = {2065, 2180, 2190, 2200, kMarginBellEvent};
constexpr char kStandardScheme[] = "Standard.csn";
constexpr char kCorruptedSchemeQuestion[] =
    "File \"%s\" is corrupted, or is not a valid data plugin.\rDo you wish to retain this data plugin and make "
    "another attempt later?";
constexpr char kOfferQuestion[] =
    "Would you like to download and install the \"Standard\" sound scheme with sounds of multiple typewriters?";

bool IsExempt(int32_t eventId) { return std::ranges::find(kExemptEvents, eventId) != std::end(kExemptEvents); }

// The bell's kind code of a message-box event.
int MessageBeepCode(int32_t eventId) {
  switch (eventId) {
    case 1000: return 0x30;  // warning: exclamation
    case 1001: return 0x10;  // error: hand
    case 1002: return 0x40;  // information: asterisk
    case 1003: return 0x20;  // confirmation: question
    // Zero means no bell: PlayEvent rings only for a nonzero code.
    default: return 0;
  }
}

std::filesystem::path ProgramUserFolder() { return GetProgramFolder(TProgramFolderKind::User); }

std::unique_ptr<TSoundManager> g_manager;

}  // namespace

// Starts with an empty scheme so that m_scheme is never null, even before LoadScheme has run.
TSoundManager::TSoundManager(TSettingsStorage& store) : m_scheme(std::make_unique<TSoundScheme>()) { m_settings.Load(store); }

TSoundManager::~TSoundManager() { Unload(); }

// Asks the scheme as it stands and does not load it, so before the first load only a custom file
// can make this true. The file itself is not looked for.
bool TSoundManager::HasEventSound(int32_t eventId) const {
  if (m_settings.IsDisabled(eventId)) return false;
  return !m_settings.GetCustomSound(eventId).empty() || SchemeHasEvent(eventId);
}

bool TSoundManager::IsTypingSoundEnabled() const { return !m_settings.IsDisabled(kKeystrokeEvent); }

bool TSoundManager::PlayEvent(int32_t eventId) {
  if (SoundsSuspended() || m_settings.IsDisabled(eventId)) return false;
  // Comes after the test for disabled events, so an event that stays silent opens no file and asks
  // no question.
  if (!m_loaded) LoadScheme();
  const std::filesystem::path custom = m_settings.GetCustomSound(eventId);
  // A custom file replaces the other sources altogether: if it is missing or unplayable, neither
  // the scheme nor the bell is tried.
  if (!custom.empty()) {
    (void)PlayWave(custom, eventId);
    return false;
  }
  TSoundSample* sample = TypewriterSample(eventId);
  if (!sample) sample = m_scheme->SampleForEvent(eventId);
  // A sample that unpacks to nothing counts as no sample, so a message box still gets its bell:
  // event 1001 then beeps with code 0x10.
  if (sample && !sample->Bytes().empty()) return PlayWave(sample->Bytes(), eventId);
  if (const int code = MessageBeepCode(eventId)) platform::MessageBeep(code);
  return false;
}

bool TSoundManager::SchemeHasEvent(int32_t eventId) const {
  return TypewriterSample(eventId) != nullptr || m_scheme->SampleForEvent(eventId) != nullptr;
}

TSoundSample* TSoundManager::TypewriterSample(int32_t eventId) const {
  const int sets = m_scheme->TypewriterSets();
  if (sets == 0) return nullptr;
  // Brings the setting into the sets the scheme has: with three sets, 0 plays set 1 and 9 plays
  // set 3.
  const int set = std::clamp(m_settings.typewriterSet, 1, sets);
  switch (eventId) {
    case kKeystrokeEvent: {
      // A set without a SPACE sample falls through and treats the space like any other character.
      if (m_lastTypedChar == u' ')
        if (TSoundSample* space = m_scheme->FindSample(TypewriterKeyword(set, "SPACE"))) return space;
      // Spreads characters over the numbered keys, so one character keeps one sound. In a set of
      // 26 keys, 'a' is 97, 97 % 26 is 19, and key 20 plays. The divisor is not zero, because a
      // set is counted only if it has key 1.
      const int key = m_lastTypedChar % m_scheme->KeysOfSet(set) + 1;
      return m_scheme->FindSample(TypewriterKeyKeyword(set, key));
    }
    case kBreakEvent: return m_scheme->FindSample(TypewriterKeyword(set, "RET"));
    case kMarginBellEvent: return m_scheme->FindSample(TypewriterKeyword(set, "BELL"));
    default: return nullptr;
  }
}

void TSoundManager::LoadScheme() {
  Unload();
  // The questions below have sounds of their own, which must not load the scheme again.
  SuspendSounds();
  m_scheme = std::make_unique<TSoundScheme>(m_settings.schemePath, ProgramUserFolder());
  // An empty path counts as loaded, so only a scheme that failed to open or read asks. No forgets
  // the path; Yes keeps it for a later load. Both go on with an empty scheme.
  if (!m_scheme->Loaded()) {
    if (ShowMessageBoxFmtW(kCorruptedSchemeQuestion, m_settings.schemePath.u16string(), TMessageKind::Warning,
                           kMbYes | kMbNo) == kResultNo)
      m_settings.schemePath.clear();
    m_scheme = std::make_unique<TSoundScheme>();
  }
  ResumeSounds();
  m_loadedPath = m_settings.schemePath;
  // Set after a failure too, otherwise each following event would open the file and ask again.
  m_loaded = true;
}

void TSoundManager::Unload() {
  // Streams play from the scheme's samples: they go first.
  m_streams.clear();
  // Tested only after the streams are cleared, since PlayWave can be called directly and start
  // streams while no scheme is loaded.
  if (!m_loaded) return;
  m_scheme = std::make_unique<TSoundScheme>();
  m_loaded = false;
}

void TSoundManager::FreeFinishedStreams() {
  std::erase_if(m_streams, [](const std::unique_ptr<TAudioStream>& stream) { return !stream->Playing(); });
}

size_t TSoundManager::PlayingCount() {
  FreeFinishedStreams();
  return m_streams.size();
}

template <typename TLoad>
bool TSoundManager::PlayStream(int32_t eventId, TLoad load) {
  // Finished streams must go first, or they would still take up places in the limit counted below.
  FreeFinishedStreams();
  const auto same = [eventId](const std::unique_ptr<TAudioStream>& stream) { return stream->EventId() == eventId; };
  // Answers true although nothing new starts, because the event's earlier sound is still playing.
  if (m_repeatGuard != 0 && m_repeatGuard == eventId && std::ranges::any_of(m_streams, same)) return true;
  // With six ordinary sounds running, another keystroke (12000) is refused, while a misspelled
  // word (2180) still plays and leaves the count at six.
  const auto limited = std::ranges::count_if(m_streams, [](const auto& stream) { return !IsExempt(stream->EventId()); });
  if (static_cast<size_t>(limited) >= kMostSounds && !IsExempt(eventId)) return false;
  auto stream = std::make_unique<TAudioStream>();
  load(*stream);
  // A sound without playable data, or in a format the device refuses, plays nothing.
  if (!stream->HasBuffer()) return false;
  stream->SetEventId(eventId);
  const bool playing = stream->Play();
  if (playing && !m_useAsync) {
    // To its end before the caller goes on, bounded by the sound's own length.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(stream->DurationMs() + 1000);
    // Ends at whichever comes first: the stream stops, its data is used up, or the deadline
    // passes. A sound of 2000 ms holds the caller for about 3000 ms at most. The loop refills the
    // stream itself, as it blocks this thread meanwhile.
    while (stream->Playing() && stream->Position() < stream->DataSize() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(TAudioStream::kNotifyWaitTime));
      stream->Refill();
    }
    stream->Stop();
    return true;
  }
  m_streams.push_back(std::move(stream));
  // The guard is used up once a new stream is kept, so FireEvent sets it anew for each repeat.
  m_repeatGuard = 0;
  return playing;
}

bool TSoundManager::PlayWave(const std::filesystem::path& path, int32_t eventId) {
  std::error_code error;
  // The error_code overload reports a missing or unreachable file as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  return PlayStream(eventId, [&path](TAudioStream& stream) { stream.LoadFromFile(path); });
}

bool TSoundManager::PlayWave(const std::vector<uint8_t>& bytes, int32_t eventId) {
  return PlayStream(eventId, [&bytes](TAudioStream& stream) { stream.LoadFromMemory(bytes.data(), bytes.size()); });
}

TSoundManager* SoundManager() { return g_manager.get(); }

void CreateSoundManager(TSettingsStorage& store) {
  g_manager = std::make_unique<TSoundManager>(store);
  SetEventPlayer(g_manager.get());
}

void FreeSoundManager() {
  // The player is taken out before the manager is destroyed, so no event can reach a dead object.
  SetEventPlayer(nullptr);
  g_manager.reset();
}

void OfferStandardSoundScheme() {
  TSoundManager* manager = SoundManager();
  const TVendorSite& site = VendorSite();
  if (!manager || site.host.empty()) return;
  const std::filesystem::path target = ProgramUserFolder() / kStandardScheme;
  std::error_code error;
  // Only the file's presence is remembered. After a No the question comes again at the next call,
  // as long as the file is missing.
  if (std::filesystem::exists(target, error)) return;
  if (ShowMessageBox(kOfferQuestion, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return;
  const TProgressDisplay progress("Downloading sound scheme ...", 0);
  TDownloadRequest request;
  request.scheme = site.scheme;
  request.host = site.host;
  request.path = "download/sounds/Standard.csn";
  request.flags = kDownloadStatusBar;
  request.target = target;
  if (DownloadFile(request)) {
    // Stores the bare file name; TSoundScheme resolves it against the user folder when LoadScheme
    // opens it.
    manager->Settings().schemePath = kStandardScheme;
    // Enables every event, so that none of the new scheme's sounds stays silent because of an
    // earlier choice.
    manager->Settings().disabledEvents.clear();
    manager->LoadScheme();
  }
}
