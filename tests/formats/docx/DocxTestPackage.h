#pragma once
// DOCX packages that tests write from the XML of their parts, and a reading context over one
// without the loader around it, so that each step of the reader can be run on its own.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/TempFiles.h"
#include "base/Xml.h"
#include "base/Zip.h"
#include "document/model/Document.h"
#include "formats/ReaderFrame.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxReadContext.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace docxtest {

constexpr std::string_view kW =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// The parts of a package besides its content types, by entry name; the content type of each
// "word/<name>.xml" is declared from the table below unless the test declares its own.
struct TDocxPackage {
  std::string body;  // the children of "w:body"
  std::map<std::string, std::string> parts;  // entry name -> XML
  std::string mainType = "wordprocessingml.document.main+xml";  // empty: not declared
  std::string extraOverrides;  // more "Override" elements

  testsupport::TPackageEntries Entries() const {
    static const std::map<std::string, std::string> kTypes = {
        {"word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"},
        {"word/numbering.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"},
        {"word/settings.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"},
        {"word/footnotes.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"},
        {"word/endnotes.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml"},
        {"word/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"},
        {"docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
        {"docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
    };
    std::string types =
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)";
    if (!mainType.empty())
      types += R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.)" + mainType + R"("/>)";
    for (const auto& [entry, xml] : parts)
      if (const auto type = kTypes.find(entry); type != kTypes.end())
        types += R"(<Override PartName="/)" + entry + R"(" ContentType=")" + type->second + R"("/>)";
    types += extraOverrides + "</Types>";
    testsupport::TPackageEntries entries = {
        {u"[Content_Types].xml", types},
        {u"word/document.xml", R"(<?xml version="1.0" encoding="UTF-8"?><w:document )" + std::string(kW) + "><w:body>" + body +
                                   "</w:body></w:document>"},
    };
    for (const auto& [entry, xml] : parts) entries.emplace_back(std::u16string(entry.begin(), entry.end()), xml);
    return entries;
  }

  std::filesystem::path Write(const std::string& name) const {
    return testsupport::WriteZipPackage(testsupport::TempDir() / name, Entries());
  }
};

// A part's root element with the usual namespaces around the children.
inline std::string WPart(std::string_view root, std::string_view children) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><)" + std::string(root) + " " + std::string(kW) + ">" +
         std::string(children) + "</" + std::string(root) + ">";
}

// A reading context over a package written to disk, unpacked into a package folder of its own
// as format detection leaves it for the reader.
class TDocxFixture {
 public:
  explicit TDocxFixture(const TDocxPackage& package, const std::string& name = "fixture.docx")
      : m_doc(CreateWindowlessDocument()), m_load(*m_doc, m_options) {
    const std::filesystem::path path = package.Write(name);
    m_bytes = ReadBytes(path);
    m_load.PackageFolder = CreateTempSubfolder();
    m_load.Package = std::make_unique<TUnpackedZip>(reinterpret_cast<const uint8_t*>(m_bytes.data()), m_bytes.size(), m_load.PackageFolder.u16string());
    m_context = std::make_unique<TDocxReadContext>(m_load);
    m_context->ContentTypes = OpenPartByEntry(*m_context, u"[Content_Types].xml", TDocxSpace::Trim).root;
  }

  TDoc& Doc() { return *m_doc; }
  TDocLoadContext& Load() { return m_load; }
  TDocxReadContext& Context() { return *m_context; }
  // A node parsed from XML text, freed with the context.
  const TXML* Node(std::string_view xml) {
    TXML* root = ParseXmlText("<x " + std::string(kW) + ">" + std::string(xml) + "</x>");
    m_context->Trees.push_back(root);
    return root->Children().empty() ? XmlEmptyNode() : root->Children().front();
  }

 private:
  static std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
  }

  std::unique_ptr<TDoc> m_doc;
  TDocOpeningOptions m_options;
  TDocLoadContext m_load;
  std::string m_bytes;
  std::unique_ptr<TDocxReadContext> m_context;
};

}  // namespace docxtest
