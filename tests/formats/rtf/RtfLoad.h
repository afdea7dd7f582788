#pragma once
// RTF loaded as the program loads it: through the document loader, which adds the notes,
// headers and footers the reader keeps apart to the document after the main text.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"

// The document, and whether it loaded, from RTF in an exactly sized heap block (so that any read
// past its end is caught).
inline std::unique_ptr<TDoc> LoadRtfBytes(std::string_view rtf, bool* loaded = nullptr) {
  const std::vector<uint8_t> bytes(rtf.begin(), rtf.end());
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
  TDocumentFiles* previous = SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  const bool ok = doc->Load(options);
  SetDocumentFiles(previous);
  if (loaded != nullptr) *loaded = ok;
  return doc;
}
