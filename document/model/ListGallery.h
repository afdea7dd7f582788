#pragma once
// The List Gallery compiled into the program: an RTF document ("LSTGAL") of preset lists, read
// through the document-file readers, seen as one view of lists per kind.

#include <memory>

#include "document/model/AutoList.h"

// The kind whose view holds the list: a single-level list's own kind; a nine-level list whose
// levels are all bullets is bulleted, one whose levels each show their own number alone is
// numbered (a simple-looking list with nine levels), any other is an outline list.
TListKind GalleryKindOf(const TAutoList& list);

// A copy of the kind's default list: the one at the default index of the kind ("DefBulList",
// "DefNumList", "DefOutlList") in the kind's view; an index past the view's end is set back to
// 0 first. Null when the view is empty or the gallery cannot be read.
std::unique_ptr<TAutoList> GetDefaultGalleryList(TListKind kind);
