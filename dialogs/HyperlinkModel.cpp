/*
 * Decides what the hyperlink dialog starts from and turns its final values into document
 * operations. The constructor settles on an existing link or an insertion, may change the
 * selection, and fills the address, screen tip and display text. The choosing methods then replace
 * the address alone. Confirm runs its checks and either rewrites the existing link or inserts a
 * new one, depending on the link pointer found at opening. Cancel drops a selection that was made
 * by opening the dialog.
 */
#include "dialogs/HyperlinkModel.h"

#include <algorithm>
#include <memory>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/Urls.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/HyperlinkOperations.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCmdEditHyperlink = 4541;
constexpr int kOptMsgMissingBookmark = 26;
constexpr std::string_view kMsgBlank = "This value cannot be blank.";
constexpr std::string_view kMsgNoBookmarks = "This document contains no bookmarks.";
constexpr std::string_view kMsgFileNameWithHash =
    "This hyperlink targets what looks like a filename. The target name contains the character \"#\" which is "
    "reserved by hyperlinks to flag bookmarks. Accordingly, any string of text following this \"#\" will be treated "
    "by Corvanta as a bookmark within a document.\r\rIs it your intention to create a hyperlink to a bookmark named "
    "\"%s\" within a document called \"%s\"?";
constexpr std::string_view kMsgHexEncoded =
    "This hyperlink targets what looks like a filename containing characters encoded in a hexadecimal format "
    "(\"%s\"). Hyperlinks to such files might not work correctly.\r\rAre you sure that you want to create this "
    "hyperlink?";

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Changes A to Z alone, so u'D' (68) becomes u'd' (100) while accented letters pass through and
// must match exactly.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

// Puts the two arguments in place of the format's two "%s", in order.
std::string FormatTwo(std::string_view format, std::u16string_view first, std::u16string_view second) {
  std::string text(format);
  for (const std::u16string_view argument : {first, second}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, platform::Utf16ToUtf8(std::u16string(argument)));
  }
  return text;
}

// The caret at the position, the selection gone.
void PlaceCaret(TDoc& doc, const TTextPos& pos) {
  doc.Selection().Clear();
  MoveCaretTo(doc, pos.paragraph, pos.character, -1, cfClearSelection);
}

}  // namespace

// The path lives in a function-local static and is handed out by reference: it starts empty, and
// ChooseOtherDocumentBookmark assigns through it.
fs::path& LastBookmarkDocument() {
  static fs::path path;
  return path;
}

bool EndsLikeFileName(std::u16string_view address) {
  const size_t at = address.find_last_of(u".\\:");
  if (at == std::u16string_view::npos || address[at] != u'.') return false;
  const std::u16string_view extension = address.substr(at + 1);
  if (!extension.empty() && extension.size() <= 3) return true;
  const std::vector<std::u16string>& known = TextBoundaryOptions().fileExtensions;
  return std::any_of(known.begin(), known.end(), [&](const std::u16string& e) { return SameNoCase(e, extension); });
}

std::u16string HexEncodedPart(std::u16string_view address) {
  // Starting at size - 3 and decrementing before the body keeps i + 3 inside the text. For "a%20b"
  // the start is 2, so index 1 is tested first and gives "%20". Fewer than four characters start
  // at 0, and the loop does not run.
  for (size_t i = address.size() >= 4 ? address.size() - 4 + 1 : 0; i-- > 0;) {
    if (address[i] == u'%' && IsHexDigit(address[i + 1]) && IsHexDigit(address[i + 2]))
      return std::u16string(address.substr(i, 3));
  }
  return {};
}

THyperlinkModel::THyperlinkModel(TDoc& doc, int32_t commandId, THyperlinkServices services)
    : m_doc(doc), m_services(std::move(services)) {
  // Recorded before the Open methods can select anything, because Cancel uses it to tell the
  // user's selection from one made here.
  m_hadSelection = HasSelection(doc);
  RefreshFieldList(doc);
  const bool oneRange = doc.Selection().GetCount() <= 1;
  // The edit command takes the first selected link. Other commands look at the caret, so inserting
  // inside a link edits that link, but not when several ranges are selected. An edit command that
  // finds no link falls through to insertion.
  if (commandId == kCmdEditHyperlink) {
    const std::vector<TField*> links = SelectedHyperlinks(doc);
    if (!links.empty()) m_link = links.front();
  } else if (oneRange) {
    m_link = FieldOfTypeAtCaret(doc, kFieldTypeHyperlink);
  }
  if (m_link != nullptr) OpenOnLink();
  else OpenForInsertion();
  if (m_doc.Selection().GetCount() <= 1) TakeDisplayText();
}

void THyperlinkModel::OpenOnLink() {
  const TTextRange range = FieldRange(m_doc, *m_link);
  // The whole link is selected so that TakeDisplayText reads its shown text next.
  SelectRange(m_doc, range.start, range.end, sfReplace);
  const THyperlinkTarget target = ParseHyperlinkField(m_link->text);
  // Joins both parts into one editable text, such as "a.htm" and "top" into "a.htm#top";
  // ConfirmFileNameParts splits it again at the first "#".
  address = target.bookmark.empty() ? target.address : target.address + u"#" + target.bookmark;
  screenTip = target.screenTip;
}

void THyperlinkModel::OpenForInsertion() {
  TCompoundFragment& selection = m_doc.Selection();
  if (selection.GetCount() == 1 && !IsRangeEmpty(selection.GetRange(0))) {
    // A selection up to its paragraph's end leaves the mark out.
    const TTextRange range = selection.GetRange(0);
    const int32_t parEnd = m_doc.Par(range.end.paragraph).CharCount();
    if (range.end.character >= parEnd) {
      // With five letters and the mark, CharCount is 6, so an end at 6 moves back to 5. If the
      // selection also started at 5, nothing but the mark was selected and it shrinks to a caret.
      const TTextPos end = TextPosAt(range.end.paragraph, parEnd - 1);
      if (ComparePositions(end, range.start) <= 0) PlaceCaret(m_doc, range.start);
      else SelectRange(m_doc, range.start, end, sfReplace);
    }
  }
  if (selection.GetCount() > 1) return;
  // Read after the trimming above, which may have moved the selection's end or removed the
  // selection.
  const TTextPos start = HasSelection(m_doc) ? selection.GetRange(0).start : m_doc.caret;
  const TTextSpan link = GetLinkAt(m_doc, start);
  if (link.length == 0) return;
  const TTextRange linkRange{TextPosAt(link.paragraph, link.first), TextPosAt(link.paragraph, link.first + link.length)};
  // With just a caret, the address found there is selected and proposed. A selection of the user's
  // is left as it is, and its text becomes the address if it begins exactly where the found
  // address begins.
  if (!HasSelection(m_doc)) {
    SelectRange(m_doc, linkRange.start, linkRange.end, sfReplace);
    address = RangeText(m_doc, linkRange);
  } else if (SamePos(selection.GetRange(0).start, linkRange.start)) {
    address = RangeText(m_doc, selection.GetRange(0));
  }
}

void THyperlinkModel::TakeDisplayText() {
  // Without a selection the display text stays empty, and Confirm fills it from the address.
  if (!HasSelection(m_doc)) return;
  const TTextRange range = m_doc.Selection().GetRange(0);
  TCharProps props;
  GetCommonCharFormat(m_doc, range, props);
  // One plain string cannot carry differing formats or control characters, so such a selection is
  // shown as a placeholder and its text is not retyped.
  const bool mixed = std::any_of(props.begin(), props.end(), [](int32_t value) { return value == kUnsetProp; });
  if (RangeContainsControlChars(m_doc, range) || mixed) {
    m_displayFixed = true;
    displayText = kCurrentSelectionText;
    return;
  }
  displayText = RangeText(m_doc, range);
  // Shown as empty, the text follows the address: if a link showing "a.com" is given the address
  // "b.com", Confirm fills in "b.com" as its new text.
  if (Editing() && displayText == address) displayText.clear();
}

void THyperlinkModel::ReplaceShownText(const TTextRange& shown) {
  // The new text goes in behind the old first character and that character goes last, so that
  // the link never empties (an empty link would go).
  const int32_t fixedLanguage = m_doc.fixedLanguage;
  m_doc.fixedLanguage = 0;
  // For "old" at 10 to 13, typing "new" over 11 to 13 gives "onew", and deleting 10 to 11 leaves
  // "new".
  const TTextPos second = TextPosAt(shown.start.paragraph, shown.start.character + 1);
  TTypeTextArgs typed;
  typed.start = second;
  typed.end = shown.end;
  typed.text = displayText;
  (void)PerformOperation(m_doc, TOperationKind::TypeText, typed);
  TDeleteRangeArgs first;
  first.start = shown.start;
  first.end = second;
  (void)PerformOperation(m_doc, TOperationKind::DeleteRange, first);
  m_doc.fixedLanguage = fixedLanguage;
}

bool THyperlinkModel::HasBookmarks() const { return !GetBookmarkList(m_doc).empty(); }

bool THyperlinkModel::SuggestRelativePaths() { return (GeneralOptions().flags & kGeneralFlagRelativeHyperlinkPaths) != 0; }

void THyperlinkModel::SetSuggestRelativePaths(bool on) {
  uint32_t& flags = GeneralOptions().flags;
  // The flags word is shared with other options, so one bit is changed: turning it off makes
  // 0x00020001 into 0x00000001.
  flags = on ? flags | kGeneralFlagRelativeHyperlinkPaths : flags & ~kGeneralFlagRelativeHyperlinkPaths;
}

std::u16string THyperlinkModel::AddressOfPath(const fs::path& path) const {
  if (SuggestRelativePaths() && !m_doc.fileName.empty()) {
    std::error_code error;
    // For a document /docs/a.rtf, the path /docs/img/b.rtf becomes "img/b.rtf". With the option
    // off, a document without a file name, an error, or no relative form, as between two drives,
    // the path is returned as given.
    const fs::path relative = fs::relative(path, m_doc.fileName.parent_path(), error);
    if (!error && !relative.empty()) return relative.u16string();
  }
  return path.u16string();
}

void THyperlinkModel::ChooseFile() {
  if (!m_services.chooseFile) return;
  if (const std::optional<fs::path> file = m_services.chooseFile()) address = AddressOfPath(*file);
}

void THyperlinkModel::ChooseActiveDocumentBookmark() {
  if (!m_services.chooseBookmark) return;
  // The leading "#" marks a bookmark in this same document, and Confirm checks that it exists.
  if (const std::optional<std::u16string> name = m_services.chooseBookmark(m_doc)) address = u"#" + *name;
}

void THyperlinkModel::ChooseOtherDocumentBookmark() {
  if (!m_services.chooseDocument || !m_services.chooseBookmark) return;
  const std::optional<fs::path> path = m_services.chooseDocument(LastBookmarkDocument());
  if (!path) return;
  TDoc* source = nullptr;
  // Owns a document loaded just for this choice and has to outlive the bookmark picker, which
  // works on it through source.
  std::unique_ptr<TDoc> loaded;
  // A document that is already open is used directly, so the picker offers its bookmarks as they
  // stand in memory.
  for (TDoc* open : OpenDocuments())
    if (open->fileName == *path) source = open;
  if (source == nullptr) {
    loaded = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = *path;
    // A document that does not load is dropped without a word.
    const bool wasSuppressed = MessageBoxesSuppressed;
    MessageBoxesSuppressed = true;
    const bool ok = loaded->Load(options);
    MessageBoxesSuppressed = wasSuppressed;
    if (!ok) return;
    source = loaded.get();
  }
  RefreshFieldList(*source);
  if (GetBookmarkList(*source).empty()) {
    ShowInfo(kMsgNoBookmarks);
    return;
  }
  const std::optional<std::u16string> name = m_services.chooseBookmark(*source);
  if (!name) return;
  // Reached once a bookmark is chosen, so cancelling either picker keeps the earlier proposal.
  LastBookmarkDocument() = *path;
  address = AddressOfPath(*path) + u"#" + *name;
}

bool THyperlinkModel::ConfirmFileNameParts(std::u16string& target, std::u16string& bookmark) const {
  const size_t hash = target.find(u'#');
  // Judged on the whole text before the cut at "#", since both questions below depend on it.
  const bool webAddress = LooksLikeWebAddress(target);
  // The test sees the text after "#" as well: "my#file.doc" ends like a file name, so the user is
  // asked about bookmark "file.doc" in document "my". "report.doc#top" has the extension
  // "doc#top", which is too long to pass by length.
  if (hash != std::u16string::npos && hash > 0 && !webAddress && EndsLikeFileName(target)) {
    const std::string question = FormatTwo(kMsgFileNameWithHash, std::u16string_view(target).substr(hash + 1),
                                           std::u16string_view(target).substr(0, hash));
    if (ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  }
  if (hash != std::u16string::npos) {
    // The bookmark must be copied out before the resize cuts it off.
    bookmark = target.substr(hash + 1);
    target.resize(hash);
  }
  if (!webAddress) {
    const std::u16string hex = HexEncodedPart(target);
    if (!hex.empty() &&
        ShowMessageBoxFmtW(kMsgHexEncoded, hex, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes)
      return false;
  }
  return true;
}

bool THyperlinkModel::Confirm() {
  if (address.empty()) {
    ShowInfo(kMsgBlank);
    return false;
  }
  RefreshFieldList(m_doc);
  if (address.front() == u'#' && !BookmarkExists(m_doc, std::u16string_view(address).substr(1))) {
    const int answer = ShowOptionalMessageFmtW(OptionalMessages[kOptMsgMissingBookmark].text, address.substr(1),
                                               TMessageKind::Confirmation, kOptMsgMissingBookmark);
    // No opens the bookmark picker and still returns false, so the dialog stays open with the
    // newly picked address for another OK.
    if (answer == kResultNo) ChooseActiveDocumentBookmark();
    if (answer != kResultYes) return false;
  }
  // A bookmark address loses its "#" here: "#intro" shows as "intro".
  if (!m_displayFixed && displayText.empty()) displayText = address.front() == u'#' ? address.substr(1) : address;
  THyperlinkTarget target;
  target.address = address;
  target.screenTip = screenTip;
  // Works on the copies in target, so a refusal leaves the address the user typed unsplit.
  if (!ConfirmFileNameParts(target.address, target.bookmark)) return false;
  const std::u16string code = BuildHyperlinkField(target);
  if (m_link != nullptr) {
    // Marks the undo position first, so that the new field code and the retyped text, up to three
    // operations, are joined into one undo step below.
    const uint32_t before = m_doc.History().UndoOperationId();
    (void)PerformOperation(m_doc, TOperationKind::SetFieldCode, TFieldCodeArgs{m_link, code});
    if (!m_displayFixed) {
      const TTextRange shown = FieldRange(m_doc, *m_link);
      if (RangeText(m_doc, shown) != displayText) ReplaceShownText(shown);
    }
    JoinOperationsSince(m_doc, before, unFormatHyperlinks);
    return true;
  }
  THyperlinkArgs args;
  // The operation receives the complete field code in its address argument, not the bare address.
  args.address = code;
  // The placeholder is not handed over as text, nor is one text for several ranges.
  if (!m_displayFixed && m_doc.Selection().GetCount() <= 1) args.displayText = displayText;
  (void)PerformOperation(m_doc, TOperationKind::InsertHyperlink, args);
  return true;
}

void THyperlinkModel::Deactivate() {
  // The operation gets no link argument; OpenOnLink selected the link's range when the dialog
  // opened.
  if (m_link == nullptr) return;
  (void)PerformOperation(m_doc, TOperationKind::RemoveHyperlink);
}

void THyperlinkModel::Cancel() {
  if (m_hadSelection || !HasSelection(m_doc)) return;
  // Copied before PlaceCaret clears the selection it comes from; the caret ends up behind the
  // released text.
  const TTextPos end = m_doc.Selection().Current().end;
  PlaceCaret(m_doc, end);
}
