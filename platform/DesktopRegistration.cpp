/*
 * Composes desktop entries and MIME packages as whole texts before writing them, and reads the
 * program back out of an Exec line. Exec arguments carry two layers, quoting inside and doubled
 * backslashes outside; the reading side removes them in reverse order, the outer one first.
 * Writing and removing build their paths from the same folder functions, so the name used for
 * writing also removes the file. Shell links go wherever the caller says.
 */
#include "platform/DesktopRegistration.h"

#include <fstream>

#include "platform/FileIo.h"
#include "platform/KnownFolders.h"

namespace platform {
namespace {

// Each source character is replaced once, so the ampersand of an inserted entity is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c".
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

// The field code is appended bare: quoting would double its percent sign and turn "%F" into
// literal text.
std::string ExecLine(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     std::string_view fieldCode) {
  std::string line = QuoteExecArgument(program.string());
  for (const std::string& argument : arguments) line += ' ' + QuoteExecArgument(argument);
  if (!fieldCode.empty()) line += ' ' + std::string(fieldCode);
  return line;
}

// A raw line break would end the value and let the rest be read as another key.
std::string EscapeDesktopValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  // The outcome of creating the folder is not examined; whether the write succeeds decides the
  // answer.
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

// An empty argument needs quotes to exist at all. A single backslash ends up as four: quoting
// makes it two, and the file format doubles both.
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

std::string UnescapeDesktopValue(std::string_view storedValue) {
  std::string out;
  for (size_t i = 0; i < storedValue.size(); ++i) {
    const char c = storedValue[i];
    // A backslash at the very end has nothing to escape and is kept.
    if (c != '\\' || i + 1 == storedValue.size()) {
      out += c;
      continue;
    }
    switch (storedValue[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      // Covers the doubled backslash, and drops the backslash before a character that has no
      // escape meaning.
      default: out += storedValue[i];
    }
  }
  return out;
}

// Splits at blanks outside quotes: /opt/app "a b" %F gives "/opt/app" and "a b". Quotes may open
// in the middle of an argument, and an unclosed one runs to the end of the value.
std::vector<std::string> SplitExecLine(std::string_view storedValue) {
  const std::string value = UnescapeDesktopValue(storedValue);
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  bool fieldCode = false;  // the argument is a field code alone: the desktop fills it, we drop it
  const auto finish = [&] {
    // The flag decides, not the collected text, so a pair of quotes with nothing between them
    // still yields an empty argument.
    if (inArgument && !fieldCode) arguments.push_back(current);
    current.clear();
    inArgument = fieldCode = false;
  };
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < value.size()) {
        // Takes the character after the backslash as it is, so an escaped quote does not close the
        // argument.
        current += value[++i];
      } else if (c == '%' && i + 1 < value.size() && value[i + 1] == '%') {
        current += value[++i];
      } else {
        current += c;
      }
    } else if (c == ' ' || c == '\t') {
      finish();
    } else if (c == '"') {
      quoted = inArgument = true;
    } else if (c == '%' && i + 1 < value.size()) {
      const char code = value[++i];
      if (code == '%') {
        current += '%';
      } else if (!inArgument) {
        // Only a code that begins an argument marks it for dropping. Inside one just the code
        // vanishes: "--file=%f" leaves "--file=".
        fieldCode = true;
      }
      inArgument = true;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // The last argument has no blank after it to end it.
  finish();
  return arguments;
}

bool WriteShellLink(const std::filesystem::path& linkFile, const TShellLink& link) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeDesktopValue(linkFile.stem().string()) + "\n";
  // The Exec value must not go through EscapeDesktopValue as well, because its backslashes are
  // already doubled.
  text += "Exec=" + ExecLine(link.target, link.arguments, "") + "\n";
  if (!link.workingFolder.empty()) text += "Path=" + EscapeDesktopValue(link.workingFolder.string()) + "\n";
  if (!link.description.empty()) text += "Comment=" + EscapeDesktopValue(link.description) + "\n";
  text += "Terminal=false\n";
  return WriteText(linkFile, text);
}

std::filesystem::path ShellLinkTarget(const std::filesystem::path& linkFile) {
  std::ifstream in(linkFile, std::ios::binary);
  bool inEntry = false;
  for (std::string line; std::getline(in, line);) {
    // Without this a file with CRLF line ends would fail the comparison with the group header.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) {
      // Each header sets this anew, so the Exec line of an action group is not mistaken for the
      // entry's own.
      inEntry = line == "[Desktop Entry]";
    } else if (inEntry && line.starts_with("Exec=")) {
      const std::vector<std::string> arguments = SplitExecLine(std::string_view(line).substr(5));
      return arguments.empty() ? std::filesystem::path() : std::filesystem::path(arguments.front());
    }
  }
  return {};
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
    // A key belongs to the group header above it, so Actions has to come before the new header and
    // the print command after it.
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

// A missing file is not an error, and a failed removal is not reported.
void RemoveDesktopEntry(std::string_view fileName) {
  std::error_code ignored;
  std::filesystem::remove(UserApplicationsFolder() / std::string(fileName), ignored);
}

void RemoveMimePackage(std::string_view package) {
  std::error_code ignored;
  std::filesystem::remove(UserMimePackagesFolder() / (std::string(package) + ".xml"), ignored);
}

}  // namespace platform
