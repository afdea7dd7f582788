#pragma once
// The templates new documents are made from, kept in "Templates" of the user folder: the
// built-in "Normal.rtf", "Plain.rtf" and "Zorida Vuro.rtf" made when missing, filling a new
// document from a template, and the user's choice of a template.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "document/model/DocumentFiles.h"

class TDoc;

constexpr const char* kNormalTemplateName = "Normal.rtf";
constexpr const char* kPlainTemplateName = "Plain.rtf";


// The templates folder exists afterwards, made when missing.
bool EnsureTemplatesFolder();
// The path is the templates folder's "Normal.rtf" or "Plain.rtf".
bool IsDefaultTemplatePath(const std::filesystem::path& path);
// The path relative to the templates folder.
std::filesystem::path MakeTemplateNameRelative(const std::filesystem::path& path);
// The built-in template's RTF text ("NORMAL", "PLAIN", "ENVADDRFNT") with its font placeholder filled.
std::string LoadTemplateResource(std::string_view name);
// The template name of a format's new documents.
std::filesystem::path GetFormatTemplateName(TDocFormat format);

// Makes the built-in templates that are missing, unless settings are not to be saved.
void CreateDefaultTemplates();
// Loads a missing "Normal.rtf" or "Plain.rtf" from the built-in text; false for other names.
[[nodiscard]] bool CreateMissingTemplate(const std::filesystem::path& path, TDoc& doc);

// A template as a document: an open document of that path is borrowed, anything else is owned.
struct TTemplateDocument {
  TDoc* doc = nullptr;
  std::unique_ptr<TDoc> owned;
};
// What stands in for a user template that is missing or cannot be read.
enum class TMissingTemplate : uint8_t { NormalText, Nothing };
// Opens the template (no name: "Normal.rtf"; a bare name: in the templates folder). A missing
// user template is reported and the built-in "Normal" text serves instead, or nothing is opened.
TTemplateDocument OpenTemplateDocument(const std::filesystem::path& name,
                                       TMissingTemplate missing = TMissingTemplate::NormalText);
// Asks the question about the template new documents of the default format come from (naming
// it); on Yes runs the action on it and keeps the change: an open template as an edit of its
// window, another saved at once. True when the change was made.
bool ChangeTemplateOfNewDocuments(const std::string& question, const std::function<void(TDoc&)>& action);
// Fills the new document from the template (empty: its format's) and names it; false when the
// template could not be copied in.
[[nodiscard]] bool CopyTemplateIntoDocument(TDoc& doc, const std::filesystem::path& templateName, TDocFormat format,
                                            bool templateGivesFormat);
// Lets the user choose a template inside the templates folder; true with the name relative to it.
bool ChooseDocumentTemplate(std::filesystem::path& name);
// The documents that can serve as templates, sorted, relative to the templates folder.
std::vector<std::filesystem::path> GetDocumentFileMasks();
