#pragma once
// The document's saving commands: Save, Save As, Save Copy As, Save As Template and Save
// Selection As, and the writes other parts order (a copy to another path, the safe copy). Each
// decides the target, the format and what the user is asked, backs up a file it replaces, and
// writes through the write dispatcher, which puts a new file in place only once it is complete:
// a failed save leaves the old file as it was and the document modified.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/model/DocumentFiles.h"
#include "platform/HookRegistry.h"
#include "platform/SaveFileDialog.h"

class TDoc;

enum class TSaveResult : uint8_t { Saved = 0, Cancelled = 1, Error = 2 };

// The settings the saving commands read; the shell fills them.
struct TSavingOptions {
  TDocFormat defaultFormat = TDocFormat::Rtf;    // "DefDocFmt"
  TDocFormat selectionFormat = TDocFormat::Rtf;  // "SaveSelAsFmt"; Save Selection As updates it
  std::filesystem::path saveFolder;              // the remembered save folder
  bool offerProperties = false;                  // "Offer document prop&erties on saving"
  bool suggestNameFromText = false;  // "When saving new documents, su&ggest filename from document text"
  bool offerDocumentFolder = false;  // Save As proposes the document's own folder
  int32_t textEncoding = 0;          // "TxtEncoding"; -1 asks with "File Conversion" each time
  // The Vavi Dodezoz: its folder, the subfolders clips and pictures went to last, the last clip.
  std::filesystem::path clipLibraryFolder;
  std::filesystem::path clipSubfolder;
  std::filesystem::path pictureSubfolder;
  std::filesystem::path lastClip;
};
TSavingOptions& SavingOptions();

// What the commands ask of the shell and the dialogs.
struct TSavingHooks {
  // the document's entry in the recent lists
  TRequiredHook<void(TDoc&)> storeRecentInfo{"TSavingHooks.storeRecentInfo"};
  // window captions after a name changed
  TRequiredHook<void()> updateCaptions{"TSavingHooks.updateCaptions"};
  // The document-properties dialog; true on OK. Empty: saving goes on.
  TRequiredHook<bool(TDoc&)> editDocumentProperties{"TSavingHooks.editDocumentProperties"};
  // the Vavi Dodezoz rescans
  TRequiredHook<void()> clipLibraryChanged{"TSavingHooks.clipLibraryChanged"};
};
TSavingHooks& SavingHooks();

// The Save command.
TSaveResult Save(TDoc& doc);
// Save As; without the dialog it writes to name at once.
TSaveResult SaveAs(TDoc& doc, const std::filesystem::path& name, bool showDialog);
// Save As with its dialog proposing the name (the dialog's rules apply to it).
TSaveResult SaveAsProposing(TDoc& doc, const std::filesystem::path& proposed);
TSaveResult SaveCopyAs(TDoc& doc);
TSaveResult SaveAsTemplate(TDoc& doc);
TSaveResult SaveSelectionAs(TDoc& doc);
// Writes the document (or, while the selection is being copied, its first selected range) to
// another file; the document keeps its own name, file and state. asWebPage writes HTML.
TSaveResult SaveToPath(TDoc& doc, const std::filesystem::path& path, bool asWebPage);
// A backup of the document now, whatever the backup settings say: its current text when it has
// unsaved changes (the document stays changed), else its own file. True when one was made.
bool SaveToBackups(TDoc& doc);
// Writes the selection into a new file in the format; true when it was written.
bool SaveSelectionToFile(TDoc& doc, const std::filesystem::path& path, TDocFormat format);
// Writes the safe copy when one is due; true when one was written.
bool SaveSafeCopy(TDoc& doc);
// Deletes the document's safe copy once it has served: the document was saved or closed.
void ForgetSafeCopy(TDoc& doc);

// Another open document than this one has the file.
bool IsDocumentOpen(const TDoc& doc, const std::filesystem::path& path);
// The warning that an open document's file cannot be overwritten.
void ShowOpenDocumentWarning(const std::filesystem::path& path);
// The document formats of the save dialog, in its order.
std::vector<platform::TSaveFileType> DocumentFileTypes();
// The "Specify Password" question for a protected file about to be written; the password is
// kept protected in the document. False when the user cancelled.
bool AskPasswordForSaving(TDoc& doc);

// The selection's name as a clip: its first range up to the end of its paragraph, without
// trailing non-word characters, at most 50 characters, usable as a file name.
std::u16string ClipNameFromSelection(TDoc& doc);

// True to go on saving: the properties were offered (or need not be) and the user did not cancel.
bool PromptDocumentProperties(TDoc& doc, bool force);
// The "File Conversion" choice of encoding and line ends before plain text is written; true to go on.
bool AskTextConversion(TDoc& doc, bool selection);
// The document's file lies in the temporary folder or the Internet cache (an attachment, a download).
bool IsInTempOrCacheFolder(const TDoc& doc);
