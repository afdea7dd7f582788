#pragma once
// The rules of "Document Properties" apart from its widgets: the eight texts the user edits, each
// at most 2048 characters, written back only on OK.

#include <array>
#include <cstdint>
#include <string>

#include "document/model/DocProps.h"

enum class TDocPropField : uint8_t { Title, Subject, Author, Manager, Company, Category, Keywords, Comments };
constexpr int kDocPropFieldCount = 8;
constexpr size_t kDocPropMaxLength = 2048;

class TDocPropertiesModel {
 public:
  explicit TDocPropertiesModel(const TDocProps& props);
  const std::u16string& Text(TDocPropField field) const { return m_texts[static_cast<size_t>(field)]; }
  // Longer texts are cut to the limit, as the edit boxes do.
  void SetText(TDocPropField field, std::u16string text);
  // OK: the eight texts into the record; what the program keeps by itself stays.
  void CopyTo(TDocProps& props) const;

 private:
  std::array<std::u16string, kDocPropFieldCount> m_texts;
};
