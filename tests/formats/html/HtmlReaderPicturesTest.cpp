// Where the pictures of pasted HTML come from: the srcset candidate chosen, and which addresses
// are decoded, read from this machine or downloaded.

#include "formats/html/HtmlReaderPictures.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Utf.h"

namespace {

TEST(HtmlReaderPictures, SrcsetCandidates) {
  struct Case {
    std::u16string srcset;
    std::u16string chosen;
  };
  // The larger density or width wins, wherever it stands in the list. Of two equal candidates the
  // later one is taken, as with 2x and 2x. Candidates without a descriptor are not chosen, so such
  // a list gives an empty result, just like an empty attribute.
  const Case cases[] = {
      {u"a.png 1x, b.png 2x", u"b.png"},
      {u"a.png 800w, b.png 400w", u"a.png"},
      {u"a.png 2x,b.png 2x", u"b.png"},
      {u"a.png, b.png", u""},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseSrcsetCandidate(c.srcset), c.chosen) << platform::Utf16ToUtf8(c.srcset);
}

TEST(HtmlReaderPictures, Sources) {
  using enum THtmlPictureSourceKind;
  struct Case {
    std::u16string address;
    std::u16string base;
    THtmlPictureSourceKind kind;
    std::string where;  // the local file or the web address
  };
  // A data address needs base64 that can be decoded; QUJD stands for ABC. A file address counts as
  // local with an empty host or localhost, and its %20 is decoded. A relative address replaces the
  // last part of the base, so page.html gives way to a.png, and without a base it leads nowhere.
  // Schemes other than these and http or https give None.
  const Case cases[] = {
      {u"data:image/png;base64,QUJD", u"", Data, ""},
      {u"data:image/png,ABC", u"", None, ""},
      {u"data:image/png;base64,!!", u"", None, ""},
      {u"file:///tmp/a%20b.png", u"", LocalFile, "/tmp/a b.png"},
      {u"file://localhost/tmp/a.png", u"", LocalFile, "/tmp/a.png"},
      {u"file://server/share/a.png", u"", None, ""},
      {u"file:relative.png", u"", None, ""},
      {u"https://x.org/p/a.png?s=1", u"", Web, "https://x.org/p/a.png?s=1"},
      {u"img/a.png", u"http://x.org/p/page.html", Web, "http://x.org/p/img/a.png"},
      {u"img/a.png", u"", None, ""},
      {u"a.png", u"file:///home/u/page.html", LocalFile, "/home/u/a.png"},
      {u"ftp://x.org/a.png", u"", None, ""},
      {u"javascript:alert(1)", u"", None, ""},
  };
  for (const Case& c : cases) {
    const THtmlPictureSource source = ResolveHtmlPictureSource(c.address, c.base);
    const std::string name = platform::Utf16ToUtf8(c.address);
    EXPECT_EQ(source.kind, c.kind) << name;
    // The field that matters depends on the kind. For Data and None the table leaves the place
    // empty, so neither field is looked at.
    const std::string where = c.kind == LocalFile ? source.localFile.string() : c.kind == Web ? source.webAddress : "";
    EXPECT_EQ(where, c.where) << name;
    // Checked for the other kinds as well: they must come back without bytes.
    EXPECT_EQ(source.dataBytes, c.kind == Data ? "ABC" : "") << name;
  }
}

}  // namespace
