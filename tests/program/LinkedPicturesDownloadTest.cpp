// Pictures a document links over HTTP are fetched while it opens when the option asks for it; the
// status bar is free again afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "shell/StatusBar.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TProgramFixture;

constexpr uint8_t kFieldTypeIncludePicture = 67;

std::string SmallPng() {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 2, platform::TPixelFormat::Bits24));
  // A row is 4 pixels of 3 bytes, so 12 bytes are filled; any padding at the end of the row is
  // left alone.
  for (int y = 0; y < 2; ++y) std::fill(bitmap.ScanLine(y), bitmap.ScanLine(y) + 12, uint8_t{0x40});
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  return std::string(png.begin(), png.end());
}

// Counts the fields that are still linked pictures. The test uses it to tell a kept link (1) from
// a picture turned into plain content (0).
size_t IncludePictureFields(const TDoc& doc) {
  return static_cast<size_t>(std::count_if(doc.RangeObjects().begin(), doc.RangeObjects().end(), [](const TField* field) {
    return field->FieldType() == kFieldTypeIncludePicture;
  }));
}

TEST_F(TProgramFixture, PicturesLinkedOverHttpAreDownloadedWhileTheDocumentOpens) {
  const fs::path folder = testsupport::TempDir() / "linked-pictures";
  fs::create_directories(folder);
  testsupport::THttpTestServer server;
  server.SetResource(SmallPng(), "\"v1\"");
  // Puts the load and save options back when the test ends, also after a failed ASSERT, so the
  // changed flag does not reach other tests.
  testsupport::TScopedOptions<TLoadSaveOptions> loadSave{LoadSaveOptions()};

  struct TCase {
    const char* name;
    bool downloads;
  };
  for (const TCase& c : {TCase{"off.rtf", false}, TCase{"on.rtf", true}}) {
    if (c.downloads) loadSave->flags |= kLoadSaveFlagDownloadPictures;
    else loadSave->flags &= ~kLoadSaveFlagDownloadPictures;
    const fs::path path = folder / c.name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before OpenPath reads it. The result part of the field is empty, so the picture can come
    // only from the server.
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard A picture: "
                                          << "{\\field{\\*\\fldinst INCLUDEPICTURE \"http://" << server.Host()
                                          << "/pictures/p.png\"}{\\fldrslt }}\\par}";
    // One server serves both cases and keeps its list of requests, so only the difference counts:
    // 0 with the option off, exactly 1 with it on. It is read right after OpenPath, so the
    // download must be over when the opening returns.
    const size_t requestsBefore = server.Requests().size();
    ASSERT_TRUE(dispatcher->OpenPath(path)) << c.name;
    const TDoc& doc = *::ActiveDocument();
    EXPECT_EQ(server.Requests().size() - requestsBefore, c.downloads ? 1u : 0u) << c.name;
    // A fetched picture stays as plain content; without it the link is kept.
    EXPECT_EQ(IncludePictureFields(doc), c.downloads ? 0u : 1u) << c.name;
    EXPECT_EQ(mainWindow->StatusBar()->MessageKind(), TStatusMessageKind::None) << c.name;
  }
  fs::remove_all(folder);
}

}  // namespace
