#include "formats/DocumentFileHandle.h"

#include "document/model/Document.h"
#include "platform/LockedFile.h"

bool OpenFileHandle(TDoc& doc, const std::filesystem::path& path) {
  CloseFileHandle(doc);
  doc.fileHandle = platform::TLockedFile::Open(path);
  return doc.fileHandle != nullptr;
}

void CloseFileHandle(TDoc& doc) { doc.fileHandle.reset(); }

bool HasFileHandle(const TDoc& doc) { return doc.fileHandle != nullptr; }
