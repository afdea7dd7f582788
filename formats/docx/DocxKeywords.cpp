/*
 * Turns element names and attribute values into enumerators, so that readers can switch on them,
 * by a binary search in two sorted name tables. An enumerator's number is its name's position plus
 * one, with 0 for unknown. A name added or removed must therefore change table and enumeration at
 * the same place, or every later name gets the wrong enumerator.
 */
#include "formats/docx/DocxKeywords.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// In the order of TDocxElement after deUnknown, which is sorted; the search relies on it.
constexpr std::array<std::string_view, 105> kElementNames = {
    "autoHyphenation", "b", "bookmarkEnd", "bookmarkStart", "br", "caps", "col", "color", "cols",
    "contextualSpacing", "defaultTabStop", "doNotHyphenateCaps", "docDefaults", "drawing", "dstrike",
    "emboss", "endnotePr", "endnoteRef", "endnoteReference", "evenAndOddHeaders", "fldChar", "fldSimple",
    "footerReference", "footnotePr", "footnoteRef", "footnoteReference", "framePr", "headerReference",
    "highlight", "hyperlink", "hyphenationZone", "i", "imprint", "ind", "instrText", "isLgl", "jc",
    "keepLines", "keepNext", "kern", "kerning", "lang", "lnNumType", "lvl", "lvlJc", "lvlPicBulletId",
    "lvlRestart", "lvlText", "mirrorMargins", "noBreakHyphen", "noEndnote", "noProof", "numFmt", "numPr",
    "numRestart", "numStart", "numStyleLink", "object", "outline", "outlineLvl", "p", "pBdr", "pPr", "pStyle",
    "pageBreakBefore", "pgMar", "pgNum", "pgNumType", "pgSz", "pict", "pos", "position", "ptab", "r",
    "rFonts", "rPr", "rStyle", "sectPr", "shadow", "shd", "smallCaps", "softHyphen", "spacing", "start",
    "strike", "style", "suff", "suppressAutoHyphens", "suppressLineNumbers", "sym", "sz", "t", "tab", "tabs",
    "tbl", "tc", "titlePg", "tr", "trPr", "type", "u", "vertAlign", "w", "widowControl", "zoom",
};

// Sorted by character code like the element names, where capitals come before small letters, as in
// "pStyle" before "pageBreakBefore" above. The size must match too: a larger one would add empty
// names at the end and break the order.
constexpr std::array<std::string_view, 51> kValueNames = {
    "bar", "begin", "beneathText", "bestFit", "both", "bullet", "cardinalText", "center", "character",
    "chicago", "clear", "column", "continuous", "decimal", "decimalZero", "default", "docEnd", "dot",
    "eachPage", "eachSect", "end", "even", "evenPage", "first", "fullPage", "heavy", "hyphen", "left",
    "lowerLetter", "lowerRoman", "middleDot", "none", "nothing", "numbering", "oddPage", "ordinal",
    "ordinalText", "page", "pageBottom", "paragraph", "right", "sectEnd", "separate", "space", "subscript",
    "superscript", "textFit", "textWrapping", "underscore", "upperLetter", "upperRoman",
};

template <size_t N>
int FindSorted(const std::array<std::string_view, N>& names, std::string_view name) {
  // Finds the first name not less than the one sought, which for an absent name is just its
  // neighbour: "ba" lands on "bar". Hence the comparison that follows.
  const auto found = std::lower_bound(names.begin(), names.end(), name);
  if (found == names.end() || *found != name) return 0;
  // The added one keeps 0 free for unknown: "bar", at position 0, gives 1.
  return static_cast<int>(found - names.begin()) + 1;
}

}  // namespace

TDocxElement DocxElement(std::string_view tag) {
  // Names of other namespaces are unknown here, as is a bare "w:".
  if (tag.size() <= 2 || !tag.starts_with("w:")) return deUnknown;
  return static_cast<TDocxElement>(FindSorted(kElementNames, tag.substr(2)));
}

// Matching is exact in case, and a text not in the table ends up in the caller's default.
TDocxValue DocxValue(std::string_view value) { return static_cast<TDocxValue>(FindSorted(kValueNames, value)); }

TDocxValue DocxValue(std::u16string_view value) {
  // Every name is ASCII: a text with any other unit matches none.
  std::string narrow;
  narrow.reserve(value.size());
  for (const char16_t unit : value) {
    if (unit > 0x7F) return dvUnknown;
    narrow.push_back(static_cast<char>(unit));
  }
  return DocxValue(std::string_view(narrow));
}
