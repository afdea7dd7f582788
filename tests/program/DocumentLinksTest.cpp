// Hyperlinks and Favorites that lead to documents: an open document is brought to the front, and
// with the option on a document that is not open opens in the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Hyperlinks.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/FavoritesCommands.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each test writes small RTF files into a folder of its own, opens some through the dispatcher,
// follows a link or runs the Favorite command, and then compares the active document's file, the
// number of dispatched documents and the prompts that were asked. A target that is already open
// must only change the active document. For one that is not open, a load and save option decides
// between opening it here and asking first. Document only writes a file, while Opened also opens
// it, so a test picks the starting state by choosing between them.
class DocumentLinks : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    folder = testsupport::TempDir() / "document-links";
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    TProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  fs::path Document(const std::string& name) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard " << name << "\\par}";
    return path;
  }
  fs::path Opened(const std::string& name) {
    const fs::path path = Document(name);
    // A failure is noted but does not stop the test, because an ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(dispatcher->OpenPath(path)) << name;
    return path;
  }
  // Gives an empty path when no document is active, so a comparison with a real file fails instead
  // of reading through null.
  static fs::path ActiveFile() { return ::ActiveDocument() ? ::ActiveDocument()->fileName : fs::path(); }

  fs::path folder;
  testsupport::TScopedOptions<TLoadSaveOptions> loadSave{LoadSaveOptions()};
  platform::TScriptedPrompts prompts;
};

TEST_F(DocumentLinks, ALinkToAnOpenDocumentBringsThatDocumentToTheFront) {
  const fs::path first = Opened("first.rtf");
  const fs::path second = Opened("second.rtf");
  // The second document has to be in front here, or the later check for the first would pass
  // without the link doing anything.
  ASSERT_EQ(ActiveFile(), second);

  OpenHyperlink(first.u16string());
  EXPECT_EQ(ActiveFile(), first);
  EXPECT_EQ(DispatchedDocuments().size(), 2u) << "no second copy";
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(DocumentLinks, AFavoriteOfAnOpenDocumentBringsItToTheFront) {
  const fs::path first = Opened("first.rtf");
  Opened("second.rtf");
  // A Favorite's target, relative to the folder of the document the command acts on.
  const std::u16string target = u"first.rtf";
  ExecuteVarCommand(kCommandOpenHyperlink, &target);
  EXPECT_EQ(ActiveFile(), first);
  EXPECT_EQ(DispatchedDocuments().size(), 2u);
}

TEST_F(DocumentLinks, WithTheOptionOnALinkOpensTheDocumentInTheProgram) {
  Opened("first.rtf");
  const fs::path linked = Document("linked.rtf");
  // Only this one bit is set, and the other load and save flags keep their values.
  loadSave->flags |= kLoadSaveFlagOpenLinksInProgram;

  OpenHyperlink(linked.u16string());
  EXPECT_EQ(ActiveFile(), linked);
  EXPECT_EQ(DispatchedDocuments().size(), 2u);
  EXPECT_TRUE(prompts.Asked().empty()) << "nothing to ask about a document of the program";
}

TEST_F(DocumentLinks, WithTheOptionOffALinkAsksBeforeHandingTheDocumentToTheDesktop) {
  const fs::path first = Opened("first.rtf");
  const fs::path linked = Document("linked.rtf");
  loadSave->flags &= ~kLoadSaveFlagOpenLinksInProgram;

  OpenHyperlink(linked.u16string());  // the question is answered with Esc: nothing opens
  EXPECT_EQ(ActiveFile(), first);
  // The count stays at 1, for first.rtf alone, so the linked file was not opened behind the active
  // document either.
  EXPECT_EQ(DispatchedDocuments().size(), 1u);
  // Stops the test when nothing was asked, since the next line reads the first entry.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Would you like to open this file?"), std::string::npos);
}

}  // namespace
