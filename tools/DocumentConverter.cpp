// Converts a document headlessly: qel_convert [--password-file FILE] IN OUT. IN may be ".rtf",
// ".txt", ".cod", ".wri", ".doc", ".docx" or ".odt"; OUT ".rtf", ".txt" (UTF-8, LF), ".cod", ".doc" or ".docx". The input's format comes
// from its extension and is detected when the file fails that format's test or the extension is
// unknown; a ".cod" password is the first line of the password file. With --layout it paginates
// the whole document and prints the page count and the layout dump of its pages (OUT may then be
// left out); with --paginate only the page count. Used by the peer, corpus and benchmark code;
// bad input gives the loader's messages on standard error and exit status 1.

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/Encryption.h"
#include "base/FileMessage.h"
#include "base/Files.h"
#include "base/Xml.h"
#include "document/layout/LayoutDump.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/ops/FieldUpdate.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/text/TextConversionPrompt.h"
#include "platform/HugePageHeap.h"
#include "platform/UserPrompt.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

TDocFormat FormatOfExtension(const std::filesystem::path& path) {
  const std::string extension = LowerCaseExtension(path);
  if (extension == ".rtf") return TDocFormat::Rtf;
  if (extension == ".txt") return TDocFormat::PlainText;
  if (extension == ".cod") return TDocFormat::Protected;
  if (extension == ".wri") return TDocFormat::Write;
  if (extension == ".doc") return TDocFormat::WordBinary;
  if (extension == ".docx") return TDocFormat::Docx;
  if (extension == ".odt") return TDocFormat::Odt;
  return TDocFormat::Detect;
}

// Nobody answers questions here: a password comes from its file, a guessed text encoding is
// taken as proposed, and every other box is answered with Esc.
class TConverterAnswers : public platform::TPromptHandler {
 public:
  TConverterAnswers() : m_previous(platform::SetPromptHandler(this)) {}
  ~TConverterAnswers() override { platform::SetPromptHandler(m_previous); }
  TConverterAnswers(const TConverterAnswers&) = delete;
  TConverterAnswers& operator=(const TConverterAnswers&) = delete;

  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
    asked.push_back(prompt);
    platform::TPromptAnswer answer;
    if (prompt.caption == kTextConversionCaption) {
      answer.choice = 0;
      answer.value = prompt.value;
    } else if (prompt.caption == "Specify Password" && !passwordGiven && !password.empty()) {
      passwordGiven = true;
      answer.choice = 0;
      answer.value = password;
    }
    return answer;
  }
  std::vector<platform::TPrompt> asked;
  std::string password;
  bool passwordGiven = false;

 private:
  platform::TPromptHandler* m_previous;
};

// The messages the user was shown since the first one, one line each, go to standard error;
// the fallback when there were none.
void ReportMessagesShown(const TConverterAnswers& answers, size_t first, const std::string& fallback) {
  bool told = false;
  for (size_t i = first; i < answers.asked.size(); ++i) {
    const platform::TPrompt& prompt = answers.asked[i];
    if (prompt.kind != platform::TPromptKind::Message && prompt.kind != platform::TPromptKind::SystemMessage) continue;
    // Message boxes break their lines with CR.
    std::string text = prompt.text;
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::fprintf(stderr, "%s\n", text.c_str());
    told = true;
  }
  if (!told) std::fprintf(stderr, "%s\n", fallback.c_str());
}

// Loads through the program's loader, which completes what the reader leaves; on failure the
// messages the loader gave the user go to standard error.
bool LoadDocument(TDoc& doc, const std::filesystem::path& path, const TConverterAnswers& answers) {
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = FormatOfExtension(path);
  // A file that fails its extension's test is detected without the question.
  doc.Flags().Set(TDocFlag::QuietAboutFormat);
  bool loaded = doc.Load(options);
  if (!loaded && options.format == TDocFormat::Unknown) {
    options.format = TDocFormat::Detect;
    loaded = doc.Load(options);
  }
  // What is converted would silently lack the rest of a document read only in part.
  const auto partial = [](const platform::TPrompt& prompt) { return prompt.text == kMsgDamagedDocument; };
  if (loaded && std::none_of(answers.asked.begin(), answers.asked.end(), partial)) return true;
  ReportMessagesShown(answers, 0, "Error opening document \"" + path.string() + "\".");
  return false;
}

// Ends a finished conversion at once. The system takes the whole heap back in one go, where
// freeing a long document's objects one by one costs a tenth of its conversion.
[[noreturn]] void ExitWithoutTeardown() {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  RestartWithHugePageHeap(argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  TConverterAnswers answers;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string passwordFile;
  if (args.size() >= 2 && args.front() == "--password-file") {
    passwordFile = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const bool layoutReport = !args.empty() && args.front() == "--layout";
  const bool paginate = layoutReport || (!args.empty() && args.front() == "--paginate");
  if (paginate) args.erase(args.begin());
  if (args.size() != 2 && !(paginate && args.size() == 1))
    return Fail("usage: qel_convert [--password-file FILE] [--layout | --paginate] IN [OUT]");
  const std::filesystem::path in = args[0];
  const std::filesystem::path out = args.size() == 2 ? std::filesystem::path(args[1]) : std::filesystem::path();
  const TDocFormat outFormat = FormatOfExtension(out);
  const bool writable = outFormat == TDocFormat::Rtf || outFormat == TDocFormat::PlainText ||
                        outFormat == TDocFormat::Protected || outFormat == TDocFormat::WordBinary ||
                        outFormat == TDocFormat::Docx;
  if (!out.empty() && !writable) return Fail("qel_convert: this build writes only .rtf, .txt, .cod, .doc and .docx documents");
  if (!passwordFile.empty()) {
    std::ifstream file(passwordFile);
    if (!file || !std::getline(file, answers.password)) return Fail("qel_convert: cannot read the password file");
    if (!answers.password.empty() && answers.password.back() == '\r') answers.password.pop_back();
  }
  if (outFormat == TDocFormat::Protected && answers.password.empty())
    return Fail("qel_convert: a .cod document needs --password-file");

  InstallDocumentLoader();
  InstallDocumentWriter();
  // A conversion joins no recent list and, having no settings, names no one as the last author.
  WriterHooks().addToRecentDocuments = [](const std::filesystem::path&) {};
  WriterHooks().userName = [] { return std::u16string(); };
  InstallFieldUpdateOperation();  // headers and footers show their page's fields
  // Only paginating lays the text out; a plain conversion never needs lines.
  TPageLayout layout;
  auto doc = CreateWindowlessDocument(paginate ? &layout : nullptr);
  if (!LoadDocument(*doc, in, answers)) return 1;
  // The reader's pooled XML nodes would sit idle under the layout's lines and boxes.
  TrimXmlNodePool();
  if (paginate) {
    PaginateAll(*doc);
    std::printf("pages %zu\n%s", doc->Pages().size(), layoutReport ? DumpPages(*doc).c_str() : "");
  }
  if (out.empty()) ExitWithoutTeardown();
  TDocSavingOptions options;
  options.fileName = out;
  options.flags = sfCopy;
  options.format = outFormat;
  options.encoding = TTextEncoding::Utf8;
  options.lineEnds = TLineEnds::Lf;
  if (outFormat == TDocFormat::Protected) doc->storedPassword = EncryptionManager().ProtectPassword(answers.password);
  const size_t askedBefore = answers.asked.size();
  const TDocFileResult result = DocumentFiles().WriteToFile(*doc, options);
  if (result.Ok()) ExitWithoutTeardown();
  // The reason the program gives, as its message box shows it.
  ReportMessagesShown(answers, askedBefore, result.message.empty() ? FormatFileMessage(kMsgErrorWritingFile, out) : result.message);
  return 1;
}
