/*
 * Covers splitting an address into parts, resolving a relative address against a base, and
 * guessing whether typed text is a web address. Most checks are plain input and result pairs with
 * no state between them. The exception is the list of known domain suffixes, which is global: the
 * last test replaces it and must put it back, because the recognition test relies on the standard
 * list.
 */
#include "base/Urls.h"

#include <gtest/gtest.h>

TEST(Urls, SplitFillsEveryPart) {
  // Outer spaces are trimmed and the delimiters belong to no part. The slash after the host is
  // dropped as well and survives only as AbsolutePath.
  const TURLComponents web = SplitUrl(u"  http://www.example.com/docs/page.htm;v=2?lang=en#top ");
  EXPECT_EQ(web.Scheme, u"http");
  EXPECT_EQ(web.Host, u"www.example.com");
  EXPECT_EQ(web.Path, u"docs/page.htm");
  EXPECT_EQ(web.Params, u"v=2");
  EXPECT_EQ(web.Query, u"lang=en");
  EXPECT_EQ(web.Fragment, u"top");
  EXPECT_TRUE(web.AbsolutePath);
  EXPECT_FALSE(web.IsFile);

  // A drive letter looks like a scheme and is stored as one, with the backslashes of the path left
  // alone.
  const TURLComponents drive = SplitUrl(u"C:\\Letters\\a.rtf");
  EXPECT_EQ(drive.Scheme, u"C");
  EXPECT_EQ(drive.Path, u"\\Letters\\a.rtf");
  EXPECT_TRUE(drive.Host.empty());

  // The scheme is recognised in capitals but kept as written. Backslashes become slashes, and even
  // after three slashes the first segment counts as the host.
  const TURLComponents file = SplitUrl(u"FILE:///home\\ann\\notes.txt");
  EXPECT_EQ(file.Scheme, u"FILE");
  EXPECT_TRUE(file.IsFile);
  EXPECT_EQ(file.Host, u"home");
  EXPECT_EQ(file.Path, u"ann/notes.txt");

  // Two leading slashes without a scheme are taken as http.
  const TURLComponents noScheme = SplitUrl(u"//cdn.example.org/lib.js");
  EXPECT_EQ(noScheme.Scheme, u"http");
  EXPECT_EQ(noScheme.Host, u"cdn.example.org");
  EXPECT_EQ(noScheme.Path, u"lib.js");

  const TURLComponents relative = SplitUrl(u"img/a.png");
  EXPECT_TRUE(relative.Scheme.empty());
  EXPECT_FALSE(relative.AbsolutePath);
  EXPECT_EQ(relative.Path, u"img/a.png");
}

TEST(Urls, ResolveRelative) {
  struct TCase {
    std::u16string_view base, relative, expected;
  };
  // Surplus ".." steps stop at the host instead of failing, a fragment alone keeps the query of
  // the base, an address with its own scheme ignores the base, and a blank one returns the base. A
  // result that climbs to the host has no final slash.
  const TCase cases[] = {
      {u"http://example.com/site/pages/index.htm", u"../img/a.png", u"http://example.com/site/img/a.png"},
      {u"http://example.com/site/pages/index.htm", u"./b.htm", u"http://example.com/site/pages/b.htm"},
      {u"http://example.com/site/pages/index.htm", u"sub/../c.htm", u"http://example.com/site/pages/c.htm"},
      {u"http://example.com/site/pages/index.htm", u"..", u"http://example.com/site/"},
      {u"http://example.com/a/index.htm", u"../../../x.png", u"http://example.com/x.png"},
      {u"http://example.com/index.htm", u"../", u"http://example.com"},
      {u"http://example.com/site/index.htm", u"/root.css", u"http://example.com/root.css"},
      {u"http://example.com/site/index.htm?q=1", u"#part", u"http://example.com/site/index.htm?q=1#part"},
      {u"http://example.com/site/index.htm", u"https://other.org/a.png", u"https://other.org/a.png"},
      {u"http://example.com/site/index.htm", u"mailto:ann@example.com", u"mailto:ann@example.com"},
      {u"", u"a.png", u"a.png"},
      {u"http://example.com/a.htm", u"  ", u"http://example.com/a.htm"},
  };
  for (const TCase& c : cases) {
    TURLComponents parts;
    const std::u16string result = ResolveRelativeUrl(c.base, c.relative, &parts);
    EXPECT_EQ(result, c.expected) << std::string(c.relative.begin(), c.relative.end());
  }
  TURLComponents parts;
  // The parts must describe the resolved address, not either input.
  ResolveRelativeUrl(u"http://example.com/site/pages/index.htm", u"../img/a.png", &parts);
  EXPECT_EQ(parts.Host, u"example.com");
  EXPECT_EQ(parts.Path, u"site/img/a.png");
}

TEST(Urls, WebAddressRecognition) {
  struct TCase {
    std::u16string_view text;
    bool looksLikeWeb;
  };
  // A leading www, an @ or a full scheme is enough even with an unknown suffix such as xyz.
  // Otherwise the suffix must be known, and one all in capitals is refused, so REPORT.COM passes
  // for a file name while example.Com is an address.
  const TCase cases[] = {
      {u"www.example.com", true},     {u"WWW.Example.xyz", true},       {u"example.org", true},
      {u"example.Com", true},         {u"ann@example.xyz", true},       {u"ftp://files.example.xyz", true},
      {u"REPORT.COM", false},         {u"notes.txt", false},            {u"3.5", false},
      {u"", false},                   {u"www", false},                  {u"example", false},
      {u"v1.2 of example.de", true},  {u"http:/x", false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(LooksLikeWebAddress(c.text), c.looksLikeWeb) << std::string(c.text.begin(), c.text.end());
  }
  // A helper for only part of the decision: 3.5 passes here but is refused as an address above.
  EXPECT_TRUE(HasDomainLikeDot(u"3.5"));
  EXPECT_FALSE(HasDomainLikeDot(u"a.b"));
  EXPECT_FALSE(HasKnownDomainSuffix(u"a.COM"));
  EXPECT_TRUE(HasKnownUrlScheme(u"MailTo:ann"));
  // The colon is part of what makes a scheme.
  EXPECT_FALSE(HasKnownUrlScheme(u"mailto"));

  EXPECT_EQ(EnsureUrlScheme(u"example.com"), u"http://example.com");
  // A www address is left as it is; only a bare host gets the prefix.
  EXPECT_EQ(EnsureUrlScheme(u"www.example.com"), u"www.example.com");
  EXPECT_EQ(EnsureUrlScheme(u"HTTPS://example.com"), u"HTTPS://example.com");
}

TEST(Urls, DomainSuffixesCanBeReplaced) {
  const std::u16string saved = KnownDomainSuffixes();
  // Entries are separated by carriage returns and match regardless of case. The new list replaces
  // the old one, so com is unknown until it is restored.
  SetKnownDomainSuffixes(u"xyz\rIO");
  EXPECT_TRUE(LooksLikeWebAddress(u"example.io"));
  EXPECT_FALSE(LooksLikeWebAddress(u"example.com"));
  // The checks above do not stop the test when they fail, so this line is still reached.
  SetKnownDomainSuffixes(saved);
  EXPECT_TRUE(LooksLikeWebAddress(u"example.com"));
}
