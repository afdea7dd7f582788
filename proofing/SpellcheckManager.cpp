/*
 * Keeps the list of spell checkers, picks one for a language and runs the check of the word at the
 * caret. A scan puts the system dictionaries' checkers first and those of the settings files after
 * them, and searches run from the end, so a settings file wins over a system dictionary of the
 * same language. Settings are read on the first search and dictionaries are opened on request; a
 * checker that fails then is retired while the search goes on. The caret check leaves its result
 * in m_wordAtCaret, which points into the checker list, so CloseAll resets it before the checkers
 * go.
 */
#include "proofing/SpellcheckManager.h"

#include <algorithm>

#include "base/CharClasses.h"
#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "platform/LanguageTags.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/ParTextPool.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/ProofingModules.h"
#include "proofing/SpellcheckOptions.h"

namespace {

constexpr const char* kSystemHunspellFolder = "/usr/share/hunspell";
constexpr const char* kInitError = "Error initializing the \"%s\" spellchecker.";

// The primary language fills the low ten bits and the sublanguage the bits above: 7 and 1 give 7 |
// 1024 = 1031.
int MakeLanguageId(int primary, int sublanguage) { return primary | (sublanguage << 10); }

// A folder that is missing or cannot be read gives an empty list instead of an exception. The
// extension is compared exactly, with its dot and its case.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const char* extension,
                                                      bool recursive) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  const auto add = [&](const std::filesystem::directory_entry& entry) {
    std::error_code entryError;
    if (entry.path().extension() == extension && entry.is_regular_file(entryError)) files.push_back(entry.path());
  };
  if (recursive) {
    // The error-code forms of the constructor and of increment keep the walk from throwing; after
    // an error it ends with the files found so far.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      add(*it);
  } else {
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) add(*it);
  }
  // A fixed order, so which of two files for one language wins does not depend on the file system.
  std::ranges::sort(files);
  return files;
}

}  // namespace

TSpellcheckManager::TSpellcheckManager(std::filesystem::path dictionaryFolder, std::filesystem::path systemDictionaries)
    : m_dictionaryFolder(std::move(dictionaryFolder)), m_systemDictionaries(std::move(systemDictionaries)) {
  ScanSpellcheckers();
}

// Regions that share a word list fold into one id: 2055 is 2 * 1024 + 7, so the default case turns
// it into 7 | 1024 = 1031. Both sides of a comparison must go through this function, as a raw id
// may differ from its key.
int TSpellcheckManager::LanguageKey(int languageId) {
  const int primary = languageId & 0x3FF;
  const int sublanguage = languageId >> 10;
  switch (primary) {
    case 9:
      return sublanguage == 1 || sublanguage == 13 ? 1033 : 2057;
    case 20:
    case 22:
    case 60:
      // The regions of these languages are kept apart: 1046 and 2070 share primary language 22 but
      // remain two keys.
      return languageId;
    case 26:
      // Sublanguages 1, 2, 4, 5 and 6 share 1050 (1024 + 26); the others, 3 among them, share 3098
      // (3 * 1024 + 26).
      return (sublanguage == 1 || sublanguage == 2 || (sublanguage >= 4 && sublanguage <= 6)) ? 1050 : 3098;
    default:
      return MakeLanguageId(primary, 1);
  }
}

void TSpellcheckManager::CloseAll() {
  // The word at the caret names a spell checker that goes now.
  m_wordAtCaret = {};
  m_caretSuggestions.clear();
  // Each saves its changed settings and releases its lexicons, which saves the user's words.
  m_spellcheckers.clear();
}

// Pointers to spell checkers handed out earlier are dead after this, because the list is emptied
// before it is filled again.
void TSpellcheckManager::ScanSpellcheckers() {
  CloseAll();
  if (!m_systemDictionaries.empty()) {
    // Several regional dictionaries serve one key ("de_LU" and "de_DE" both 1031); the one of the
    // key's own region comes last so that it wins.
    std::vector<std::pair<std::filesystem::path, int>> dictionaries;
    for (const std::filesystem::path& dictionary : FilesWithExtension(m_systemDictionaries, ".dic", false)) {
      const int languageId = platform::LanguageIdFromPosixLocale(dictionary.stem().string());
      if (languageId != 0) dictionaries.emplace_back(dictionary, languageId);
    }
    // The predicate moves ids that differ from their key to the front: 4103 has key 1031 and goes
    // forward, 1031 is its own key and stays behind. The stable form keeps the sorted order within
    // both groups.
    std::ranges::stable_partition(dictionaries, [](const auto& d) { return LanguageKey(d.second) != d.second; });
    for (const auto& [dictionary, languageId] : dictionaries) {
      // The settings path lies in the program's dictionary folder under the dictionary's name, not
      // beside the system dictionary. The file need not exist; it is where the checker writes
      // settings that change.
      std::filesystem::path settings = m_dictionaryFolder / dictionary.filename();
      settings.replace_extension(".csc");
      m_spellcheckers.push_back(
          std::make_unique<TSpellchecker>(settings, m_pool, dictionary, LanguageKey(languageId)));
    }
  }
  for (const std::filesystem::path& settingsPath : FilesWithExtension(m_dictionaryFolder, ".csc", true)) {
    TIniFile settings(settingsPath, TIniFileMode::Read);
    settings.OpenSection("General");
    // A settings file without a language could serve no search, and GetSpellchecker would retire
    // it as unreadable, so it is left out here.
    if (settings.ReadIntegerInRange("Language", 0, 0xFFFF, 0) == 0) continue;
    m_spellcheckers.push_back(std::make_unique<TSpellchecker>(settingsPath, m_pool, m_systemDictionaries));
  }
}

// Reads settings that are still unread but opens no dictionary, retires nothing and queues no
// offer, so it can be asked freely before GetSpellchecker.
bool TSpellcheckManager::HasLanguage(int languageId) {
  const int key = LanguageKey(languageId);
  for (size_t i = m_spellcheckers.size(); i-- > 0;) {
    TSpellchecker& checker = *m_spellcheckers[i];
    if (!checker.Loaded()) checker.LoadSettings();
    if (checker.Loaded() && LanguageKey(checker.LanguageId()) == key) return true;
  }
  return false;
}

// The result stays owned by the manager and is good until that checker is retired or the list is
// closed or scanned again. With open false it may be a checker whose dictionaries are not loaded.
TSpellchecker* TSpellcheckManager::GetSpellchecker(int languageId, bool open) {
  const int key = LanguageKey(languageId);
  // A checker of the text's own region ("Language=2055" for Swiss German) comes before one that
  // serves its language's key; within each, the last found wins.
  for (const bool ownRegion : {true, false}) {
    // Counting down lets Retire erase entry i inside the loop: only entries behind it move, and
    // those have been visited.
    for (size_t i = m_spellcheckers.size(); i-- > 0;) {
      TSpellchecker& checker = *m_spellcheckers[i];
      if (!checker.Loaded()) checker.LoadSettings();
      if (!checker.Loaded()) {
        // Unreadable settings are retired whatever language was asked for, since their language is
        // unknown; a mere query passes over them.
        if (open) Retire(i);
        continue;
      }
      if (LanguageKey(checker.LanguageId()) != key || (ownRegion && checker.LanguageId() != languageId)) continue;
      if (!open || checker.IsOpen() || checker.Open()) return &checker;
      // After a failed opening the search goes on, so an earlier checker of the same language can
      // still take over.
      Retire(i);
    }
  }
  ProofingOfferQueue().Queue(key);
  return nullptr;
}

// The path is copied first because the message needs it and the checker that owns it is erased at
// the end. A system dictionary without a settings file has nothing to rename, so a later scan
// lists it again.
void TSpellcheckManager::Retire(size_t index) {
  const std::filesystem::path settings = m_spellcheckers[index]->SettingsPath();
  std::error_code error;
  if (std::filesystem::is_regular_file(settings, error)) {
    std::filesystem::path retired = settings;
    retired.replace_extension("._sc");
    // With the new extension the next scan for ".csc" files no longer finds it. A failed rename is
    // ignored; the checker leaves the list either way.
    std::filesystem::rename(settings, retired, error);
  }
  ShowErrorFmtW(kInitError, settings.u16string());
  m_spellcheckers.erase(m_spellcheckers.begin() + static_cast<std::ptrdiff_t>(index));
}

// The generation grows and the caches are emptied before the documents restart, so the new check
// cannot pick up old verdicts.
void TSpellcheckManager::ResetResults() {
  ++m_generation;
  for (const std::unique_ptr<TSpellchecker>& checker : m_spellcheckers) checker->ClearCaches();
  if (m_openDocuments)
    for (TDoc* doc : m_openDocuments()) RestartSpellcheck(*doc);
}

namespace {
// Borrowed, not owned: whoever installs a manager keeps it alive until another one or null is set.
TSpellcheckManager* replacementManager = nullptr;
}  // namespace

TSpellcheckManager& SpellcheckManager() {
  if (replacementManager) return *replacementManager;
  // Built on the first call that finds no replacement, so a replacement installed beforehand keeps
  // the real folders from being scanned.
  static TSpellcheckManager manager(GetProgramFolder(TProgramFolderKind::Spellcheck), kSystemHunspellFolder);
  return manager;
}

TSpellcheckManager* SetSpellcheckManager(TSpellcheckManager* manager) {
  TSpellcheckManager* previous = replacementManager;
  replacementManager = manager;
  return previous;
}

void TSpellcheckManager::SaveChangedSettings() {
  // A checker whose save fails stays marked as changed, so the next call tries it again.
  for (const std::unique_ptr<TSpellchecker>& checker : m_spellcheckers) (void)checker->SaveSettings();
  m_pool.SaveAll();
}

void TSpellcheckManager::ReopenSpellcheckers() {
  // Reopen does nothing for a checker that is not open, so dictionaries nobody has used stay
  // unloaded.
  for (const std::unique_ptr<TSpellchecker>& checker : m_spellcheckers) (void)checker->Reopen();
  ResetResults();
}

TWordRange TSpellcheckManager::FindWordToCheck(TDoc& doc, const TTextPos& pos, int& language) {
  // The leading "::" is needed: the member's name hides the free function.
  return ::FindWordToCheck(*this, doc, pos, language);
}

// The record is filled step by step and each early return leaves what is known so far, so readers
// must look at the range, noSpellchecker and misspelt before using the rest.
void TSpellcheckManager::CheckWordAtCaret(TDoc& doc, const TTextPos& caret) {
  m_wordAtCaret = {};
  m_caretSuggestions.clear();
  TMisspeltWordAtCaretPos& record = m_wordAtCaret;
  int language = 0;
  record.wordRange = FindWordToCheck(doc, caret, language);
  if (record.wordRange.length == 0 && caret.paragraph >= 0 && caret.paragraph < doc.ParCount()) {
    // A caret behind "word " or "word," means that word.
    const std::u16string_view text = GetParText(doc.Par(caret.paragraph)).Text();
    TTextPos before = caret;
    // In "word, " with the caret at 6 the blank and the comma are stepped over and the search
    // restarts at 4, the end of "word". The size test keeps a caret beyond the text from reading
    // past it.
    while (before.character > 0 && static_cast<size_t>(before.character) <= text.size() &&
           IsNonWordChar(text[static_cast<size_t>(before.character) - 1]))
      --before.character;
    if (before.character != caret.character) record.wordRange = FindWordToCheck(doc, before, language);
  }
  record.language = language;
  if (record.wordRange.length == 0 || record.wordRange.excluded) return;
  record.word = GetWordText(doc, record.wordRange, language);
  SetRangeInPar(record.textRange, record.wordRange.paragraph, record.wordRange.first,
                record.wordRange.first + record.wordRange.length);
  // Asked first because GetSpellchecker queues the language for the module offer when it finds
  // none; a caret in such text merely notes the lack.
  if (!HasLanguage(language)) {
    record.noSpellchecker = true;
    return;
  }
  record.spellchecker = GetSpellchecker(language, true);
  if (!record.spellchecker) {
    record.noSpellchecker = true;
    return;
  }
  // Must live through both checks: while suggestions are built, the spell checker asks this scope
  // whether the text around the word uses straight quotes.
  const TWordBeingCheckedScope beingChecked(doc, record.wordRange);
  // The context check runs only for a word that fails alone, and can still pass it as part of a
  // phrase. A ChangeAll verdict does not count as misspelt here.
  record.misspelt = record.spellchecker->CheckWord(record.word, true, &m_caretSuggestions, language) == TWordVerdict::Misspelt &&
                    record.spellchecker->CheckWordInContext(doc, record.wordRange, language, &m_caretSuggestions,
                                                            record.word) == TWordVerdict::Misspelt;
  const auto flags = static_cast<uint32_t>(OptionRecords().Get<TGeneralOptions>().spellCheckFlags);
  if (!record.misspelt && (flags & spellcheck_flags::kReportDoubledWords)) CheckDoubledWord(doc);
}

// Relies on CheckWordAtCaret having set the word, its language and a non-null spell checker.
void TSpellcheckManager::CheckDoubledWord(TDoc& doc) {
  TMisspeltWordAtCaretPos& record = m_wordAtCaret;
  std::string joined;
  if (!FindDoubledWordPair(*this, doc, record.wordRange, record.word, record.language, *record.spellchecker, joined))
    return;
  record.joinedWords = joined;
  record.misspelt = true;
  record.doubled = true;
}

// The joined text is written only when a pair is returned; on every other path the caller's string
// stays as it was.
std::optional<TWordRange> FindDoubledWordPair(TSpellcheckManager& manager, TDoc& doc, const TWordRange& word,
                                              std::string_view wordText, int language, TSpellchecker& checker,
                                              std::string& joined) {
  const TParText lease = GetParText(doc.Par(word.paragraph));
  const std::u16string_view text = lease.Text();
  int32_t previousEnd = word.first;
  while (previousEnd > 0 && WhitespaceSet().Contains(text[static_cast<size_t>(previousEnd) - 1])) --previousEnd;
  // No blank before the word, or nothing but blanks back to the paragraph's start, means there is
  // no previous word to double.
  if (previousEnd == word.first || previousEnd == 0) return std::nullopt;
  int previousLanguage = 0;
  const TWordRange previous =
      manager.FindWordToCheck(doc, TextPosAt(word.paragraph, previousEnd - 1), previousLanguage);
  // The previous word has to end exactly where the blanks begin, otherwise something else stands
  // between the two.
  if (previous.length == 0 || previous.first + previous.length != previousEnd) return std::nullopt;
  // Encoded with the current word's language, not its own, so that both texts are in one code page
  // when compared.
  const std::string previousWord = GetWordText(doc, previous, language);
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(language);
  const auto isNumber = [](std::string_view w) {
    return std::ranges::all_of(w, [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; });
  };
  if (page.CompareIgnoringCase(previousWord, wordText) != 0 || isNumber(previousWord) ||
      isNumber(wordText))
    return std::nullopt;
  // Each blank between the words becomes a plain space, so the joined text keeps their number.
  // With "the" at 4 and again at 9, two spaces lie between and the pair's length is 9 + 3 - 4 = 8.
  std::string pairText = previousWord + std::string(static_cast<size_t>(word.first - previousEnd), ' ');
  pairText += wordText;
  TWordRange pair = previous;
  pair.length = word.first + word.length - previous.first;
  // A pair that is an entry itself, or part of a longer phrase in the text around it, is no
  // mistake.
  if (checker.LookupWord(pairText, nullptr, language) != TWordVerdict::Misspelt ||
      checker.CheckWordInContext(doc, pair, language, nullptr, pairText) != TWordVerdict::Misspelt)
    return std::nullopt;
  joined = std::move(pairText);
  return pair;
}
