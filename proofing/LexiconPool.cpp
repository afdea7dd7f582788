#include "proofing/LexiconPool.h"

#include <set>

#include "base/MessageBox.h"
#include "platform/FileIo.h"

namespace {

constexpr const char* kLoadErrorQuestion =
    "Error loading spellcheck dictionary \"%s\".\r\rDo you wish to retain this dictionary and make another attempt later?";
constexpr const char* kSaveError = "Error saving spellcheck dictionary \"%s\".";

std::unique_ptr<TSpellcheckLexicon> ReadLexiconFile(const std::filesystem::path& path, int languageId,
                                                    TLexiconEntry entry) {
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const platform::EFileError& error) {
    if (entry != TLexiconEntry::Editable || error.Kind() != platform::TFileErrorKind::NotFound) return nullptr;
    std::error_code ignored;
    // If the path exists after all, stop: the write below would replace its content with an empty
    // file.
    if (std::filesystem::exists(path, ignored)) return nullptr;
    try {
      platform::WriteFileAtomically(path, nullptr, 0);
    } catch (const platform::EFileError&) {
      return nullptr;
    }
    return TSpellcheckLexicon::MakeText(languageId, path);
  }
  try {
    // The bytes decide the format, not the entry kind.
    if (TSpellcheckLexicon::IsFixedImage(bytes)) return TSpellcheckLexicon::ReadFixed(bytes, path);
    return TSpellcheckLexicon::ReadText(bytes, languageId, path);
  } catch (const ELexiconDamaged&) {
    return nullptr;
  }
}

// The lexicons whose save failure the user has been told of, so it is told once.
std::set<const TSpellcheckLexicon*>& ReportedSaveFailures() {
  static std::set<const TSpellcheckLexicon*> reported;
  return reported;
}

}  // namespace

TLexiconPool::~TLexiconPool() { SaveAll(); }

TLexiconLoad TLexiconPool::Load(const std::filesystem::path& path, int languageId, TLexiconEntry entry) {
  TLexiconLoad result;
  if (const auto found = m_byPath.find(path); found != m_byPath.end()) {
    result.lexicon = found->second.get();
  } else if (std::unique_ptr<TSpellcheckLexicon> read = ReadLexiconFile(path, languageId, entry)) {
    // The pointer is taken before the move; the lexicon itself stays at its address, so the
    // pointer remains valid while the map holds it.
    result.lexicon = read.get();
    m_byPath.emplace(path, std::move(read));
  } else {
    const int answer = ShowMessageBoxFmtW(kLoadErrorQuestion, path.u16string(), TMessageKind::Warning, kMbYes | kMbNo);
    if (answer != kResultYes) {
      result.keepEntry = false;
      return result;
    }
    if (entry == TLexiconEntry::Fixed) return result;
    // No path: the stand-in must never be written over the file the user wants kept.
    m_standIns.push_back(TSpellcheckLexicon::MakeText(languageId));
    result.lexicon = m_standIns.back().get();
  }
  ++result.lexicon->References();
  return result;
}

void TLexiconPool::Release(TSpellcheckLexicon* lexicon) {
  if (!lexicon || --lexicon->References() > 0) return;
  SaveEditableLexicon(*lexicon);
  // The set is keyed by address. The mark must go after the save, which may add it, and before the
  // lexicon is freed, or a later lexicon at the same address would fail without a message.
  ReportedSaveFailures().erase(lexicon);
  if (const auto found = m_byPath.find(lexicon->Path()); found != m_byPath.end() && found->second.get() == lexicon) {
    m_byPath.erase(found);
    return;
  }
  std::erase_if(m_standIns, [&](const auto& standIn) { return standIn.get() == lexicon; });
}

void TLexiconPool::SaveAll() {
  for (auto& [path, lexicon] : m_byPath) SaveEditableLexicon(*lexicon);
}

void SaveEditableLexicon(TSpellcheckLexicon& lexicon) {
  if (lexicon.Save()) {
    ReportedSaveFailures().erase(&lexicon);
    return;
  }
  // insert yields false when the user was already told. A successful save removes the mark, so a
  // failure after it is reported anew.
  if (!ReportedSaveFailures().insert(&lexicon).second) return;
  ShowMessageBoxFmtW(kSaveError, lexicon.Path().u16string(), TMessageKind::Error, kMbOk);
}
