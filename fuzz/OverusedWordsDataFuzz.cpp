// The overused-words data come from the settings ("CustomData") and from a cache file in the
// user's data folder, both of which anyone may edit: any bytes must read without a read out of
// bounds, and what they give must be usable.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "proofing/OverusedWordsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    for (const TOverusedWordsRecord& record : DecodeCustomData(bytes)) {
      TOverusedWords_LangData language(record.languageId & 0x3FF);
      language.userInflections = {record.inflections};
      language.RebuildCustomIndexes();
      (void)EncodeCustomData({record});
    }
    return 0;
  }
  // The leading field is the CRC-32 of the resource; the input names it itself so the rest of
  // the cache is read.
  const uint32_t crc = size >= 5 ? static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                                       static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24
                                 : 0;
  TOverusedWords_LangData language(9);
  std::vector<std::string> groups;
  if (!DecodeWordListCache(bytes, crc, groups, language.builtinForms)) return 0;
  std::vector<TNumberedForm> forms;
  for (const TWordIndexItem& item : language.builtinForms.Items())
    LookupInflectedForms(language, item.text, 0, forms, language.builtinForms, groups);
  return 0;
}
