#pragma once
// Closing documents: Close All and the document bar's Close, which close nothing when one
// document refuses, and Close and Delete, which deletes the files of the closed documents.

#include <cstdint>
#include <vector>

class TDoc;

// Asks every document's close question (a kept document is skipped), then closes all but the
// kept one, the last first; false, with nothing closed, at the first refusal. With keepTarget
// the command target stays open.
bool CloseDocuments(const std::vector<TDoc*>& documents, bool keepTarget);
// After one confirmation closes the documents and moves their files to the trash; the files it
// could not delete are named in one warning.
void CloseAndDeleteDocuments(const std::vector<TDoc*>& documents);
