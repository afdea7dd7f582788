// Converts a document headlessly: qel_convert IN OUT, the formats taken from the extensions.
// With --layout it paginates the whole document and prints the page count and the layout dump
// of its pages (OUT may then be left out); with --paginate only the page count. Used by the peer, corpus and benchmark code; bad
// input gives the loader's messages on standard error and exit status 1.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileMessage.h"
#include "base/Files.h"
#include "base/MessageBox.h"
#include "document/layout/LayoutDump.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/ops/FieldUpdate.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

// Loads through the program's loader, which completes what the reader leaves; on failure the
// messages the loader gave the user go to standard error.
bool LoadDocument(TDoc& doc, const std::filesystem::path& path, const platform::TScriptedPrompts& prompts) {
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Rtf;
  if (doc.Load(options)) return true;
  for (const platform::TPrompt& prompt : prompts.Asked()) std::fprintf(stderr, "%s\n", prompt.text.c_str());
  if (prompts.Asked().empty()) std::fprintf(stderr, "Error opening document \"%s\".\n", path.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  // Nobody answers questions here: every box is answered with Esc (Cancel).
  platform::TScriptedPrompts noAnswers;
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool layoutReport = !args.empty() && args.front() == "--layout";
  const bool paginate = layoutReport || (!args.empty() && args.front() == "--paginate");
  if (paginate) args.erase(args.begin());
  if (args.size() != 2 && !(paginate && args.size() == 1)) return Fail("usage: qel_convert [--layout | --paginate] IN [OUT]");
  const std::filesystem::path in = args[0];
  const std::filesystem::path out = args.size() == 2 ? std::filesystem::path(args[1]) : std::filesystem::path();
  if (LowerCaseExtension(in) != ".rtf") return Fail("qel_convert: this build reads only .rtf documents");
  if (!out.empty() && LowerCaseExtension(out) != ".rtf") return Fail("qel_convert: this build writes only .rtf documents");

  InstallDocumentLoader();
  InstallDocumentWriter();
  InstallFieldUpdateOperation();  // headers and footers show their page's fields
  // Only paginating lays the text out; a plain conversion never needs lines.
  TPageLayout layout;
  auto doc = CreateWindowlessDocument(paginate ? &layout : nullptr);
  if (!LoadDocument(*doc, in, noAnswers)) return 1;
  if (paginate) {
    PaginateAll(*doc);
    std::printf("pages %zu\n%s", doc->Pages().size(), layoutReport ? DumpPages(*doc).c_str() : "");
  }
  if (out.empty()) return 0;
  TDocSavingOptions options;
  options.fileName = out;
  options.flags = sfCopy;
  const TDocFileResult result = DocumentFiles().WriteToFile(*doc, options);
  if (!result.Ok()) return Fail(FormatOneArgument(kMsgErrorWritingFile, out.string()));
  return 0;
}
