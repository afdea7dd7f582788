// The string-list editor loads any file the user picks: any bytes, with or without a byte-order
// mark, in UTF-8 or the ANSI code page, must become a sorted list without read or write out of
// bounds, and the list must save and load back the same.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInputFile.h"
#include "platform/UserPrompt.h"
#include "proofing/StringListEditModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  platform::TScriptedPrompts prompts;  // a message box, should one come, is answered with Esc
  TStringListEditModel model({"Fuzz", "&Words:"}, {u"kept"});
  if (!model.LoadFromFile(WriteFuzzInputFile("string-list-fuzz.txt", data, size))) return 0;
  const std::filesystem::path saved = WriteFuzzInputFile("string-list-fuzz-saved.txt", nullptr, 0);
  if (!model.SaveToFile(saved)) return 0;
  TStringListEditModel again({"Fuzz", "&Words:"}, {});
  if (!again.LoadFromFile(saved) || again.Entries() != model.Entries()) __builtin_trap();
  return 0;
}
