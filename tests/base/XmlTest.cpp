/*
 * Exercises the XML reader, tree and writer. Parsing and building need a live TXmlScope, which
 * carries the whitespace and output switches, the attribute lists shared by its nodes, and the zip
 * writer that takes parts kept in memory. Nodes come from a pool and go back to it through
 * FreeXmlTree, while lookups that fail return one shared empty node instead of null. The tests
 * follow a tree from text through decoding, streaming and lookup to writing, and end with the pool
 * and the missing scope.
 */
#include "base/Xml.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>
#include <gtest/gtest.h>

#include "base/FileMessage.h"
#include "base/XmlScope.h"
#include "base/Zip.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Frees a parsed or built tree when a test ends, failed or not.
struct TTree {
  // Takes ownership of the tree. A copy would free the same nodes twice, so a tree that has to
  // move around is held by pointer. The tests declare it after the scope, so it is freed while the
  // scope still exists.
  explicit TTree(TXML* node) : root(node) {}
  ~TTree() { FreeXmlTree(root); }
  TXML* operator->() const { return root; }
  TXML* root;
};

// Reads bytes without newline translation. A file that does not exist gives an empty text, which
// the save test below makes use of.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A missing attribute is recorded as a failure, but the test goes on with an empty value.
std::u16string Attribute(const TXML* node, std::string_view name) {
  std::u16string value;
  EXPECT_TRUE(node->GetAttributeW(name, value)) << name;
  return value;
}

}  // namespace

TEST(Xml, DecodesTextAndAttributeValues) {
  TXmlScope scope;
  struct Case {
    const char* what;
    std::string input;
    std::u16string text;
  };
  // An unknown entity disappears, invalid UTF-8 becomes U+FFFD, and CR LF counts as one break, not
  // two. The two three-byte sequences for D83D and DE00 join into 0x10000 + 0x3D * 0x400 + 0x200 =
  // U+1F600.
  const Case cases[] = {
      {"entities and references", "a &amp; b &#x41;&#65;&bogus;", u"a & b AA"},
      {"the five entities", "&lt;&gt;&amp;&apos;&quot;", u"<>&'\""},
      {"two- and three-byte UTF-8", "\xC3\xBC\xE2\x82\xAC", u"\u00FC\u20AC"},
      {"four-byte UTF-8", "x\xF0\x9F\x98\x80y", u"x\U0001F600y"},
      {"reference above U+FFFF", "&#x1F600;&#128512;", u"\U0001F600\U0001F600"},
      {"surrogate pair written as two three-byte sequences", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
      {"stray byte", "\xFF" "abc\x80" "d", u"\uFFFDabc\uFFFDd"},
      {"truncated sequence", "\xE2\x82" "x", u"\uFFFDx"},
      {"line breaks become spaces", "foo\r\nbar\nbaz\rqux", u"foo bar baz qux"},
      {"control characters dropped, tab kept", "a\x01\x1F" "b\tc", u"ab\tc"},
      {"references to control characters and surrogates", "a&#8;&#xD800;&#x110000;b", u"ab"},
      {"a bare ampersand stays", "AT&T", u"AT&T"},
      {"a bare less-than sign stays", "a < b", u"a < b"},
  };
  for (const Case& c : cases) {
    // Each input runs twice, as element text and as an attribute value, because both must decode
    // alike. It is placed between double quotes the second time, so no case may contain a raw one.
    TTree text(ParseXmlText("<r>" + c.input + "</r>"));
    EXPECT_EQ(text->text, c.text) << c.what;
    TTree attribute(ParseXmlText("<r v=\"" + c.input + "\"/>"));
    EXPECT_EQ(Attribute(attribute.root, "v"), c.text) << c.what;
  }
  // Either kind of quote may contain the other, and spaces around the equals sign are allowed. A
  // name without a value is not stored as an attribute.
  TTree quotes(ParseXmlText("<r a='single &amp; \"q\"' b=\"double 'q'\" lone c = \"spaced\"/>"));
  EXPECT_EQ(Attribute(quotes.root, "a"), u"single & \"q\"");
  EXPECT_EQ(Attribute(quotes.root, "b"), u"double 'q'");
  EXPECT_EQ(Attribute(quotes.root, "c"), u"spaced");
  std::u16string missing;
  EXPECT_FALSE(quotes->GetAttributeW("lone", missing));
}

TEST(Xml, WhitespaceRulesOfOdfPlainAndPreserveModes) {
  const std::string odf = "<office:text>  x  <text:p>  x  </text:p><text:span> y </text:span></office:text>";
  {
    TXmlScope scope;
    // In this mode the container drops the spaces around its text, while paragraphs and spans keep
    // theirs because spaces there belong to the document.
    scope.odfWhitespace = true;
    TTree root(ParseXmlText(odf));
    EXPECT_EQ(root->text, u"x");
    EXPECT_EQ(root->FindChild("text:p")->text, u"  x  ");
    EXPECT_EQ(root->FindChild("text:span")->text, u" y ");
  }
  {
    TXmlScope scope;
    scope.trimText = true;
    // Trimming applies unless an element or one of its ancestors asks to preserve its spaces. The
    // inner q has no attribute of its own and takes the setting from p.
    TTree root(ParseXmlText("<r> a <p xml:space=\"preserve\"> b <q> c </q></p><s xml:space=\"default\"> d </s>"
                            "<t>foo\nbar</t></r>"));
    EXPECT_EQ(root->text, u"a");
    EXPECT_EQ(root->FindChild("p")->text, u" b ");
    EXPECT_EQ(root->FindChild("p")->FindChild("q")->text, u" c ");  // inherited
    EXPECT_EQ(root->FindChild("s")->text, u"d");
    EXPECT_EQ(root->FindChild("t")->text, u"foo bar");
  }
  {
    // With no switch set, spaces are kept.
    TXmlScope scope;
    TTree root(ParseXmlText("<r> a </r>"));
    EXPECT_EQ(root->text, u" a ");
  }
}

TEST(Xml, MixedContentCommentsMarkupAndMalformedInput) {
  TXmlScope scope;
  // Each stretch of text between child elements becomes a node of its own with the tag
  // content:qel, so the order of a, b and c survives. Without the switch an element has a single
  // text field and that order would be lost.
  scope.mixedContent = true;
  TTree mixed(ParseXmlText("<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x \"y\">]><p>a<b/>c</p>"));
  // Stops on a wrong count, because the lines below index the children directly.
  ASSERT_EQ(mixed->Count(), 3);
  EXPECT_EQ(mixed->Children()[0]->tag, "content:qel");
  EXPECT_EQ(mixed->Children()[0]->text, u"a");
  EXPECT_EQ(mixed->Children()[1]->tag, "b");
  EXPECT_EQ(mixed->Children()[2]->tag, "content:qel");
  EXPECT_EQ(mixed->Children()[2]->text, u"c");
  // The rest of the test uses the same scope, and the cases below expect ordinary parsing.
  scope.mixedContent = false;

  // Only the first comment becomes a node, with the name as tag and the rest as text. The second
  // lacks the prefix, and the third has no space after the opening, which is enough for it to be
  // ignored.
  TTree comments(ParseXmlText("<r><!-- qel:style=Heading 1 --><!-- other=comment --><!--qel:x=1--><a/></r>"));
  ASSERT_EQ(comments->Count(), 2);
  EXPECT_EQ(comments->Children()[0]->tag, "qel:style");
  EXPECT_EQ(comments->Children()[0]->text, u"Heading 1");
  EXPECT_EQ(comments->Children()[1]->tag, "a");

  // Damaged input still gives whatever root was begun, even if only its name was read. The shared
  // empty node comes back only when no element was found. The explicit length of 12 keeps the
  // bytes after the NUL in the string.
  const std::pair<std::string, std::string> malformed[] = {
      {"", ""}, {"no markup at all", ""}, {"<r", "r"}, {"<r a=\"unterminated", "r"}, {"</x><r/>", "r"},
      {"<r><a></r>", "r"}, {std::string("<r>\0<a/></r>", 12), "r"}, {"<r><!-- unterminated", "r"}, {"< >", ""},
  };
  for (const auto& [input, rootTag] : malformed) {
    TTree root(ParseXmlText(input));
    EXPECT_EQ(root.root == XmlEmptyNode(), rootTag.empty()) << input;
    EXPECT_EQ(root->tag, rootTag) << input;
  }
}

TEST(Xml, SaysWhetherTheTextWasWhole) {
  TXmlScope scope;
  // The cuts below are found by searching this text, so a change here must keep the searched
  // fragments present and in the intended places.
  const std::string whole = "<?xml version=\"1.0\"?><d><b><p a=\"1\">one</p><!-- c --><p>two text</p><e/></b></d>\n";
  const std::pair<std::string, bool> cases[] = {
      {whole, true},
      {"<r/>", true},
      {"<r/> trailing text", true},
      {whole.substr(0, whole.find("two t") + 5), false},  // cut in the middle of a text
      {whole.substr(0, whole.find("a=\"1") + 4), false},   // in an attribute value
      {whole.substr(0, whole.find("<e/") + 3), false},      // in an empty element's tag
      {whole.substr(0, whole.find("<!-- c") + 6), false},   // in a comment
      {whole.substr(0, whole.find("?>")), false},           // in the declaration
      {whole.substr(0, whole.rfind("</d") + 3), false},     // in the root's end tag
      {whole.substr(0, whole.rfind("</d")), false},         // before the root's end tag
      {"<d><p>one</q></d>", false},                         // an end tag closing another element
      {"<r", false},
      {"", false},
      {std::string("<r>\0</r>", 8), false},               // the text ends at a NUL
  };
  for (const auto& [text, expected] : cases) {
    // Starts as the opposite of the expected answer, so a parser that never sets the flag fails in
    // every case.
    bool wellFormed = !expected;
    TTree root(ParseXmlText(text, &wellFormed));
    EXPECT_EQ(wellFormed, expected) << text;
  }
  bool wellFormed = true;
  // The flag starts out true, so the parser must clear it even when there is nothing to read.
  EXPECT_EQ(ParseXmlFile(testsupport::TempDir() / "absent.xml", nullptr, &wellFormed), XmlEmptyNode());
  EXPECT_FALSE(wellFormed) << "a file that cannot be read";
}

TEST(Xml, ElementsNestedTooDeeplyAreSkipped) {
  TXmlScope scope;
  std::string deep = "<r>";
  // The nesting is deep enough that a reader calling itself once per level, even just to skip,
  // would risk exhausting the stack.
  for (int i = 0; i < 100000; ++i) deep += "<a k=\"v\">";
  deep += "text";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  deep += "<after/></r>";
  TTree root(ParseXmlText(deep));
  // Counts the root as level 1 and follows the first child down, so 512 is the number of levels
  // kept, root included.
  int depth = 1;
  for (const TXML* node = root.root; node->Count() > 0; node = node->Children()[0]) ++depth;
  EXPECT_EQ(depth, 512);
  // The sibling after the deep branch is found only if the skipped start and end tags were paired
  // correctly.
  EXPECT_NE(root->FindChild("after"), XmlEmptyNode());
}

// The children of the streamed elements come out as a whole parse has them, one at a time, and
// are freed after: their attributes leave the scope's lists unless the taker added some.
TEST(Xml, StreamedChildrenAreHandedOutInOrderAndFreed) {
  TXmlScope scope;
  const std::string text =
      "<d v=\"0\"><b x=\"1\"><p a=\"1\"> one <r k=\"v\"/></p><!-- qel:m=1 --><p>two</p><e q=\"2\"/></b>"
      "<b><p>three</p></b><tail t=\"3\"/></d>";
  TTree whole(ParseXmlText(text));
  // The expected pieces come from an ordinary parse of the same text, so the streamed form is
  // compared with the normal one rather than with hand-written output.
  std::vector<std::string> expected;
  for (const TXML* body : whole->Children())
    for (const TXML* child : body->Children()) expected.push_back(XmlTreeToText(child, ""));
  // Measured while the first tree is still alive, so later growth of the list comes from the
  // streamed parse alone.
  const size_t attributesBefore = scope.attrNames.size();

  std::vector<std::string> taken;
  std::vector<double> shares;
  TXmlChildStream stream;
  // The root has depth 0, so this selects the b elements directly below it.
  stream.streamsChildren = [](const TXML& element, size_t depth) { return depth == 1 && element.tag == "b"; };
  // The child must be used during the call, since it is freed afterwards. Turning it into text at
  // once keeps what the comparison needs.
  stream.take = [&](const TXML& child, double shareRead) {
    taken.push_back(XmlTreeToText(&child, ""));
    shares.push_back(shareRead);
  };
  bool wellFormed = false;
  TTree streamed(ParseXmlText(text, &wellFormed, &stream));
  EXPECT_TRUE(wellFormed);
  EXPECT_EQ(taken, expected);
  // The share of text read may stand still or grow but never fall back, and it cannot exceed the
  // whole.
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_LE(shares.back(), 1.0);
  ASSERT_EQ(streamed->Count(), 3);
  // A streamed element stays in the tree with its own attributes but without the children that
  // were handed out.
  EXPECT_EQ(streamed->Children()[0]->Count(), 0);
  EXPECT_EQ(Attribute(streamed->Children()[0], "x"), u"1");
  EXPECT_EQ(Attribute(streamed->FindChild("tail"), "t"), u"3");
  EXPECT_EQ(scope.attrNames.size(), attributesBefore + 3) << "only the root's, the body's and the tail's are kept";

  // Cut off inside a child: it comes out as far as it goes.
  taken.clear();
  // Two elements are still open where the text ends. The unfinished paragraph is handed out with
  // what it has, and only the flag tells that it was cut.
  TTree cut(ParseXmlText("<d><b><p>one</p><p>two<r k=\"v\">", &wellFormed, &stream));
  EXPECT_FALSE(wellFormed);
  EXPECT_EQ(taken, (std::vector<std::string>{"<p>one</p>", "<p>two<r k=\"v\"/></p>"}));
}

TEST(Xml, AStreamTakerMayParseOtherTextsMeanwhile) {
  TXmlScope scope;
  std::vector<std::unique_ptr<TTree>> others;
  std::vector<std::u16string> texts;
  TXmlChildStream stream;
  // Depth 0 shows that the root itself can be streamed.
  stream.streamsChildren = [](const TXML& element, size_t depth) { return depth == 0 && element.tag == "b"; };
  stream.take = [&](const TXML& child, double) {
    texts.push_back(child.text);
    // Another part parsed with its own switches, as a header is while a body is read.
    scope.trimText = true;
    // This nested parse adds attributes to the same scope lists from which the outer parse later
    // removes those of its own child. The checks on n below fail if it removes too many.
    others.push_back(std::make_unique<TTree>(ParseXmlText("<o n=\"" + std::to_string(others.size()) + "\"> x </o>")));
  };
  TTree root(ParseXmlText("<b><p a=\"1\"> one </p><p> two </p></b>", nullptr, &stream));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u" one ", u" two "})) << "the parse keeps the switches it began with";
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(Attribute(others[0]->root, "n"), u"0") << "attributes parsed meanwhile are kept";
  EXPECT_EQ(Attribute(others[1]->root, "n"), u"1");
  EXPECT_EQ(others[0]->root->text, u"x");

  // An exception from the taker must pass out through the parser unchanged.
  stream.take = [](const TXML&, double) { throw std::runtime_error("taker failed"); };
  EXPECT_THROW((void)ParseXmlText("<b><p/><p/></b>", nullptr, &stream), std::runtime_error) << "and the tree is freed";
}

TEST(Xml, LookupsAttributesAndTheEmptyNode) {
  TXmlScope scope;
  TTree root(NewXmlNode());
  root->tag = "w:document";
  // AddWChild puts the w: prefix on the name, as the lookup of w:body below shows.
  TXML* body = root->AddWChild("body");
  TXML* first = body->AddWChild("p");
  first->AddWAttribute("rsid", "00A1");
  TXML* second = body->AddWChild("p");
  second->AddWVal("x");
  second->AddAttributeInt("n", -12);
  // All nodes keep their attributes in the scope's lists, so the two of this node need not be
  // neighbours there. The lookups of rsid and id below check that both are still found.
  first->AddWAttributeW("id", u"\u00FC");  // after another node got attributes
  second->key = 7;
  // A Type beginning with a slash is completed with the common OOXML schema address, while the
  // plain file name in Target stays as given.
  body->AddChild("r")->AddUriAttributes({{"Type", "/officeDocument/2006/relationships/styles"}, {"Target", "styles.xml"}});

  EXPECT_EQ(root->FindChild("w:body"), body);
  EXPECT_EQ(body->FindChildByAttribute("w:p", "w:id", u"\u00FC"), first);
  EXPECT_EQ(body->FindChildByAttribute("w:p", "w:val", u"x"), second);
  EXPECT_EQ(body->FindChildByKey(7), second);
  // Takes the first child that has either name; there is no w:tbl here, so the paragraph is
  // returned.
  EXPECT_EQ(body->FindChildEither("w:tbl", "w:p"), first);
  std::string value;
  EXPECT_TRUE(first->GetWAttribute("rsid", value));
  EXPECT_EQ(value, "00A1");
  EXPECT_TRUE(first->GetWAttribute("id", value));
  // The attribute was set as UTF-16 and is read into a byte string as UTF-8, two bytes for the one
  // letter.
  EXPECT_EQ(value, "\xC3\xBC");
  EXPECT_TRUE(second->GetAttribute("n", value));
  EXPECT_EQ(value, "-12");
  EXPECT_EQ(Attribute(body->FindChild("r"), "Type"),
            u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
  EXPECT_EQ(Attribute(body->FindChild("r"), "Target"), u"styles.xml");
  EXPECT_FALSE(first->GetWAttribute("val", value));
  // A failed lookup also clears the result, which still held -12 from the call before.
  EXPECT_EQ(value, "");

  TXML* empty = XmlEmptyNode();
  EXPECT_EQ(empty->FindChild("anything"), empty);
  // Lookups can be chained without null checks, because a missing step yields the shared empty
  // node and that node answers with itself.
  EXPECT_EQ(root->FindChild("w:missing")->FindChild("w:deeper"), empty);
  // Adding to the empty node changes nothing. It is shared by every failed lookup, so a child
  // stored there would turn up everywhere.
  EXPECT_EQ(empty->AddChild("x"), empty);
  EXPECT_EQ(empty->Count(), 0);

  // The whole text must be a number within 32 bits. A leading space, a trailing letter or overflow
  // gives the caller's default, which cannot be told from a real -1.
  const std::pair<std::u16string, int32_t> numbers[] = {{u"42", 42}, {u"-7", -7}, {u"+3", 3}, {u"", -1},
                                                        {u"4x", -1}, {u" 4", -1}, {u"99999999999", -1}};
  for (const auto& [text, number] : numbers) {
    body->text = text;
    EXPECT_EQ(body->TextAsInt(-1), number);
  }
  // The lowest 32-bit value has no positive counterpart in 32 bits, so it tests the handling of
  // the sign.
  body->SetTextInt(-2147483648LL);
  EXPECT_EQ(body->text, u"-2147483648");
  const char16_t wide[] = u"A\u0142";
  char narrow[2];
  // Keeps only the low byte of each unit: U+0142 becomes 0x42. No terminator is written, so the
  // string below is built with its length.
  NarrowChars(wide, narrow, 2);
  EXPECT_EQ(std::string(narrow, 2), "A\x42");
}

TEST(Xml, WritesEscapedUtf8ThatReadsBack) {
  TXmlScope scope;
  TTree root(NewXmlNode());
  root->tag = "r";
  root->preserve = true;
  root->AddChild("empty");
  TXML* text = root->AddChild("t");
  text->text = u" lead <&> \"q\" 'a' \U0001F600\x01\uFFFE\xD800";
  text->AddAttributeW("v", u"<&>\"'\t");
  root->AddChild("u")->text = u"plain";
  // A node with this prefix is written as a comment, the same form that the parser turns back into
  // a node.
  TXML* meta = root->AddChild("qel:style");
  meta->key = 1;
  meta->text = u"Heading 1";
  const std::string written = XmlTreeToText(root.root, "<?xml version=\"1.0\"?>");
  EXPECT_EQ(written,
            "<?xml version=\"1.0\"?><r><empty/><t v=\"&lt;&amp;&gt;&quot;&apos;\t\" xml:space=\"preserve\">"
            " lead &lt;&amp;&gt; \"q\" 'a' \xF0\x9F\x98\x80\xEF\xBF\xBD</t><u>plain</u><!-- qel:style=Heading 1 --></r>");

  TTree back(ParseXmlText(written));
  EXPECT_EQ(back->FindChild("t")->text, u" lead <&> \"q\" 'a' \U0001F600\uFFFD");
  EXPECT_EQ(Attribute(back->FindChild("t"), "v"), u"<&>\"'\t");
  EXPECT_EQ(back->FindChild("qel:style")->text, u"Heading 1");

  // Each start tag goes on a new line, and the end tag does so only after child elements. An
  // element with nothing but text stays on one line, since added breaks would become part of its
  // text.
  scope.prettyPrint = true;
  EXPECT_EQ(XmlTreeToText(back->FindChild("u"), ""), "\r\n<u>plain</u>");
  TTree nested(ParseXmlText("<a><b/></a>"));
  EXPECT_EQ(XmlTreeToText(nested.root, ""), "\r\n<a>\r\n<b/>\r\n</a>");
}

TEST(Xml, SavesToFilesOrHandsThePartToTheZipWriter) {
  TXmlScope scope;
  const fs::path folder = testsupport::TempDir() / "xml-package";
  TTree root(NewXmlNode());
  root->tag = "doc";
  root->text = u"body";
  root->fileName = folder / "word" / "document.xml";
  SaveXmlTree(root.root, "<?xml?>", 1 << 16, TXmlKeep::WriteFile);
  EXPECT_EQ(ReadText(root->fileName), "<?xml?><doc>body</doc>");
  std::vector<TXML*> list;
  // The root is also added to the list, but this does not hand over ownership: the tree is still
  // freed once, by its guard.
  TTree parsed(ParseXmlFile(root->fileName, &list));
  EXPECT_EQ(parsed->text, u"body");
  EXPECT_EQ(parsed->fileName, root->fileName);
  EXPECT_EQ(list, std::vector<TXML*>{parsed.root});
  EXPECT_EQ(ParseXmlFile(folder / "absent.xml"), XmlEmptyNode());

  root->fileName = folder / "word" / "styles.xml";
  // The part is not written to disk but held by the scope's zip writer under its file name. The
  // empty read below shows there is no file, and the archive must nevertheless contain the entry.
  SaveXmlTree(root.root, "", 0, TXmlKeep::InMemory);
  EXPECT_EQ(ReadText(root->fileName), "");
  const fs::path archive = testsupport::TempDir() / "xml-package.zip";
  // Has to receive the same zip writer as the scope, as that is where the unsaved part waits.
  ZipFolder(folder, archive, scope.zip);
  const std::string bytes = ReadText(archive);
  TUnpackedZip unpacked(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), u"");
  ASSERT_EQ(unpacked.ExtractEntry(u"word/styles.xml", folder / "styles.out"), TZipExtractResult::Extracted);
  EXPECT_EQ(ReadText(folder / "styles.out"), "<doc>body</doc>");

  fs::create_directories(folder / "blocked");
  root->fileName = folder / "blocked";  // a folder cannot be replaced by a file
  // Caught by hand rather than with a throw macro, because the message with its path is checked as
  // well.
  try {
    SaveXmlTree(root.root, "", 0, TXmlKeep::WriteFile);
    ADD_FAILURE() << "expected a failure";
  } catch (const EFileMessage& e) {
    EXPECT_EQ(std::string(e.what()), "Error writing file \"" + (folder / "blocked").string() + "\".");
  }
}

TEST(Xml, ReleasedNodesAreReusedAndThePoolTrims) {
  TXmlScope scope;
  // Earlier tests leave nodes in the pool, so it is emptied and set up again to make the counts
  // below exact.
  TrimXmlNodePool();
  InitXmlNodePool();
  EXPECT_GE(XmlNodePoolCapacity(), 0x8000u);
  // Held as a plain pointer because the test frees the tree itself at a chosen moment.
  TXML* root = ParseXmlText("<a x=\"1\"><b>text</b><c/></a>");
  const TXML* b = root->FindChild("b");
  FreeXmlTree(root);
  EXPECT_EQ(XmlNodePoolCount(), 3u);
  TXML* reused = NewXmlNode();
  // The pointer b is used only for its address; the node it names was released above and is now
  // handed out again.
  EXPECT_EQ(reused, b);
  EXPECT_EQ(XmlNodePoolCount(), 2u);
  // A reused node must not carry over anything from its earlier life, including its link to
  // attributes.
  EXPECT_EQ(reused->tag, "");
  EXPECT_EQ(reused->text, u"");
  EXPECT_EQ(reused->firstAttribute, -1);
  EXPECT_EQ(reused->Count(), 0);
  FreeXmlTree(reused);
  // The shared empty node must never enter the pool, or it could be handed out as a new node. The
  // count of 3 comes from the reused node alone.
  FreeXmlTree(XmlEmptyNode());
  EXPECT_EQ(XmlNodePoolCount(), 3u);
  TrimXmlNodePool();
  // Trimming drops the waiting nodes and shrinks the storage to a small fixed capacity instead of
  // releasing it entirely.
  EXPECT_EQ(XmlNodePoolCount(), 0u);
  EXPECT_EQ(XmlNodePoolCapacity(), 32u);
}

TEST(Xml, WorkOutsideAScopeIsAnError) {
  // Without a scope there are no switches and no attribute lists to use, so the parser refuses
  // instead of returning the empty node.
  EXPECT_THROW((void)ParseXmlText("<a/>"), std::logic_error);
}
