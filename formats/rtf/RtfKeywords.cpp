/*
 * Splits RTF control words into letters and a number, finds the keyword they spell, and converts
 * the hex digits that RTF uses for characters and binary data. ScanRtfControlWord fills a token
 * from raw bytes, and LookupRtfKeyword turns that token into a keyword number through an index
 * built once from the sorted name table. The number is the word's position in that table, so the
 * names, the kw constants and the two keyword sets depend on one common order. The hex functions
 * stand apart and keep no state.
 */
#include "formats/rtf/RtfKeywords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {

// A word's position here is its keyword number. Names with the same first two letters must stay
// together, because the index stores the longer ones as a single run. The kw constants are
// compared with these positions, so a new name needs its constant at the same place.
constexpr std::string_view kKeywordNames[] = {
  "aenddoc", "aendnotes", "aftncn", "aftnnalc", "aftnnar", "aftnnauc", "aftnnchi", "aftnnrlc",
  "aftnnruc", "aftnrestart", "aftnrstcont", "aftnsep", "aftnsepc", "aftnstart", "alntblind", "alt",
  "annotation", "ansicpg", "atnauthor", "atnicn", "atnid", "atnref", "atntime", "atrfend",
  "atrfstart", "author", "autosavedorigfmt", "autosavedorigname", "b", "bin", "bkmkend",
  "bkmkstart", "blue", "brdrb", "brdrbtw", "brdrcf", "brdrdash", "brdrdashd", "brdrdashdd",
  "brdrdashdotstr", "brdrdashsm", "brdrdb", "brdrdot", "brdremboss", "brdrengrave", "brdrhair",
  "brdrinset", "brdrl", "brdrnone", "brdroutset", "brdrr", "brdrs", "brdrt", "brdrth",
  "brdrthtnlg", "brdrthtnmg", "brdrthtnsg", "brdrtnthlg", "brdrtnthmg", "brdrtnthsg",
  "brdrtnthtnlg", "brdrtnthtnmg", "brdrtnthtnsg", "brdrtriple", "brdrw", "brdrwavy", "brdrwavydb",
  "brsp", "bullet", "buptim", "bxe", "caps", "category", "cbpat", "cell", "cellx", "cf", "cfpat",
  "charscalex", "chcbpat", "chcfpat", "chftn", "chftnsep", "chftnsepc", "chpgn", "chshdng",
  "clbrdrb", "clbrdrl", "clbrdrr", "clbrdrt", "clcbpat", "clcfpat", "clpadb", "clpadfb", "clpadfl",
  "clpadfr", "clpadft", "clpadl", "clpadr", "clpadt", "clrltvwdth", "clshdng", "clvertalb",
  "clvertalc", "clvertalt", "clvmgf", "clvmrg", "collapsedh", "colno", "colortbl", "cols", "colsr",
  "colsx", "column", "colw", "comment", "company", "contextualspace", "cpg", "creatim", "cs",
  "ctrl", "datafield", "deflang", "deflangcoding", "deftab", "deleted", "dn", "do", "doccomm",
  "dptxbxtext", "dropcapli", "dropcapt", "ds", "dskcharnr", "dskparnr", "dxfrtext", "dy", "embo",
  "emdash", "emfblip", "endash", "endnhere", "expnd", "expndtw", "f", "facingp", "falt",
  "fcharset", "fdecor", "fet", "ffdefres", "ffdeftext", "ffhps", "ffname", "ffres", "ffsize",
  "fftype", "fi", "field", "file", "filetbl", "fldinst", "fldrslt", "fmodern",
  "fn", "fnetwork", "fnil", "fontemb", "fontfile", "fonttbl", "footer", "footerf", "footerl",
  "footerr", "footery", "footnote", "formfield", "fprq", "froman", "fs", "fscript", "fswiss", "ftnalt", "ftnbj",
  "ftncn", "ftnnalc", "ftnnar", "ftnnauc", "ftnnchi", "ftnnrlc", "ftnnruc", "ftnrestart",
  "ftnrstcont", "ftnrstpg", "ftnsep", "ftnsepc", "ftnstart", "ftntj", "generator", "green",
  "header", "headerf", "headerl", "headerr", "headery", "highlight", "hr", "htmautsp", "hyphauto",
  "hyphcaps", "hyphconsec", "hyphhotz", "hyphpar", "i", "ilvl", "impr", "info", "intbl", "ixe",
  "jclisttab", "jpegblip", "jpegdata", "keep", "keepn", "keepnoff", "keepoff", "kerning",
  "keycode", "keywords", "landscape", "lang", "ldblquote", "levelfollow", "leveljc", "levellegal",
  "levelnfc", "levelnorestart", "levelnumbers", "levelpicture", "levelstartat", "leveltext",
  "lfolevel", "li", "line", "linebetcol", "linecont", "linemod", "lineppage", "linerestart",
  "linestarts", "linex", "list", "listhybrid", "listid", "listlevel", "listoverride",
  "listoverridecount", "listoverridestartat", "listoverridetable", "listpicture", "listsimple",
  "listtable", "listtext", "lndscpsxn", "lquote", "ls", "mac", "manager", "margb", "margbsxn",
  "margl", "marglsxn", "margmirror", "margr", "margrsxn", "margt", "margtsxn", "min", "mo",
  "nestcell", "nesttableprops", "nextfile", "nofchars", "nofcharsws", "nofpages", "nofwords",
  "noline", "nonesttables", "nonshppict",
  "nosupersub", "nowidctlpar", "objalias", "objclass", "objdata", "object", "objname", "objsect",
  "objtime", "operator", "outl", "outlinelevel", "page", "pagebb", "pagebboff", "paperh", "paperw",
  "par", "pard", "pghsxn", "pgncont", "pgndec", "pgnlcltr", "pgnlcrm", "pgnrestart", "pgnstarts",
  "pgnucltr", "pgnucrm", "pgwsxn", "pich", "pichgoal", "picprop", "picscalex", "picscaley", "pict",
  "picw", "picwgoal", "plain", "pn", "pncard", "pndec", "pnf", "pngblip", "pnhang", "pnindent",
  "pnlcltr", "pnlcrm", "pnlvl", "pnlvlblt", "pnlvlbody", "pnlvlcont", "pnord", "pnordt", "pnprev", "pnseclvl",
  "pnstart", "pntext", "pntxta", "pntxtb", "pnucltr", "pnucrm", "printim", "private1", "qc", "qj",
  "ql", "qr", "rdblquote", "red", "result", "revtbl", "revtim", "ri", "row", "rquote", "rxe", "s",
  "sa", "saauto", "saftnnalc", "saftnnar", "saftnnauc", "saftnnchi", "saftnnrlc", "saftnnruc",
  "saftnrestart", "saftnrstcont", "saftnstart", "sb", "sbasedon", "sbauto", "sbkcol", "sbkeven",
  "sbknone", "sbkodd", "sbkpage", "scaps", "sec", "sect", "sectd", "sectfullsaved", "sftnbj",
  "sftnnalc", "sftnnar", "sftnnauc", "sftnnchi", "sftnnrlc", "sftnnruc", "sftnrestart",
  "sftnrstcont", "sftnrstpg", "sftnstart", "sftntj", "shad", "shading", "shift", "shp",
  "shpbottom", "shpbottompg", "shpfhdr", "shpinst", "shpleft", "shpleftpg", "shppict", "shpright",
  "shprightpg", "shprslt", "shpsel", "shptop", "shptoppg", "shptxt", "shpwr", "shpwrk", "shpz",
  "sl", "slmult", "sn", "snext", "sp", "stloverrides", "strike", "striked", "stylesheet", "sub",
  "subject", "super", "sv", "svgdata", "tab", "tb", "tblseltype", "tc", "template", "title",
  "titlepg", "tldot", "tlhyph", "tlul", "tqc", "tqdec", "tqr", "trbrdrb", "trbrdrh", "trbrdrl",
  "trbrdrr", "trbrdrt", "trbrdrv", "trcbpat", "trcfpat", "trftswidth", "trgaph", "trhdr", "trkeep",
  "trleft", "trowd", "trpaddb", "trpaddfb", "trpaddfl", "trpaddfr", "trpaddft", "trpaddl",
  "trpaddr", "trpaddt", "trqc", "trql", "trqr", "trrh", "trshdng", "trwwidth", "tx", "txe", "u",
  "uc", "ud", "ul", "ulc", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
  "ulnone", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave",
  "ulw", "ulwave", "up", "upr", "useltbaln", "version", "viewscale", "viewzk", "widctlpar",
  "widowctrl", "wmetafile", "wrttarg", "wrttargrelto", "wrttargtype", "xe", "yr", "yxe",
  "zoomtofitpage", "zoridavuro",};
// Checks the number of names only: two names swapped against their constants would still compile,
// and each word would then be read as the other.
static_assert(std::size(kKeywordNames) == kRtfKeywordCount, "one name per keyword");

// Searched by bisection in IsRtfDestination, so the entries must rise in keyword number; one out
// of place could be missed without any error.
constexpr TRtfKeyword kDestinations[] = {
  kwAftncn, kwAftnsep, kwAftnsepc, kwAnnotation, kwAtnauthor, kwAtnicn, kwAtnid, kwAtnref,
  kwAtntime, kwAtrfend, kwAtrfstart, kwAuthor, kwAutosavedorigfmt, kwAutosavedorigname, kwBkmkend,
  kwBkmkstart, kwBuptim, kwCategory, kwColortbl, kwComment, kwCompany, kwCreatim, kwDatafield,
  kwDo, kwDoccomm, kwDptxbxtext, kwFalt, kwFfdeftext, kwFfname, kwField, kwFile, kwFiletbl, kwFldinst, kwFldrslt,
  kwFnetwork, kwFontemb, kwFontfile, kwFonttbl, kwFooter, kwFooterf, kwFooterl, kwFooterr,
  kwFootnote, kwFormfield, kwFtncn, kwFtnsep, kwFtnsepc, kwGenerator, kwHeader, kwHeaderf, kwHeaderl, kwHeaderr,
  kwInfo, kwJpegdata, kwKeywords, kwLevelnumbers, kwLeveltext, kwLfolevel, kwList, kwListlevel,
  kwListoverride, kwListoverridetable, kwListpicture, kwListtable, kwListtext, kwManager,
  kwNesttableprops, kwNextfile, kwNonesttables, kwNonshppict, kwObjalias, kwObjclass, kwObjdata,
  kwObject, kwObjname, kwObjsect, kwObjtime, kwOperator, kwPicprop, kwPict, kwPn, kwPnseclvl,
  kwPntext, kwPntxta, kwPntxtb,
  kwPrintim, kwPrivate1, kwResult, kwRevtbl, kwRevtim, kwRxe, kwShp, kwShpinst, kwShppict,
  kwShprslt, kwShptxt, kwSn, kwSp, kwStylesheet, kwSubject, kwSv, kwSvgdata, kwTc, kwTemplate,
  kwTitle, kwTxe, kwUd, kwUpr, kwXe,};

// Must rise in keyword number as well, for the bisection in IsRtfListLevelWord.
constexpr TRtfKeyword kListLevelWords[] = {
  kwB, kwCaps, kwCf, kwCharscalex, kwDn, kwEmbo, kwExpnd, kwExpndtw, kwF, kwFi, kwFs, kwHyphpar,
  kwI, kwImpr, kwJclisttab, kwKeep, kwKeepn, kwKeepnoff, kwKeepoff, kwKerning, kwLi, kwNosupersub,
  kwNowidctlpar, kwOutl, kwPagebb, kwPagebboff, kwPlain, kwQc, kwQj, kwQl, kwQr, kwRi, kwSa, kwSb,
  kwScaps, kwShad, kwSl, kwSlmult, kwStrike, kwStriked, kwSub, kwSuper, kwTb, kwTldot, kwTlhyph,
  kwTlul, kwTqc, kwTqdec, kwTqr, kwTx, kwUl, kwUlc, kwUld, kwUldash, kwUldashd, kwUldashdd, kwUldb,
  kwUlhwave, kwUlldash, kwUlnone, kwUlth, kwUlthd, kwUlthdash, kwUlthdashd, kwUlthdashdd,
  kwUlthldash, kwUluldbwave, kwUlw, kwUlwave, kwUp, kwWidctlpar,};

// Words are found through one cell of a table by their first two letters; longer words lie in
// one contiguous run of the sorted table, searched by length first.
struct TTwoLetterCell {
  // The word that is just these two letters, such as "li", or kNoRtfKeyword when there is none.
  int16_t twoLetterWord = kNoRtfKeyword;
  // Bounds of the run of longer words, both included. For "al" they are 14 and 15, the positions
  // of "alntblind" and "alt".
  int16_t firstLonger = kNoRtfKeyword;
  int16_t lastLonger = kNoRtfKeyword;
};

struct TRtfKeywordIndex {
  std::array<int16_t, 26> oneLetter{};
  // Row by first letter, column by second: "al" is cell 0 * 26 + 11 = 11 and "li" is cell 11 * 26
  // + 8 = 294.
  std::array<TTwoLetterCell, 26 * 26> twoLetters{};
};

// Relies on the order of the names: the first longer word of a letter pair sets the start of its
// run and each later one moves the end. If such words were apart, the run would take in words with
// other beginnings.
TRtfKeywordIndex BuildRtfKeywordIndex() {
  TRtfKeywordIndex index;
  // The array starts out as zeros, and 0 is the number of "aenddoc", so letters without a word
  // need an explicit mark.
  index.oneLetter.fill(kNoRtfKeyword);
  for (int16_t k = 0; k < kRtfKeywordCount; ++k) {
    const std::string_view word = kKeywordNames[k];
    if (word.size() == 1) {
      index.oneLetter[static_cast<size_t>(word[0] - 'a')] = k;
      continue;
    }
    TTwoLetterCell& cell = index.twoLetters[static_cast<size_t>((word[0] - 'a') * 26 + (word[1] - 'a'))];
    if (word.size() == 2) {
      cell.twoLetterWord = k;
      continue;
    }
    if (cell.firstLonger == kNoRtfKeyword) cell.firstLonger = k;
    cell.lastLonger = k;
  }
  return index;
}

// Built on the first call and only read afterwards; the language runs the initialisation of a
// local static once, even when several threads arrive together.
const TRtfKeywordIndex& KeywordIndex() {
  static const TRtfKeywordIndex index = BuildRtfKeywordIndex();
  return index;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Gives 0 for anything but an ASCII letter, so callers use it both to fold case and to find where
// a word ends. Other results lie in 'a'..'z', which the index arithmetic depends on.
char FoldLetter(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  return 0;
}

}  // namespace

// A number outside the table gives an empty view; other views point into static storage and stay
// valid.
std::string_view RtfKeywordName(int keyword) {
  if (keyword < 0 || keyword >= kRtfKeywordCount) return {};
  return kKeywordNames[keyword];
}

// Expects p at the first letter, past the backslash. Returns false when the bytes end before one
// that closes the word, since more letters or digits could still follow; token.length then tells
// how far the scan came. For "fs24 " the token has 2 letters, value 24, paramLength 2 and length
// 5; for "li-360\" it has value -360, paramLength 4 and length 6.
bool ScanRtfControlWord(const uint8_t* p, const uint8_t* end, TRtfToken& token) {
  token = TRtfToken{};
  const uint8_t* q = p;
  for (; q < end; ++q) {
    const char letter = FoldLetter(*q);
    if (letter == 0) break;
    // Letters past the limit are counted but not stored, so the array is not overrun and
    // LookupRtfKeyword can tell an overlong word by its count.
    if (token.letterCount < kMaxRtfWordLetters) token.letters[token.letterCount] = letter;
    ++token.letterCount;
  }
  if (q == end) {
    token.length = static_cast<int>(q - p);
    return false;
  }
  // A single space right after the letters is the delimiter. It is counted in the word's length,
  // so that it does not turn up as text.
  if (*q == ' ') {
    token.length = token.letterCount + 1;
    return true;
  }
  const uint8_t* paramStart = q;
  const bool negative = *q == '-';
  // The sign counts in paramLength, so a minus without digits still makes a parameter, of length 1
  // and value 0.
  if (negative) ++q;
  // Wrapping in 32 bits, as the digits summed from the last one would.
  uint32_t value = 0;
  for (; q < end && IsDigit(*q); ++q) value = value * 10u + static_cast<uint32_t>(*q - '0');
  token.paramLength = static_cast<int>(q - paramStart);
  // Negated while unsigned, where wrapping is defined: "-5" gives 0 - 5 = 4294967291, which is -5
  // as int32_t.
  token.paramValue = static_cast<int32_t>(negative ? 0u - value : value);
  if (q == end) {
    token.length = static_cast<int>(q - p);
    return false;
  }
  // A space that closes the number is taken with the word; any other byte is left to the caller,
  // as it may begin text or the next word.
  if (*q == ' ' && token.paramLength > 0) ++q;
  token.length = static_cast<int>(q - p);
  return true;
}

int LookupRtfKeyword(const TRtfToken& token) {
  const int n = token.letterCount;
  // An overlong word has lost its tail in the token and must not be matched by the part that was
  // stored.
  if (n == 0 || n > kMaxRtfWordLetters) return kNoRtfKeyword;
  const TRtfKeywordIndex& index = KeywordIndex();
  if (n == 1) return index.oneLetter[static_cast<size_t>(token.letters[0] - 'a')];
  const TTwoLetterCell& cell = index.twoLetters[static_cast<size_t>((token.letters[0] - 'a') * 26 + (token.letters[1] - 'a'))];
  if (n == 2) return cell.twoLetterWord;
  // Without this test the loop would run once with kNoRtfKeyword as a position in the name table.
  if (cell.firstLonger == kNoRtfKeyword) return kNoRtfKeyword;
  for (int k = cell.firstLonger; k <= cell.lastLonger; ++k) {
    const std::string_view word = kKeywordNames[k];
    // The cell already settles the first two letters, so only the rest is compared. The length
    // test comes first: it keeps "par" from matching "pard" and limits the memcmp to letters the
    // token holds.
    if (static_cast<int>(word.size()) == n && std::memcmp(word.data() + 2, token.letters + 2, word.size() - 2) == 0) return k;
  }
  return kNoRtfKeyword;
}

int RtfParamLength(const TRtfToken& token) { return token.paramLength; }

int32_t RtfParamValue(const TRtfToken& token) { return token.paramValue; }

// A word without a number counts as switched on: "\b" gives 1, "\b0" gives 0 and "\b2" gives 2.
int32_t RtfFlagValue(const TRtfToken& token) { return token.paramLength == 0 ? 1 : token.paramValue; }

// A letter must follow the backslash, so "\'" and "\*" give false, and so does a backslash that is
// the last byte.
bool IsRtfControlWordStart(const uint8_t* p, const uint8_t* end) {
  return end - p >= 2 && p[0] == '\\' && FoldLetter(p[1]) != 0;
}

// Matches only when the three bytes stand directly together; with fewer than three left the answer
// is false.
bool IsRtfIgnorableGroup(const uint8_t* p, const uint8_t* end) {
  return end - p >= 3 && p[0] == '{' && p[1] == '\\' && p[2] == '*';
}

bool IsRtfDestination(int keyword) {
  return std::binary_search(std::begin(kDestinations), std::end(kDestinations), keyword);
}

bool IsRtfListLevelWord(int keyword) {
  return std::binary_search(std::begin(kListLevelWords), std::end(kListLevelWords), keyword);
}

// 255 marks a byte that is no hex digit and cannot be confused with a value, as those end at 15.
uint8_t HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return 255;
}

// Appends one byte for each escape in an unbroken run and returns how many input bytes were used:
// "\'e9\'41x" appends E9 and 41 and returns 8. A result of 0 means that nothing was decoded, so
// the caller has to move on by itself.
size_t DecodeRtfHexEscapes(const uint8_t* p, size_t available, std::string& out) {
  size_t taken = 0;
  while (available - taken >= 3 && p[taken] == '\\' && p[taken + 1] == '\'') {
    const uint8_t high = HexDigitValue(p[taken + 2]);
    if (high == 255) break;
    // The second digit may lie beyond the available bytes; it is then treated like a character
    // that is no digit.
    const uint8_t low = available - taken >= 4 ? HexDigitValue(p[taken + 3]) : 255;
    if (low == 255) {
      // An escape with one digit stands for that digit's value: "\'5x" appends the byte 5, uses 3
      // bytes and leaves the "x".
      out.push_back(static_cast<char>(high));
      taken += 3;
      break;
    }
    out.push_back(static_cast<char>(high * 16 + low));
    taken += 4;
  }
  return taken;
}

// Moves source past what was decoded and stops at maxBytes, at a lone last digit or at the first
// pair with another character in it, a line break included. "4a6f7" yields 4A and 6F and leaves
// source at the "7".
size_t HexToBin(const uint8_t*& source, const uint8_t* end, uint8_t* destination, size_t maxBytes) {
  size_t count = 0;
  while (count < maxBytes && end - source >= 2) {
    const uint8_t high = HexDigitValue(source[0]);
    const uint8_t low = HexDigitValue(source[1]);
    // Tested before anything is written, so a bad pair is left whole for the caller.
    if (high == 255 || low == 255) break;
    destination[count++] = static_cast<uint8_t>(high * 16 + low);
    source += 2;
  }
  return count;
}

// Writes exactly 2 * count characters, high half first, with no closing zero; destination must
// have that much room. The byte 4A becomes "4a".
void BytesToHexText(const uint8_t* bytes, char* destination, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < count; ++i) {
    destination[2 * i] = kDigits[bytes[i] >> 4];
    destination[2 * i + 1] = kDigits[bytes[i] & 15];
  }
}
