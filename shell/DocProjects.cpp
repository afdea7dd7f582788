/*
 * Turns the list of open documents into a project file's text and back, and swaps one set of open
 * documents for another. The open project sits in a single static slot. Opening one reads and
 * decodes the new file first, then asks about the open documents, writes the current project,
 * closes the documents and hands each line to the dispatcher. A failure or refusal before the
 * closing starts leaves the documents open.
 */
#include "shell/DocProjects.h"

#include <algorithm>
#include <memory>

#include "base/AbbreviatedPaths.h"
#include "base/MessageBox.h"
#include "document/model/Document.h"
#include "platform/CodePage.h"
#include "platform/Drives.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"
#include "shell/DocDispatcher.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMsgCannotOpen = "Cannot open file \"%s\".";
constexpr const char* kMsgCannotRead = "Error reading file \"%s\".";
constexpr const char* kMsgCannotCreate = "Cannot create file \"%s\".";
constexpr const char* kMsgCannotWrite = "Error writing file \"%s\".";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Returned by reference so that callers can replace or empty the slot. Doing so frees the old
// project, and pointers got from OpenProject() before that are no longer valid.
std::unique_ptr<TDocProject>& OpenProjectSlot() {
  static std::unique_ptr<TDocProject> project;
  return project;
}

// With the error_code form a missing drive or a denied folder counts as no file instead of
// throwing.
bool FileExists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A project line as a full path: abbreviations expanded, a bare name in the project's folder.
fs::path ExpandProjectPath(const TDocProject& project, std::u16string_view line) {
  fs::path path = ExpandAbbreviatedPath(line);
  // Only a bare name is joined: "a.rtf" in a project under /work becomes /work/a.rtf, while
  // "sub/a.rtf" has a parent path and stays as it is.
  if (!path.has_parent_path()) path = project.Path().parent_path() / path;
  return path;
}

// Compares text only: "." and ".." are folded, but links are not followed and the disk is not
// read.
bool SamePath(const fs::path& a, const fs::path& b) { return a.lexically_normal() == b.lexically_normal(); }

}  // namespace

const TDocProject* OpenProject() { return OpenProjectSlot().get(); }
void SetNewOpenProject(const std::filesystem::path& path) { OpenProjectSlot() = std::make_unique<TDocProject>(path); }
void DropOpenProject() { OpenProjectSlot().reset(); }

bool ReadDocumentProjectFile(TDocProject& project, const fs::path& path, std::vector<uint8_t>& bytes) {
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const platform::EFileError& error) {
    // ReadFailed means the file was opened and the reading broke off; other kinds are reported as
    // a file that cannot be opened. The project takes the path only on success.
    const bool opened = error.Kind() == platform::TFileErrorKind::ReadFailed;
    ShowErrorFmtW(opened ? kMsgCannotRead : kMsgCannotOpen, path.u16string());
    return false;
  }
  project.SetPath(path);
  return true;
}

std::vector<uint8_t> BuildDocumentProjectBytes() { return BuildDocumentProjectBytes(DispatchedDocuments()); }

std::vector<uint8_t> BuildDocumentProjectBytes(const std::vector<TDoc*>& documents) {
  std::u16string text;
  for (TDoc* doc : documents) {
    if (doc->saveState.isNew || doc->fileName.empty() || doc->Flags().Test(TDocFlag::NotOwnFile)) continue;
    // A document restored from a safe copy may name a file that is gone; listing it would give the
    // next opening a missing entry.
    if (doc->Flags().Test(TDocFlag::RestoredFromSafeCopy) && !FileExists(doc->fileName)) continue;
    if (!text.empty()) text += u"\r\n";
    if (doc == ActiveDocument()) text += u'*';
    text += AbbreviatePath(doc->fileName);
  }
  const std::string utf8 = platform::Utf16ToUtf8(text);
  std::vector<uint8_t> bytes;
  // A character up to 127 takes one byte for one UTF-16 unit, and others take more bytes than
  // units, so the sizes differ exactly when such a character is present. "é.rtf" is 5 units but 6
  // bytes and gets the mark. Without it DecodeDocumentProject would read the bytes in the system
  // code page.
  if (utf8.size() > text.size()) bytes.assign(kByteOrderMark.begin(), kByteOrderMark.end());
  bytes.insert(bytes.end(), utf8.begin(), utf8.end());
  return bytes;
}

bool WriteDocumentProjectFile(const TDocProject& /*project*/, const fs::path& path) {
  const std::vector<uint8_t> bytes = BuildDocumentProjectBytes();
  try {
    if (FileExists(path) && platform::ReadWholeFile(path) == bytes) return true;
  } catch (const platform::EFileError&) {
    // An unreadable old file is simply replaced.
  }
  return WriteDocumentProjectBytes(path, bytes);
}

bool WriteDocumentProjectBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Tries the same bytes again until they are written or the user answers anything but Retry.
  for (;;) {
    try {
      // Beside and renamed into place: a failed write keeps the old project.
      platform::WriteFileAtomically(path, bytes.data(), bytes.size());
      return true;
    } catch (const platform::EFileError& error) {
      const bool created = error.Kind() == platform::TFileErrorKind::WriteFailed;
      if (ShowMessageBoxFmtW(created ? kMsgCannotWrite : kMsgCannotCreate, path.u16string(), TMessageKind::Error,
                             kMbRetry | kMbCancel) != kResultRetry)
        return false;
    }
  }
}

bool DecodeDocumentProject(const std::vector<uint8_t>& bytes, std::vector<std::u16string>& lines) {
  // Control characters other than LF and CR, tabs included, mark the bytes as no project; lines is
  // then left untouched.
  if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 32 && b != 10 && b != 13; })) return false;
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::u16string text = raw.starts_with(kByteOrderMark)
                                  ? platform::Utf8ToUtf16(raw.substr(kByteOrderMark.size()))
                                  : platform::DecodeCodePage(raw, platform::SystemAnsiCodePage());
  lines.clear();
  size_t start = 0;
  // Breaking at either CR or LF makes CR LF yield an empty piece, which is skipped: "a", CR LF,
  // "*b" gives two lines. At the end of the text, end + 1 passes the size and stops the loop.
  // Empty bytes give no lines and still succeed.
  while (start <= text.size() && lines.size() < kMaxProjectLines) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

fs::path MoveToProjectDrive(const TDocProject& project, const fs::path& path) {
  const fs::path from = platform::DriveRoot(path);
  const fs::path to = platform::DriveRoot(project.Path());
  const fs::path relative = path.lexically_relative(from);
  // An empty result or a leading ".." means the path does not lie under its own drive root, so it
  // is returned unchanged. Otherwise docs/x.rtf below one root becomes docs/x.rtf below the
  // project's. The empty test must come first, as begin() of an empty path has no element.
  if (relative.empty() || relative.begin()->string() == "..") return path;
  return to / relative;
}

bool OpenDocumentProject(const fs::path& path) {
  TDocDispatcher* dispatcher = DocDispatcher();
  // OpenPath also opens projects, so a line naming one would come back here while the lines are
  // being worked through; the state bit refuses it.
  if (!dispatcher || (dispatcher->State() & dsOpeningProject) != 0) return false;
  // During start-up a project is opened only while nothing else is open, so it closes no document
  // opened earlier in that step.
  if ((dispatcher->State() & dsStartingUp) != 0 && (OpenProject() || !DispatchedDocuments().empty())) return false;
  if (OpenProject() && SamePath(OpenProject()->Path(), path)) return false;

  // Kept apart from the slot until the old documents are closed, so that an unreadable file does
  // not replace the open project.
  auto project = std::make_unique<TDocProject>();
  std::vector<uint8_t> bytes;
  std::vector<std::u16string> lines;
  if (!ReadDocumentProjectFile(*project, path, bytes) || !DecodeDocumentProject(bytes, lines)) return false;

  // All documents are asked before the first is closed: a refusal at the last one still leaves the
  // whole set open.
  for (TDoc* doc : DispatchedDocuments())
    if (!QueryCloseDocument(*doc)) return false;
  if (const TDocProject* current = OpenProject()) {
    // Must come before the closing, because the file's content is built from the documents open at
    // this moment; afterwards the list would be empty.
    if (!WriteDocumentProjectFile(*current, current->Path())) return false;
    DropOpenProject();
  }
  while (!DispatchedDocuments().empty()) dispatcher->CloseDocument(*DispatchedDocuments().back());

  OpenProjectSlot() = std::move(project);
  const TDocProject& opened = *OpenProjectSlot();
  dispatcher->SetState(dsOpeningProject);
  // A project carried with its documents to a medium mounted elsewhere opens them from there.
  size_t missing = 0;
  size_t onProjectDrive = 0;
  for (const std::u16string& line : lines) {
    const fs::path entry = ExpandProjectPath(opened, line.starts_with(u'*') ? line.substr(1) : line);
    if (!FileExists(entry)) ++missing;
    if (FileExists(MoveToProjectDrive(opened, entry))) ++onProjectDrive;
  }
  // All or nothing: with three lines, one missing at its recorded place and all three found on the
  // project's drive, the three are opened from there. If only two are found there, the recorded
  // paths are used for all.
  const bool moved = missing > 0 && onProjectDrive == lines.size();
  fs::path active;
  for (const std::u16string& line : lines) {
    const bool starred = line.starts_with(u'*');
    fs::path entry = ExpandProjectPath(opened, starred ? line.substr(1) : line);
    if (moved) entry = MoveToProjectDrive(opened, entry);
    (void)dispatcher->OpenPath(entry);
    // Of several starred lines the last one wins.
    if (starred) active = entry;
  }
  dispatcher->ClearState(dsOpeningProject);

  // During start-up nothing is activated here; the starred path is left in documentToActivate for
  // the start-up step. A project that opened no document is dropped again.
  if ((dispatcher->State() & dsStartingUp) != 0) {
    if (DispatchedDocuments().empty()) {
      DropOpenProject();
      return false;
    }
    dispatcher->documentToActivate = active;
    return true;
  }
  if (TDoc* doc = active.empty() ? nullptr : FindOpenDocument(active, true)) dispatcher->ActivateDocument(*doc);
  return true;
}
