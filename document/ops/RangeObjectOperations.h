#pragma once
// The operation kinds that edit range objects as such: a field's code (kind 32), removing a table
// of contents with its entries (kind 38) and locking or unlocking fragments (kind 81).

#include <vector>

class TDoc;
class TField;

void InstallRangeObjectOperationMethods();

// The bookmarks a table of contents leads to: those its hyperlinks name by an address-less
// bookmark reference, and those that start where it starts, each once.
std::vector<TField*> BookmarksTiedToToc(TDoc& doc, const TField& toc);
