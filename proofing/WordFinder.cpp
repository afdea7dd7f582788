/*
 * Finds the stretch of a paragraph that the spell checker is to judge at a position, reads the
 * words and quotation marks around it, and publishes the word under check. FindWordToCheck sets
 * addresses aside first, then takes the language at the position and lets TTokenFinder trim or
 * widen the document's word by asking the checker about candidates. Roman numerals in fields, note
 * marks and fields are dealt with last, on the finished token. The other functions take the
 * resulting range of paragraph offsets. Character classes are shared state outside these
 * functions, so they are changed through scope objects that set them back.
 */
#include "proofing/WordFinder.h"

#include <algorithm>
#include <utility>

#include "base/CharClasses.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/TextFormat.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "document/model/TextBoundaries.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "proofing/Spellchecker.h"
#include "proofing/WordNormalization.h"

namespace {

constexpr int kEnglish = 9;
constexpr char16_t kNonBreakingHyphenUnit = scNonBreakingHyphen;
constexpr char16_t kAcuteAccent = 0x00B4;

// The low ten bits of a language id name the language and the rest its regional variant: 0x409 and
// 0x809 both give 9.
int PrimaryLanguage(int languageId) { return languageId & 0x3FF; }

bool IsQuoteMark(char16_t c) {
  return c == u'"' || c == u'\'' || c == u'`' || c == u'\u201E' || c == u'\u2018' || c == u'\u2019' ||
         c == u'\u201C' || c == u'\u201D' || c == u'\u00AB' || c == u'\u00BB';
}

// What may glue two words together without a space: they are then checked as one unit.
bool IsJoiningPunctuation(char16_t c) {
  return c == u'!' || c == u'(' || c == u')' || c == u',' || c == u'.' || c == u':' || c == u';' || c == u'?' ||
         IsQuoteMark(c);
}

// The acute accent counts as an apostrophe only if the code page of the language says so; other
// characters get the general test.
bool IsApostropheOf(char16_t c, int language) {
  if (c == kAcuteAccent) return IsApostropheInCodePage(static_cast<uint8_t>(kAcuteAccent), language);
  return IsApostropheChar(c);
}

bool IsDigitUnit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits with their group and decimal separators.
bool IsNumberText(std::u16string_view text) {
  // At least one digit is required, so "-" or "..." is no number, while "1,234.5" is one and "3rd"
  // is not.
  return std::ranges::any_of(text, IsDigitUnit) &&
         std::ranges::all_of(text, [](char16_t c) { return IsDigitUnit(c) || c == u'.' || c == u',' || c == u'-'; });
}

// Single letters or letter groups, each followed by one period: "e.g.", "Ph.D.".
bool IsAbbreviationForm(std::u16string_view text) {
  if (text.empty() || text.back() != u'.') return false;
  // True while a letter has come since the last period. "e.g." passes, "a..b." fails at its second
  // period because no letter precedes it, and a digit fails at once.
  bool letters = false;
  for (const char16_t c : text) {
    if (c == u'.') {
      if (!letters) return false;
      letters = false;
    } else if (!IsNonWordChar(c) && !IsDigitUnit(c)) {
      letters = true;
    } else {
      return false;
    }
  }
  return true;
}

// Units that change their word class while the scope lives; their classes come back after.
class TCharClassScope {
 public:
  // The old class must be read before the new one is set. A unit must not occur twice in the
  // argument: its second entry would save the class just set, and the destructor, which goes
  // through the entries in order, would leave that one in force.
  TCharClassScope(std::u16string_view units, TCharClass charClass) {
    for (const char16_t unit : units) {
      m_saved.emplace_back(unit, IsNonWordChar(unit) ? TCharClass::NonWord : TCharClass::Word);
      SetCharClass(unit, charClass);
    }
  }
  ~TCharClassScope() {
    for (const auto& [unit, charClass] : m_saved) SetCharClass(unit, charClass);
  }
  TCharClassScope(const TCharClassScope&) = delete;
  TCharClassScope& operator=(const TCharClassScope&) = delete;

 private:
  std::vector<std::pair<char16_t, TCharClass>> m_saved;
};

// Apostrophes belong to words while a word is found, whatever the option says.
class TApostrophesInWordsScope {
 public:
  TApostrophesInWordsScope() { SetApostropheClass(TApostropheClass::Word); }
  // Sets the class back to the option, not to what was in force before, so the end of an inner
  // scope would also end an outer one.
  ~TApostrophesInWordsScope() { SetApostropheClass(TApostropheClass::FromOption); }
  TApostrophesInWordsScope(const TApostrophesInWordsScope&) = delete;
  TApostrophesInWordsScope& operator=(const TApostrophesInWordsScope&) = delete;
};

// Taken from the paragraph without a copy: a long paragraph is pinned while it is checked.
TParText ParagraphText(TDoc& doc, int32_t paragraph) { return GetParText(doc.Par(paragraph)); }

std::string Encode(std::u16string_view text, int language) {
  return TLanguageCodePage::ForLanguage(language).Encode(text);
}

// A stretch [first, end) of one paragraph.
struct TStretch {
  int32_t first = 0;
  int32_t end = 0;
  int32_t Length() const { return end - first; }
};

// Finds the token at a position for one language: the word as the spell checker is to judge it.
class TTokenFinder {
 public:
  TTokenFinder(TDoc& doc, const TTextPos& pos, int language, TSpellchecker* checker)
      : m_doc(doc),
        m_pos(pos),
        m_language(language),
        m_checker(checker),
        m_lease(ParagraphText(doc, pos.paragraph)),
        m_text(m_lease.Text()) {}

  TStretch Find() {
    // Without a checker no candidate can be tried, so the document's own word is taken as it is.
    if (!m_checker) return FromSpan(GetWordAt(m_doc, m_pos));
    TStretch token = Token();
    // Token can return a stretch beside the position; such a stretch is not widened.
    if (token.Length() > 0 && Contains(token)) token = Join(token);
    return token;
  }

 private:
  TStretch FromSpan(const TTextSpan& span) const { return {span.first, span.first + span.length}; }
  std::u16string_view Text(TStretch s) const {
    return m_text.substr(static_cast<size_t>(s.first), static_cast<size_t>(s.Length()));
  }
  // Gives a null character outside the text, so the callers can look at the neighbours of a
  // stretch without testing bounds. It matches no hyphen, period, quotation mark or joining mark.
  char16_t At(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(m_text.size()) ? m_text[static_cast<size_t>(i)] : u'\0'; }
  // The end counts as inside, so a position directly behind a word still belongs to it.
  bool Contains(TStretch s) const { return s.first <= m_pos.character && m_pos.character <= s.end; }
  bool Eliding() const { return IsElidingLanguage(m_language); }

  // The 8-bit form the checker reads; the acute accent is an apostrophe where the code page says so.
  std::string CheckerText(std::u16string_view text) const {
    std::u16string units(text);
    for (char16_t& c : units) {
      if (c == kAcuteAccent && IsApostropheOf(c, m_language)) c = u'\'';
    }
    return Encode(units, m_language);
  }
  bool IsCorrect(std::u16string_view text) const {
    return m_checker->CheckWord(CheckerText(text), true, nullptr, m_language) == TWordVerdict::Correct;
  }
  bool IsCorrect(TStretch s) const { return IsCorrect(Text(s)); }
  bool IsWholeCompound(TStretch s) const { return m_checker->CheckCompoundWhole(CheckerText(Text(s))); }

  // Leading '-', '.' and quotation marks go.
  TStretch StripLeading(TStretch s) const {
    while (s.first < s.end && (At(s.first) == u'-' || At(s.first) == u'.' || IsQuoteMark(At(s.first)))) ++s.first;
    return s;
  }
  // And trailing '-' and quotation marks.
  TStretch Strip(TStretch s) const {
    // A trailing period stays on, since it may belong to an abbreviation; Token decides about it.
    s = StripLeading(s);
    while (s.end > s.first && (At(s.end - 1) == u'-' || IsQuoteMark(At(s.end - 1)))) --s.end;
    return s;
  }

  // An empty stretch at the position, which the callers recognise by its length of 0.
  TStretch NoToken() const { return {m_pos.character, m_pos.character}; }

  // The piece between the cuts that holds the position; none when it falls on a cut.
  template <typename TIsCut>
  TStretch PieceAt(TStretch s, TIsCut isCut) const {
    int32_t pieceFirst = s.first;
    // Runs one step past the last unit to close the final piece. "well-known" has the pieces [0,
    // 4) and [5, 10); position 4 is the end of the first and so picks it, position 5 picks the
    // second.
    for (int32_t i = s.first; i <= s.end; ++i) {
      if (i < s.end && !isCut(At(i))) continue;
      const TStretch piece{pieceFirst, i};
      if (Contains(piece) && piece.Length() > 0) return piece;
      pieceFirst = i + 1;
    }
    return NoToken();
  }

  // A token ending in a period is tried without it, as a compound when it has hyphens.
  bool TakeWithoutFinalPeriod(TStretch s, int32_t hyphens, TStretch& token) const {
    // At least one unit must remain without the period. The token is changed only when the answer
    // is true, so the caller can go on with its own value after false.
    if (s.Length() < 2 || At(s.end - 1) != u'.') return false;
    const TStretch shorter{s.first, s.end - 1};
    if (!(hyphens > 0 ? IsWholeCompound(shorter) : IsCorrect(shorter))) return false;
    token = shorter;
    return true;
  }

  // Tries the widest form first and cuts it down only after the checker has refused it. The order
  // of the tests matters: a form accepted early keeps its hyphens and periods.
  TStretch Token() {
    TStretch word;
    {
      // With these units as letters, "well-known" and "e.g." come back in one piece. The scope
      // closes right after the search, so the later tests run with the usual classes.
      const TCharClassScope joiners(std::u16string{u'-', u'.', kNonBreakingHyphenUnit}, TCharClass::Word);
      word = FromSpan(GetWordAt(m_doc, m_pos));
    }
    if (word.Length() == 0) return word;
    const std::u16string_view text = Text(word);
    // A dash or an ellipsis standing alone is no word.
    if (std::ranges::all_of(text, [](char16_t c) { return c == u'-' || c == u'.'; })) return NoToken();
    if (IsCorrect(word)) return word;
    if (PrimaryLanguage(m_language) == kEnglish && text.size() >= 2 && IsQuoteMark(text.back())) {
      // "O'" of Irish names, with its apostrophe.
      if (TLanguageCodePage::ForLanguage(m_language).ToUpper(CheckerText(text.substr(0, text.size() - 1))) == "O")
        return word;
    }
    TStretch s = Strip(word);
    // With the position on one of the stripped marks, the stripped word is returned although it
    // does not hold the position; FindWordToCheck reports a token that does not hold the position
    // as no word.
    if (s.Length() <= 0 || !Contains(s)) return s.Length() > 0 ? s : NoToken();
    // Asks the checker again only if stripping took something away; otherwise this form has been
    // refused already.
    if ((s.first != word.first || s.end != word.end) && IsCorrect(s)) return s;
    const std::u16string stripped(Text(s));
    if (IsCorrect(stripped + u".")) return s;  // an abbreviation written without its period

    // These counts choose the case below: an apostrophe in an eliding language comes before
    // hyphens, and hyphens before periods.
    const auto apostrophes = std::ranges::count_if(stripped, [&](char16_t c) { return IsApostropheOf(c, m_language); });
    const auto hyphens = static_cast<int32_t>(std::ranges::count(stripped, u'-'));
    const auto periods = std::ranges::count(stripped, u'.');
    TStretch token = s;
    if (apostrophes > 0 && Eliding()) {
      if (periods > 0 && TakeWithoutFinalPeriod(s, hyphens, token)) return token;
      if (hyphens > 0 && IsWholeCompound(s)) return s;
      // After an elided article only the following word is checked; the article itself is not.
      const TStretch piece = PieceAt(s, [&](char16_t c) { return IsApostropheOf(c, m_language); });
      // An apostrophe right behind the piece marks it as the article. In "l'homme" position 1
      // gives the piece [0, 1), followed by the apostrophe, hence no token; position 4 gives [2,
      // 7), "homme".
      if (piece.Length() > 0 && piece.end < s.end && IsApostropheOf(At(piece.end), m_language)) return NoToken();
      token = piece;
    } else if (hyphens > 0) {
      if (periods > 0 && TakeWithoutFinalPeriod(s, hyphens, token)) return token;
      // A compound the checker knows as a whole stays whole; otherwise only the part between
      // hyphens that holds the position is judged.
      if (IsWholeCompound(s)) return s;
      token = PieceAt(s, [](char16_t c) { return c == u'-'; });
    } else if (periods == 1 && stripped.back() == u'.') {
      // The form with its period has been refused by now, so the period is taken as the end of a
      // sentence: "house." becomes "house". A single period inside the word leaves the token
      // whole.
      token.end = s.end - 1;
    } else if (periods > 1) {
      // Words run together by an ellipsis are searched for again with the period as a break: in
      // "wait...what" position 2 gives "wait".
      if (periods >= 3 && stripped.find(u"...") != std::u16string::npos) {
        const TCharClassScope periodBreaks(u".", TCharClass::NonWord);
        const TCharClassScope hyphensJoin(std::u16string{u'-', kNonBreakingHyphenUnit}, TCharClass::Word);
        token = FromSpan(GetWordAt(m_doc, m_pos));
        if (token.Length() == 1 && IsQuoteMark(At(token.first))) return NoToken();
      } else if (stripped.back() == u'.') {
        const TStretch shorter{s.first, s.end - 1};
        // The final period stays only if the checker refuses the shorter form and the text looks
        // like an abbreviation. "3.5." fails that test because of its digits and loses its last
        // period.
        if (IsCorrect(shorter) || !IsAbbreviationForm(stripped)) token = shorter;
      }
    }
    // A piece cut out above may begin with a quotation mark or a period again.
    return StripLeading(token);
  }

  bool IsParenthesisedEnding(TStretch s) const {
    if (PrimaryLanguage(m_language) != kEnglish) return false;
    const std::string lower = TLanguageCodePage::ForLanguage(m_language).ToLower(CheckerText(Text(s)));
    if (lower != "s" && lower != "es") return false;
    // In "word(s)" the stretch is [5, 6): units 4 and 6 are the parentheses, and unit 3 must be
    // part of a word.
    return At(s.first - 1) == u'(' && At(s.end) == u')' && s.first >= 2 && !IsNonWordChar(At(s.first - 2));
  }

  // A neighbouring word joined to the token by punctuation alone, when it may join.
  bool JoinableWord(TStretch w) const {
    if (w.Length() <= 0) return false;
    const std::u16string_view text = Text(w);
    // Numbers, words that begin with an apostrophe and the "(s)" ending stay units of their own.
    // The length test above is needed first, as front() needs a character.
    return !IsNumberText(text) && !IsApostropheOf(text.front(), m_language) && !IsParenthesisedEnding(w);
  }

  TStretch WordAround(int32_t index) const {
    const TTextPos at = TextPosAt(m_pos.paragraph, index);
    return FromSpan(GetWordAt(m_doc, at));
  }

  // Widens the token by at most one word on each side. For "one,two" a position in "one" moves
  // next from 3 to 4 and takes in [4, 7); a position in "two" goes back to 3 and takes in [0, 3).
  // Both give [0, 7), so the result does not depend on which of the two words was asked about.
  TStretch Join(TStretch token) const {
    if (IsNumberText(Text(token)) || IsParenthesisedEnding(token)) return token;
    // Before an apostrophe in an eliding language the token is left alone, so that what follows
    // the apostrophe is not pulled in.
    if (Eliding() && IsApostropheOf(At(token.end), m_language)) return token;
    int32_t next = token.end;
    while (IsJoiningPunctuation(At(next))) ++next;
    // At least one joining mark must lie between the words, and a word must follow at once: the
    // space after "one, " stops the joining.
    if (next > token.end && !IsNonWordChar(At(next))) {
      const TStretch following = WordAround(next);
      // The word found must start exactly behind the punctuation; a stretch that starts elsewhere
      // is not a clean neighbour and is left out.
      if (following.first == next && JoinableWord(following)) token.end = following.end;
    }
    int32_t previous = token.first;
    while (previous > 0 && IsJoiningPunctuation(At(previous - 1))) --previous;
    if (previous < token.first && previous > 0 && !IsNonWordChar(At(previous - 1))) {
      const TStretch preceding = WordAround(previous - 1);
      if (preceding.end == previous && JoinableWord(preceding)) token.first = preceding.first;
    }
    return token;
  }

  TDoc& m_doc;
  TTextPos m_pos;
  int m_language;
  TSpellchecker* m_checker;
  TParText m_lease;
  std::u16string_view m_text;
};

// Word fields whose Roman-numeral results are still checked (dates, page and note numbers, ...).
bool ChecksRomanNumerals(uint8_t fieldType) {
  static constexpr uint8_t kTypes[] = {26, 27, 28, 33, 37, 65, 66, 69, 72};
  return std::ranges::find(kTypes, fieldType) != std::end(kTypes);
}

uint32_t SpellcheckFlags() { return static_cast<uint32_t>(OptionRecords().Get<TGeneralOptions>().spellCheckFlags); }

TWordRange RangeAt(const TTextPos& pos, int32_t first, int32_t length) {
  TWordRange range;
  range.paragraph = pos.paragraph;
  range.first = first;
  range.page = pos.page;
  range.line = pos.line;
  // A negative length becomes 0, which stands for no word.
  range.length = std::max(length, 0);
  return range;
}

}  // namespace

// Returns an empty range at the position whenever there is nothing to check, and an excluded one
// for an address. The language remains 0 if the paragraph does not exist or an address is found,
// because both cases leave before the language is read.
TWordRange FindWordToCheck(TSpellcheckManager& manager, TDoc& doc, const TTextPos& pos, int& language) {
  TWordRange none = RangeAt(pos, pos.character, 0);
  language = 0;
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return none;
  // Must be in force for all the searches below, including those made through TTokenFinder.
  const TApostrophesInWordsScope apostrophes;
  if (SpellcheckFlags() & spellcheck_flags::kIgnoreAddresses) {
    TTextSpan address = GetAddressAt(doc, pos);
    // A file name is looked for only where no Internet address was found.
    if (address.length == 0) address = GetFileNameAt(doc, pos);
    if (address.length > 0) {
      TWordRange range = RangeAt(pos, address.first, address.length);
      range.excluded = true;
      return range;
    }
  }
  language = LanguageAt(doc, pos.paragraph, pos.character);
  TStretch token = TTokenFinder(doc, pos, language, manager.GetSpellchecker(language, true)).Find();
  if (token.end > token.first) {
    // The position may sit on the border of two languages, so the language is read again one unit
    // inside the token. A token of length 1 gives offset 0, a longer one offset 1. If the language
    // differs, the search runs once more with that language and its checker.
    const int tokenLanguage = LanguageAt(doc, pos.paragraph, token.first + std::min(1, token.end - token.first - 1));
    if (tokenLanguage != language) {
      language = tokenLanguage;
      token = TTokenFinder(doc, pos, language, manager.GetSpellchecker(language, true)).Find();
    }
  }
  if (token.end <= token.first || pos.character < token.first || pos.character > token.end) return none;

  // The text is copied because the paragraph text it is taken from is a temporary that ends with
  // this statement.
  const std::u16string text(ParagraphText(doc, pos.paragraph)
                                .Text()
                                .substr(static_cast<size_t>(token.first), static_cast<size_t>(token.end - token.first)));
  const TTextPos start = TextPosAt(pos.paragraph, token.first);
  const std::string capitals = TLanguageCodePage::ForLanguage(language).ToUpper(Encode(text, language));
  // The test runs on capitals, so "ix" is treated like "IX". Inside a field such a numeral is
  // checked only for the field types listed in ChecksRomanNumerals.
  if (RomanToInt(capitals, 0) != 0) {
    const TField* field = FindInnermostField(doc, start, nullptr, nullptr, kAnyFieldType,
                                             static_cast<uint8_t>(TFieldKind::Field));
    if (field && !ChecksRomanNumerals(field->FieldType())) return none;
  }

  // A note mark or field at the word's end cuts it there; a word inside one is none.
  const TTextPos last = TextPosAt(pos.paragraph, token.end - 1);
  // In a note's own paragraph the mark to look for is the note's number; elsewhere it is the
  // reference to a note.
  const TFieldKind noteKind = doc.IsNotePar(pos.paragraph) ? TFieldKind::NoteNumberMark : TFieldKind::NoteReference;
  TField* object = FieldAt(doc, last, noteKind);
  if (!object) object = FindInnermostField(doc, last);
  if (object) {
    const TTextRange objectRange = FieldRange(doc, *object);
    // With a token [8, 15), an object that starts at 12 cuts it to [8, 12), while one that starts
    // at 8 or earlier covers its beginning and leaves no word.
    const bool startsInside = objectRange.start.paragraph < pos.paragraph ||
                              (objectRange.start.paragraph == pos.paragraph && objectRange.start.character <= token.first);
    if (startsInside) return none;
    token.end = objectRange.start.character;
    // The cut may have put the position outside the word.
    if (pos.character > token.end) return none;
  }
  return RangeAt(pos, token.first, token.end - token.first);
}

std::string GetWordText(TDoc& doc, const TWordRange& range, int language) {
  if (range.length <= 0 || range.paragraph < 0 || range.paragraph >= doc.ParCount()) return {};
  const TParText lease = ParagraphText(doc, range.paragraph);
  const std::u16string_view text = lease.Text();
  // A start past the end would make substr throw, whereas a length past the end is simply
  // shortened.
  if (range.first < 0 || static_cast<size_t>(range.first) >= text.size()) return {};
  return Encode(text.substr(static_cast<size_t>(range.first), static_cast<size_t>(range.length)),
                language);
}

TNeighbourWords CollectNeighbourWords(TDoc& doc, const TWordRange& range, int language, int count) {
  TNeighbourWords words;
  if (range.paragraph < 0 || range.paragraph >= doc.ParCount()) return words;
  // Has to live through both loops, since isWordUnit depends on the class of the hyphen.
  const TCharClassScope hyphensJoin(std::u16string{u'-', kNonBreakingHyphenUnit}, TCharClass::Word);
  const TParText lease = ParagraphText(doc, range.paragraph);
  const std::u16string_view text = lease.Text();
  const auto size = static_cast<int32_t>(text.size());
  const auto at = [&](int32_t i) { return i >= 0 && i < size ? text[static_cast<size_t>(i)] : u'\0'; };
  // Blanks and the paragraph's control codes (breaks, marks, note numbers) lie between words.
  const auto skipped = [&](int32_t i) {
    const char16_t c = at(i);
    return i >= 0 && i < size && (WhitespaceAndTabSet().Contains(c) || (c >= 2 && c <= 5) || c == 10 || c == 15 || c == 16);
  };
  // Quotation marks are kept out because the loops make an entry of each. The apostrophe is among
  // them, so "don't" is taken apart into "don", the mark and "t".
  const auto isWordUnit = [&](int32_t i) { return i >= 0 && i < size && !IsNonWordChar(at(i)) && !IsQuoteMark(at(i)); };
  const auto wordText = [&](int32_t first, int32_t end) {
    const std::u16string_view units = text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
    return NormalizeWord(Encode(units, language), language, TSuffixStripping::Keep);
  };
  int32_t i = range.first;
  // Each round adds one entry or leaves the loop. Going backwards, the end of a word is met first,
  // so it is kept while i moves to the start.
  while (static_cast<int>(words.before.size()) < count) {
    while (skipped(i - 1)) --i;
    if (IsQuoteMark(at(i - 1))) {
      words.before.push_back(wordText(i - 1, i));
      --i;
      continue;
    }
    if (!isWordUnit(i - 1)) break;
    const int32_t end = i;
    while (isWordUnit(i - 1)) --i;
    words.before.push_back(wordText(i, end));
  }
  i = range.first + range.length;
  while (static_cast<int>(words.after.size()) < count) {
    while (skipped(i)) ++i;
    // The last unit of the text is never taken into the words after the range; the tests against
    // size - 1 here and below see to that.
    if (IsQuoteMark(at(i)) && i < size - 1) {
      words.after.push_back(wordText(i, i + 1));
      ++i;
      continue;
    }
    if (!isWordUnit(i) || i >= size - 1) break;
    const int32_t first = i;
    while (isWordUnit(i) && i < size - 1) ++i;
    words.after.push_back(wordText(first, i));
  }
  return words;
}

std::string WordBeforeParenthesisedEnding(TDoc& doc, const TWordRange& range, int language) {
  if (PrimaryLanguage(language) != kEnglish || range.paragraph < 0 || range.paragraph >= doc.ParCount()) return {};
  const TParText lease = ParagraphText(doc, range.paragraph);
  const std::u16string_view text = lease.Text();
  const auto end = static_cast<size_t>(range.first + range.length);
  // The test of end against the size must come before text[end] is read. In "word(s)" the range is
  // [5, 6), so end is 6 and the parentheses are units 4 and 6.
  if (range.first < 2 || end >= text.size() || text[static_cast<size_t>(range.first) - 1] != u'(' || text[end] != u')')
    return {};
  const std::string ending =
      TLanguageCodePage::ForLanguage(language).ToLower(GetWordText(doc, range, language));
  if (ending != "s" && ending != "es") return {};
  auto first = static_cast<size_t>(range.first) - 1;
  while (first > 0 && !IsNonWordChar(text[first - 1])) --first;
  // Nothing but the "(" lies before the ending. In "word(s)" first goes from 4 back to 0, and the
  // units [0, 4) are returned.
  if (first + 1 == static_cast<size_t>(range.first)) return {};
  return Encode(text.substr(first, static_cast<size_t>(range.first) - 1 - first), language);
}

namespace {

bool IsTypographicDoubleQuote(char16_t c) {
  return c == u'\u201C' || c == u'\u201D' || c == u'\u201E' || c == u'\u00AB' || c == u'\u00BB';
}

// The innermost living scope; the outer ones are reached through m_previous.
TWordBeingCheckedScope* g_wordBeingChecked = nullptr;

}  // namespace

// Searches backwards from the word and turns to the text behind it only if no double quote comes
// before it. The first hit decides, whether it opens or closes, so a straight quote further away
// has no effect. Single quotes do not count, and the bounds are clamped for a range that reaches
// past the text.
bool UsesStraightQuotesAround(TDoc& doc, const TWordRange& range) {
  if (range.paragraph < 0 || range.paragraph >= doc.ParCount()) return false;
  const TParText lease = ParagraphText(doc, range.paragraph);
  const std::u16string_view text = lease.Text();
  const auto size = static_cast<int32_t>(text.size());
  for (int32_t i = std::min(range.first, size) - 1; i >= 0; --i) {
    if (text[static_cast<size_t>(i)] == u'"') return true;
    if (IsTypographicDoubleQuote(text[static_cast<size_t>(i)])) return false;
  }
  for (int32_t i = std::max(range.first + range.length, 0); i < size; ++i) {
    if (text[static_cast<size_t>(i)] == u'"') return true;
    if (IsTypographicDoubleQuote(text[static_cast<size_t>(i)])) return false;
  }
  return false;
}

// Scopes may nest but must end in reverse order, as each puts its predecessor back. The document
// is held by reference and must outlive the scope; the range is a copy and does not follow later
// edits.
TWordBeingCheckedScope::TWordBeingCheckedScope(TDoc& doc, const TWordRange& range)
    : m_doc(doc), m_range(range), m_previous(g_wordBeingChecked) {
  g_wordBeingChecked = this;
}

TWordBeingCheckedScope::~TWordBeingCheckedScope() { g_wordBeingChecked = m_previous; }

bool TWordBeingCheckedScope::UsesStraightQuotes() {
  return g_wordBeingChecked && UsesStraightQuotesAround(g_wordBeingChecked->m_doc, g_wordBeingChecked->m_range);
}
