// The custom hyphenation lists live in the settings file, which anyone may edit, in the layout of
// the version that wrote it: any bytes, read in each of the three layouts, must give lists that
// hyphenate without a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "fuzz/FuzzInputFile.h"
#include "proofing/HyphManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // Versions of each layout: subsections per language, keys per primary language, keys per id.
  constexpr int32_t kVersions[] = {40200003, 40300000, 0};
  StoredLastRunVer = kVersions[data[0] % 3];
  TIniFile settings(WriteFuzzInputFile("hyphenation-lists.ini", data + 1, size - 1), TIniFileMode::Read);
  for (const int language : {1033, 1036, 1049}) {
    TLangHyphData hyphenation(language);
    hyphenation.Create({}, TPatternFileLayout::Own, &settings);
    for (const std::u16string_view word : {u"hyphenation", u"a", u"", u"combination", u"--", u"????"})
      (void)hyphenation.GetHyphenPositions(word);
  }
  StoredLastRunVer = 0;
  return 0;
}
