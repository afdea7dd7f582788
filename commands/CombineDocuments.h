#pragma once
// Combine Into One Document of the document bar: the documents' texts, without their headers
// and footers, one after another in a new document, where the links from one of them into
// another now lead.

#include <vector>

class TDoc;

// Makes the new document (it becomes the active one) with no undo history; nothing when it
// cannot be made.
void CombineSelectedDocuments(const std::vector<TDoc*>& documents);
