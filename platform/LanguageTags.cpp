/*
 * Converts between language tags, Windows language ids and POSIX locale names using two constant
 * tables. LanguageIdFromTag searches the full tags first and, for a two-letter language with an
 * unlisted region, builds an id from the primary language table. LanguageIdFromPosixLocale
 * rewrites a locale name as a tag and goes through the same lookup, trying a Latin script variant
 * when the plain tag fails. Zero means "not found" throughout, so no row may use it as an id.
 */
#include "platform/LanguageTags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace platform {
namespace {

// A row of either table: the tag is a full one with a Windows language id in the first, and a bare
// language code with its primary id in the second.
struct TTagId {
  std::string_view tag;
  int id;
};

// Sorted by tag, byte by byte, for binary search.
constexpr std::array<TTagId, 175> kLanguageTags{{
    {"af-ZA", 1078}, {"am-ET", 1118}, {"ar-AE", 14337}, {"ar-BH", 15361}, {"ar-DZ", 5121},
    {"ar-EG", 3073}, {"ar-IQ", 2049}, {"ar-JO", 11265}, {"ar-KW", 13313}, {"ar-LB", 12289},
    {"ar-LY", 4097}, {"ar-MA", 6145}, {"ar-OM", 8193}, {"ar-QA", 16385}, {"ar-SA", 1025},
    {"ar-SY", 10241}, {"ar-TN", 7169}, {"ar-YE", 9217}, {"as-IN", 1101}, {"az-AZ-Cyrl", 2092},
    {"az-AZ-Latn", 1068}, {"be-BY", 1059}, {"ber-DZ", 2143}, {"bg-BG", 1026}, {"bn-IN", 1093},
    {"bo-BT", 2129}, {"bo-CN", 1105}, {"ca-AD", 1027}, {"cs-CZ", 1029}, {"cy-GB", 1106},
    {"da-DK", 1030}, {"de-AT", 3079}, {"de-CH", 2055}, {"de-DE", 1031}, {"de-LI", 5127},
    {"de-LU", 4103}, {"div-MV", 1125}, {"el-GR", 1032}, {"en-AU", 3081}, {"en-BZ", 10249},
    {"en-CA", 4105}, {"en-CB", 9225}, {"en-GB", 2057}, {"en-IE", 6153}, {"en-IN", 16393},
    {"en-JA", 8201}, {"en-MY", 17417}, {"en-NZ", 5129}, {"en-PH", 13321}, {"en-SG", 18441},
    {"en-TT", 11273}, {"en-US", 1033}, {"en-ZA", 7177}, {"en-ZW", 12297}, {"es-AR", 11274},
    {"es-BO", 16394}, {"es-CL", 13322}, {"es-CO", 9226}, {"es-CR", 5130}, {"es-DO", 7178},
    {"es-EC", 12298}, {"es-ES", 3082}, {"es-ES-ts", 1034}, {"es-GT", 4106}, {"es-HN", 18442},
    {"es-MX", 2058}, {"es-NI", 19466}, {"es-PA", 6154}, {"es-PE", 10250}, {"es-PR", 20490},
    {"es-PY", 15370}, {"es-SV", 17418}, {"es-UR", 14346}, {"es-US", 21514}, {"es-VE", 8202},
    {"et-EE", 1061}, {"eu-ES", 1069}, {"fa-IR", 1065}, {"fi-FI", 1035}, {"fil-PH", 1124},
    {"fo-FO", 1080}, {"fr-BE", 2060}, {"fr-CA", 3084}, {"fr-CH", 4108}, {"fr-FR", 1036},
    {"fr-LU", 5132}, {"fr-MC", 6156}, {"fy-NL", 1122}, {"ga-IE", 2108}, {"gl-ES", 1110},
    {"gu-IN", 1095}, {"ha-NG-Latn", 1128}, {"he-IL", 1037}, {"hi-IN", 1081}, {"hr-BA", 4122},
    {"hr-HR", 1050}, {"hu-HU", 1038}, {"hy-AM", 1067}, {"id-ID", 1057}, {"ii-CN", 1144},
    {"is-IS", 1039}, {"it-CH", 2064}, {"it-IT", 1040}, {"iu-CA-Cans", 1117}, {"ja-JP", 1041},
    {"ka-GE", 1079}, {"kk-KZ", 1087}, {"km-KH", 1107}, {"kn-IN", 1099}, {"ko-KR", 1042},
    {"kok-IN", 1111}, {"ky-KG", 1088}, {"la-Latn", 1142}, {"lo-LA", 1108}, {"lt-LT", 1063},
    {"lv-LV", 1062}, {"mi-NZ", 1153}, {"mk-MK", 1071}, {"ml-IN", 1100}, {"mn-MN", 2128},
    {"mr-IN", 1102}, {"ms-BN", 2110}, {"ms-MY", 1086}, {"mt-MT", 1082}, {"nb-NO", 1044},
    {"ne-NP", 1121}, {"nl-BE", 2067}, {"nl-NL", 1043}, {"nn-NO", 2068}, {"or-IN", 1096},
    {"pa-IN", 1094}, {"pl-PL", 1045}, {"ps-AF", 1123}, {"pt-BR", 1046}, {"pt-PT", 2070},
    {"quz-BO", 1131}, {"quz-EC", 2155}, {"quz-PE", 3179}, {"ro-RO", 1048}, {"ru-RU", 1049},
    {"sa-IN", 1103}, {"se-SE", 1083}, {"si-LK", 1115}, {"sk-SK", 1051}, {"sl-SI", 1060},
    {"sq-AL", 1052}, {"sr-SP-Cyrl", 3098}, {"sr-SP-Latn", 2074}, {"sv-FI", 2077}, {"sv-SE", 1053},
    {"sw-KE", 1089}, {"syr-SY", 1114}, {"ta-IN", 1097}, {"te-IN", 1098}, {"tg-TJ-Cyrl", 1064},
    {"th-TH", 1054}, {"tk-TM", 1090}, {"tn-ZA", 1074}, {"tr-IN", 2080}, {"tr-TR", 1055},
    {"tt-RU", 1092}, {"ug-CN", 1152}, {"uk-UA", 1058}, {"ur-PK", 1056}, {"uz-UZ-Cyrl", 2115},
    {"uz-UZ-Latn", 1091}, {"vi-VN", 1066}, {"xh-ZA", 1076}, {"yo-NG", 1130}, {"zh-CN", 2052},
    {"zh-HK", 3076}, {"zh-MO", 5124}, {"zh-SG", 4100}, {"zh-TW", 1028}, {"zu-ZA", 1077},
}};

// Two-letter languages and their primary ids, sorted by the two bytes read as a little-endian
// 16-bit number (second letter first).
constexpr std::array<TTagId, 71> kTwoLetterLanguages{{
    {"ca", 3}, {"da", 6}, {"fa", 41}, {"ja", 17}, {"ka", 55}, {"la", 118}, {"sa", 79}, {"ta", 73},
    {"id", 33}, {"sd", 89}, {"be", 35}, {"de", 7}, {"he", 13}, {"ne", 97}, {"te", 74}, {"af", 54},
    {"bg", 2}, {"sh", 26}, {"th", 30}, {"zh", 4}, {"fi", 11}, {"hi", 57}, {"vi", 42}, {"kk", 63},
    {"mk", 47}, {"sk", 27}, {"uk", 34}, {"el", 8}, {"gl", 86}, {"ml", 76}, {"nl", 19}, {"pl", 21},
    {"sl", 36}, {"bn", 69}, {"en", 9}, {"kn", 75}, {"mn", 80}, {"fo", 56}, {"ko", 18}, {"no", 20},
    {"ro", 24}, {"sq", 28}, {"ar", 1}, {"fr", 12}, {"hr", 26}, {"mr", 78}, {"or", 72}, {"tr", 31},
    {"ur", 32}, {"as", 77}, {"cs", 5}, {"es", 10}, {"is", 15}, {"ks", 96}, {"ms", 62}, {"et", 37},
    {"it", 16}, {"lt", 39}, {"pt", 22}, {"tt", 68}, {"eu", 45}, {"gu", 71}, {"hu", 14}, {"ru", 25},
    {"lv", 38}, {"sv", 29}, {"sw", 65}, {"hy", 43}, {"ky", 64}, {"az", 44}, {"uz", 67},
}};

// The comparison is strict, so a duplicate tag fails the build as well as a misplaced one. Order
// is by bytes: "be-BY" stands before "ber-DZ" because '-' is less than 'r'.
constexpr bool TagsSorted() {
  for (size_t i = 1; i < kLanguageTags.size(); ++i) {
    if (!(kLanguageTags[i - 1].tag < kLanguageTags[i].tag)) return false;
  }
  return true;
}
static_assert(TagsSorted(), "language tags must stay sorted for the binary search");

// The second letter is the high byte and so decides first: "ta" is 0x6174 and sorts before "id",
// 0x6469. New rows of the two-letter table must be placed by this key, as TagsSorted checks only
// the other table. The code must have at least two characters.
uint16_t TwoLetterKey(std::string_view code) {
  return static_cast<uint16_t>(static_cast<uint8_t>(code[0]) | (static_cast<uint8_t>(code[1]) << 8));
}

int PrimaryIdOfTwoLetters(std::string_view code) {
  const uint16_t key = TwoLetterKey(code);
  const auto it = std::lower_bound(kTwoLetterLanguages.begin(), kTwoLetterLanguages.end(), key,
                                   [](const TTagId& row, uint16_t k) { return TwoLetterKey(row.tag) < k; });
  // lower_bound gives the first row not below the key, which may be another language, so equality
  // is still checked.
  if (it == kTwoLetterLanguages.end() || TwoLetterKey(it->tag) != key) return 0;
  return it->id;
}

}  // namespace

int LanguageIdFromTag(std::string_view tag) {
  if (tag.empty()) return 0;
  if (std::isdigit(static_cast<unsigned char>(tag[0]))) {
    int id = 0;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), id);
    // The whole text must be digits and fit an int: "1031" gives 1031, while "1031x" or an
    // overflowing number gives 0.
    return error == std::errc() && end == tag.data() + tag.size() ? id : 0;
  }
  const size_t dash = tag.find('-');
  // A bare language such as "de" is not accepted here; the tag needs a dash after at least two
  // characters.
  if (dash == std::string_view::npos || dash < 2) return 0;
  const auto it = std::lower_bound(kLanguageTags.begin(), kLanguageTags.end(), tag,
                                   [](const TTagId& row, std::string_view t) { return row.tag < t; });
  // The match is exact, including case: "de-AT" gives 3079, but "de-at" misses and falls to the
  // language default, 1031.
  if (it != kLanguageTags.end() && it->tag == tag) return it->id;
  // The primary table holds two-letter codes only, so an unlisted region of a longer code such as
  // "fil" gives 0.
  if (dash != 2) return 0;
  const int primary = PrimaryIdOfTwoLetters(tag.substr(0, 2));
  // For "de-BE" the primary id is 7, giving 0x400 + 7 = 1031. An unknown language must stay 0, or
  // it would turn into the id 0x400.
  return primary ? 0x400 + primary : 0;
}

std::string LanguageTag(int languageId) {
  // The table is ordered by tag, not by id, so this direction has to scan it.
  for (const TTagId& row : kLanguageTags) {
    if (row.id == languageId) return std::string(row.tag);
  }
  // The decimal text can be read back: LanguageIdFromTag turns a positive id written this way into
  // the same number.
  return std::to_string(languageId);
}

int LanguageIdFromPosixLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view modifier;
  // The modifier is cut off before the codeset because it comes last: "uz_UZ.UTF-8@cyrillic"
  // leaves "uz_UZ.UTF-8" here and "uz_UZ" after the next cut.
  if (const size_t at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  locale = locale.substr(0, locale.find('.'));
  // Tested after the codeset is gone, so that "C.UTF-8" also counts as no language.
  if (locale.empty() || locale == "C" || locale == "POSIX") return 0;
  std::string tag(locale);
  std::replace(tag.begin(), tag.end(), '_', '-');
  // The script goes at the end, where the tag table has it: "uz_UZ@cyrillic" becomes "uz-UZ-Cyrl"
  // and gives 2115. Other modifiers, such as "euro", are ignored.
  if (modifier == "latin") tag += "-Latn";
  if (modifier == "cyrillic") tag += "-Cyrl";
  // The first nonzero id ends the search. "ha_NG" has no row of its own and gives 0 here, then
  // matches as "ha-NG-Latn", 1128. A bare "de" fails here for want of a dash, but with "-Latn"
  // added it reaches its default id, 1031.
  if (const int id = LanguageIdFromTag(tag)) return id;
  // Script variants are tagged with their script; without a modifier take the Latin one.
  if (const int latin = LanguageIdFromTag(tag + "-Latn")) return latin;
  // Regions the tag table lacks (de_BE, sr_RS) still name a known language.
  const std::string_view language = std::string_view(tag).substr(0, tag.find('-'));
  if (language.size() != 2) return 0;
  const int primary = PrimaryIdOfTwoLetters(language);
  return primary ? 0x400 + primary : 0;
}

}  // namespace platform
