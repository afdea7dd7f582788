/*
 * Finds words, addresses, file names and sentences by scanning one paragraph at a time. Public
 * functions check the position, wrap the paragraph in a scan object and hand it to helpers that
 * work on character indexes alone; moving between paragraphs is left to the two word moves. Spans
 * grow outwards from an index, and addresses and file names are then trimmed and tested. Sentence
 * search is built on the word moves: it walks word by word until a position passes the
 * sentence-start test. The options are read at each query, so a change affects the next one.
 */
#include "document/model/TextBoundaries.h"

#include <algorithm>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/OptionRecords.h"
#include "base/TextFormat.h"
#include "base/Urls.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/ProofingHooks.h"
#include "document/model/SelectionQueries.h"
#include "platform/LocaleServices.h"

namespace {

constexpr int kEnglishPrimary = 9;

// Which characters join a word in a given search. The sentence test, for one, needs the full stop
// inside the word to recognise abbreviations, while ordinary word selection uses the normal set.
enum class TWordChars : uint8_t {
  Normal,
  ApostrophesBreak,
  // The non-breaking hyphen, '-' and '.' join the word, so that "e.g." and "1." stay whole.
  SentenceLookup,
  // Everything but blanks, control characters and what no file name holds; the path separators
  // and the drive's colon join the word, so that a whole path is one.
  FileName,
};

bool IsBlank(char16_t c) { return WhitespaceSet().Contains(c); }
bool IsBlankOrTab(char16_t c) { return WhitespaceAndTabSet().Contains(c); }
bool IsBreak(char16_t c) { return SpecialCharSet().Contains(c); }
bool IsBreakOrBlank(char16_t c) { return SpecialAndSpaceSet().Contains(c); }
bool IsQuote(char16_t c) { return QuoteSet().Contains(c); }
bool IsAlphaNumeric(char16_t c) { return platform::IsAlphaNumericUnit(c); }
bool IsSentenceMark(char16_t c) { return c == u'!' || c == u'.' || c == u'?'; }
// Quotes and the inverted marks that open Spanish sentences.
bool IsOpeningMark(char16_t c) { return IsQuote(c) || c == u'\u00A1' || c == u'\u00BF'; }
bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'`' || c == u'\u2018' || c == u'\u2019'; }
bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

// One paragraph's text and symbol characters, as the word rules read them.
class TParScan {
 public:
  // The symbol indexes first: finding them normalises the paragraph.
  explicit TParScan(TPar& par) : m_par(par), m_symbols(GetSymbolCharIndexes(par)), m_text(GetParText(par)) {}

  TPar& Par() const { return m_par; }
  int32_t ParIndex() const { return m_par.GetIndex(); }
  std::u16string_view Text() const { return m_text.Text(); }
  int32_t Length() const { return m_text.Length(); }
  // The index of the character that ends the paragraph.
  int32_t Last() const { return std::max(Length() - 1, 0); }
  // Indexes outside the text read as a null character, so the rules may look one or more places
  // past either end without checking.
  char16_t At(int32_t i) const { return i >= 0 && i < Length() ? Text()[static_cast<size_t>(i)] : u'\0'; }
  // The binary search relies on the symbol indexes being in ascending order.
  bool IsSymbol(int32_t i) const { return std::binary_search(m_symbols.begin(), m_symbols.end(), i); }

  bool IsWordChar(int32_t i, TWordChars chars = TWordChars::Normal) const {
    const char16_t c = At(i);
    switch (chars) {
      case TWordChars::Normal: break;
      case TWordChars::ApostrophesBreak:
        if (IsApostrophe(c)) return false;
        break;
      case TWordChars::SentenceLookup:
        if (c == scNonBreakingHyphen || c == u'-' || c == u'.') return true;
        break;
      case TWordChars::FileName: return !UrlWordSet().Contains(c) || IsPathSeparator(c);
    }
    return !IsNonWordChar(c);
  }
  // A word character outside the symbol text: what words are made of.
  bool IsPlainWordChar(int32_t i, TWordChars chars = TWordChars::Normal) const {
    return IsWordChar(i, chars) && !IsSymbol(i);
  }
  // Symbols count as punctuation.
  bool IsPunctuation(int32_t i) const { return IsSymbol(i) || IsPunctuationChar(At(i)); }

 private:
  TPar& m_par;
  std::vector<int32_t> m_symbols;
  TParText m_text;
};

TTextSpan NoSpan(int32_t par, int32_t index) { return {par, index, 0}; }

// The stretch of members around index: left from it, and right up to the paragraph's end.
template <typename TIsMember>
TTextSpan GrowSpan(const TParScan& scan, int32_t index, TIsMember isMember) {
  // The character at the index need not be a member: the walk left starts with the one before it.
  // In "ab cd", index 2 (the blank) therefore still finds "ab". The walk right stops before the
  // paragraph mark.
  index = std::clamp(index, 0, scan.Length());
  int32_t first = index;
  while (first > 0 && isMember(first - 1)) --first;
  int32_t end = index;
  while (end < scan.Last() && isMember(end)) ++end;
  return {scan.ParIndex(), first, end - first};
}

TTextSpan WordSpan(const TParScan& scan, int32_t index, TWordChars chars) {
  return GrowSpan(scan, index, [&](int32_t i) { return scan.IsPlainWordChar(i, chars); });
}

TTextSpan AddressSpan(const TParScan& scan, int32_t index) {
  const TTextSpan grown = GrowSpan(scan, index, [&](int32_t i) {
    const char16_t c = scan.At(i);
    return UrlCharSet().Contains(c) || IsAlphaNumeric(c);
  });
  // Trimming takes off marks that may stand in an address but not at its edge; a leading "+"
  // stays. Since the span may shrink past the index, a position on a trimmed character, or just
  // after the address, yields no span, unlike a word search.
  int32_t first = grown.first;
  int32_t end = grown.first + grown.length;
  while (end > first && UrlTrimSet().Contains(scan.At(end - 1))) --end;
  while (first < end && scan.At(first) != u'+' && UrlTrimSet().Contains(scan.At(first))) ++first;
  if (index < first || index >= end) return NoSpan(scan.ParIndex(), index);
  // An address holds no control characters or blanks: its plain text is the text itself.
  if (!LooksLikeWebAddress(scan.Text().substr(static_cast<size_t>(first), static_cast<size_t>(end - first))))
    return NoSpan(scan.ParIndex(), index);
  return {scan.ParIndex(), first, end - first};
}

TTextSpan FileNameSpan(const TParScan& scan, int32_t index) {
  const TTextSpan word = WordSpan(scan, index, TWordChars::FileName);
  int32_t first = word.first;
  int32_t end = word.first + word.length;
  while (end > first && FileNameTrimSet().Contains(scan.At(end - 1))) --end;
  while (first < end && FileNameTrimSet().Contains(scan.At(first))) ++first;
  // As with addresses, the index must still lie within the trimmed name.
  if (index < first || index >= end) return NoSpan(scan.ParIndex(), index);
  // Blanks and control characters end the span: its plain text is the text itself.
  if (!IsFileNameLike(scan.Text().substr(static_cast<size_t>(first), static_cast<size_t>(end - first))))
    return NoSpan(scan.ParIndex(), index);
  return {scan.ParIndex(), first, end - first};
}

// The address is tried first, since a plain word search may find only a piece of it.
TTextSpan WordOrAddressSpan(const TParScan& scan, int32_t index) {
  if (TextBoundaryOptions().addressesAsOneWord) {
    const TTextSpan address = AddressSpan(scan, index);
    if (address.length > 0) return address;
  }
  return WordSpan(scan, index, TWordChars::Normal);
}

// Skips blanks leftwards, then crosses either one run of punctuation or one word. In "one two", 7
// gives 4 and 4 gives 0; in "one, two", 5 gives 3, the comma. For a positive character the result
// is always smaller, so loops that move backwards make progress.
int32_t WordLeftInPar(const TParScan& scan, int32_t character) {
  character = std::min(character, scan.Length());
  if (character <= 0) return 0;
  int32_t i = character - 1;
  while (i > 0 && IsBlank(scan.At(i))) --i;
  const bool crossedPunctuation = scan.IsPunctuation(i);
  if (crossedPunctuation) {
    while (i > 0 && !IsBreak(scan.At(i)) && scan.IsPunctuation(i - 1)) --i;
  } else {
    while (i > 0 && scan.IsPlainWordChar(i) && IsAlphaNumeric(scan.At(i - 1))) --i;
  }
  // A walk that ended on the separator before a word belongs on the word's first character.
  if (character - i > 1 && (!scan.IsWordChar(i) || scan.IsSymbol(i)) && scan.IsWordChar(i + 1)) ++i;
  // Landing inside an address moves on to its start, so that the address is crossed in one move.
  if (TextBoundaryOptions().addressesAsOneWord) {
    const TTextSpan address = AddressSpan(scan, i);
    if (address.length > 0 && address.first < i) i = address.first;
  }
  return i;
}

// Whether a move right looks for addresses; No keeps the recursive call from looking again.
enum class TAddressWords : uint8_t { No, AsOption };

// Crosses one word or one run of punctuation, then the blanks after it. In "one, two", 0 gives 3
// and 3 gives 5. It returns the character unchanged at the paragraph mark, or on a character that
// is neither word, punctuation nor blank, so callers that loop must stop when it does not advance.
int32_t WordRightInPar(const TParScan& scan, int32_t character, TAddressWords addressWords) {
  const int32_t last = scan.Last();
  int32_t i = character;
  bool crossedWord = false;
  while (i < last && scan.IsPlainWordChar(i)) {
    const bool alphaNumeric = IsAlphaNumeric(scan.At(i));
    ++i;
    crossedWord = true;
    // A word character that is no letter or digit is still crossed, but ends the run.
    if (!alphaNumeric) break;
  }
  if (!crossedWord) {
    for (bool firstMet = true; i < last && scan.IsPunctuation(i); firstMet = false) {
      // A break is crossed only when it comes first; after other punctuation the move stops in
      // front of it.
      if (IsBreak(scan.At(i))) {
        if (firstMet) ++i;
        break;
      }
      ++i;
    }
  }
  while (i < last && IsBlank(scan.At(i))) ++i;
  if (addressWords == TAddressWords::AsOption && TextBoundaryOptions().addressesAsOneWord) {
    const TTextSpan address = AddressSpan(scan, character);
    const int32_t addressEnd = address.first + address.length;
    // The move ended inside the address, so it is repeated from the address's last character,
    // which also passes the blanks behind it.
    if (address.length > 0 && i < addressEnd) return WordRightInPar(scan, addressEnd - 1, TAddressWords::No);
  }
  return i;
}

int32_t NextVisiblePar(TDoc& doc, int32_t par, int32_t lastPar) {
  for (int32_t p = par + 1; p <= lastPar && p < doc.ParCount(); ++p)
    if (!IsParHidden(doc, p)) return p;
  return -1;
}

bool IsRecognisedExtension(std::u16string_view extension) {
  const std::vector<std::u16string>& known = TextBoundaryOptions().fileExtensions;
  return std::ranges::any_of(known, [&](const std::u16string& e) { return platform::CompareTextNoCase(e, extension) == 0; });
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A list marker: one letter, a number or an upper-case Roman numeral at the paragraph's start or
// after a break, followed directly by ")" or "." (the word may hold that full stop).
bool IsListMarkerSpan(const TParScan& scan, const TTextSpan& word) {
  if (word.length <= 0) return false;
  if (word.first > 0 && !IsBreak(scan.At(word.first - 1))) return false;
  // The word may or may not include its full stop, depending on the search that found it. For "1."
  // held whole, end drops from 2 to 1 and the character there is the full stop; for "a)" the word
  // is "a" and end is already on the bracket.
  int32_t end = word.first + word.length;
  if (scan.At(end - 1) == u'.') --end;
  if (end <= word.first || (scan.At(end) != u')' && scan.At(end) != u'.')) return false;
  const std::u16string_view core = scan.Text().substr(static_cast<size_t>(word.first), static_cast<size_t>(end - word.first));
  if (core.size() == 1 && platform::IsLetterUnit(core[0])) return true;
  if (std::ranges::all_of(core, IsAsciiDigit)) return true;
  std::string roman;
  for (char16_t c : core) {
    // The Roman numeral reader takes narrow characters, so wider text is turned away before the
    // cast.
    if (c > 0x7F) return false;
    roman += static_cast<char>(c);
  }
  return RomanToInt(roman, -1) > 0;
}

// Read from its end: a full stop, a character that is no full stop or digit, a full stop, and
// so on, with at least two full stops ("e.g.", "U.S.A.").
bool IsDottedInitials(std::u16string_view word) {
  if (word.empty()) return false;
  int32_t dots = 0;
  // Even steps from the end must be full stops and odd ones must not. "e.g." reads ".", "g", ".",
  // "e" and counts two; "etc." fails at its "t"; "A." has only one full stop.
  for (size_t k = 0; k < word.size(); ++k) {
    const char16_t c = word[word.size() - 1 - k];
    if (k % 2 == 0) {
      if (c != u'.') return false;
      ++dots;
    } else if (c == u'.' || IsAsciiDigit(c)) {
      return false;
    }
  }
  return dots >= 2;
}

int32_t LanguageOf(const TParScan& scan, int32_t i) {
  const int32_t par = scan.ParIndex();
  // A paragraph with a negative index has no position to look up and gets language 0, which
  // matches no English test.
  return par >= 0 ? LanguageAt(scan.Par().Owner(), par, i) : 0;
}

bool IsAbbreviation(const TParScan& scan, const TTextSpan& word) {
  const std::u16string_view text = scan.Text().substr(static_cast<size_t>(word.first), static_cast<size_t>(word.length));
  if (IsDottedInitials(text)) return true;
  // Dotted initials count anywhere, but the proofing list is asked only about a word that opens
  // the paragraph or follows a break or blank, so the tail of a longer string is not taken for an
  // abbreviation.
  const bool standsAlone = word.first == 0 || IsBreakOrBlank(scan.At(word.first - 1));
  return standsAlone && Proofing().IsAbbreviation(text, LanguageOf(scan, word.first));
}

// Looks back from p to the end of the text before it and judges how that ended. In "He left. She
// went.", p = 9 steps back to q = 8, the mark is the full stop at 7 and the word is "left.", so a
// sentence starts unless that is an abbreviation. In "e.g. this", p = 5 finds "e.g." and gives
// false.
bool IsSentenceStartInPar(const TParScan& scan, int32_t p) {
  p = std::clamp(p, 0, scan.Length());
  while (p > 0 && IsOpeningMark(scan.At(p - 1))) --p;
  if (p == 0) return true;
  // The text after a bullet typed as a character.
  if (p == 2 && (scan.IsSymbol(0) || scan.At(0) == u'*') && IsBlankOrTab(scan.At(1))) return true;
  if (!IsBreakOrBlank(scan.At(p - 1))) return false;
  // q ends up just behind the last character that is no blank, break or quote, so a closing quote
  // does not hide the sentence mark inside it.
  int32_t q = p;
  while (q > 0 && (IsBreakOrBlank(scan.At(q - 1)) || IsQuote(scan.At(q - 1)))) --q;
  if (q == 0) return true;

  const int32_t previous = WordLeftInPar(scan, q);
  if (previous >= q) return true;
  const TTextSpan word = WordSpan(scan, previous, TWordChars::SentenceLookup);
  // The word up to its first break, blank or sentence mark, with the sentence marks after it.
  const int32_t wordEnd = word.first + word.length;
  int32_t runEnd = word.first;
  while (runEnd < wordEnd && !IsBreakOrBlank(scan.At(runEnd)) && !IsSentenceMark(scan.At(runEnd))) ++runEnd;
  while (runEnd < scan.Last() && IsSentenceMark(scan.At(runEnd))) ++runEnd;
  if (runEnd == word.first) return true;
  // Must come before the test for a sentence mark: in "a) Buy" the text ends in a bracket, which
  // would otherwise mean no sentence start.
  if (IsListMarkerSpan(scan, word)) return true;
  if (word.first == 0 && scan.At(0) == scNoteNumber) return true;  // the first words of a note

  const char16_t mark = scan.At(q - 1);
  if (!IsSentenceMark(mark)) return false;
  // '"Why?" he asked' goes on; '"Stop." He went' does not.
  if (IsQuote(scan.At(runEnd)) && mark != u'.') return false;
  // An ellipsis of three full stops does not end a sentence, so "Wait... what" goes on.
  if (mark == u'.' && q >= 3 && scan.At(q - 2) == u'.' && scan.At(q - 3) == u'.') return false;
  const bool spacedEllipsis = mark == u'.' && q >= 5 && IsBlank(scan.At(q - 2)) && scan.At(q - 3) == u'.' &&
                              IsBlank(scan.At(q - 4)) && scan.At(q - 5) == u'.';
  // The low ten bits of a language id are its primary language, so 0x409 and 0x809 both give 9.
  // Only in English does a spaced ellipsis let the sentence go on.
  if (spacedEllipsis && (LanguageOf(scan, q - 1) & 0x3FF) == kEnglishPrimary) return false;
  return !IsAbbreviation(scan, word);
}

// The start of a list marker (and its ")" or ".") that stands before the position, else the position.
int32_t ListMarkerBefore(const TParScan& scan, int32_t start) {
  // For "1. Buy" and start 3, k stops at 2, the word before index 1 is "1" and ends exactly there,
  // so the result is 0. A marker needs at least two characters, hence the test on k.
  int32_t k = start;
  while (k > 0 && IsBlankOrTab(scan.At(k - 1))) --k;
  if (k < 2) return start;
  const TTextSpan marker = WordSpan(scan, k - 1, TWordChars::Normal);
  if (marker.length == 0 || marker.first + marker.length != k - 1 || !IsListMarkerSpan(scan, marker)) return start;
  return marker.first;
}

// The sentence around position p, without the blanks after it; a list marker that opens it
// belongs to it.
TTextSpan SentenceSpan(const TParScan& scan, int32_t p) {
  // Finds the word at p, then widens it to both sides until each edge is a sentence start. In "Hi.
  // Go on." with p = 5, the word is "Go", start stays 4, and end runs from 7 over 9 to 10, giving
  // "Go on.".
  const int32_t last = scan.Last();
  p = std::clamp(p, 0, last);
  TTextSpan word = WordOrAddressSpan(scan, p);
  // A position in a list marker belongs to the text behind it; the 1 passes the marker's bracket
  // or full stop. The marker itself is added back further down.
  if (IsListMarkerSpan(scan, word)) {
    p = word.first + word.length + 1;
    while (p < last && IsBlankOrTab(scan.At(p))) ++p;
    word = WordOrAddressSpan(scan, p);
  }
  int32_t start = word.length > 0 ? word.first : std::min(WordRightInPar(scan, p, TAddressWords::AsOption), last);
  int32_t end = (word.length > 0 ? word.first + word.length : start) + 1;

  while (start > 0 && !IsSentenceStartInPar(scan, start)) {
    const int32_t previous = WordLeftInPar(scan, start);
    // Without progress the loop would never end; the same holds for the forward walk.
    if (previous >= start) break;
    start = previous;
  }
  start = ListMarkerBefore(scan, start);
  if (end <= start) end = start + 1;
  while (start > 0 && IsOpeningMark(scan.At(start - 1))) --start;
  while (end < last && IsOpeningMark(scan.At(end))) ++end;

  while (end < last && !IsSentenceStartInPar(scan, end)) {
    const int32_t next = WordRightInPar(scan, end, TAddressWords::AsOption);
    if (next <= end) break;
    end = next;
  }
  while (end > start && IsBreakOrBlank(scan.At(end - 1))) --end;
  // The earlier step to start + 1 can pass the end of an empty paragraph, so the length is capped.
  return {scan.ParIndex(), start, std::min(end, scan.Length()) - start};
}

bool ValidPar(const TDoc& doc, const TTextPos& pos) { return pos.paragraph >= 0 && pos.paragraph < doc.ParCount(); }

}  // namespace

TTextBoundaryOptions& TextBoundaryOptions() { return OptionRecords().Get<TTextBoundaryOptions>(); }

TTextPos GetWordLeft(TDoc& doc, const TTextPos& pos) {
  if (!ValidPar(doc, pos)) return pos;
  if (pos.character <= 0) {
    const TTextRange navigation = GetNavigationRange(doc);
    if (pos.paragraph <= navigation.start.paragraph) return pos;
    // The result is on the paragraph mark, a stop of its own rather than the start of the last
    // word.
    int32_t par = pos.paragraph - 1;
    while (par > navigation.start.paragraph && IsParHidden(doc, par)) --par;
    return TextPosAt(par, std::max(doc.Par(par).CharCount() - 1, 0));
  }
  const TParScan scan(doc.Par(pos.paragraph));
  return TextPosAt(pos.paragraph, WordLeftInPar(scan, pos.character));
}

TTextPos GetWordRight(TDoc& doc, const TTextPos& pos) {
  if (!ValidPar(doc, pos)) return pos;
  const TTextRange navigation = GetNavigationRange(doc);
  int32_t par = pos.paragraph;
  int32_t character = pos.character;
  const int32_t length = doc.Par(par).CharCount();
  if (par == navigation.end.paragraph && character >= length) return pos;
  // On the mark, the move goes to the next visible paragraph's start or, if there is none, behind
  // the mark. A position already behind the mark counts as the start of the next visible
  // paragraph, and the move goes one word on from there.
  if (character >= length - 1) {
    const int32_t next = NextVisiblePar(doc, par, navigation.end.paragraph);
    if (character == length - 1) return next >= 0 ? TextPosAt(next, 0) : TextPosAt(par, length);
    if (next < 0) return pos;
    par = next;
    character = 0;
  }
  const TParScan scan(doc.Par(par));
  return TextPosAt(par, WordRightInPar(scan, character, TAddressWords::AsOption));
}

TTextSpan GetWordAt(TDoc& doc, const TTextPos& pos) {
  if (!ValidPar(doc, pos)) return NoSpan(pos.paragraph, pos.character);
  return WordOrAddressSpan(TParScan(doc.Par(pos.paragraph)), pos.character);
}

TTextSpan GetAddressAt(TDoc& doc, const TTextPos& pos) {
  if (!ValidPar(doc, pos)) return NoSpan(pos.paragraph, pos.character);
  return AddressSpan(TParScan(doc.Par(pos.paragraph)), pos.character);
}

TTextSpan GetFileNameAt(TDoc& doc, const TTextPos& pos) {
  if (!ValidPar(doc, pos)) return NoSpan(pos.paragraph, pos.character);
  return FileNameSpan(TParScan(doc.Par(pos.paragraph)), pos.character);
}

// The address has precedence, because an address can also end in a known file extension.
TTextSpan GetLinkAt(TDoc& doc, const TTextPos& pos) {
  const TTextSpan address = GetAddressAt(doc, pos);
  return address.length > 0 ? address : GetFileNameAt(doc, pos);
}

TTextSpan GetLinkOrWordAt(TDoc& doc, const TTextPos& pos) {
  const TTextSpan link = GetLinkAt(doc, pos);
  return link.length > 0 ? link : GetWordAt(doc, pos);
}

bool IsSentenceStart(TDoc& doc, const TTextPos& pos) {
  if (!ValidPar(doc, pos)) return false;
  return IsSentenceStartInPar(TParScan(doc.Par(pos.paragraph)), pos.character);
}

TTextRange GetSentenceAt(TDoc& doc, const TTextPos& pos) {
  TTextRange range;
  if (!ValidPar(doc, pos)) {
    // An invalid position comes back as an empty range at that same place.
    SetCollapsedRange(range, pos.paragraph, pos.character);
    return range;
  }
  const TTextSpan sentence = SentenceSpan(TParScan(doc.Par(pos.paragraph)), pos.character);
  SetRangeInPar(range, pos.paragraph, sentence.first, sentence.first + sentence.length);
  return range;
}

bool IsFileNameLike(std::u16string_view text) {
  // Set by any absolute beginning, which is enough without an extension: "C:" passes, "notes" does
  // not.
  bool drive = false;
  std::u16string_view rest = text;
  if (rest.size() >= 2 && platform::IsLetterUnit(rest[0]) && rest[1] == u':') {
    drive = true;
    rest.remove_prefix(2);
  } else if (rest.starts_with(u"\\\\")) {
    // A network share: two backslashes, a server name and a share name.
    const size_t serverEnd = rest.find(u'\\', 2);
    // Both names must be non-empty. In "\\srv\share\a.txt" serverEnd is 5 and shareEnd 11, leaving
    // "\a.txt"; a share with nothing behind it uses the whole text.
    if (serverEnd != std::u16string_view::npos && serverEnd > 2) {
      const size_t shareEnd = std::min(rest.find(u'\\', serverEnd + 1), rest.size());
      if (shareEnd > serverEnd + 1) {
        drive = true;
        rest.remove_prefix(shareEnd);
      }
    }
  } else if (rest.starts_with(u"~/")) {
    drive = true;
    rest.remove_prefix(2);
  } else if (rest.size() > 1 && rest[0] == u'/') {
    // A lone "/" is punctuation, not the root folder.
    drive = true;
    rest.remove_prefix(1);
  }
  const size_t separator = rest.find_last_of(u"\\/");
  const std::u16string_view name = separator == std::u16string_view::npos ? rest : rest.substr(separator + 1);
  // Only the last path component is searched, so the dot in "a.b/c" is no extension, and a name
  // ending in its dot has none.
  const size_t dot = name.rfind(u'.');
  const bool knownExtension = dot != std::u16string_view::npos && dot + 1 < name.size() &&
                              IsRecognisedExtension(name.substr(dot + 1));
  return knownExtension || drive;
}

TTextSpan GetParWordAt(TPar& par, int32_t index, TApostrophes apostrophes) {
  const TParScan scan(par);
  // Here addresses are not looked for, whatever the option says.
  if (apostrophes == TApostrophes::Break) return WordSpan(scan, index, TWordChars::ApostrophesBreak);
  return WordOrAddressSpan(scan, index);
}

std::vector<TTextSpan> GetParWords(TPar& par, int32_t first, int32_t end) {
  std::vector<TTextSpan> words;
  const TParScan scan(par);
  end = std::min(end, scan.Last());
  // In "one, two" the walk goes 0, 3, 5: 0 finds "one", 3 finds it again from the comma and drops
  // it, and 5 finds "two".
  for (int32_t p = std::max(first, 0); p < end;) {
    const TTextSpan word = WordOrAddressSpan(scan, p);
    // From the character after a word the search finds that word again.
    if (word.length > 0 && (words.empty() || words.back().first != word.first)) words.push_back(word);
    const int32_t next = WordRightInPar(scan, p, TAddressWords::AsOption);
    if (next <= p) break;
    p = next;
  }
  return words;
}

std::vector<TTextSpan> GetParSentences(TPar& par, int32_t first, int32_t end) {
  std::vector<TTextSpan> sentences;
  const TParScan scan(par);
  end = std::min(end, scan.Last());
  for (int32_t p = std::max(first, 0); p < end;) {
    const TTextSpan sentence = SentenceSpan(scan, p);
    if (sentence.length > 0 && (sentences.empty() || sentences.back().first != sentence.first))
      sentences.push_back(sentence);
    // The move starts at the sentence's end, which excludes its blanks, but never before p,
    // because the sentence found may end in front of p.
    const int32_t next = WordRightInPar(scan, std::max(sentence.first + sentence.length, p), TAddressWords::AsOption);
    if (next <= p) break;
    p = next;
  }
  return sentences;
}

// Addresses are looked for here even when the option does not treat them as one word.
bool HasLinkAt(TPar& par, int32_t index) {
  const TParScan scan(par);
  return AddressSpan(scan, index).length > 0 || FileNameSpan(scan, index).length > 0;
}
