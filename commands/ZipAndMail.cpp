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

// A free name in the folder: the name itself, else "%s (%d)%s" with rising numbers from 1.
fs::path FreeName(const fs::path& folder, const fs::path& name) {
  fs::path target = folder / name;
  for (int n = 1; platform::EntryExists(target); ++n)
    target = folder / (name.stem().u16string() + u" (" + fs::path(std::to_string(n)).u16string() + u")" +
                       name.extension().u16string());
  return target;
}

// A copy of each document as it stands in one new private folder, documents of the same name
// numbered; none when a document could not be written (the writer has told the user).
std::optional<std::vector<TMailAttachment>> WriteDocumentCopies(const std::vector<TDoc*>& documents) {
  const fs::path folder = CreateTempSubfolder();
  if (folder.empty()) return std::nullopt;
  std::vector<TMailAttachment> copies;
  for (TDoc* doc : documents) {
    const fs::path target = FreeName(folder, doc->fileName.filename());
    if (SaveToPath(*doc, target, false) != TSaveResult::Saved) {
      platform::RemoveTreeNoFollow(folder);
      return std::nullopt;
    }
    copies.push_back({target.filename().u16string(), target});
  }
  return copies;
}

// The desktop's mail program takes the files; without one the user is told.
void HandToMailProgram(const std::vector<TMailAttachment>& files) {
  if (!FileCommandHooks().SendFilesByMail(files)) ShowInfo("Error launching mail client.");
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
  // Each entry is named after its document; the zip numbers names it already holds.
  std::vector<TMailAttachment> entries = *copies;
  for (size_t i = 0; i < entries.size(); ++i) entries[i].displayName = documents[i]->fileName.filename().u16string();
  const bool written = ZipFiles(entries, zipPath);
  // The copies were only written for the zip.
  platform::RemoveTreeNoFollow(copies->front().path.parent_path());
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
  if (copies) HandToMailProgram(*copies);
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
  HandToMailProgram({{name, zipPath}});
}
