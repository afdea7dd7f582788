/*
 * Saves small documents under a password, opens them again and checks the text, the questions
 * asked on the way and the options left behind. A password can come from the shell's cache, from
 * the remembered option or from a scripted prompt, and the tests set up one or more of these
 * before they open the file. Two tests work on the bytes instead: one builds a file by hand, the
 * other damages a saved one. Loader, shell hooks and options are shared by the whole program, so a
 * test that replaces them has to put them back.
 */
#include "formats/protected/ProtectedReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Encryption.h"
#include "base/ProgramOptions.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/protected/PasswordText.h"
#include "formats/protected/SavingPassword.h"
#include "platform/CodePage.h"
#include "platform/UserPrompt.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIncorrectPassword =
    "Incorrect password. Would you like to try opening this encrypted document with another password?";

// Binary mode keeps each byte as it is, which the damage test needs to flip and cut at exact
// places. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so the file is closed when the statement ends and can be opened on
  // the next line. Truncating lets a shorter version replace a longer one at the same path.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Joins the paragraphs of the main text, each with its \x02 at the end. The tests rely on a failed
// load giving an empty string here.
std::u16string DocText(const TDoc& doc) {
  std::u16string text;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    std::u16string par;
    doc.Par(i).BuildText(par);
    text += par;
  }
  return text;
}

// A shell whose cached password the test fills in directly; the other hooks stay those of the base
// class.
class TCachingShell : public TNullDocShellHooks {
 public:
  TCachedPassword CachedPassword() const override { return cached; }
  TCachedPassword cached;
};

class ProtectedDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The former value is taken before the loader and writer are installed, so TearDown can bring
    // back the state from before the test.
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    InstallDocumentWriter();
  }
  void TearDown() override { SetDocumentFiles(m_previous); }

  // A protected document of one paragraph, saved by the program's writer.
  static fs::path Save(const std::string& name, const std::string& rtf, std::string_view password) {
    // The RTF is loaded from memory first, then the password is set on the document, and the
    // writer takes it from there. A failure is reported with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions in;
    InitOpeningOptionsFromMemory(in, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
    EXPECT_TRUE(doc->Load(in));
    doc->storedPassword = EncryptionManager().ProtectPassword(password);
    const fs::path path = testsupport::TempDir() / name;
    TDocSavingOptions out;
    out.fileName = path;
    out.format = TDocFormat::Protected;
    out.flags = sfCopy;
    EXPECT_TRUE(WriteDocument(*doc, out).Ok());
    return path;
  }
  static std::unique_ptr<TDoc> Open(const fs::path& path, bool expectLoaded) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    // The format is left to detection, so the tests can check that the file is recognised as
    // protected. The document is returned after a failed load too, which lets callers check that
    // it stayed empty.
    options.format = TDocFormat::Detect;
    EXPECT_EQ(doc->Load(options), expectLoaded) << path;
    return doc;
  }
  // The leading 0 is the button chosen. An answer built with no values at all stands for Cancel in
  // the tests below.
  static platform::TPromptAnswer Typed(const std::string& password, bool rememberForAll = false) {
    return {0, rememberForAll, password};
  }

  // The tests set the program-wide options through these two members, so the loader and the saving
  // question see the same values.
  testsupport::TScopedOptions<TProtectedDocOptions> m_options{ProtectedDocOptions()};
  testsupport::TScopedOptions<TLoadSaveOptions> m_loadSave{LoadSaveOptions()};
  TDocumentFiles* m_previous = nullptr;
};

TEST_F(ProtectedDocumentTest, AKnownPasswordOpensWithoutAQuestion) {
  const fs::path path = Save("known.cod", "{\\rtf1 Known text\\par}", "right");
  // The cache names the file regardless of letter case.
  TCachingShell shell;
  std::string upper = path.string();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  shell.cached = {upper, EncryptionManager().ProtectPassword("right")};
  // The shell is a local object, so the former hooks must be back before it goes out of scope.
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  {
    platform::TScriptedPrompts prompts;
    auto doc = Open(path, true);
    EXPECT_EQ(doc->fileFormat, TDocFormat::Protected);
    EXPECT_EQ(DocText(*doc), u"Known text\x02");
    EXPECT_EQ(EncryptionManager().UnprotectPassword(doc->storedPassword), "right");
    // No answer was scripted, so an empty list shows that the cached password alone was enough.
    EXPECT_TRUE(prompts.Asked().empty());
  }
  SetDocShellHooks(previous);

  // With the former hooks back, the cached entry is out of reach. The remembered password has to
  // open the file now, and it counts only while this option's lowest bit is set.
  m_loadSave->reuseEncryptionPassword = 1;
  m_options->rememberedPassword = EncryptionManager().ProtectPassword("right");
  platform::TScriptedPrompts prompts;
  auto doc = Open(path, true);
  EXPECT_EQ(DocText(*doc), u"Known text\x02");
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(ProtectedDocumentTest, AWrongPasswordIsDroppedOrQuestionedByWhereItCameFrom) {
  const fs::path path = Save("asked.cod", "{\\rtf1 Asked text\\par}", "right");
  struct Case {
    const char* name;
    const char* remembered;  // nullptr: none
    std::vector<platform::TPromptAnswer> answers;
    std::vector<std::string> asked;  // captions, or the question's text
    bool loaded;
  };
  const std::string dialog = "Specify Password";
  const std::string question(kIncorrectPassword);
  // In the question Yes is button 0 and No is button 1.
  const platform::TPromptAnswer yes{0, false, {}};
  const platform::TPromptAnswer no{1, false, {}};
  // A remembered password that fails is dropped without a word, so the first case sees only the
  // dialog. A typed one that fails brings up the question: Yes leads back to the dialog, while No
  // and Cancel end the load. The last case therefore asks for the dialog, the question and the
  // dialog again.
  const Case cases[] = {
      {"wrong remembered, right typed", "wrong", {Typed("right")}, {dialog}, true},
      {"cancelled", nullptr, {platform::TPromptAnswer{}}, {dialog}, false},
      {"wrong typed, No", nullptr, {Typed("wrong"), no}, {dialog, question}, false},
      {"wrong typed, Cancel", nullptr, {Typed("wrong"), platform::TPromptAnswer{}}, {dialog, question}, false},
      {"wrong typed, Yes, right", nullptr, {Typed("wrong"), yes, Typed("right")}, {dialog, question, dialog}, true},
  };
  for (const Case& c : cases) {
    m_loadSave->reuseEncryptionPassword = c.remembered ? 1 : 0;
    m_options->rememberedPassword = c.remembered ? EncryptionManager().ProtectPassword(c.remembered) : std::string();
    platform::TScriptedPrompts prompts;
    for (const platform::TPromptAnswer& answer : c.answers) prompts.Push(answer);
    auto doc = Open(path, c.loaded);
    std::vector<std::string> asked;
    // Dialogs are entered by caption and questions by text, so one list shows both what was asked
    // and in which order.
    for (const platform::TPrompt& prompt : prompts.Asked()) asked.push_back(prompt.kind == platform::TPromptKind::Dialog ? prompt.caption : prompt.text);
    EXPECT_EQ(asked, c.asked) << c.name << ": a failed load adds no message of its own";
    EXPECT_EQ(DocText(*doc), c.loaded ? u"Asked text\x02" : u"") << c.name;
  }
}

TEST_F(ProtectedDocumentTest, TheCheckBoxRemembersThePasswordForTheNextDocument) {
  const fs::path first = Save("first.cod", "{\\rtf1 First\\par}", "shared");
  const fs::path second = Save("second.cod", "{\\rtf1 Second\\par}", "shared");
  platform::TScriptedPrompts prompts;
  // One answer is scripted for two documents. The second can open only with the password that the
  // ticked box remembered.
  prompts.Push(Typed("shared", true));
  auto one = Open(first, true);
  auto two = Open(second, true);
  EXPECT_EQ(DocText(*two), u"Second\x02");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].option, "Try opening &all encrypted documents\rwith this password.");
  // Only the lowest bit belongs to opening. The next one is for saving, as the saving test shows,
  // so the value is not compared as a whole.
  EXPECT_EQ(m_loadSave->reuseEncryptionPassword & 1, 1);
}

TEST_F(ProtectedDocumentTest, AOneByteBodyOpens) {
  // Header, one enciphered byte and the check value, as one enciphered stream.
  TEncryptionManager manager;
  uint8_t header[kDocumentHeaderSize];
  // The calls follow the order of the file: header, body, check value. The cipher runs on from one
  // call to the next, so another order would give other bytes.
  manager.BuildDocumentHeader(header, "tiny");
  uint8_t body = ' ';
  manager.EncryptBuffer(&body, 1);
  TCipherKey check = manager.Hash(manager.CheckValue().data(), kCheckValueSize);
  manager.EncryptBuffer(check.data(), check.size());
  const fs::path path = testsupport::TempDir() / "tiny.cod";
  WriteFile(path, std::string(reinterpret_cast<char*>(header), sizeof header) + static_cast<char>(body) +
                      std::string(check.begin(), check.end()));
  // These 59 bytes are the header, one byte of body and the check value. The damage test cuts a
  // longer file to this same length.
  ASSERT_EQ(fs::file_size(path), 59u);
  platform::TScriptedPrompts prompts;
  prompts.Push(Typed("tiny"));
  auto doc = Open(path, true);
  EXPECT_EQ(doc->fileFormat, TDocFormat::Protected);
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(ProtectedDocumentTest, TheFixtureOpensToItsKnownText) {
  const fs::path fixture = testsupport::DataDir() / "protected" / "sample.cod";
  const fs::path path = testsupport::TempDir() / "sample.cod";
  // The test opens a copy and leaves the fixture alone. A copy from an earlier run is replaced,
  // where the default would be an error.
  fs::copy_file(fixture, path, fs::copy_options::overwrite_existing);
  platform::TScriptedPrompts prompts;
  prompts.Push(Typed("Corvanta sample"));
  auto doc = Open(path, true);
  EXPECT_EQ(DocText(*doc), u"A protected sample document.\x02" u"Its second paragraph.\x02");
}

TEST_F(ProtectedDocumentTest, AFlippedOrCutByteNeverGivesAPartialDocument) {
  const fs::path path = Save("damaged.cod", "{\\rtf1 Whole text\\par Second paragraph\\par}", "right");
  const std::string good = ReadFile(path);
  const size_t size = good.size();
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Flipping the lowest bit always changes the byte. The places run from near the start through
  // the middle to the very last byte.
  for (const size_t at : {size_t{12}, size_t{42}, size / 2, size - 1}) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
    cases.push_back({"flipped at " + std::to_string(at), flipped});
  }
  // One cut loses just the last byte. The other leaves a file as long as the one-byte document
  // above, which is long enough to be whole but has the wrong bytes at its end.
  for (const size_t length : {size - 1, size_t{59}})
    cases.push_back({"cut to " + std::to_string(length), good.substr(0, length)});
  for (const Case& c : cases) {
    WriteFile(path, c.bytes);
    platform::TScriptedPrompts prompts;
    // The password is right, yet damage leads to the same question as a wrong password, and it is
    // answered with No. Hence exactly two prompts and no text.
    prompts.Push(Typed("right"));
    prompts.PushChoice("No");
    auto doc = Open(path, false);
    EXPECT_EQ(DocText(*doc), u"") << c.name;
    ASSERT_EQ(prompts.Asked().size(), 2u) << c.name;
    EXPECT_EQ(prompts.Asked()[1].text, kIncorrectPassword) << c.name;
  }
}

TEST_F(ProtectedDocumentTest, UntickingTheBoxDropsTheOptionBitButKeepsTheRememberedPassword) {
  const fs::path first = Save("kept1.cod", "{\\rtf1 Kept\\par}", "shared1");
  const fs::path second = Save("kept2.cod", "{\\rtf1 Kept\\par}", "shared1");
  platform::TScriptedPrompts prompts;
  prompts.Push(Typed("shared1", true));
  prompts.Push(Typed("shared1", false));
  auto one = Open(first, true);
  EXPECT_EQ(m_loadSave->reuseEncryptionPassword & 1, 1);
  // Clearing the bit makes the second document ask again. Otherwise the remembered password would
  // open it and the unticked answer would never be used.
  m_loadSave->reuseEncryptionPassword = 0;
  auto two = Open(second, true);
  EXPECT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(m_loadSave->reuseEncryptionPassword & 1, 0);
  EXPECT_EQ(EncryptionManager().UnprotectPassword(m_options->rememberedPassword), "shared1");
}

TEST_F(ProtectedDocumentTest, TheSavingQuestionSuggestsTheRememberedPasswordWhileItsBitIsSet) {
  struct Case {
    const char* name;
    int32_t reuse;
    const char* remembered;  // nullptr: none
    platform::TPromptAnswer answer;
    bool ok;
    std::string suggested;
    int32_t reuseAfter;
    std::string rememberedAfter;
  };
  const platform::TPromptAnswer cancel{};
  // Value 2 in the option is the bit for saving, and value 1 is the one for opening. Ticking the
  // box turns 1 into 3 and so leaves the opening bit alone, and unticking turns 2 into 0 but keeps
  // the password. With the bit clear, a remembered password is not suggested. Cancel returns false
  // and changes neither the option nor the password.
  const Case cases[] = {
      {"nothing remembered", 0, nullptr, Typed("password"), true, "", 0, ""},
      {"ticked", 1, nullptr, Typed("password", true), true, "", 3, "password"},
      {"bit set", 2, "earlier1", Typed("earlier1", true), true, "earlier1", 2, "earlier1"},
      {"bit clear", 0, "earlier1", Typed("password"), true, "", 0, "earlier1"},
      {"unticked keeps the password", 2, "earlier1", Typed("password"), true, "earlier1", 0, "earlier1"},
      {"cancel changes nothing", 2, "earlier1", cancel, false, "earlier1", 2, "earlier1"},
  };
  for (const Case& c : cases) {
    m_loadSave->reuseEncryptionPassword = c.reuse;
    // Saving remembers its password in a field of its own, apart from the one used for opening.
    m_options->rememberedSavingPassword = c.remembered ? EncryptionManager().ProtectPassword(c.remembered) : "";
    platform::TScriptedPrompts prompts;
    prompts.Push(c.answer);
    std::string password;
    EXPECT_EQ(AskPasswordForSaving(password), c.ok) << c.name;
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.name;
    EXPECT_EQ(prompts.Asked()[0].caption, "Specify Password") << c.name;
    EXPECT_EQ(prompts.Asked()[0].value, c.suggested) << c.name;
    if (c.ok) {
      EXPECT_EQ(password, c.answer.value) << c.name;
    }
    EXPECT_EQ(m_loadSave->reuseEncryptionPassword, c.reuseAfter) << c.name;
    // An empty option means that nothing is remembered, so there is nothing to unprotect.
    const std::string remembered = m_options->rememberedSavingPassword.empty()
                                       ? std::string()
                                       : EncryptionManager().UnprotectPassword(m_options->rememberedSavingPassword);
    EXPECT_EQ(remembered, c.rememberedAfter) << c.name;
  }
}

TEST_F(ProtectedDocumentTest, TypedPasswordsBecomeEightBitBytesAndOpenWhatTheyProtect) {
  if (platform::SystemAnsiCodePage() != 1252) GTEST_SKIP() << "the cases are written for code page 1252";
  // Prompts deliver UTF-8, and the password is made of code page bytes: C3 B6 becomes F6 and C3 9F
  // becomes DF. The literals are split because a hex escape would otherwise take in the following
  // "e123" as more digits.
  EXPECT_EQ(PasswordBytes("Gr\xC3\xB6\xC3\x9F" "e123"), "Gr\xF6\xDF" "e123");
  // Longer passwords are cut to 64 bytes, so 70 letters leave 64.
  EXPECT_EQ(PasswordBytes(std::string(70, 'a')), std::string(64, 'a'));
  EXPECT_EQ(FirstNon8BitCharacter("abc\xE2\x82\xAC" "def"), "") << "the euro sign is in the page";
  // Two characters here are outside the page. The first is returned with all its UTF-8 bytes, and
  // an empty result means that every character fits.
  EXPECT_EQ(FirstNon8BitCharacter("ab\xE4\xB8\xAD" "cd\xD0\x96"), "\xE4\xB8\xAD");
  // The file is saved under the code page bytes but opened with the typed UTF-8 form, so it opens
  // only if the prompt's answer is converted first.
  const fs::path path = Save("umlaut.cod", "{\\rtf1 Umlaut\\par}", "Gr\xF6\xDF" "e123");
  platform::TScriptedPrompts prompts;
  prompts.Push(Typed("Gr\xC3\xB6\xC3\x9F" "e123"));
  auto doc = Open(path, true);
  EXPECT_EQ(DocText(*doc), u"Umlaut\x02");
}

}  // namespace
