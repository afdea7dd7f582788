/*
 * Reads what a paste brings into TLoadedContent. LoadPasteContent settles plain or formatted text,
 * then ReadPasteData branches on the kind of request. Formatted sources are loaded into the work
 * document, pictures become a shape whose token goes into its text, and plain text is kept as a
 * string. content.plain must be set before ReadPasteData runs, because the automatic clipboard
 * choice looks at it; content.ok reports whether anything usable was read.
 */
#include "document/ops/PasteContent.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/ColorReduction.h"
#include "base/ContentToken.h"
#include "base/Memory.h"
#include "base/PictureFiles.h"
#include "base/StyleSheet.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocumentFiles.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/PictureShapeLoader.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/PngCodec.h"
#include "platform/Utf.h"

namespace {

constexpr int kWesternCodePage = 1252;

bool LoadDocument(TDoc& temp, TDocOpeningOptions& options, int32_t& parEnds, uint8_t& tableType) {
  // A load for a paste leaves an open last paragraph open: it joins the text at the caret.
  struct TForPaste {
    // The whole word is saved rather than the one bit, so a load nested in another paste load
    // leaves the outer one's bit set.
    uint16_t saved = OpenModeFlags;
    TForPaste() { OpenModeFlags |= kOpenForPaste; }
    ~TForPaste() { OpenModeFlags = saved; }
  } forPaste;
  if (!DocumentFiles().Load(temp, options).Ok()) return false;
  // The out values are written after a successful load, so a failed one leaves the caller's
  // defaults (0 and 255) in place.
  parEnds = options.mainTextParEnds;
  tableType = options.tableSelectionType;
  // A load that succeeds but leaves the first paragraph without content counts as nothing to
  // paste.
  return temp.ParCount() > 0 && temp.Par(0).Content().Length() > 0;
}

// The content goes into doc: its bookmarks must not take doc's names.
bool LoadFromMemory(TDoc& doc, TDoc& temp, const std::vector<uint8_t>& bytes, TDocFormat format, int32_t& parEnds,
                    uint8_t& tableType) {
  if (bytes.empty()) return false;
  TDocOpeningOptions options;
  // The options get a pointer into bytes, which outlives the load: even a temporary passed by the
  // caller lives until this function has returned.
  InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
  options.format = format;
  options.bookmarkNamesToAvoid = AllBookmarkNames(doc);
  options.pasteTarget = &doc;
  return LoadDocument(temp, options, parEnds, tableType);
}

// The shape's token goes in front of the work document's last paragraph end.
void AppendShapeToken(TDoc& temp, const TShape& shape) {
  TPar& par = temp.Par(temp.StoryLastPar(TStory::Main));
  par.Normalize();
  // The paragraph end is the last token of the content, so the shape goes one token size before
  // the end. A paragraph holding nothing else gets it at offset 0.
  const int32_t end = std::max(0, par.Content().Length() - kTokenSize);
  InsertContentToken(par.EditContent(), end, ttShape, static_cast<int32_t>(shape.Handle()));
  par.ContentChanged(1);
  par.Normalize();
}

// A clipboard picture becomes a PNG picture (a palette where it has few colours) of the
// destination.
bool LoadClipboardPicture(TDoc& doc, TLoadedContent& content, platform::TBitmap bitmap) {
  if (bitmap.IsEmpty()) return false;
  auto shape = std::make_unique<TShape>(&doc);
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  ConvertToPalettedBitmap(bitmap);
  shape->Graphic().SetKind(TGraphicKind::Png);
  // If the graphic refuses the PNG, the shape is still held by the unique_ptr and is deleted on
  // return; doc has not seen it yet.
  if (!shape->Graphic().SetFile({}, platform::EncodePng(bitmap), false)) return false;
  shape->Props().naturalWidth = PictureTwipsOfPixels(width);
  shape->Props().naturalHeight = PictureTwipsOfPixels(height);
  shape->Props().SetProp(kShapePropLockAspectRatio, 1);
  // The shape is added to the destination, although its token goes into the work document's text.
  // After release() content keeps a plain pointer and does not delete it.
  doc.AddShape(shape.get());
  content.pictureShape = shape.release();
  AppendShapeToken(*content.temp, *content.pictureShape);
  content.picture = true;
  return true;
}

// Resolves the format, then reads it. A format named in the request is used as it is, without
// asking first whether the clipboard has it.
void LoadClipboard(TDoc& doc, const platform::TClipboardSource& clip, const TPasteData& data, TLoadedContent& content) {
  uint32_t format = data.format;
  if (format == cfAuto) {
    // Richer text wins over poorer, and a picture comes last: a clipboard with both RTF and an
    // image pastes the RTF.
    if (content.plain) format = cfUnicodeText;
    else if (clip.HasRtf()) format = cfRtf;
    else if (clip.HasHtml()) format = cfHtml;
    else if (clip.HasText()) format = cfUnicodeText;
    else if (clip.HasFileContents()) format = cfFileGroupDescriptor;
    else format = cfDib;
  }
  // The resolved format is recorded before reading, so that after a failure LoadPasteContent can
  // tell whether formatted text was tried.
  content.format = format;
  switch (format) {
    case cfUnicodeText:
      content.plain = true;
      content.plainText = clip.Text();
      content.ok = !content.plainText.empty();
      return;
    case cfFileGroupDescriptor: {
      // The virtual file's text pastes as a link to itself.
      const std::vector<uint8_t> bytes = clip.FileContents();
      content.plain = true;
      // Trailing spaces and control characters are cut, so contents of nothing but line ends
      // become empty and count as a failure.
      content.plainText = platform::DecodeCodePage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kWesternCodePage);
      while (!content.plainText.empty() && content.plainText.back() <= u' ') content.plainText.pop_back();
      content.ok = !content.plainText.empty();
      return;
    }
    case cfRtf:
    case cfHtml:
      content.ok = LoadFromMemory(doc, *content.temp, format == cfRtf ? clip.Rtf() : clip.Html(),
                                  format == cfRtf ? TDocFormat::Rtf : TDocFormat::Html, content.parEnds,
                                  content.tableType);
      return;
    default:
      // Bitmap, DIB and any format without a case of its own end here; without an image ok stays
      // false.
      if (const std::optional<platform::TBitmap> image = clip.Image())
        content.ok = LoadClipboardPicture(doc, content, *image);
      return;
  }
}

// The file name decides whether the file is read as a picture or as a document. A picture that
// fails to load returns with ok still false and is not added to the recent list.
void LoadFile(TDoc& doc, const TPasteData& data, TLoadedContent& content) {
  const std::filesystem::path path(platform::Utf16ToUtf8(data.text));
  TDoc& temp = *content.temp;
  if (IsPictureFileName(path)) {
    // No document load runs on this branch to bring styles, so the Normal style is added by hand.
    temp.Styles().AddNormalStyle();
    // Unlike a clipboard picture, this shape is created in the work document.
    TShape* shape = LoadPictureShape(temp, path, kDetectPictureKind, 0);
    if (!shape) return;
    AppendShapeToken(temp, *shape);
    content.pictureShape = shape;
    content.format = cfDib;
    content.picture = content.ok = true;
    PasteHooks().addToInsertedPictures(path);
    return;
  }
  TDocOpeningOptions options;
  options.source = TDocSource::File;
  options.fileName = path;
  // Codes from 0 to PlainText are taken literally; anything outside, such as -1, turns to
  // detection.
  options.format = data.value >= 0 && data.value <= static_cast<int32_t>(TDocFormat::PlainText)
                       ? static_cast<TDocFormat>(data.value)
                       : TDocFormat::Detect;
  options.bookmarkNamesToAvoid = AllBookmarkNames(doc);
  {
    // The braces end the flag's scope right after the load, before the recent list hook is called.
    const TEditFlagsScope loading(kEditFlagLoadingInsertedFile, 0);
    content.ok = LoadDocument(temp, options, content.parEnds, content.tableType);
  }
  // An insertion the program prepared itself is no file the user chose.
  if (content.ok && (ProgramEditFlags & kEditFlagPreparedInsertion) == 0) PasteHooks().addToInsertedFiles(path);
  // With detection the format is known only after the load, so the work document is asked and not
  // the options.
  content.plain = temp.fileFormat == TDocFormat::PlainText;
  content.format = content.plain ? cfUnicodeText : cfRtf;
}

// The work document's main text as plain text, paragraphs ending in CR LF but the last.
std::u16string MainPlainText(TDoc& temp) {
  std::u16string text;
  const int32_t last = temp.StoryLastPar(TStory::Main);
  // Counting starts at paragraph 0, which relies on the main text being the first story.
  for (int32_t i = 0; i <= last; ++i) {
    std::u16string par;
    // Control characters at the end, the paragraph mark among them, are dropped, but a tab stays
    // because it may stand for an empty last value. Two paragraphs A and B give "A\r\nB".
    temp.Par(i).BuildText(par);
    while (!par.empty() && par.back() < 0x20 && par.back() != u'\t') par.pop_back();
    text += par;
    if (i < last) text += u"\r\n";
  }
  return text;
}

}  // namespace

// A clipboard request without a clipboard, or an RTF request without a payload, does nothing and
// leaves ok false.
void ReadPasteData(TDoc& doc, const platform::TClipboardSource* clip, const TPasteData& data, TLoadedContent& content) {
  switch (data.kind) {
    case TPasteKind::Clipboard:
      if (clip) LoadClipboard(doc, *clip, data, content);
      break;
    case TPasteKind::RtfBuffer:
      content.format = cfRtf;
      if (data.payload)
        content.ok = LoadFromMemory(doc, *content.temp,
                                    std::vector<uint8_t>(data.payload->Data(), data.payload->Data() + data.payload->Length()),
                                    TDocFormat::Rtf, content.parEnds, content.tableType);
      break;
    case TPasteKind::File:
      LoadFile(doc, data, content);
      break;
    case TPasteKind::Symbol:
      content.plain = true;
      platform::AppendUtf16(content.plainText, data.symbolCode);
      // The code is tested rather than the string, since the append has already run for code 0 as
      // well.
      content.ok = data.symbolCode != 0;
      break;
  }
}

bool LoadPasteContent(TDoc& doc, const platform::TClipboardSource* clip, TPasteData& request,
                      TLoadedContent& content) {
  const uint32_t format = request.format;
  if (clip) {
    // The plain text command counts only when some text is there; with just an image on the
    // clipboard plain stays false and the picture is pasted.
    content.plain = (request.command == kCmdPasteAsEnvironment && (clip->HasText() || clip->HasRtf() || clip->HasHtml())) ||
                    format == cfUnicodeText || (format == cfAuto && PreferPlainTextPaste);
    if (!clip->HasText() && !clip->HasRtf() && !clip->HasHtml() && !clip->HasImage() && !clip->HasFileContents()) return false;
  }
  ReadPasteData(doc, clip, request, content);
  // Only an automatic choice is retried. A caller that named RTF or HTML gets the failure.
  if (!content.ok && clip && format == cfAuto && (content.format == cfRtf || content.format == cfHtml)) {
    // Formatted text that cannot be read still pastes as its plain text.
    content = TLoadedContent();
    // The new TLoadedContent discards the partly filled work document along with the plain flag,
    // so the flag is set again.
    content.plain = true;
    request.format = cfUnicodeText;
    ReadPasteData(doc, clip, request, content);
  }
  if (!content.ok) return false;
  if (content.pictureShape && content.parEnds == 0) {
    // A single picture is fitted into the space at the caret.
    int32_t width = 0;
    int32_t height = 0;
    GetAvailableSpaceAtCaret(doc, width, height);
    content.pictureShape->ShrinkToFit(width, height, true);
  }
  // The other plain sources have filled plainText already; a text file was loaded into the work
  // document and is turned back into a string here.
  if (content.plain && request.kind == TPasteKind::File) content.plainText = MainPlainText(*content.temp);
  return true;
}
