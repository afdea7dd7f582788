#pragma once
// The List Gallery compiled into the program: an RTF document ("LSTGAL") of preset lists, read
// through the document-file readers.

#include <memory>

#include "document/model/AutoList.h"

// A copy of the gallery's first multilevel list whose nine levels are all bulleted (kind
// Bulleted) or all numbered (kind Numbered); null when there is none or the gallery cannot be
// read.
std::unique_ptr<TAutoList> GetDefaultGalleryList(TListKind kind);
