// Lexicon files come with proofing modules and users edit their dictionaries: any bytes, as a
// ".zlx" word list or as ".tlx" text, must load or bring the load question, never a read or a
// write out of bounds, and a loaded lexicon must answer lookups.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInputFile.h"
#include "platform/UserPrompt.h"
#include "proofing/LexiconLookup.h"
#include "proofing/LexiconPool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // The first byte picks the kind of entry and the language the words are read in.
  constexpr int kLanguages[] = {1033, 1031, 3084, 1049, 1032, 1041};
  const TLexiconEntry entry = (data[0] & 1) != 0 ? TLexiconEntry::Editable : TLexiconEntry::Fixed;
  const int languageId = kLanguages[(data[0] >> 1) % std::size(kLanguages)];
  platform::TScriptedPrompts prompts;  // unanswered: the file is dropped
  TLexiconPool pool;
  const TLexiconLoad load = pool.Load(WriteFuzzInputFile("lexicon-fuzz.zlx", data + 1, size - 1), languageId, entry);
  if (!load.lexicon) return 0;
  const TLexiconList lexicons{load.lexicon};
  for (const char* word : {"teh", "Strasse", "EDITION", "McDONALD", "a", "\xE9t\xE9", "-word"}) {
    TLookupContext context{.languageId = languageId, .caseRule = TCaseRule::MustFit};
    (void)FindWithFallbacks(word, lexicons, context);
    std::vector<std::string> candidates;
    TLookupContext collect{.languageId = languageId, .mode = TLookupMode::Collect, .candidates = &candidates};
    (void)LookupInLexicons(word, lexicons, collect);
    (void)IsMarkedMisspelt(word, lexicons);
  }
  for (size_t i = 0; i < load.lexicon->WordCount(); ++i) (void)load.lexicon->Replacements(i);
  pool.Release(load.lexicon);
  return 0;
}
