#include "proofing/ProofingModules.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "platform/Utf.h"

namespace {

constexpr int kOfferMessage = 40;
constexpr int kNorwegian = 20;
constexpr int kEnglishUs = 1033;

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

}  // namespace

int FindProofingLanguageIndex(int languageId) {
  const int primary = languageId & 0x3FF;
  for (int i = static_cast<int>(kModules.size()) - 1; i >= 0; --i) {
    const int rowId = kModules[static_cast<size_t>(i)].languageId;
    if (primary == kNorwegian ? rowId == languageId : rowId == primary) return i;
  }
  return -1;
}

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

void TProofingOfferQueue::Requeue(int languageId) {
  const auto found = std::ranges::find(m_languages, languageId);
  if (found == m_languages.end()) {
    Queue(languageId);
    return;
  }
  if (static_cast<size_t>(found - m_languages.begin()) < m_next) --m_next;
  m_languages.erase(found);
  m_languages.push_back(languageId);
}

void TProofingOfferQueue::OfferProofingModuleDownload() {
  if (m_busy) return;
  m_busy = true;
  while (m_next < m_languages.size()) {
    const int languageId = m_languages[m_next++];
    const std::string_view package = DebianDictionaryPackage(languageId);
    if (package.empty()) continue;
    const int answer = ShowOptionalMessageFmtW(OptionalMessages[kOfferMessage].text,
                                               platform::Utf8ToUtf16(GetLanguageName(languageId)),
                                               TMessageKind::Confirmation, kOfferMessage);
    if (answer == kResultYes) ShowInfoFmt(kInstallPackage, package);
  }
  m_busy = false;
}

TProofingOfferQueue& ProofingOfferQueue() {
  static TProofingOfferQueue queue;
  return queue;
}
