/*
 * Builds a windowless document from paragraph descriptions, runs it through WriteDocument and
 * hands the written RTF back as a string that tests can search. The document is public, so a test
 * can change it between construction and writing; nothing is cached, and the helpers write it anew
 * on each call.
 */
#pragma once
// A windowless document of given paragraphs written as RTF into memory or into a file.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfWriter.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TestSupport.h"

struct TRtfFixture {
  explicit TRtfFixture(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {})
      : doc(CreateWindowlessDocument()) {
    FillParagraphs(*doc, pars, fields);
  }

  std::string WriteToMemory(std::optional<TTextRange> range = std::nullopt, uint32_t flags = 0) {
    TMemory target;
    TDocSavingOptions options;
    options.range = range;
    options.flags = flags;
    options.target = &target;
    const TDocFileResult result = WriteDocument(*doc, options);
    EXPECT_TRUE(result.Ok());
    return std::string(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
  }

  // The output without the tables and settings before the body.
  std::string Body() {
    const std::string rtf = WriteToMemory();
    // The cut falls at the first reset, even one inside a group ahead of the main text; output
    // without a reset comes back whole.
    const size_t body = rtf.find("\\pard\\plain");
    return body == std::string::npos ? rtf : rtf.substr(body);
  }

  std::string WriteToFileAndRead(uint32_t flags = 0) {
    const std::filesystem::path path = testsupport::TempDir() / "writer-fixture.rtf";
    TDocSavingOptions options;
    options.fileName = path;
    // The file is always written as a copy, while WriteToMemory passes the caller's flags
    // unchanged.
    options.flags = flags | sfCopy;
    EXPECT_TRUE(WriteDocument(*doc, options).Ok());
    return ReadFile(path);
  }

  // The number the font table gives the default font.
  int DefaultFontNumber() {
    const std::string body = Body();
    const std::string reset = "\\pard\\plain\\f";
    // The last reset counts, and stoi stops at the first non-digit: "\pard\plain\f3 x" gives 3.
    // The body must hold a reset followed by a number.
    return std::stoi(body.substr(body.rfind(reset) + reset.size()));
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    const std::unique_ptr<TMemory> bytes = NewMemoryFromFile(path);
    return std::string(reinterpret_cast<const char*>(bytes->Data()), static_cast<size_t>(bytes->Length()));
  }

  std::unique_ptr<TDoc> doc;
};
