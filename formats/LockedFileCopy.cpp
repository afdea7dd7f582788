/*
 * Gives a load its own copy of a file, retrying with a new temporary file until the copy succeeds
 * or the user cancels.
 */
#include "formats/LockedFileCopy.h"

#include "base/MessageBox.h"
#include "base/TempFiles.h"
#include "formats/ReaderFrame.h"
#include "platform/PrivateFiles.h"

namespace {
constexpr std::string_view kMsgErrorCopyingFile = "Error making a copy of file \"%s\".";
}

bool CopyLockedFile(TDocLoadContext& context) {
  const std::filesystem::path& source = context.Options.fileName;
  for (;;) {
    const std::filesystem::path copy = MakeTempFileOfKind(TTempKind::Temporary);
    if (!copy.empty() && platform::CopyIntoPrivateFile(source, copy)) {
      context.CopyPath = copy;
      context.CopyMade = true;
      return true;
    }
    // A failed attempt may leave an incomplete file, so it is removed before the user is asked.
    if (!copy.empty()) platform::RemoveTreeNoFollow(copy);
    if (ShowMessageBoxFmtW(kMsgErrorCopyingFile, source.u16string(), TMessageKind::Error, kMbRetry | kMbCancel) !=
        kResultRetry)
      return false;
  }
}
