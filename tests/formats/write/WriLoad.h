#pragma once
// Write files loaded as the program loads them, and their text as paragraphs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "platform/Utf.h"
#include "tests/support/InstalledLoader.h"

// The document, and whether it loaded, from Write bytes in an exactly sized heap block (so that
// any read past its end is caught).
inline std::unique_ptr<TDoc> LoadWriBytes(const std::vector<uint8_t>& bytes, bool* loaded = nullptr,
                                          std::unique_ptr<TDoc> doc = CreateWindowlessDocument()) {
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
  options.format = TDocFormat::Write;
  const testsupport::TInstalledLoader loader;
  const bool ok = doc->Load(options);
  if (loaded != nullptr) *loaded = ok;
  return doc;
}

// The main text's paragraphs as UTF-8, tabs as "\t", page breaks as "\f", other specials and
// objects left out.
inline std::vector<std::string> MainParagraphs(const TDoc& doc) {
  std::vector<std::string> paragraphs;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    std::u16string shown;
    for (const char16_t c : text) {
      if (c == 9)
        shown += u'\t';
      else if (c == 8)
        shown += u'\f';
      else if (c >= 0x20)
        shown += c;
    }
    paragraphs.push_back(platform::Utf16ToUtf8(shown));
  }
  return paragraphs;
}
