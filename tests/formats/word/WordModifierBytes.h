#pragma once
// Little-endian byte layouts of Word modifiers, property lists and tables for the format tests,
// and a loader context over a fresh windowless document.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/Document.h"
#include "formats/ReaderFrame.h"
#include "formats/word/WordFormatContext.h"

struct TWordBytes {
  std::vector<uint8_t> bytes;

  TWordBytes& U8(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  TWordBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  TWordBytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
  TWordBytes& Bytes(std::initializer_list<uint32_t> values) {
    for (uint32_t v : values) U8(v);
    return *this;
  }
  TWordBytes& Append(const TWordBytes& other) {
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    return *this;
  }
  TWordBytes& Utf16(std::u16string_view text) {
    for (char16_t c : text) U16(c);
    return *this;
  }
  TWordBytes& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  size_t Size() const { return bytes.size(); }
  operator std::span<const uint8_t>() const { return bytes; }

  // Word 97 modifiers by operand size.
  TWordBytes& Sprm8(uint16_t opcode, uint32_t operand) { return U16(opcode).U8(operand); }
  TWordBytes& Sprm16(uint16_t opcode, uint32_t operand) { return U16(opcode).U16(operand); }
  TWordBytes& Sprm32(uint16_t opcode, uint32_t operand) { return U16(opcode).U32(operand); }
  // A variable Word 97 modifier: opcode, length byte, operand.
  TWordBytes& SprmVar(uint16_t opcode, const TWordBytes& operand) {
    return U16(opcode).U8(static_cast<uint32_t>(operand.Size())).Append(operand);
  }
};

// A document and a load context for the format units.
struct TWordFormatFixture {
  explicit TWordFormatFixture(TWordVersion version = TWordVersion::Word97)
      : doc(CreateWindowlessDocument()), load(std::make_unique<TDocLoadContext>(*doc, options)),
        context(std::make_unique<TWordFormatContext>(*load, version)) {}

  std::unique_ptr<TDoc> doc;
  TDocOpeningOptions options;
  std::unique_ptr<TDocLoadContext> load;
  std::unique_ptr<TWordFormatContext> context;
};
