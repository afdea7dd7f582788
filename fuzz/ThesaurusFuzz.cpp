// Thesaurus files come with dictionaries from anywhere: any bytes must index, or stop at the
// first fault, without a read out of bounds, and every entry found must give its meanings. Seeds:
// fuzz/corpus/fuzz_thesaurus, e.g.
//   fuzz_thesaurus -max_len=65536 -max_total_time=600 corpus-dir fuzz/corpus/fuzz_thesaurus

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "proofing/ThesData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const TThesData thesaurus = TThesData::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (size_t i = 0; i < thesaurus.Count(); ++i) {
    const std::u16string_view headword = thesaurus.Headword(i);
    const auto found = thesaurus.Find(headword);
    if (!found || TThesData::CompareNoCase(thesaurus.Headword(*found), headword) != 0) __builtin_trap();
    (void)thesaurus.Meanings(i);
  }
  for (const std::u16string_view prefix : {u"", u"a", u"Ha", u"\u00e9"})
    thesaurus.ForEachWithPrefix(prefix, [&](size_t index) {
      if (!TThesData::StartsWithNoCase(thesaurus.Headword(index), prefix)) __builtin_trap();
      return true;
    });
  return 0;
}
