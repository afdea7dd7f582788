#pragma once
// The rules of the "Insert Hyperlink" / "Edit Hyperlink" dialog apart from its widgets: what it
// opens on (the link at the caret, an address typed before the caret, the selection's text),
// the buttons that fill the address, the checks of OK in their order, and the change made.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "document/model/TextRange.h"

class TDoc;
class TField;

// What the dialog's buttons open; each answers none when cancelled.
struct THyperlinkServices {
  // "Link to File": an existing file.
  std::function<std::optional<std::filesystem::path>()> chooseFile;
  // The Bookmarks dialog on a document: the chosen bookmark's name.
  std::function<std::optional<std::u16string>(TDoc& doc)> chooseBookmark;
  // The main window's "Open Document" dialog, proposing a path.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path& proposal)> chooseDocument;
};

// "General" "Flags": "S&uggest relative file paths".
inline constexpr uint32_t kGeneralFlagRelativeHyperlinkPaths = 0x00020000;

// The text shown in place of a display text the dialog cannot edit.
inline constexpr char16_t kCurrentSelectionText[] = u"(Current document selection)";

class THyperlinkModel {
 public:
  // Opens on the document for command 4540 (insert) or 4541 (edit the first current link).
  THyperlinkModel(TDoc& doc, int32_t commandId, THyperlinkServices services);

  bool Editing() const { return m_link != nullptr; }
  const char* Caption() const { return Editing() ? "Edit Hyperlink" : "Insert Hyperlink"; }

  std::u16string address;
  std::u16string screenTip;
  std::u16string displayText;  // kCurrentSelectionText while fixed
  bool DisplayFixed() const { return m_displayFixed; }
  // "&Bookmark from the active document..." has bookmarks to offer.
  bool HasBookmarks() const;
  // The Bookmarks dialog is there to open.
  bool CanChooseBookmarks() const { return static_cast<bool>(m_services.chooseBookmark); }

  // The "S&uggest relative file paths" option ("General" "Flags"), set at once.
  static bool SuggestRelativePaths();
  static void SetSuggestRelativePaths(bool on);

  // The buttons: each may change the address.
  void ChooseFile();
  void ChooseActiveDocumentBookmark();
  void ChooseOtherDocumentBookmark();

  // OK: true when the change was made and the dialog closes; false keeps it open (focus on the
  // address).
  [[nodiscard]] bool Confirm();
  // "&Deactivate": the link is removed; the dialog closes with OK.
  void Deactivate();
  // Cancel: an address the dialog selected itself is let go again.
  void Cancel();

  // The path as the address shows it: relative to the document's folder when asked.
  std::u16string AddressOfPath(const std::filesystem::path& path) const;

 private:
  void OpenOnLink();
  void OpenForInsertion();
  void TakeDisplayText();
  // Editing: the link's shown text becomes the display text.
  void ReplaceShownText(const TTextRange& shown);
  // Steps 4 and 5 of OK: false when the user chose to stay.
  bool ConfirmFileNameParts(std::u16string& target, std::u16string& bookmark) const;

  TDoc& m_doc;
  THyperlinkServices m_services;
  TField* m_link = nullptr;
  bool m_hadSelection = false;
  bool m_displayFixed = false;
};

// The last document chosen with "Book&mark from another document..." while the program runs.
std::filesystem::path& LastBookmarkDocument();
// The address ends like a file name: its part after the last ".", "\" or ":" starts with "." and
// has 1 to 3 more characters, or is one of the supported file extensions.
bool EndsLikeFileName(std::u16string_view address);
// Scanning from the end, the first "%" with at least three characters after it that is followed by
// two hexadecimal digits: those three characters; empty when there is none.
std::u16string HexEncodedPart(std::u16string_view address);
