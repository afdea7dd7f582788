/*
 * Checks names typed into dialogs and tells the user why one is refused. The bookmark and clip
 * checks run from the cheapest test to the lookup of existing names, and the first failure shows
 * its message and ends the check. A true result lets the name through; nothing is renamed or
 * deleted here.
 */
#include "commands/NameValidators.h"

#include <algorithm>
#include <system_error>

#include "base/Files.h"
#include "base/MessageBox.h"
#include "document/model/Bookmarks.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/ops/FormatPalette.h"
#include "platform/CaseMapping.h"

namespace {

constexpr const char* kMsgBlank = "This value cannot be blank.";
constexpr const char* kMsgReservedBookmark = "\"%s\" is a reserved bookmark name. Please choose another name.";
constexpr const char* kMsgBookmarkCharacters =
    "A bookmark name can contain only letters, digits, and underscores, and cannot begin with a digit.";
// "%0:s" takes the first argument again, so the one name passed fills both places.
constexpr const char* kMsgBookmarkExists =
    "Bookmark \"%s\" already exists.\rWould you like to delete the existing bookmark \"%0:s\" first?";
constexpr const char* kMsgClipNameTooLong = "The clip name is too long.";
constexpr const char* kMsgClipNameCharacter = "The clip name contains invalid character: \"%s\"";
constexpr const char* kMsgClipExists =
    "A clip with same name (\"%s\") is already present in the current clip folder. Please choose a different name.";
constexpr std::u16string_view kReservedBookmarkName = u"_PictureBullets";
constexpr int kUserLocale = 0;

// Compares unit by unit after lower-casing, and only for equal lengths, so "ß" does not match
// "SS".
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::ranges::equal(a, b, [](char16_t x, char16_t y) {
           return platform::LowerCaseUnit(x, kUserLocale) == platform::LowerCaseUnit(y, kUserLocale);
         });
}

}  // namespace

bool ValidateBookmarkName(TDoc& doc, const std::u16string& name, const TField* renamed) {
  if (name.empty()) {
    ShowInfo(kMsgBlank);
    return false;
  }
  if (EqualIgnoringCase(name, kReservedBookmarkName)) {
    ShowInfoFmtW(kMsgReservedBookmark, name);
    return false;
  }
  std::u16string sanitized = name;
  // The replacement runs on a copy and serves only as a test: a true result means that something
  // had to be replaced. The name is refused, not silently corrected.
  if (ReplaceBadBookmarkChars(sanitized)) {
    ShowInfo(kMsgBookmarkCharacters);
    return false;
  }
  (void)GetBookmarkList(doc);
  TField* existing = FindBookmark(doc, name);
  // A renamed bookmark is recognised by its field pointer, so keeping its own name raises no
  // question. For a new bookmark renamed is null, and whatever is found counts as another one.
  if (!existing || existing == renamed) return true;
  return ShowMessageBoxFmtW(kMsgBookmarkExists, existing->text, TMessageKind::Confirmation, kMbYes | kMbNo) ==
         kResultYes;
}

bool ValidateClipName(const std::filesystem::path& clip, const std::u16string& name) {
  if (name.empty()) {
    ShowInfo(kMsgBlank);
    return false;
  }
  // The length is counted in UTF-16 units: 128 pass, 129 are refused.
  if (name.size() > kMaxClipName) {
    ShowInfo(kMsgClipNameTooLong);
    return false;
  }
  if (const auto bad = std::ranges::find_if(name, IsInvalidFileNameChar); bad != name.end()) {
    ShowInfoFmtW(kMsgClipNameCharacter, std::u16string(1, *bad));
    return false;
  }
  // Files are compared with their extension: renaming "Greeting.rtf" to "Reply" looks for
  // "Reply.rtf", so a "Reply.txt" in the folder does not clash.
  const std::u16string fileName = name + clip.extension().u16string();
  std::error_code error;
  // If the folder cannot be opened, the error_code overload gives an end iterator instead of
  // throwing; the loop then does not run and the name passes.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(clip.parent_path(), error)) {
    const std::filesystem::path& other = entry.path();
    // The clip's own file is skipped first, so a change of letter case alone is accepted.
    if (other.filename() == clip.filename() || !EqualIgnoringCase(other.filename().u16string(), fileName)) continue;
    ShowInfoFmtW(kMsgClipExists, name);
    return false;
  }
  return true;
}

bool ValidateFormatName(const std::u16string& name, int item) {
  // An empty optional means the name is accepted; otherwise it holds the text to show.
  const std::optional<std::string> refusal = FormatPalette().NameRefusal(name, item);
  if (refusal) ShowInfo(*refusal);
  return !refusal;
}
