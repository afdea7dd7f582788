/*
 * Guesses the base forms an English or French word may come from by taking off prefixes and
 * endings and repairing the spelling of what is left. GenerateBaseForms lowers the word, lets
 * TFormCollector produce candidates in three passes, and adds those that survive its filters to
 * the caller's list. The collector keeps one pass's candidates in m_working, where each step reads
 * a copy of the list and adds to the original. Nothing here checks that a candidate is a real
 * word, so many are not.
 */
#include "proofing/WordForms.h"

#include <algorithm>
#include <array>
#include <map>

#include "proofing/LanguageCodePage.h"

namespace {

constexpr int kPrimaryEnglish = 0x09;
constexpr int kPrimaryFrench = 0x0C;

// The count in the type must match the list: too small a number does not compile, and too large a
// one leaves empty prefixes, which match every word.
constexpr std::array<std::string_view, 34> kEnglishPrefixes = {
    "anti", "counter", "de",    "dis",   "dys",  "extra", "fore", "hyper", "im",   "in",    "inter", "ir",
    "mega", "micro",   "mid",   "mini",  "mis",  "mono",  "multi", "non",  "out",  "over",  "post",  "pre",
    "pro",  "re",      "semi",  "sub",   "super", "tele", "trans", "ultra", "un",  "under"};

// Grouped by their last letter, which is how a word's candidates are found.
constexpr std::string_view kEnglishSuffixes[] = {
    "'", "ic", "istic", "'d", "ed", "anced", "enced", "ified", "ioned", "ered", "ised", "icised", "alised",
    "tionised", "erised", "atised", "itised", "ated", "icated", "erated", "ested", "ized", "icized", "alized",
    "tionized", "erized", "atized", "itized", "hood", "ee", "ance", "ence", "icide", "age", "like", "able",
    "ionable", "isable", "erisable", "izable", "erizable", "ible", "aire", "ure", "ture", "ature", "ise",
    "alise", "tionise", "erise", "atise", "itise", "ate", "icate", "erate", "ite", "ive", "ative", "ize",
    "alize", "tionize", "erize", "atize", "itize", "ing", "ancing", "encing", "ioning", "ering", "ising",
    "alising", "tionising", "erising", "atising", "itising", "ating", "icating", "erating", "esting",
    "ifying", "izing", "alizing", "tionizing", "erizing", "atizing", "itizing", "ish", "al", "ical",
    "istical", "ial", "atorial", "ential", "inal", "ional", "ational", "itional", "ental", "mental", "estal",
    "ual", "estual", "ival", "atival", "full", "ifull", "ful", "ism", "alism", "entialism", "inalism",
    "ationalism", "ionism", "tionism", "ationism", "atism", "ivism", "ativism", "ian", "ician", "arian",
    "itarian", "ion", "tion", "ation", "cation", "ification", "isation", "icisation", "alisation",
    "erisation", "atisation", "itisation", "ization", "alization", "atization", "itization", "ition", "ship",
    "anceship", "atorship", "antship", "er", "eer", "ancer", "ier", "ifier", "iser", "atiser", "izer",
    "atizer", "or", "ator", "icator", "s", "'s", "ics", "istics", "ereds", "hoods", "es", "ances", "ences",
    "icides", "ees", "ages", "cies", "acies", "eracies", "ancies", "encies", "ifies", "aries", "onaries",
    "ionaries", "eries", "ories", "atories", "ties", "ities", "icities", "alities", "entialities",
    "inalities", "abilities", "isabilities", "izabilities", "ibilities", "arities", "ivities", "alties",
    "ables", "isables", "izables", "ibles", "aires", "ures", "tures", "atures", "ises", "alises", "tionises",
    "erises", "atises", "itises", "enses", "nesses", "ednesses", "ienesses", "ablenesses", "iblenesses",
    "atenesses", "ivenesses", "ativenesses", "ingnesses", "alnesses", "ousnesses", "ates", "icates", "erates",
    "ites", "entes", "ives", "atives", "izes", "alizes", "tionizes", "erizes", "atizes", "itizes", "ings",
    "ancings", "erings", "isings", "alisings", "atings", "ifyings", "izings", "alizings", "als", "icals",
    "ials", "atorials", "entials", "inals", "ionals", "ationals", "itionals", "mentals", "uals", "estuals",
    "ivals", "ativals", "fulls", "ifulls", "fuls", "isms", "alisms", "inalisms", "ationalisms", "ionisms",
    "tionisms", "ationisms", "atisms", "ivisms", "ians", "icians", "arians", "itarians", "ions", "tions",
    "ations", "cations", "ifications", "isations", "icisations", "alisations", "erisations", "atisations",
    "itisations", "izations", "alizations", "erizations", "atizations", "itizations", "itions", "ships",
    "anceships", "atorships", "antships", "ers", "ancers", "eers", "iers", "ifiers", "isers", "atisers",
    "izers", "atizers", "ors", "ators", "icators", "less", "ateless", "iveless", "ionless", "tionless",
    "ness", "edness", "ieness", "ableness", "ibleness", "ateness", "iveness", "ativeness", "ingness",
    "ishness", "iness", "liness", "ariness", "itariness", "alness", "entialness", "fullness", "fulness",
    "tionness", "lessness", "ousness", "uousness", "ants", "ents", "ients", "ments", "isements", "izements",
    "ests", "iests", "ists", "alists", "entialists", "ationalists", "ionists", "tionists", "ationists",
    "erists", "atists", "us", "ous", "ious", "itious", "uous", "ivous", "ant", "ent", "ient", "ment",
    "isement", "izement", "est", "iest", "ist", "alist", "entialist", "ationalist", "ionist", "tionist",
    "ationist", "erist", "atist", "cy", "acy", "eracy", "ancy", "ency", "ify", "ly", "ably", "isably",
    "izably", "ibly", "edly", "atedly", "ately", "ively", "atively", "ingly", "atingly", "ishly", "ily",
    "arily", "orily", "ally", "ically", "istically", "ially", "atorially", "entially", "ionally", "ationally",
    "entally", "estally", "ually", "estually", "fully", "ifully", "arly", "lessly", "ionlessly", "ousnessly",
    "ously", "iously", "uously", "antly", "ently", "ary", "onary", "ionary", "tionary", "itary", "ery", "ory",
    "atory", "icatory", "ty", "ity", "icity", "ality", "entiality", "inality", "ability", "isability",
    "izability", "ibility", "arity", "ivity", "alty",
};

// An ending and what replaces it; the first pair that fits is used, so "women" becomes "woman".
struct TIrregular {
  std::string_view ending;
  std::string_view base;
};
constexpr TIrregular kIrregularEnglish[] = {
    {"men", "man"}, {"phobia", "phobe"}, {"phobiac", "phobe"}, {"phobiacs", "phobe"}};

// "y" counts as a vowel here and is missing from the consonants below. Accented letters are in
// neither list, so the spelling repairs that ask for a consonant pass them by.
bool IsVowel(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }
bool IsConsonant(char c) { return c != 0 && std::string_view("bcdfghjklmnpqrstvwxz").find(c) != std::string_view::npos; }

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The count must not exceed the length: the subtraction would wrap and the whole text would come
// back. The callers test the length or the ending first.
std::string WithoutEnding(std::string_view text, size_t count) { return std::string(text.substr(0, text.size() - count)); }

std::string ApplyIrregular(std::string_view word) {
  for (const TIrregular& pair : kIrregularEnglish) {
    if (EndsWith(word, pair.ending)) return WithoutEnding(word, pair.ending.size()) + std::string(pair.base);
  }
  return std::string(word);
}

// The suffixes that end in each letter.
const std::map<char, std::vector<std::string_view>>& SuffixesByLastLetter() {
  // Built once, at the first call. The entries are views of the constant list above and so remain
  // valid.
  static const auto table = [] {
    std::map<char, std::vector<std::string_view>> byLetter;
    for (std::string_view suffix : kEnglishSuffixes) byLetter[suffix.back()].push_back(suffix);
    return byLetter;
  }();
  return table;
}

class TFormCollector {
 public:
  TFormCollector(bool english, bool french, TBaseFormUse use) : m_english(english), m_french(french), m_use(use) {}

  std::vector<std::string> Run(const std::string& word) {
    std::vector<std::string> result;
    // Pass 1 takes off prefixes, pass 2 suffixes and pass 3 both; without the word-family use no
    // prefix goes. Each pass starts from the word itself, so the result holds repeats, which
    // GenerateBaseForms drops.
    for (int pass = 1; pass <= 3; ++pass) {
      m_working.clear();
      Add(word);
      // The length test comes before back(), which an empty word could not answer.
      if (m_english && word.size() > 6 && word.back() == 'e') Add(WithoutEnding(word, 1));
      if (pass != 2 && m_use == TBaseFormUse::WordFamily) StripPrefixes();
      if (pass != 1) StripSuffixes();
      for (std::string& form : m_working) result.push_back(std::move(form));
    }
    // A word without an irregular ending comes back unchanged and is just one more repeat.
    if (m_english) result.push_back(ApplyIrregular(word));
    return result;
  }

 private:
  void Add(std::string form) {
    if (std::find(m_working.begin(), m_working.end(), form) == m_working.end()) m_working.push_back(std::move(form));
  }

  void StripPrefixes() {
    if (!m_english) return;
    // A copy, because Add may move the elements of m_working while the loop runs. It also means
    // that one prefix at most is taken off in a pass.
    const std::vector<std::string> entries = m_working;
    for (const std::string& entry : entries) {
      for (std::string_view prefix : kEnglishPrefixes) {
        // At least four letters must remain: "unhappy" has 7, more than 2 + 3, and gives "happy",
        // but "undo" is left alone. All fitting prefixes are tried, so "underground" gives both
        // "derground" and "ground".
        if (!entry.starts_with(prefix) || entry.size() <= prefix.size() + 3) continue;
        const std::string rest = ApplyIrregular(std::string_view(entry).substr(prefix.size()));
        Add(rest);
        if (rest.size() > 6 && rest.back() == 'e') Add(WithoutEnding(rest, 1));
      }
    }
  }

  void StripSuffixes() {
    const std::vector<std::string> entries = m_working;
    for (const std::string& entry : entries) {
      if (entry.empty()) continue;
      if (m_french) {
        // French loses a final "s" and nothing else, and at least three letters remain.
        if (entry.back() == 's' && entry.size() > 3) Add(WithoutEnding(entry, 1));
        continue;
      }
      if (!m_english) continue;
      const auto& table = SuffixesByLastLetter();
      const auto found = table.find(entry.back());
      if (found == table.end()) continue;
      for (std::string_view suffix : found->second) {
        // At least three letters must remain, which CompleteStem relies on when it reads the last
        // one. Every fitting suffix is tried: "nations" gives "nation" and "nat", but not "na",
        // since 7 is not more than 5 + 2.
        if (!EndsWith(entry, suffix) || entry.size() <= suffix.size() + 2) continue;
        CompleteStem(WithoutEnding(entry, suffix.size()), suffix);
      }
    }
    // Copied again so that the stems just added get variants too, while the variants themselves
    // get none. This step runs for French as well.
    const std::vector<std::string> stems = m_working;
    for (const std::string& entry : stems) AddSpellingVariants(entry);
  }

  void CompleteStem(const std::string& stem, std::string_view suffix) {
    Add(stem);
    const char last = stem.back();
    const char beforeLast = stem.size() > 1 ? stem[stem.size() - 2] : 0;
    // A suffix that begins with a vowel often changes the end of the stem, and the steps below
    // undo that. "running" leaves "runn" and gives "run", "panicking" leaves "panick" and gives
    // "panic", and "happiest" leaves "happi" and gives "happy".
    if (IsVowel(suffix.front())) {
      if (IsConsonant(last) && last == beforeLast) Add(WithoutEnding(stem, 1));
      if (EndsWith(stem, "ck")) Add(WithoutEnding(stem, 1));
      if (last == 'i') Add(WithoutEnding(stem, 1) + "y");
      // A dropped "e" or "y" is put back: "making" leaves "mak", which gives "make" and also the
      // useless "maky".
      if (IsConsonant(last)) {
        Add(stem + "e");
        Add(stem + "y");
      }
      // "agreed" leaves "agre", which needs its second "e" back.
      if (suffix == "ed" && last == 'e') Add(stem + "e");
      // Both endings are offered because the stem does not tell which is right: "wolves" needs
      // "wolf", "knives" needs "knife".
      if (suffix == "es" && last == 'v') {
        Add(WithoutEnding(stem, 1) + "f");
        Add(WithoutEnding(stem, 1) + "fe");
      }
    }
    // "abolition" without "tion" leaves "aboli", which gives "abolish".
    if (suffix.starts_with("tion") && last == 'i') Add(stem + "sh");
  }

  void AddSpellingVariants(const std::string& entry) {
    const size_t size = entry.size();
    // Whether a consonant stands directly before an ending of the given length; false if the entry
    // is nothing but the ending.
    const auto consonantBefore = [&](size_t ending) { return size > ending && IsConsonant(entry[size - ending - 1]); };
    // Turns "simply" into "simple".
    if (size > 4 && EndsWith(entry, "y") && consonantBefore(1)) Add(WithoutEnding(entry, 1) + "e");
    if (size > 5 && EndsWith(entry, "ie") && consonantBefore(2)) {
      Add(WithoutEnding(entry, 2) + "e");
      Add(WithoutEnding(entry, 2) + "y");
    }
    // "studies" gives "stude" and "study".
    if (size > 6 && EndsWith(entry, "ies") && consonantBefore(3)) {
      Add(WithoutEnding(entry, 3) + "e");
      Add(WithoutEnding(entry, 3) + "y");
    }
    // "chemistry" loses "ry" and gives "chemist"; the last test below does the same for
    // "chemistries" by taking off four letters.
    if (size > 6 && EndsWith(entry, "try")) Add(WithoutEnding(entry, 2));
    if (entry.find("ph") != std::string::npos) {
      std::string form = entry;
      // Replaces each "ph", so "sulphur" gives "sulfur". The search goes on behind the inserted
      // "f".
      for (size_t at = form.find("ph"); at != std::string::npos; at = form.find("ph", at + 1)) form.replace(at, 2, "f");
      Add(form);
    }
    if (size > 8 && EndsWith(entry, "tries")) Add(WithoutEnding(entry, 4));
  }

  bool m_english;
  bool m_french;
  TBaseFormUse m_use;
  std::vector<std::string> m_working;
};

}  // namespace

void GenerateBaseForms(std::string_view word, int languageId, int value, std::vector<TWordForm>& list,
                       TBaseFormUse use, const TInflectionListed& listed) {
  const std::string lower = TLanguageCodePage::ForLanguage(languageId).ToLower(word);
  const int primary = languageId & 0x3FF;
  // A language without tables gets just the lowered word, and neither the length limit nor the
  // callback applies to it.
  const bool hasTables = primary == kPrimaryEnglish || primary == kPrimaryFrench;
  std::vector<std::string> forms{lower};
  if (hasTables) {
    std::vector<std::string> more = TFormCollector(primary == kPrimaryEnglish, primary == kPrimaryFrench, use).Run(lower);
    forms.insert(forms.end(), more.begin(), more.end());
  }
  for (std::string& form : forms) {
    // This also drops the word itself if it is shorter than four letters or already listed. An
    // empty callback lists nothing.
    if (hasTables && (form.size() < 4 || (listed && listed(form)))) continue;
    // Entries the caller had in the list before count as known too, and they keep their own value.
    const bool known = std::any_of(list.begin(), list.end(), [&](const TWordForm& entry) { return entry.form == form; });
    if (!known) list.push_back({std::move(form), value});
  }
}
