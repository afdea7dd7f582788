/*
 * Moves a document to and from RTF held in memory: both directions go through DocumentFiles(), and
 * the writing side then joins the lines of the result into one.
 */
#include "document/model/RtfSettingsText.h"

#include "base/Memory.h"
#include "document/model/DocumentFiles.h"

bool LoadRtfFromMemory(TDoc& doc, std::string_view rtf) {
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
  options.format = TDocFormat::Rtf;
  return DocumentFiles().Load(doc, options).Ok();
}

std::string WriteRtfSettingsText(TDoc& doc) {
  TMemory written;
  TDocSavingOptions saving;
  saving.flags = sfCopy | sfNoInfo;
  saving.format = TDocFormat::Rtf;
  saving.target = &written;
  if (!DocumentFiles().WriteToFile(doc, saving).Ok()) return {};
  const std::string_view rtf(reinterpret_cast<const char*>(written.Data()), static_cast<size_t>(written.Length()));
  std::string text;
  text.reserve(rtf.size());
  for (size_t i = 0; i < rtf.size(); ++i) {
    const bool lineEnd = rtf[i] == '\r' || rtf[i] == '\n';
    if (rtf[i] == '\\' && i + 1 < rtf.size() && (rtf[i + 1] == '\r' || rtf[i + 1] == '\n')) {
      // Dropping the line break alone would join the backslash to what follows.
      text += "\\par ";
      ++i;
      // "\r\n" counts as one break, so a backslash, "\r\n" and "x" come out as "\par x".
      if (rtf[i] == '\r' && i + 1 < rtf.size() && rtf[i + 1] == '\n') ++i;
    } else if (!lineEnd) {
      text += rtf[i];
    }
  }
  return text;
}
