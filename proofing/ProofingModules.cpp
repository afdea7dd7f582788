/*
 * Maps language ids to proofing modules and runs the offer to install one. Languages enter the
 * shared queue through Queue or Requeue, and OfferProofingModuleDownload walks it from m_next,
 * asking about one at a time. On Yes it either names a Debian package or has DownloadCheckedSetup
 * fetch the setup and compare its SHA-256 before the setup is queued to run. The download hooks
 * sit in a slot that decides which way applies, so they must be installed before the offer is
 * made.
 */
#include "proofing/ProofingModules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>
#include <system_error>

#include "base/Folders.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "base/TempFiles.h"
#include "document/model/DocShell.h"
#include "platform/FileHash.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

constexpr int kOfferMessage = 40;
constexpr int kNorwegian = 20;
constexpr int kEnglishUs = 1033;

// Ids are primary languages (the low 10 bits), except for the two Norwegian rows, which hold full
// ids because both reduce to 20: 1044 & 0x3FF and 2068 & 0x3FF. An empty package means the
// language is passed over when there is no vendor site.
constexpr std::array<TProofingModule, 27> kModules = {{
    {2, "bg", "hunspell-bg"},
    {5, "cz", "hunspell-cs"},
    {6, "da", "hunspell-da"},
    {19, "du", "hunspell-nl"},
    {9, "en", "hunspell-en-gb"},
    {37, "et", "myspell-et"},
    {12, "fr", "hunspell-fr"},
    {7, "de_new", "hunspell-de-de"},
    {8, "gr", "hunspell-el"},
    {14, "hu", "hunspell-hu"},
    {60, "ir", "myspell-ga"},
    {16, "it", "hunspell-it"},
    {118, "la", ""},
    {38, "lv", "hunspell-lv"},
    {39, "lt", "hunspell-lt"},
    {1044, "no_bokmal", "hunspell-no"},
    {2068, "no_nynorsk", "hunspell-no"},
    {21, "pl", "hunspell-pl"},
    {22, "pt", "hunspell-pt-pt"},
    {25, "ru", "hunspell-ru"},
    {26, "sr", "hunspell-sr"},
    {27, "sk", "hunspell-sk"},
    {36, "sl", "hunspell-sl"},
    {10, "es", "hunspell-es"},
    {29, "se", "hunspell-sv"},
    {31, "tr", "hunspell-tr"},
    {34, "ua", "hunspell-uk"},
}};

constexpr const char* kInstallPackage =
    "Install the package \"%s\" with the system's package manager, then restart Corvanta to check this language.";
constexpr std::string_view kDownloading = "Downloading spellchecker for language \"%s\" ...";
constexpr std::string_view kModuleUnverified =
    "The downloaded proofing module does not match the checksum its web site gives. It was deleted and will not be "
    "installed.";
constexpr const char* kSetupFileName = "Corvanta Word Zozavadiz Setup.exe";

THookSlot<TProofingDownloadHooks, TNullProofingDownloadHooks>& Slot() {
  static THookSlot<TProofingDownloadHooks, TNullProofingDownloadHooks> slot{"TProofingDownloadHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

// The SHA-256 a checksum file gives: its first word, 64 hex digits ("sha256sum" output or the bare
// digits); empty when it has none.
std::string ChecksumOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string word;
  in >> word;
  // The cast to unsigned char matters: isxdigit is undefined for negative char values, which a
  // damaged or binary file can yield. An empty or unreadable file leaves the word empty and fails
  // the length test.
  if (word.size() != 64 || !std::ranges::all_of(word, [](unsigned char c) { return std::isxdigit(c) != 0; })) return {};
  // The digest is later compared as plain text, so upper-case digits are brought to lower case
  // here.
  std::ranges::transform(word, word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word;
}

void RemoveFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload does not throw, so a file that is missing or cannot be removed is
  // passed over silently.
  std::filesystem::remove(file, error);
}

// Downloads the module's setup and the checksum beside it; the setup's path when both arrived and
// match, else empty (no file left).
std::filesystem::path DownloadCheckedSetup(const TProofingModule& module, const std::u16string& languageName,
                                           std::string& sha256) {
  TProofingDownloadHooks& site = ProofingDownloadHooks();
  const std::filesystem::path checksumFile = MakeTempFileOfKind(TTempKind::Temporary);
  const std::filesystem::path setup = GetTempFolder() / kSetupFileName;
  bool fetched = false;
  {
    // Lives only in this block, so the progress display is gone before a message box can appear
    // below.
    const TProgressDisplay progress(FormatOneArgument(kDownloading, platform::Utf16ToUtf8(languageName)), 0);
    // The checksum comes first: if it fails, the && chain stops and the larger setup is not
    // requested. A failed Download leaves no file, so the early return below has no setup to
    // remove.
    fetched = !checksumFile.empty() && site.Download(ProofingModuleChecksumPath(module.code), checksumFile) &&
              site.Download(ProofingModulePath(module.code), setup);
  }
  sha256 = fetched ? ChecksumOf(checksumFile) : std::string();
  if (!checksumFile.empty()) RemoveFile(checksumFile);
  if (!fetched) return {};
  // Downloaded code runs only when its bytes are the ones the site published.
  if (sha256.empty() || platform::FileSha256(setup) != sha256) {
    RemoveFile(setup);
    ShowMessageBox(kModuleUnverified, TMessageKind::Error, kMbOk);
    return {};
  }
  return setup;
}

}  // namespace

TProofingDownloadHooks& ProofingDownloadHooks() { return Slot().Get(); }

TProofingDownloadHooks* SetProofingDownloadHooks(TProofingDownloadHooks* hooks) { return Slot().Install(hooks); }

std::string ProofingModulePath(std::string_view code) {
  return "download/spellcheck/corvanta_spellcheck_" + std::string(code) + ".exe";
}

std::string ProofingModuleChecksumPath(std::string_view code) { return ProofingModulePath(code) + ".sha256"; }

// For example, 1036 & 0x3FF is 12 and finds the "fr" row. Norwegian is matched on the full id, so
// 2068 finds "no_nynorsk", while a bare 20 matches no row and gives -1.
int FindProofingLanguageIndex(int languageId) {
  const int primary = languageId & 0x3FF;
  for (int i = static_cast<int>(kModules.size()) - 1; i >= 0; --i) {
    const int rowId = kModules[static_cast<size_t>(i)].languageId;
    if (primary == kNorwegian ? rowId == languageId : rowId == primary) return i;
  }
  return -1;
}

// The index must come from a successful lookup: -1 turns into a huge size_t and at() throws
// std::out_of_range.
const TProofingModule& ProofingModule(int index) { return kModules.at(static_cast<size_t>(index)); }

std::string_view DebianDictionaryPackage(int languageId) {
  // American English has its own package; the row of English serves every other English.
  if (languageId == kEnglishUs) return "hunspell-en-us";
  const int index = FindProofingLanguageIndex(languageId);
  return index < 0 ? std::string_view() : ProofingModule(index).debianPackage;
}

bool TProofingOfferQueue::Queue(int languageId) {
  if (FindProofingLanguageIndex(languageId) < 0 || std::ranges::find(m_languages, languageId) != m_languages.end())
    return false;
  m_languages.push_back(languageId);
  return true;
}

// A language not queued yet goes through Queue, so one without a module is still refused.
void TProofingOfferQueue::Requeue(int languageId) {
  const auto found = std::ranges::find(m_languages, languageId);
  if (found == m_languages.end()) {
    Queue(languageId);
    return;
  }
  // Entries before m_next have been offered. Taking one out shifts the rest down, so m_next
  // follows: with three languages and m_next 2, requeuing the first makes m_next 1, which still
  // points at the old third entry, and the requeued one waits behind it. This must run before
  // erase invalidates the iterator.
  if (static_cast<size_t>(found - m_languages.begin()) < m_next) --m_next;
  m_languages.erase(found);
  m_languages.push_back(languageId);
}

bool TProofingOfferQueue::OfferProofingModuleDownload() {
  // Refuses a nested call while an offer is still in progress, and refuses to start when a program
  // is already queued to run.
  if (m_busy || QueuedProgram().kind != TQueuedProgramKind::None) return false;
  m_busy = true;
  bool queued = false;
  const bool site = ProofingDownloadHooks().HasVendorSite();
  // The size is read again on each pass and entries are reached by index, so languages added while
  // a message is open are offered too. The loop ends at the first queued setup, leaving later
  // languages pending.
  while (!queued && m_next < m_languages.size()) {
    // Advances before asking, so a No, a failed download or a Cancel also counts as offered; only
    // Requeue brings the language back.
    const int languageId = m_languages[m_next++];
    const std::string_view package = DebianDictionaryPackage(languageId);
    if (!site && package.empty()) continue;
    const std::u16string name = platform::Utf8ToUtf16(GetLanguageName(languageId));
    const int answer = ShowOptionalMessageFmtW(OptionalMessages[kOfferMessage].text, name, TMessageKind::Confirmation,
                                               kOfferMessage);
    if (answer != kResultYes) continue;
    if (!site) {
      ShowInfoFmt(kInstallPackage, package);
      continue;
    }
    std::string sha256;
    // The index needs no check, because Queue admits only languages that have a row.
    const std::filesystem::path setup =
        DownloadCheckedSetup(ProofingModule(FindProofingLanguageIndex(languageId)), name, sha256);
    if (setup.empty()) continue;
    if (ShowMessageBox(kMsgCloseForUpdate, TMessageKind::Information, kMbOk | kMbCancel) != kResultOk) {
      RemoveFile(setup);
      continue;
    }
    // The setup installs into the program's folder.
    QueueDownloadedProgram(setup, "\"-d" + ProgramFolder.string() + "\"", sha256);
    queued = true;
  }
  m_busy = false;
  return queued;
}

TProofingOfferQueue& ProofingOfferQueue() {
  static TProofingOfferQueue queue;
  return queue;
}
