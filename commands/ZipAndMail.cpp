#include "commands/ZipAndMail.h"

#include <optional>

#include "base/MessageBox.h"
#include "base/TempFiles.h"
#include "base/Zip.h"
#include "commands/FileCommandHooks.h"
#include "document/model/Document.h"
#include "formats/SavingCommands.h"
#include "platform/PrivateFiles.h"
#include "platform/SaveFileDialog.h"

namespace fs = std::filesystem;

namespace {

std::u16string CountedName(size_t count, const char* suffix) {
  const std::string name = std::to_string(count) + suffix;
  return {name.begin(), name.end()};
}

// A copy of each document as it stands, under its own file name, in a new private folder; none
// when a document could not be written (the writer has told the user).
std::optional<std::vector<TMailAttachment>> WriteDocumentCopies(const std::vector<TDoc*>& documents) {
  const fs::path folder = CreateTempSubfolder();
  if (folder.empty()) return std::nullopt;
  std::vector<TMailAttachment> copies;
  for (TDoc* doc : documents) {
    // Documents of the same name go into folders of their own.
    fs::path target = folder / doc->fileName.filename();
    if (platform::EntryExists(target)) {
      const fs::path subfolder = CreateTempSubfolder();
      if (subfolder.empty()) return std::nullopt;
      target = subfolder / doc->fileName.filename();
    }
    if (SaveToPath(*doc, target, false) != TSaveResult::Saved) return std::nullopt;
    copies.push_back({doc->fileName.filename().u16string(), target});
  }
  return copies;
}

bool ZipFiles(const std::vector<TMailAttachment>& files, const fs::path& zipPath) {
  TZipFile zip;
  bool written = zip.Open(zipPath);
  for (const TMailAttachment& file : files) {
    if (!written) break;
    written = zip.AddFile(file.path, file.displayName);
  }
  written = zip.Close() && written;
  if (!written && !zip.Message().empty()) ShowError(zip.Message());
  return written;
}

}  // namespace

std::u16string ZipNameForSaving(const std::vector<TDoc*>& documents) {
  if (documents.size() == 1) return fs::path(documents.front()->fileName.filename()).replace_extension(".zip").u16string();
  return CountedName(documents.size(), "_Documents.zip");
}

std::u16string ZipNameForMail(const std::vector<TDoc*>& documents) {
  if (documents.size() == 1) return documents.front()->fileName.filename().u16string() + u".zip";
  return CountedName(documents.size(), "_docs.zip");
}

bool SaveDocumentsAsZip(const std::vector<TDoc*>& documents, const fs::path& zipPath) {
  if (documents.empty()) return false;
  const std::optional<std::vector<TMailAttachment>> copies = WriteDocumentCopies(documents);
  if (!copies) return false;
  const bool written = ZipFiles(*copies, zipPath);
  // The copies were only written for the zip.
  for (const TMailAttachment& copy : *copies) platform::RemoveTreeNoFollow(copy.path.parent_path());
  return written;
}

void SaveDocumentsAsZipDialog(const std::vector<TDoc*>& documents) {
  if (documents.empty()) return;
  const TFileDialogText dialog = FileCommandHooks().FileDialog(TFileDialogKind::SaveAsZip);
  platform::TSaveFileRequest request;
  request.title = dialog.title;
  request.proposed = documents.front()->fileName.parent_path() / ZipNameForSaving(documents);
  request.types = SaveFileTypes(dialog.filter);
  const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
  if (!choice) return;
  (void)SaveDocumentsAsZip(documents, choice->path);
}

void SendDocumentsByMail(const std::vector<TDoc*>& documents) {
  if (documents.empty()) return;
  // The copies stay in the private temporary folder until exit, for a mail program that reads
  // its attachments later.
  const std::optional<std::vector<TMailAttachment>> copies = WriteDocumentCopies(documents);
  if (copies) (void)FileCommandHooks().SendFilesByMail(*copies);
}

void SendDocumentsZipped(const std::vector<TDoc*>& documents) {
  if (documents.empty()) return;
  const std::u16string name = ZipNameForMail(documents);
  // A folder of its own: the zip keeps its name, and stays until the program's temporary files
  // are removed at exit.
  const fs::path folder = CreateTempSubfolder();
  if (folder.empty()) return;
  const fs::path zipPath = folder / name;
  if (!SaveDocumentsAsZip(documents, zipPath)) return;
  (void)FileCommandHooks().SendFilesByMail({{name, zipPath}});
}
