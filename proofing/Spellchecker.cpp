/*
 * Judges words for one language, using either Hunspell or lexicons from a shared pool, together
 * with the user's lists. CheckWord is the entry for a single word: it normalizes the text, tries
 * the cache, the options and the Change All list, then LookupWord, and last a stem with a clitic
 * ending. CheckWordInContext gives a failed word a second chance as part of a phrase, and
 * CheckCompoundWhole decides whether a hyphenated token is judged as one word. Settings must be
 * loaded before dictionaries open, and whatever changes the loaded lexicons must also empty the
 * caches of earlier verdicts.
 */
#include "proofing/Spellchecker.h"

#include <hunspell.h>

#include <algorithm>
#include <span>

#include "base/CharClasses.h"
#include "base/IniFile.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "platform/Utf.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/LexiconPool.h"
#include "proofing/Ligatures.h"
#include "proofing/SpellcheckOptions.h"
#include "proofing/SpellcheckerFiles.h"
#include "proofing/SpellingSuggestions.h"
#include "proofing/WordFinder.h"
#include "proofing/WordNormalization.h"

namespace {

// Read anew on each call, so a changed option counts from the next lookup; words already cached as
// correct keep their verdict until the caches are emptied.
uint32_t SpellcheckFlags() { return static_cast<uint32_t>(OptionRecords().Get<TGeneralOptions>().spellCheckFlags); }

// Counted in spaces, so the longest phrase taken into account has twelve words. The cap bounds the
// combinations CheckWordInContext has to try.
constexpr int kMaxMultiWordSpan = 11;
constexpr const char* kGeneral = "General";
constexpr const char* kFixedLexicons = "Fixed Lexicons";
constexpr const char* kEditableLexicons = "Editable Lexicons";

int PrimaryLanguage(int languageId) { return languageId & 0x3FF; }
constexpr int kEnglish = 9;
constexpr int kFrench = 12;
constexpr int kDutch = 19;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kFrenchFrance = 1036;
constexpr int kFrenchCanadian = 3084;

// French words are looked up as French of France, or with the Canadian rule that capitals may
// drop their accents when AutoCorrect accepts such capitals; other languages keep their region.
int LookupLanguage(int languageId) {
  // The result also tells CheckWord when its cache is out of date. Belgian French, 2060, becomes
  // 1036 or 3084 depending on the AutoCorrect option.
  if (PrimaryLanguage(languageId) != kFrench) return languageId;
  const bool unaccentedCapitals =
      (AutocorrectManager().GetLangOptions(languageId).Flags & TAutocorrectLangOptions::kFrenchUnaccentedCapitals) != 0;
  return unaccentedCapitals ? kFrenchCanadian : kFrenchFrance;
}

// At least one capital is required, so "123" and an empty text do not count, while "A-1" does:
// digits and signs are neither upper nor lower case.
bool IsAllCapitals(std::string_view word, const TLanguageCodePage& page) {
  bool anyLetter = false;
  for (const char c : word) {
    const auto byte = static_cast<uint8_t>(c);
    if (page.IsLower(byte)) return false;
    anyLetter = anyLetter || page.IsUpper(byte);
  }
  return anyLetter;
}

// A capital after the first letter of a part between spaces, apostrophes and hyphens.
bool HasMixedCase(std::string_view word, const TLanguageCodePage& page) {
  // "Jean-Paul" passes because the hyphen starts a new part; "McDonald" is mixed at its "D". A
  // word in capitals such as "USA" counts as mixed too, at its second letter.
  bool partStart = true;
  for (const char c : word) {
    if (c == ' ' || c == '\'' || c == '-') {
      partStart = true;
      continue;
    }
    if (!partStart && page.IsUpper(static_cast<uint8_t>(c))) return true;
    partStart = false;
  }
  return false;
}

// "12-3" and "1.5" qualify, "1,5" does not because of the comma. No digit is required, so a run of
// dots or hyphens qualifies as well.
bool IsNumberLike(std::string_view word) {
  return !word.empty() && std::ranges::all_of(word, [](char c) { return IsDigit(c) || c == '-' || c == '.'; });
}

// With AutoCorrect replacing straight quotes, a word split at a straight quote gets the curly
// quotes of the language's style, unless the text around the word uses straight ones.
TQuoteMarks SplitQuoteMarks(int languageId) {
  // Opening and closing marks as 8-bit codes, indexed by the quote style of the AutoCorrect
  // options; a style past the end of the table uses the last pair.
  static constexpr TQuoteMarks kStyles[] = {{'\x93', '\x94'}, {'\xAB', '\xBB'}, {'\x84', '\x93'}, {'\xBB', '\xAB'}};
  const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(languageId);
  if (!(options.Flags2 & TAutocorrectLangOptions::kReplaceStraightQuotes) || TWordBeingCheckedScope::UsesStraightQuotes())
    return {};
  return kStyles[std::min<size_t>(options.QuoteStyle, std::size(kStyles) - 1)];
}

// A quotation mark standing alone joins a phrase without spaces: '"', the apostrophe, the
// backquote and the 8-bit codes of the typographic quotes and guillemets.
bool IsQuotationMarkWord(std::string_view word) {
  static constexpr std::string_view kMarks = "\"'`\x84\x91\x92\x93\x94\xAB\xBB";
  return word.size() == 1 && kMarks.find(word.front()) != std::string_view::npos;
}

std::string JoinPhrase(const std::vector<std::string>& words) {
  std::string phrase;
  for (size_t i = 0; i < words.size(); ++i) {
    // No space goes on either side of a lone mark: "rock", "'", "n", "'", "roll" become
    // "rock'n'roll", while "ad" and "hoc" become "ad hoc".
    if (i > 0 && !IsQuotationMarkWord(words[i]) && !IsQuotationMarkWord(words[i - 1])) phrase += ' ';
    phrase += words[i];
  }
  return phrase;
}

// The word and what is left of it with hyphen-separated pieces dropped from its front (or end).
enum class TTrimSide { Front, End };
std::vector<std::string> HyphenTrims(const std::string& word, TTrimSide side) {
  // The untrimmed word comes first. "a-b-c" gives "a-b-c", "b-c", "c" from the front and "a-b-c",
  // "a", "a-b" from the end; an empty rest, as after a closing hyphen, is left out.
  std::vector<std::string> trims = {word};
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '-') continue;
    std::string rest = side == TTrimSide::Front ? word.substr(i + 1) : word.substr(0, i);
    if (!rest.empty()) trims.push_back(std::move(rest));
  }
  return trims;
}

}  // namespace

TSpellchecker::TSpellchecker(std::filesystem::path settingsPath, TLexiconPool& pool,
                             std::filesystem::path systemDictionaries)
    : m_settingsPath(std::move(settingsPath)), m_pool(pool), m_systemDictionaries(std::move(systemDictionaries)) {}

// Makes a checker for a system dictionary that needs no settings file: it counts as loaded at
// once, so LoadSettings is not called for it. The language is set before MakeSessionLists and
// StartLoad because both use it.
TSpellchecker::TSpellchecker(std::filesystem::path settingsPath, TLexiconPool& pool,
                             const std::filesystem::path& systemDictionary, int languageId)
    : TSpellchecker(std::move(settingsPath), pool, systemDictionary.parent_path()) {
  m_languageId = languageId;
  m_hunspell = true;
  m_fixedFiles = {systemDictionary};
  MakeSessionLists();
  m_loaded = true;
  m_wordCompletion.StartLoad(TWordCompletionLists::CachePath(m_settingsPath), m_languageId);
}

void TSpellchecker::MakeSessionLists() {
  // An existing ignore-all list is kept, so reading the settings again does not forget the words
  // ignored in this session. The Change All list and its replacements start empty together, since
  // one is of no use without the other.
  if (!m_ignoreAll) m_ignoreAll = TSpellcheckLexicon::MakeText(m_languageId);
  m_changeAll = TSpellcheckLexicon::MakeText(m_languageId);
  m_changeAllReplacements.clear();
}

// Debian's dictionaries stay in their folder; settings name them by file name alone.
void TSpellchecker::ResolveHunspellDictionary() {
  // A dictionary beside the settings file comes before the system's one of the same name. When
  // neither exists the path stays as it is, and OpenHunspell then fails.
  if (m_fixedFiles.size() != 1 || m_systemDictionaries.empty()) return;
  std::error_code error;
  if (std::filesystem::is_regular_file(m_fixedFiles.front(), error)) return;
  const std::filesystem::path system = m_systemDictionaries / m_fixedFiles.front().filename();
  if (std::filesystem::is_regular_file(system, error)) m_fixedFiles.front() = system;
}

// Closing hands the lexicons back to the pool, so the pool must still be alive when a spell
// checker is destroyed.
TSpellchecker::~TSpellchecker() {
  Close();
  (void)SaveSettings();
}

std::filesystem::path TSpellchecker::DictionaryFolder() const { return m_settingsPath.parent_path(); }

// Entries are numbered from 1, "Lexicon1" to "Lexicon" plus the count, and a number without a name
// is skipped. The files are not checked for existence here.
std::vector<std::filesystem::path> TSpellchecker::ReadLexiconSection(TSettingsStorage& settings,
                                                                    const char* section) const {
  std::vector<std::filesystem::path> files;
  settings.OpenSection(section);
  const int count = settings.ReadIntegerInRange("Count", 0, 1000, 0);
  for (int i = 1; i <= count; ++i) {
    const std::string name = settings.ReadString("Lexicon" + std::to_string(i), "");
    // Only the file name is stored; a path elsewhere can never be named from the settings.
    const std::filesystem::path fileName = std::filesystem::path(platform::Utf8ToUtf16(name)).filename();
    if (!fileName.empty()) files.push_back(DictionaryFolder() / fileName);
  }
  return files;
}

// Clearing m_loaded first means that a missing file leaves the checker unloaded, with its earlier
// language and file lists untouched.
void TSpellchecker::LoadSettings() {
  m_loaded = false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(m_settingsPath, error)) return;
  TIniFile settings(m_settingsPath, TIniFileMode::Read);
  settings.OpenSection(kGeneral);
  m_languageId = settings.ReadIntegerInRange("Language", 0, 0xFFFF, 0);
  m_hunspell = settings.ReadString("Engine", "") == "hunspell";
  m_utf = settings.ReadIntegerInRange("UTF", 0, 1, 1) != 0;
  m_collectsWords = settings.ReadBool("WordCompletionCollectsWords", true);
  m_fixedFiles = ReadLexiconSection(settings, kFixedLexicons);
  m_editableFiles = ReadLexiconSection(settings, kEditableLexicons);
  // Runs after the language and both sections are read, because each branch may replace the fixed
  // files just listed.
  if (m_hunspell) {
    ResolveHunspellDictionary();
  } else {
    UseBuiltInEnglishAndFrenchLexicons();
  }
  MakeSessionLists();
  // Language 0 means the file named none; the checker then stays unloaded and GetSpellchecker
  // treats it as unreadable.
  m_loaded = m_languageId != 0;
  m_changed = false;
  if (m_loaded) m_wordCompletion.StartLoad(TWordCompletionLists::CachePath(m_settingsPath), m_languageId);
}

// The shipped word lists of these languages replace what the settings list, when all are there.
void TSpellchecker::UseBuiltInEnglishAndFrenchLexicons() {
  std::vector<const char*> names;
  if (m_languageId == 1033) names = {"english.zlx", "us.zlx"};
  // The literal is split because a hex escape takes in all hex digits that follow: without the
  // break the "a" of "ais" would become part of the code.
  if (m_languageId == 1036) names = {"fran\xC3\xA7" "ais.zlx"};
  if (m_languageId == 2057) names = {"english.zlx", "uk.zlx"};
  if (names.empty()) return;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const char* name : names) {
    std::filesystem::path path = DictionaryFolder() / std::filesystem::path(platform::Utf8ToUtf16(name));
    // One missing file ends the attempt, and the list from the settings stays complete because
    // m_fixedFiles is replaced only at the end.
    if (!std::filesystem::is_regular_file(path, error)) return;
    files.push_back(std::move(path));
  }
  m_fixedFiles = std::move(files);
}

// Needs exactly one dictionary file and its affix file. Both are checked before Hunspell is asked,
// and the handle it returns belongs to this object until Close destroys it.
bool TSpellchecker::OpenHunspell() {
  if (m_fixedFiles.size() != 1) return false;
  const std::filesystem::path affix = HunspellAffixFile(m_fixedFiles.front());
  std::error_code error;
  if (!std::filesystem::is_regular_file(affix, error) || !std::filesystem::is_regular_file(m_fixedFiles.front(), error))
    return false;
  m_hunspellHandle = Hunspell_create(affix.c_str(), m_fixedFiles.front().c_str());
  return m_hunspellHandle != nullptr;
}

// Closes first, so it also serves to reload everything. On failure the checker stays closed, and
// its verdicts are then Correct for whatever it is asked through CheckWord.
bool TSpellchecker::Open() {
  Close();
  if (!m_loaded) LoadSettings();
  if (!m_loaded) return false;
  if (m_hunspell && !OpenHunspell()) return false;
  // Set before the lexicons load: from here on Close has something to release, and a lexicon that
  // does not load does not make opening fail.
  m_open = true;
  // Hunspell's data stays with Hunspell; only the own lexicons come from the pool.
  if (!m_hunspell) LoadLexicons(m_fixedFiles, TLexiconEntry::Fixed);
  LoadLexicons(m_editableFiles, TLexiconEntry::Editable);
  CollectAutocorrectExceptions();
  return true;
}

bool TSpellchecker::Reopen() {
  if (!m_open) return false;
  // The ignore-all list lives apart from the loaded lexicons and survives opening as it is.
  return Open();
}

// Abbreviations and words AutoCorrect leaves alone ("approx.", "GHz") are no misspellings either;
// entries with other punctuation are no words.
void TSpellchecker::CollectAutocorrectExceptions() {
  m_autocorrectExceptions = TSpellcheckLexicon::MakeText(m_languageId);
  const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(m_languageId);
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_languageId);
  // Both exception lists go into one internal lexicon, which LookupOrder puts last. It is built
  // anew at each opening, which is how changed AutoCorrect options get in.
  for (const auto* list : {&options.CapSentExceptions, &options.OtherExceptions}) {
    for (const std::u16string& entry : *list) {
      // Hyphen and full stop are let through because abbreviations need them; any other non-word
      // character, a blank included, rules the entry out.
      const bool wordLike = !entry.empty() && std::ranges::all_of(entry, [](char16_t c) {
        return c == u'-' || c == u'.' || !IsNonWordChar(c);
      });
      if (wordLike) m_autocorrectExceptions->AddWord(page.Encode(entry));
    }
  }
}

void TSpellchecker::LoadLexicons(std::vector<std::filesystem::path>& files, TLexiconEntry entry) {
  std::vector<TLoadedEntry> loaded;
  // Going backwards keeps the remaining indices valid when an entry is erased.
  for (size_t i = files.size(); i-- > 0;) {
    const TLexiconLoad load = m_pool.Load(files[i], m_languageId, entry);
    // The pool can ask for an entry to be dropped from the settings. An entry that is kept but
    // gives no lexicon stays listed and is simply not consulted.
    if (!load.keepEntry) {
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
      m_changed = true;
      continue;
    }
    if (!load.lexicon) continue;
    // Phrases in text lexicons widen the number of neighbouring words that CheckWordInContext
    // collects, so they have to be noted while loading.
    if (load.lexicon->Kind() == TLexiconKind::Text) {
      for (size_t w = 0; w < load.lexicon->WordCount(); ++w) NoteMultiWordEntry(load.lexicon->Word(w));
    }
    loaded.push_back({files[i], load.lexicon});
  }
  // Undoes the backward walk, so the lexicons are consulted in the order of the settings.
  // Appending keeps the fixed ones ahead, as Open loads them first.
  std::ranges::reverse(loaded);
  m_loadedLexicons.insert(m_loadedLexicons.end(), loaded.begin(), loaded.end());
}

// May be called repeatedly; a closed checker returns at once. The language, the file lists and the
// ignore-all list remain, so Open can follow without reading the settings again.
void TSpellchecker::Close() {
  if (!m_open) return;
  for (const TLoadedEntry& entry : m_loadedLexicons) m_pool.Release(entry.lexicon);
  m_loadedLexicons.clear();
  ClearCaches();
  if (m_hunspellHandle) Hunspell_destroy(m_hunspellHandle);
  m_hunspellHandle = nullptr;
  m_open = false;
}

// Values equal to the defaults of LoadSettings are left out: no "Engine" means the own lexicons,
// no "UTF" means 1. The changed mark is cleared only after a successful write, so a failed one can
// be repeated.
bool TSpellchecker::SaveSettings() {
  if (!m_changed) return true;
  TIniFile settings(m_settingsPath, TIniFileMode::Write);
  settings.OpenSection(kGeneral);
  settings.WriteInteger("Language", m_languageId);
  if (m_hunspell) settings.WriteString("Engine", "hunspell");
  if (!m_utf) settings.WriteInteger("UTF", 0);
  if (!m_collectsWords) settings.WriteBool("WordCompletionCollectsWords", false);
  const auto writeSection = [&](const char* section, const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return;
    settings.OpenSection(section);
    settings.WriteInteger("Count", static_cast<int32_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i)
      settings.WriteString("Lexicon" + std::to_string(i + 1), platform::Utf16ToUtf8(files[i].filename().u16string()));
  };
  writeSection(kFixedLexicons, m_fixedFiles);
  writeSection(kEditableLexicons, m_editableFiles);
  if (!settings.Save()) return false;
  // A cache that cannot be written is rebuilt from the next session's writing.
  (void)m_wordCompletion.Save(TWordCompletionLists::CachePath(m_settingsPath));
  m_changed = false;
  return true;
}

void TSpellchecker::CountDictionaryWord(std::string_view word) {
  // Words of one or two bytes are not counted for completion.
  if (word.size() < 3) return;
  m_wordCompletion.CountDictionaryWord(word);
  // The completion lists are written along with the settings, so a new count has to mark the
  // settings as changed or SaveSettings would return early.
  m_changed = true;
}

void TSpellchecker::CountTypedPhrase(std::string_view phrase) {
  m_wordCompletion.CountTypedPhrase(phrase);
  m_changed = true;
}

// A path already in either list is ignored, so one file cannot be both fixed and editable.
void TSpellchecker::AddLexiconFile(const std::filesystem::path& path, TLexiconEntry entry) {
  if (std::ranges::find(m_fixedFiles, path) != m_fixedFiles.end() ||
      std::ranges::find(m_editableFiles, path) != m_editableFiles.end())
    return;
  std::vector<std::filesystem::path>& files = entry == TLexiconEntry::Fixed ? m_fixedFiles : m_editableFiles;
  files.push_back(path);
  m_changed = true;
  // A closed checker loads the file when it opens, and Hunspell does not use the pool for its
  // fixed files; in both cases listing the file is enough.
  if (!m_open || (m_hunspell && entry == TLexiconEntry::Fixed)) return;
  const TLexiconLoad load = m_pool.Load(path, m_languageId, entry);
  // The path was appended a few lines above, so the last element is the one to take back.
  if (!load.keepEntry) files.pop_back();
  if (!load.lexicon) return;
  // Fixed lexicons are consulted before the user's.
  const auto place = entry == TLexiconEntry::Fixed
                         ? std::ranges::find_if(m_loadedLexicons,
                                                [&](const TLoadedEntry& e) {
                                                  return std::ranges::find(m_editableFiles, e.path) != m_editableFiles.end();
                                                })
                         : m_loadedLexicons.end();
  m_loadedLexicons.insert(place, {path, load.lexicon});
  // Compounds cached as split may be whole with the new words, so earlier verdicts cannot stay.
  ClearCaches();
}

// The index counts within the chosen file list, not within the loaded lexicons, where the entry
// may be absent; that is why it is found there by path. The file entry is erased after the search
// because the path is read from it.
void TSpellchecker::RemoveLexiconFile(size_t index, TLexiconEntry entry) {
  std::vector<std::filesystem::path>& files = entry == TLexiconEntry::Fixed ? m_fixedFiles : m_editableFiles;
  if (index >= files.size()) return;
  const auto loaded = std::ranges::find(m_loadedLexicons, files[index], &TLoadedEntry::path);
  if (loaded != m_loadedLexicons.end()) {
    m_pool.Release(loaded->lexicon);
    m_loadedLexicons.erase(loaded);
  }
  files.erase(files.begin() + static_cast<std::ptrdiff_t>(index));
  m_changed = true;
  ClearCaches();
}

void TSpellchecker::ClearCaches() {
  // The lists stay in place and are merely emptied, as CheckWord picks one by the first byte of
  // the word.
  for (std::vector<std::string>& list : m_correctWords) list.clear();
  m_wholeCompounds.clear();
  m_splitCompounds.clear();
}

// "ad hoc" has one space and needs one neighbour. The span grows to the largest count seen, up to
// the cap, and is not reduced when a lexicon goes.
void TSpellchecker::NoteMultiWordEntry(std::string_view entry) {
  const auto spaces = static_cast<int>(std::ranges::count(entry, ' '));
  if (spaces > m_multiWordSpan) m_multiWordSpan = std::min(spaces, kMaxMultiWordSpan);
}

// Replacements lie in pairs, the word at an even place and its replacement behind it: "teh",
// "the". The lexicon answers quickly whether a word is listed at all; CheckWord then walks the
// pairs.
void TSpellchecker::AddChangeAll(std::string_view word, std::string_view replacement) {
  if (!m_changeAll) return;
  m_changeAll->AddWord(word);
  m_changeAllReplacements.emplace_back(word);
  m_changeAllReplacements.emplace_back(replacement);
}

void TSpellchecker::ClearChangeAll() {
  if (m_changeAll) m_changeAll = TSpellcheckLexicon::MakeText(m_languageId);
  m_changeAllReplacements.clear();
}

// The index refers to the settings list. A listed dictionary that is not loaded gives null, so
// callers have to test the result.
TSpellcheckLexicon* TSpellchecker::EditableLexicon(size_t index) {
  if (index >= m_editableFiles.size()) return nullptr;
  const auto loaded = std::ranges::find(m_loadedLexicons, m_editableFiles[index], &TLoadedEntry::path);
  return loaded == m_loadedLexicons.end() ? nullptr : loaded->lexicon;
}

size_t TSpellchecker::CurrentUserDictionary() const {
  // The stored choice may lie past the end after dictionaries were removed; it is then cut to the
  // last one. With no dictionaries the answer is 0, which EditableLexicon turns into null.
  return m_editableFiles.empty() ? 0 : std::min(m_currentUserDictionary, m_editableFiles.size() - 1);
}

std::string TSpellchecker::ToEngineText(std::string_view word) const {
  // Without the UTF setting the engine gets the code page's bytes as they are; with it the word
  // goes through UTF-16 to UTF-8. FromEngineText is the way back and must follow the same setting.
  if (!m_utf) return std::string(word);
  return platform::Utf16ToUtf8(TLanguageCodePage::ForLanguage(m_languageId).Decode(word));
}

std::string TSpellchecker::FromEngineText(std::string_view text) const {
  if (!m_utf) return std::string(text);
  return TLanguageCodePage::ForLanguage(m_languageId).Encode(platform::Utf8ToUtf16(text));
}

bool TSpellchecker::HunspellSpell(std::string_view word) const {
  if (!m_hunspellHandle) return false;
  return Hunspell_spell(m_hunspellHandle, ToEngineText(word).c_str()) != 0;
}

std::vector<std::string> TSpellchecker::HunspellSuggest(std::string_view word) const {
  std::vector<std::string> suggestions;
  if (!m_hunspellHandle) return suggestions;
  char** list = nullptr;
  const int count = Hunspell_suggest(m_hunspellHandle, &list, ToEngineText(word).c_str());
  // The strings belong to Hunspell and are copied before the list is freed.
  for (int i = 0; i < count; ++i) suggestions.push_back(FromEngineText(list[i]));
  Hunspell_free_list(m_hunspellHandle, &list, count);
  return suggestions;
}

// Fixed lexicons come first, then the user's, the ignore-all words and the AutoCorrect exceptions.
// The pointers are borrowed and hold until the lexicons are closed or replaced. The Change All
// list is absent because CheckWord handles it before any lookup.
TLexiconList TSpellchecker::LookupOrder() const {
  TLexiconList lexicons;
  for (const TLoadedEntry& entry : m_loadedLexicons) lexicons.push_back(entry.lexicon);
  if (m_ignoreAll) lexicons.push_back(m_ignoreAll.get());
  if (m_autocorrectExceptions) lexicons.push_back(m_autocorrectExceptions.get());
  return lexicons;
}

// Uses neither the cache nor the ignore options, so phrases and word parts can be tested without
// side effects on them. Suggestions are cleared even when the word proves correct; null skips the
// costly building of them.
TWordVerdict TSpellchecker::LookupWord(std::string_view word, std::vector<std::string>* suggestions, int languageId,
                                       TSuggestionList listKind) {
  if (suggestions) suggestions->clear();
  const TLexiconList lexicons = LookupOrder();
  // "-word" in a user dictionary makes the word wrong, and neither form may be offered.
  const bool markedMisspelt = IsMarkedMisspelt(word, lexicons);
  if (!markedMisspelt) {
    TLookupContext context;
    context.languageId = languageId;
    // Hunspell stands for the fixed lexicon, so the regional spellings are asked of it too.
    if (m_hunspell) context.engineSpells = [this](std::string_view candidate) { return HunspellSpell(candidate); };
    const bool caseMustFit = (SpellcheckFlags() & spellcheck_flags::kCaseMustFit) != 0;
    context.caseRule = caseMustFit ? TCaseRule::MustFit : TCaseRule::Ignore;
    if (FindWithFallbacks(word, lexicons, context)) return TWordVerdict::Correct;
    // Tried after the lexicons, and not for a word the user marked as wrong, which thus stays
    // wrong even if it reads as a numeral.
    if (IsRomanNumeralWord(word) || word == "&") return TWordVerdict::Correct;
  }
  if (!suggestions) return TWordVerdict::Misspelt;
  BuildSuggestions(word, lexicons, languageId, *suggestions, listKind);
  if (markedMisspelt) {
    const std::string marked = "-" + std::string(word);
    std::erase_if(*suggestions, [&](const std::string& s) { return s == word || s == marked; });
  }
  return TWordVerdict::Misspelt;
}

// Suggestions gather in stages: Hunspell's, then those from the lexicons, then AutoCorrect's
// replacement, then edits of the word. The two counters in the context record how many came
// directly or as stored replacements, and the final ordering relies on them.
void TSpellchecker::BuildSuggestions(std::string_view word, const TLexiconList& lexicons, int languageId,
                                     std::vector<std::string>& suggestions, TSuggestionList listKind) const {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  if (m_hunspell) {
    for (const std::string& suggestion : HunspellSuggest(word)) AddCandidate(suggestion, suggestions, page);
  }
  TLookupContext context;
  context.languageId = languageId;
  context.mode = TLookupMode::Collect;
  context.candidates = &suggestions;
  // Marks where Hunspell's own suggestions end, so that the capitalizing below leaves them as the
  // engine wrote them.
  const size_t collectedFrom = suggestions.size();
  LookupInLexicons(word, lexicons, context);
  AddAutocorrectReplacement(word, languageId, suggestions, context);
  if (!word.empty() && page.IsUpper(static_cast<uint8_t>(word.front()))) {
    for (size_t i = collectedFrom; i < suggestions.size(); ++i) {
      std::string& candidate = suggestions[i];
      // For "Teh" a collected "the" becomes "The". A candidate that already has a capital is kept
      // as it is.
      if (candidate.empty() || candidate != page.ToLower(candidate)) continue;
      candidate.front() = static_cast<char>(page.Upper(static_cast<uint8_t>(candidate.front())));
    }
  }
  // The builder calls this for each edit it tries: the answer says whether the text is a word, and
  // the spellings to offer are appended. A fresh context per call keeps these finds out of the
  // counts used for ordering.
  const TSuggestionBuilder builder(languageId, [&](std::string_view candidate, std::vector<std::string>& spellings) {
    bool found = m_hunspell && HunspellSpell(candidate);
    if (found) spellings.emplace_back(candidate);
    TLookupContext spellingContext;
    spellingContext.languageId = languageId;
    spellingContext.mode = TLookupMode::Collect;
    spellingContext.candidates = &spellings;
    LookupInLexicons(candidate, lexicons, spellingContext);
    return found || spellingContext.directCandidates > 0;
  }, SplitQuoteMarks(languageId));
  builder.AddEdits(word, context.replacementCandidates > 0, suggestions);
  // A scratch list is only examined by the program, as in JudgeCompound, so the work of ordering
  // it is saved.
  if (listKind == TSuggestionList::Scratch) return;
  builder.Order(word, static_cast<size_t>(context.directCandidates), static_cast<size_t>(context.replacementCandidates),
                suggestions);
}

// A text AutoCorrect replaces is a known misspelling: its replacement is offered with those the
// dictionaries store (replacements that hold formatting codes, "^", are no words).
void TSpellchecker::AddAutocorrectReplacement(std::string_view word, int languageId,
                                              std::vector<std::string>& suggestions, TLookupContext& context) const {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(languageId);
  const int index = options.FindReplacement(page.Decode(word));
  if (index < 0) return;
  const std::u16string replacement = options.GetReplacement(index).replacement;
  if (replacement.empty() || replacement.find(u'^') != std::u16string::npos) return;
  // Counted only if it was really added, because the count is later used for ordering the list.
  if (AddCandidate(page.Encode(replacement), suggestions, page)) ++context.replacementCandidates;
}

// Numbers pass whatever the options say. An empty word is not ignored, which also makes reading
// its first character below valid.
bool TSpellchecker::IsIgnoredByOptions(std::string_view word) const {
  if (word.empty()) return false;
  if (IsNumberLike(word)) return true;
  const uint32_t flags = SpellcheckFlags();
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_languageId);
  if ((flags & spellcheck_flags::kIgnoreCapitalized) && page.IsUpper(static_cast<uint8_t>(word.front()))) return true;
  if ((flags & spellcheck_flags::kIgnoreAllCaps) && IsAllCapitals(word, page)) return true;
  if ((flags & spellcheck_flags::kIgnoreMixedCase) && HasMixedCase(word, page)) return true;
  return (flags & spellcheck_flags::kIgnoreWithNumbers) && std::ranges::any_of(word, IsDigit);
}

// A Correct verdict from the early returns leaves the caller's suggestions untouched, so a reused
// list has to be cleared beforehand. The other texts are looked up in normalized form, and
// suggestions are turned back to the way the word was written.
TWordVerdict TSpellchecker::CheckWord(std::string_view rawWord, bool useCache, std::vector<std::string>* suggestions,
                                      int languageId) {
  // A closed checker has no basis for a complaint, so nothing gets marked.
  if (!m_open) return TWordVerdict::Correct;
  const int lookupLanguage = LookupLanguage(languageId);
  if (lookupLanguage != m_correctWordsLanguage) {
    // A word correct under one region's rules may not be under another's.
    for (std::vector<std::string>& list : m_correctWords) list.clear();
    m_correctWordsLanguage = lookupLanguage;
  }
  // The last apostrophe variant written in the word comes back in the suggestions.
  char apostrophe = '\'';
  std::string word(rawWord);
  for (char& c : word) {
    // Code 12 in a word is looked up as a hyphen.
    if (c == 12) c = '-';
    // Folding the variants into the plain apostrophe gives the lexicons and the cache one spelling
    // to compare.
    if (IsApostropheInCodePage(static_cast<uint8_t>(c), m_languageId)) {
      apostrophe = c;
      c = '\'';
    }
  }
  const int primary = PrimaryLanguage(m_languageId);
  const bool ligaturesExpanded = (primary == kEnglish || primary == kFrench) && ExpandLigaturesA(word);
  // The unsigned cast keeps bytes above 127 from becoming negative indices, and an empty word uses
  // list 0. The reference is to a list, not to a word in it, so the stem check that CheckClitic
  // makes may append meanwhile.
  std::vector<std::string>& cache = m_correctWords[static_cast<uint8_t>(word.empty() ? 0 : word.front())];
  if (useCache && std::ranges::find(cache, word) != cache.end()) return TWordVerdict::Correct;
  // Ignored words return before the cache is filled, so switching an option off brings them back
  // at once.
  if (IsIgnoredByOptions(word)) return TWordVerdict::Correct;
  // Find disregards case but the pair must match exactly: with "teh" listed, "Teh" gets past the
  // first test, finds no pair and goes on to the normal lookup.
  if (const TLexiconRange found = m_changeAll ? m_changeAll->Find(word) : TLexiconRange{}; !found.empty()) {
    for (size_t i = 0; i + 1 < m_changeAllReplacements.size(); i += 2) {
      if (m_changeAllReplacements[i] != word) continue;
      if (suggestions) *suggestions = {m_changeAllReplacements[i + 1]};
      return TWordVerdict::ChangeAll;
    }
  }

  TWordVerdict verdict = LookupWord(word, suggestions, lookupLanguage);
  // The suffix check may overturn the verdict. It gets the original language id, since it calls
  // CheckWord, which maps the id itself.
  if (verdict == TWordVerdict::Misspelt && (primary == kEnglish || primary == kDutch))
    verdict = CheckClitic(word, useCache, suggestions, apostrophe, languageId);
  if (verdict == TWordVerdict::Misspelt && suggestions) {
    // Offered the way the word was written: with its ligatures and its apostrophe.
    if (primary == kFrench || ligaturesExpanded) {
      const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_languageId);
      const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(m_languageId);
      for (std::string& suggestion : *suggestions) suggestion = page.Encode(options.ApplyLigatures(page.Decode(suggestion)));
    }
    for (std::string& suggestion : *suggestions) std::ranges::replace(suggestion, '\'', apostrophe);
  }
  // Stored in normalized form, so the same word with another apostrophe is found as well. Misspelt
  // words are not kept, because their suggestions would have to be built again anyway.
  if (verdict == TWordVerdict::Correct && useCache) cache.push_back(word);
  return verdict;
}

// English and Dutch: a clitic ending ("'s", English also "'d", "'ll", ...) on a correct stem.
TWordVerdict TSpellchecker::CheckClitic(std::string_view word, bool useCache, std::vector<std::string>* suggestions,
                                        char apostrophe, int languageId) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_languageId);
  const bool english = PrimaryLanguage(m_languageId) == kEnglish;
  // A bare "O'" is the start of a name, not a word with an ending, and would otherwise pass if "O"
  // is accepted.
  if (english && word.ends_with('\'') && page.ToUpper(word.substr(0, word.size() - 1)) == "O")
    return TWordVerdict::Misspelt;
  static constexpr std::string_view kEnglishSuffixes[] = {"'", "'d", "'ll", "'re", "'s", "'ve"};
  static constexpr std::string_view kDutchSuffixes[] = {"'s"};
  const std::span<const std::string_view> suffixes =
      english ? std::span<const std::string_view>(kEnglishSuffixes) : std::span<const std::string_view>(kDutchSuffixes);
  // At most one suffix can fit, since they differ in the letters after the apostrophe; the bare
  // one takes words such as "dogs'".
  for (const std::string_view suffix : suffixes) {
    // A word that is nothing but the suffix has no stem to check.
    if (word.size() <= suffix.size()) continue;
    const std::string_view ending = word.substr(word.size() - suffix.size());
    if (page.CompareIgnoringCase(ending, suffix) != 0) continue;
    const std::string_view stem = word.substr(0, word.size() - suffix.size());
    std::vector<std::string> stemSuggestions;
    // The stem goes through the whole of CheckWord, so the options, the cache and the Change All
    // list apply to it too.
    const TWordVerdict stemVerdict = CheckWord(stem, useCache, suggestions ? &stemSuggestions : nullptr, languageId);
    const std::string_view letters = ending.substr(1);
    const bool capitalLetters = IsAllCapitals(letters, page);
    // "Dog'S" is wrong although "Dog" is right, and "Dog's" is offered first. "DOG'S" passes,
    // because its stem is in capitals as well.
    if (stemVerdict == TWordVerdict::Correct && suffix.size() >= 2 && !IsAllCapitals(stem, page) && capitalLetters) {
      if (suggestions) suggestions->insert(suggestions->begin(), std::string(stem) + apostrophe + page.ToLower(letters));
      return TWordVerdict::Misspelt;
    }
    if (stemVerdict == TWordVerdict::Misspelt && suggestions) {
      // The suggestions for the whole word give way to those for the stem with the ending put
      // back: "teh's" offers "the's". For "TEH'S" a suggestion "the" gets the small ending, "THE"
      // the capital one. CheckWord later restores the written apostrophe.
      suggestions->clear();
      for (std::string& suggestion : stemSuggestions) {
        const bool lowerEnding = capitalLetters && !IsAllCapitals(suggestion, page);
        suggestions->push_back(suggestion + "'" + (lowerEnding ? page.ToLower(letters) : std::string(letters)));
      }
    }
    return stemVerdict;
  }
  return TWordVerdict::Misspelt;
}

// Tries the word together with its neighbours, for entries such as "ad hoc" whose parts may be no
// words alone. The suggestions are changed only for an ending in parentheses.
TWordVerdict TSpellchecker::CheckWordInContext(TDoc& doc, const TWordRange& range, int languageId,
                                               std::vector<std::string>* suggestions, std::string_view rawWord) {
  if (!m_open) return TWordVerdict::Correct;
  const std::string word = NormalizeWord(rawWord, languageId, TSuffixStripping::Keep);
  const TNeighbourWords neighbours = CollectNeighbourWords(doc, range, languageId, m_multiWordSpan);
  const bool english = PrimaryLanguage(languageId) == kEnglish;
  // In English a phrase with an apostrophe gets a second lookup with its suffixes stripped, unless
  // stripping changes nothing.
  const auto isEntry = [&](const std::string& phrase) {
    if (LookupWord(phrase, nullptr, languageId) == TWordVerdict::Correct) return true;
    if (!english || phrase.find('\'') == std::string::npos) return false;
    const std::string stripped = NormalizeWord(phrase, languageId, TSuffixStripping::Strip);
    return stripped != phrase && LookupWord(stripped, nullptr, languageId) == TWordVerdict::Correct;
  };
  for (size_t before = 0; before <= neighbours.before.size(); ++before) {
    for (size_t after = 0; after <= neighbours.after.size(); ++after) {
      // The word alone has been judged already. Skipping this case also ensures at least two words
      // below, so front and back are different elements.
      if (before == 0 && after == 0) continue;
      // The list before the word starts with the nearest neighbour, so its reversed tail gives
      // text order: from "of", "out" a count of two yields "out", "of", and a count of one yields
      // "of".
      std::vector<std::string> words(neighbours.before.rend() - static_cast<std::ptrdiff_t>(before), neighbours.before.rend());
      words.push_back(word);
      words.insert(words.end(), neighbours.after.begin(), neighbours.after.begin() + static_cast<std::ptrdiff_t>(after));
      // Only a neighbour at the outer edge is trimmed: for "hoc" after "semi-ad" the front is
      // tried as "semi-ad" and as "ad", and "ad hoc" is found. The checked word itself stays
      // whole.
      const std::vector<std::string> fronts =
          before > 0 ? HyphenTrims(words.front(), TTrimSide::Front) : std::vector<std::string>{words.front()};
      const std::vector<std::string> ends =
          after > 0 ? HyphenTrims(words.back(), TTrimSide::End) : std::vector<std::string>{words.back()};
      for (const std::string& front : fronts) {
        for (const std::string& end : ends) {
          words.front() = front;
          words.back() = end;
          if (isEntry(JoinPhrase(words))) return TWordVerdict::Correct;
        }
      }
    }
  }
  // "word(s)": the ending passes when the word takes it, and the other ending is offered alone.
  const std::string stem = WordBeforeParenthesisedEnding(doc, range, languageId);
  // An empty stem means the word is no such ending, and without a phrase it stays misspelt.
  if (stem.empty()) return TWordVerdict::Misspelt;
  if (LookupWord(stem + word, nullptr, languageId) == TWordVerdict::Correct) return TWordVerdict::Correct;
  if (suggestions) {
    const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
    // For "box(s)" the joined "boxs" fails, so "es" is tried, and since "boxes" is a word it
    // becomes the single suggestion. In "BOX(S)" the offer is "ES".
    std::string other = page.ToLower(word) == "s" ? "es" : "s";
    if (IsAllCapitals(word, page)) other = page.ToUpper(other);
    if (LookupWord(stem + other, nullptr, languageId) == TWordVerdict::Correct) *suggestions = {other};
  }
  return TWordVerdict::Misspelt;
}

// True means the token is to be judged as one word, false that its parts are. Both answers are
// remembered because JudgeCompound builds suggestions, which is slow; tokens under three bytes get
// a plain lookup and are not stored.
bool TSpellchecker::CheckCompoundWhole(std::string_view token) {
  if (token.size() < 3) return LookupWord(token, nullptr, m_languageId) == TWordVerdict::Correct;
  if (std::ranges::find(m_wholeCompounds, token) != m_wholeCompounds.end()) return true;
  if (std::ranges::find(m_splitCompounds, token) != m_splitCompounds.end()) return false;
  const bool whole = JudgeCompound(token);
  (whole ? m_wholeCompounds : m_splitCompounds).emplace_back(token);
  return whole;
}

// An entry is whole at once. Otherwise the verdict rests on how many parts are misspelt and on
// whether any suggestion for the full token remains after those that merely confirm the parts are
// removed.
bool TSpellchecker::JudgeCompound(std::string_view token) {
  std::vector<std::string> suggestions;
  if (LookupWord(token, &suggestions, m_languageId, TSuggestionList::Scratch) == TWordVerdict::Correct) return true;
  std::vector<std::string_view> parts;
  // Two hyphens in a row, or one at either end, give an empty part; the count below skips those.
  for (size_t start = 0;;) {
    const size_t hyphen = token.find('-', start);
    parts.push_back(token.substr(start, hyphen == std::string_view::npos ? std::string_view::npos : hyphen - start));
    if (hyphen == std::string_view::npos) break;
    start = hyphen + 1;
  }
  const auto misspeltParts = std::ranges::count_if(parts, [&](std::string_view part) {
    return !part.empty() && LookupWord(part, nullptr, m_languageId) != TWordVerdict::Correct;
  });
  const bool partsCorrect = misspeltParts == 0;
  const int primary = PrimaryLanguage(m_languageId);
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_languageId);
  // Six bytes are the five of "-like" and at least one before them.
  const bool likeCompound = primary == kEnglish && token.size() >= 6 && page.ToUpper(token).ends_with("-LIKE");
  // With correct parts, French tokens and English ones ending in "-like" are split without a look
  // at the suggestions.
  if ((likeCompound || primary == kFrench) && partsCorrect) return false;
  if (primary == kEnglish && partsCorrect) {
    // A suggestion that is only the token without its hyphens says nothing against the parts.
    std::string joined(token);
    std::erase(joined, '-');
    if (const auto same = std::ranges::find(suggestions, joined); same != suggestions.end()) {
      suggestions.erase(same);
    } else {
      // A suggestion that differs only by having something else where the hyphens are is dropped:
      // "well known" has the length of "well-known" and equals it once the hyphen is put back.
      std::erase_if(suggestions, [&](const std::string& suggestion) {
        if (suggestion.size() != token.size()) return false;
        std::string hyphenated = suggestion;
        for (size_t i = 0; i < token.size(); ++i) {
          if (token[i] == '-') hyphenated[i] = '-';
        }
        return page.CompareIgnoringCase(hyphenated, token) == 0;
      });
    }
  }
  // A remaining suggestion means the token resembles a real word, so it is treated as one.
  if (!suggestions.empty()) return true;
  // Without suggestions one wrong part is reported by itself; two or more make the whole token the
  // mistake, unless it ends with a full stop.
  return !token.ends_with('.') && misspeltParts >= 2;
}
