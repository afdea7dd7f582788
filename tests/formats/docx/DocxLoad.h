#pragma once
// DOCX packages loaded as the program loads them: through the document loader from the
// package's bytes, so that notes, headers and footers follow the main text and the post-load
// repairs run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/support/InstalledLoader.h"

namespace docxtest {

inline std::unique_ptr<TDoc> LoadDocx(const TDocxPackage& package, bool* loaded = nullptr) {
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = package.Write("load.docx");
  options.format = TDocFormat::Docx;
  const testsupport::TInstalledLoader loader;
  const bool ok = doc->Load(options);
  if (loaded != nullptr) *loaded = ok;
  return doc;
}

// The text of every paragraph, special characters as their codes.
inline std::vector<std::u16string> ParTexts(const TDoc& doc) {
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    texts.push_back(text);
  }
  return texts;
}

inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

}  // namespace docxtest
