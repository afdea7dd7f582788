// Sound schemes are downloaded files: any bytes must load or be refused with the plug-in reader's
// message, and every sample must unpack within the limit or to nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzInputFile.h"
#include "platform/UserPrompt.h"
#include "shell/SoundScheme.h"
#include "shell/WaveStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = WriteFuzzInputFile("sound-scheme-fuzz.csn", data, size);
  platform::TScriptedPrompts prompts;  // the reader's message is answered, never shown
  TSoundScheme scheme(path, path.parent_path());
  if (!scheme.Loaded()) return 0;
  for (int set = 1; set <= scheme.TypewriterSets(); ++set)
    if (scheme.KeysOfSet(set) < 1 || !scheme.FindSample(TypewriterKeyKeyword(set, scheme.KeysOfSet(set)))) __builtin_trap();
  for (const auto& sample : scheme.Samples()) {
    const std::vector<uint8_t>& bytes = sample->Bytes();
    if (bytes.size() > kLargestSoundSample) __builtin_trap();
    const TWaveStream wave(bytes.data(), bytes.size());
    if (wave.Size() > bytes.size()) __builtin_trap();
  }
  return 0;
}
