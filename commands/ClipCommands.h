#pragma once
// The clip commands: inserting, editing and deleting the clip (a file) chosen in the clip
// library's panel. The panel is reached through hooks that it installs; until then no clip is
// chosen and the commands stay disabled.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

class TDoc;

constexpr int32_t kCommandInsertClip = 5200;
constexpr int32_t kCommandDeleteClip = 5205;
constexpr int32_t kCommandEditClip = 5210;
constexpr int32_t kCommandRenameClip = 5212;
constexpr int32_t kCommandCopyClip = 5213;
constexpr int32_t kCommandClipLibraryOptions = 5215;

// The role a top-level folder of the library gives every folder inside it.
enum class TClipFolderRole : uint8_t { None, Images, Symbols, Tables };

// What the clip search looks for: clips by name, folders by name, or clips of the current
// folder (the panel's, else the last chosen clip's).
enum class TClipSearchMode : uint8_t { Clips = 1, Folders = 2, CurrentFolder = 3 };

struct TClipSearchHit {
  std::filesystem::path path;  // a clip file, or a folder
  bool isFolder = false;
  TClipFolderRole role = TClipFolderRole::None;
};

class TClipLibraryHooks {
 public:
  virtual ~TClipLibraryHooks() = default;
  // The clip chosen in the panel; empty when none.
  virtual std::filesystem::path ChosenClip() const = 0;
  virtual void ChooseClip(const std::filesystem::path& clip) = 0;
  // The panel is shown and its current folder holds clips.
  virtual bool PanelShowsClips() const = 0;
  // The clips of the panel's current folder, in the panel's order.
  virtual std::vector<std::filesystem::path> FolderClips() const = 0;
  // The panel reads its folder again.
  virtual void MarkForRefresh() = 0;
  // Activates the document that has the clip open; false when none has.
  virtual bool ActivateOpenClip(const std::filesystem::path& clip) = 0;
  // Closes the active document (it may refuse); true when it closed.
  virtual bool CloseActiveDocument() = 0;
  // Opens the file as a document.
  virtual void OpenAsDocument(const std::filesystem::path& clip) = 0;
  // The library's clips or folders whose names start with the text (letter case ignored); the
  // library is read again first unless the panel keeps it fresh.
  virtual std::vector<TClipSearchHit> SearchClips(std::u16string_view start, TClipSearchMode mode) = 0;
  // The clips of a folder of the library, in its order, with the folder's role; none for a
  // folder it does not hold.
  virtual std::vector<TClipSearchHit> ClipsOfFolder(const std::filesystem::path& folder) = 0;
};

class TNullClipLibraryHooks : public TClipLibraryHooks {
 public:
  std::filesystem::path ChosenClip() const override { return {}; }
  void ChooseClip(const std::filesystem::path& /*clip*/) override {}
  bool PanelShowsClips() const override { return false; }
  std::vector<std::filesystem::path> FolderClips() const override { return {}; }
  void MarkForRefresh() override {}
  bool ActivateOpenClip(const std::filesystem::path& /*clip*/) override { return false; }
  bool CloseActiveDocument() override { return false; }
  void OpenAsDocument(const std::filesystem::path& /*clip*/) override {}
  std::vector<TClipSearchHit> SearchClips(std::u16string_view /*start*/, TClipSearchMode /*mode*/) override { return {}; }
  std::vector<TClipSearchHit> ClipsOfFolder(const std::filesystem::path& /*folder*/) override { return {}; }
};

TClipLibraryHooks& ClipLibraryHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TClipLibraryHooks* SetClipLibraryHooks(TClipLibraryHooks* hooks);

// .bmp .emf .wmf .jpg .jpeg .gif .png .svg, compared without regard to case.
bool IsPictureClip(const std::filesystem::path& clip);
// .rtf .doc .docx .odt .cod .wri .txt.
bool IsDocumentClip(const std::filesystem::path& clip);

void InsertClip(TDoc& doc);
// A clip open as a document comes to the front; a picture opens in the desktop's program and a
// document clip as a document; any other file is only shown in its folder, never run.
void EditClip();
// The Vavi Dodezoz options, after which the panel reads its folder again.
void ShowClipLibraryOptions();
// Asks, then moves the clip to the trash; the clip after it (before it when it was the last)
// becomes the chosen one.
void DeleteClip();
// Asks the new name; a clip open as a document is closed first and opened again under the new
// name; the renamed clip stays the chosen one.
void RenameClip();
// Puts the clip on the clipboard: a picture as a picture, a document clip's whole text (plain
// text clips as plain text only).
void CopyClipToClipboard();
