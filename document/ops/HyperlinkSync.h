#pragma once
// Hyperlinks whose shown text is their address keep the two in step: an edit of the text
// changes the address the same way.

#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TField;

// The hyperlinks overlapping the range that lie inside one paragraph, are not just the range,
// and show their address (with "#" and the bookmark when they name one).
std::vector<TField*> HyperlinksShowingAddress(TDoc& doc, const TTextRange& range);
// After an edit: each of the hyperlinks still in the document whose text changed points at the
// new text (a "#" in it splits off the bookmark); a screen tip that showed the address follows.
void UpdateHyperlinkAddresses(TDoc& doc, const std::vector<TField*>& links);
