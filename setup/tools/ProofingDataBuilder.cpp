// Makes the English proofing files the installer carries from Debian's dictionaries: the word
// lists of the program's own spell checker, the two language settings, an empty user
// dictionary, a word-completion cache, the hyphenation patterns and the thesaurus.
//
//   corvanta_proofing_data OUTPUT_FOLDER HUNSPELL_FOLDER HYPHEN_FOLDER THESAURUS
//
// HUNSPELL_FOLDER holds en_US and en_GB (.aff and .dic), HYPHEN_FOLDER hyph_en_US.dic and
// hyph_en_GB.dic, THESAURUS is a MyThes data file. Every word form a dictionary's affix rules
// make is kept when Hunspell itself accepts it and the Windows-1252 code page can hold it.

#include <hunspell.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"
#include "proofing/CountedWordList.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/WordCompletionCache.h"
#include "proofing/ZlxEncoder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kEnglishUk = 2057;
// Exactly three bytes long, which HyphenationPatterns and CompletionWords rely on when they cut
// the mark off again with substr(3).
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
// Word completion helps with longer words; shorter ones are quicker typed than chosen.
constexpr size_t kShortestCompletion = 5;

// One character class of an affix condition: "." (any), a character, or a bracketed set.
struct TConditionClass {
  bool any = false;
  bool negated = false;
  std::u16string characters;
  bool Matches(char16_t c) const {
    if (any) return true;
    // The comparison acts as an exclusive or: for "[^aeiou]" the letter "p" is not found and
    // negated is true, so it matches, while "a" is found and does not.
    return (characters.find(c) != std::u16string::npos) != negated;
  }
};

// One line of an affix table: when the condition holds, strip is taken off the word's edge and add
// is put in its place. Either text may be empty.
struct TAffixRule {
  std::u16string strip;
  std::u16string add;
  std::vector<TConditionClass> condition;
};

// All rules sharing one flag. With crossProduct set, a suffix of this flag may be combined with a
// prefix on the same stem, provided the prefix allows it too.
struct TAffix {
  bool prefix = false;
  bool crossProduct = false;
  std::vector<TAffixRule> rules;
};

// Splits a condition into one class per word character, so the number of classes is the number of
// characters tested. "[^aeiou]y" gives two: a negated set of five vowels, then the single letter
// "y".
std::vector<TConditionClass> ParseCondition(const std::u16string& text) {
  std::vector<TConditionClass> classes;
  for (size_t i = 0; i < text.size(); ++i) {
    TConditionClass part;
    if (text[i] == u'.') {
      part.any = true;
    } else if (text[i] == u'[') {
      const size_t close = text.find(u']', i);
      if (close == std::u16string::npos) throw std::runtime_error("unclosed affix condition");
      size_t first = i + 1;
      if (first < close && text[first] == u'^') {
        part.negated = true;
        ++first;
      }
      part.characters = text.substr(first, close - first);
      // Continues at the closing bracket, which the loop's own increment then steps over;
      // otherwise the set's letters would be read again as classes of their own.
      i = close;
    } else {
      part.characters = std::u16string(1, text[i]);
    }
    classes.push_back(std::move(part));
  }
  return classes;
}

// The condition holds at the word's start (prefixes) or end (suffixes).
bool ConditionHolds(const std::vector<TConditionClass>& condition, const std::u16string& word, bool atStart) {
  if (condition.size() > word.size()) return false;
  // Suffix conditions are aligned with the word's end: two classes against "happy" start at offset
  // 5 - 2 = 3 and test "p" and "y". The length check above keeps this subtraction from wrapping
  // round.
  const size_t offset = atStart ? 0 : word.size() - condition.size();
  for (size_t i = 0; i < condition.size(); ++i) {
    if (!condition[i].Matches(word[offset + i])) return false;
  }
  return true;
}

// Affix tables write "0" for an empty strip or added text, since a blank field would shift the
// columns after it.
std::u16string Field(const std::string& text) { return text == "0" ? std::u16string() : platform::Utf8ToUtf16(text); }

// Collects the PFX and SFX lines of an affix file by flag and passes over its other lines. A
// flag's header line sets crossProduct, and the lines after it add rules to the same map entry.
std::map<char16_t, TAffix> ReadAffixes(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::map<char16_t, TAffix> affixes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string kind, flag, strip, add, condition;
    fields >> kind >> flag >> strip >> add;
    if ((kind != "PFX" && kind != "SFX") || flag.empty() || add.empty()) continue;
    const std::u16string flagText = platform::Utf8ToUtf16(flag);
    // ExpandDictionary looks up a stem's flags one UTF-16 unit at a time, so a longer flag could
    // not be found there and stops the build instead.
    if (flagText.size() != 1) throw std::runtime_error("only one-character affix flags are read: " + flag);
    TAffix& affix = affixes[flagText[0]];
    affix.prefix = kind == "PFX";
    // "SFX D Y 4" is a header: Y or N for cross products, then the number of rules. "SFX D y ied
    // [^aeiou]y" is a rule. The test for an empty rule list below means that a line of header
    // shape after the first rule is read as a rule.
    const bool header = (strip == "Y" || strip == "N") && add.find_first_not_of("0123456789") == std::string::npos;
    if (header && affix.rules.empty()) {
      affix.crossProduct = strip == "Y";
      continue;
    }
    // A rule without a condition gets ".", which any word of at least one character meets.
    if (!(fields >> condition)) condition = ".";
    // Continuation flags after the added text are not used by the English dictionaries.
    add = add.substr(0, add.find('/'));
    affix.rules.push_back({Field(strip), Field(add), ParseCondition(platform::Utf8ToUtf16(condition))});
  }
  return affixes;
}

// Returns one form for each rule that fits, so the result may be empty or hold several. With strip
// "y", add "ier" and condition "[^aeiou]y", "happy" loses its "y" and becomes "happier".
std::vector<std::u16string> ApplyAffix(const TAffix& affix, const std::u16string& word) {
  std::vector<std::u16string> forms;
  for (const TAffixRule& rule : affix.rules) {
    if (!ConditionHolds(rule.condition, word, affix.prefix)) continue;
    if (affix.prefix) {
      // Besides having to begin with the stripped text, the word must keep at least one character
      // of its own; a rule that would consume it whole makes no form. The suffix branch has the
      // same rule.
      if (!word.starts_with(rule.strip) || word.size() == rule.strip.size()) continue;
      forms.push_back(rule.add + word.substr(rule.strip.size()));
    } else {
      if (!word.ends_with(rule.strip) || word.size() == rule.strip.size()) continue;
      forms.push_back(word.substr(0, word.size() - rule.strip.size()) + rule.add);
    }
  }
  return forms;
}

// Every form the dictionary's stems and affix rules make that Hunspell accepts, in the language's
// 8-bit code page. Entries for compounds only and those never to be suggested are left out.
std::set<std::string> ExpandDictionary(const fs::path& folder, const std::string& name, int languageId) {
  const fs::path affixFile = folder / (name + ".aff");
  const fs::path dictionaryFile = folder / (name + ".dic");
  const std::map<char16_t, TAffix> affixes = ReadAffixes(affixFile);
  // The deleter closes the Hunspell handle on every way out, including the exceptions thrown
  // further down.
  std::unique_ptr<Hunhandle, decltype(&Hunspell_destroy)> hunspell(
      Hunspell_create(affixFile.c_str(), dictionaryFile.c_str()), &Hunspell_destroy);
  if (!hunspell) throw std::runtime_error("Hunspell cannot open " + dictionaryFile.string());
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);

  std::ifstream in(dictionaryFile);
  if (!in) throw std::runtime_error("cannot read " + dictionaryFile.string());
  std::string line;
  std::getline(in, line);  // the entry count
  std::set<std::string> words;
  // All candidate forms pass through here. Hunspell has the last word on spelling, because the
  // expansion below applies rules mechanically. Encoding and decoding again shows whether the code
  // page can hold the form: a character lost on the way makes the two differ, and the form is
  // dropped. The set removes forms reached by several routes.
  const auto keep = [&](const std::u16string& form) {
    const std::string utf8 = platform::Utf16ToUtf8(form);
    if (form.empty() || !Hunspell_spell(hunspell.get(), utf8.c_str())) return;
    const std::string encoded = page.Encode(form);
    if (page.Decode(encoded) == form) words.insert(encoded);
  };
  while (std::getline(in, line)) {
    // Anything after a tab is extra data about the entry, not part of the word or its flags.
    line = line.substr(0, line.find('\t'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    // An entry such as "walk/SGD" splits into the stem "walk" and the flags S, G and D; without a
    // slash the whole line is the stem and it has no flags.
    const size_t slash = line.find('/');
    const std::u16string stem = platform::Utf8ToUtf16(line.substr(0, slash));
    const std::u16string flags = slash == std::string::npos ? u"" : platform::Utf8ToUtf16(line.substr(slash + 1));
    if (stem.empty() || flags.find_first_of(u"!_") != std::u16string::npos) continue;
    keep(stem);
    // These point into the affix map, which is const here, so they stay valid for the whole loop.
    std::vector<const TAffix*> prefixes;
    std::vector<const TAffix*> suffixes;
    for (const char16_t flag : flags) {
      const auto found = affixes.find(flag);
      // Flags may also mark properties that are no affix; those have no entry in the table and
      // make no forms.
      if (found == affixes.end()) continue;
      (found->second.prefix ? prefixes : suffixes).push_back(&found->second);
    }
    // Suffixes go first, and prefixes are then put on each suffixed form, so "happy" with "-ier"
    // and "un-" can give "happier" and "unhappier". The prefix condition is tested on the suffixed
    // form. Prefixes on the bare stem, as in "unhappy", follow in the separate loop below, which
    // needs no cross-product permission.
    for (const TAffix* suffix : suffixes) {
      for (const std::u16string& suffixed : ApplyAffix(*suffix, stem)) {
        keep(suffixed);
        if (!suffix->crossProduct) continue;
        for (const TAffix* prefix : prefixes) {
          if (!prefix->crossProduct) continue;
          for (const std::u16string& both : ApplyAffix(*prefix, suffixed)) keep(both);
        }
      }
    }
    for (const TAffix* prefix : prefixes) {
      for (const std::u16string& prefixed : ApplyAffix(*prefix, stem)) keep(prefixed);
    }
  }
  return words;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  platform::WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void WriteLexicon(const fs::path& path, const std::vector<std::string>& words, int languageId) {
  const std::vector<uint8_t> image = EncodeZlx(words, languageId);
  platform::WriteFileAtomically(path, image.data(), image.size());
}

// Writes the settings that tie a language to its lexicons. The file names must match those main
// writes into the output folder, and each Count must equal the number of LexiconN keys that follow
// it.
void WriteSettings(const fs::path& path, int languageId, const char* regionalLexicon) {
  TIniFile settings(path, TIniFileMode::Write);
  settings.OpenSection("General");
  settings.WriteInteger("Language", languageId);
  settings.OpenSection("Fixed Lexicons");
  settings.WriteInteger("Count", 2);
  settings.WriteString("Lexicon1", "english.zlx");
  settings.WriteString("Lexicon2", regionalLexicon);
  settings.OpenSection("Editable Lexicons");
  settings.WriteInteger("Count", 1);
  settings.WriteString("Lexicon1", "userdicen.tlx");
  if (!settings.Save()) throw std::runtime_error("cannot write " + path.string());
}

// Binary mode hands over the bytes unchanged, so carriage returns may remain and the callers strip
// them where they matter.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Latin1ToUtf8(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  // Where char is signed, byte 0xE9 has been widened to 0xFFE9; the cast through uint8_t brings it
  // back to 0x00E9. Latin-1 bytes equal the first 256 Unicode code points, so no table is needed.
  for (char16_t& unit : units) unit = static_cast<char16_t>(static_cast<uint8_t>(unit));
  return platform::Utf16ToUtf8(units);
}

// Debian's files name their charset on the first line; the program's begin with a byte-order
// mark and are UTF-8.
std::string ToOwnLayout(const std::string& text, const fs::path& source) {
  const size_t lineEnd = text.find('\n');
  std::string charset = text.substr(0, lineEnd);
  if (!charset.empty() && charset.back() == '\r') charset.pop_back();
  // The charset line itself is dropped. A text without any line break is all charset line and
  // leaves nothing after it.
  const std::string rest = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
  if (charset == "UTF-8") return kByteOrderMark + rest;
  if (charset == "ISO8859-1") return kByteOrderMark + Latin1ToUtf8(rest);
  throw std::runtime_error("unknown charset \"" + charset + "\" in " + source.string());
}

// Patterns without the compound and second-level lines, which the program's layout lacks.
std::string HyphenationPatterns(const fs::path& source) {
  // ToOwnLayout puts the mark in front, and it is cut off here so that the first line can be
  // compared by its beginning; the output gets its own mark.
  std::istringstream lines(ToOwnLayout(ReadText(source), source).substr(3));
  std::string out = kByteOrderMark;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Everything from this line on belongs to the second level, so reading ends rather than
    // skipping one line.
    if (line.starts_with("NEXTLEVEL")) break;
    if (line.empty() || line.starts_with("COMPOUND")) continue;
    out += line + "\r\n";
  }
  return out;
}

// Word completion starts with the thesaurus's single-word headwords that the spell checker
// knows, each counted by its number of meanings: words with many senses are the common ones.
std::vector<TCountedWord> CompletionWords(const std::string& thesaurus, const std::set<std::string>& known) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(kEnglishUs);
  std::vector<TCountedWord> words;
  std::istringstream lines(thesaurus.substr(3));
  for (std::string line; std::getline(lines, line);) {
    const size_t bar = line.find('|');
    // Headword lines look like "abandon|3", while lines starting with "(" list the synonyms of one
    // meaning and also contain bars.
    if (bar == std::string::npos || line.starts_with("(")) continue;
    const std::string headword = line.substr(0, bar);
    const uint32_t meanings = static_cast<uint32_t>(std::strtoul(line.c_str() + bar + 1, nullptr, 10));
    const std::u16string text = platform::Utf8ToUtf16(headword);
    if (text.size() < kShortestCompletion || text.find(u' ') != std::u16string::npos) continue;
    const std::string encoded = page.Encode(text);
    // The known words are stored in code-page bytes, so the headword has to be encoded the same
    // way before the lookup.
    if (known.contains(encoded)) words.push_back({encoded, meanings});
  }
  return words;
}

// The words of a that b lacks, still in sorted order. Both sets use the same byte order, which the
// merge depends on.
std::vector<std::string> Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::vector<std::string> out;
  std::ranges::set_difference(a, b, std::back_inserter(out));
  return out;
}

}  // namespace

// Returns 2 for wrong usage, 1 when any step throws and 0 on success. Files written before a
// failure stay in the output folder.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: corvanta_proofing_data OUTPUT_FOLDER HUNSPELL_FOLDER HYPHEN_FOLDER THESAURUS\n");
    return 2;
  }
  try {
    const fs::path output = argv[1];
    const fs::path hunspellFolder = argv[2];
    const fs::path hyphenFolder = argv[3];
    const fs::path thesaurusFile = argv[4];
    fs::create_directories(output);

    const std::set<std::string> american = ExpandDictionary(hunspellFolder, "en_US", kEnglishUs);
    const std::set<std::string> british = ExpandDictionary(hunspellFolder, "en_GB", kEnglishUk);
    // Words both dictionaries share are stored once, and each regional lexicon holds only the
    // rest: a word like "house" goes to english.zlx, "color" to us.zlx and "colour" to uk.zlx.
    // Comparing bytes works because both sets are in the same code page.
    std::vector<std::string> common;
    std::ranges::set_intersection(american, british, std::back_inserter(common));
    WriteLexicon(output / "english.zlx", common, kEnglishUs);
    WriteLexicon(output / "us.zlx", Difference(american, british), kEnglishUs);
    WriteLexicon(output / "uk.zlx", Difference(british, american), kEnglishUk);
    WriteBytes(output / "userdicen.tlx", "");
    WriteSettings(output / "English (American).csc", kEnglishUs, "us.zlx");
    WriteSettings(output / "English (British).csc", kEnglishUk, "uk.zlx");

    WriteBytes(output / "English (American).hyph", HyphenationPatterns(hyphenFolder / "hyph_en_US.dic"));
    WriteBytes(output / "English (British).hyph", HyphenationPatterns(hyphenFolder / "hyph_en_GB.dic"));

    const std::string thesaurus = ToOwnLayout(ReadText(thesaurusFile), thesaurusFile);
    WriteBytes(output / "English (American).thes", thesaurus);
    // Uses the full American set, not only the words left for us.zlx, so that shared words are
    // offered too.
    const std::optional<std::string> cache = WriteWordCompletionCache(CompletionWords(thesaurus, american), {});
    if (!cache) throw std::runtime_error("cannot compress the word-completion cache");
    WriteBytes(output / "English (American).cache", *cache);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "corvanta_proofing_data: %s\n", error.what());
    return 1;
  }
  return 0;
}
