/*
 * Reads and writes shell links and finds the address in internet shortcuts. Resolving a link
 * treats it as ini text and takes the URL of a "Link" entry or the command of any other; where
 * these give nothing, the link's own path comes back, so callers receive a path either way.
 */
#include "base/Shortcuts.h"

#include <vector>

#include "base/AbbreviatedPaths.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "platform/DesktopRegistration.h"
#include "platform/FileIo.h"
#include "platform/ProcessStart.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kDesktopEntryGroup = "Desktop Entry";

}  // namespace

bool IsShortcutPath(const std::filesystem::path& path) {
  const std::string extension = LowerCaseExtension(path);
  return extension == ".lnk" || extension == ".desktop";
}

std::filesystem::path ResolveShortcut(const std::filesystem::path& link) {
  TIniFile entry(link, TIniFileMode::Read, TIniFileBytes::AsStored);
  if (!entry.SectionExists(kDesktopEntryGroup)) return link;
  entry.OpenSection(kDesktopEntryGroup);
  if (entry.ReadString("Type", "") == "Link") {
    const std::string url = platform::UnescapeDesktopValue(entry.ReadString("URL", ""));
    return url.empty() ? link : std::filesystem::path(url);
  }
  const std::vector<std::string> command = platform::SplitExecLine(entry.ReadString("Exec", ""));
  if (command.empty()) return link;
  // The program's own favourites keep their target abbreviated in the arguments.
  if (command.size() > 1 && command[1].starts_with('%')) {
    // Splitting the command line also broke up a target that contains spaces, so the pieces are
    // joined again: "%A\My" and "Notes.rtf" become "%A\My Notes.rtf" before expansion.
    std::string arguments = command[1];
    for (size_t i = 2; i < command.size(); ++i) arguments += ' ' + command[i];
    return ExpandAbbreviatedPath(platform::Utf8ToUtf16(arguments));
  }
  return command.front();
}

bool CreateShellLink(const std::filesystem::path& linkFile, const std::filesystem::path& target,
                     std::u16string_view arguments, const std::filesystem::path& workingFolder,
                     std::u16string_view description) {
  platform::TShellLink link;
  link.target = target;
  link.arguments = platform::SplitArguments(platform::Utf16ToUtf8(arguments));
  link.workingFolder = workingFolder;
  link.description = platform::Utf16ToUtf8(description);
  return platform::WriteShellLink(linkFile, link);
}

std::u16string GetInternetShortcutUrl(const std::filesystem::path& file, std::optional<std::string_view> content) {
  // Declared outside the block below because content becomes a view into these bytes and is read
  // until the function returns.
  std::vector<uint8_t> bytes;
  if (!content) {
    try {
      bytes = platform::ReadWholeFile(file);
    } catch (const platform::EFileError&) {
      // A file that cannot be read gives the same empty result as one without a URL line.
      return {};
    }
    content = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string_view rest = *content;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (line.starts_with("URL=")) return platform::Utf8ToUtf16(line.substr(4));
    // One line-end character is skipped at a time, so "\r\n" yields an extra empty line, which
    // matches nothing. Without a further line end the rest becomes empty and the loop stops.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return {};
}
