/*
 * Offers completions for the text before the caret and counts words and phrases for later use.
 * FindWordCompletionSuggestions checks the caret and the spellchecker, then lets RunPass find the
 * longest text before the caret that listed words begin with; the later steps adjust, score, sort
 * and shorten the list held in a shared TPass. For English a second pass with another variant's
 * spellchecker may be merged in. The result is left in the candidates and in the range they
 * replace. The two Learn functions at the end report dictionary words and typed phrases to the
 * spellchecker.
 */
#include "proofing/WordCompletion.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "base/CharClasses.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/ParTextPool.h"
#include "platform/CaseMapping.h"
#include "platform/TickClock.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "proofing/WordNormalization.h"

namespace {

constexpr int32_t kMaxSearchedChars = 63;
constexpr size_t kMaxNearbyPhrase = 62;
// Limits the time spent reading the document for each pass, since it is done while the user waits
// for suggestions.
constexpr uint32_t kNearbyScanMs = 50;
constexpr int kEnglishPrimary = 9;
constexpr int kFrenchPrimary = 12;

// Entries of the determiner lists are compared with lower-case, single-spaced texts of up to three
// words, so a capital, a double space or a fourth word would keep an entry from matching.
constexpr std::array kEnglishSingular = {"a",      "an",     "eighth",  "every", "everybody", "everyone", "fifth",
                                         "first",  "fourth", "little",  "much",  "ninth",     "one",      "second",
                                         "seventh", "sixth", "tenth",   "that",  "there is",  "third",    "this"};
constexpr std::array kEnglishPlural = {"eight", "few",   "fewer", "five",      "four",  "many",  "nine",
                                       "one of the", "seven", "six", "ten",   "there are", "these", "those",
                                       "three", "twenty", "two"};
// French texts in code page 1252.
constexpr std::array kFrenchSingular = {
    "au", "aucun", "aucune", "autre", "beau", "bel", "belle", "bon", "bonne", "bref", "br\xe8ve", "ce",
    "centi\xe8me", "certain", "certaine", "cette", "chaque", "cinqui\xe8me", "court", "courte", "de la", "dernier",
    "derni\xe8re", "deuxi\xe8me", "dixi\xe8me", "douzi\xe8me", "du", "\xe9ni\xe8me", "gentil", "gentille", "grand",
    "grande", "haut", "haute", "huiti\xe8me", "jeune", "joli", "jolie", "laquelle", "l", "lequel", "leur", "long",
    "longue", "ma", "maint", "mainte", "mauvaise", "m\xe9" "chant", "m\xe9" "chante", "meilleur", "meilleure",
    "m\xeame", "milli\xe8me", "mon", "neuvi\xe8me", "notre", "nouveau", "nouvel", "nouvelle", "nul", "nulle",
    "onzi\xe8me", "petit", "petite", "premier", "premi\xe8re", "quatorzi\xe8me", "quatri\xe8me", "quel",
    "quelconque", "quelle", "quinzi\xe8me", "sa", "seizi\xe8me", "septi\xe8me", "seul", "seule", "sixi\xe8me", "son",
    "ta", "tel", "telle", "ton", "treizi\xe8me", "troisi\xe8me", "un", "une", "unique", "vieil", "vieille",
    "vingti\xe8me", "votre", "vrai", "vraie"};
// Hyphenated entries such as "dix-huit" match as one word because the words before the text are
// cut with IsPhraseUnit. "un" is in both French lists; AdjustForDeterminers then takes the
// singular.
constexpr std::array kFrenchPlural = {
    "autres", "aux", "billion de", "billions de", "centaine de", "centaines de", "cents", "cent-un", "cent-une",
    "mille", "ces", "cinq", "cinquantaine de", "cinquantaines de", "cinquante", "des", "\xe8s", "deux", "dix",
    "dix-huit", "dix-neuf", "dix-sept", "dizaines de", "douzaine de", "douzaines de", "douze", "huit", "les",
    "leurs", "maintes", "maints", "m\xeames", "mes", "milles", "milliard de", "milliards de", "millier de",
    "milliers de", "million de", "millions de", "neuf", "nos", "onze", "plusieurs", "quarantaine de",
    "quarantaines de", "quarante", "quatorze", "quatre", "quelles", "quelques", "quels", "quinze", "seize", "sept",
    "ses", "six", "soixantaine de", "soixantaines de", "soixante", "cent", "telles", "tels", "tes", "tous", "toutes",
    "un", "treize", "trentaine de", "trentaines de", "trillion de", "trillions de", "dizaine de", "trois", "vingt",
    "vingt-et-un", "vingt-et-une", "trente", "vos"};

bool IsEnglish(int language) { return (language & 0x3FF) == kEnglishPrimary; }
bool IsFrench(int language) { return (language & 0x3FF) == kFrenchPrimary; }

template <size_t N>
bool Contains(const std::array<const char*, N>& list, std::string_view word) {
  return std::ranges::any_of(list, [&](const char* entry) { return word == entry; });
}

bool IsWordUnit(char16_t c) { return !IsNonWordChar(c); }
// Nearby phrases and determiners join hyphenated words.
bool IsPhraseUnit(char16_t c) { return c == u'-' || IsWordUnit(c); }

bool IsCorrect(TSpellchecker& checker, std::string_view word, int language) {
  // Verdicts other than Correct all count as wrong here.
  return checker.CheckWord(word, true, nullptr, language) == TWordVerdict::Correct;
}

bool HasUpper(std::string_view text, const TLanguageCodePage& page) {
  return std::ranges::any_of(text, [&](char c) { return page.IsUpper(static_cast<uint8_t>(c)); });
}
bool HasLower(std::string_view text, const TLanguageCodePage& page) {
  return std::ranges::any_of(text, [&](char c) { return page.IsLower(static_cast<uint8_t>(c)); });
}

// Up to `count` words ending before `end`, nearest first (hyphens joining them when asked).
std::vector<TTextSpan> WordsBefore(std::u16string_view text, int32_t end, bool (*isWord)(char16_t), size_t count) {
  // Walks back from `end`, which must not exceed the text's length. For "one of the " with end 11
  // and count 3 the spans are "the" at 7, "of" at 4 and "one" at 0. Fewer spans come back when the
  // paragraph begins first.
  std::vector<TTextSpan> words;
  int32_t i = end;
  while (i > 0 && words.size() < count) {
    while (i > 0 && !isWord(text[static_cast<size_t>(i) - 1])) --i;
    const int32_t wordEnd = i;
    while (i > 0 && isWord(text[static_cast<size_t>(i) - 1])) --i;
    if (wordEnd > i) words.push_back({0, i, wordEnd - i});
  }
  return words;
}

}  // namespace

// The state of one pass, handed from step to step. It holds references and a view of the
// paragraph's text, so it must not outlive the call or a change to the document. The language
// starts as the spellchecker's own; the main pass replaces it with the language found at the
// caret.
struct TWordCompletion::TPass {
  TPass(TSpellchecker& c, const TLanguageCodePage& p, int32_t par, int32_t at, std::u16string_view t)
      : checker(c), language(c.LanguageId()), page(p), paragraph(par), caret(at), text(t) {}
  TSpellchecker& checker;
  int language = 0;
  const TLanguageCodePage& page;
  int32_t paragraph = 0;
  int32_t caret = 0;
  std::u16string_view text;  // the caret's paragraph
  std::string searched;
  // An index in UTF-16 units of the paragraph, while `searched` holds bytes of the code page; the
  // two lengths are measured in different texts.
  int32_t searchedStart = 0;
  bool sentenceStart = false;
  bool stopped = false;  // a period before the searched text: nothing is offered
  std::vector<TWordCompletionCandidate> list;
};

std::u16string TWordCompletion::CandidateText(size_t index) const {
  return TLanguageCodePage::ForLanguage(m_language).Decode(m_candidates[index].text);
}

bool TWordCompletion::CollectCandidates(TSpellchecker& checker, std::string_view text,
                                        std::vector<TWordCompletionCandidate>& found) const {
  // One or two characters would match too much of the list, so nothing is offered for them. The
  // result is true when at least one candidate was added, which ends the search in RunPass.
  if (text.size() <= 2) return false;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(checker.LanguageId());
  const TCountedWordList& words = checker.WordCompletion().DictionaryWords();
  const bool textInCapitals = HasUpper(text, page) && !HasLower(text, page);
  const bool textCapitalised = page.IsUpper(static_cast<uint8_t>(text.front()));
  const size_t before = found.size();
  for (const TCountedWord& entry : words.WithPrefix(text)) {
    std::string candidate = entry.text;
    // The entry's case is fitted to the typed text when the two differ: "HOU" turns "house" into
    // "HOUSE" and "Hou" turns it into "House". An entry with capitals of its own is left alone
    // unless the text is all capitals.
    if (!candidate.starts_with(text)) {
      if (textInCapitals) {
        candidate = page.ToUpper(candidate);
      } else if (textCapitalised && !HasUpper(candidate, page)) {
        candidate[0] = static_cast<char>(page.Upper(static_cast<uint8_t>(candidate[0])));
      }
    }
    // Tested after the case is fitted, since two entries such as "House" and "house" can become
    // the same text. The first one keeps its count.
    if (std::ranges::any_of(found, [&](const TWordCompletionCandidate& c) { return c.text == candidate; })) continue;
    // The list position fills `value` for the moment; within RunPass, Score replaces it.
    found.push_back({std::move(candidate), static_cast<int32_t>(words.IndexOf(entry)), entry.count});
  }
  return found.size() > before;
}

// The old result is cleared first, so each early return below leaves no suggestions. The caret
// must stand behind at least three characters, directly after a word character, with nothing
// selected.
void TWordCompletion::FindWordCompletionSuggestions(TDoc& doc) {
  m_candidates.clear();
  m_spellchecker = nullptr;
  m_replaced = {};
  if (!(EditOptions().flags & kEditFlagWordCompletion) || !doc.Selection().IsEmpty()) return;
  const int32_t paragraph = doc.caret.paragraph;
  const int32_t caret = doc.caret.character;
  if (paragraph < 0 || paragraph >= doc.ParCount() || caret <= 2) return;
  const std::u16string_view text = GetParText(doc.Par(paragraph)).Text();
  if (static_cast<size_t>(caret) > text.size() || !IsWordUnit(text[static_cast<size_t>(caret) - 1])) return;
  int language = 0;
  const TWordRange word = m_manager.FindWordToCheck(doc, TextPosAt(paragraph, caret - 1), language);
  if (!m_manager.HasLanguage(language)) return;
  TSpellchecker* checker = m_manager.GetSpellchecker(language, false);
  // A word list that is still loading or empty gives no suggestions rather than a partial answer.
  // The same test serves the other English variant, where a null pointer is expected too.
  const auto ready = [](TSpellchecker* c) {
    return c && c->IsOpen() && c->WordCompletion().LoadFinished() && !c->WordCompletion().DictionaryWords().Empty();
  };
  if (!ready(checker)) return;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(language);
  if (static_cast<size_t>(caret) < text.size() && IsWordUnit(text[static_cast<size_t>(caret)])) {
    // Inside a word: only a wrong word whose rest is itself a wrong but listed word is completed.
    if (word.length == 0 || IsCorrect(*checker, GetWordText(doc, word, language), language)) return;
    const int32_t end = word.first + word.length;
    // `rest` is the part of the word behind the caret: with the word at 0, length 7 and the caret
    // at 4, it is the last three characters.
    const std::string rest = page.Encode(text.substr(static_cast<size_t>(caret), static_cast<size_t>(end - caret)));
    if (IsCorrect(*checker, rest, language) || !checker->WordCompletion().DictionaryWords().CountOf(rest)) return;
  }

  TPass main(*checker, page, paragraph, caret, text);
  main.language = language;
  // False means that nothing was found or that the steps left nothing. A stopped pass returns
  // true, so it still reaches the end of this function, where its list is cleared.
  if (!RunPass(doc, main)) return;
  m_spellchecker = checker;
  m_language = language;
  if (!main.stopped) {
    TSpellchecker* variant = nullptr;
    if (IsEnglish(language)) {
      // 1033 is paired with 2057, and other English ids with 1033. If the manager answers with the
      // spellchecker already used, a second pass would repeat the first, so it is dropped.
      const int other = TSpellcheckManager::LanguageKey(language) == 1033 ? 2057 : 1033;
      if (m_manager.HasLanguage(other)) variant = m_manager.GetSpellchecker(other, false);
      if (variant == checker || !ready(variant)) variant = nullptr;
    }
    if (variant) {
      // The second pass reads the same text with the same code page, but checks words in its own
      // spellchecker's language.
      TPass second(*variant, page, paragraph, caret, text);
      if (RunPass(doc, second) && !second.stopped) MergeVariant(main, second);
    }
  }
  if (main.stopped) main.list.clear();
  m_candidates = std::move(main.list);
  // The range to replace runs from the start of the matched text to the caret, so for a phrase it
  // covers several words.
  m_replaced = {paragraph, main.searchedStart, caret - main.searchedStart};
}

// Starts far back and drops one word at a time from the front until the list has a match, so the
// longest phrase wins: for "in front of" the tries are "in front of", "front of" and "of", the
// last of which is too short to search.
bool TWordCompletion::RunPass(TDoc& doc, TPass& pass) const {
  // The text before the caret, starting at a word.
  int32_t start = std::max(0, pass.caret - kMaxSearchedChars);
  // The limit of 63 characters can cut into a word: with the caret at 100 the search begins at 37.
  // If 36 belongs to a word as well, the rest of that word is skipped.
  if (start > 0 && IsWordUnit(pass.text[static_cast<size_t>(start) - 1])) {
    while (start < pass.caret && IsWordUnit(pass.text[static_cast<size_t>(start)])) ++start;
  }
  while (start < pass.caret && IsNonWordChar(pass.text[static_cast<size_t>(start)])) ++start;
  bool found = false;
  while (start < pass.caret && !found) {
    // LearnTypedWord straightens quotes in the same way before it counts a phrase, so the searched
    // text and the counted one can match.
    pass.searched = StraightenQuotes(
        pass.page.Encode(pass.text.substr(static_cast<size_t>(start), static_cast<size_t>(pass.caret - start))),
        pass.language);
    pass.searchedStart = start;
    found = CollectCandidates(pass.checker, pass.searched, pass.list);
    if (found) break;
    while (start < pass.caret && IsWordUnit(pass.text[static_cast<size_t>(start)])) ++start;
    while (start < pass.caret && IsNonWordChar(pass.text[static_cast<size_t>(start)])) ++start;
  }
  if (!found) return false;
  // A period directly before the text, as before "txt" in "notes.txt", means that it does not
  // begin a new sentence or word. Returning true with `stopped` set differs from finding nothing:
  // the caller also skips the English variant.
  if (pass.searchedStart > 0 && pass.text[static_cast<size_t>(pass.searchedStart) - 1] == u'.') {
    pass.stopped = true;
    return true;
  }
  int32_t back = pass.searchedStart;
  while (back > 0 && WhitespaceSet().Contains(pass.text[static_cast<size_t>(back) - 1])) --back;
  // Blanks are passed over first, so ". The" counts as a sentence start, as does the beginning of
  // the paragraph.
  pass.sentenceStart = back == 0 || std::u16string_view(u".!?").find(pass.text[static_cast<size_t>(back) - 1]) !=
                                        std::u16string_view::npos;

  // Phrases give way to what the user typed more often than the dictionary met them.
  const TCountedWordList& typed = pass.checker.WordCompletion().TypedWords();
  const std::span<const TCountedWord> typedMatches = typed.WithPrefix(pass.searched);
  // Removes a listed phrase when a more frequent typed entry goes on differently. With "thank"
  // searched, "thank you" met 5 times yields to "thankful" typed 8 times, as "thank yo" and
  // "thankful" differ over the 8 characters compared. A typed "thank you very" agrees over the
  // common length and removes nothing.
  std::erase_if(pass.list, [&](const TWordCompletionCandidate& candidate) {
    if (candidate.text.find(' ') == std::string::npos || candidate.text.size() <= pass.searched.size()) return false;
    // In mid-sentence a phrase with capitals that already fits the typed case is kept whatever the
    // counts say.
    if (!pass.sentenceStart && HasUpper(candidate.text, pass.page) && candidate.text.starts_with(pass.searched))
      return false;
    return std::ranges::any_of(typedMatches, [&](const TCountedWord& entry) {
      if (entry.text.size() <= pass.searched.size() || entry.count <= candidate.dictionaryCount) return false;
      const size_t common = std::min(entry.text.size(), candidate.text.size());
      return pass.page.ToLower(std::string_view(entry.text).substr(0, common)) !=
             pass.page.ToLower(std::string_view(candidate.text).substr(0, common));
    });
  });
  // The order of these steps matters. Score looks candidates up by their text, so their forms must
  // be final; nearby use adds to the scores; DropShortAndRepeated compares neighbours and so needs
  // the sorted list.
  AdjustForDeterminers(pass);
  Score(pass);
  AddNearbyUse(doc, pass);
  Order(pass);
  DropShortAndRepeated(pass);
  return !pass.list.empty();
}

void TWordCompletion::AdjustForDeterminers(TPass& pass) const {
  const std::vector<TTextSpan> words = WordsBefore(pass.text, pass.searchedStart, IsPhraseUnit, 3);
  if (words.empty()) return;
  // The previous word, and the previous two and three words, lower case, single-spaced.
  std::vector<std::string> contexts;
  std::string joined;
  for (const TTextSpan& span : words) {
    const std::string word = pass.page.ToLower(
        pass.page.Encode(pass.text.substr(static_cast<size_t>(span.first), static_cast<size_t>(span.length))));
    // Words come nearest first and are put in front: "one of the" gives the contexts "the", "of
    // the" and "one of the". Whatever separates the words in the text becomes one space.
    joined = joined.empty() ? word : word + " " + joined;
    contexts.push_back(joined);
  }
  const auto inList = [&](bool plural) {
    return std::ranges::any_of(contexts, [&](const std::string& context) {
      if (IsFrench(pass.language)) return plural ? Contains(kFrenchPlural, context) : Contains(kFrenchSingular, context);
      if (IsEnglish(pass.language)) return plural ? Contains(kEnglishPlural, context) : Contains(kEnglishSingular, context);
      return false;
    });
  };
  const bool singular = inList(false);
  const bool plural = inList(true);
  // A singular match wins when both lists match, so the plural is made only if no context is
  // singular.
  if (!singular && plural) {
    std::vector<TWordCompletionCandidate> added;
    for (TWordCompletionCandidate& candidate : pass.list) {
      const char last = candidate.text.back();
      if (last == 's' || last == 'S') continue;
      const bool capitals = !HasLower(candidate.text, pass.page);
      const std::string form = candidate.text + (capitals ? "S" : "s");
      if (!IsCorrect(pass.checker, form, pass.language)) continue;
      // Outside English the plural takes the candidate's place. In English both stay on offer, so
      // after "these" the candidate "house" is kept and "houses" joins the end of the list with
      // the same count.
      if (!IsEnglish(pass.language)) {
        candidate.text = form;
        continue;
      }
      const auto present = [&](const TWordCompletionCandidate& c) { return c.text == form; };
      // New forms wait in their own vector, because inserting into the list would break the loop
      // that is running over it.
      if (std::ranges::none_of(pass.list, present) && std::ranges::none_of(added, present))
        added.push_back({form, candidate.value, candidate.dictionaryCount});
    }
    pass.list.insert(pass.list.end(), added.begin(), added.end());
  } else if (singular) {
    for (TWordCompletionCandidate& candidate : pass.list) {
      const char last = candidate.text.back();
      // A candidate no longer than the typed text is skipped, since cutting its last letter would
      // make it shorter than what the user wrote. After "this", "houses" becomes "house" if the
      // spellchecker accepts it; otherwise the "s" stays.
      if ((last != 's' && last != 'S') || candidate.text.size() <= pass.searched.size()) continue;
      const std::string form = candidate.text.substr(0, candidate.text.size() - 1);
      if (IsCorrect(pass.checker, form, pass.language)) candidate.text = form;
    }
  }
  // A form that replaced its candidate may be a candidate already: the better-placed one stays.
  std::vector<TWordCompletionCandidate> unique;
  for (TWordCompletionCandidate& candidate : pass.list)
    if (std::ranges::none_of(unique, [&](const TWordCompletionCandidate& c) { return c.text == candidate.text; }))
      unique.push_back(std::move(candidate));
  pass.list = std::move(unique);
}

void TWordCompletion::Score(TPass& pass) const {
  const TCountedWordList& typed = pass.checker.WordCompletion().TypedWords();
  const std::vector<TTextSpan> words = WordsBefore(pass.text, pass.searchedStart, IsWordUnit, 2);
  const auto context = [&](size_t index) {
    if (index >= words.size()) return std::string();
    const TTextSpan& span = words[index];
    // The context runs from the earlier word up to the searched text, separators included, so
    // adding a candidate gives a whole phrase: "big " and "house" make "big house", cut the way
    // LearnTypedWord counts it.
    return StraightenQuotes(pass.page.Encode(pass.text.substr(static_cast<size_t>(span.first),
                                                              static_cast<size_t>(pass.searchedStart - span.first))),
                            pass.language);
  };
  const std::string longer = words.size() >= 2 ? context(1) : std::string();
  const std::string shorter = context(0);
  bool anyContext = false;
  // A single candidate has no rivals, so its context is not looked up and it takes the dictionary
  // score below.
  if (pass.list.size() >= 2) {
    for (TWordCompletionCandidate& candidate : pass.list) {
      int32_t score = 0;
      // Two words of context weigh three times as much as one. A candidate counted once after both
      // words and twice after the nearer one scores 60 * 1 + 20 * 2 = 100.
      if (!longer.empty()) score += 60 * static_cast<int32_t>(typed.CountOf(longer + candidate.text).value_or(0));
      if (!shorter.empty()) score += 20 * static_cast<int32_t>(typed.CountOf(shorter + candidate.text).value_or(0));
      candidate.value = score;
      anyContext = anyContext || score > 0;
    }
  }
  // Dictionary counts are used when no candidate has a context score, so the two scales do not
  // mix. If one candidate has such a score, those without keep 0.
  if (!anyContext)
    for (TWordCompletionCandidate& candidate : pass.list) candidate.value = static_cast<int32_t>(candidate.dictionaryCount) + 1;
}

void TWordCompletion::AddNearbyUse(TDoc& doc, TPass& pass) const {
  // Maps lower-case texts to positions in the list, so the list must not be reordered or shortened
  // while the scan runs. Of candidates that differ in case alone, the first gets the credit.
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < pass.list.size(); ++i) index.emplace(pass.page.ToLower(pass.list[i].text), i);
  const std::string searchedLower = pass.page.ToLower(pass.searched);
  // Most words of a document do not begin with the searched text: they are passed over unit by
  // unit, before anything is converted.
  const std::u16string prefix = pass.page.Decode(searchedLower);
  const auto beginsWithPrefix = [&](std::u16string_view word) {
    if (word.size() < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
      const char16_t c = word[k];
      // ASCII letters are lowered by adding 32 ('A' 65 to 'a' 97), which spares a call for most
      // characters; the others follow the pass's language.
      const char16_t lower = c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c)
                                      : platform::LowerCaseUnit(c, pass.language);
      if (lower != prefix[k]) return false;
    }
    return true;
  };
  const uint32_t started = platform::TickCount();
  const auto scan = [&](int32_t paragraph) {
    const std::u16string_view text = GetParText(doc.Par(paragraph)).Text();
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && !IsPhraseUnit(text[i])) ++i;
      const size_t first = i;
      while (i < text.size() && IsPhraseUnit(text[i])) ++i;
      if (!beginsWithPrefix(text.substr(first, i - first))) continue;
      // The text around the caret is what the user is typing now and does not count as an earlier
      // use.
      if (paragraph == pass.paragraph && first <= static_cast<size_t>(pass.caret) && static_cast<size_t>(pass.caret) <= i)
        continue;
      std::string phrase = pass.page.ToLower(pass.page.Encode(text.substr(first, i - first)));
      // Checked again on the converted text, because that is the form in which the index is
      // searched.
      if (!phrase.starts_with(searchedLower)) continue;
      ptrdiff_t previous = -1;
      if (const auto found = index.find(phrase); found != index.end()) {
        pass.list[found->second].value += 3;
        previous = static_cast<ptrdiff_t>(found->second);
      }
      // The phrase grows word by word over single spaces.
      size_t end = i;
      // With "new" and "new york" both listed, the text "new york" first gives "new" 3 points,
      // then gives "new york" 1 and takes the 3 back, so the longer match is credited. `i` stays
      // behind the first word, so the following words are tried as phrase starts of their own.
      while (end + 1 < text.size() && text[end] == u' ' && IsPhraseUnit(text[end + 1])) {
        size_t next = end + 1;
        while (next < text.size() && IsPhraseUnit(text[next])) ++next;
        if (next - first > kMaxNearbyPhrase) break;
        phrase = pass.page.ToLower(pass.page.Encode(text.substr(first, next - first)));
        end = next;
        const auto found = index.find(phrase);
        // A phrase that is not listed still grows, since a longer one may be listed.
        if (found == index.end()) continue;
        pass.list[found->second].value += 1;
        if (previous >= 0) pass.list[static_cast<size_t>(previous)].value -= 3;
        previous = static_cast<ptrdiff_t>(found->second);
      }
    }
  };
  int32_t backward = pass.paragraph;
  int32_t forward = pass.paragraph + 1;
  // Goes outwards from the caret's paragraph p: p, p + 1, p - 1, p + 2 and so on, so the nearest
  // text counts when time runs out. The clock is read between rounds, and a paragraph once begun
  // is read to its end.
  while ((backward >= 0 || forward < doc.ParCount()) && platform::TickDiff(platform::TickCount(), started) < kNearbyScanMs) {
    if (backward >= 0) scan(backward--);
    if (forward < doc.ParCount()) scan(forward++);
  }
}

// The best score comes first, then the higher dictionary count, then the shorter text. Full ties
// keep their earlier order, and MergeVariant needs this falling order of values to find its place.
void TWordCompletion::Order(TPass& pass) const {
  std::ranges::stable_sort(pass.list, [](const TWordCompletionCandidate& a, const TWordCompletionCandidate& b) {
    if (a.value != b.value) return a.value > b.value;
    if (a.dictionaryCount != b.dictionaryCount) return a.dictionaryCount > b.dictionaryCount;
    return a.text.size() < b.text.size();
  });
}

void TWordCompletion::DropShortAndRepeated(TPass& pass) const {
  const size_t added = static_cast<size_t>(std::max(EditOptions().wordCompletionAddedLength, 0));
  std::vector<TWordCompletionCandidate> kept;
  for (size_t i = 0; i < pass.list.size(); ++i) {
    // With 4 characters typed and an added length of 2, a candidate needs at least 6. A negative
    // option counts as 0.
    if (pass.list[i].text.size() >= pass.searched.size() + added) {
      kept.push_back(pass.list[i]);
      continue;
    }
    // Candidates right behind a dropped one go with it when they score far below it.
    const int32_t score = pass.list[i].value;
    while (i + 1 < pass.list.size() && 2 * pass.list[i + 1].value < score) ++i;
  }
  // The list is built up again from its best entry, so a phrase is compared with the better-placed
  // candidates that were kept.
  pass.list.clear();
  for (TWordCompletionCandidate& candidate : kept) {
    const size_t space = candidate.text.find(' ');
    if (space != std::string::npos) {
      const std::string firstWord = pass.page.ToLower(std::string_view(candidate.text).substr(0, space));
      const bool keepsCapitals = candidate.text.starts_with(pass.searched);
      const bool repeats = std::ranges::any_of(pass.list, [&](const TWordCompletionCandidate& above) {
        if (pass.page.ToLower(above.text) != firstWord) return false;
        // At a sentence start a phrase goes when its first word stands above it as a candidate, so
        // "Thank you" is dropped below "Thank". In mid-sentence this also requires that the word
        // above has no capitals and that the phrase does not begin exactly as typed.
        return pass.sentenceStart || (!HasUpper(above.text, pass.page) && !keepsCapitals);
      });
      if (repeats) continue;
    }
    pass.list.push_back(std::move(candidate));
  }
  // MergeVariant applies the same limits again after its insertions.
  const size_t limit = IsFrench(pass.language) ? 10 : 6;
  if (pass.list.size() > limit) pass.list.resize(limit);
}

void TWordCompletion::MergeVariant(TPass& main, TPass& variant) const {
  // A word of the other variant must also be right in the main language, so a spelling that the
  // main spellchecker rejects is not offered. A phrase it does not know as a whole passes if its
  // parts do: "well-known fact" is tested as "well", "known" and "fact". Empty parts between two
  // separators are skipped.
  const auto accepted = [&](const std::string& text) {
    if (IsCorrect(main.checker, text, main.language)) return true;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = std::min(text.find_first_of(" -", start), text.size());
      if (end > start && !IsCorrect(main.checker, text.substr(start, end - start), main.language)) return false;
      start = end + 1;
    }
    return true;
  };
  for (const TWordCompletionCandidate& candidate : variant.list) {
    if (!accepted(candidate.text)) continue;
    const std::string lower = main.page.ToLower(candidate.text);
    if (std::ranges::any_of(main.list, [&](const TWordCompletionCandidate& c) { return main.page.ToLower(c.text) == lower; }))
      continue;
    // Goes in front of the first candidate with an equal or lower value, which keeps the falling
    // order. On a tie the variant's word comes first.
    const auto place = std::ranges::find_if(main.list, [&](const TWordCompletionCandidate& c) { return c.value <= candidate.value; });
    main.list.insert(place, candidate);
  }
  // A well-placed word of the variant can push the weakest main candidates off the end.
  const size_t limit = IsFrench(main.language) ? 10 : 6;
  if (main.list.size() > limit) main.list.resize(limit);
}

// At the start of a sentence "The" is counted as "the" because the lower-case form is a correct
// word; a name whose lower-case form is not correct keeps its capital.
void LearnDictionaryWord(TSpellchecker& checker, std::string_view word, int language) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(language);
  const std::string lower = page.ToLower(word);
  // A capital the sentence gave the word is not the dictionary's.
  const bool lowerIsWord = lower != word && checker.LookupWord(lower, nullptr, language) == TWordVerdict::Correct;
  checker.CountDictionaryWord(lowerIsWord ? std::string_view(lower) : word);
}

void LearnTypedWord(TDoc& doc, const TWordRange& range, TSpellchecker& checker, int language) {
  // Words of one or two characters are not counted, in line with the shortest text that
  // CollectCandidates searches for.
  if (!checker.CollectsWords() || range.length <= 2 || range.paragraph < 0 || range.paragraph >= doc.ParCount()) return;
  const std::u16string_view text = GetParText(doc.Par(range.paragraph)).Text();
  const int32_t end = range.first + range.length;
  // The range must still fit the paragraph's present text, or cutting the phrase would read past
  // its end.
  if (end < 0 || static_cast<size_t>(end) > text.size()) return;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(language);
  const auto phraseFrom = [&](int32_t first) {
    return StraightenQuotes(page.Encode(text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first))),
                            language);
  };
  const std::vector<TTextSpan> before = WordsBefore(text, range.first, IsWordUnit, 2);
  // A word that opens the paragraph has no context and is counted alone.
  if (before.empty()) {
    checker.CountTypedPhrase(phraseFrom(range.first));
    return;
  }
  // After "a big house" both "big house" and "a big house" are counted. These are the phrases
  // Score looks up for "house" behind "a big ", with weights of 20 and 60.
  checker.CountTypedPhrase(phraseFrom(before[0].first));
  if (before.size() >= 2 && before[0].first >= 2) checker.CountTypedPhrase(phraseFrom(before[1].first));
}
