// Converts a document headlessly: qel_convert IN OUT, the formats taken from the extensions.
// Used by the peer, corpus and benchmark code; bad input gives the reader's message on
// standard error and exit status 1.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "document/model/Document.h"
#include "formats/ReaderFrame.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfReader.h"
#include "platform/FileIo.h"
#include "platform/UserPrompt.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

bool ReadDocument(TDoc& doc, const std::filesystem::path& path, std::string& error) {
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const platform::EFileError&) {
    error = FormatOneArgument("Error opening document \"%s\".", path.string());
    return false;
  }
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
  TDocLoadContext context(doc, options);
  try {
    StartInputWindow(context);
    if (ReadRtfFile(context)) return true;
  } catch (const std::exception&) {
  }
  error = FormatOneArgument("Error opening document \"%s\".", path.string());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  // Nobody answers questions here: every box is answered with Esc (Cancel).
  platform::TScriptedPrompts noAnswers;
  if (argc != 3) return Fail("usage: qel_convert IN OUT");
  const std::filesystem::path in = argv[1];
  const std::filesystem::path out = argv[2];
  if (LowerCaseExtension(in) != ".rtf") return Fail("qel_convert: this build reads only .rtf documents");
  if (LowerCaseExtension(out) != ".rtf") return Fail("qel_convert: this build writes only .rtf documents");

  InstallDocumentWriter();
  auto doc = CreateWindowlessDocument();
  std::string error;
  if (!ReadDocument(*doc, in, error)) return Fail(error);
  TDocSavingOptions options;
  options.fileName = out;
  options.flags = sfCopy;
  const TDocFileResult result = DocumentFiles().WriteToFile(*doc, options);
  if (!result.Ok()) return Fail(FormatOneArgument("Error writing file \"%s\".", out.string()));
  return 0;
}
