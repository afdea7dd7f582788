#pragma once
// What the file commands need of the shell: the document dispatcher (open, new, close, the open
// documents), the open document project, the main window and the mail recipient. The shell
// installs its implementation at start-up; until then nothing opens and the lists are empty.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/model/DocumentFiles.h"
#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"

class TDoc;
class TFileList;

// A file handed to the mail program, with the name the recipient sees.
struct TMailAttachment {
  std::u16string displayName;
  std::filesystem::path path;
};

// The main window's file dialogs the commands use, by their number among its dialogs.
enum class TFileDialogKind : uint8_t { OpenDocument = 0, OpenPicture = 1, SaveAsZip = 4, OpenProject = 7, SaveProject = 8 };
// A dialog's title and its filter ("Name (*.ext)|*.ext|" entries).
struct TFileDialogText {
  std::string title;
  std::string filter;
};

// The recent lists the commands clean up or add to.
enum class TRecentList : uint8_t { Documents, InsertedFiles, InsertedPictures, DocumentFolders, PictureFolders };

class TFileCommandHooks {
 public:
  virtual ~TFileCommandHooks() = default;

  // ---- The document dispatcher.
  // The open documents in opening order.
  virtual std::vector<TDoc*> OpenDocuments() const { return {}; }
  // True while another document may be opened; otherwise it has said so.
  virtual bool CanOpenAnotherDocument() { return true; }
  // An untitled document from the template (empty: none) in the format; false when none was made.
  virtual bool NewDocument(const std::filesystem::path& /*templateName*/, TDocFormat /*format*/,
                           bool /*templateGivesFormat*/) {
    return false;
  }
  // Opens one document file; false when it was not opened (the loader has told the user why).
  virtual bool OpenDocumentFile(const std::filesystem::path& /*path*/, TDocFormat /*format*/, uint32_t /*flags*/) {
    return false;
  }
  // Opens a project, a picture or a document.
  virtual bool OpenPath(const std::filesystem::path& /*path*/) { return false; }
  // The document window's close question (which may offer to save); false when refused.
  virtual bool QueryCloseDocument(TDoc& /*doc*/) { return true; }
  // Takes the document out of the program without asking and frees it.
  virtual void CloseDocument(TDoc& /*doc*/) {}
  // The template chooser: true with the chosen name (relative to the templates folder).
  virtual bool ChooseTemplate(std::filesystem::path& /*name*/) { return false; }
  virtual std::filesystem::path TemplatesFolder() const { return {}; }
  // The Zorida Vuro when it has been created; null otherwise.
  virtual TDoc* ZoridaVuro() const { return nullptr; }

  // ---- The document project: at most one is open.
  virtual std::optional<std::filesystem::path> OpenProjectPath() const { return std::nullopt; }
  // Opens a new project of the path without writing it (none: the open one is dropped).
  virtual void SetOpenProject(const std::optional<std::filesystem::path>& /*path*/) {}
  // Writes the open project's file; false when it could not be written.
  virtual bool WriteProjectFile() { return true; }
  // Writes a project file listing the documents, the active one starred, without opening it;
  // false when it was not written.
  virtual bool WriteProjectFileOf(const std::filesystem::path& /*path*/, const std::vector<TDoc*>& /*documents*/) {
    return false;
  }

  // ---- The main window and the program.
  virtual TFileDialogText FileDialog(TFileDialogKind kind) const;
  virtual bool MainWindowEnabled() const { return true; }
  virtual void UpdateCaption() {}
  virtual void QuitProgram() {}
  // The Ctrl key is held down now.
  virtual bool ControlKeyHeld() const { return false; }
  // The running command was started by a hot key.
  virtual bool RunningHotKey() const { return false; }
  // The recent list; null when the program keeps none.
  virtual TFileList* RecentList(TRecentList /*which*/) { return nullptr; }

  // ---- Proofing and writing data the command layer does not keep.
  // The selection is exactly one misspelt word, or without one the word at the caret is misspelt.
  virtual bool MisspeltWordUnderTest(TDoc& /*doc*/) { return false; }
  // The document (null: any document, open or closed) has writing time or typing counts to reset.
  virtual bool HasWritingData(const TDoc* /*doc*/) const { return false; }

  // ---- Mail: hands the files (or the documents' files) to the desktop's mail program.
  virtual bool SendFilesByMail(const std::vector<TMailAttachment>& /*files*/) { return false; }

  // ---- A command whose subsystem or dialog (print, export, envelopes, settings dialogs, ...) is
  // not part of the command layer: the shell runs it when it has it; the others are disabled.
  virtual bool RunsSubsystemCommand(int32_t /*id*/) const { return false; }
  virtual void RunSubsystemCommand(int32_t /*id*/, TDoc* /*doc*/) {}
};

// The entries (name, patterns) of a dialog filter: "Name|*.a;*.b|Other|*.c|".
std::vector<std::pair<std::string, std::string>> SplitDialogFilter(std::string_view filter);

// The filter's entries as the types of the open and the save dialog (the first pattern's
// extension for saving).
std::vector<platform::TOpenFileType> OpenFileTypes(std::string_view filter);
std::vector<platform::TSaveFileType> SaveFileTypes(std::string_view filter);

// The open dialog of documents or of pictures: its title, its types starting on the type used
// last (at first all documents, or all pictures), and its subject.
platform::TOpenFileRequest OpenDialogRequest(TFileDialogKind kind);
// The dialog's next run starts on the type chosen now.
void RememberOpenDialogType(TFileDialogKind kind, int typeIndex);

TFileCommandHooks& FileCommandHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TFileCommandHooks* SetFileCommandHooks(TFileCommandHooks* hooks);
