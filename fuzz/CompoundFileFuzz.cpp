// Compound files arrive as Word documents: any bytes must open or be refused, and every stream
// and property set must read without a read outside the file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CompoundFile.h"
#include "platform/PropertySet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TCompoundStatus status = platform::TCompoundStatus::Ok;
  const auto file = platform::TCompoundFile::FromBytes(std::vector<uint8_t>(data, data + size), status);
  if (!file) return 0;
  for (uint32_t i = 0; i < file->Entries().size(); ++i) {
    std::vector<uint8_t> stream;
    if (file->ReadStream(i, stream) == platform::TCompoundStatus::Ok && stream.size() > file->Entries()[i].size) {
      __builtin_trap();
    }
    std::vector<platform::TPropertySet> sets;
    if (!stream.empty() && stream[0] == 0xFE && platform::ReadPropertySets(stream, sets)) {
      for (const auto& set : sets) {
        for (const auto& [id, value] : set.values) (void)platform::PropertyText(value, set.codePage);
      }
    }
  }
  return 0;
}
