#pragma once
// One read of RTF through the reader, from an exactly sized heap block, so that any read past
// its end is caught.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/Document.h"
#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfReader.h"
#include "tests/support/DocumentDump.h"

struct TRtfRead {
  explicit TRtfRead(std::string_view rtf) : bytes(rtf.begin(), rtf.end()), doc(CreateWindowlessDocument()) {
    InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
    context = std::make_unique<TDocLoadContext>(*doc, options);
    StartInputWindow(*context);
    ok = ReadRtfFile(*context);
  }
  std::string Dump() const { return DumpDocument(*doc); }

  std::vector<uint8_t> bytes;
  std::unique_ptr<TDoc> doc;
  TDocOpeningOptions options;
  std::unique_ptr<TDocLoadContext> context;
  bool ok = false;
};
