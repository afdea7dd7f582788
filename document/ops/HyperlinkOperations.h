#pragma once
// The editing methods of bookmarks and hyperlinks: inserting bookmarks over the selection,
// making, removing and deactivating hyperlinks and showing their addresses in place of their
// text.

#include <cstdint>
#include <string_view>
#include <vector>

class TDoc;
class TField;

constexpr std::string_view kMsgNoteLastMarkInSelection =
    "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";

// Installs the methods of kinds InsertBookmark, RemoveHyperlink, DeactivateHyperlinks,
// InsertHyperlink and ShowHyperlinkAddresses.
void InstallHyperlinkOperationMethods();

// The hyperlinks overlapping the selection (or at the caret), in document order.
std::vector<TField*> SelectedHyperlinks(TDoc& doc);
