#pragma once
// The load phase of a paste: what the clipboard, an RTF buffer, a file or a symbol brings is
// read into a windowless work document (or kept as plain text) before anything is decided.

#include <cstdint>
#include <memory>
#include <string>

#include "document/model/Document.h"
#include "document/ops/Paste.h"

class TShape;
namespace platform {
class TClipboardSource;
}

// What a load attempt brought.
struct TLoadedContent {
  std::unique_ptr<TDoc> temp = CreateWindowlessDocument();
  bool ok = false;
  bool picture = false;
  TShape* pictureShape = nullptr;
  bool plain = false;
  std::u16string plainText;
  int32_t parEnds = 0;
  uint8_t tableType = 255;  // how the copied table was selected; 255 none
  uint32_t format = cfAuto;
  bool onlyFloatingShapes = false;
};

// Reads the request's data into content as it is (content.plain asks for plain text); clip is
// the open clipboard of a clipboard request.
void ReadPasteData(TDoc& doc, const platform::TClipboardSource* clip, const TPasteData& request,
                   TLoadedContent& content);
// The whole load phase: chooses plain or formatted text, falls back to the plain text of
// formatted text that cannot be read (request.format then says so), fits a lone picture into
// the space at the caret. False when there is nothing to paste.
[[nodiscard]] bool LoadPasteContent(TDoc& doc, const platform::TClipboardSource* clip, TPasteData& request,
                                    TLoadedContent& content);
