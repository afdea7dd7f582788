#pragma once
// Browsing by object: Previous and Next go to the previous or next object of the chosen kind
// (find match, graphic, heading, section, page, field, hyperlink, bookmark, note, repetition,
// overlong sentence, table), and the kind is chosen from the floating browse toolbar.

#include <cstdint>

class TDoc;

enum class TBrowseKind : uint8_t {
  Find = 0, Graphic = 1, Heading = 2, Section = 3, Page = 4, Field = 5, Hyperlink = 6,
  Bookmark = 7, Footnote = 8, Endnote = 9, Repetition = 10, OverlongSentence = 11, Table = 12,
};
TBrowseKind CurrentBrowseKind();

enum class TBrowseDirection : uint8_t { Backward, Forward };
void BrowseToObject(TDoc& doc, TBrowseDirection direction);

// 4225 to 4242 (doc may be null for 4227 and 4230 to 4242).
void ExecuteBrowseCommand(TDoc* doc, int32_t id);
