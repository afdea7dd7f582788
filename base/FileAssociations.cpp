/*
 * Registers the program's file types with the desktop and takes the desktop part back. One table
 * drives both directions: for each ProgID the registration writes registry keys and a desktop
 * entry, and gathers the program's own MIME types for a single package written after the loop.
 * Removal goes through the same table by desktop file name and does not touch the registry keys.
 */
#include "base/FileAssociations.h"

#include <array>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "platform/DesktopRegistration.h"
#include "platform/RegistryFile.h"

namespace {

// The extension is stored without its dot; the registration adds "." for the registry and "*." for
// the MIME pattern.
struct TExtension {
  std::string_view extension;
  std::string_view mimeType;
};

struct TProgId {
  std::string_view progId;
  std::string_view description;
  std::string_view desktopFile;
  std::vector<TExtension> extensions;
};

// Removal finds the desktop entries by these file names, so renaming one would leave an entry
// written under the old name behind.
const std::array<TProgId, 3>& ProgIds() {
  static const std::array<TProgId, 3> progIds = {{
      {kDocumentProgId, "Corvanta Document", "corvanta-document.desktop",
       {{"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"dot", "application/msword-template"},
        {"rtf", "application/rtf"},
        {"txt", "text/plain"},
        {"wri", "application/x-mswrite"}}},
      {kEncryptedDocumentProgId, "Corvanta Encrypted Document", "corvanta-encrypted-document.desktop",
       {{"cod", "application/x-corvanta-encrypted-document"}}},
      {kDocumentProjectProgId, "Corvanta Document Project", "corvanta-document-project.desktop",
       {{"cdpr", "application/x-corvanta-document-project"}}},
  }};
  return progIds;
}

}  // namespace

void RegisterFileAssociations() {
  const std::string program = ProgramPath.string();
  const std::string classes(kClassesKey);
  platform::TRegistryFile registry(platform::TRegistryHive::CurrentUser);
  std::vector<platform::TMimeTypeDefinition> ownTypes;
  for (const TProgId& progId : ProgIds()) {
    const std::string key = classes + "\\" + std::string(progId.progId);
    registry.WriteString(key, "", progId.description);
    registry.WriteString(key + "\\DefaultIcon", "", FormatOneArgument("%s,1", program));
    // In the Windows shell's convention "%1" stands for the file, so it has to stay in the stored
    // command. The quotes keep a path with blanks together as one argument.
    registry.WriteString(key + "\\shell\\open\\command", "", FormatOneArgument("\"%s\" \"%1\"", program));
    registry.WriteString(key + "\\shell\\print\\command", "", FormatOneArgument("\"%s\" /p \"%1\"", program));
    registry.WriteString(key + "\\shell\\printto\\command", "",
                         FormatOneArgument("\"%s\" /pt \"%1\" \"%2\" \"%3\" \"%4\"", program));

    platform::TDesktopEntry entry;
    entry.fileName = std::string(progId.desktopFile);
    entry.name = std::string(progId.description);
    entry.program = ProgramPath;
    entry.printArguments = {"/p"};
    for (const TExtension& extension : progId.extensions) {
      // The ProgID is the name of the value and its data is empty, so an extension can list
      // several programs side by side.
      registry.WriteString(classes + "\\." + std::string(extension.extension) + "\\OpenWithProgIds",
                           progId.progId, "");
      entry.mimeTypes.emplace_back(extension.mimeType);
      // Only "cod" and "cdpr" pass this test; the other types are merely named in the desktop
      // entry, not defined by the package.
      if (extension.mimeType.starts_with("application/x-corvanta-")) {
        ownTypes.push_back({std::string(extension.mimeType), std::string(progId.description),
                            {"*." + std::string(extension.extension)}});
      }
    }
    (void)platform::WriteDesktopEntry(entry);
  }
  (void)platform::WriteMimePackage(kMimePackageName, ownTypes);
  (void)registry.Save();
}

void RemoveFileAssociations() {
  for (const TProgId& progId : ProgIds()) platform::RemoveDesktopEntry(progId.desktopFile);
  platform::RemoveMimePackage(kMimePackageName);
}
