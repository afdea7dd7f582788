/*
 * Shortens absolute paths to a prefixed text for storage, expands that text again, and redirects a
 * stale path to the program's medium. Abbreviation tries the user folder before the program's
 * drive. Expansion tests the prefixes the other way round, because "%%" also begins with "%".
 */
#include "base/AbbreviatedPaths.h"

#include "base/Folders.h"
#include "platform/Drives.h"

namespace {

// The rest of `path` after `folder` (which ends with a separator), or none.
bool StripFolder(const std::u16string& path, const std::u16string& folder, std::u16string& rest) {
  // An empty folder would match every path, so it counts as no match.
  if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
  rest = path.substr(folder.size());
  return true;
}

std::u16string WithSeparator(const std::filesystem::path& folder) { return AddTrailingBackslash(folder).u16string(); }

}  // namespace

std::u16string AbbreviatePath(const std::filesystem::path& path) {
  const std::u16string text = path.u16string();
  std::u16string rest;
  if (StripFolder(text, WithSeparator(GetProgramFolder(TProgramFolderKind::User)), rest)) return u"%" + rest;
  if (PortableMode && !ProgramDrive.empty()) {
    // The rest keeps its leading separator, as after a drive.
    const std::u16string drive = ExcludeTrailingBackslash(ProgramDrive).u16string();
    // A drive of "/" would match every absolute path and shorten nothing. With the drive
    // "/media/usb", "/media/usb/a.rtf" becomes "%%/a.rtf".
    if (drive != u"/" && StripFolder(text, drive + u"/", rest)) return u"%%/" + rest;
  }
  return text;
}

std::filesystem::path ExpandAbbreviatedPath(std::u16string_view text) {
  if (text.substr(0, 2) == u"%%") {
    return std::filesystem::path(ExcludeTrailingBackslash(ProgramDrive).u16string() + std::u16string(text.substr(2)));
  }
  if (text.substr(0, 1) == u"%") {
    return std::filesystem::path(WithSeparator(GetProgramFolder(TProgramFolderKind::User)) + std::u16string(text.substr(1)));
  }
  return std::filesystem::path(std::u16string(text));
}

void FixPortableDrive(std::filesystem::path& path) {
  if (!PortableMode || path.empty() || ProgramDrive.empty()) return;
  std::error_code error;
  if (std::filesystem::exists(path, error)) return;
  const std::filesystem::path root = platform::QueryDrive(path).root;
  if (root.empty() || root == ExcludeTrailingBackslash(ProgramDrive) || root == "/") return;
  const std::filesystem::path moved = ExcludeTrailingBackslash(ProgramDrive) / path.lexically_relative(root);
  // The path changes only when something exists at the new place; otherwise the caller keeps the
  // missing path.
  if (std::filesystem::exists(moved, error)) path = moved;
}
