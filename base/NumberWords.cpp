/*
 * Spells integers as cardinals and ordinals with one small set of grammar functions per language.
 * The two public word functions reduce the language id to one of four languages, check the range,
 * call that language's functions and upper-case the first character. The range check comes first
 * because the functions index their word tables directly from the digits. German, English and
 * French ordinals are made by changing the end of the cardinal's words, while Spanish has ordinal
 * tables of its own. Numbers that cannot be spelled fall back to digits, with a suffix for
 * ordinals.
 */
#include "base/NumberWords.h"

#include <array>
#include <string_view>

#include "platform/LocaleServices.h"

namespace {

// Primary language ids as they remain after masking with 0x3FF. NumberWithOrdinalSuffix uses the
// same ids as plain case numbers, so both places must agree.
constexpr int kGerman = 7;
constexpr int kEnglish = 9;
constexpr int kSpanish = 10;
constexpr int kFrench = 12;

int PrimaryLanguage(int language) {
  // The low ten bits hold the primary language and the rest the regional variant: 0x0407 gives 7,
  // and 0x0C0A gives 10.
  const int primary = language & 0x3FF;
  return primary == kGerman || primary == kSpanish || primary == kFrench ? primary : kEnglish;
}

// German

constexpr std::array<std::string_view, 20> kGermanUnits = {
    "null",     "eins",     "zwei",     "drei",     "vier",     "fünf",     "sechs",
    "sieben",   "acht",     "neun",     "zehn",     "elf",      "zwölf",    "dreizehn",
    "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
// Indexed by n / 10 - 2, because numbers up to 19 come from the units table: 20 is slot 0 and 90
// is slot 7.
constexpr std::array<std::string_view, 8> kGermanTens = {"zwanzig", "dreißig", "vierzig", "fünfzig",
                                                         "sechzig", "siebzig", "achtzig", "neunzig"};

// "eins" stands only alone or last; inside a compound it is "ein" (einundzwanzig, eintausend).
std::string GermanBelowHundred(int n, bool last) {
  if (n == 1 && !last) return "ein";
  if (n <= 19) return std::string(kGermanUnits[n]);
  const int unit = n % 10;
  std::string words;
  if (unit == 1) words = "einund";
  else if (unit != 0) words = std::string(kGermanUnits[unit]) + "und";
  return words + std::string(kGermanTens[n / 10 - 2]);
}

// A single hundred is plain "hundert" without a leading "ein". For 0 the result is empty, so
// GermanWords turns 2000 into "zweitausend" with nothing after it.
std::string GermanBelowThousand(int n, bool last) {
  std::string words;
  const int hundreds = n / 100;
  if (hundreds > 1) words += kGermanUnits[hundreds];
  if (hundreds > 0) words += "hundert";
  if (n % 100 != 0) words += GermanBelowHundred(n % 100, last);
  return words;
}

// The thousands go through GermanBelowHundred, so n must stay below 100 000; 100 000 itself would
// index past the tens table. 21 101 becomes "einundzwanzig" + "tausend" + "hunderteins".
std::string GermanWords(int n) {
  if (n == 0) return "null";
  std::string words;
  if (n >= 1000) words = GermanBelowHundred(n / 1000, false) + "tausend";
  return words + GermanBelowThousand(n % 1000, true);
}

// Works on the finished cardinal and replaces the first matching ending, so compounds follow their
// last part: "hundertdrei" gives "hundertdritte" and "zwanzig" gives "zwanzigste" through "ig".
// Words without a listed ending just take "te", as "vierzehnte" does.
std::string GermanOrdinal(const std::string& words) {
  static constexpr std::pair<std::string_view, std::string_view> kEndings[] = {
      {"null", "nullste"}, {"eins", "erste"},           {"drei", "dritte"},       {"acht", "achte"},
      {"ig", "igste"},     {"hundert", "hundertste"}, {"tausend", "tausendste"},
  };
  for (const auto& [ending, ordinal] : kEndings) {
    if (words.ends_with(ending)) return words.substr(0, words.size() - ending.size()) + std::string(ordinal);
  }
  return words + "te";
}

// English

constexpr std::array<std::string_view, 20> kEnglishUnits = {
    "zero",    "one",     "two",       "three",    "four",    "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",  "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 8> kEnglishTens = {"twenty", "thirty",  "forty",  "fifty",
                                                          "sixty",  "seventy", "eighty", "ninety"};

// Spells 1 to 999 without "and": 342 becomes "three hundred forty-two". EnglishWords skips empty
// groups before calling it.
std::string EnglishGroup(int n) {
  std::string words;
  const int hundreds = n / 100;
  const int rest = n % 100;
  if (hundreds != 0) words = std::string(kEnglishUnits[hundreds]) + " hundred";
  if (rest == 0) return words;
  if (!words.empty()) words += ' ';
  if (rest <= 19) return words + std::string(kEnglishUnits[rest]);
  words += kEnglishTens[rest / 10 - 2];
  if (rest % 10 != 0) words += "-" + std::string(kEnglishUnits[rest % 10]);
  return words;
}

std::string EnglishWords(int n) {
  if (n == 0) return "zero";
  static constexpr std::pair<int, std::string_view> kScales[] = {
      {1000000000, " billion"}, {1000000, " million"}, {1000, " thousand"}, {1, ""}};
  std::string words;
  for (const auto& [scale, name] : kScales) {
    // Cuts out the three digits that belong to this scale. 1 000 005 gives the groups 0, 1, 0 and
    // 5, hence "one million five"; the largest int has only 2 in the billions.
    const int group = n / scale % 1000;
    if (group == 0) continue;
    if (!words.empty()) words += ' ';
    words += EnglishGroup(group) + std::string(name);
  }
  return words;
}

std::string EnglishOrdinal(const std::string& words) {
  static constexpr std::pair<std::string_view, std::string_view> kLastWords[] = {
      {"one", "first"},       {"two", "second"},       {"three", "third"},       {"five", "fifth"},
      {"eight", "eighth"},    {"nine", "ninth"},       {"twelve", "twelfth"},    {"twenty", "twentieth"},
      {"thirty", "thirtieth"}, {"forty", "fortieth"},  {"fifty", "fiftieth"},    {"sixty", "sixtieth"},
      {"seventy", "seventieth"}, {"eighty", "eightieth"}, {"ninety", "ninetieth"},
  };
  // Only the word after the last space or hyphen changes: in "twenty-one" it starts at 7, which
  // gives "twenty-first". A single word starts at 0.
  const size_t cut = words.find_last_of(" -");
  const size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string_view last = std::string_view(words).substr(start);
  for (const auto& [word, ordinal] : kLastWords) {
    if (last == word) return words.substr(0, start) + std::string(ordinal);
  }
  return words + "th";
}

// Spanish

constexpr std::array<std::string_view, 30> kSpanishUnits = {
    "cero",       "uno",        "dos",        "tres",         "cuatro",      "cinco",
    "seis",       "siete",      "ocho",       "nueve",        "diez",        "once",
    "doce",       "trece",      "catorce",    "quince",       "dieciséis",   "diecisiete",
    "dieciocho",  "diecinueve", "veinte",     "veintiuno",    "veintidós",   "veintitrés",
    "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
// Starts at 30, hence the index n / 10 - 3: Spanish numbers up to 29 are single words and stand in
// the units table.
constexpr std::array<std::string_view, 7> kSpanishTens = {"treinta", "cuarenta", "cincuenta", "sesenta",
                                                          "setenta", "ochenta",  "noventa"};
// Slot 1 is "ciento", the form used when more follows. An exact hundred is "cien" and is handled
// in SpanishWords.
constexpr std::array<std::string_view, 10> kSpanishHundreds = {
    "",           "ciento",    "doscientos", "trescientos",  "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};

// Before "mil" a final "uno" is shortened: "un mil" is never said, but "veintiún mil" and
// "treinta y un mil" are.
std::string SpanishBelowHundred(int n, bool beforeMil) {
  if (beforeMil && n == 21) return "veintiún";
  if (n <= 29) return std::string(kSpanishUnits[n]);
  std::string words(kSpanishTens[n / 10 - 3]);
  if (n % 10 == 1 && beforeMil) return words + " y un";
  if (n % 10 != 0) words += " y " + std::string(kSpanishUnits[n % 10]);
  return words;
}

// A single thousand is plain "mil", so SpanishBelowHundred never gets 1 together with beforeMil.
// 21 100 becomes "veintiún mil cien", and 1101 becomes "mil ciento uno".
std::string SpanishWords(int n) {
  if (n == 0) return "cero";
  std::string words;
  const int thousands = n / 1000;
  if (thousands > 1) words = SpanishBelowHundred(thousands, true) + " ";
  if (thousands > 0) words += "mil";
  const int hundreds = n / 100 % 10;
  const int rest = n % 100;
  auto append = [&](const std::string& part) {
    if (!words.empty()) words += ' ';
    words += part;
  };
  if (hundreds == 1 && rest == 0) append("cien");
  else if (hundreds != 0) append(std::string(kSpanishHundreds[hundreds]));
  if (rest != 0) append(SpanishBelowHundred(rest, false));
  return words;
}

// Takes the number, not the cardinal's words, because the two share too little. Valid for 1 to 99:
// 21 takes tens slot 0 and unit 1, "vigésimo primero".
std::string SpanishOrdinal(int n) {
  static constexpr std::array<std::string_view, 20> kUnits = {
      "",           "primero",      "segundo",       "tercero",      "cuarto",       "quinto",       "sexto",
      "séptimo",    "octavo",       "noveno",        "décimo",       "undécimo",     "duodécimo",    "decimotercero",
      "decimocuarto", "decimoquinto", "decimosexto", "decimoséptimo", "decimoctavo", "decimonoveno"};
  static constexpr std::array<std::string_view, 8> kTens = {"vigésimo",      "trigésimo",   "cuadragésimo",
                                                            "quincuagésimo", "sexagésimo",  "septuagésimo",
                                                            "octogésimo",    "nonagésimo"};
  if (n <= 19) return std::string(kUnits[n]);
  std::string words(kTens[n / 10 - 2]);
  if (n % 10 != 0) words += " " + std::string(kUnits[n % 10]);
  return words;
}

// French

constexpr std::array<std::string_view, 20> kFrenchUnits = {
    "zéro", "un",       "deux",   "trois",  "quatre", "cinq",  "six",   "sept",     "huit",     "neuf",
    "dix",  "onze",     "douze",  "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};

// Below 100. "Quatre-vingts" takes its "s" only when it ends the number.
std::string FrenchBelowHundred(int n, bool plural) {
  if (n <= 19) return std::string(kFrenchUnits[n]);
  static constexpr std::array<std::string_view, 4> kTens = {"vingt", "trente", "quarante", "cinquante"};
  // Only a unit of 1 is joined with "et": "vingt et un" but "vingt-deux".
  if (n < 60) {
    const std::string tens(kTens[n / 10 - 2]);
    const int unit = n % 10;
    if (unit == 0) return tens;
    return tens + (unit == 1 ? " et " : "-") + std::string(kFrenchUnits[unit]);
  }
  // The seventies count on from sixty, so rest runs to 19: 71 is "soixante et onze" and 75 is
  // "soixante-quinze".
  if (n < 80) {
    const int rest = n - 60;
    if (rest == 0) return "soixante";
    return std::string("soixante") + (rest == 1 || rest == 11 ? " et " : "-") + std::string(kFrenchUnits[rest]);
  }
  if (n == 80) return plural ? "quatre-vingts" : "quatre-vingt";
  // The nineties count on from eighty, and neither 81 nor 91 takes "et": "quatre-vingt-un",
  // "quatre-vingt-onze".
  return "quatre-vingt-" + std::string(kFrenchUnits[n - 80]);
}

// Below 1000. "Deux cents" takes its "s" only when it ends the number ("deux cent mille").
std::string FrenchGroup(int n, bool plural) {
  // With plural set, 200 is "deux cents", but 280 is "deux cent quatre-vingts": the "s" moves to
  // the part that ends the number.
  const int hundreds = n / 100;
  const int rest = n % 100;
  std::string words;
  if (hundreds == 1) words = "cent";
  else if (hundreds > 1) words = std::string(kFrenchUnits[hundreds]) + (rest == 0 && plural ? " cents" : " cent");
  if (rest == 0) return words;
  if (!words.empty()) words += ' ';
  return words + FrenchBelowHundred(rest, plural);
}

// plural: whether a final "cent" or "quatre-vingt" takes its "s" (not in ordinals).
std::string FrenchWords(int n, bool plural) {
  if (n == 0) return "zéro";
  std::string words;
  const int thousands = n / 1000;
  // False, because "mille" follows and the multiplier does not end the number: 80 000 is
  // "quatre-vingt mille". A single thousand has no multiplier.
  if (thousands > 1) words = FrenchGroup(thousands, false) + " ";
  if (thousands > 0) words += "mille";
  if (n % 1000 != 0) {
    if (!words.empty()) words += ' ';
    words += FrenchGroup(n % 1000, plural);
  }
  return words;
}

// Zero keeps its cardinal form and only 1 itself is "premier"; 21 is "vingt et unième". Before
// "ième" the last word is adjusted: "quatre" loses its "e", "neuf" becomes "neuv" and "cinq"
// becomes "cinqu".
std::string FrenchOrdinal(int n) {
  if (n == 0) return "zéro";
  if (n == 1) return "premier";
  std::string words = FrenchWords(n, false);
  if (words.ends_with('e')) words.pop_back();
  if (words.ends_with('f')) words.back() = 'v';
  else if (words.ends_with('q')) words += 'u';
  return words + "ième";
}

}  // namespace

// The range is tested before any spelling, since the German, Spanish and French functions would
// read past their tables above it. English has no upper limit, as its scales cover the whole int
// range.
std::string NumberToWordsA(int n, int language) {
  std::string words;
  switch (PrimaryLanguage(language)) {
    case kGerman:
      if (n < 0 || n > 99999) return std::to_string(n);
      words = GermanWords(n);
      break;
    case kSpanish:
      if (n < 0 || n > 99999) return std::to_string(n);
      words = SpanishWords(n);
      break;
    case kFrench:
      if (n < 0 || n > 999999) return std::to_string(n);
      words = FrenchWords(n, true);
      break;
    default:
      if (n < 0) return std::to_string(n);
      words = EnglishWords(n);
      break;
  }
  return platform::UpperCaseFirst(words);
}

// Out of range, the original language id is passed on, so German 100 000 becomes "100000." and
// Spanish 100 becomes "100º".
std::string OrdinalToWords(int n, int language) {
  std::string words;
  switch (PrimaryLanguage(language)) {
    case kGerman:
      if (n < 0 || n > 99999) return NumberWithOrdinalSuffix(n, language);
      words = GermanOrdinal(GermanWords(n));
      break;
    case kSpanish:
      if (n < 1 || n > 99) return NumberWithOrdinalSuffix(n, language);
      words = SpanishOrdinal(n);
      break;
    case kFrench:
      if (n < 0 || n > 999999) return NumberWithOrdinalSuffix(n, language);
      words = FrenchOrdinal(n);
      break;
    default:
      if (n < 0) return NumberWithOrdinalSuffix(n, language);
      words = EnglishOrdinal(EnglishWords(n));
      break;
  }
  return platform::UpperCaseFirst(words);
}

std::string NumberWithOrdinalSuffix(int n, int language) {
  std::string digits = std::to_string(n);
  const int lastTwo = n % 100;
  // Uses the masked id itself and not PrimaryLanguage, which would turn every language without
  // word tables into English.
  switch (language & 0x3FF) {
    case 3:  // Catalan
      // Compares the whole number and not its last digit: 3 gives "3r", but 23 gives "23è".
      if (n == 1) return digits + ".";
      if (n == 2) return digits + "n";
      if (n == 3) return digits + "r";
      if (n == 4) return digits + "t";
      if (n == 14) return digits + "èh";
      return digits + "è";
    case 5: case 7: case 11: case 20:
      return digits + ".";
    case 6:  // Danish
      // The last two digits decide, so 101 is "101ste" like 1, while 21 falls to the default,
      // "21nde".
      switch (lastTwo) {
        case 0: return digits + "ende";
        case 1: return digits + "ste";
        case 2: return digits + "nden";
        case 3: return digits + "dje";
        case 4: return digits + "rde";
        case 5: case 6: case 11: case 12: case 30: return digits + "te";
        default: return digits + "nde";
      }
    case 10: case 16: case 22:
      return digits + "º";
    case 12:
      return digits + (n == 1 ? "er" : "e");
    case 19:
      return digits + "e";
    case 29:  // Swedish
      // 1 and 2 at the end take ":a" except in 11 and 12: 21 gives "21:a", while 112 gives
      // "112:e".
      return digits + ((n % 10 == 1 || n % 10 == 2) && lastTwo != 11 && lastTwo != 12 ? ":a" : ":e");
    default:
      // The teens are tested first, because their last digit would mislead: 111 is "111th" but 121
      // is "121st".
      if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) return digits + "th";
      switch (n % 10) {
        case 1: return digits + "st";
        case 2: return digits + "nd";
        case 3: return digits + "rd";
        default: return digits + "th";
      }
  }
}
