#pragma once
// How the desktop learns which programs open which files: desktop entries in the user's
// "applications" folder and MIME type definitions in the user's "mime/packages" folder. Entries
// only offer the program for their types; the user's default programs are left alone.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TDesktopEntry {
  std::string fileName;  // "corvanta-document.desktop"
  std::string name;
  std::filesystem::path program;
  std::vector<std::string> mimeTypes;
  std::vector<std::string> openArguments;   // before the file list (%F)
  std::vector<std::string> printArguments;  // an action "Print" with these before one file (%f); none when empty
};

struct TMimeTypeDefinition {
  std::string type;     // "application/x-corvanta-encrypted-document"
  std::string comment;
  std::vector<std::string> globs;  // "*.cod"
};

std::filesystem::path UserApplicationsFolder();
std::filesystem::path UserMimePackagesFolder();

// Writes the entry as a hidden application (offered for its types, not listed in menus).
[[nodiscard]] bool WriteDesktopEntry(const TDesktopEntry& entry);
// Writes the definitions as one package file "<package>.xml".
[[nodiscard]] bool WriteMimePackage(std::string_view package, const std::vector<TMimeTypeDefinition>& types);
void RemoveDesktopEntry(std::string_view fileName);
void RemoveMimePackage(std::string_view package);

// An argument of an Exec line, quoted as desktop entries require.
std::string QuoteExecArgument(std::string_view argument);
// The arguments of an Exec value as stored in the file: quoting and escapes undone, "%%" made
// "%", field codes (%f, %U, ...) left out.
std::vector<std::string> SplitExecLine(std::string_view storedValue);
// A string value as stored in the file with its escapes (\s \n \t \r \\) undone.
std::string UnescapeDesktopValue(std::string_view storedValue);

// A shell link: a desktop entry anywhere that starts the target with the arguments.
struct TShellLink {
  std::filesystem::path target;
  std::vector<std::string> arguments;
  std::filesystem::path workingFolder;  // none: the desktop's choice
  std::string description;
};
// Writes the link as a desktop entry named after the link file, replacing one of that name.
[[nodiscard]] bool WriteShellLink(const std::filesystem::path& linkFile, const TShellLink& link);
// The program a shell link (any desktop entry) starts; empty when the file is none or unreadable.
std::filesystem::path ShellLinkTarget(const std::filesystem::path& linkFile);

}  // namespace platform
