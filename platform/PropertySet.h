#pragma once
// Property-set streams ("\005SummaryInformation", "\005DocumentSummaryInformation"): the sets by
// format id with their code page and the values of the types documents use. Other types are
// passed over, and every count and offset is checked against the stream.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

using TFormatId = std::array<uint8_t, 16>;

extern const TFormatId kSummaryInformationId;
extern const TFormatId kDocSummaryInformationId;
extern const TFormatId kUserDefinedPropertiesId;

// Value types read from a set.
enum class TPropertyType : uint16_t { I2 = 2, I4 = 3, Bool = 11, Lpstr = 30, Lpwstr = 31, FileTime = 64 };

struct TPropertyValue {
  TPropertyType type = TPropertyType::I4;
  int32_t integer = 0;    // I2, I4, Bool
  std::string bytes;      // Lpstr: the bytes without their terminator, in the set's code page
  std::u16string text;    // Lpwstr
  uint64_t fileTime = 0;  // 100-ns intervals since 1601
};

struct TPropertySet {
  TFormatId formatId{};
  int codePage = 0;  // property 1; 0 when the set names none
  std::map<uint32_t, TPropertyValue> values;
};

// The sets of a property-set stream; false when its structure is damaged.
[[nodiscard]] bool ReadPropertySets(const std::vector<uint8_t>& stream, std::vector<TPropertySet>& sets);

// A property-set stream holding one set, its format id also its class id; the values in id
// order (I2, I4 and Lpstr are written, other types passed over).
std::vector<uint8_t> WritePropertySetStream(const TPropertySet& set);

// The text of a value: an 8-bit string decoded by the code page (UTF-16 for 1200, UTF-8 for
// 65001), or a wide string as it is.
std::u16string PropertyText(const TPropertyValue& value, int codePage);

}  // namespace platform
