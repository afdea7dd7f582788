/*
 * Turns a paragraph into a list of its words and of the phrases they form. CollectCells flattens
 * the content stream into one cell per character, and TWordListBuilder reads the cells in order,
 * collecting a word, then a sentence of words, then the phrases of that sentence. Because cells
 * and characters share their numbering, the positions in the entries are character positions in
 * the paragraph. BuildWordList sorts the result, adds an index by text and marks the list valid,
 * so later calls just write the paragraph index again.
 */
#include "document/model/ParWordList.h"

#include <algorithm>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Urls.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"
#include "platform/CodePage.h"

namespace {

constexpr int kNoProofing = 1024;
// Counts the words after the first, so a phrase has at most 33 words.
constexpr int kPhraseWords = 32;
// The cast gives the constant the same sign as the bytes of a std::string, so the comparison holds
// where char is signed.
constexpr char kEuroSign = static_cast<char>(128);

// One character of the paragraph as the word walk sees it.
struct TCell {
  char16_t code = 0;  // the text unit, or the object's plain code
  bool object = false;
  bool symbol = false;
  int32_t language = 0;
};

// Language and font tokens add no cell; they set the state that the following cells carry. Adding
// cells for them would shift the character positions of the entries.
std::vector<TCell> CollectCells(const TPar& par) {
  std::vector<TCell> cells;
  int32_t language = DefaultCharProps()[cpLanguage];
  bool symbol = IsSymbolFont(static_cast<THandle>(DefaultCharProps()[cpFont]));
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
        cells.push_back({ReadTextUnit(content.Data(), offset), false, symbol, language});
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      cells.push_back({PlainCode(item.token), true, symbol, language});
    } else if (item.token.tag == cpLanguage) {
      language = item.token.value;
    } else if (item.token.tag == cpFont) {
      symbol = IsSymbolFont(static_cast<THandle>(item.token.value));
    }
  }
  return cells;
}

bool IsSpaceCell(const TCell& cell) { return cell.object || WhitespaceAndTabSet().Contains(cell.code); }

// The sentence finder: a sentence ends after . ! or ? that whitespace, an object or the
// paragraph's end follows.
bool EndsSentence(const std::vector<TCell>& cells, size_t i) {
  const TCell& cell = cells[i];
  if (cell.object || (cell.code != u'.' && cell.code != u'!' && cell.code != u'?')) return false;
  return i + 1 == cells.size() || IsSpaceCell(cells[i + 1]);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsApostropheUnit(char16_t c) {
  return c == u'\'' || c == u'`' || c == 0x91 || c == 0x92 || c == 0x2018 || c == 0x2019 || c == 0xB4;
}
bool IsElidingLanguage(int32_t language) {
  // The low ten bits hold the primary language, so regional variants match too: 0x040C and 0x0C0C
  // both give 12.
  const int primary = language & 0x3FF;
  return primary == 12 || primary == 16;  // French, Italian
}

// The Internet address or file name written around characters first..end, if any.
bool IsInsideWrittenLink(const std::vector<TCell>& cells, int32_t first, int32_t end) {
  // The word is widened to the whole stretch between spaces, so every part of C:\docs\a.txt is
  // judged by the full path and not by itself.
  int32_t from = first;
  while (from > 0 && !IsSpaceCell(cells[from - 1])) --from;
  int32_t to = end;
  while (to < static_cast<int32_t>(cells.size()) && !IsSpaceCell(cells[to])) ++to;
  std::u16string text;
  for (int32_t i = from; i < to; ++i) text += cells[i].code;
  while (!text.empty() && TrailingPunctuationSet().Contains(text.back())) text.pop_back();
  // Besides ruling out scraps, this makes the fixed indexes below valid.
  if (text.size() < 3) return false;
  if (LooksLikeWebAddress(text)) return true;
  const size_t at = text.find(u'@');
  if (at != std::u16string::npos && at > 0 && HasDomainLikeDot(text.substr(at + 1))) return true;
  const bool drivePath = text.size() > 2 && text[1] == u':' && (text[2] == u'\\' || text[2] == u'/');
  const bool sharePath = text.rfind(u"\\\\", 0) == 0;
  // A second slash is required: /usr/bin passes, a lone /x does not.
  const bool rootPath = text[0] == u'/' && text.find(u'/', 1) != std::u16string::npos;
  return drivePath || sharePath || rootPath;
}

bool IsRomanNumeral(const std::string& word) {
  static const std::string kUpper = "IVXLCDM";
  static const std::string kLower = "ivxlcdm";
  const bool upper = word.find_first_not_of(kUpper) == std::string::npos;
  const bool lower = word.find_first_not_of(kLower) == std::string::npos;
  // Lone letters are words ("I", "l'", "c").
  if (word.size() < 2 || (!upper && !lower)) return false;
  // Canonical form only: value and re-spelled numeral agree.
  static const int kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
  static const char* kSpellings[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
  const std::string& letters = upper ? kUpper : kLower;
  int value = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    static const int kLetterValues[] = {1, 5, 10, 50, 100, 500, 1000};
    const int v = kLetterValues[letters.find(word[i])];
    const int next = i + 1 < word.size() ? kLetterValues[letters.find(word[i + 1])] : 0;
    // A letter before a larger one is subtracted: XIV gives 10 - 1 + 5 = 14, which is spelled XIV
    // again. IIII gives 4, is spelled IV and is refused.
    value += v < next ? -v : v;
  }
  std::string spelled;
  for (int k = 0; k < 13; ++k)
    while (value >= kValues[k]) {
      spelled += kSpellings[k];
      value -= kValues[k];
    }
  std::string canonical = word;
  // The word consists of lowercase ASCII letters here, so subtracting 32 gives the capitals.
  if (lower) std::transform(canonical.begin(), canonical.end(), canonical.begin(), [](char c) { return c - 32; });
  return spelled == canonical;
}

// A number (digits with , . / :), an ordinal (digits and a short letter suffix) or a Roman numeral.
bool IsNumberLike(const std::string& word) {
  size_t digits = 0;
  // Punctuation counts only after a first digit. "1,000" is used up whole and leaves an empty
  // suffix, "3rd" leaves "rd", and "12abcd" fails because four letters remain.
  while (digits < word.size() && ((word[digits] >= '0' && word[digits] <= '9') || (digits > 0 && std::string_view(",./:").find(word[digits]) != std::string_view::npos)))
    ++digits;
  if (digits > 0) {
    const std::string suffix = word.substr(digits);
    return suffix.size() <= 3 && std::all_of(suffix.begin(), suffix.end(), [](char c) {
             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
  }
  return IsRomanNumeral(word);
}

struct TSentenceWord {
  std::string text;
  int32_t first = 0;
  int32_t end = 0;
  bool numberLike = false;
  std::string separatorAfter;
};

// Works as a small state machine: Take feeds m_word or m_separator, EndWord moves a finished word
// to m_words, and EndSentence turns m_words into entries and starts afresh. It keeps references to
// the cells and the list, so both must outlive it.
class TWordListBuilder {
 public:
  TWordListBuilder(const std::vector<TCell>& cells, TParWordList& list) : m_cells(cells), m_list(list) {}

  void Run() {
    for (size_t i = 0; i < m_cells.size(); ++i) {
      Take(i);
      if (EndsSentence(m_cells, i)) EndSentence();
    }
    // Picks up text that has no closing punctuation; when there are no words left it adds no
    // entries.
    EndSentence();
  }

 private:
  void Take(size_t i) {
    const TCell& cell = m_cells[i];
    if (cell.object || cell.symbol) {
      EndWord();
      const bool hyphen = cell.object && (cell.code == scNonBreakingHyphen || cell.code == scOptionalHyphen);
      // Objects and symbol characters still leave a trace in the separator, so that the words
      // around them do not run together in a phrase. The two hyphen objects leave '-', which
      // AddPhrases looks for.
      m_separator += hyphen ? '-' : ' ';
      return;
    }
    std::string bytes = ToCodePage(cell);
    const bool apostrophe = IsApostropheUnit(cell.code);
    const bool single = bytes.size() == 1;
    // In French and Italian an apostrophe splits: l'homme gives l and homme, with the apostrophe
    // as the separator that joins them again in a phrase.
    const bool separator = (single ? AnsiNonWord()[static_cast<uint8_t>(bytes[0])] != 0 : IsNonWordChar(cell.code)) ||
                           (apostrophe && IsElidingLanguage(cell.language));
    if (separator) {
      if (!m_word.empty() && IsNumberInside(i)) {
        m_word += bytes;
        m_wordEnd = static_cast<int32_t>(i) + 1;
        return;
      }
      EndWord();
      // These currency and number signs are left out of the separator, so "cost $5" yields the
      // phrase "cost 5".
      if (!single || (bytes[0] != '#' && bytes[0] != '$' && bytes[0] != kEuroSign)) m_separator += bytes;
      return;
    }
    if (m_word.empty()) {
      // Must happen before the word grows: the separator read so far belongs in front of this
      // word, and EndWord needs it either to join phrases or to restore it when the word is
      // dropped.
      m_separatorBefore = CloseSeparator();
      m_wordFirst = static_cast<int32_t>(i);
      m_wordLanguage = cell.language;
    }
    m_word += bytes;
    m_wordEnd = static_cast<int32_t>(i) + 1;
  }

  static std::string ToCodePage(const TCell& cell) {
    // Curly and straight forms are folded together, so spellings that differ just in the quote
    // style count as one word, and StopsPhrase has one double quote to look for.
    if (IsApostropheUnit(cell.code)) return "'";
    switch (cell.code) {
      case 0x201E: case 0x201C: case 0x201D: case 0xAB: case 0xBB: return "\"";
      default: break;
    }
    // Every ANSI code page keeps ASCII as it is.
    if (cell.code < 0x80) return std::string(1, static_cast<char>(cell.code));
    const platform::TEncodedText encoded =
        platform::EncodeCodePage(std::u16string_view(&cell.code, 1), platform::AnsiCodePageForLanguage(cell.language));
    return encoded.bytes;
  }

  // One of , . / : between two digits.
  bool IsNumberInside(size_t i) const {
    const char16_t c = m_cells[i].code;
    if (c != u',' && c != u'.' && c != u'/' && c != u':') return false;
    if (i == 0 || i + 1 >= m_cells.size()) return false;
    const TCell& before = m_cells[i - 1];
    const TCell& after = m_cells[i + 1];
    return !before.object && !after.object && IsDigit(before.code) && IsDigit(after.code);
  }

  // The separator text since the last word with double spaces reduced, a space when empty.
  std::string CloseSeparator() {
    std::string closed;
    for (char c : m_separator)
      if (!(c == ' ' && !closed.empty() && closed.back() == ' ')) closed += c;
    m_separator.clear();
    // Empty when a sign left out of the separator was all that stood between two words; the space
    // keeps them apart.
    return closed.empty() ? " " : closed;
  }

  void EndWord() {
    if (m_word.empty()) return;
    std::string word;
    // Emptying m_word first means that whichever way this returns, the next character starts a new
    // word.
    word.swap(m_word);
    // A dropped word stays part of the separator around it.
    const auto drop = [this, raw = word] { m_separator = m_separatorBefore + raw; };
    int32_t first = m_wordFirst;
    if (IsInsideWrittenLink(m_cells, first, m_wordEnd)) return drop();
    if ((m_wordLanguage & 0xFFFF) != kNoProofing) {
      // A leading apostrophe stays if the spell checker knows the word with it; otherwise it goes
      // and first moves along, so the entry starts at the word's first remaining character.
      while (!word.empty() && word.front() == '\'' && !Proofing().IsWordKnown(word, m_wordLanguage)) {
        word.erase(0, 1);
        ++first;
      }
      if (!word.empty() && word.back() == '\'') word.pop_back();
    }
    if (word.empty() || word == "&") return drop();
    // Set this late because dropped words in between have to be part of the separator.
    if (!m_words.empty()) m_words.back().separatorAfter = m_separatorBefore;
    TSentenceWord entry;
    entry.numberLike = IsNumberLike(word);
    entry.text = Proofing().NormalizeCountedWord(word, m_wordLanguage);
    entry.first = first;
    entry.end = m_wordEnd;
    m_words.push_back(std::move(entry));
  }

  void EndSentence() {
    EndWord();
    // No further word will set this separator, so what was read after the last word is stored
    // here.
    if (!m_words.empty()) m_words.back().separatorAfter = m_separator;
    for (const TSentenceWord& w : m_words) m_list.entries.push_back({w.text, m_sentence, 0, w.first, w.end, w.numberLike, false});
    AddPhrases();
    m_words.clear();
    m_separator.clear();
    ++m_sentence;
  }

  static bool StopsPhrase(const std::string& separator) {
    return separator.find_first_of("\"()[]{}") != std::string::npos;
  }

  void AddPhrases() {
    const size_t count = m_words.size();
    for (size_t i = 0; i < count; ++i) {
      // No phrase starts behind a hyphen, and the test further down lets none end before one. "a
      // well-known fact" gives "a well-known" and "well-known fact", but neither "a well" nor
      // "known fact".
      if (i > 0 && !m_words[i - 1].separatorAfter.empty() && m_words[i - 1].separatorAfter.back() == '-') continue;
      std::string text = m_words[i].text;
      bool numberLike = m_words[i].numberLike;
      // Extends the phrase by one word per round and stores each stage: a, b, c give "a b", "a b
      // c" and then "b c".
      for (size_t j = i + 1; j < count && j <= i + kPhraseWords; ++j) {
        const std::string& between = m_words[j - 1].separatorAfter;
        if (StopsPhrase(between)) break;
        text += between + m_words[j].text;
        numberLike = numberLike || m_words[j].numberLike;
        if (m_words[j].separatorAfter.rfind('-', 0) == 0) continue;
        m_list.entries.push_back({text, m_sentence, 0, m_words[i].first, m_words[j].end, numberLike, true});
      }
    }
  }

  const std::vector<TCell>& m_cells;
  TParWordList& m_list;
  std::vector<TSentenceWord> m_words;
  std::string m_word;
  int32_t m_wordFirst = 0;
  int32_t m_wordEnd = 0;
  int32_t m_wordLanguage = 0;
  std::string m_separator;
  std::string m_separatorBefore;  // of the word being read
  int32_t m_sentence = 0;
};

}  // namespace

const TParWordList& BuildWordList(TPar& par, int32_t parIndex) {
  // Comes first because it recounts the characters, and the test on CharCount below relies on
  // that.
  par.Normalize();
  TParWordList& list = par.WordList();
  if (!par.HasFlag(pfWordListValid)) {
    list.entries.clear();
    list.sortedIndex.clear();
    // The cells are a temporary that lives until the end of this statement, so Run has to be
    // called within it.
    if (par.CharCount() > 1) TWordListBuilder(CollectCells(par), list).Run();
    // Stable, so a word stays ahead of the phrases that start with it, and those stay in order of
    // length.
    std::stable_sort(list.entries.begin(), list.entries.end(), [](const TWordListEntry& a, const TWordListEntry& b) {
      return a.sentence != b.sentence ? a.sentence < b.sentence : a.first < b.first;
    });
    for (size_t i = 0; i < list.entries.size(); ++i)
      list.sortedIndex.emplace_back(list.entries[i].text, static_cast<int32_t>(i));
    // Pairs compare by text and then by position, so equal texts stand together in the order of
    // their entries.
    std::sort(list.sortedIndex.begin(), list.sortedIndex.end());
    par.SetFlags(pfWordListValid);
  }
  // Done for a valid list as well, since the paragraph may have another index than at the last
  // call.
  for (TWordListEntry& entry : list.entries) entry.par = parIndex;
  return list;
}
