/*
 * Opens, closes and tests the document's one file handle, turning a file error into false.
 */
#include "formats/DocumentFileHandle.h"

#include "document/model/Document.h"

bool OpenFileHandle(TDoc& doc, const std::filesystem::path& path) {
  CloseFileHandle(doc);
  try {
    doc.fileHandle = platform::TFileHandle::Open(path, platform::TFileAccess::ReadWrite);
  } catch (const platform::EFileError&) {
    // The earlier handle is already closed, so the document now holds none.
    return false;
  }
  return true;
}

void CloseFileHandle(TDoc& doc) { doc.fileHandle.Close(); }

bool HasFileHandle(const TDoc& doc) { return doc.fileHandle.IsOpen(); }
