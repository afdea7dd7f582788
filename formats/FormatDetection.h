#pragma once
// Checking that a file is in the format a caller named, or finding its format, from the first
// window of raw bytes or the zip container the file is. Memory sources are never tested: their
// format is what the caller says.

#include <filesystem>
#include <string_view>
#include <vector>

#include "formats/ReaderFrame.h"

class TXML;
struct TXmlChildStream;

// True when the source passes the test of the format; codes 6 and above always pass.
[[nodiscard]] bool TestFileFormat(TDocFormat format, TDocLoadContext& context);
// The first format of the detection order (RTF, DOCX, protected, Word, ODT, Write) whose test
// passes; plain text when none does.
TDocFormat DetectFileFormat(TDocLoadContext& context);

// True when the source is a zip container. The first call opens it over the document's file or
// the memory block and makes the temporary folder its entries are extracted to, on demand; later
// calls only report.
[[nodiscard]] bool UnpackZipPackage(TDocLoadContext& context);
// The package folder's "[Content_Types].xml".
std::filesystem::path ContentTypesPath(const TDocLoadContext& context);
// The tree of the package's XML part of that entry name, read in memory and appended to trees;
// XmlEmptyNode() when the package lists no such part. A part whose data is damaged or whose text
// is cut off marks the load as read in part.
TXML* ParsePackagePart(TDocLoadContext& context, std::u16string_view entry, std::vector<TXML*>& trees,
                       const TXmlChildStream* stream = nullptr);

// False when the first window shows a file that is no plain text: the signature of a zip
// container, a compound file or a protected document (which failed its format's test, so it is
// damaged), or a NUL byte without a UTF-16 byte-order mark (binary data, a Write file among them).
[[nodiscard]] bool LooksLikePlainText(const TDocLoadContext& context);

// The size and signature rules of a Windows Write file over the first window.
[[nodiscard]] bool IsWriteFile(const TDocLoadContext& context);
