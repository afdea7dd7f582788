#pragma once
// The program's file types: three ProgIDs with their open, print and print-to commands in the
// settings registry, desktop entries that offer the program for eight extensions, and the MIME
// types of the program's own formats. No extension's default program is changed.

#include <string_view>

constexpr std::string_view kDocumentProgId = "Corvanta.Document";
constexpr std::string_view kEncryptedDocumentProgId = "Corvanta.EncryptedDocument";
constexpr std::string_view kDocumentProjectProgId = "Corvanta.DocumentProject";
// Where the registry keeps the user's file types.
constexpr std::string_view kClassesKey = "Software\\Classes";
// The name of the MIME package of the program's own formats.
constexpr std::string_view kMimePackageName = "corvanta";

// Writes the registrations for the program at ProgramPath; failures are not reported.
void RegisterFileAssociations();
// Removes the desktop entries and MIME package the registration wrote.
void RemoveFileAssociations();
