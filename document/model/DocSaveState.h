#pragma once
// What the saving commands keep about a document between saves.

#include <cstdint>

struct TDocSaveState {
  bool isNew = false;                      // never saved under a name of its own
  bool needsSaveAs = false;                // its file must not be overwritten (opened as a copy)
  bool changedByOtherApplication = false;  // its file was changed by another program since it was read
  bool propertiesOffered = false;          // the properties dialog was shown on saving
  bool safeCopyDue = false;
  bool writingSafeCopy = false;
  int64_t lastBackupTime = 0;  // seconds since the epoch; 0 before the first backup
};
