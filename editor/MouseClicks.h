#pragma once
// What the mouse clicks of the document window share with its moves and drags: the program's
// mouse mode, the line a click selects, the links a click follows.

#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;
class TField;
struct TDocHitInfo;

// The program-wide mouse mode: 0 normal, 1 Easy Hand, 2 Format Brush, 3 Magnifying Glass,
// 4 Highlight, 5 Font color, 6 Format Picker.
uint8_t CurrentMouseMode();
// Format Brush, Highlight and Font color: a mouse selection is formatted at the release.
bool ModeFormatsSelections(uint8_t mode);

// The whole line of the position (its line index set); the paragraph when it is not laid out.
TTextRange LineRangeAt(TDoc& doc, const TTextPos& pos);
// The HYPERLINK field, or the PAGEREF or NOTEREF with \h, under the point; null none.
TField* FollowableLinkAt(const TDocHitInfo& hit);
// Follows the link: a HYPERLINK to its target, a PAGEREF to its bookmark, a NOTEREF to its note.
void FollowLink(TDoc& doc, TField& link);
