// Clipboard HTML parsed into its element tree: optional end tags, entities, white space, quoting
// and damaged input, each shown as a dump of the tree.

#include <gtest/gtest.h>

#include <string>

#include "formats/html/HtmlParser.h"
#include "platform/Utf.h"

namespace {

// Elements as tag[attribute=value](children), text nodes in quotes, the root's children only.
std::string Dump(const THtmlNode& node) {
  if (node.IsText()) {
    // An empty text node leaves no trace in the dump, so a tree expected below does not tell it
    // from a missing node.
    if (node.text.empty()) return {};
    std::string text = platform::Utf16ToUtf8(node.text);
    // The next search starts at the backslash just written. The letter after it is no newline, so
    // the search moves on and the loop ends.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "\\n");
    return "\"" + text + "\"";
  }
  std::string dump = node.tag;
  for (const auto& [name, value] : node.attributes) dump += "[" + name + "=" + platform::Utf16ToUtf8(value) + "]";
  dump += "(";
  for (const auto& child : node.children) dump += Dump(*child);
  return dump + ")";
}

std::string DumpPage(const std::string& page) {
  // The root itself is not dumped, so text and elements outside any block stand side by side in
  // the result.
  const THtmlDocument document = ParseHtml(page);
  std::string dump;
  for (const auto& child : document.root->children) dump += Dump(*child);
  return dump;
}

TEST(HtmlParser, Tree) {
  struct Case {
    const char* name;
    std::string page;
    std::string tree;
  };
  // The expected trees fix this parser's own rules, also where a browser reads the page
  // differently: single quotes do not quote, an unquoted value ends at a slash, and an entity
  // without its semicolon stays text. So do &copy; and the reference to control character 31,
  // while a hyphen drops out of a tag name.
  const Case cases[] = {
      {"a second p closes the first", "<p style=\"color:red\">a<p>b", "p[style=color:red](\"a\")p(\"b\")"},
      {"cells without end tags", "<table><tr><td>a<td>b</table>", "table(tr(td(\"a\")td(\"b\")))"},
      {"a row closes the open cell and row", "<table><tr><td>a<tr><td>b</table>", "table(tr(td(\"a\"))tr(td(\"b\")))"},
      {"items without end tags", "<ul><li>a<li>b</ul>", "ul(li(\"a\")li(\"b\"))"},
      {"an unclosed b reads to the end", "x<b>y<i>z", "\"x\"b(\"y\"i(\"z\"))"},
      {"a stray end tag is ignored", "a</div>b", "\"ab\""},
      {"named entities", "&amp;&lt;&copy;", "\"&<&copy;\""},
      {"character references", "&#x41;&#66;&#31;", "\"AB&#31;\""},
      {"a reference without its semicolon", "&amp &#65", "\"&amp &#65\""},
      {"br with and without slash", "a<br>b<br/>c", "\"a\"br()\"b\"br()\"c\""},
      {"spaces outside pre", "a   b \r\n  c", "\"a b c\""},
      {"spaces inside pre", "<pre>a   b\r\nc</pre>", "pre(\"a   b\\nc\")"},
      {"spaces at block edges", "<p> a <b> b </b></p> <p> c</p>", "p(\"a \"b(\"b\"))p(\"c\")"},
      {"single quotes do not quote", "<a title='a b'>x</a>", "a[title='a][b=](\"x\")"},
      {"an unquoted value ends at a slash", "<a href=x/y>z</a>", "a[href=x]()\">z\""},
      {"a quoted value keeps its slash", "<a href=\"x/y\">z</a>", "a[href=x/y](\"z\")"},
      {"attribute entities", "<a title=\"&quot;q&quot;\">z</a>", "a[title=\"q\"](\"z\")"},
      {"comments and declarations", "<!DOCTYPE html>a<!-- b -- c --->d", "\"ad\""},
      {"an unterminated comment", "a<!-- b", "\"a\""},
      {"an unterminated tag", "a<b", "\"a\"b()"},
      {"a lone less-than sign", "a < b", "\"a < b\""},
      {"unknown tags are inline", "<x-y>a</x-y>", "xy(\"a\")"},
      {"img counts as content", "<p>a <img src=x> b</p>", "p(\"a \"img[src=x]()\" b\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(DumpPage(c.page), c.tree) << c.name;
}

// Four-byte UTF-8 and references beyond U+FFFF become surrogate pairs; broken or cut-off
// sequences one replacement character for their longest valid start, never a read past the end.
TEST(HtmlParser, Utf8AndLargeReferences) {
  struct Case {
    const char* name;
    std::string page;
    std::u16string text;
  };
  // The emoji page is written as two literals because a "b" directly after \x80 would be read as
  // another hex digit. F0 9F is a valid start of one sequence and gives one replacement character,
  // while C0 can start none, so C0 AF gives two.
  const Case cases[] = {
      {"emoji", "a\xF0\x9F\x98\x80" "b", u"a\U0001F600b"},
      {"reference to an emoji", "&#x1F600;", u"\U0001F600"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"lead byte at the end", "a\xC3", u"a\uFFFD"},
      {"four-byte lead cut off", "a\xF0\x9F", u"a\uFFFD"},
      {"missing continuation", "\xE2(x", u"\uFFFD(x"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"reference to a surrogate", "&#xD800;", u"&#xD800;"},
      {"reference beyond Unicode", "&#x110000;", u"&#x110000;"},
  };
  for (const Case& c : cases) {
    const THtmlDocument document = ParseHtml(c.page);
    // One child is expected even where references or replacement characters interrupt the text, so
    // the pieces must end up in a single text node.
    ASSERT_EQ(document.root->children.size(), 1u) << c.name;
    EXPECT_EQ(document.root->children[0]->text, c.text) << c.name;
  }
}

TEST(HtmlParser, DeepNestingStopsAtTheLimit) {
  std::string page;
  // The loop opens far more elements than the tree may hold. The tags past the limit add no level,
  // but the text after them must still arrive.
  for (int i = 0; i < 100000; ++i) page += "<div>";
  page += "deep";
  const THtmlDocument document = ParseHtml(page);
  int depth = 0;
  const THtmlNode* node = document.root.get();
  // Follows the last child down until it meets a text node or an element without children. The
  // root is not counted, so depth is the number of nested div elements.
  while (!node->children.empty() && !node->children.back()->IsText()) {
    node = node->children.back().get();
    ++depth;
  }
  EXPECT_EQ(depth, kHtmlMaxDepth);
  // Without this check back() on an empty vector would be undefined, should the text have been
  // lost.
  ASSERT_FALSE(node->children.empty());
  EXPECT_EQ(node->children.back()->text, u"deep");
}

TEST(HtmlParser, StyleSheetsAndBody) {
  const THtmlDocument document = ParseHtml(
      "<html><head><style>p.note { color: red }  h1{} div { margin: 0 }</style></head>"
      "<body><p>x</p></body></html>");
  // The sheet has three rules but h1 has no declarations and is left out, so div moves up to index
  // 1.
  ASSERT_EQ(document.rules.size(), 2u);
  EXPECT_EQ(document.rules[0].selectors, u"p.note");
  EXPECT_EQ(document.rules[0].declarations, u"color: red");
  EXPECT_EQ(document.rules[1].selectors, u"div");
  EXPECT_EQ(document.body->code, html::Body);
  EXPECT_EQ(document.body->tag, "body");

  const THtmlDocument fragment = ParseHtml("<b>x</b>");
  // A page without a body element uses the root as its body, and the root then carries the Body
  // code too. The body pointer refers into the tree and is valid as long as the document lives.
  EXPECT_EQ(fragment.body, fragment.root.get());
  EXPECT_EQ(fragment.body->code, html::Body);
}

TEST(HtmlParser, ClipboardHeader) {
  struct Case {
    std::string data;
    bool found;
    std::string page;
  };
  const Case cases[] = {
      {"Version:0.9\r\nStartHTML:0000000035\r\n<b>x</b>", true, "<b>x</b>"},
      {"StartHTML:12<p>", true, "<p>"},
      {"<p>no header</p>", false, ""},
      {"StartHTML:99999999999999999999", false, ""},
      {"StartHTML:", false, ""},
      {"StartHTML:15", false, ""},
  };
  for (const Case& c : cases) {
    // A view holds no copy of the text, so it is compared while the case's data is still there.
    std::string_view page;
    EXPECT_EQ(FindClipboardHtmlPage(c.data, page), c.found) << c.data;
    if (c.found) {
      EXPECT_EQ(page, c.page) << c.data;
    }
  }
}

}  // namespace
