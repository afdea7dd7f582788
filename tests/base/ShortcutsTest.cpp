/*
 * Checks shortcuts by writing small files into the temporary folder and resolving them again. The
 * first test goes through CreateShellLink and looks at the text it leaves on disk; the others
 * write their input by hand, so they pin down what the readers accept apart from what the writer
 * produces. Input that cannot be resolved must come back as the link's own path, or as an empty
 * address for an internet shortcut.
 */
#include "base/Shortcuts.h"

#include <gtest/gtest.h>

#include "base/AbbreviatedPaths.h"
#include "platform/FileIo.h"
#include "tests/support/TestSupport.h"

namespace {

std::string ReadText(const std::filesystem::path& file) {
  const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
  return std::string(bytes.begin(), bytes.end());
}

// Writes exactly text.size() bytes, so embedded zero bytes survive.
void WriteText(const std::filesystem::path& file, std::string_view text) {
  platform::WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

TEST(Shortcuts, ShellLinkRoundTrip) {
  const std::filesystem::path folder = testsupport::TempDir() / "links";
  // The spaces and the percent sign need quoting or escaping in an Exec line, where % starts a
  // field code; the resolved path must come back without either.
  const std::filesystem::path target = folder / "My Programs" / "qel 100%";
  const std::filesystem::path link = folder / "Word processor.lnk";
  ASSERT_TRUE(CreateShellLink(link, target, u"--safe \"two words\"", folder, u"Writes\nletters"));
  const std::string text = ReadText(link);
  EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
  // The line break in the description is stored as a backslash and an n. A real one would end the
  // Comment entry early.
  EXPECT_NE(text.find("Comment=Writes\\nletters\n"), std::string::npos);
  EXPECT_NE(text.find("Path=" + folder.string() + "\n"), std::string::npos);
  EXPECT_EQ(ResolveShortcut(link), target);

  // A target stored abbreviated in the arguments comes back expanded.
  const std::filesystem::path document = ExpandAbbreviatedPath(u"%Letters/to ann.rtf");
  const std::filesystem::path favourite = folder / "to ann.rtf.lnk";
  // The link's target and its argument name the same document, the argument in short form, and
  // resolving must give the full path.
  ASSERT_TRUE(CreateShellLink(favourite, document, AbbreviatePath(document), document.parent_path(), u""));
  EXPECT_EQ(ResolveShortcut(favourite), document);
}

TEST(Shortcuts, UnreadableLinksGiveTheirOwnPath) {
  const std::filesystem::path folder = testsupport::TempDir();
  const std::filesystem::path missing = folder / "missing.lnk";
  EXPECT_EQ(ResolveShortcut(missing), missing);
  const std::filesystem::path binary = folder / "windows.lnk";
  // The explicit length 8 is needed because the literal holds zero bytes; without it the string
  // would stop after "L".
  WriteText(binary, std::string("L\0\0\0\x01\x14\x02\0", 8));
  EXPECT_EQ(ResolveShortcut(binary), binary);
  const std::filesystem::path noExec = folder / "empty.desktop";
  // A valid entry without an Exec line has nothing to resolve to.
  WriteText(noExec, "[Desktop Entry]\nType=Application\nName=x\n");
  EXPECT_EQ(ResolveShortcut(noExec), noExec);

  // Entries written by the desktop: field codes are dropped, "Link" entries give their address.
  const std::filesystem::path editor = folder / "editor.desktop";
  // The quotes keep the space inside the program path; both they and %F must be gone from the
  // result.
  WriteText(editor, "[Desktop Entry]\nType=Application\nExec=\"/opt/my editor/run\" %F\n");
  EXPECT_EQ(ResolveShortcut(editor), "/opt/my editor/run");
  const std::filesystem::path site = folder / "site.desktop";
  WriteText(site, "[Desktop Entry]\nType=Link\nURL=https://example.com/\n");
  EXPECT_EQ(ResolveShortcut(site), "https://example.com/");
}

TEST(Shortcuts, ShortcutNamesAndInternetShortcuts) {
  EXPECT_TRUE(IsShortcutPath("a/Doc.LNK"));
  EXPECT_TRUE(IsShortcutPath("a/app.desktop"));
  EXPECT_FALSE(IsShortcutPath("a/doc.rtf"));
  // A file merely named "lnk" has no extension, so it does not count.
  EXPECT_FALSE(IsShortcutPath("a/lnk"));

  // The key must match in upper case at the very start of a line, so the first two candidates are
  // passed over. Of the two that fit, the first wins.
  const std::string content = "[InternetShortcut]\r\nurl=lower\r\n URL=indented\r\nURL=https://example.com/a?b=1\r\nURL=second\r\n";
  EXPECT_EQ(GetInternetShortcutUrl("unused.url", content), u"https://example.com/a?b=1");
  EXPECT_EQ(GetInternetShortcutUrl("unused.url", std::string_view("[InternetShortcut]\nIconIndex=0\n")), u"");

  const std::filesystem::path file = testsupport::TempDir() / "site.url";
  WriteText(file, "[InternetShortcut]\nURL=http://example.org/\n");
  EXPECT_EQ(GetInternetShortcutUrl(file), u"http://example.org/");
  // A file that does not exist gives an empty address, not an error.
  EXPECT_EQ(GetInternetShortcutUrl(testsupport::TempDir() / "none.url"), u"");
}
