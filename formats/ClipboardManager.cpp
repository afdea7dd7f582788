#include "formats/ClipboardManager.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

#include "base/Memory.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Document.h"
#include "document/model/FieldCodes.h"
#include "document/model/SelectionQueries.h"
#include "document/model/DocGraphic.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/ClipboardHtml.h"
#include "platform/PngCodec.h"
#include "platform/PrivateFiles.h"
#include "platform/Utf.h"

namespace {

// Tried in this order when the wanted format yields no data.
constexpr std::array kFallbackFormats = {TClipFormat::UnicodeText, TClipFormat::Rtf, TClipFormat::Html,
                                         TClipFormat::Picture};

std::optional<TClipFormat> FormatOfMime(std::string_view mime) {
  using namespace platform;
  if (mime == kMimeUnicodeText || mime == kMimePlainText) return TClipFormat::UnicodeText;
  if (mime == kMimeRtf) return TClipFormat::Rtf;
  if (mime == kMimeHtml) return TClipFormat::Html;
  if (mime.starts_with("image/") || mime == "application/x-qt-image") return TClipFormat::Picture;
  if (mime == kMimeUriList) return TClipFormat::FileDrop;
  if (mime == kMimeDraggedLink) return TClipFormat::DraggedLink;
  if (mime == kMimeProgramWord) return TClipFormat::OwnWord;
  if (mime == kMimeLocale) return TClipFormat::Locale;
  return std::nullopt;
}

// Address lines of "text/x-moz-url" (UTF-16: address, title, address, title, ...).
size_t CountDraggedLinks(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  size_t links = 0;
  size_t line = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view value(text.data() + start, end - start);
    while (!value.empty() && (value.back() == u'\r' || value.back() == u'\0')) value.remove_suffix(1);
    if (line % 2 == 0 && !value.empty()) ++links;
    ++line;
    start = end + 1;
  }
  return links;
}

std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> CopiedPicturePng(TShape& shape) {
  TDocGraphic& graphic = shape.Graphic();
  std::vector<uint8_t> png;
  switch (graphic.Kind()) {
    case TGraphicKind::Png: png = graphic.FileBytes(); break;
    // Metafiles go as their rendering: the clipboard here has no metafile format.
    case TGraphicKind::Metafile: png = graphic.MakePngCopy(); break;
    case TGraphicKind::Jpeg:
    case TGraphicKind::Svg:
      if (const std::unique_ptr<platform::TBitmap> bitmap = graphic.CreateBitmap()) png = platform::EncodePng(*bitmap);
      break;
    case TGraphicKind::None: break;
  }
  if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
  return png;
}

std::filesystem::path ClipTemporaryFolder() { return platform::PrivateTempFolder() / "CorClip"; }

std::string_view ClipFormatMime(TClipFormat format) {
  using namespace platform;
  switch (format) {
    case TClipFormat::UnicodeText: return kMimeUnicodeText;
    case TClipFormat::Rtf: return kMimeRtf;
    case TClipFormat::Html: return kMimeHtml;
    case TClipFormat::Picture: return kMimePng;
    case TClipFormat::FileDrop: return kMimeUriList;
    case TClipFormat::DraggedLink: return kMimeDraggedLink;
    case TClipFormat::OwnWord: return kMimeProgramWord;
    case TClipFormat::Locale: return kMimeLocale;
  }
  return {};
}

TCopiedSelection DescribeSelection(TDoc& doc) {
  const TCompoundFragment& ranges = doc.Selection();
  TCopiedSelection selection;
  selection.hasText = !ranges.IsEmpty();
  selection.shapesSelected = !doc.selectedShapes.empty();
  selection.block = ranges.Shape() == TFragmentShape::Block;
  selection.severalRanges = ranges.GetCount() > 1;
  if (ranges.GetCount() == 1) {
    const TTextRange& range = ranges.GetRange(0);
    const TShape* shape = ShapeAt(doc, range.start);
    selection.singleObject = shape && range.end.paragraph == range.start.paragraph &&
                             range.end.character == range.start.character + 1;
    selection.horizontalRule = selection.singleObject && shape->IsHorizontalRule();
  }
  selection.wholeWords = selection.hasText && FragmentsAreWholeWords(doc, ranges);
  if (IsTableCellSelection(doc, ranges)) selection.tableSelectionType = static_cast<uint8_t>(GetTableSelectionType(doc));
  return selection;
}

std::vector<TClipFormat> CopyFormats(const TCopiedSelection& selection, int32_t clipFmts, bool plainOnly) {
  // A stored value leaving every format out would make copying useless: it counts as none.
  constexpr int32_t kAllLeftOut = kClipFmtsNoRtf | kClipFmtsNoHtml | kClipFmtsNoUnicodeText | kClipFmtsNoPictures;
  if ((clipFmts & kAllLeftOut) == kAllLeftOut) clipFmts = 0;
  std::vector<TClipFormat> formats;
  if (!plainOnly) {
    if (!(clipFmts & kClipFmtsNoHtml)) formats.push_back(TClipFormat::Html);
    if (!(clipFmts & kClipFmtsNoRtf)) formats.push_back(TClipFormat::Rtf);
  }
  bool picture = false;
  if (selection.singleObject) {
    picture = !selection.horizontalRule;
  } else if (selection.hasText) {
    if (!(clipFmts & kClipFmtsNoUnicodeText)) formats.push_back(TClipFormat::UnicodeText);
  } else {
    picture = selection.shapesSelected;
  }
  // Metafiles are offered as pictures through the player, so one picture format serves both.
  if (picture && !(clipFmts & kClipFmtsNoPictures)) formats.push_back(TClipFormat::Picture);
  formats.push_back(TClipFormat::OwnWord);
  return formats;
}

uint16_t QelDataWord(const TCopiedSelection& selection, const std::vector<TClipFormat>& formats) {
  uint16_t word = 0;
  if (selection.block) word |= kQelDataBlock;
  const bool offersRtf = std::ranges::find(formats, TClipFormat::Rtf) != formats.end();
  if (offersRtf && selection.tableSelectionType) {
    word |= kQelDataCells;
    word |= static_cast<uint16_t>(*selection.tableSelectionType << 8);
  }
  const bool picture = selection.singleObject || (!selection.hasText && selection.shapesSelected);
  if (selection.block || picture || selection.severalRanges || !selection.wholeWords) word |= kQelDataNotWholeWords;
  return word;
}

std::vector<uint8_t> RenderClipboardFormat(TDoc& doc, const TCopyRequest& request, TClipFormat format, uint16_t word) {
  const uint32_t language = request.language;
  TDocSavingOptions options;
  options.range = request.range;
  options.flags = sfCopy;
  switch (format) {
    case TClipFormat::OwnWord: return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    case TClipFormat::Locale:
      return {static_cast<uint8_t>(language), static_cast<uint8_t>(language >> 8), static_cast<uint8_t>(language >> 16),
              static_cast<uint8_t>(language >> 24)};
    case TClipFormat::UnicodeText:
      if (!request.hyperlinkCodes.empty()) {
        const std::string targets = platform::Utf16ToUtf8(HyperlinkTargetsText(request.hyperlinkCodes));
        return {targets.begin(), targets.end()};
      }
      // Text on this platform's clipboard is UTF-8 with line feeds, as other programs here read it.
      options.format = TDocFormat::PlainText;
      options.encoding = TTextEncoding::Utf8;
      options.lineEnds = TLineEnds::Lf;
      break;
    case TClipFormat::Rtf: options.format = TDocFormat::Rtf; break;
    case TClipFormat::Html: {
      options.format = TDocFormat::Html;
      options.flags |= sfHtml;
      // The copy's pictures replace those of the last one.
      const std::filesystem::path folder = ClipTemporaryFolder();
      platform::RemoveTreeNoFollow(folder);
      std::filesystem::create_directories(folder);
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
      break;
    }
    case TClipFormat::Picture: {
      TShape* shape = ShapeAt(doc, request.range.start);
      if (!shape && !doc.selectedShapes.empty()) shape = doc.selectedShapes.front();
      return shape ? CopiedPicturePng(*shape) : std::vector<uint8_t>();
    }
    case TClipFormat::FileDrop:
    case TClipFormat::DraggedLink: return {};
  }
  TMemory target;
  options.target = &target;
  if (!WriteDocument(doc, options).Ok()) throw std::runtime_error("The copy could not be rendered.");
  return {target.Data(), target.Data() + target.Length()};
}

uint16_t CopySelection(TDoc& doc, const TCopyRequest& request) {
  std::vector<TClipFormat> formats = CopyFormats(request.selection, request.clipFmts, request.plainOnly);
  const uint16_t word = QelDataWord(request.selection, formats);
  if (request.language != 0) formats.push_back(TClipFormat::Locale);
  std::vector<platform::TClipboardItem> items;
  for (const TClipFormat format : formats) {
    std::vector<uint8_t> bytes = RenderClipboardFormat(doc, request, format, word);
    if (!bytes.empty()) items.push_back({std::string(ClipFormatMime(format)), std::move(bytes)});
  }
  platform::ClipboardTarget().Put(items);
  return word;
}

std::u16string HyperlinkTargetsText(const std::vector<std::u16string>& hyperlinkCodes) {
  std::u16string text;
  for (const std::u16string& code : hyperlinkCodes) {
    const THyperlinkTarget target = ParseHyperlinkField(code);
    if (!text.empty()) text += u'\n';
    text += target.address;
    if (!target.bookmark.empty()) text += u"#" + target.bookmark;
  }
  return text;
}

TClipboardManager::TClipboardManager(std::filesystem::path clipFolder) : m_clipFolder(std::move(clipFolder)) {}

void TClipboardManager::AttachDataObject(const platform::TClipboardSource* dragged) { m_dragged = dragged; }

const platform::TClipboardSource& TClipboardManager::Source() const {
  return m_dragged ? *m_dragged : platform::ClipboardSource();
}

bool TClipboardManager::Open(int timeoutMs) {
  if (m_open) return true;
  if (!m_dragged && !platform::ClipboardSource().Open(timeoutMs)) return false;
  ListFormats();
  m_open = true;
  return true;
}

void TClipboardManager::Close() {
  if (!m_open) return;
  if (!m_dragged) platform::ClipboardSource().Close();
  m_open = false;
}

void TClipboardManager::ListFormats() {
  m_available.clear();
  const platform::TClipboardSource& source = Source();
  for (const std::string& mime : source.Formats()) {
    const std::optional<TClipFormat> format = FormatOfMime(mime);
    if (!format || HasFormat(*format)) continue;
    // Web addresses dropped as a list are links, not files.
    if (*format == TClipFormat::FileDrop && !source.HasFiles()) continue;
    // Only one link dragged from another program is pasted, as its text.
    if (*format == TClipFormat::DraggedLink && (!m_dragged || CountDraggedLinks(source.Data(mime)) != 1)) continue;
    m_available.push_back({*format, mime});
  }
}

bool TClipboardManager::HasFormat(TClipFormat format) const {
  return std::ranges::any_of(m_available, [format](const TListedFormat& f) { return f.format == format; });
}

std::vector<uint8_t> TClipboardManager::GetFormatData(TClipFormat format) const {
  const auto listed = std::ranges::find_if(m_available, [format](const TListedFormat& f) { return f.format == format; });
  if (listed == m_available.end()) return {};
  const platform::TClipboardSource& source = Source();
  if (format == TClipFormat::UnicodeText) return Utf16Bytes(source.Text());
  return source.Data(listed->mime);
}

std::vector<uint8_t> TClipboardManager::GetFormatDataOrFallback(TClipFormat& format) const {
  std::vector<uint8_t> data = GetFormatData(format);
  if (!data.empty()) return data;
  for (const TClipFormat fallback : kFallbackFormats) {
    data = GetFormatData(fallback);
    if (data.empty()) continue;
    format = fallback;
    return data;
  }
  return {};
}

TPasteKind TClipboardManager::GetPasteKind() const {
  if (HasFormat(TClipFormat::Rtf)) return TPasteKind::Rtf;
  if (HasFormat(TClipFormat::Html)) return TPasteKind::Html;
  bool text = false;
  for (const TListedFormat& listed : m_available) {
    switch (listed.format) {
      case TClipFormat::Picture: return TPasteKind::Picture;
      case TClipFormat::FileDrop: return TPasteKind::Files;
      case TClipFormat::DraggedLink: return TPasteKind::Text;
      case TClipFormat::UnicodeText: text = true; break;
      default: break;
    }
  }
  return text ? TPasteKind::Text : TPasteKind::Nothing;
}

std::optional<TClipFormat> TClipboardManager::FindTextFormat() const {
  for (const TListedFormat& listed : m_available) {
    if (listed.format != TClipFormat::UnicodeText && listed.format != TClipFormat::DraggedLink) continue;
    if (m_dragged || !GetFormatData(listed.format).empty()) return listed.format;
  }
  return std::nullopt;
}

TClipFormat TClipboardManager::GetPasteFormat() const {
  switch (GetPasteKind()) {
    case TPasteKind::Text: return FindTextFormat().value_or(TClipFormat::UnicodeText);
    case TPasteKind::Rtf: return TClipFormat::Rtf;
    case TPasteKind::Html: return TClipFormat::Html;
    case TPasteKind::Files: return TClipFormat::FileDrop;
    case TPasteKind::Nothing:
    case TPasteKind::Picture: break;
  }
  return TClipFormat::Picture;
}

uint32_t TClipboardManager::GetClipboardLocale() const {
  const std::vector<uint8_t> bytes = GetFormatData(TClipFormat::Locale);
  if (bytes.size() < 4) return 0;
  uint32_t language = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  if (language <= 1023) language |= 0x400;
  return language;
}

uint16_t TClipboardManager::GetOwnFormatValue() const {
  const std::vector<uint8_t> bytes = GetFormatData(TClipFormat::OwnWord);
  if (bytes.size() < 2) return 0;
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool TClipboardManager::HasClipboardChanged() {
  TClipFormat format = GetPasteFormat();
  std::vector<uint8_t> data = GetFormatDataOrFallback(format);
  if (format == TClipFormat::UnicodeText) {
    // Text ends at its first zero character.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
      if (data[i] == 0 && data[i + 1] == 0) {
        data.resize(i);
        break;
      }
    }
  }
  const bool changed = m_lastCapturedFormat != format || format == TClipFormat::FileDrop || data != m_lastCapturedData;
  m_lastCapturedFormat = format;
  m_lastCapturedData = std::move(data);
  return changed;
}

std::string TClipboardManager::ReadSourceUrl() const {
  if (!HasFormat(TClipFormat::Html)) return {};
  const std::vector<uint8_t> html = GetFormatData(TClipFormat::Html);
  return ::ReadSourceUrl(std::string_view(reinterpret_cast<const char*>(html.data()), html.size()));
}

void TClipboardManager::CleanUpAtExit(uint32_t flagsDOff) {
  platform::TClipboardTarget& target = platform::ClipboardTarget();
  bool emptied = false;
  if ((flagsDOff & kFlagsDOffClearClipboardAtExit) && target.OwnsClipboard()) {
    target.Empty();
    emptied = true;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(m_clipFolder, error))) return;
  // HTML still on the clipboard refers to the pictures in the folder.
  if (emptied || std::filesystem::is_empty(m_clipFolder, error)) platform::RemoveTreeNoFollow(m_clipFolder);
}

TClipboardManager& ClipboardManager() {
  static TClipboardManager manager(ClipTemporaryFolder());
  return manager;
}
