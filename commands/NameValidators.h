#pragma once
// The checks the name dialogs run before they close with OK: a new bookmark's name and a clip's
// new name. Each tells the user what is wrong and answers false to keep the dialog open.

#include <filesystem>
#include <string>

class TDoc;
class TField;

// The longest clip name.
constexpr size_t kMaxClipName = 128;

// "New bookmark" and "Rename bookmark": not blank, not reserved, letters, digits and underscores
// only (no leading digit); another bookmark's name (the renamed one's own passes) is taken only
// when the user agrees to delete that bookmark first.
bool ValidateBookmarkName(TDoc& doc, const std::u16string& name, const TField* renamed = nullptr);

// "Rename Clip" for the clip file: not blank, at most 128 characters, no character file names
// cannot hold, and no other file of the clip's folder with that name and the clip's extension
// (without regard to case); the clip's own name passes.
bool ValidateClipName(const std::filesystem::path& clip, const std::u16string& name);

// "Format Name" of the Format Palette: not blank, at most 255 characters, and no other item's
// name in any letter case (the item's own passes).
bool ValidateFormatName(const std::u16string& name, int item);
