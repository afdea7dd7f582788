// AutoCorrect's language sections come from settings files anyone may edit, in the layouts of
// older versions too (8-bit lists, hex-coded replacements, texts split into numbered parts): any
// bytes must load, match ordinals and save without a read out of bounds.

#include <cstddef>
#include <cstdint>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "fuzz/FuzzInputFile.h"
#include "proofing/AutocorrectOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  static constexpr int32_t kVersions[] = {kCurrentSettingsVersion, 40200000, 40100000, 40201001};
  SettingsVersion = kVersions[data[0] & 3];
  StoredLastRunVer = (data[0] & 4) != 0 ? 0 : kCurrentSettingsVersion;
  const int language = data[1] % 147;
  TIniFile file(WriteFuzzInputFile("autocorrect-fuzz.ini", data + 2, size - 2), TIniFileMode::Read,
                TIniFileBytes::AsStored);
  TAutocorrectLangOptions options(language, file);
  for (const char16_t* word : {u"1st", u"11st", u"XIe", u"2nd", u"", u"12"}) {
    const TOrdinalSuffix suffix = options.MatchOrdinal(word);
    if (suffix.first + suffix.length > std::u16string_view(word).size()) __builtin_trap();
  }
  (void)options.FindReplacement(u"(c)");
  (void)options.ApplyLigatures(u"oeuvre coefficient");
  TSettingsStorage none;
  options.Save(none);
  SettingsVersion = kCurrentSettingsVersion;
  StoredLastRunVer = kCurrentSettingsVersion;
  return 0;
}
