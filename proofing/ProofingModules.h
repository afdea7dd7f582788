#pragma once
// The languages a proofing module exists for, and the offer to install one when a document
// uses a language without a spell checker. Modules are Debian's dictionary packages: the offer
// names the package to install and neither downloads nor runs anything.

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
  // Asks about every language not offered yet and, on Yes, names Debian's package to install;
  // nothing is fetched or run and the program goes on.
  void OfferProofingModuleDownload();

 private:
  std::vector<int> m_languages;
  size_t m_next = 0;
  bool m_busy = false;
};

TProofingOfferQueue& ProofingOfferQueue();
