/*
 * Saves the current selection as a clip below the library folder named in SavingOptions.
 * AddToClipLibrary prepares the folders and the selection, then hands over to one of two paths:
 * one for a lone picture, one for anything else. Both paths repeat the save dialog until the user
 * cancels or picks a place the checks accept, and only then write the file. The subfolder and the
 * last clip go into the shared saving settings, which is where the next dialog takes its starting
 * folder from.
 */
#include "formats/ClipLibrarySaving.h"

#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "formats/FormatTable.h"
#include "formats/PictureSaving.h"
#include "formats/WriterFrame.h"
#include "platform/SaveFileDialog.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Add To Vavi Dodezoz";
constexpr const char* kMsgOutsideLibrary = "Clips must be saved to the \"%s\" folder, or any of its subfolders.";
constexpr int32_t kEventSelectionSaved = 2060;

fs::path Library() { return SavingOptions().clipLibraryFolder; }

// The remembered subfolder while it exists, else the given one.
fs::path ExistingSubfolder(const fs::path& remembered, const fs::path& fallback) {
  // The remembered folder is relative to the library, so one that was deleted or that belonged to
  // another library folder fails the test and the fallback is used.
  return !remembered.empty() && FolderExists(Library() / remembered) ? remembered : fallback;
}

TSaveResult AddPictureClip(TDocGraphic& picture) {
  TSavingOptions& settings = SavingOptions();
  TPictureNaming& naming = PictureNaming();
  const bool svg = picture.Kind() == TGraphicKind::Svg;
  settings.pictureSubfolder = ExistingSubfolder(settings.pictureSubfolder, "Images");
  for (;;) {
    // The type is remembered between pictures. An SVG choice made for an earlier drawing becomes
    // PNG for a picture that is not SVG, before the value is used as an index into request.types.
    if (naming.type == TPictureFileType::Svg && !svg) naming.type = TPictureFileType::Png;
    platform::TSaveFileRequest request;
    request.title = kTitle;
    request.types = PictureFileTypes(svg);
    request.typeIndex = static_cast<int>(naming.type);
    request.proposed =
        MakeFreeClipName(Library() / settings.pictureSubfolder, request.types[static_cast<size_t>(naming.type)].extension);
    const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
    if (!choice) return TSaveResult::Cancelled;
    // Stored before the folder check, so a dialog shown again after a refusal opens with the type
    // the user just chose.
    naming.type = static_cast<TPictureFileType>(choice->typeIndex);
    if (!IsInFolder(choice->path, Library())) {
      ShowInfoFmtW(kMsgOutsideLibrary, Library().u16string());
      continue;
    }
    if (!SavePictureAs(picture, choice->path, naming.type)) return TSaveResult::Error;
    settings.lastClip = choice->path;
    // Kept relative to the library, the form ExistingSubfolder needs when it joins the two.
    settings.pictureSubfolder = ClipSubfolderOf(choice->path);
    if (SavingHooks().clipLibraryChanged) SavingHooks().clipLibraryChanged();
    ShellServices().InvalidateUserInterface();
    return TSaveResult::Saved;
  }
}

TSaveResult AddDocumentClip(TDoc& doc) {
  TSavingOptions& settings = SavingOptions();
  // Only the start of the first range decides: a selection that begins in a table is offered the
  // "Tables" folder unless a remembered subfolder still exists.
  const bool inTable = HasSelection(doc) && IsTablePar(doc, doc.Selection().GetRange(0).start.paragraph);
  settings.clipSubfolder = ExistingSubfolder(settings.clipSubfolder, inTable ? fs::path("Tables") : fs::path());
  const std::optional<TTextRange> firstRange =
      HasSelection(doc) ? std::optional<TTextRange>(doc.Selection().GetRange(0)) : std::nullopt;
  // A working copy: the format picked in the dialog applies to this clip and is not written back
  // to selectionFormat here.
  TDocFormat format = settings.selectionFormat;
  fs::path path;
  for (;;) {
    const std::string extension = FormatExtensions[static_cast<size_t>(format)];
    const fs::path folder = Library() / settings.clipSubfolder;
    const std::u16string name = ClipNameFromSelection(doc);
    platform::TSaveFileRequest request;
    request.title = kTitle;
    // A name taken from the selection is proposed as it is, for example "Greeting" with ".rtf" as
    // "Greeting.rtf". Only a selection that yields no name gets a generated free one.
    request.proposed = name.empty() ? MakeFreeClipName(folder, extension) : folder / (name + fs::path(extension).u16string());
    request.types = DocumentFileTypes();
    request.typeIndex = FormatToSaveFilterIndex(format);
    const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
    if (!choice) return TSaveResult::Cancelled;
    path = choice->path;
    format = SaveFilterIndexToFormat(choice->typeIndex);
    if (!IsInFolder(path, Library())) {
      ShowInfoFmtW(kMsgOutsideLibrary, Library().u16string());
      continue;
    }
    if (IsDocumentOpen(doc, path)) {
      ShowOpenDocumentWarning(path);
      continue;
    }
    // A true result means asking again: the dialog reopens in the folder just chosen with the
    // default format, and the confirmation flag is cleared for the next round.
    if (ConfirmSaveFormat(doc, firstRange, format, static_cast<TTextEncoding>(doc.textEncoding))) {
      format = settings.defaultFormat;
      settings.clipSubfolder = ClipSubfolderOf(path);
      doc.lossyFormatConfirmed = false;
      continue;
    }
    break;
  }
  // The password belongs to the document, while the prompt below is about the clip. The old value
  // is kept here and put back after a saved, failed or cancelled clip alike.
  const std::string password = doc.storedPassword;
  TSaveResult result = TSaveResult::Cancelled;
  if (format != TDocFormat::Protected || AskPasswordForSaving(doc)) {
    // From here the password question is settled, so a failing write reports Error, while a
    // refused prompt leaves Cancelled.
    result = TSaveResult::Error;
    if (SaveSelectionToFile(doc, path, format)) {
      ShellServices().FireEvent(kEventSelectionSaved);
      settings.lastClip = path;
      settings.clipSubfolder = ClipSubfolderOf(path);
      ShellServices().InvalidateUserInterface();
      result = TSaveResult::Saved;
    }
  }
  doc.storedPassword = password;
  return result;
}

}  // namespace

fs::path ClipSubfolderOf(const fs::path& path) {
  if (!IsInFolder(path, Library())) return {};
  // lexically_relative compares path text only, so both sides go through the same resolving first.
  // A clip in "Tables" gives "Tables"; one directly in the library gives ".", which is turned into
  // an empty path.
  const fs::path relative = ResolveDisplayPath(path.parent_path()).lexically_relative(ResolveDisplayPath(Library()));
  return relative == "." ? fs::path() : relative;
}

TSaveResult AddToClipLibrary(TDoc& doc) {
  // Both folders are the fallbacks of the two paths, so they are created before a dialog can
  // propose them.
  CreateFolderPath(Library() / "Images");
  CreateFolderPath(Library() / "Tables");
  NormalizeFragments(doc, doc.Selection());
  std::vector<TShape*> shapes;
  // The order of the tests matters: front() is read only after the count has proved that shapes
  // holds one entry. A horizontal rule goes the document way.
  if (IsSinglePictureSelected(doc) && CountSelectedPictures(doc, &shapes, nullptr, pkInline) == 1 &&
      !shapes.front()->IsHorizontalRule())
    return AddPictureClip(shapes.front()->Graphic());
  return AddDocumentClip(doc);
}
