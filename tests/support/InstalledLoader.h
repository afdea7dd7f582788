#pragma once
// The program's document loader installed for as long as this lives, with no document files
// registered; the files registered before are put back afterwards.

#include "document/model/DocumentFiles.h"
#include "formats/DocumentLoader.h"

namespace testsupport {

class TInstalledLoader {
 public:
  TInstalledLoader() : m_previous(SetDocumentFiles(nullptr)) { InstallDocumentLoader(); }
  ~TInstalledLoader() { SetDocumentFiles(m_previous); }
  TInstalledLoader(const TInstalledLoader&) = delete;
  TInstalledLoader& operator=(const TInstalledLoader&) = delete;

 private:
  TDocumentFiles* m_previous;
};

}  // namespace testsupport
