#include "platform/DesktopRegistration.h"

#include "platform/FileIo.h"
#include "platform/KnownFolders.h"

namespace platform {
namespace {

std::string XmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ExecLine(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     std::string_view fieldCode) {
  std::string line = QuoteExecArgument(program.string());
  for (const std::string& argument : arguments) line += ' ' + QuoteExecArgument(argument);
  return line + ' ' + std::string(fieldCode);
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  try {
    WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return true;
  } catch (const EFileError&) {
    return false;
  }
}

}  // namespace

std::filesystem::path UserApplicationsFolder() { return KnownFolderPath(TKnownFolder::UserAppData) / "applications"; }

std::filesystem::path UserMimePackagesFolder() {
  return KnownFolderPath(TKnownFolder::UserAppData) / "mime" / "packages";
}

std::string QuoteExecArgument(std::string_view argument) {
  // Inside quotes ", `, $ and \ take a backslash; the file format then doubles every backslash.
  const bool quote = argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") != std::string_view::npos;
  std::string out;
  if (quote) out += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    if (c == '%') out += '%';  // a literal percent sign is doubled
    out += c;
  }
  if (quote) out += '"';
  std::string escaped;
  for (char c : out) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

bool WriteDesktopEntry(const TDesktopEntry& entry) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + entry.name + "\n";
  text += "Exec=" + ExecLine(entry.program, entry.openArguments, "%F") + "\n";
  text += "NoDisplay=true\nTerminal=false\n";
  text += "MimeType=";
  for (const std::string& type : entry.mimeTypes) text += type + ";";
  text += "\n";
  if (!entry.printArguments.empty()) {
    text += "Actions=Print;\n\n[Desktop Action Print]\nName=Print\n";
    text += "Exec=" + ExecLine(entry.program, entry.printArguments, "%f") + "\n";
  }
  return WriteText(UserApplicationsFolder() / entry.fileName, text);
}

bool WriteMimePackage(std::string_view package, const std::vector<TMimeTypeDefinition>& types) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const TMimeTypeDefinition& type : types) {
    text += "  <mime-type type=\"" + XmlEscape(type.type) + "\">\n";
    text += "    <comment>" + XmlEscape(type.comment) + "</comment>\n";
    for (const std::string& glob : type.globs) text += "    <glob pattern=\"" + XmlEscape(glob) + "\"/>\n";
    text += "  </mime-type>\n";
  }
  text += "</mime-info>\n";
  return WriteText(UserMimePackagesFolder() / (std::string(package) + ".xml"), text);
}

void RemoveDesktopEntry(std::string_view fileName) {
  std::error_code ignored;
  std::filesystem::remove(UserApplicationsFolder() / std::string(fileName), ignored);
}

void RemoveMimePackage(std::string_view package) {
  std::error_code ignored;
  std::filesystem::remove(UserMimePackagesFolder() / (std::string(package) + ".xml"), ignored);
}

}  // namespace platform
