/*
 * Converts the listed documents one after another and stops at the first failure, leaving the
 * files already written in place. ConvertBatch loads each document into a fresh windowless one,
 * then hands it to the eBook export or to SaveAs with the target format set.
 * BatchConversionRunning is true during the loop and gets its former value back before the
 * interface is refreshed and the closing message shown.
 */
#include "dialogs/BatchConverter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>

#include "base/DateTime.h"
#include "base/Encryption.h"
#include "base/FileMessage.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/DocNames.h"
#include "document/model/Document.h"
#include "document/model/ListNumbering.h"
#include "document/model/LoadState.h"
#include "formats/DocumentFileHandle.h"
#include "formats/SavingCommands.h"
#include "formats/epub/EbookExport.h"
#include "formats/protected/SavingPassword.h"

namespace fs = std::filesystem;

namespace {

// ConvertBatch fills in the two %d itself, in this order: the documents converted, then the length
// of the list.
constexpr const char* kMsgStopped = "The batch conversion stopped at \"%s\" after %d of %d documents were converted.";

// A service may be left unset, and calling an empty std::function would throw.
void Call(const std::function<void()>& f) {
  if (f) f();
}

// Sets a flag for the scope.
class TBatchMode {
 public:
  // The former value is kept and put back, so a nested scope does not clear the flag for the outer
  // one.
  TBatchMode() : m_was(BatchConversionRunning) { BatchConversionRunning = true; }
  ~TBatchMode() { BatchConversionRunning = m_was; }
  TBatchMode(const TBatchMode&) = delete;
  TBatchMode& operator=(const TBatchMode&) = delete;

 private:
  bool m_was;
};

std::string ConvertingText(int n, int m, const fs::path& document) {
  return "Converting document " + std::to_string(n) + " of " + std::to_string(m) + " (" +
         document.filename().string() + ") ...";
}

std::u16string Today() {
  const TDateParts now = DecodeDateTime(LocalDateTimeFromTimePoint(std::chrono::system_clock::now()));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
  // The text is ten characters for a four-digit year, such as 2024-03-07, and plain ASCII, so each
  // char widens directly to a char16_t.
  return std::u16string(text, text + 10);
}

bool ExportEbook(TDoc& doc, const fs::path& target) {
  TSaveDocAsEbook_Options options;
  options.title = DocumentTitle(doc, target.stem().u16string());
  // A document without an author gets the user name from the general options.
  options.author = doc.properties.author.empty() ? GeneralOptions().userName : doc.properties.author;
  options.subject = doc.properties.subject;
  options.description = doc.properties.comments;
  options.date = Today();
  try {
    // An EFileMessage brings its own text, which is shown as it is; other exceptions get the
    // general writing error with the target's name. Either way the message appears here and false
    // stops the batch.
    WriteEbook(doc, target, options, EbookSettingsFromOptions());
  } catch (const EFileMessage& error) {
    ShowMessageBox(error.what(), TMessageKind::Error, kMbOk);
    return false;
  } catch (const std::exception&) {
    ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, target), TMessageKind::Error, kMbOk);
    return false;
  }
  (void)ExportMobiWithKindleGen(target, ProgramFolder, GetProgramFolder(TProgramFolderKind::User));
  // The outcome of the Mobi export is ignored: the EPUB is written by then, and that alone makes
  // the document count as converted.
  return true;
}

bool LoadDocument(TDoc& doc, const fs::path& path) {
  TDocOpeningOptions options;
  options.fileName = path;
  // The extension only served to list the file; which format to read is left to detection.
  options.format = TDocFormat::Detect;
  if (!doc.Load(options)) return false;
  // The handle is closed right after loading, since the conversion goes on in memory and a later
  // document of the batch may write to this same path.
  CloseFileHandle(doc);
  RenumberLists(doc);
  return true;
}

}  // namespace

TBatchRunResult ConvertBatch(const TBatchConversionChoice& choice, const std::vector<fs::path>& documents,
                             const TBatchConversionServices& services) {
  // The format is remembered by name, which BatchTargetIndex turns back into an index. The table
  // is indexed directly here, so choice.target must be from 0 to 5.
  LoadSaveOptions().batchConversionFormat = BatchTargets()[static_cast<size_t>(choice.target)].name;
  const TBatchTarget& target = BatchTargets()[static_cast<size_t>(choice.target)];
  TBatchRunResult result;
  std::string protectedPassword;
  const int count = static_cast<int>(documents.size());
  fs::path stoppedAt;
  {
    TBatchMode batchMode;
    for (int i = 0; i < count; ++i) {
      const fs::path& document = documents[static_cast<size_t>(i)];
      std::error_code error;
      // A document that is gone is neither a failure nor counted, so converted can be less than
      // count without a stop.
      if (!fs::exists(document, error)) continue;
      if (services.showStatus) services.showStatus(ConvertingText(i + 1, count, document));
      const fs::path targetPath = BatchTargetPath(choice, document);
      // A target that is the document itself would be overwritten by its own conversion.
      if (BatchTargetIsItself(choice, document)) continue;
      std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
      bool done = LoadDocument(*doc, document);
      if (done) {
        // The error is not checked here; the outcome of the export or save decides whether the
        // batch goes on.
        fs::create_directories(targetPath.parent_path(), error);
        if (target.format == TDocFormat::Unknown) {
          done = ExportEbook(*doc, targetPath);
        } else {
          // The password is asked for when the first document has loaded, and an empty
          // protectedPassword means it has not been asked yet. Later documents reuse the protected
          // form. Cancelling leaves done false, which stops the batch before anything is saved for
          // this document.
          if (target.format == TDocFormat::Protected && protectedPassword.empty()) {
            std::string password;
            done = AskPasswordForSaving(password);
            if (done) protectedPassword = EncryptionManager().ProtectPassword(password);
            std::fill(password.begin(), password.end(), '\0');
          }
          if (done) {
            if (target.format == TDocFormat::Protected) doc->storedPassword = protectedPassword;
            doc->fileFormat = target.format;
            // The target format was chosen for the whole batch: no question per document.
            doc->lossyFormatConfirmed = true;
            done = SaveAs(*doc, targetPath, false) == TSaveResult::Saved;
          }
        }
      }
      if (!done) {
        result.stopped = true;
        stoppedAt = document;
        break;
      }
      ++result.converted;
    }
  }
  // Both services run after a stop as well, so that the status text does not stay behind.
  Call(services.refreshInterface);
  Call(services.clearStatus);
  if (result.stopped) {
    std::string text = FormatFileMessage(kMsgStopped, stoppedAt);
    // Each pass replaces the first %d still left: with 3 converted out of 10 the text reads "after
    // 3 of 10 documents".
    for (const int number : {result.converted, count}) {
      const size_t at = text.find("%d");
      if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    }
    ShowMessageBox(text, TMessageKind::Information, kMbOk);
  }
  return result;
}
