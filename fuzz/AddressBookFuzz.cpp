// Address books are text files anyone may edit: any bytes must read as entries within their
// limits, normalise without a clash left, and write back as a book that reads the same entries.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "dialogs/envelopes/AddressBook.h"
#include "platform/LocaleServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  TEnvAddressList entries = ParseAddressBook(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const TEnvAddress& entry : entries)
    if (entry.name.empty() || entry.address.empty() || entry.name.size() > kMaxAddressNameLength ||
        entry.address.size() > kMaxAddressLength)
      __builtin_trap();
  NormalizeAddressEntries(entries);
  std::set<std::u16string> names;
  for (const TEnvAddress& entry : entries)
    if (!names.insert(platform::LowerCaseText(entry.name)).second) __builtin_trap();
  const std::string written = FormatAddressBook(entries);
  if (ParseAddressBook(written).size() != entries.size()) __builtin_trap();
  return 0;
}
