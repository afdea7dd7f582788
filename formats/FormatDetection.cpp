/*
 * Decides which reader suits a source, either by testing one named format or by running the tests
 * in a fixed order until one passes. The simple tests compare bytes of the window between ReadPos
 * and WindowEnd, while the DOCX and ODT tests look into the zip package. UnpackZipPackage leaves
 * that package and its folder in the context, so the tests and later part reads share one opened
 * container. ParsePackagePart uses context.Package without checking it, so UnpackZipPackage must
 * have returned true before.
 */
#include "formats/FormatDetection.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "base/Encryption.h"
#include "base/TempFiles.h"
#include "base/Xml.h"
#include "base/Zip.h"
#include "platform/ByteOrder.h"
#include "platform/FileHandle.h"

#include "formats/word/WordFileTest.h"
#include "formats/write/WriFileLayout.h"

namespace {

constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kOdtMimeType = "application/vnd.oasis.opendocument.text";
constexpr std::string_view kDocxContentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.%s+xml";
// Nothing a package's content types or mime type need is larger.
constexpr uintmax_t kMaxDescriptionSize = 1 << 20;
constexpr uint16_t kWriteSignatures[] = {0xBE31, 0xBE32};
constexpr uint16_t kWriteTool = 0xAB00;

size_t WindowBytes(const TDocLoadContext& context) { return static_cast<size_t>(context.WindowEnd - context.ReadPos); }

bool WindowStartsWith(const TDocLoadContext& context, std::string_view bytes) {
  return WindowBytes(context) >= bytes.size() && std::memcmp(context.ReadPos, bytes.data(), bytes.size()) == 0;
}

bool IsRtf(const TDocLoadContext& context) {
  const int64_t size = context.File != nullptr ? context.FileSize : context.Options.length;
  // The signature is five characters long, so a size of at least 6 asks for one byte beyond it.
  // The size comes from the file when one is open and otherwise from the memory block's length.
  return size >= 6 && WindowStartsWith(context, "{\\rtf");
}

// The package entry's text; none when it is missing, damaged or too large for a description.
std::optional<std::string> PackageEntryText(TDocLoadContext& context, std::u16string_view name) {
  std::string text;
  // Entries are looked up by their path in the temporary folder. The name is appended with no
  // separator in between, so PackageFolder has to end with one.
  if (context.Package->ReadEntry(context.PackageFolder.u16string() + std::u16string(name), text) != TZipExtractResult::Extracted ||
      text.size() > kMaxDescriptionSize)
    return std::nullopt;
  return text;
}

std::string DocxContentType(std::string_view part) {
  std::string type(kDocxContentType);
  // The part takes the place of "%s": "document.main" gives a type ending in
  // "wordprocessingml.document.main+xml".
  type.replace(type.find("%s"), 2, part);
  return type;
}

bool IsDocx(TDocLoadContext& context) {
  if (!UnpackZipPackage(context)) return false;
  const std::optional<std::string> types = PackageEntryText(context, u"[Content_Types].xml");
  // Without readable content types the package is no DOCX, even when it holds word/document.xml;
  // the fallback below serves only packages whose types name neither main part.
  if (!types) return false;
  // A package that declares no main part is still read from the usual main entry.
  return types->find(DocxContentType("document.main")) != std::string::npos ||
         types->find(DocxContentType("template.main")) != std::string::npos ||
         context.Package->Contains(context.PackageFolder.u16string() + u"word/document.xml");
}

bool IsOdt(TDocLoadContext& context) {
  if (!UnpackZipPackage(context)) return false;
  const std::optional<std::string> mimeType = PackageEntryText(context, u"mimetype");
  // The whole entry must equal the type, so even a trailing line break makes the test fail.
  return mimeType && *mimeType == kOdtMimeType;
}

// A 42-byte header, at least one body byte and the 16-byte check value.
bool IsProtected(const TDocLoadContext& context) {
  return context.FileSize > static_cast<int64_t>(kDocumentHeaderSize + kCheckValueSize) &&
         WindowStartsWith(context, kDocumentSignature);
}

}  // namespace

bool IsWriteFile(const TDocLoadContext& context) {
  const int64_t size = context.FileSize;
  // The window must hold a whole page because the header checks below read from it without further
  // bounds tests.
  if (size <= 0 || size % static_cast<int64_t>(kWriPageSize) != 0 || WindowBytes(context) < kWriPageSize) return false;
  const uint8_t* header = context.ReadPos;
  const uint16_t signature = platform::ReadU16LE(header);
  // Both words are stored low byte first: signature 0xBE31 is the bytes 31 BE at the start of the
  // file.
  if ((signature != kWriteSignatures[0] && signature != kWriteSignatures[1]) || platform::ReadU16LE(header + 4) != kWriteTool)
    return false;
  // Some writers leave the page count 0: then the rest of the header must fit the file.
  return platform::ReadU16LE(header + kWriPageCountOffset) != 0 ||
         IsSoundWriHeader(std::span(header, kWriPageSize), static_cast<uint64_t>(size));
}

bool LooksLikePlainText(const TDocLoadContext& context) {
  for (const std::string_view signature : {kZipSignature, kCompoundFileSignature, kDocumentSignature})
    if (WindowStartsWith(context, signature)) return false;
  // The marks must be checked before the search for NUL, because UTF-16 text is full of zero
  // bytes: "A" is 41 00 in little-endian order.
  if (WindowStartsWith(context, kUtf16LeMark) || WindowStartsWith(context, kUtf16BeMark)) return true;
  return std::memchr(context.ReadPos, 0, WindowBytes(context)) == nullptr;
}

bool UnpackZipPackage(TDocLoadContext& context) {
  const TDocOpeningOptions& options = context.Options;
  const bool fromMemory = options.source == TDocSource::Memory && options.data != nullptr && options.length > 0;
  // An empty PackageFolder means that no attempt was made yet. Once the folder exists, later calls
  // skip this block and only report whether a package is there.
  if (context.PackageFolder.empty() && (context.File != nullptr || fromMemory) && WindowStartsWith(context, kZipSignature)) {
    context.PackageFolder = CreateTempSubfolder();
    if (!context.PackageFolder.empty()) {
      // A memory block outlives the load, and so the package over it.
      auto package = context.File != nullptr
                         ? std::make_unique<TUnpackedZip>(context.File->Descriptor(), context.PackageFolder.u16string())
                         : std::make_unique<TUnpackedZip>(options.data, static_cast<size_t>(options.length),
                                                          context.PackageFolder.u16string());
      // A container that lists no entries is dropped. Package then stays null while PackageFolder
      // stays set, so later calls return false without opening it again.
      if (!package->Names().empty()) context.Package = std::move(package);
    }
  }
  return context.Package != nullptr;
}

std::filesystem::path ContentTypesPath(const TDocLoadContext& context) {
  return std::filesystem::path(context.PackageFolder.u16string() + u"[Content_Types].xml");
}

TXML* ParsePackagePart(TDocLoadContext& context, std::u16string_view entry, std::vector<TXML*>& trees,
                       const TXmlChildStream* stream) {
  // Parts are parsed from memory: written out and read back, a long document's text costs more
  // than its parse.
  std::string bytes;
  const TZipExtractResult result = context.Package->ReadEntry(context.PackageFolder.u16string() + std::u16string(entry), bytes);
  // Only damaged data marks the load as partial. A part that is simply not in the package gives
  // the empty node and no mark, since many parts are optional.
  if (result == TZipExtractResult::Failed) context.ReadPartially = true;
  if (result != TZipExtractResult::Extracted) return XmlEmptyNode();
  bool wellFormed = true;
  TXML* root = ParseXmlText(bytes, &wellFormed, stream);
  // A part that is not well formed is still used as far as it was parsed; the flag records that
  // something may be lacking.
  if (!wellFormed) context.ReadPartially = true;
  // The shared empty node stays out of trees, which therefore collects only nodes that came from
  // parsing.
  if (root != XmlEmptyNode()) trees.push_back(root);
  return root;
}

bool TestFileFormat(TDocFormat format, TDocLoadContext& context) {
  switch (format) {
    case TDocFormat::Rtf: return IsRtf(context);
    case TDocFormat::WordBinary: return TestWordFile(context);
    case TDocFormat::Docx: return IsDocx(context);
    case TDocFormat::Odt: return IsOdt(context);
    case TDocFormat::Protected: return IsProtected(context);
    case TDocFormat::Write: return IsWriteFile(context);
    // Codes without a case of their own pass from PlainText upwards and fail below it.
    default: return static_cast<int32_t>(format) >= static_cast<int32_t>(TDocFormat::PlainText);
  }
}

TDocFormat DetectFileFormat(TDocLoadContext& context) {
  // The order matters because the first match wins. The DOCX test comes before the ODT test and
  // opens the zip package, which the ODT test then reuses.
  static constexpr std::array kOrder = {TDocFormat::Rtf,        TDocFormat::Docx, TDocFormat::Protected,
                                        TDocFormat::WordBinary, TDocFormat::Odt,  TDocFormat::Write};
  for (const TDocFormat format : kOrder)
    if (TestFileFormat(format, context)) return format;
  return TDocFormat::PlainText;
}
