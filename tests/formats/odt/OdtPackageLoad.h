#pragma once
// ODT packages the tests write from XML text, loaded through the program's loader: the parts are
// given as the inside of their root elements so that each case shows only what it is about.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace odttest {

inline constexpr std::string_view kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/")"
    R"( xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")"
    R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")";

// The parts of a package; an empty part is left out of it.
struct TOdtParts {
  std::string body;             // inside "office:text"
  std::string contentAutomatic;  // inside "office:automatic-styles" of "content.xml"
  std::string styles;           // inside "office:styles"
  std::string stylesAutomatic;  // inside "office:automatic-styles" of "styles.xml"
  std::string masterStyles;     // inside "office:master-styles"
  std::string fontFaces;        // inside "office:font-face-decls" of "content.xml"
  std::string settings;         // inside "office:settings"
  std::string meta;             // inside "office:meta"
  bool withContent = true;
  bool withStyles = true;
};

inline std::string Declared(std::string_view root, const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + std::string(root) + std::string(kNamespaces) +
         " office:version=\"1.2\">" + inside + "</" + std::string(root) + ">";
}

inline testsupport::TPackageEntries OdtEntries(const TOdtParts& parts) {
  testsupport::TPackageEntries entries{{u"mimetype", "application/vnd.oasis.opendocument.text"}};
  if (parts.withContent)
    entries.push_back({u"content.xml", Declared("office:document-content",
                                                "<office:font-face-decls>" + parts.fontFaces + "</office:font-face-decls>" +
                                                    "<office:automatic-styles>" + parts.contentAutomatic +
                                                    "</office:automatic-styles><office:body><office:text>" + parts.body +
                                                    "</office:text></office:body>")});
  if (parts.withStyles)
    entries.push_back({u"styles.xml", Declared("office:document-styles",
                                               "<office:styles>" + parts.styles + "</office:styles><office:automatic-styles>" +
                                                   parts.stylesAutomatic + "</office:automatic-styles><office:master-styles>" +
                                                   parts.masterStyles + "</office:master-styles>")});
  if (!parts.settings.empty())
    entries.push_back({u"settings.xml", Declared("office:document-settings", "<office:settings>" + parts.settings + "</office:settings>")});
  if (!parts.meta.empty())
    entries.push_back({u"meta.xml", Declared("office:document-meta", "<office:meta>" + parts.meta + "</office:meta>")});
  return entries;
}

// Loads the file as ODT; null when the load failed, with the messages shown in messages.
inline std::unique_ptr<TDoc> LoadOdt(const std::filesystem::path& path, std::vector<std::string>* messages = nullptr) {
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Odt;
  const bool loaded = doc->Load(options);
  if (messages)
    for (const auto& asked : prompts.Asked()) messages->push_back(asked.text);
  return loaded ? std::move(doc) : nullptr;
}

inline std::unique_ptr<TDoc> LoadOdtParts(const TOdtParts& parts, std::vector<std::string>* messages = nullptr,
                                          testsupport::TPackageEntries extra = {}) {
  static int counter = 0;
  testsupport::TPackageEntries entries = OdtEntries(parts);
  for (auto& entry : extra) entries.push_back(std::move(entry));
  const auto path = testsupport::WriteZipPackage(testsupport::TempDir() / ("odt-" + std::to_string(counter++) + ".odt"), entries);
  return LoadOdt(path, messages);
}

// The plain text of a paragraph, special characters as their codes.
inline std::string ParText(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  return platform::Utf16ToUtf8(text);
}

// The text of each paragraph of the story, without its final mark.
inline std::vector<std::string> StoryTexts(const TDoc& doc, TStory story) {
  std::vector<std::string> texts;
  if (doc.StoryParCount(story) == 0) return texts;
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story); ++i) {
    std::string text = ParText(doc.Par(i));
    if (!text.empty() && (text.back() == '\x02' || text.back() == '\x03')) text.pop_back();
    texts.push_back(text);
  }
  return texts;
}

class OdtReaderTest : public testing::Test {
 protected:
 private:
  testsupport::TInstalledLoader m_loader;
};

}  // namespace odttest
