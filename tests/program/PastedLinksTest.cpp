// Links in web content pasted from a browser resolve against the page the content came from (the
// address the browser names in the clipboard's HTML); a file inserted meanwhile keeps its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/PasteCommands.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/ops/Paste.h"
#include "platform/Clipboard.h"
#include "platform/ClipboardHtmlHeader.h"
#include "platform/Utf.h"
#include "tests/program/ProgramFixture.h"

namespace {

using testsupport::TProgramFixture;

// A browser's copy: HTML with the clipboard header that names the page.
class TBrowserClipboard final : public platform::TClipboardSource {
 public:
  // The clipboard offers HTML and nothing else: every other format reports itself absent and
  // returns empty data, so the paste has no plain text or RTF to fall back on.
  explicit TBrowserClipboard(std::string html) : m_html(std::move(html)) {}
  bool Open(int) override { return true; }
  void Close() override {}
  bool HasText() const override { return false; }
  bool HasRtf() const override { return false; }
  bool HasHtml() const override { return true; }
  bool HasImage() const override { return false; }
  bool HasFiles() const override { return false; }
  std::u16string Text() const override { return {}; }
  std::vector<uint8_t> Rtf() const override { return {}; }
  std::vector<uint8_t> Html() const override { return {m_html.begin(), m_html.end()}; }
  std::optional<platform::TBitmap> Image() const override { return std::nullopt; }
  std::vector<std::filesystem::path> Files() const override { return {}; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }

 private:
  std::string m_html;
};

// Collects the target of each hyperlink field as UTF-8 and skips other kinds of field. The address
// is parsed from the field's code, so the test sees what the document stores, not the text shown.
std::vector<std::string> LinkAddresses(const TDoc& doc) {
  std::vector<std::string> addresses;
  for (const TField* field : doc.RangeObjects())
    if (field->FieldType() == kFieldTypeHyperlink)
      addresses.push_back(platform::Utf16ToUtf8(ParseHyperlinkField(field->text).address));
  return addresses;
}

// What a browser offers, as the program's clipboard gives it to the readers.
std::string BrowserHtml(const std::string& pageUrl, const std::string& body) {
  const std::string page = "<html><body>" + body + "</body></html>";
  // The page is named in the form Mozilla browsers use: the address, a line break and the title,
  // in UTF-16.
  const std::u16string mozUrl = platform::Utf8ToUtf16(pageUrl + "\nThe page");
  std::vector<uint8_t> mozBytes;
  // Each unit is split with the low byte first, so "h" (0x0068) becomes 68 00, independent of the
  // machine's own byte order.
  for (const char16_t unit : mozUrl) {
    mozBytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    mozBytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  const std::vector<uint8_t> html = platform::WithHtmlClipboardHeader({page.begin(), page.end()}, mozBytes);
  return {html.begin(), html.end()};
}

TEST_F(TProgramFixture, LinksInPastedWebContentResolveAgainstThePageTheyCameFrom) {
  // One link is relative and one absolute. From /guide/intro.html the step up leaves /guide/,
  // which gives /faq/answers.html on the same host; the absolute link must stay unchanged.
  TBrowserClipboard clipboard(BrowserHtml("http://example.com/guide/intro.html",
                                          "<a href=\"../faq/answers.html\">answers</a> and "
                                          "<a href=\"https://other.org/x\">elsewhere</a>"));
  platform::TClipboardSource* previous = platform::SetClipboardSource(&clipboard);
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TDoc& doc = *::ActiveDocument();

  ExecutePasteCommand(doc, kCmdPaste);
  // The earlier source is put back before the checks, since the clipboard is a local object and
  // must not stay installed once the test returns.
  platform::SetClipboardSource(previous);
  EXPECT_EQ(LinkAddresses(doc), (std::vector<std::string>{"http://example.com/faq/answers.html", "https://other.org/x"}));
  // The clipboard of a running paste must be forgotten afterwards, or later links could resolve
  // against this page.
  EXPECT_EQ(PastingClipboard(), nullptr) << "the paste is over";
}

}  // namespace
