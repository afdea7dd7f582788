/*
 * Lets the user save a document as a web page with its own title, keywords, author and background.
 * SaveAsWebPage asks for the path, takes a snapshot, runs the dialog loop and writes through
 * SaveWebPage; the snapshot's destructor undoes the edits unless Keep was called. The options are
 * shared state that the dialog changes at once, while the three texts stay in the dialog object
 * until Validate copies them into the document. The browser preview goes through the same
 * validation and write, into a temporary folder whose path a static remembers.
 */
#include "formats/html/SaveAsWebDialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

#include "base/Colors.h"
#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "base/PictureOptions.h"
#include "base/TempFiles.h"
#include "document/model/DocNames.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "formats/html/WebPageExport.h"
#include "platform/BmpCodec.h"
#include "platform/DesktopLauncher.h"
#include "platform/FileIo.h"
#include "platform/GifCodec.h"
#include "platform/HookSlot.h"
#include "platform/JpegCodec.h"
#include "platform/OpenFileDialog.h"
#include "platform/PainterCanvas.h"
#include "platform/PngCodec.h"
#include "platform/PrivateFiles.h"
#include "platform/SaveFileDialog.h"
#include "platform/SystemColors.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPreviewPageTwips = 12240;  // the width of a letter page
constexpr int kPreviewLines = 6;
constexpr int kPreviewMargin = 5;

// A function-local static is built on first use, so the slot is ready whatever the order in which
// files are initialised.
TRequiredHookFor<TSaveAsWebWindow>& Window() {
  static TRequiredHookFor<TSaveAsWebWindow> window{"TSaveAsWebWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(Window);

// Empty while there is no preview folder: PreviewInBrowser sets it and RemoveWebPreviewFolder
// empties it again.
fs::path &PreviewFolder() {
  static fs::path folder;
  return folder;
}

// Offers the file's bytes to four decoders in turn, so the extension plays no part. An empty path,
// an unreadable file and data that no decoder accepts give nullopt, and the preview then shows the
// plain colour.
std::optional<platform::TBitmap> LoadBackground(const fs::path &picture) {
  std::error_code error;
  if (picture.empty() || !fs::is_regular_file(picture, error)) return std::nullopt;
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(picture);
  } catch (const std::exception &) {
    return std::nullopt;
  }
  const platform::TDecodeLimits limits = PictureDecodeLimits();
  platform::TBitmap bitmap;
  for (auto decode : {platform::DecodePng, platform::DecodeJpeg, platform::DecodeGif, platform::DecodeBmp}) {
    if (decode(bytes, limits, bitmap) == platform::TDecodeStatus::Ok) return bitmap;
  }
  return std::nullopt;
}

// Keeps empty pieces, so "A\n\nB" gives "A", "" and "B", and the author stays third when there are
// no keywords. Even empty text gives one element, which is why the caller may read lines[0]
// unchecked.
std::vector<std::u16string> Lines(std::string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(platform::Utf8ToUtf16(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

TSaveAsWebDialog::TSaveAsWebDialog(TDoc &doc, fs::path pagePath) : m_doc(doc), m_pagePath(std::move(pagePath)) {
  // Web info that is set wins as a whole: its empty fields are not filled up from the properties.
  if (doc.webInfo.IsSet()) {
    title = doc.webInfo.title;
    keywords = doc.webInfo.keywords;
    author = doc.webInfo.author;
    return;
  }
  title = DocumentTitle(doc, {});
  keywords = doc.properties.keywords;
  author = doc.properties.author;
}

std::u16string TSaveAsWebDialog::PictureText() const {
  const fs::path &picture = SaveAsWebOptions().backgroundImage;
  return picture.empty() ? platform::Utf8ToUtf16(kNoBackgroundText) : picture.u16string();
}

bool TSaveAsWebDialog::BrowsePicture() {
  platform::TOpenFileRequest request;
  request.title = "Open Picture";
  request.start = SaveAsWebOptions().backgroundImage;
  request.types = {{"All Files (*.*)", "*"}};
  request.subject = platform::TFileDialogSubject::Pictures;
  const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
  if (!choice) return false;
  // Goes straight into the shared options; after a Cancel the old picture comes back through
  // TSaveAsWebRestore.
  SetBackgroundPicture(choice->paths.front());
  return true;
}

platform::TBitmap TSaveAsWebDialog::DrawPreview(int width, int height) const {
  platform::TBitmap preview;
  if (!preview.SetSize(std::max(1, width), std::max(1, height), platform::TPixelFormat::Bits24)) return preview;
  const uint32_t window = platform::SystemColor(platform::TSystemColor::Window);
  // The marker for "no colour" must not reach Fill or the contrast choice below, so the window
  // colour stands in for it.
  const uint32_t background = BackgroundColor() == kNoBackgroundColor ? window : BackgroundColor();
  preview.Fill(background);
  platform::TPainterCanvas canvas(preview);
  const std::optional<platform::TBitmap> picture = LoadBackground(SaveAsWebOptions().backgroundImage);
  if (picture) {
    // Tiled at the size it has on a page of the document's width.
    const double scale = static_cast<double>(width) / std::max(1, m_doc.View().TwipsToPixelsX(kPreviewPageTwips));
    // With a preview 204 pixels wide and a page of 816, the scale is 0.25 and a picture 100 pixels
    // wide gives tiles of 25. The minimum of 2 keeps the loops advancing: a tile size of 0 would
    // make them endless.
    const int tileWidth = std::max(2, static_cast<int>(std::lround(picture->Width() * scale)));
    const int tileHeight = std::max(2, static_cast<int>(std::lround(picture->Height() * scale)));
    for (int y = 0; y < height; y += tileHeight) {
      for (int x = 0; x < width; x += tileWidth) {
        canvas.DrawBitmap({x, y, x + tileWidth, y + tileHeight}, *picture, platform::TStretchMode::Smooth);
      }
    }
  }
  const uint32_t windowText = platform::SystemColor(platform::TSystemColor::WindowText);
  platform::TCanvasFont font;
  // A picture has no single colour to contrast with, so the window text colour is then used as it
  // is.
  font.color = picture ? windowText : PickContrastingColor(windowText, background);
  canvas.SetFont(font);
  const std::u16string word = u"Preview";
  const platform::TTextExtent extent = canvas.TextExtent(word);
  for (int line = 0; line < kPreviewLines; ++line) {
    const int shift = line % 2 == 1 ? kPreviewMargin : 0;
    canvas.TextOut((width - extent.width) / 2 + shift, kPreviewMargin + line * extent.height, word);
  }
  canvas.FrameRect({0, 0, width, height}, font.color);
  return preview;
}

bool TSaveAsWebDialog::Validate() {
  const fs::path &picture = SaveAsWebOptions().backgroundImage;
  std::error_code error;
  // Checked before the assignment below, so a missing picture leaves the document's web info
  // untouched.
  if (!picture.empty() && !fs::is_regular_file(picture, error)) {
    ShowErrorFmtW(kMsgCannotOpenFile, picture.u16string());
    return false;
  }
  m_doc.webInfo = {title, keywords, author};
  return true;
}

TSaveResult TSaveAsWebDialog::WritePage(const fs::path &path) {
  const TSaveAsWebOptions &options = SaveAsWebOptions();
  // The braces fill TWebPageOptions by position, so their order must follow the struct's fields.
  return SaveWebPage(m_doc, path,
                     {options.separateFolder, static_cast<uint32_t>(options.backgroundColor), options.backgroundImage});
}

bool TSaveAsWebDialog::PreviewInBrowser() {
  // This also copies the dialog's texts into the document; if the dialog is cancelled later,
  // TSaveAsWebRestore takes them back.
  if (!Validate()) return false;
  // Must come before the static path is overwritten, or the previous folder could no longer be
  // found for removal.
  RemoveWebPreviewFolder();
  PreviewFolder() = CreateTempSubfolder();
  // Keeping the page's own file name gives the preview the same "_files" folder name as the real
  // save.
  const fs::path page = PreviewFolder() / m_pagePath.filename();
  if (WritePage(page) != TSaveResult::Saved) return false;
  return platform::DesktopLauncher().Open(page.string()) == platform::TLaunchResult::Started;
}

void RemoveWebPreviewFolder() {
  if (PreviewFolder().empty()) return;
  platform::RemoveTreeNoFollow(PreviewFolder());
  PreviewFolder().clear();
}

// Copies both states at construction, so it has to be made before the dialog can change either.
TSaveAsWebRestore::TSaveAsWebRestore(TDoc &doc) : m_doc(doc), m_options(SaveAsWebOptions()), m_webInfo(doc.webInfo) {}

TSaveAsWebRestore::~TSaveAsWebRestore() {
  if (m_keep) return;
  SaveAsWebOptions() = m_options;
  m_doc.webInfo = m_webInfo;
}

// Repeats until the answer is not Save or Validate succeeds. An empty answer value leaves the
// dialog's texts alone, so a window may also edit the dialog object directly.
bool ShowSaveAsWebDialog(TSaveAsWebDialog &dialog) {
  for (;;) {
    platform::TPrompt prompt;
    prompt.kind = platform::TPromptKind::Dialog;
    prompt.caption = kSaveAsWebCaption;
    prompt.choices = {"Save", "Cancel"};
    prompt.value = platform::Utf16ToUtf8(dialog.title) + "\n" + platform::Utf16ToUtf8(dialog.keywords) + "\n" +
                   platform::Utf16ToUtf8(dialog.author);
    const platform::TPromptAnswer answer = platform::AskUser(prompt, [&dialog] {
      if (Window()) return Window()(dialog);
      platform::TPromptAnswer save;
      save.choice = 0;
      return save;
    });
    if (answer.choice != 0) return false;
    // Three cleared texts still arrive as "\n\n", which is not empty, so clearing them works. A
    // line that is absent clears its field.
    if (!answer.value.empty()) {
      const std::vector<std::u16string> lines = Lines(answer.value);
      dialog.title = lines[0];
      dialog.keywords = lines.size() > 1 ? lines[1] : std::u16string();
      dialog.author = lines.size() > 2 ? lines[2] : std::u16string();
    }
    // A missing background picture keeps the dialog open.
    if (dialog.Validate()) return true;
  }
}

void SetSaveAsWebWindow(TSaveAsWebWindow window) { Window() = std::move(window); }

TSaveResult SaveAsWebPage(TDoc &doc) {
  platform::TSaveFileRequest request;
  request.title = "Save Document As Web Page...";
  // Works on a copy, so the document keeps its name: "report.rtf" is proposed as "report.htm".
  fs::path proposed = doc.fileName.empty() ? MakeNewDocName(doc) : doc.fileName;
  request.proposed = proposed.replace_extension(".htm");
  request.types = {{"Web Page", ".htm"}};
  const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
  if (!choice) return TSaveResult::Cancelled;

  TSaveAsWebRestore restore(doc);
  TSaveAsWebDialog dialog(doc, choice->path);
  if (!ShowSaveAsWebDialog(dialog)) return TSaveResult::Cancelled;
  // Comes before the write, so the chosen options and web info stay even when writing the page
  // fails.
  restore.Keep();
  return dialog.WritePage(choice->path);
}
