#pragma once
// What the EPUB tests share: RTF documents written for a case (headings, pictures as PNG and
// JPEG of a given size), the book written from one, its entries read back, and the structural
// checks every book must pass: "mimetype" first and stored, the container, every XML part
// well-formed, the manifest listing every file and the spine every chapter.

#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Zip.h"
#include "formats/epub/EpubPackage.h"
#include "platform/Bitmap.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace epubtest {

namespace fs = std::filesystem;

// An RTF document of the body with heading styles 1 to 3 and four fonts (0 Times New Roman,
// 1 Georgia, 2 Symbol, 3 Liberation Serif).
inline std::string Rtf(const std::string& body, const std::string& info = "") {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\froman Georgia;}{\\f2\\fnil\\fcharset2 Symbol;}"
         "{\\f3\\froman Liberation Serif;}}"
         "{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 heading 2;}{\\s3 heading 3;}}" +
         (info.empty() ? std::string() : "{\\info" + info + "}") + body + "}";
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string hex;
  char pair[3];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// A picture of width x height pixels filled with the colour, as PNG or JPEG bytes.
inline std::vector<uint8_t> PictureBytes(int width, int height, uint32_t color, bool jpeg) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(color);
  return jpeg ? platform::EncodeJpeg(bitmap, 90) : platform::EncodePng(bitmap);
}

// The RTF picture group of such a picture shown at its size (15 twips a pixel).
inline std::string PictureRtf(int width, int height, uint32_t color, bool jpeg, bool fitToPage = false) {
  return std::string("{\\pict") + (jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" + std::to_string(width) + "\\pich" +
         std::to_string(height) + "\\picwgoal" + std::to_string(width * 15) + "\\pichgoal" + std::to_string(height * 15) +
         (fitToPage ? "\\zoomtofitpage" : "") + " " + Hex(PictureBytes(width, height, color, jpeg)) + "}";
}

struct TBook {
  fs::path path;
  std::vector<std::u16string> names;  // in archive order
  std::map<std::string, std::string> entries;  // name -> bytes
  bool mimetypeStoredFirst = false;
  const std::string& operator[](const std::string& name) const {
    static const std::string none;
    const auto found = entries.find(name);
    return found == entries.end() ? none : found->second;
  }
  bool Has(const std::string& name) const { return entries.contains(name); }
};

// Reads every entry; checks the stored "mimetype" entry at the archive's start.
inline TBook ReadBook(const fs::path& path) {
  TBook book;
  book.path = path;
  const std::string bytes = testsupport::ReadText(path);
  // The local header of the first entry: signature, method 0 at offset 8, name at 30.
  book.mimetypeStoredFirst = bytes.size() > 38 && bytes.compare(0, 4, "PK\x03\x04") == 0 && bytes[8] == 0 &&
                             bytes[9] == 0 && bytes.compare(30, 8, "mimetype") == 0 &&
                             bytes.compare(38, 20, "application/epub+zip") == 0;
  TUnpackedZip zip(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), u"");
  const fs::path folder = testsupport::TempDir() / ("book-" + path.stem().string());
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const std::u16string& name : zip.Names()) {
    const fs::path target = folder / "entry";
    EXPECT_EQ(zip.ExtractEntry(name, target), TZipExtractResult::Extracted) << zip.Message();
    std::string utf8(name.begin(), name.end());
    book.entries[utf8] = testsupport::ReadText(target);
    fs::remove(target);
  }
  return book;
}

// "" when the text is well-formed XML, else the reader's error with its line.
inline std::string XmlError(const std::string& text) {
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) reader.readNext();
  if (!reader.hasError()) return {};
  return reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber());
}

// The values of an attribute of every element of that name (with its prefix) that has it, in
// document order.
inline std::vector<std::string> Attributes(const std::string& text, const char* element, const char* attribute) {
  std::vector<std::string> values;
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == QLatin1String(element) &&
        reader.attributes().hasAttribute(QLatin1String(attribute)))
      values.push_back(reader.attributes().value(QLatin1String(attribute)).toString().toStdString());
  }
  return values;
}

// The texts of every element of that name.
inline std::vector<std::string> Texts(const std::string& text, const char* element) {
  std::vector<std::string> values;
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == QLatin1String(element))
      values.push_back(reader.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
  }
  return values;
}

// Everything a reader needs to open the book: the checks of the file comment.
inline void ExpectSoundBook(const TBook& book) {
  EXPECT_TRUE(book.mimetypeStoredFirst) << book.path;
  EXPECT_NE(book["META-INF/container.xml"].find("full-path=\"Ops/content.opf\""), std::string::npos);
  for (const auto& [name, bytes] : book.entries) {
    if (name.ends_with(".html") || name.ends_with(".opf") || name.ends_with(".ncx") || name.ends_with(".xml")) {
      EXPECT_EQ(XmlError(bytes), "") << name;
    }
  }
  const std::string& opf = book["Ops/content.opf"];
  std::set<std::string> listed;
  std::map<std::string, std::string> hrefById;
  const std::vector<std::string> ids = Attributes(opf, "item", "id");
  const std::vector<std::string> hrefs = Attributes(opf, "item", "href");
  for (size_t i = 0; i < ids.size() && i < hrefs.size(); ++i) {
    EXPECT_TRUE(listed.insert(hrefs[i]).second) << hrefs[i] << " is listed twice";
    hrefById[ids[i]] = hrefs[i];
    EXPECT_TRUE(book.Has("Ops/" + hrefs[i])) << hrefs[i] << " is listed but missing";
  }
  for (const auto& [name, bytes] : book.entries) {
    if (name.starts_with("Ops/") && name != "Ops/content.opf") {
      EXPECT_TRUE(listed.contains(name.substr(4))) << name << " is not listed";
    }
  }
  for (const std::string& idref : Attributes(opf, "itemref", "idref")) EXPECT_TRUE(hrefById.contains(idref)) << idref;
  for (const std::string& src : Attributes(book["Ops/toc.ncx"], "content", "src")) {
    EXPECT_TRUE(book.Has("Ops/" + src.substr(0, src.find('#')))) << src;
  }
}

// The chapter files in spine order.
inline std::vector<std::string> Chapters(const TBook& book) {
  const std::string& opf = book["Ops/content.opf"];
  const std::vector<std::string> ids = Attributes(opf, "item", "id");
  const std::vector<std::string> hrefs = Attributes(opf, "item", "href");
  std::vector<std::string> chapters;
  for (const std::string& idref : Attributes(opf, "itemref", "idref")) {
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] == idref) chapters.push_back(hrefs[i]);
    }
  }
  return chapters;
}

// The body of a chapter between "<body>" and "</body>".
inline std::string Body(const std::string& chapter) {
  const size_t start = chapter.find("<body>");
  const size_t end = chapter.find("</body>");
  if (start == std::string::npos || end == std::string::npos) return {};
  return chapter.substr(start + 6, end - start - 6);
}

}  // namespace epubtest
