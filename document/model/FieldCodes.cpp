/*
 * Turns field codes into option structs and back, and formats the text that fields show.
 * SplitFieldCode does the groundwork: it cuts a code into unquoted, unescaped words and drops the
 * keyword, and TWordWalk hands those words to most of the parsers, each of which is a chain of
 * switch tests. The builders quote their arguments through Quoted so that the splitter can take
 * them apart again. Results go the other way: a number or date is formatted first and the case
 * switch is applied last. The code keeps no state between calls; only symbol fonts and style names
 * are looked up outside.
 */
#include "document/model/FieldCodes.h"

#include <algorithm>
#include <array>

#include "base/DateTime.h"
#include "base/FontManager.h"
#include "base/StyleSheet.h"
#include "base/TextFormat.h"
#include "document/model/Field.h"
#include "platform/DateTimePictures.h"
#include "platform/LocaleServices.h"

namespace {

// The position in the table is the field type, so entries can't be moved or dropped: index 13 has
// to stay TOC and 88 HYPERLINK to agree with the constants in Field.h. Types without a keyword
// keep their place with "?".
constexpr std::array<std::u16string_view, kFieldTypeCount> kKeywords = {
    u"?", u"?", u"BOOKMARK", u"REF", u"XE", u"FTNREF", u"SET", u"IF", u"INDEX", u"TC", u"STYLEREF", u"RD", u"SEQ",
    u"TOC", u"INFO", u"TITLE", u"SUBJECT", u"AUTHOR", u"KEYWORDS", u"COMMENTS", u"LASTSAVEDBY", u"CREATEDATE",
    u"SAVEDATE", u"PRINTDATE", u"REVNUM", u"EDITTIME", u"NUMPAGES", u"NUMWORDS", u"NUMCHARS", u"FILENAME",
    u"TEMPLATE", u"DATE", u"TIME", u"PAGE", u"=", u"QUOTE", u"?", u"PAGEREF", u"ASK", u"FILLIN", u"?", u"NEXT",
    u"NEXTIF", u"SKIPIF", u"MERGEREC", u"DDE", u"DDEAUTO", u"?", u"PRINT", u"EQ", u"?", u"MACROBUTTON",
    u"AUTONUMOUT", u"AUTONUMLGL", u"AUTONUM", u"?", u"LINK", u"SYMBOL", u"EMBED", u"MERGEFIELD", u"USERNAME",
    u"USERINITIALS", u"USERADDRESS", u"BARCODE", u"DOCVARIABLE", u"SECTION", u"SECTIONPAGES", u"INCLUDEPICTURE",
    u"INCLUDETEXT", u"FILESIZE", u"FORMTEXT", u"FORMCHECKBOX", u"NOTEREF", u"TOA", u"TA", u"MERGESEQ", u"?",
    u"PRIVATE", u"DATABASE", u"AUTOTEXT", u"COMPARE", u"ADDIN", u"?", u"FORMDROPDOWN", u"ADVANCE", u"DOCPROPERTY",
    u"?", u"?", u"HYPERLINK", u"AUTOTEXTLIST", u"LISTNUM", u"?"};

struct TTypeName {
  int type;
  std::u16string_view name;
};
// A sparse table searched by its type number, so the order of rows is free. A type missing here
// makes FieldTypeName fall back to the code's own first word.
constexpr TTypeName kDisplayNames[] = {
    {10, u"Style Reference"}, {13, u"TOC"},
    {15, u"Document Title"},  {16, u"Document Subject"},
    {17, u"Document Author"}, {18, u"Document Keywords"},
    {19, u"Document Comments"}, {20, u"Last Saved By"},
    {21, u"Creation Date"},   {22, u"Last Save Date"},
    {23, u"Print Date"},      {26, u"Page Count"},
    {27, u"Word Count"},      {28, u"Character Count"},
    {29, u"Document Filename"}, {31, u"Current Date"},
    {32, u"Current Time"},    {33, u"Current Page Number"},
    {37, u"Page Reference"},  {57, u"Symbol"},
    {65, u"Number of Current Section"}, {66, u"Section Page Count"},
    {69, u"Document File Size"}, {72, u"Note Reference"},
    {88, u"Hyperlink"},       {90, u"List Element"},
};

// Straight and curly quotes are interchangeable: a part opened by one of the three may be closed
// by another.
bool IsQuote(char16_t c) { return c == u'"' || c == u'\u201C' || c == u'\u201D'; }

// Escaping has to come before the outer quotes are added, or a quote inside the text would end the
// argument early: a"b becomes "a\"b".
std::u16string Quoted(std::u16string_view text) { return u"\"" + EscapeFieldArgument(text) + u"\""; }

// Strips spaces only, not tabs; text made of nothing but spaces gives an empty string.
std::u16string Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

// A backslash and exactly one more character. Longer words that begin with a backslash don't count
// as switches here.
bool IsTwoCharSwitch(const std::u16string& word) { return word.size() == 2 && word[0] == u'\\'; }

// The value of the decimal digits at the start of text (0 without any), kept within limit.
int32_t LeadingNumber(std::u16string_view text, int32_t limit) {
  int32_t value = 0;
  // The limit is applied after each digit, not at the end: with limit 100, "123" runs 1, 12, 100.
  // The first character that is no digit stops the loop, so "3-5" gives 3.
  for (size_t i = 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min(value * 10 + (text[i] - u'0'), limit);
  return value;
}

std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Walks the words of a code; Next hands out the word after a switch when there is one.
class TWordWalk {
 public:
  explicit TWordWalk(std::u16string_view code) : m_words(SplitFieldCode(code)) {}
  bool More() const { return m_i < m_words.size(); }
  // Call only after More() has returned true; there is no bounds check. The reference points into
  // m_words, which stays unchanged for the life of the walk, so it survives later calls to
  // TakeArgument.
  const std::u16string& Take() { return m_words[m_i++]; }
  // The argument of a switch; false (nothing taken) when the switch stands last.
  bool TakeArgument(std::u16string& out) {
    if (!More()) return false;
    out = Take();
    return true;
  }

 private:
  std::vector<std::u16string> m_words;
  size_t m_i = 0;
};

// Shared by PAGEREF and NOTEREF, which differ only in secondSwitch. The first word that is neither
// of the two switches becomes the bookmark and later ones are ignored: PAGEREF _Toc12 \h \p gives
// _Toc12 with both flags set.
TRefFieldTarget ParseRefField(std::u16string_view code, std::u16string_view secondSwitch) {
  TRefFieldTarget target;
  bool named = false;
  for (TWordWalk walk(code); walk.More();) {
    const std::u16string& word = walk.Take();
    if (word == u"\\h") {
      target.hyperlink = true;
    } else if (word == secondSwitch) {
      target.secondSwitch = true;
    } else if (!named) {
      target.bookmark = word;
      named = true;
    }
  }
  return target;
}

}  // namespace

std::u16string_view FieldKeyword(int fieldType) {
  if (fieldType < 0 || fieldType >= kFieldTypeCount) return u"?";
  return kKeywords[static_cast<size_t>(fieldType)];
}

std::u16string_view FieldTypeDisplayName(int fieldType) {
  for (const TTypeName& entry : kDisplayNames)
    if (entry.type == fieldType) return entry.name;
  return {};
}

std::u16string FieldTypeName(int fieldType, std::u16string_view code) {
  const std::u16string_view name = FieldTypeDisplayName(fieldType);
  if (!name.empty()) return std::u16string(name);
  // Without a space the whole code is the word. A code that begins with a space gives an empty
  // word, and then the complete code is returned.
  const std::u16string_view word = code.substr(0, code.find(u' '));
  return std::u16string(word.empty() ? code : word);
}

// Works in three passes: word breaks outside quotes become carriage returns, doubled backslashes
// shrink to one, and the pieces are then unquoted and unescaped. HYPERLINK "a b" \o "tip" gives
// three words: a b, \o and tip.
std::vector<std::u16string> SplitFieldCode(std::u16string_view code) {
  std::u16string walked;
  bool inQuotes = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char16_t c = code[i];
    if (c == u' ' && !inQuotes) {
      walked += u'\r';
      continue;
    }
    walked += c;
    // A quote right after a backslash is part of the text and doesn't open or close a quoted part.
    if (!IsQuote(c) || (i > 0 && code[i - 1] == u'\\')) continue;
    // A quoted part followed directly by more text gives two words.
    if (inQuotes && i + 1 < code.size() && code[i + 1] != u'\r') walked += u'\r';
    inQuotes = !inQuotes;
  }
  std::u16string text;
  for (size_t i = 0; i < walked.size(); ++i) {
    text += walked[i];
    // Skips the second backslash of a pair, so C:\\dir reads as C:\dir, while the single backslash
    // of a switch such as \h stays.
    if (walked[i] == u'\\' && i + 1 < walked.size() && walked[i + 1] == u'\\') ++i;
  }
  std::vector<std::u16string> words;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(u'\r', start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    const bool quoted = line.size() >= 2 && IsQuote(line.front()) && IsQuote(line.back());
    if (quoted) line = line.substr(1, line.size() - 2);
    // Repeated spaces leave empty pieces, which are dropped. A quoted empty piece is kept, because
    // "" can be the argument of a switch and losing it would make the next word the argument.
    if (!line.empty() || quoted) {
      std::u16string unescaped;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\' && i + 1 < line.size() && IsQuote(line[i + 1])) continue;
        unescaped += line[i];
      }
      words.push_back(std::move(unescaped));
    }
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  // The first word is the keyword; callers get only what follows it. An empty code gives an empty
  // list.
  if (!words.empty()) words.erase(words.begin());
  return words;
}

// The counterpart of the unescaping in SplitFieldCode. Curly quotes pass through without a
// backslash.
std::u16string EscapeFieldArgument(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') out += u'\\';
    out += c;
  }
  return out;
}

THyperlinkTarget ParseHyperlinkField(std::u16string_view code) {
  THyperlinkTarget target;
  bool bookmarkGiven = false;
  for (TWordWalk walk(code); walk.More();) {
    const std::u16string& word = walk.Take();
    if (word == u"\\l") {
      // TakeArgument stands on the left of || on purpose: the other way round, a second \l would
      // skip the call and leave its argument to be read as an ordinary word.
      bookmarkGiven = walk.TakeArgument(target.bookmark) || bookmarkGiven;
    } else if (word == u"\\o") {
      (void)walk.TakeArgument(target.screenTip);
    } else if (target.address.empty()) {
      target.address = word;
    }
  }
  // An address such as #top with no \l argument is a place in the document itself: it becomes
  // bookmark top with an empty address. When \l has given a bookmark, the address is left as
  // written.
  if (!bookmarkGiven && !target.address.empty() && target.address[0] == u'#') {
    target.bookmark = target.address.substr(1);
    target.address.clear();
  }
  return target;
}

std::u16string BuildHyperlinkField(const THyperlinkTarget& target) {
  std::u16string address = target.address;
  // An address with an @ gets the mailto: prefix unless it already has one or contains //, which
  // marks a full URL where the @ may belong to the path or user part.
  if (address.find(u'@') != std::u16string::npos && address.find(u"//") == std::u16string::npos &&
      address.find(u"mailto:") == std::u16string::npos)
    address = u"mailto:" + address;
  std::u16string code = u"HYPERLINK ";
  // With a bookmark the address is optional and is left out when empty. Without one the address is
  // written even if empty, giving HYPERLINK "".
  if (!target.bookmark.empty()) {
    if (!address.empty()) code += Quoted(address) + u" ";
    code += u"\\l " + Quoted(target.bookmark);
  } else {
    code += Quoted(address);
  }
  if (!target.screenTip.empty()) code += u" \\o " + Quoted(target.screenTip);
  return code;
}

TTocOptions ParseTocField(std::u16string_view code) {
  TTocOptions options;
  // Only the u switch collects paragraphs with outline levels of their own, so a code without it
  // reads back as it was built.
  options.useOutlineLevels = 0;
  std::u16string argument;
  for (TWordWalk walk(code); walk.More();) {
    const std::u16string word = walk.Take();
    if (word == u"\\b") {
      if (walk.TakeArgument(argument)) options.bookmark = argument;
    } else if (word == u"\\e") {
      // The title and its show flag are set together, so an \e standing last in the code changes
      // neither.
      if (walk.TakeArgument(argument)) {
        options.title = argument;
        options.showTitle = 1;
      }
    } else if (word == u"\\n") {
      options.pageNumbers = 0;
    } else if (word == u"\\o") {
      // Only ranges from level 1 count; the number after the dash is the deepest level.
      if (walk.TakeArgument(argument) && !argument.empty() && argument[0] == u'1') {
        // Traced: "1-3" gives 3, "1" without a dash gives 1, "1-12" is clamped to 9. A range such
        // as "2-4" doesn't get here and leaves the default of 3 levels.
        const size_t dash = argument.rfind(u'-');
        const int last = LeadingNumber(std::u16string_view(argument).substr(dash == std::u16string::npos ? 0 : dash + 1), 100);
        options.levels = static_cast<uint8_t>(std::clamp(last, 1, 9));
      }
    } else if (word == u"\\p") {
      (void)walk.TakeArgument(argument);
    } else if (word.size() == 3 && word[0] == u'\\' && word[1] == u'r') {
      options.rightAligned = 1;
      // The digit glued to \r is the leader plus one, as BuildTocFieldCode writes it: \r3 reads
      // back as leader 2.
      options.tabLeader = static_cast<uint8_t>(std::clamp(static_cast<int>(word[2]) - '1', 0, 3));
    } else if (word == u"\\t") {
      if (walk.TakeArgument(argument)) options.styles = argument;
    } else if (word == u"\\u") {
      options.useOutlineLevels = 1;
    }
  }
  return options;
}

std::u16string BuildTocFieldCode(const TTocOptions& options) {
  // Built in UTF-16 so that style names, titles and bookmarks of any script survive.
  std::u16string code;
  if (!options.styles.empty()) {
    code = u"TOC \\h \\t " + Quoted(options.styles);
  } else {
    code = u"TOC \\h \\o \"1-" + Ascii(std::to_string(options.levels)) + u"\"";
    if (options.useOutlineLevels != 0) code += u" \\u";
  }
  // One of three forms is written: no page numbers, right-aligned with the leader in the switch,
  // or page numbers set off by a single space.
  if (options.pageNumbers == 0)
    code += u" \\n";
  else if (options.rightAligned != 0)
    code += u" \\r" + Ascii(std::to_string(options.tabLeader + 1));
  else
    code += u" \\p \" \"";
  if (!options.bookmark.empty()) code += u" \\b " + Quoted(options.bookmark);
  if (options.showTitle != 0 && !options.title.empty()) code += u" \\e " + Quoted(options.title);
  return code;
}

TXEOptions ParseXEField(std::u16string_view code) {
  TXEOptions options;
  std::u16string skipped;
  for (TWordWalk walk(code); walk.More();) {
    const std::u16string word = walk.Take();
    // Each word that isn't a switch or a switch's argument overwrites the entry, so the last one
    // wins. That is why the argument of \y has to be taken and thrown away: left in place, it
    // would replace the entry text.
    if (!IsTwoCharSwitch(word)) {
      options.entry = word;
    } else if (word == u"\\b") {
      options.bold = 1;
    } else if (word == u"\\i") {
      options.italic = 1;
    } else if (word == u"\\f") {
      (void)walk.TakeArgument(options.entryType);
    } else if (word == u"\\r") {
      (void)walk.TakeArgument(options.bookmark);
    } else if (word == u"\\t") {
      (void)walk.TakeArgument(options.crossReference);
    } else if (word == u"\\y") {
      (void)walk.TakeArgument(skipped);
    }
  }
  // Trimmed after the walk, so the entry and bookmark lose outer spaces that stood inside their
  // quotes. The cross-reference and entry type keep theirs.
  options.entry = Trimmed(options.entry);
  options.bookmark = Trimmed(options.bookmark);
  return options;
}

TIndexOptions ParseIndexField(std::u16string_view code, int32_t defaultLanguage) {
  TIndexOptions options;
  std::u16string argument;
  for (TWordWalk walk(code); walk.More();) {
    const std::u16string word = walk.Take();
    if (word == u"\\b") {
      (void)walk.TakeArgument(options.bookmark);
    } else if (word == u"\\c") {
      // More than four columns are cut to 4; an argument without leading digits gives 0.
      if (walk.TakeArgument(argument)) options.columns = std::min(LeadingNumber(argument, 4), 4);
    } else if (word == u"\\e") {
      // Only an empty or a tab separator means right alignment; another separator is read past and
      // leaves the option off.
      if (walk.TakeArgument(argument) && (argument.empty() || argument == u"\t")) options.rightAlignedWithTab = 1;
    } else if (word == u"\\f") {
      (void)walk.TakeArgument(options.entryType);
    } else if (word == u"\\h") {
      options.headingLetters = 1;
      (void)walk.TakeArgument(argument);
    } else if (word == u"\\r") {
      options.runIn = 1;
    } else if (word == u"\\y") {
      // Digits in the code count from 1 and the option from 0: 3 gives leader 2, and both 0 and 1
      // give 0. Without \y the leader keeps its default of 1.
      if (walk.TakeArgument(argument) && argument.size() == 1 && argument[0] >= u'0' && argument[0] <= u'9')
        options.tabLeader = static_cast<uint8_t>(std::max(argument[0] - u'0' - 1, 0));
    } else if (word.size() == 3 && word[0] == u'\\' && word[1] == u'y' && word[2] >= u'0' && word[2] <= u'9') {
      // The Index dialog writes the digit right after the switch.
      options.tabLeader = static_cast<uint8_t>(std::max(word[2] - u'0' - 1, 0));
    } else if (word == u"\\z") {
      if (walk.TakeArgument(argument)) options.language = LeadingNumber(argument, 0x7FFFFFFF);
    }
  }
  // Covers both a missing \z and one whose number is 0.
  if (options.language == 0) options.language = defaultLanguage;
  return options;
}

// Reads the raw code instead of its words. The number is expected right after the first space, and
// the font name follows "\f ".
int32_t ParseSymbolField(std::u16string_view code, std::u16string& fontName) {
  fontName.clear();
  const size_t space = code.find(u' ');
  if (space == std::u16string_view::npos) return 63;
  int32_t character = LeadingNumber(code.substr(space + 1), 0x10FFFF);
  const size_t fontSwitch = code.find(u"\\f ");
  if (fontSwitch != std::u16string_view::npos) {
    std::u16string_view rest = code.substr(fontSwitch + 3);
    while (!rest.empty() && (rest.front() == u' ' || IsQuote(rest.front()))) rest.remove_prefix(1);
    // The opening quote has been skipped already, so the name runs to the next quote mark or to
    // the end of the code.
    size_t quote = 0;
    while (quote < rest.size() && !IsQuote(rest[quote])) ++quote;
    fontName = Trimmed(rest.substr(0, quote));
  }
  // Example: 61623 in a symbol font becomes 183, since 0xF000 is 61440. If the font isn't found or
  // isn't a symbol font, the code stays as written.
  if (character >= 0xF000 && !fontName.empty()) {
    const TRegFont* font = FontManager().FindFont(fontName);
    if (font != nullptr && font->IsSymbol) character -= 0xF000;
  }
  return character;
}

std::u16string BuildSymbolField(int32_t character, std::u16string_view fontName) {
  std::u16string code = u"SYMBOL " + Ascii(std::to_string(character)) + u" \\f " + Quoted(fontName);
  if (character > 127) code += u" \\u";
  return code;
}

// The argument of \* is taken and dropped, or a word such as MERGEFORMAT ahead of the name would
// pass for the style.
TStyleRefTarget ParseStyleRefField(const TStyleList& styles, std::u16string_view code) {
  TStyleRefTarget target;
  bool named = false;
  std::u16string skipped;
  for (TWordWalk walk(code); walk.More();) {
    const std::u16string word = walk.Take();
    if (word == u"\\l") {
      target.fromPageBottom = true;
    } else if (word == u"\\n") {
      target.numberOnly = true;
    } else if (word == u"\\*") {
      (void)walk.TakeArgument(skipped);
    } else if (!named && (word.empty() || word[0] != u'\\')) {
      // Only the part before the first comma names the style: "Heading 1,h1" looks up Heading 1.
      target.styleName = word.substr(0, word.find(u','));
      named = true;
    }
  }
  // A style that is found lends its own spelling of the name; otherwise the name from the code
  // stays and style is negative.
  target.style = styles.FindByName(target.styleName);
  if (target.style >= 0) target.styleName = styles[target.style].Name;
  return target;
}

TRefFieldTarget ParsePageRefField(std::u16string_view code) { return ParseRefField(code, u"\\p"); }

TRefFieldTarget ParseNoteRefField(std::u16string_view code) { return ParseRefField(code, u"\\f"); }

// The index in kNames is the result. Case tells roman from ROMAN, and if a code holds several
// names, the order of kNames decides, not their order in the code.
int ParseNumberFormatName(std::u16string_view code, int defaultFormat) {
  constexpr std::u16string_view kNames[] = {u"Arabic", u"alphabetic", u"ALPHABETIC", u"roman", u"ROMAN"};
  for (int i = 0; i < 5; ++i)
    if (code.find(kNames[i]) != std::u16string_view::npos) return i;
  return defaultFormat == 255 ? 0 : defaultFormat;
}

// The loop stops one word short of the end, so a trailing \@ has no picture to read. A quoted
// picture with spaces, such as "d MMMM yyyy", arrives as one word.
std::u16string GetFieldDateFormat(std::u16string_view code) {
  const std::vector<std::u16string> words = SplitFieldCode(code);
  std::u16string picture;
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == u"\\@") picture = words[i + 1];
  return picture;
}

// Letters and roman numerals are produced in capitals and lowered for formats 1 and 3. An unknown
// format gives plain digits.
std::u16string FormatNumberAs(int32_t n, int format) {
  switch (format) {
    case 1: return platform::LowerCaseText(Ascii(ListLetters(n)));
    case 2: return Ascii(ListLetters(n));
    case 3: return platform::LowerCaseText(Ascii(IntToRoman(n)));
    case 4: return Ascii(IntToRoman(n));
    default: return Ascii(std::to_string(n));
  }
}

std::u16string FormatNoteNumber(int32_t n, int noteFormat) {
  // Note formats number the styles differently from FormatNumberAs; this table translates, for
  // example note format 1 (upper roman) to 4.
  constexpr int kNumberFormats[] = {0, 4, 3, 2, 1};
  if (noteFormat >= 0 && noteFormat <= 4) return FormatNumberAs(n, kNumberFormats[noteFormat]);
  // Symbols have no form for zero or below, and the remainder and length computed next need n to
  // be at least 1.
  if (n <= 0) return {};
  constexpr char16_t kSymbols[] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
  // The four symbols repeat, one longer each round: 1 gives one asterisk, 5 gives (5 + 3) / 4 = 2
  // asterisks, 7 gives two double daggers.
  return std::u16string(static_cast<size_t>((n + 3) / 4), kSymbols[(n - 1) % 4]);
}

int FieldCaseSwitch(std::u16string_view code) {
  constexpr std::u16string_view kNames[] = {u"Upper", u"Lower", u"FirstCap", u"Caps"};
  for (int i = 0; i < 4; ++i)
    if (code.find(kNames[i]) != std::u16string_view::npos) return i + 1;
  return 0;
}

// All switches but Upper lower the whole text first, so capitals in the source don't survive
// FirstCap or Caps.
std::u16string ApplyFieldCaseSwitch(std::u16string_view text, int caseSwitch) {
  if (caseSwitch == 1) return platform::UpperCaseText(text);
  if (caseSwitch < 2 || caseSwitch > 4) return std::u16string(text);
  std::u16string out = platform::LowerCaseText(text);
  if (caseSwitch == 2) return out;
  // The min keeps substr within bounds for empty text.
  if (caseSwitch == 3) return platform::UpperCaseText(out.substr(0, 1)) + out.substr(std::min<size_t>(1, out.size()));
  std::u16string capitalised;
  bool inWord = false;
  // A word starts at a letter or digit that follows something else: "two-page LIST" becomes
  // "Two-Page List".
  for (char16_t c : out) {
    const bool alnum = platform::IsAlphaNumericUnit(c);
    capitalised += alnum && !inWord ? platform::UpperCaseText(std::u16string_view(&c, 1)) : std::u16string(1, c);
    inWord = alnum;
  }
  return capitalised;
}

// The case switch acts on the formatted number: 4 with roman and Upper goes through iv to IV.
std::u16string FormatNumberResult(std::u16string_view code, int32_t n, int defaultFormat) {
  return ApplyFieldCaseSwitch(FormatNumberAs(n, ParseNumberFormatName(code, defaultFormat)), FieldCaseSwitch(code));
}

std::u16string FormatDateTimeResult(std::u16string_view code, uint8_t fieldType, int32_t languageId, TDateTime value) {
  if (value == 0) return {};
  std::u16string picture = GetFieldDateFormat(code);
  // Only TIME takes the time picture; the other date types, such as CREATEDATE, get the date
  // picture. The first picture of the language's list is the default.
  if (picture.empty()) {
    const auto kind = fieldType == kFieldTypeTime ? platform::TPictureKind::Time : platform::TPictureKind::Date;
    picture = platform::DefaultDateTimePictures(languageId, kind).front();
  }
  const TDateParts parts = DecodeDateTime(value);
  const platform::TCalendarTime time{parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second};
  return ApplyFieldCaseSwitch(platform::FormatDateTimePicture(picture, time, languageId), FieldCaseSwitch(code));
}
