/*
 * Checks how integers are spelled out as cardinals, as ordinals and as digits with an ordinal
 * suffix, depending on a language id. Each test runs a table of TWordsCase rows through one
 * function, and the range test also covers the digits that replace words when a number is out of
 * range. The rows sit mostly at irregular forms and at the edges of ranges, so a change to one
 * language's rules should show up as a named row.
 */
#include "base/NumberWords.h"

#include <gtest/gtest.h>

namespace {

// These are primary language numbers, the low ten bits of a full Windows language id: 0x0407 &
// 0x3FF is 7, so the row with 0x0407 expects German words.
constexpr int kGerman = 7;
constexpr int kEnglish = 9;
constexpr int kSpanish = 10;
constexpr int kFrench = 12;

struct TWordsCase {
  int language;
  int n;
  const char* words;
};

}  // namespace

TEST(NumberWords, CardinalsInFourLanguages) {
  // Many rows pin forms that change with what follows. French 80 is "Quatre-vingts" and keeps its
  // s at the end of 2080, but loses it before "mille" in 80000. Spanish "Veintiuno" shortens to
  // "Veintiún" before "mil". German "Eins" becomes "Ein" in "Eintausend", while 100 is plain
  // "Hundert". Only the first letter of the whole text is a capital.
  const TWordsCase cases[] = {
      {kGerman, 0, "Null"},
      {kGerman, 1, "Eins"},
      {kGerman, 17, "Siebzehn"},
      {kGerman, 21, "Einundzwanzig"},
      {kGerman, 100, "Hundert"},
      {kGerman, 101, "Hunderteins"},
      {kGerman, 200, "Zweihundert"},
      {kGerman, 1000, "Eintausend"},
      {kGerman, 1001, "Eintausendeins"},
      {kGerman, 1100, "Eintausendhundert"},
      {kGerman, 21021, "Einundzwanzigtausendeinundzwanzig"},
      {kGerman, 99999, "Neunundneunzigtausendneunhundertneunundneunzig"},
      {kEnglish, 0, "Zero"},
      {kEnglish, 40, "Forty"},
      {kEnglish, 44, "Forty-four"},
      {kEnglish, 115, "One hundred fifteen"},
      {kEnglish, 1000001, "One million one"},
      {kEnglish, 2000000000, "Two billion"},
      {kEnglish, 2147483647,
       "Two billion one hundred forty-seven million four hundred eighty-three thousand six hundred forty-seven"},
      {kSpanish, 0, "Cero"},
      {kSpanish, 21, "Veintiuno"},
      {kSpanish, 31, "Treinta y uno"},
      {kSpanish, 100, "Cien"},
      {kSpanish, 101, "Ciento uno"},
      {kSpanish, 500, "Quinientos"},
      {kSpanish, 555, "Quinientos cincuenta y cinco"},
      {kSpanish, 700, "Setecientos"},
      {kSpanish, 900, "Novecientos"},
      {kSpanish, 1000, "Mil"},
      {kSpanish, 1100, "Mil cien"},
      {kSpanish, 2000, "Dos mil"},
      {kSpanish, 21000, "Veintiún mil"},
      {kSpanish, 31001, "Treinta y un mil uno"},
      {kFrench, 0, "Zéro"},
      {kFrench, 21, "Vingt et un"},
      {kFrench, 70, "Soixante-dix"},
      {kFrench, 71, "Soixante et onze"},
      {kFrench, 80, "Quatre-vingts"},
      {kFrench, 91, "Quatre-vingt-onze"},
      {kFrench, 100, "Cent"},
      {kFrench, 200, "Deux cents"},
      {kFrench, 201, "Deux cent un"},
      {kFrench, 1000, "Mille"},
      {kFrench, 2080, "Deux mille quatre-vingts"},
      {kFrench, 80000, "Quatre-vingt mille"},
      {kFrench, 200000, "Deux cent mille"},
      {0x0407, 3, "Drei"},  // a full language id counts by its primary language
      {22, 3, "Three"},     // other languages are English
  };
  for (const TWordsCase& c : cases) EXPECT_EQ(NumberToWordsA(c.n, c.language), c.words) << c.language << " " << c.n;
}

TEST(NumberWords, NumbersOutsideTheRangeComeAsDigits) {
  // The limit depends on the language. German still has words for 99999 but not for 100000, French
  // has words for 200000 but not for 1000000, and English reaches 2147483647, the largest int.
  // Negative numbers come as digits, sign included.
  const TWordsCase cases[] = {
      {kGerman, 100000, "100000"}, {kGerman, -1, "-1"},     {kSpanish, 100000, "100000"},
      {kFrench, 1000000, "1000000"}, {kEnglish, -5, "-5"},
  };
  for (const TWordsCase& c : cases) EXPECT_EQ(NumberToWordsA(c.n, c.language), c.words) << c.language << " " << c.n;
  EXPECT_EQ(OrdinalToWords(100000, kGerman), "100000.");
  // Spanish ordinals stop sooner than Spanish cardinals: 99 is "Nonagésimo noveno", while 100
  // falls back to digits plus the suffix, although the cardinal "Cien" exists. Zero falls back
  // too, unlike French, which expects "Zéro".
  EXPECT_EQ(OrdinalToWords(100, kSpanish), "100º");
  EXPECT_EQ(OrdinalToWords(0, kSpanish), "0º");
}

TEST(NumberWords, Ordinals) {
  // English changes only the last word, so 1000003 ends in "third". German adds "te" to 17 but
  // "ste" from 20 on, with 1, 3 and 8 irregular. French has "Premier" for 1 alone; 21 ends in
  // "unième".
  const TWordsCase cases[] = {
      {kEnglish, 1, "First"},
      {kEnglish, 12, "Twelfth"},
      {kEnglish, 21, "Twenty-first"},
      {kEnglish, 40, "Fortieth"},
      {kEnglish, 44, "Forty-fourth"},
      {kEnglish, 100, "One hundredth"},
      {kEnglish, 1000003, "One million third"},
      {kGerman, 1, "Erste"},
      {kGerman, 3, "Dritte"},
      {kGerman, 8, "Achte"},
      {kGerman, 20, "Zwanzigste"},
      {kGerman, 21, "Einundzwanzigste"},
      {kGerman, 100, "Hundertste"},
      {kGerman, 1000, "Eintausendste"},
      {kGerman, 17, "Siebzehnte"},
      {kSpanish, 1, "Primero"},
      {kSpanish, 10, "Décimo"},
      {kSpanish, 13, "Decimotercero"},
      {kSpanish, 21, "Vigésimo primero"},
      {kSpanish, 99, "Nonagésimo noveno"},
      {kFrench, 0, "Zéro"},
      {kFrench, 1, "Premier"},
      {kFrench, 4, "Quatrième"},
      {kFrench, 5, "Cinquième"},
      {kFrench, 9, "Neuvième"},
      {kFrench, 21, "Vingt et unième"},
      {kFrench, 80, "Quatre-vingtième"},
      {kFrench, 200, "Deux centième"},
      {kFrench, 1000, "Millième"},
  };
  for (const TWordsCase& c : cases) EXPECT_EQ(OrdinalToWords(c.n, c.language), c.words) << c.language << " " << c.n;
}

TEST(NumberWords, OrdinalSuffixes) {
  // The last digit is not enough to choose a suffix. In English 103 gives "rd" but 113 gives "th",
  // because 11 to 13 are exceptions in every hundred. Language 29 likewise has ":a" for 21 but
  // ":e" for 11.
  const TWordsCase cases[] = {
      {kEnglish, 1, "1st"},   {kEnglish, 11, "11th"},  {kEnglish, 22, "22nd"},  {kEnglish, 113, "113th"},
      {kEnglish, 103, "103rd"}, {29, 21, "21:a"},      {29, 11, "11:e"},        {29, 12, "12:e"},
      {29, 2, "2:a"},         {6, 100, "100ende"},     {6, 1, "1ste"},          {6, 30, "30te"},
      {6, 47, "47nde"},       {3, 1, "1."},            {3, 14, "14èh"},         {3, 5, "5è"},
      {kGerman, 3, "3."},     {kSpanish, 3, "3º"},     {kFrench, 1, "1er"},     {kFrench, 2, "2e"},
      {19, 4, "4e"},          {0x0409, 2, "2nd"},
  };
  for (const TWordsCase& c : cases)
    EXPECT_EQ(NumberWithOrdinalSuffix(c.n, c.language), c.words) << c.language << " " << c.n;
}
