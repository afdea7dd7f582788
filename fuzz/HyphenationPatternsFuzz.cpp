// Hyphenation pattern files (the program's own and Debian's layout) and custom lists come from
// files anyone may edit: any bytes must load and hyphenate words without a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "proofing/HyphManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  TLangHyphData hyphenation(1033);
  hyphenation.LoadPatterns(bytes, (data[0] & 1) != 0 ? TPatternFileLayout::Debian : TPatternFileLayout::Own);
  hyphenation.SetCustomPatterns({u"com-bi-na-tion", u"-", u"--x", u""});
  for (const std::u16string_view word : {u"hyphenation", u"a", u"", u"combination", u"....", u"????"})
    (void)hyphenation.GetHyphenPositions(word);
  return 0;
}
