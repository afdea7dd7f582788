/*
 * Copies the source into memory and walks its text byte by byte, appending characters and tokens
 * to the context's current paragraph. Two run cursors, one for character and one for paragraph
 * properties, move on as the position passes their ends, so the reader holds the properties in
 * effect there. A carriage return closes the paragraph with its format, opens the next and passes
 * over header, footer and picture runs. Fonts must be loaded before the first character run, which
 * looks them up by number. Damage is thrown as EWriDamaged and becomes a false result at the entry
 * point.
 */
#include "formats/write/WriReader.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FileMessage.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfPictureReader.h"
#include "formats/write/WriFileLayout.h"
#include "formats/write/WriFontTable.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/FileHandle.h"

namespace {

// The bytes every run's properties are laid over.
constexpr std::array<uint8_t, 78> kDefaultParagraphBytes = {0x3D, 0, 0x1E, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0};
// A run that stores fewer bytes keeps these for the rest: font 0, size 24 (0x18), no bold, italic
// or underline.
constexpr std::array<uint8_t, 6> kDefaultCharacterBytes = {1, 0, 0x18, 0, 0, 0};

// Byte 16 of a paragraph's properties: what kind of paragraph it is.
constexpr size_t kParagraphKindAt = 16;
constexpr uint8_t kPictureParagraph = 0x10;
constexpr uint8_t kHeaderOrFooterParagraph = 0x06;

constexpr size_t kTabStopsAt = 22;
constexpr size_t kTabStopSize = 4;
// 14 stops of 4 bytes from byte 22 end at byte 78, exactly the size of kDefaultParagraphBytes; a
// higher count would read past the array.
constexpr int kMaxWriTabStops = 14;

// The picture header before a picture paragraph's data.
constexpr uint32_t kPictureHeaderSize = 40;
constexpr uint16_t kEmbeddedObject = 0xE3;
constexpr uint16_t kLinkedObject = 0xE4;

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kPageBreak = 12;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kFirstPrintable = 32;

// A memory block is copied, with a negative length taken as 0; a file is read from its start,
// whatever its current position.
std::vector<uint8_t> ReadWholeSource(const TDocLoadContext& context) {
  if (context.File == nullptr) {
    const uint8_t* data = context.Options.data;
    return std::vector<uint8_t>(data, data + std::max<int32_t>(0, context.Options.length));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(context.FileSize));
  try {
    context.File->Seek(0);
    size_t got = 0;
    // One read may return fewer bytes than asked for, so reading goes on until the buffer is full
    // or a read gives nothing.
    while (got < bytes.size()) {
      const size_t n = context.File->Read(bytes.data() + got, bytes.size() - got);
      if (n == 0) break;
      got += n;
    }
    // A file that shrank since it was opened holds only what was read.
    bytes.resize(got);
  } catch (const platform::EFileError&) {
    throw EFileMessage(kMsgErrorReadingFile, context.OpenedPath);
  }
  return bytes;
}

class TWriReader {
 public:
  // The character runs' pages stop where the paragraph runs' pages begin; the paragraph runs get
  // no such limit here.
  TWriReader(TDocLoadContext& context, std::span<const uint8_t> file)
      : m_context(context),
        m_doc(context.Doc),
        m_file(file),
        m_header(ReadWriHeader(file, file.size())),
        m_charRuns(file, m_header.charPage, m_header.paraPage),
        m_paraRuns(file, m_header.paraPage, UINT32_MAX),
        m_charProps(context.DefaultCharProps),
        m_parFormat(context.DefaultParProps) {}

  void Read() {
    // The order matters: ReadNextCharacterRun looks its font up in m_fonts, and the first runs set
    // the ends that the BringUp methods compare with the position.
    ReadFonts();
    ReadNextParagraphRun();
    ReadNextCharacterRun();
    m_pos = kWriTextStart;
    BringParagraphRunsUp();
    SkipSpecialParagraphs();
    StartParagraph();
    const uint32_t textEnd = m_header.textEnd;
    while (m_pos < textEnd) {
      const uint8_t byte = m_file[m_pos];
      if (byte == kTab) {
        RtfReaderAppendSpecial(m_context, scTab);
      } else if (byte == kPageBreak) {
        RtfReaderAppendSpecial(m_context, scPageBreak);
      } else if (byte == kCarriageReturn) {
        EndParagraph();
      } else if (byte >= kFirstPrintable) {
        // Decoding uses the code page of the character run in effect. Control bytes not handled
        // above, a lone line feed among them, are dropped.
        RtfReaderAppendChar(m_context, DecodeByte(byte));
      }
      ++m_pos;
      BringCharacterRunsUp();
    }
    // EndParagraph formats a paragraph only at its carriage return, so the last one, which has
    // none, gets its format here.
    m_context.CurPar->Format() = m_parFormat;
  }

 private:
  void ReadFonts() {
    // Without a font table m_fonts stays empty, and each run keeps the default font.
    if (m_header.fontPage >= m_header.pageCount) return;
    for (const TWriFont& font : ReadWriFontTable(m_file, m_header.fontPage, m_header.pageCount)) {
      const THandle handle = FontManager().FindOrAddFont(font.name, kDefaultCharset).Handle;
      m_fonts.push_back({handle, font.codePage});
    }
  }

  // The paragraph mark, a new paragraph, and the headers, footers and pictures before it.
  void EndParagraph() {
    RtfReaderAppendSpecial(m_context, scParagraphMark);
    // The format must be stored before BringParagraphRunsUp, which may replace m_parFormat with
    // that of the next run.
    m_context.CurPar->Format() = m_parFormat;
    std::unique_ptr<TPar> par = NewPar(m_doc);
    // The pointer is taken before the move below hands the paragraph to the document and empties
    // par.
    m_context.CurPar = par.get();
    m_doc.InsertPar(m_doc.ParCount(), std::move(par), TStory::Main);
    // The line feed after the carriage return is part of the mark.
    m_pos += m_pos + 1 < m_header.textEnd && m_file[m_pos + 1] == kLineFeed ? 2 : 1;
    BringParagraphRunsUp();
    SkipSpecialParagraphs();
    // With a return at 200 and a line feed at 201, the position goes to 202, back to 201 here and
    // to 202 again in the loop. After skipped runs the byte stepped over is the last of theirs.
    --m_pos;  // the main loop steps over the last byte of the mark
    StartParagraph();
  }

  // BringCharacterRunsUp adds tokens only on a change, so properties that carry on past a
  // paragraph mark are restated here; those equal to the defaults need no token.
  void StartParagraph() {
    for (int n = kCharPropCount - 1; n >= 0; --n)
      if (m_charProps[n] != m_context.DefaultCharProps[n])
        m_context.CurPar->AppendToken(static_cast<uint8_t>(n), m_charProps[n]);
  }

  // Headers and footers are left out; a picture paragraph gives its picture to the paragraph
  // that follows.
  void SkipSpecialParagraphs() {
    // One set bit of either mask is enough: kind 0x02 counts as header or footer, 0x11 as picture.
    while (m_pos < m_header.textEnd && (m_paragraphKind & (kPictureParagraph | kHeaderOrFooterParagraph)) != 0) {
      if ((m_paragraphKind & kPictureParagraph) != 0) AddPicture();
      // The whole run is passed over, so none of its bytes reach the main loop as text.
      m_pos = m_paraRunEnd;
      BringParagraphRunsUp();
      BringCharacterRunsUp();
    }
  }

  // Runs of no length are passed over, and a run may hold several paragraphs: the run read is
  // the one that holds the position. Runs never go back, so the position only moves on.
  void BringParagraphRunsUp() {
    while (m_paraRunEnd <= m_pos && m_paraRunEnd < m_header.textEnd) ReadNextParagraphRun();
  }

  // Several runs may end at one position; they are all read first, and the tokens are then written
  // once, from the last run's properties.
  void BringCharacterRunsUp() {
    bool changed = false;
    while (m_charRunEnd <= m_pos && m_charRunEnd < m_header.textEnd) changed |= ReadNextCharacterRun();
    if (!changed) return;
    TPar& par = *m_context.CurPar;
    AppendCharPropTokens(par.EditContent(), m_charProps, nullptr);
    par.ContentChanged(0);
  }

  void ReadNextParagraphRun() {
    const TWriRun run = m_paraRuns.Next();
    m_paraRunEnd = run.end;
    // Runs that share stored properties keep the format already built. The end is set before this
    // return, or the loop in BringParagraphRunsUp would not move on. m_paraRunRead keeps the first
    // run from matching the members' initial values.
    if (m_paraRunRead && run.hasProperties == m_paraHasProperties && run.propertiesAt == m_paraPropertiesAt) return;
    m_paraRunRead = true;
    m_paraHasProperties = run.hasProperties;
    m_paraPropertiesAt = run.propertiesAt;
    // Each run starts afresh from the defaults, so nothing carries over from the run before; a run
    // without properties stays at them, and its kind is that of ordinary text.
    m_parFormat = m_context.DefaultParProps;
    m_paragraphKind = 0;
    if (!run.hasProperties) return;
    std::array<uint8_t, kDefaultParagraphBytes.size()> bytes = kDefaultParagraphBytes;
    OverlayWriProperties(bytes, run);
    m_paragraphKind = bytes[kParagraphKindAt];
    SetParProp(m_parFormat, ppAlignment, bytes[1] & 3);
    SetParProp(m_parFormat, ppRightIndent, platform::ReadI16LE(&bytes[4]));
    SetParProp(m_parFormat, ppLeftIndent, platform::ReadI16LE(&bytes[6]));
    SetParProp(m_parFormat, ppFirstIndent, platform::ReadI16LE(&bytes[8]));
    SetParProp(m_parFormat, ppLineSpacing, platform::ReadI16LE(&bytes[10]));
    // No first stop means no table of its own: the paragraph keeps the default tab table. Further
    // on, a zero position ends the list.
    if (platform::ReadU16LE(&bytes[kTabStopsAt]) == 0) return;
    TTabTable tabs;
    for (int i = 0; i < kMaxWriTabStops; ++i) {
      const uint8_t* stop = &bytes[kTabStopsAt + static_cast<size_t>(i) * kTabStopSize];
      const uint16_t position = platform::ReadU16LE(stop);
      if (position == 0) break;
      tabs.AddTabStop(position, (stop[2] & 7) != 0 ? TTabAlign::Decimal : TTabAlign::Left, TTabLeader::None);
    }
    tabs.SortTabStops();
    SetParProp(m_parFormat, ppTabTable, TabManager().InternTable(tabs));
  }

  // True when the run changed the character properties.
  bool ReadNextCharacterRun() {
    const TWriRun run = m_charRuns.Next();
    m_charRunEnd = run.end;
    // The same stored properties give the same result, so the font and code page in effect stay as
    // they are.
    if (m_charRunRead && run.hasProperties == m_charHasProperties && run.propertiesAt == m_charPropertiesAt)
      return false;
    m_charRunRead = true;
    m_charHasProperties = run.hasProperties;
    m_charPropertiesAt = run.propertiesAt;
    const TCharProps before = m_charProps;
    m_charProps = m_context.DefaultCharProps;
    if (!run.hasProperties) {
      m_codePage = platform::kCodePageDefaultAnsi;
      return !SameCharProps(before, m_charProps);
    }
    std::array<uint8_t, kDefaultCharacterBytes.size()> bytes = kDefaultCharacterBytes;
    OverlayWriProperties(bytes, run);
    // The number has nine bits, six from byte 1 above bold and italic and three from byte 4: 0x0D
    // and 1 give 3 + 64 = font 67, in bold.
    const size_t font = static_cast<size_t>(bytes[1] >> 2 | (bytes[4] & 7) << 6);
    // A font the table lacks leaves the default font and the code page in effect.
    if (font < m_fonts.size()) {
      m_charProps[cpFont] = static_cast<int32_t>(m_fonts[font].handle);
      m_codePage = m_fonts[font].codePage;
    }
    m_charProps[cpSize] = bytes[2];
    m_charProps[cpBold] = bytes[1] & 1;
    m_charProps[cpItalic] = bytes[1] >> 1 & 1;
    m_charProps[cpUnderline] = bytes[3] & 1;
    const int8_t raised = static_cast<int8_t>(bytes[5]);
    // Only the direction is kept, not the distance: 6 gives 1 (raised), while 0xF4 reads as -12
    // and gives 2 (lowered).
    m_charProps[cpVerticalPosition] = raised == 0 ? 0 : raised > 0 ? 1 : 2;
    // A change of code page alone is not reported, since it matters to DecodeByte and not to the
    // tokens.
    return !SameCharProps(before, m_charProps);
  }

  void AddPicture() {
    const uint32_t at = m_pos;
    // The caller's loop holds the position below textEnd, so the subtraction cannot wrap.
    // Comparing with what is left, here and for the data size, also avoids a sum that could
    // overflow.
    if (m_header.textEnd - at < kPictureHeaderSize) throw EWriDamaged("picture header outside the text");
    const uint8_t* header = &m_file[at];
    const uint16_t mappingMode = platform::ReadU16LE(header);
    // An object adds nothing to the document; SkipSpecialParagraphs still moves past its run.
    if (mappingMode == kEmbeddedObject || mappingMode == kLinkedObject) return;
    const uint32_t size = platform::ReadU32LE(header + 32);
    if (m_header.textEnd - at - kPictureHeaderSize < size) throw EWriDamaged("picture data outside the text");
    TRtfPicture picture;
    picture.kind = TRtfPictureKind::Wmf;
    picture.mappingMode = mappingMode & 0xF;
    picture.width = platform::ReadI16LE(header + 2);
    picture.height = platform::ReadI16LE(header + 4);
    picture.goalWidth = platform::ReadU16LE(header + 10);
    picture.goalHeight = platform::ReadU16LE(header + 12);
    // Per mille in the file; the same bounds as pictures of other formats.
    picture.scaleX = std::clamp(platform::ReadU16LE(header + 36) / 10, 1, 1000);
    picture.scaleY = std::clamp(platform::ReadU16LE(header + 38) / 10, 1, 1000);
    picture.data.assign(header + kPictureHeaderSize, header + kPictureHeaderSize + size);
    auto shape = std::make_unique<TShape>(&m_doc);
    // A picture that cannot be drawn is left out, as in every other format.
    if (!PutRtfPictureIntoShape(picture, *shape)) return;
    // Until here the unique_ptr frees the shape on an early return; from here the raw pointer goes
    // to the document.
    TShape* added = shape.release();
    m_doc.AddShape(added);
    m_context.CurPar->AppendToken(ttShape, static_cast<int32_t>(added->Handle()));
  }

  // Each code page's table of 256 characters is built at its first use and kept. A byte that does
  // not decode to exactly one UTF-16 unit becomes U+FFFD.
  char16_t DecodeByte(uint8_t byte) {
    auto [entry, isNew] = m_decodingTables.try_emplace(m_codePage);
    if (isNew) {
      for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::u16string unit = platform::DecodeCodePage(std::string_view(&c, 1), m_codePage);
        entry->second[static_cast<size_t>(b)] = unit.size() == 1 ? unit[0] : u'\uFFFD';
      }
    }
    return entry->second[byte];
  }

  struct TFontEntry {
    THandle handle;
    int codePage;
  };

  TDocLoadContext& m_context;
  TDoc& m_doc;
  std::span<const uint8_t> m_file;
  // Must stay declared before the two run page members, which the constructor builds from its page
  // numbers.
  TWriHeader m_header;
  // Indexed by the font number of a character run, so the order of the file's table must be kept.
  std::vector<TFontEntry> m_fonts;
  TWriRunPages m_charRuns;
  TWriRunPages m_paraRuns;
  uint32_t m_pos = kWriTextStart;

  TCharProps m_charProps;
  int m_codePage = platform::kCodePageDefaultAnsi;
  // The first position after the run, counted like m_pos from the start of the file.
  uint32_t m_charRunEnd = 0;
  bool m_charRunRead = false;
  bool m_charHasProperties = false;
  uint32_t m_charPropertiesAt = 0;

  TParFormat m_parFormat;
  uint8_t m_paragraphKind = 0;
  uint32_t m_paraRunEnd = 0;
  bool m_paraRunRead = false;
  bool m_paraHasProperties = false;
  uint32_t m_paraPropertiesAt = 0;

  std::map<int, std::array<char16_t, 256>> m_decodingTables;
};

}  // namespace

bool ReadWriFile(TDocLoadContext& context) {
  if (context.Doc.Flags().Test(TDocFlag::PropertiesOnly)) return true;
  // The reader holds only a span of these bytes, so they must outlive it. A read error is thrown
  // outside the try block and reaches the caller.
  const std::vector<uint8_t> file = ReadWholeSource(context);
  try {
    // The constructor is inside the try block too, as it already reads the header. After damage,
    // whatever was added to the document by then stays in it.
    TWriReader(context, file).Read();
  } catch (const EWriDamaged&) {
    return false;
  }
  return true;
}
