#pragma once
// Following hyperlinks: to a bookmark of the document, to another document or out to the
// desktop; the document's history of followed links with Back and Forward; and the check for
// links to bookmarks that no longer exist.

#include <cstdint>
#include <vector>

#include "base/HandleTable.h"

class TDoc;
class TField;

// The links followed in a document, by handle, and the current one (-1 when none).
struct THyperlinkHistory {
  std::vector<THandle> entries;
  int32_t index = -1;
  bool following = false;  // replaying: the history does not record itself
};

constexpr int kOptMsgBrokenBookmarkLinks = 31;

// Follows a HYPERLINK field: its bookmark in this document, else its address (with the
// bookmark in a document that is open then).
void FollowHyperlink(TDoc& doc, TField& hyperlink);
// Records a followed link unless replaying or it is the current one; drops the forward part.
void PushHyperlinkHistory(TDoc& doc, TField& hyperlink);
// Back to where the current link was followed from; false when there is nothing to go back to.
bool HyperlinkHistoryBack(TDoc& doc);
// Follows the link after the current one again; false when there is none.
bool HyperlinkHistoryForward(TDoc& doc);
bool CanGoHyperlinkBack(TDoc& doc);
bool CanGoHyperlinkForward(TDoc& doc);

// The links outside headers and footers with no address and a bookmark that does not exist.
std::vector<TField*> FindBrokenBookmarkLinks(TDoc& doc);
// Asks (optional message 31) whether to select the broken links and selects them on Yes.
void CheckBrokenBookmarkLinks(TDoc& doc);
