/*
 * Moves content between documents and the system clipboard. For a copy, the description of the
 * selection decides which formats are offered and which flag word goes with them; each format is
 * then rendered to bytes and all are put on the clipboard together. For a paste, TClipboardManager
 * lists the known formats of its source when opened, and its queries work on that list until the
 * next opening. The source is the clipboard or, during a drop, the attached dragged object, which
 * has to be attached before Open.
 */
#include "formats/ClipboardManager.h"

#include <algorithm>
#include <array>
#include <stdexcept>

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
#include "platform/Utf.h"

namespace {

// Tried in this order when the wanted format yields no data.
constexpr std::array kFallbackFormats = {TClipboardFormat::UnicodeText, TClipboardFormat::Rtf, TClipboardFormat::Html,
                                         TClipboardFormat::Picture};

// Several MIME types can lead to one format; ListFormats then keeps the first one the source
// names.
std::optional<TClipboardFormat> FormatOfMime(std::string_view mime) {
  using namespace platform;
  if (mime == kMimeUnicodeText || mime == kMimePlainText) return TClipboardFormat::UnicodeText;
  if (mime == kMimeRtf) return TClipboardFormat::Rtf;
  if (mime == kMimeHtml) return TClipboardFormat::Html;
  if (mime.starts_with("image/") || mime == "application/x-qt-image") return TClipboardFormat::Picture;
  if (mime == kMimeUriList) return TClipboardFormat::FileDrop;
  if (mime == kMimeDraggedLink) return TClipboardFormat::DraggedLink;
  if (mime == kMimeProgramWord) return TClipboardFormat::OwnWord;
  if (mime == kMimeLocale) return TClipboardFormat::Locale;
  return std::nullopt;
}

// Address lines of "text/x-moz-url" (UTF-16: address, title, address, title, ...).
size_t CountDraggedLinks(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  size_t links = 0;
  size_t line = 0;
  size_t start = 0;
  // The comparison includes text.size(), so empty text and the part after a final line feed are
  // still looked at as an empty line. The next start lies past the end and finishes the loop.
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

// Writes the low byte first whatever the machine's byte order, as the readers of these bytes
// expect: U+00E9 becomes E9 00.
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

// PNG files go out with their own bytes, while JPEG and SVG are drawn and encoded anew. The result
// is empty when there is no graphic or no bitmap could be made, and CopySelection then offers no
// picture.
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
  // Done last, because the bytes above are taken from the loaded graphic.
  if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
  return png;
}

// The type under which a copy is offered. It is narrower than FormatOfMime, which accepts every
// image type while copies go out as PNG.
std::string_view ClipFormatMime(TClipboardFormat format) {
  using namespace platform;
  switch (format) {
    case TClipboardFormat::UnicodeText: return kMimeUnicodeText;
    case TClipboardFormat::Rtf: return kMimeRtf;
    case TClipboardFormat::Html: return kMimeHtml;
    case TClipboardFormat::Picture: return kMimePng;
    case TClipboardFormat::FileDrop: return kMimeUriList;
    case TClipboardFormat::DraggedLink: return kMimeDraggedLink;
    case TClipboardFormat::OwnWord: return kMimeProgramWord;
    case TClipboardFormat::Locale: return kMimeLocale;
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
    // A single object is a range of exactly one character that holds a shape, for example from
    // character 4 to 5 of one paragraph. The test of shape comes first and also guards the call
    // below.
    selection.singleObject = shape && range.end.paragraph == range.start.paragraph &&
                             range.end.character == range.start.character + 1;
    selection.horizontalRule = selection.singleObject && shape->IsHorizontalRule();
  }
  selection.wholeWords = selection.hasText && FragmentsAreWholeWords(doc, ranges);
  // Left unset for anything but cells. QelDataWord tests whether a value is present, so a type of
  // 0 still counts as a cell selection.
  if (IsTableCellSelection(doc, ranges)) selection.tableSelectionType = static_cast<uint8_t>(GetTableSelectionType(doc));
  return selection;
}

// The formats are listed in the order in which they are put on the clipboard, with HTML and RTF
// ahead of text and pictures.
std::vector<TClipboardFormat> CopyFormats(const TCopiedSelection& selection, int32_t clipFmts, bool plainOnly) {
  // A stored value leaving every format out would make copying useless: it counts as none.
  constexpr int32_t kAllLeftOut = kClipFmtsNoRtf | kClipFmtsNoHtml | kClipFmtsNoUnicodeText | kClipFmtsNoPictures;
  if ((clipFmts & kAllLeftOut) == kAllLeftOut) clipFmts = 0;
  std::vector<TClipboardFormat> formats;
  if (!plainOnly) {
    if (!(clipFmts & kClipFmtsNoHtml)) formats.push_back(TClipboardFormat::Html);
    if (!(clipFmts & kClipFmtsNoRtf)) formats.push_back(TClipboardFormat::Rtf);
  }
  bool picture = false;
  // A lone object gets no text format. A horizontal rule gets no picture either, so only HTML, RTF
  // and the program's word can carry it.
  if (selection.singleObject) {
    picture = !selection.horizontalRule;
  } else if (selection.hasText) {
    if (!(clipFmts & kClipFmtsNoUnicodeText)) formats.push_back(TClipboardFormat::UnicodeText);
  } else {
    picture = selection.shapesSelected;
  }
  // Metafiles are offered as pictures through the player, so one picture format serves both.
  if (picture && !(clipFmts & kClipFmtsNoPictures)) formats.push_back(TClipboardFormat::Picture);
  // Added in every case, even for a plain copy. It always renders to two bytes, so the list given
  // to the clipboard is never empty.
  formats.push_back(TClipboardFormat::OwnWord);
  return formats;
}

uint16_t QelDataWord(const TCopiedSelection& selection, const std::vector<TClipboardFormat>& formats) {
  uint16_t word = 0;
  if (selection.block) word |= kQelDataBlock;
  const bool offersRtf = std::ranges::find(formats, TClipboardFormat::Rtf) != formats.end();
  // Cells are marked only when RTF is offered as well, so a plain copy of cells carries no cell
  // marks. The type goes into the high byte: type 2 adds 0x0200 to the flags.
  if (offersRtf && selection.tableSelectionType) {
    word |= kQelDataCells;
    word |= static_cast<uint16_t>(*selection.tableSelectionType << 8);
  }
  const bool picture = selection.singleObject || (!selection.hasText && selection.shapesSelected);
  // Whole words are claimed only for one ordinary range of text. Two ranges of whole words, a
  // block or a picture all set this flag.
  if (selection.block || picture || selection.severalRanges || !selection.wholeWords) word |= kQelDataNotWholeWords;
  return word;
}

// Small formats return their bytes directly; text, RTF and HTML only fill in the options and share
// the document writer at the end. A writer that fails raises an exception, while an empty result
// means there is nothing to offer.
std::vector<uint8_t> RenderClipboardFormat(TDoc& doc, const TCopyRequest& request, TClipboardFormat format, uint16_t word) {
  const uint32_t language = request.language;
  TDocSavingOptions options;
  options.range = request.range;
  options.flags = sfCopy;
  switch (format) {
    case TClipboardFormat::OwnWord: return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
    case TClipboardFormat::Locale:
      return {static_cast<uint8_t>(language), static_cast<uint8_t>(language >> 8), static_cast<uint8_t>(language >> 16),
              static_cast<uint8_t>(language >> 24)};
    case TClipboardFormat::UnicodeText:
      // Given hyperlink codes replace the text of the range by their targets.
      if (!request.hyperlinkCodes.empty()) {
        const std::string targets = platform::Utf16ToUtf8(HyperlinkTargetsText(request.hyperlinkCodes));
        return {targets.begin(), targets.end()};
      }
      // Text on this platform's clipboard is UTF-8 with line feeds, as other programs here read it.
      options.format = TDocFormat::PlainText;
      options.encoding = TTextEncoding::Utf8;
      options.lineEnds = TLineEnds::Lf;
      break;
    case TClipboardFormat::Rtf: options.format = TDocFormat::Rtf; break;
    case TClipboardFormat::Html:
      options.format = TDocFormat::Html;
      options.flags |= sfHtml;
      break;
    case TClipboardFormat::Picture: {
      TShape* shape = ShapeAt(doc, request.range.start);
      // Without a shape at the start of the range, the first of the selected shapes is taken.
      if (!shape && !doc.selectedShapes.empty()) shape = doc.selectedShapes.front();
      return shape ? CopiedPicturePng(*shape) : std::vector<uint8_t>();
    }
    case TClipboardFormat::FileDrop:
    case TClipboardFormat::DraggedLink: return {};
  }
  TMemory target;
  options.target = &target;
  if (!WriteDocument(doc, options).Ok()) throw std::runtime_error("The copy could not be rendered.");
  return {target.Data(), target.Data() + target.Length()};
}

uint16_t CopySelection(TDoc& doc, const TCopyRequest& request) {
  std::vector<TClipboardFormat> formats = CopyFormats(request.selection, request.clipFmts, request.plainOnly);
  const uint16_t word = QelDataWord(request.selection, formats);
  // Added after the word was worked out, and left out when the language is unknown (0).
  if (request.language != 0) formats.push_back(TClipboardFormat::Locale);
  std::vector<platform::TClipboardItem> items;
  for (const TClipboardFormat format : formats) {
    std::vector<uint8_t> bytes = RenderClipboardFormat(doc, request, format, word);
    // A format that rendered to nothing is not offered, so a pasting program does not choose an
    // empty one.
    if (!bytes.empty()) items.push_back({std::string(ClipFormatMime(format)), std::move(bytes)});
  }
  // Reached only when every format has been rendered; an exception on the way skips the clipboard
  // call altogether.
  platform::ClipboardTarget().Put(items);
  return word;
}

std::u16string HyperlinkTargetsText(const std::vector<std::u16string>& hyperlinkCodes) {
  std::u16string text;
  for (const std::u16string& code : hyperlinkCodes) {
    const THyperlinkTarget target = ParseHyperlinkField(code);
    // The separator depends on the text so far, so codes without a target at the start leave no
    // empty lines. Address "a.rtf" with bookmark "top" gives "a.rtf#top".
    if (!text.empty()) text += u'\n';
    text += target.address;
    if (!target.bookmark.empty()) text += u"#" + target.bookmark;
  }
  return text;
}

// The object is not owned and must stay alive while attached; null makes the clipboard the source
// again. Change it only while closed: Open and Close both test m_dragged, and the format list
// belongs to the source that was opened.
void TClipboardManager::AttachDataObject(const platform::TClipboardSource* dragged) { m_dragged = dragged; }

const platform::TClipboardSource& TClipboardManager::Source() const {
  return m_dragged ? *m_dragged : platform::ClipboardSource();
}

bool TClipboardManager::Open(int timeoutMs) {
  // Calls do not nest: a second Open neither lists the formats again nor counts, and the first
  // Close ends the session.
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

// Keeps the source's order, on which GetPasteKind relies, and one entry per format. An entry
// refused by the tests is not recorded, so a later MIME type of the same format can still be
// taken.
void TClipboardManager::ListFormats() {
  m_available.clear();
  const platform::TClipboardSource& source = Source();
  for (const std::string& mime : source.Formats()) {
    const std::optional<TClipboardFormat> format = FormatOfMime(mime);
    if (!format || HasFormat(*format)) continue;
    // Web addresses dropped as a list are links, not files.
    if (*format == TClipboardFormat::FileDrop && !source.HasFiles()) continue;
    // Only one link dragged from another program is pasted, as its text.
    if (*format == TClipboardFormat::DraggedLink && (!m_dragged || CountDraggedLinks(source.Data(mime)) != 1)) continue;
    m_available.push_back({*format, mime});
  }
}

bool TClipboardManager::HasFormat(TClipboardFormat format) const {
  return std::ranges::any_of(m_available, [format](const TListedFormat& f) { return f.format == format; });
}

// Text and pictures come out in one form whatever type was listed: UTF-16 with the low byte first,
// and PNG. The other formats are the source's raw bytes. A format that is not listed gives an
// empty result.
std::vector<uint8_t> TClipboardManager::GetFormatData(TClipboardFormat format) const {
  const auto listed = std::ranges::find_if(m_available, [format](const TListedFormat& f) { return f.format == format; });
  if (listed == m_available.end()) return {};
  const platform::TClipboardSource& source = Source();
  if (format == TClipboardFormat::UnicodeText) return Utf16Bytes(source.Text());
  if (format == TClipboardFormat::Picture) {
    const std::optional<platform::TBitmap> image = source.Image();
    return image ? platform::EncodePng(*image) : std::vector<uint8_t>();
  }
  return source.Data(listed->mime);
}

// The format is both input and output: it changes only when a fallback supplies the data. If
// nothing does, it keeps the wanted format and the result is empty.
std::vector<uint8_t> TClipboardManager::GetFormatDataOrFallback(TClipboardFormat& format) const {
  std::vector<uint8_t> data = GetFormatData(format);
  if (!data.empty()) return data;
  for (const TClipboardFormat fallback : kFallbackFormats) {
    data = GetFormatData(fallback);
    if (data.empty()) continue;
    format = fallback;
    return data;
  }
  return {};
}

// RTF and then HTML win wherever they stand in the list. After them the first picture, file list
// or link in the source's order decides, and plain text counts only without any of these: text
// followed by a picture gives Picture.
TClipboardPasteKind TClipboardManager::GetPasteKind() const {
  if (HasFormat(TClipboardFormat::Rtf)) return TClipboardPasteKind::Rtf;
  if (HasFormat(TClipboardFormat::Html)) return TClipboardPasteKind::Html;
  bool text = false;
  for (const TListedFormat& listed : m_available) {
    switch (listed.format) {
      case TClipboardFormat::Picture: return TClipboardPasteKind::Picture;
      case TClipboardFormat::FileDrop: return TClipboardPasteKind::Files;
      case TClipboardFormat::DraggedLink: return TClipboardPasteKind::Text;
      case TClipboardFormat::UnicodeText: text = true; break;
      default: break;
    }
  }
  return text ? TClipboardPasteKind::Text : TClipboardPasteKind::Nothing;
}

std::optional<TClipboardFormat> TClipboardManager::FindTextFormat() const {
  for (const TListedFormat& listed : m_available) {
    if (listed.format != TClipboardFormat::UnicodeText && listed.format != TClipboardFormat::DraggedLink) continue;
    // During a drag the listing is enough and the data is not fetched; from the clipboard the
    // format must really yield bytes.
    if (m_dragged || !GetFormatData(listed.format).empty()) return listed.format;
  }
  return std::nullopt;
}

TClipboardFormat TClipboardManager::GetPasteFormat() const {
  switch (GetPasteKind()) {
    case TClipboardPasteKind::Text: return FindTextFormat().value_or(TClipboardFormat::UnicodeText);
    case TClipboardPasteKind::Rtf: return TClipboardFormat::Rtf;
    case TClipboardPasteKind::Html: return TClipboardFormat::Html;
    case TClipboardPasteKind::Files: return TClipboardFormat::FileDrop;
    case TClipboardPasteKind::Nothing:
    case TClipboardPasteKind::Picture: break;
  }
  // Nothing to paste also ends here, so callers always get a format and have to test the data for
  // emptiness.
  return TClipboardFormat::Picture;
}

uint32_t TClipboardManager::GetClipboardLocale() const {
  const std::vector<uint8_t> bytes = GetFormatData(TClipboardFormat::Locale);
  if (bytes.size() < 4) return 0;
  uint32_t language = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  // A value up to 1023 has only the primary language bits set, so the default sublanguage is
  // added: 9 becomes 0x409. Missing data has already returned 0 above.
  if (language <= 1023) language |= 0x400;
  return language;
}

uint16_t TClipboardManager::GetOwnFormatValue() const {
  const std::vector<uint8_t> bytes = GetFormatData(TClipboardFormat::OwnWord);
  // Too few bytes give 0, which reads the same as a word without any flags.
  if (bytes.size() < 2) return 0;
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Answering also stores the content as the new reference, so asking again about the same text
// gives false. The manager has to be open for the list to be current.
bool TClipboardManager::HasClipboardChanged() {
  TClipboardFormat format = GetPasteFormat();
  std::vector<uint8_t> data = GetFormatDataOrFallback(format);
  if (format == TClipboardFormat::UnicodeText) {
    // Text ends at its first zero character.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
      if (data[i] == 0 && data[i + 1] == 0) {
        data.resize(i);
        break;
      }
    }
  }
  // A file list counts as changed each time, even with equal bytes.
  const bool changed = m_lastCapturedFormat != format || format == TClipboardFormat::FileDrop || data != m_lastCapturedData;
  m_lastCapturedFormat = format;
  m_lastCapturedData = std::move(data);
  return changed;
}

bool TClipboardManager::IsMarkedSecret() const {
  // Asked of the source directly: FormatOfMime does not know this type, so it never appears in the
  // list of formats. Only the exact value "secret" counts.
  const std::vector<uint8_t> hint = Source().Data("x-kde-passwordManagerHint");
  return std::string_view(reinterpret_cast<const char*>(hint.data()), hint.size()) == "secret";
}

std::string TClipboardManager::ReadSourceUrl() const {
  if (!HasFormat(TClipboardFormat::Html)) return {};
  const std::vector<uint8_t> html = GetFormatData(TClipboardFormat::Html);
  // The leading colons pick the free function; the plain name would find this method.
  return ::ReadSourceUrl(std::string_view(reinterpret_cast<const char*>(html.data()), html.size()));
}

void TClipboardManager::CleanUpAtExit(uint32_t flagsDOff) {
  platform::TClipboardTarget& target = platform::ClipboardTarget();
  // Content that another program has put on the clipboard since is left alone.
  if ((flagsDOff & kFlagsDOffClearClipboardAtExit) && target.OwnsClipboard()) target.Empty();
}

TClipboardManager& ClipboardManager() {
  static TClipboardManager manager;
  return manager;
}
