/*
 * Turns field keywords and translated switch names into numbers by binary search over two name
 * tables. Each table is built and sorted during the first lookup that needs it, then reused.
 * Keywords are ordered and searched without regard to case, switch names by exact characters. A
 * search must order names the way its table was sorted, or it can miss entries that are there.
 */
#include "base/FieldNames.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/LocaleServices.h"

namespace {

// Word's field-type numbering; "?" marks numbers without a keyword.
constexpr std::u16string_view kFieldTypeNames[96] = {
    u"?",           u"?",           u"BOOKMARK",     u"REF",          u"XE",            u"FTNREF",
    u"SET",         u"IF",          u"INDEX",        u"TC",           u"STYLEREF",      u"RD",
    u"SEQ",         u"TOC",         u"INFO",         u"TITLE",        u"SUBJECT",       u"AUTHOR",
    u"KEYWORDS",    u"COMMENTS",    u"LASTSAVEDBY",  u"CREATEDATE",   u"SAVEDATE",      u"PRINTDATE",
    u"REVNUM",      u"EDITTIME",    u"NUMPAGES",     u"NUMWORDS",     u"NUMCHARS",      u"FILENAME",
    u"TEMPLATE",    u"DATE",        u"TIME",         u"PAGE",         u"=",             u"QUOTE",
    u"?",           u"PAGEREF",     u"ASK",          u"FILLIN",       u"?",             u"NEXT",
    u"NEXTIF",      u"SKIPIF",      u"MERGEREC",     u"DDE",          u"DDEAUTO",       u"?",
    u"PRINT",       u"EQ",          u"?",            u"MACROBUTTON",  u"AUTONUMOUT",    u"AUTONUMLGL",
    u"AUTONUM",     u"?",           u"LINK",         u"SYMBOL",       u"EMBED",         u"MERGEFIELD",
    u"USERNAME",    u"USERINITIALS", u"USERADDRESS", u"BARCODE",      u"DOCVARIABLE",   u"SECTION",
    u"SECTIONPAGES", u"INCLUDEPICTURE", u"INCLUDETEXT", u"FILESIZE",  u"FORMTEXT",      u"FORMCHECKBOX",
    u"NOTEREF",     u"TOA",         u"TA",           u"MERGESEQ",     u"?",             u"PRIVATE",
    u"DATABASE",    u"AUTOTEXT",    u"COMPARE",      u"ADDIN",        u"?",             u"FORMDROPDOWN",
    u"ADVANCE",     u"DOCPROPERTY", u"?",            u"?",            u"HYPERLINK",     u"AUTOTEXTLIST",
    u"LISTNUM",     u"?",           u"?",            u"?",            u"?",             u"SHAPE",
};

using TNamedValue = std::pair<std::u16string_view, int>;

// Only the names are compared, so a search key may carry any number.
bool LessNoCase(const TNamedValue& a, const TNamedValue& b) { return platform::CompareTextNoCase(a.first, b.first) < 0; }

const std::vector<TNamedValue>& FieldTypesByName() {
  static const std::vector<TNamedValue> names = [] {
    std::vector<TNamedValue> entries;
    // The position in the array is the field type itself, so an entry inserted in the middle would
    // renumber all that follow. Skipping "?" keeps it from being found as a keyword.
    for (int type = 0; type < 96; ++type) {
      if (kFieldTypeNames[type] != u"?") entries.emplace_back(kFieldTypeNames[type], type);
    }
    // Two more spellings of XE, which is also 4; they must be added before the sort.
    entries.emplace_back(u"E", 4);
    entries.emplace_back(u"EX", 4);
    std::sort(entries.begin(), entries.end(), LessNoCase);
    return entries;
  }();
  return names;
}

const std::vector<TNamedValue>& FormatSwitchesByName() {
  static const std::vector<TNamedValue> names = [] {
    std::vector<TNamedValue> entries = {
        {u"alphabetique", 0},     {u"alphabetisch", 0},    {u"alfabético", 0},
        {u"ALPHABETIQUE", 1},     {u"ALPHABETISCH", 1},    {u"ALFABÉTICO", 1},
        {u"Arabe", 2},            {u"Arabisch", 2},        {u"Arábigo", 2},
        {u"Initialesmaj", 3},     {u"Initial", 3},         {u"Mayúsculas", 3},
        {u"PremiereMaj", 4},      {u"SatzanfangGross", 4}, {u"PrimeraMayús", 4},
        {u"FUSIONFORMAT", 5},     {u"FORMATVERBINDEN", 5}, {u"COMFORMATO", 5},
    };
    // Sorts by plain character order, which the search below repeats. Case has to count here:
    // "alphabetisch" is 0 but "ALPHABETISCH" is 1.
    std::sort(entries.begin(), entries.end());
    return entries;
  }();
  return names;
}

}  // namespace

int FindFieldTypeByName(std::u16string_view name) {
  const auto& names = FieldTypesByName();
  const TNamedValue key{name, 0};
  const auto it = std::lower_bound(names.begin(), names.end(), key, LessNoCase);
  // The search gives the first entry not below the name, which may be another keyword: "PAG" lands
  // on "PAGE" and must be rejected.
  if (it == names.end() || platform::CompareTextNoCase(it->first, name) != 0) return -1;
  return it->second;
}

std::optional<TFormatSwitch> FindTranslatedFormatSwitch(std::u16string_view name) {
  const auto& names = FormatSwitchesByName();
  const auto it = std::lower_bound(names.begin(), names.end(), name,
                                   [](const TNamedValue& entry, std::u16string_view key) { return entry.first < key; });
  if (it == names.end() || it->first != name) return std::nullopt;
  // The table's numbers must stay equal to the enum's values; "Arabisch" carries 2 and so becomes
  // Arabic.
  return static_cast<TFormatSwitch>(it->second);
}
