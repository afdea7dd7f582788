#pragma once
// A document as golden text for tests: one line per paragraph with its story, its normalised
// content (tokens as <tag:value>, <mark> for the paragraph mark) and the paragraph attributes
// that differ from the default format.

#include <string>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

inline std::string DescribeParFormat(const TParFormat& format) {
  std::string out;
  const TParFormat& base = DefaultParFormat();
  for (int n = 0; n < kParPropCount; ++n) {
    if (GetParProp(format, n) == GetParProp(base, n)) continue;
    out += (out.empty() ? " {" : ",") + std::to_string(n) + "=" + std::to_string(GetParProp(format, n));
  }
  return out.empty() ? out : out + "}";
}

// Normalises every paragraph (the canonical form makes equal states print alike).
inline std::string DumpDocument(TDoc& doc) {
  std::string out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TPar& par = doc.Par(i);
    par.Normalize();
    out += std::to_string(static_cast<int>(doc.StoryOfPar(i))) + "|" + DescribeContent(par.Content()) +
           DescribeParFormat(par.Format()) + "\n";
  }
  return out;
}
