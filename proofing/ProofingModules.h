#pragma once
// The languages a proofing module exists for, and the offer to install one when a document
// uses a language without a spell checker. With a vendor site the offer downloads the module's
// setup program and, once its checksum matches, queues it to run after the program ends; without
// one (the default build) it names the Debian dictionary package to install.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TProofingModule {
  int languageId;               // compared by primary language; Norwegian by the full id
  std::string_view code;        // the module's code
  std::string_view debianPackage;  // empty when Debian has no dictionary for the language
};

// The module row of a language, or -1.
int FindProofingLanguageIndex(int languageId);
const TProofingModule& ProofingModule(int index);
// The Debian package holding the language's dictionary ("hunspell-fr"); empty when none.
std::string_view DebianDictionaryPackage(int languageId);

// What the offer needs of the program: the vendor's web site. The shell installs it.
class TProofingDownloadHooks {
 public:
  virtual ~TProofingDownloadHooks() = default;
  // A vendor site to download modules from is configured.
  virtual bool HasVendorSite() const = 0;
  // Fetches the site's file at `path` (after the host's "/") into `target`, progress on the status
  // bar; false when it failed (the download has told the user why and left no file).
  virtual bool Download(std::string_view path, const std::filesystem::path& target) = 0;
};
// Until the program installs its own: no site.
class TNullProofingDownloadHooks : public TProofingDownloadHooks {
 public:
  bool HasVendorSite() const override { return false; }
  bool Download(std::string_view /*path*/, const std::filesystem::path& /*target*/) override { return false; }
};
TProofingDownloadHooks& ProofingDownloadHooks();
TProofingDownloadHooks* SetProofingDownloadHooks(TProofingDownloadHooks* hooks);

// The module's setup program on the vendor site, and the file beside it holding its SHA-256.
std::string ProofingModulePath(std::string_view code);
std::string ProofingModuleChecksumPath(std::string_view code);

// Languages queued for the offer; each is offered once a run unless a dialog queues it again.
class TProofingOfferQueue {
 public:
  // Appends a language a module exists for unless it is queued already; true when appended.
  bool Queue(int languageId);
  // Moves a queued language to the end so that it is offered again.
  void Requeue(int languageId);
  const std::vector<int>& Languages() const { return m_languages; }
  // A queued language waits to be offered.
  bool HasPendingOffer() const { return m_next < m_languages.size(); }
  // Asks about every language not offered yet. On Yes, with a vendor site, the module is
  // downloaded and checked and the user asked to close the program; without one, Debian's package
  // is named. True when a setup is queued to run after exit and the program is to close.
  bool OfferProofingModuleDownload();

 private:
  std::vector<int> m_languages;
  size_t m_next = 0;
  bool m_busy = false;
};

TProofingOfferQueue& ProofingOfferQueue();
