#pragma once
// Saving documents into one zip file and mailing documents, as they are or zipped. What is zipped
// or mailed is each document as it stands, written afresh, so unsaved changes go along.

#include <filesystem>
#include <string>
#include <vector>

class TDoc;

// The name the zip dialog proposes: "Letter.zip" for Letter.docx, "3_Documents.zip" for three.
std::u16string ZipNameForSaving(const std::vector<TDoc*>& documents);
// The name of a mailed zip: the document's file name with ".zip", "3_docs.zip" for three.
std::u16string ZipNameForMail(const std::vector<TDoc*>& documents);

// Writes every document, under its file name, into a new zip file; the old file is kept when
// anything fails (the user is told why). True when the zip was written.
bool SaveDocumentsAsZip(const std::vector<TDoc*>& documents, const std::filesystem::path& zipPath);
// The zip dialog, then SaveDocumentsAsZip; nothing happens when it is cancelled.
void SaveDocumentsAsZipDialog(const std::vector<TDoc*>& documents);
// Hands the documents to the mail program, each written as it stands.
void SendDocumentsByMail(const std::vector<TDoc*>& documents);
// Zips the documents into the private temporary folder and hands the zip to the mail program.
// The zip stays there until the program ends, since the mail program may read it later.
void SendDocumentsZipped(const std::vector<TDoc*>& documents);
