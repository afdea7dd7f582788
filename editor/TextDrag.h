#pragma once
// Selected text dragged with the mouse: inside its window a drop caret follows the pointer and the
// release moves or copies the text in one operation; out of the window the text goes on as a
// system drag that any program may take. A move into another of the program's documents links the
// two operations, so that undoing one undoes both.

#include <vector>

#include "platform/ui/SystemDrag.h"

class TDoc;

// The formats a text drag offers: RTF, then a PNG for a single selected picture, else plain text.
std::vector<platform::ui::TDragOffer> TextDragOffers(TDoc& doc);

// The drop target of a system drag publishes the operation its drop committed in its document.
void PublishDropOperation(TDoc& target);
// After a move out of the source: links the source's last operation (the deletion) with the
// published drop operation. The link lasts while both operations do: each forgets the other as
// it goes, with its history entry or its document. False when nothing was published, its document
// closed or its operation is gone.
bool LinkWithDropOperation(TDoc& source);
