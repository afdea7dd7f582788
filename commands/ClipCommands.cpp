/*
 * Carries out the commands on the clip chosen in the library panel. Each command asks the
 * installed hooks for the clip and does nothing when the path is empty. The file's extension then
 * decides the route: pictures go through the paste operation or the desktop's program, documents
 * through the program's own file handling. Deleting and renaming close a document that has the
 * clip open before they touch the file, and afterwards tell the panel which clip is chosen.
 */
#include "commands/ClipCommands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "commands/ClipboardCommands.h"
#include "commands/NameValidators.h"
#include "commands/SmallDialogHooks.h"
#include "commands/TextEntry.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PreviewDocument.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "platform/DesktopLauncher.h"
#include "platform/HookSlot.h"
#include "platform/Trash.h"
#include "platform/Utf.h"

namespace {

constexpr int kOptMsgDeleteClip = 17;
constexpr char kCannotDeleteClip[] = "Unable to delete clip \"%s\".";
constexpr char kCannotLaunchEditor[] = "Unable to launch editor for clip \"%s\".";
constexpr char kCannotRenameClip[] = "Unable to rename clip \"%s\".";
constexpr int32_t kDetectFormat = 7;

THookSlot<TClipLibraryHooks, TNullClipLibraryHooks>& Slot() {
  static THookSlot<TClipLibraryHooks, TNullClipLibraryHooks> slot{"TClipLibraryHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

// The file's extension is lowered before the comparison, so the list must hold lower-case entries
// with their dot: "A.JPG" matches ".jpg". A file without an extension gives an empty string and
// matches none of the lists used here.
bool HasExtension(const std::filesystem::path& file, std::initializer_list<std::string_view> extensions) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::u16string PathText(const std::filesystem::path& path) { return platform::Utf8ToUtf16(path.string()); }

}  // namespace

TClipLibraryHooks& ClipLibraryHooks() { return Slot().Get(); }

TClipLibraryHooks* SetClipLibraryHooks(TClipLibraryHooks* hooks) { return Slot().Install(hooks); }

bool IsPictureClip(const std::filesystem::path& clip) {
  return HasExtension(clip, {".bmp", ".emf", ".wmf", ".jpg", ".jpeg", ".gif", ".png", ".svg"});
}

bool IsDocumentClip(const std::filesystem::path& clip) {
  return HasExtension(clip, {".rtf", ".doc", ".docx", ".odt", ".cod", ".wri", ".txt"});
}

// A picture is handed to the Paste operation as a file to paste; any other clip is inserted as a
// file's content.
void InsertClip(TDoc& doc) {
  const std::filesystem::path clip = ClipLibraryHooks().ChosenClip();
  if (clip.empty()) return;
  if (!IsPictureClip(clip)) {
    InsertFile(doc, clip, kDetectFormat);
    return;
  }
  TPasteData data;
  data.kind = TPasteKind::File;
  data.text = PathText(clip);
  data.value = kDetectFormat;
  data.command = kCmdPaste;
  PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data});
}

void ShowClipLibraryOptions() {
  // The dialog is a hook that may be unset; then the panel is not refreshed either.
  const auto& dialog = SmallDialogs().clipLibraryOptions;
  if (!dialog) return;
  dialog();
  ClipLibraryHooks().MarkForRefresh();
}

void EditClip() {
  TClipLibraryHooks& hooks = ClipLibraryHooks();
  const std::filesystem::path clip = hooks.ChosenClip();
  // ActivateOpenClip does more than test: when a document has the clip open, it brings it to the
  // front and the command is finished.
  if (clip.empty() || hooks.ActivateOpenClip(clip)) return;
  if (IsDocumentClip(clip)) {
    hooks.OpenAsDocument(clip);
    return;
  }
  // Only a picture goes to the desktop's program: any other file could be a program or script
  // that the desktop would run, so its folder is shown instead.
  if (IsPictureClip(clip) && !platform::IsProgramOrScript(clip)) {
    if (platform::DesktopLauncher().Open(clip.string()) != platform::TLaunchResult::Started)
      ShowInfoFmtW(kCannotLaunchEditor, PathText(clip));
    return;
  }
  platform::DesktopLauncher().Open(clip.parent_path().string());
}

void DeleteClip() {
  TClipLibraryHooks& hooks = ClipLibraryHooks();
  const std::filesystem::path clip = hooks.ChosenClip();
  if (clip.empty()) return;
  if (ShowOptionalMessageFmtW(OptionalMessages[kOptMsgDeleteClip].text, PathText(clip.stem()), TMessageKind::Confirmation, kOptMsgDeleteClip) !=
      kResultYes)
    return;
  // Activating first makes the clip's document the one that CloseActiveDocument closes. The second
  // call finds out whether the clip is still open, and in that case nothing is deleted.
  if (hooks.ActivateOpenClip(clip) && (!hooks.CloseActiveDocument() || hooks.ActivateOpenClip(clip))) return;
  // The neighbour is looked up while the clip is still in the folder's list. Among a, b and c,
  // deleting b chooses c and deleting c chooses b; for a lone clip the path stays empty.
  const std::vector<std::filesystem::path> clips = hooks.FolderClips();
  std::filesystem::path neighbour;
  if (const auto at = std::find(clips.begin(), clips.end(), clip); at != clips.end()) {
    if (at + 1 != clips.end()) neighbour = *(at + 1);
    else if (at != clips.begin()) neighbour = *(at - 1);
  }
  (void)platform::MoveToTrash(clip);  // a file still there is reported below
  std::error_code error;
  if (std::filesystem::exists(clip, error)) {
    ShowInfoFmtW(kCannotDeleteClip, PathText(clip));
  } else {
    hooks.ChooseClip(neighbour);
  }
  hooks.MarkForRefresh();
  ShellServices().InvalidateUserInterface();
}

void RenameClip() {
  TClipLibraryHooks& hooks = ClipLibraryHooks();
  const std::filesystem::path clip = hooks.ChosenClip();
  if (clip.empty()) return;
  std::u16string name = clip.stem().u16string();
  // The user edits the name without its extension, which is added again below: "logo.png" renamed
  // to "mark" becomes "mark.png".
  if (!AskTextEntry(name, "Rename Clip", [&clip](const std::u16string& typed) { return ValidateClipName(clip, typed); }))
    return;
  // Remembered because the document is closed before the rename and has to be opened again under
  // the new path.
  const bool wasOpen = hooks.ActivateOpenClip(clip);
  if (wasOpen && (!hooks.CloseActiveDocument() || hooks.ActivateOpenClip(clip))) return;
  const std::filesystem::path renamed = clip.parent_path() / (name + clip.extension().u16string());
  std::error_code error;
  std::filesystem::rename(clip, renamed, error);
  if (!error) {
    hooks.ChooseClip(renamed);
    hooks.MarkForRefresh();
    if (wasOpen) hooks.OpenAsDocument(renamed);
  } else if (std::filesystem::exists(clip, error)) {
    // Shown only while the old file still exists; a clip that has disappeared meanwhile gives no
    // message.
    ShowInfoFmtW(kCannotRenameClip, PathText(clip.stem()));
  }
  ShellServices().InvalidateUserInterface();
}

// Loads the clip into a hidden document, selects what arrived and copies that selection, so the
// user's own documents are not touched.
void CopyClipToClipboard() {
  const std::filesystem::path clip = ClipLibraryHooks().ChosenClip();
  if (clip.empty()) return;
  std::unique_ptr<TDoc> hidden = CreateWindowlessDocument();
  const bool picture = IsPictureClip(clip);
  if (picture) {
    InitPreviewDocument(*hidden);
    InsertClip(*hidden);
    // The count includes the paragraph mark, so fewer than 2 means that no picture was inserted.
    // Otherwise the range from 0 to 1 selects the first character, which is the picture.
    if (hidden->Par(0).CharCount() < 2) return;
    hidden->Selection().SetRange(0, 0, 0, 1);
  } else {
    if (!InsertFile(*hidden, clip, kDetectFormat)) return;
    const TTextRange text = MainTextRange(*hidden);
    hidden->Selection().SetRange(text.start.paragraph, text.start.character, text.end.paragraph, text.end.character);
  }
  // Pictures and plain text go without the formatted renderings.
  (void)CopyToClipboard(*hidden, picture || HasExtension(clip, {".txt"}));
}
