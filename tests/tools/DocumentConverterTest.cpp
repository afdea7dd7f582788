// The converter tool run as its users run it: conversion, the layout report and bad input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/formats/write/WriFileBuilder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ReadText;
using testsupport::Quoted;

namespace fs = std::filesystem;

// One finished run of the converter. status is its exit code, or -1 when the command did not end
// by a normal exit; out and err hold everything it wrote to the two streams.
struct TRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Binary mode keeps CR LF and non-ASCII bytes exactly as given. An existing file of that name is
// replaced; several tests share "converter-in.rtf" with different contents, so each writes it
// again before use.
fs::path WriteFixture(const std::string& name, const std::string& content) {
  const fs::path path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// The arguments go into a shell command unchanged, so callers pass paths through Quoted. Each run
// overwrites the same two capture files, which is why their text is read into the result before
// returning.
TRun RunConverter(const std::string& arguments) {
  const fs::path out = testsupport::TempDir() / "converter.out";
  const fs::path err = testsupport::TempDir() / "converter.err";
  const std::string command = std::string("'") + CORVANTA_CONVERTER + "' " + arguments + " > '" + out.string() +
                              "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code: exit code 1 arrives as 256 on Linux and
  // has to be unpacked before a test compares it.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

// Building the string from the iterators keeps zero bytes, which a binary file contains and a C
// string would end at.
fs::path WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  return WriteFixture(name, std::string(bytes.begin(), bytes.end()));
}

// One paragraph with a page break inside it. "first" and the break make 6 characters, "second" and
// the paragraph end make 7; the layout test relies on these counts.
constexpr const char* kTwoPages = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 first\\page second\\par}";

}  // namespace

TEST(DocumentConverter, ConvertsRtfToRtf) {
  const fs::path in = WriteFixture("converter-in.rtf", kTwoPages);
  const fs::path out = testsupport::TempDir() / "converter-result.rtf";
  // A result left by an earlier run must not pass for this one's.
  fs::remove(out);
  const TRun run = RunConverter(Quoted(in) + " " + Quoted(out));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string rtf = ReadText(out);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi")) << rtf;
  EXPECT_NE(rtf.find("first\\page second"), std::string::npos) << rtf;
}

TEST(DocumentConverter, LayoutReportPrintsPageCountAndPages) {
  const fs::path in = WriteFixture("converter-pages.rtf", kTwoPages);
  // With --layout the output path may be left out; the report is then the only result.
  const TRun run = RunConverter("--layout " + Quoted(in));
  ASSERT_EQ(run.status, 0) << run.err;
  // The count comes first, and pages are numbered from 0, so two pages are page 0 and page 1.
  EXPECT_TRUE(run.out.starts_with("pages 2\npage 0 section ")) << run.out;
  EXPECT_NE(run.out.find("\npage 1 section "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\npage 2 "), std::string::npos) << run.out;
  // The page break ends the paragraph's first line; its second line opens page 1.
  const size_t secondPage = run.out.find("\npage 1 ");
  // The numbers are start+length: the first line covers characters 0 to 5, the second starts at 6.
  // A line missing from the report gives npos, the largest size_t, and fails this comparison too.
  EXPECT_LT(run.out.find("line par 0 #0 chars 0+6 "), secondPage) << run.out;
  EXPECT_GT(run.out.find("line par 0 #1 chars 6+7 "), secondPage) << run.out;
}

TEST(DocumentConverter, BadInputFailsWithTheLoadersMessage) {
  // The file opens with the same ten characters as a real .cod, so it is taken for a protected
  // document, but filler follows them.
  const fs::path damaged = WriteFixture("converter-damaged.cod", "987D Ttcad" + std::string(60, 'x'));
  const fs::path password = WriteFixture("converter-damaged.pw", "secret\n");
  const fs::path missing = testsupport::TempDir() / "converter-missing.rtf";
  fs::remove(missing);
  // The converter checks its arguments before it opens the input. The rows for a missing password
  // file, the usage and the .odt target therefore fail there, whatever the input holds; the others
  // reach the loader.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--password-file " + Quoted(password) + " " + Quoted(damaged) + " " + Quoted(testsupport::TempDir() / "x.rtf"),
       "Incorrect password."},
      {Quoted(damaged) + " " + Quoted(testsupport::TempDir() / "x.cod"), "needs --password-file"},
      {Quoted(missing) + " " + Quoted(testsupport::TempDir() / "x.rtf"), "Cannot open file"},
      {"--layout " + Quoted(missing), "Cannot open file"},
      {Quoted(damaged), "usage: qel_convert"},
      {Quoted(damaged) + " out.odt", "writes only .rtf"},
  };
  for (const auto& c : cases) {
    const TRun run = RunConverter(c.arguments);
    EXPECT_NE(run.status, 0) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
  }
}

TEST(DocumentConverter, TextAndProtectedDocumentsGoBothWays) {
  // The whole first line is the password, inner space included; only the line end is dropped.
  const fs::path password = WriteFixture("converter.pw", "two words\n");
  // The input has a two-byte UTF-8 character, a CR LF and no final line end, so the way back shows
  // what happens to each.
  const fs::path text = WriteFixture("converter-in.txt", "caf\xC3\xA9 au lait\r\nsecond line");
  const fs::path cod = testsupport::TempDir() / "converter-out.cod";
  const fs::path back = testsupport::TempDir() / "converter-back.txt";
  const std::string withPassword = "--password-file " + Quoted(password) + " ";
  ASSERT_EQ(RunConverter(withPassword + Quoted(text) + " " + Quoted(cod)).status, 0);
  EXPECT_TRUE(ReadText(cod).starts_with("987D Ttcad"));
  const TRun run = RunConverter(withPassword + Quoted(cod) + " " + Quoted(back));
  ASSERT_EQ(run.status, 0) << run.err;
  // The converter writes text as UTF-8 with LF, so the CR is gone while the accented letter keeps
  // its two bytes.
  EXPECT_EQ(ReadText(back), "caf\xC3\xA9 au lait\nsecond line");
}

TEST(DocumentConverter, WordDocumentsGoBothWays) {
  const fs::path in = WriteFixture("converter-in.rtf", kTwoPages);
  const fs::path doc = testsupport::TempDir() / "converter-out.doc";
  const fs::path back = testsupport::TempDir() / "converter-doc-back.txt";
  fs::remove(doc);
  TRun run = RunConverter(Quoted(in) + " " + Quoted(doc));
  ASSERT_EQ(run.status, 0) << run.err;
  // These bytes begin the compound file container that Word's binary documents are stored in.
  EXPECT_TRUE(ReadText(doc).starts_with("\xD0\xCF\x11\xE0"));
  run = RunConverter(Quoted(doc) + " " + Quoted(back));
  ASSERT_EQ(run.status, 0) << run.err;
  // In plain text the page break becomes a form feed, and the last paragraph gets no line end.
  EXPECT_EQ(ReadText(back), "first\fsecond");
}

// The first case has a known extension whose format test fails, so the converter loads again with
// detection. The second has an unknown extension and is detected from the start.
TEST(DocumentConverter, TheFormatIsDetectedWhenTheExtensionDoesNotHold) {
  const struct {
    const char* name;
    std::string content;
    std::string text;
  } cases[] = {
      {"converter-text.rtf", "Just text", "Just text"},
      {"converter-rtf.dat", "{\\rtf1\\ansi Really RTF\\par}", "Really RTF"},
  };
  for (const auto& c : cases) {
    const fs::path in = WriteFixture(c.name, c.content);
    const fs::path out = testsupport::TempDir() / "converter-detected.txt";
    const TRun run = RunConverter(Quoted(in) + " " + Quoted(out));
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(ReadText(out), c.text) << c.name;
  }
}

// A Write file converts to RTF with its fonts; one whose run pages cannot be right gets the
// loader's message for a damaged file.
TEST(DocumentConverter, ReadsWriteFiles) {
  writest::TWriFileBuilder builder;
  builder.AddFont("Arial CE");
  // Font 0 is the one added just above; the text is given as raw code page bytes.
  builder.AddParagraph(writest::TWriParFormat{}, {{writest::TWriCharFormat{.font = 0, .bold = true}, "Zaj\xEC\x9D\xEDk"}});
  std::vector<uint8_t> bytes = builder.Build();
  const fs::path in = WriteBytes("converter-in.wri", bytes);
  const fs::path out = testsupport::TempDir() / "converter-from-write.rtf";
  const TRun run = RunConverter(Quoted(in) + " " + Quoted(out));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string rtf = ReadText(out);
  // Read in code page 1250, the text goes back out in the Central European character set.
  EXPECT_NE(rtf.find("\\fcharset238 Arial;"), std::string::npos) << rtf;
  // The accented letters come back as hex escapes with the same byte values that went in, after a
  // font switch within the bold run.
  EXPECT_NE(rtf.find("\\b Zaj\\f0\\'ec\\'9d\\'edk\\par"), std::string::npos) << rtf;

  // CharPage counts pages, so it is multiplied by the page size to reach the page's first byte;
  // the run count lies 127 bytes further on.
  bytes[builder.CharPage() * writest::kPage + 127] = 21;  // more runs than a page holds
  const fs::path damaged = WriteBytes("converter-damaged.wri", bytes);
  const TRun refused = RunConverter(Quoted(damaged) + " " + Quoted(out));
  EXPECT_NE(refused.status, 0);
  // Comparing the whole stream also proves that nothing else was reported.
  EXPECT_EQ(refused.err, "Error opening document \"" + damaged.string() + "\".\n");
}

// An ODT package converts to plain text; one without its content gets the loader's message.
TEST(DocumentConverter, ReadsOdtPackages) {
  odttest::TOdtParts parts;
  parts.body = "<text:h text:outline-level=\"1\">Heading</text:h><text:p>Body <text:span>text</text:span></text:p>";
  const fs::path in = testsupport::WriteZipPackage(testsupport::TempDir() / "converter-in.odt", odttest::OdtEntries(parts));
  const fs::path out = testsupport::TempDir() / "converter-from-odt.txt";
  const TRun run = RunConverter(Quoted(in) + " " + Quoted(out));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(out), "Heading\nBody text");

  // The same parts without their content, so that this alone makes the difference between the two
  // packages.
  parts.withContent = false;
  const fs::path damaged = testsupport::WriteZipPackage(testsupport::TempDir() / "converter-no-content.odt", odttest::OdtEntries(parts));
  const TRun refused = RunConverter(Quoted(damaged) + " " + Quoted(out));
  EXPECT_NE(refused.status, 0);
  EXPECT_EQ(refused.err, "Error opening document \"" + damaged.string() + "\".\n");
}

TEST(DocumentConverter, DocxIsWrittenAndReadBack) {
  const fs::path rtf = WriteFixture("converter-in.rtf", "{\\rtf1\\ansi\\pard first {\\b bold} line\\par\\pard second\\par}");
  const fs::path docx = testsupport::TempDir() / "converter-out.docx";
  const fs::path back = testsupport::TempDir() / "converter-docx.txt";
  ASSERT_EQ(RunConverter(Quoted(rtf) + " " + Quoted(docx)).status, 0);
  // A DOCX file is a ZIP archive, which begins with these letters.
  EXPECT_TRUE(ReadText(docx).starts_with("PK"));
  const TRun run = RunConverter(Quoted(docx) + " " + Quoted(back));
  ASSERT_EQ(run.status, 0) << run.err;
  // The bold run splits the first paragraph into three pieces; they must join again with their
  // spaces intact.
  EXPECT_EQ(ReadText(back), "first bold line\nsecond");
}

// A save that fails says why, as the program's message box does; a target whose name takes the
// file system's whole limit is saved.
TEST(DocumentConverter, SavesReportTheReasonOfAFailure) {
  const fs::path in = WriteFixture("converter-in.rtf", kTwoPages);
  const fs::path unreachable = testsupport::TempDir() / "converter-no-such-folder" / "out.rtf";
  const TRun failed = RunConverter(Quoted(in) + " " + Quoted(unreachable));
  EXPECT_NE(failed.status, 0);
  EXPECT_EQ(failed.err, "Error writing file \"" + unreachable.string() + "\".\nNo such file or directory.\n");

  // 251 letters and ".txt" make 255 bytes, so a save that went through a longer temporary name in
  // the same folder would fail.
  const fs::path longest = testsupport::TempDir() / (std::string(251, 'n') + ".txt");
  const TRun saved = RunConverter(Quoted(in) + " " + Quoted(longest));
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(ReadText(longest), "first\fsecond");
}

TEST(DocumentConverter, LauncherWithoutTheConverterBesideItSaysSo) {
  // qel_convert only starts qel_convert_program from its own folder: alone it must fail, not hang.
  const fs::path folder = testsupport::TempDir() / "lone-launcher";
  // The folder must start empty: copy_file fails when its target exists, and a converter left
  // beside the launcher would be started.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path launcher = folder / "qel_convert";
  // A copy, not a symbolic link: the launcher finds its folder through /proc/self/exe, which would
  // lead a link back to the real one.
  fs::copy_file(CORVANTA_CONVERTER, launcher);
  const fs::path err = folder / "launcher.err";
  const std::string command = Quoted(launcher) + " --paginate nothing.rtf > /dev/null 2> " + Quoted(err);
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // The launcher returns 127 when it cannot start the program. A shell gives the same code for a
  // command it cannot find, so the next check looks for the program's name in the message.
  EXPECT_EQ(WEXITSTATUS(status), 127);
  EXPECT_NE(ReadText(err).find("qel_convert_program"), std::string::npos) << ReadText(err);
}
