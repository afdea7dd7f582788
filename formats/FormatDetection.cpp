#include "formats/FormatDetection.h"

#include <array>
#include <cstring>

#include "formats/word/WordFileTest.h"

namespace {

bool IsRtf(const TDocLoadContext& context) {
  const int64_t size = context.File != nullptr ? context.FileSize : context.Options.length;
  const int64_t inWindow = context.WindowEnd - context.ReadPos;
  return size >= 6 && inWindow >= 5 && std::memcmp(context.ReadPos, "{\\rtf", 5) == 0;
}

}  // namespace

bool TestFileFormat(TDocFormat format, TDocLoadContext& context) {
  switch (format) {
    case TDocFormat::Rtf: return IsRtf(context);
    case TDocFormat::WordBinary: return TestWordFile(context);
    case TDocFormat::Docx:
    case TDocFormat::Odt:
    case TDocFormat::Protected:
    case TDocFormat::Write:
      return false;
    default:
      return static_cast<int32_t>(format) >= static_cast<int32_t>(TDocFormat::PlainText);
  }
}

TDocFormat DetectFileFormat(TDocLoadContext& context) {
  static constexpr std::array kOrder = {TDocFormat::Rtf,        TDocFormat::Docx, TDocFormat::Protected,
                                        TDocFormat::WordBinary, TDocFormat::Odt,  TDocFormat::Write};
  for (const TDocFormat format : kOrder)
    if (TestFileFormat(format, context)) return format;
  return TDocFormat::PlainText;
}
