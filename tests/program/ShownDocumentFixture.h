#pragma once
// The program's main window shown, not at the first run (nothing is offered at the start), with
// a document opened from a file as a user opens one: the document window lays it out and pages
// it in Print Layout.

#include <QMainWindow>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "shell/DocDispatcher.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class TShownDocumentFixture : public TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    general.emplace(GeneralOptions());
    // Not the first run: the start offers no personalisation, whose question would wait for an answer.
    (*general)->runCount = 1;
    (*general)->flags &= ~0x4u;  // the offer of personalisation
    mainWindow->Window()->setGeometry(0, 0, 900, 700);
    ASSERT_TRUE(uitest::ShowAndWait(mainWindow->Window()));
    mainWindow->AfterStart();
  }

  // Writes the RTF into a file of that name and opens it; the active document, paginated.
  TDoc& OpenRtf(const std::string& name, const std::string& rtf) {
    const std::filesystem::path path = TempDir() / "program-documents" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << rtf;
    EXPECT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
    uitest::RunEventLoop(100);
    TDoc& doc = *ActiveDocument();
    doc.Layout().PaginateToPar(doc, doc.ParCount() - 1);
    uitest::RunEventLoop(20);
    return doc;
  }

 private:
  std::optional<TScopedOptions<TGeneralOptions>> general;  // after the options are loaded
};

// An RTF document of the body in 12-point Liberation Serif.
inline std::string Rtf(const std::string& body, const std::string& pageSetup = {}) {
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}" + pageSetup + "\\f0\\fs24 " + body + "}";
}

}  // namespace testsupport
