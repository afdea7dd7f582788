/*
 * Brings a user's folders up to date after an installation. The install stamps of the hidden and
 * the per-user folder are compared; if the installed one is later, the log is read block by block
 * and the files in blocks newer than the user's stamp are copied. The hidden folder's files, the
 * stamp among them, follow last, so a run broken off during the listed files is repeated at the
 * next start. File errors are not reported: a file that fails is passed over.
 */
#include "shell/PostUpdateCopy.h"

#include <QString>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/FileAssociations.h"
#include "base/Folders.h"
#include "base/SettingsStorage.h"
#include "shell/SoundEvents.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUpdateLogFile = "Update.log";
constexpr const char* kInstallStampFile = "install_stamp";
// One "*" and the 16 hex digits of an 8-byte time.
constexpr size_t kHeaderLength = 17;
// Settings older than this kept "Table Of..." files that the update replaces.
constexpr int32_t kTableOfReplacedBefore = 40308000;

// Puts the bytes together lowest first, whatever the machine's own byte order, and reads the bits
// as a double: 00 00 00 00 00 00 F0 3F gives 1.0.
double TimeFromBytes(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t{bytes[i]} << (8 * i);
  double time;
  std::memcpy(&time, &bits, sizeof time);
  return time;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The time of a block header; none for a header that is no valid one (its block is skipped).
std::optional<double> HeaderTime(const std::string& line) {
  if (line.size() != kHeaderLength) return std::nullopt;
  uint8_t bytes[8];
  for (size_t i = 0; i < 8; ++i) {
    // Position 0 is the "*", so byte 0 comes from characters 1 and 2 and byte 7 from 15 and 16,
    // the last of the 17.
    const int high = HexDigit(line[1 + 2 * i]);
    const int low = HexDigit(line[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return TimeFromBytes(bytes);
}

bool IsLink(const fs::path& path) {
  std::error_code error;
  // symlink_status looks at the entry itself; plain status would follow the link and never report
  // one.
  return fs::is_symlink(fs::symlink_status(path, error));
}

// The listed path below the public folder, or none when it leaves it, passes a link or is no
// regular file.
std::optional<fs::path> PublicRelativePath(const fs::path& listed, const fs::path& publicRoot) {
  const fs::path root = ExcludeTrailingBackslash(publicRoot).lexically_normal();
  const fs::path relative = listed.lexically_normal().lexically_relative(root);
  // The comparison is made on normalized text: with the root /pub, /pub/a/../b.txt gives b.txt,
  // while /pub/../x starts with ".." and is refused. A relative or empty path gives an empty
  // result and is refused too.
  if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
  fs::path walked = root;
  for (const fs::path& part : relative) {
    // Each folder on the way is tested, since a link in the middle could lead out of the public
    // folder just as one at the end could.
    walked /= part;
    if (IsLink(walked)) return std::nullopt;
  }
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(walked, error))) return std::nullopt;
  return relative;
}

// Compares the 8 bytes that begin 23 from the end, ignoring case. "Table Of Contents 1.rtf" is
// exactly 23 long and matches; a shorter path cannot.
bool NamesTableOf(const std::string& target) {
  const size_t length = target.size();
  if (length < 23) return false;
  return QString::fromUtf8(target.substr(length - 23, 8)).compare(QStringLiteral("Table Of"), Qt::CaseInsensitive) == 0;
}

void CopyListedFile(std::string line, const TUpdateCopyFolders& folders, int32_t settingsVersion) {
  const bool keepUsers = !line.empty() && line.back() == '!';
  // Cuts the "!" and the character before it: "a.txt !" becomes "a.txt". A lone "!" becomes an
  // empty path, which is refused below.
  if (keepUsers) line.resize(line.size() >= 2 ? line.size() - 2 : 0);
  const std::optional<fs::path> relative = PublicRelativePath(line, folders.publicRoot);
  if (!relative) return;
  const fs::path target = ExcludeTrailingBackslash(folders.user) / *relative;
  std::error_code error;
  // A link at the target is left alone, as copying onto it would overwrite the file it points to.
  if (IsLink(target) || (keepUsers && fs::exists(target, error))) return;
  if (settingsVersion < kTableOfReplacedBefore && NamesTableOf(target.string())) fs::remove(target, error);
  fs::create_directories(target.parent_path(), error);
  fs::copy_file(ExcludeTrailingBackslash(folders.publicRoot) / *relative, target, fs::copy_options::overwrite_existing, error);
}

void CopyHiddenFiles(const TUpdateCopyFolders& folders) {
  std::error_code error;
  fs::create_directories(folders.userData, error);
  // Goes through the top level only; subfolders and links are passed over by the test for a
  // regular file. Each file has its own error code, so one failure does not end the loop.
  for (fs::directory_iterator it(folders.hidden, error), end; !error && it != end; it.increment(error)) {
    std::error_code fileError;
    if (!fs::is_regular_file(it->symlink_status(fileError))) continue;
    const fs::path target = folders.userData / it->path().filename();
    if (!IsLink(target)) fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, fileError);
  }
}

}  // namespace

TUpdateCopyFolders ProgramUpdateCopyFolders() {
  return {GetProgramFolder(TProgramFolderKind::CommonData), GetProgramFolder(TProgramFolderKind::CommonHidden),
          GetProgramFolder(TProgramFolderKind::CommonPublic), GetProgramFolder(TProgramFolderKind::UserData),
          GetProgramFolder(TProgramFolderKind::User)};
}

double ReadInstallStamp(const fs::path& folder) {
  std::ifstream in(folder / kInstallStampFile, std::ios::binary);
  uint8_t bytes[8];
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
  return TimeFromBytes(bytes);
}

bool UpdateInstalledSinceLastCopy(const TUpdateCopyFolders& folders) {
  return ReadInstallStamp(folders.hidden) > ReadInstallStamp(folders.userData);
}

void CopyUpdatedFiles(const TUpdateCopyFolders& folders, int32_t settingsVersion) {
  // Read before anything is copied, because CopyHiddenFiles replaces this stamp at the end.
  const double userStamp = ReadInstallStamp(folders.userData);
  std::ifstream log(folders.commonData / kUpdateLogFile, std::ios::binary);
  bool copying = false;
  for (std::string line; std::getline(log, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '*') {
      const std::optional<double> time = HeaderTime(line);
      // A header that cannot be read switches copying off until the next "*" line, so files under
      // it are not credited to the block before. With no user stamp (0), every block with a
      // positive time is copied.
      copying = time && *time > userStamp;
    } else if (copying) {
      CopyListedFile(line, folders, settingsVersion);
    }
  }
  CopyHiddenFiles(folders);
}

void CopyFilesAfterUpdate() {
  // Sounds stay suspended over the registration and the copying, and resume even when there was
  // nothing to do.
  SuspendSounds();
  const TUpdateCopyFolders folders = ProgramUpdateCopyFolders();
  if (UpdateInstalledSinceLastCopy(folders)) {
    RegisterFileAssociations();
    CopyUpdatedFiles(folders, SettingsVersion);
  }
  ResumeSounds();
}
