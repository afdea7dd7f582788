#pragma once
// A document saved as a copy into memory, as a save that names no format writes it,
// to see what a user's save would write.

#include <gtest/gtest.h>

#include <string>

#include "base/Memory.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"

namespace testsupport {

inline std::string SavedCopyOf(TDoc& doc) {
  TMemory buffer;
  TDocSavingOptions saving;
  saving.flags = sfCopy;
  saving.target = &buffer;
  EXPECT_TRUE(DocumentFiles().WriteToFile(doc, saving).Ok());
  return std::string(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Length()));
}

}  // namespace testsupport
