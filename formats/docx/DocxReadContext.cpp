/*
 * Holds the set-up and clean-up of the state shared during one DOCX load, and the helpers that
 * turn attribute text into model values. The helpers answer missing or malformed input with a
 * default, not an error.
 */
#include "formats/docx/DocxReadContext.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TextFormat.h"
#include "base/Xml.h"

// Starts on the placeholder node instead of null, so a missing part can be queried like a parsed
// one.
TDocxPart::TDocxPart() : root(XmlEmptyNode()), relationships(XmlEmptyNode()) {}

TDocxReadContext::TDocxReadContext(TDocLoadContext& load)
    : Load(load),
      Doc(load.Doc),
      ContentTypes(XmlEmptyNode()),
      DefaultParFormat(load.DefaultParProps),
      DefaultCharProps(AllUnsetCharProps()) {}

// Frees just the roots listed in Trees, so each parsed tree must be added there once. This body
// runs before the members are destroyed, so Scope still exists while the trees go.
TDocxReadContext::~TDocxReadContext() {
  for (TXML* tree : Trees) FreeXmlTree(tree);
}

bool DocxOnOff(const TXML* node) {
  std::string value;
  if (!node->GetWAttribute("val", value)) return true;
  return value == "on" || value == "1" || value == "true";
}

int32_t DocxOnOffValue(const TDocxReadContext& context, const TXML* node, TOnOffSlot slot) {
  const bool on = DocxOnOff(node);
  // False is 0 inside styles too; the toggle markers stand for true alone.
  if (!on) return 0;
  if (!context.InStyle || slot == TOnOffSlot::WidowControl) return 1;
  return slot == TOnOffSlot::CharProp ? 129 : 127;
}

int32_t DocxNumber(std::u16string_view text, int32_t defaultValue) {
  if (text.empty() || text.size() > 24) return defaultValue;
  std::string digits;
  for (const char16_t unit : text) {
    // Refused before narrowing, which could otherwise forge a digit: U+0131 would turn into '1'.
    if (unit > 0x7F) return defaultValue;
    digits.push_back(static_cast<char>(unit));
  }
  const char* begin = digits.data();
  // std::from_chars does not accept a leading plus sign.
  if (digits[0] == '+') ++begin;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(begin, digits.data() + digits.size(), value);
  // Overflow and trailing text both give the default: "12pt" stops at the 'p' and is rejected as a
  // whole.
  if (error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return value;
}

int32_t DocxIntAttribute(const TXML* node, std::string_view name, int32_t defaultValue) {
  std::u16string value;
  if (!node->GetAttributeW(name, value)) return defaultValue;
  return DocxNumber(value, defaultValue);
}

std::string DocxAttribute(const TXML* node, std::string_view name) {
  std::string value;
  if (!node->GetAttribute(name, value)) value.clear();
  return value;
}

uint32_t DocxColor(std::string_view text) {
  if (text.empty() || text == "auto") return kColorAuto;
  // The hexadecimal reader stops at the first foreign character; a colour must be hex throughout.
  const bool hex = std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  if (!hex) return kColorAuto;
  const int32_t rgb = HexToInt(text);
  if (rgb == kHexError) return kColorAuto;
  // RRGGBB as written; the model keeps red in the low byte.
  const auto value = static_cast<uint32_t>(rgb);
  // Swaps the outer bytes: "FF8000" is read as 0xFF8000 and returned as 0x0080FF.
  return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}
