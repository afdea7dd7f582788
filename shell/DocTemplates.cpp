/*
 * Finds, loads and lists the templates that new documents are made from. Two names have built-in
 * text in the program's resources and so work without a file on disk. OpenTemplateDocument is the
 * common way in: it gives either the document already open under that name or one loaded for the
 * caller to own, and both changing a template and copying one into a new document go through it.
 * Names are kept relative to the templates folder where they lie inside it.
 */
#include "shell/DocTemplates.h"

#include <algorithm>

#include <QFileDialog>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/DocNames.h"
#include "document/model/Document.h"
#include "formats/SavingCommands.h"
#include "platform/FileIo.h"
#include "platform/UserPrompt.h"
#include "resources/Resources.h"
#include "shell/DocDispatcher.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMsgCannotOpen = "Cannot open file \"%s\".";
constexpr const char* kMsgCannotCreateFolder = "Cannot create folder \"%s\".";
constexpr const char* kMsgOutsideTemplates =
    "Document templates should be stored under this folder (or any of its subfolders):\r\r%s";
constexpr const char* kChooseTemplateTitle = "Choose Document Template";
constexpr const char* kTemplateFont = "Arial";
// Written from the normal text by CreateDefaultTemplates, but unknown to DefaultTemplateText, so
// when its file is missing it is treated as an ordinary template and not as a built-in one.
constexpr const char* kZoridaVuroTemplateName = "Zorida Vuro.rtf";
constexpr std::array<const char*, 6> kTemplateExtensions = {".rtf", ".doc", ".docx", ".cod", ".wri", ".txt"};

bool FileExists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Compares the last part of the path only. A caller that cares about the folder must check it as
// well, as IsDefaultTemplatePath does.
bool SameFileName(const fs::path& a, const char* name) {
  return CompareOrdinalW(a.filename().u16string(), fs::path(name).u16string(), TCaseMode::Ignore) == 0;
}

// The built-in text of the default template the file name stands for; empty for other names.
std::string DefaultTemplateText(const fs::path& path) {
  if (SameFileName(path, kNormalTemplateName)) return LoadTemplateResource("NORMAL");
  if (SameFileName(path, kPlainTemplateName)) return LoadTemplateResource("PLAIN");
  return {};
}

void WriteTemplateFile(const std::string& text, const char* fileName) {
  const fs::path target = GetTemplatesFolder() / fileName;
  // A file already there is kept, so a template the user has changed is not overwritten.
  if (FileExists(target)) return;
  try {
    platform::WriteFileAtomically(target, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  } catch (const platform::EFileError&) {
    // A template that cannot be written is made from the built-in text when it is used.
  }
}

bool LoadFromText(TDoc& doc, const std::string& text) {
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  // The built-in texts are RTF, so the format is stated and not detected.
  options.format = TDocFormat::Rtf;
  return doc.Load(options);
}

}  // namespace

bool EnsureTemplatesFolder() {
  const fs::path folder = GetTemplatesFolder();
  CreateFolderPath(folder);
  // Judged by whether the folder is there afterwards, so one that existed already counts as
  // success.
  return FolderExists(folder);
}

bool IsDefaultTemplatePath(const fs::path& path) {
  if (!IsInTemplatesFolder(path)) return false;
  const fs::path relative = MakeTemplateNameRelative(path);
  // Only files directly in the templates folder qualify: a file of the same name in a subfolder
  // still has a parent path after being made relative.
  return relative.parent_path().empty() && !DefaultTemplateText(relative).empty();
}

fs::path MakeTemplateNameRelative(const fs::path& path) {
  if (!IsInTemplatesFolder(path)) return path;
  // Both sides are normalised so that "." and ".." do not disturb the comparison: Letters/../a.rtf
  // in the folder gives a.rtf. A path outside the folder has already been returned unchanged.
  return fs::path(path.lexically_normal()).lexically_relative(GetTemplatesFolder().lexically_normal());
}

std::string LoadTemplateResource(std::string_view name) {
  const std::span<const uint8_t> bytes = FindResource("DOCTEMPLATE", name);
  std::string text(bytes.begin(), bytes.end());
  // Only the first "%" is replaced by the font name, so the resource must hold its placeholder
  // before any other percent sign. Text without one is returned as it is.
  const size_t placeholder = text.find('%');
  if (placeholder != std::string::npos) text.replace(placeholder, 1, kTemplateFont);
  return text;
}

fs::path GetFormatTemplateName(TDocFormat format) {
  const TDefDocTemplates& templates = DefDocTemplates();
  switch (format) {
    case TDocFormat::WordBinary: return templates.templateDoc;
    case TDocFormat::Docx: return templates.templateDocx;
    case TDocFormat::Protected: return templates.templateCod;
    case TDocFormat::PlainText: return templates.templateTxt;
    // Formats without a template of their own share the RTF one.
    default: return templates.templateRtf;
  }
}

void CreateDefaultTemplates() {
  // The switch is tested first, so a run that must not save settings does not even create the
  // folder.
  if (HasCommandLineSwitch(TSwitch::DontSaveSettings) || !EnsureTemplatesFolder()) return;
  const std::string normal = LoadTemplateResource("NORMAL");
  WriteTemplateFile(normal, kNormalTemplateName);
  WriteTemplateFile(LoadTemplateResource("PLAIN"), kPlainTemplateName);
  WriteTemplateFile(normal, kZoridaVuroTemplateName);
}

bool CreateMissingTemplate(const fs::path& path, TDoc& doc) {
  const std::string text = DefaultTemplateText(path);
  if (text.empty() || !LoadFromText(doc, text)) return false;
  // The document takes the name of the template it stands for although no such file was read, so
  // its fileName may point to nothing on disk.
  doc.fileName = path;
  return true;
}

TTemplateDocument OpenTemplateDocument(const fs::path& givenName, TMissingTemplate missing) {
  TDocDispatcher* dispatcher = DocDispatcher();
  // The bit is cleared at the single exit below; an early return added in between would leave it
  // set. A null dispatcher is allowed.
  if (dispatcher) dispatcher->SetState(dsOpeningTemplate);
  fs::path path = givenName.empty() ? fs::path(kNormalTemplateName) : givenName;
  if (path.is_relative()) path = GetTemplatesFolder() / path;
  TTemplateDocument result;
  if (TDoc* open = FindOpenDocument(path, true)) {
    // Already open: the caller gets that very document, with any unsaved changes, and owned stays
    // empty because it belongs to someone else.
    result.doc = open;
  } else {
    const bool isDefault = IsDefaultTemplatePath(path);
    const bool exists = FileExists(path);
    if (exists) {
      auto doc = CreateWindowlessDocument();
      TDocOpeningOptions options;
      options.fileName = path;
      if (doc->Load(options)) result.owned = std::move(doc);
    } else if (!isDefault) {
      ShowErrorFmtW(kMsgCannotOpen, path.u16string());
    }
    // A built-in template not made yet is made from its text in any case.
    if (!result.owned && ((isDefault && !exists) || missing == TMissingTemplate::NormalText)) {
      // A missing or unreadable template falls back to the built-in text of the normal template.
      auto doc = CreateWindowlessDocument();
      // A built-in template keeps its own text, so an unreadable plain one does not turn into the
      // normal one. Any other template gets the normal text and also the normal template's path as
      // its name.
      const fs::path builtIn = isDefault ? path : GetTemplatesFolder() / kNormalTemplateName;
      if (CreateMissingTemplate(builtIn, *doc)) result.owned = std::move(doc);
    }
    // Points into owned here, so the caller must keep the result as long as it uses doc; null when
    // nothing could be loaded or made.
    result.doc = result.owned.get();
  }
  if (dispatcher) dispatcher->ClearState(dsOpeningTemplate);
  return result;
}

bool ChangeTemplateOfNewDocuments(const std::string& question, const std::function<void(TDoc&)>& action) {
  const fs::path name = GetFormatTemplateName(SavingOptions().defaultFormat);
  // The question becomes part of the format string, whose "%s" takes the template's file name, so
  // it must not bring a format specifier of its own.
  const std::string text = question + "\r\rThis change will affect all new documents created from the \"%s\" template.";
  if (ShowMessageBoxFmtW(text, name.filename().u16string(), TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes)
    return false;
  TTemplateDocument opened = OpenTemplateDocument(name);
  if (opened.doc == nullptr) return false;
  action(*opened.doc);
  // Only a document loaded for this call is saved. One the user has open is changed in place and
  // left for the user to save.
  if (opened.owned) (void)Save(*opened.owned);
  return true;
}

bool CopyTemplateIntoDocument(TDoc& doc, const fs::path& givenTemplate, TDocFormat format, bool templateGivesFormat) {
  // The given template counts only when it also decides the format; otherwise its name is ignored
  // and the format's own template is used.
  const fs::path templateName = templateGivesFormat ? givenTemplate : GetFormatTemplateName(format);
  // Held to the end of the function, since the format and the extension are read from the source
  // after its content has been copied.
  const TTemplateDocument source = OpenTemplateDocument(templateName);
  if (!source.doc) return false;
  TMemory buffer;
  TDocSavingOptions saving;
  // The content travels as RTF through memory, whatever format the template has, so the new
  // document shares nothing with the source. The buffer must live until the load is done.
  saving.flags = sfCopy;
  saving.format = TDocFormat::Rtf;
  saving.target = &buffer;
  if (!DocumentFiles().WriteToFile(*source.doc, saving).Ok()) return false;
  TDocOpeningOptions opening;
  InitOpeningOptionsFromMemory(opening, buffer.Data(), buffer.Length());
  opening.format = TDocFormat::Rtf;
  if (!doc.Load(opening)) return false;

  // Set after loading, which worked on RTF and says nothing about the format the new document is
  // to be saved in.
  doc.fileFormat = format;
  if (templateGivesFormat) {
    const TDocFormat own = source.doc->fileFormat;
    const bool saveable = own == TDocFormat::Rtf || own == TDocFormat::WordBinary || own == TDocFormat::Docx ||
                          own == TDocFormat::Protected || own == TDocFormat::PlainText;
    // A template in a format outside these five gives the program's default format instead.
    doc.fileFormat = saveable ? own : SavingOptions().defaultFormat;
  }
  doc.fileName = MakeNewDocName(doc);
  // A template made from built-in text has a name but no file, so its extension is not taken over;
  // the name from MakeNewDocName then stays as it is.
  if (templateGivesFormat && FileExists(source.doc->fileName))
    doc.fileName.replace_extension(source.doc->fileName.extension());
  return true;
}

bool ChooseDocumentTemplate(fs::path& name) {
  const fs::path folder = GetTemplatesFolder();
  if (!EnsureTemplatesFolder()) {
    ShowErrorFmtW(kMsgCannotCreateFolder, folder.u16string());
    return false;
  }
  fs::path start = name.empty() ? fs::path() : folder / name;
  // With no name, or one whose file is gone, the dialog starts at the folder itself.
  if (start.empty() || !FileExists(start)) start = folder;
  for (;;) {
    platform::TPrompt prompt;
    prompt.kind = platform::TPromptKind::OpenFile;
    prompt.caption = kChooseTemplateTitle;
    prompt.value = start.string();
    prompt.choices = {"&Open", "Cancel"};
    // The answer counts as a choice only with index 0, the "&Open" entry, and a value that is not
    // empty. A dialog closed without a file leaves the answer as it was constructed.
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&prompt] {
      platform::TPromptAnswer result;
      const QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromUtf8(prompt.caption),
                                                          QString::fromStdString(prompt.value));
      if (!chosen.isEmpty()) {
        result.choice = 0;
        result.value = chosen.toStdString();
      }
      return result;
    });
    if (answer.choice != 0 || answer.value.empty()) return false;
    const fs::path chosen = answer.value;
    // Only a file inside the templates folder is accepted, and name changes only then. Otherwise
    // the user is told the folder and asked again, starting from the rejected file, until a choice
    // fits or is cancelled.
    if (IsInTemplatesFolder(chosen)) {
      name = MakeTemplateNameRelative(chosen);
      return true;
    }
    ShowInfoFmtW(kMsgOutsideTemplates, folder.u16string());
    start = chosen;
  }
}

// Returns template names relative to the folder, subfolders included in the name, and not wildcard
// masks.
std::vector<fs::path> GetDocumentFileMasks() {
  const fs::path folder = GetTemplatesFolder();
  std::vector<fs::path> found;
  for (const char* extension : kTemplateExtensions) {
    std::vector<fs::path> files;
    FindFilesInTree(folder, std::string("*") + extension, files, false);
    for (const fs::path& file : files) found.push_back(MakeTemplateNameRelative(file));
  }
  // The two built-in names are listed even without files, because OpenTemplateDocument can make
  // them from their text.
  for (const char* name : {kNormalTemplateName, kPlainTemplateName})
    if (std::find(found.begin(), found.end(), fs::path(name)) == found.end()) found.emplace_back(name);
  // unique removes only neighbouring equals, so the sort has to come first.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}
