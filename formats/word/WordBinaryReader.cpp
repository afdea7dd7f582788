/*
 * Reads a binary Word file into the document, story by story. ReadDocFile runs one TWordReader:
 * Read opens the streams and loads the tables, then ReadText takes the stories in a fixed order
 * and DecodePiece turns the bytes of each piece into characters, looking up formats by file
 * position. Plain characters gather in m_pendingText and the others go through HandleCharacter;
 * both end in the current paragraph, m_context.CurPar. The object in m_ranges handles events at
 * text positions and can call back through TWordTextTarget. Data outside its stream raises
 * EWordAbort, which makes the result false.
 */
#include "formats/word/WordBinaryReader.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "formats/word/WordDocSettings.h"
#include "formats/word/WordFib.h"
#include "formats/word/WordFontTable.h"
#include "formats/word/WordFormFieldData.h"
#include "formats/word/WordListTables.h"
#include "formats/word/WordPictures.h"
#include "formats/word/WordPieceTable.h"
#include "formats/word/WordPropertyLookup.h"
#include "formats/word/WordSections.h"
#include "formats/word/WordStoryRanges.h"
#include "formats/word/WordStyleSheet.h"
#include "formats/word/WordTableRows.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/CompoundFile.h"

namespace {

constexpr std::string_view kMsgEncrypted =
    "Document \"%s\" cannot be opened because Corvanta doesn't support MS Word encrypted documents.";

// Ends the reading without a message of its own: a table or text outside its stream.
struct EWordAbort {};

constexpr int32_t kSymbolCharset = 2;
constexpr int32_t kDefaultFontCharset = 1;
constexpr int32_t kDropCapDropped = 1;
constexpr int32_t kDropCapInMargin = 2;

bool IsSet(int32_t value) { return value != kUnsetProp; }

std::span<const uint8_t> Slice(std::span<const uint8_t> stream, uint64_t at, uint64_t length) {
  // The length is compared with what remains after the start, so a huge start and length cannot
  // wrap round in a sum and pass the test.
  if (at > stream.size() || length > stream.size() - at) throw EWordAbort{};
  return stream.subspan(static_cast<size_t>(at), static_cast<size_t>(length));
}

// Holds the state of one reading. The current paragraph is the last one of the story's list, or of
// the document while m_list is null, and the TWordTextTarget methods rely on that when they speak
// of the paragraphs before it.
class TWordReader final : public TWordTextTarget {
 public:
  explicit TWordReader(TDocLoadContext& context)
      : m_context(context),
        m_doc(context.Doc),
        m_fib(ParseWordFib(context.WordHeader)),
        m_word(context.WordStream),
        m_format(context, m_fib.version) {}

  bool Read();

  // ---- TWordTextTarget
  TPar* ParBeforeCurrent() override;
  int32_t StoryParCount() const override;
  void RemoveParBeforeCurrent() override;
  std::vector<std::unique_ptr<TPar>> TakeParsBeforeCurrent() override;
  void AppendFinishedPars(std::vector<std::unique_ptr<TPar>> pars) override;
  void EndParagraphWithoutMark() override { EndParagraph(false); }
  void RestartParagraphState() override;
  int32_t RunFont() const override { return m_chp[cpFont]; }
  const std::vector<TSection*>& Sections() const override { return m_sections; }

 private:
  std::span<const uint8_t> Table(TWordTable table) const;
  void OpenStreams();
  void ReadTables();
  void ReadText();
  void ReadStory(TWordStory story);
  void FinishStory(TWordStory story);
  void DecodePiece(const TWordPiece& piece, uint32_t storyStart, uint32_t readEnd);
  // Whether the character joins the text as it is, with nothing else to do for it.
  bool IsPlainCharacter(char16_t c) const;
  // Appends the plain characters gathered since the last change to the current paragraph.
  void FlushText();
  void HandleCharacter(uint32_t cp, char16_t c, bool sixteenBit);
  void HandleSpecial(uint32_t cp, char16_t c, bool sixteenBit);
  void HandleCellMark();
  void BreakSection(uint32_t cp);
  void AppendSymbolField(int32_t character);
  // True when the character names a form field's data, which then goes to its field.
  bool TakeFormFieldData();
  bool InsideTableOrRefused() const;

  void LookUpParagraph(uint32_t position, bool force);
  void TakeMarkFormat();
  void LookUpCharacters(uint32_t position, bool force);
  void MergeCharacters();
  // Copies the paragraph format into the current paragraph and appends the character state.
  void StartParagraph();
  void EndParagraph(bool withMark);
  // The drop-cap paragraph stays open; its content becomes a drop-cap range.
  bool MakeDropCap();
  std::unique_ptr<TPar> NewStoryPar() const;
  void DropStrayLastPar();
  // The code page of the run's 8-bit text, from its font's character set.
  int RunCodePage() const;
  char16_t DecodeByte(uint8_t byte, int codePage);
  size_t DecodeTwoByteUnit(uint16_t unit, std::array<char16_t, 2>& out);

  TDocLoadContext& m_context;
  TDoc& m_doc;
  // Must stay declared before m_format, which is built with the version found here; members are
  // initialised in the order of their declaration.
  TWordFib m_fib;
  const std::vector<uint8_t>& m_word;
  std::vector<uint8_t> m_tableStream;
  std::vector<uint8_t> m_dataStream;
  TWordFormatContext m_format;
  std::optional<TWordBinTable> m_papBins;
  std::optional<TWordBinTable> m_chpBins;
  TWordPieceTable m_pieces;
  std::optional<TWordSectionTable> m_sectionTable;
  std::unique_ptr<TWordStoryRanges> m_ranges;
  std::unique_ptr<TWordPictureReader> m_pictures;
  std::vector<TSection*> m_sections;

  // The state of the text being read.
  TWordStory m_story = TWordStory::Main;
  std::vector<std::unique_ptr<TPar>>* m_list = nullptr;  // null: the document's main text
  std::vector<std::unique_ptr<TPar>> m_boxStory;
  // The modifiers of the piece being decoded. They are merged over both paragraph and character
  // properties, so a new piece needs both merges again.
  std::vector<uint8_t> m_pieceModifiers;
  // The paragraph properties as looked up, before the piece's modifiers; m_pap below is the merged
  // result that the text takes.
  TWordPap m_lookedUpPap;
  TWordPap m_pap;
  // The run's character properties as looked up; m_chp is the merged result that the decoding and
  // the handlers consult.
  TWordChp m_runChp = UnsetWordChp();
  TWordChp m_chp = UnsetWordChp();
  // The character state last written to the text, against which MergeCharacters writes the next
  // change.
  TCharProps m_previousChars{};
  // Set while the instruction of a field begun by an ordinary character 19 is being dropped.
  bool m_skipFieldCode = false;
  // Set between EndParagraph and StartParagraph. Meanwhile MergeCharacters writes no tokens, as
  // StartParagraph writes the character state itself.
  bool m_paragraphPending = false;
  bool m_paragraphBoundary = false;  // the last character ended a paragraph or a drop cap
  // For each code page met, the characters of the bytes 0x80 to 0xFF, filled on first use by
  // DecodeByte.
  std::map<int, std::array<char16_t, 128>> m_highHalves;
  // Plain characters wait here and join their paragraph in one append, before anything else does.
  std::u16string m_pendingText;
  // The double-byte code page of the document's first East Asian font; 0 without one.
  int m_eastAsianCodePage = 0;
};

// ---- Setting up

std::span<const uint8_t> TWordReader::Table(TWordTable table) const {
  const TWordTableSpan& span = m_fib.Table(table);
  // An absent table gives an empty span whatever its offset says, so only a table with a length
  // can abort the reading.
  if (span.lcb == 0) return {};
  // Before Word 97 the tables lie in the main stream itself, and there is no separate table stream
  // to open.
  const std::span<const uint8_t> stream = m_fib.IsWord97() ? std::span<const uint8_t>(m_tableStream) : std::span<const uint8_t>(m_word);
  return Slice(stream, span.fc, span.lcb);
}

void TWordReader::OpenStreams() {
  const platform::TCompoundFile& storage = *m_context.WordStorage;
  if (m_fib.IsWord97()) {
    // The header tells which of the two table streams is the valid one. Without it no table can be
    // found, so the reading ends.
    if (storage.ReadStream(m_fib.TableStreamIsOne() ? u"1Table" : u"0Table", m_tableStream) != platform::TCompoundStatus::Ok)
      throw EWordAbort{};
    // Without "Data" only the inline pictures are missing.
    if (storage.ReadStream(u"Data", m_dataStream) != platform::TCompoundStatus::Ok) m_dataStream.clear();
  }
}

void TWordReader::ReadTables() {
  m_ranges = std::make_unique<TWordStoryRanges>(
      m_context, m_fib,
      TWordStoryRanges::TTables{Table(TWordTable::SttbfBkmk), Table(TWordTable::PlcfBkf), Table(TWordTable::PlcfBkl),
                                Table(TWordTable::PlcffndRef), Table(TWordTable::PlcffndTxt), Table(TWordTable::PlcfendRef),
                                Table(TWordTable::PlcfendTxt), Table(TWordTable::PlcfHdd), Table(TWordTable::PlcftxbxTxt),
                                Table(TWordTable::PlcfHdrtxbxTxt)});
  // Lets the ranges object reach this reader's paragraphs; it has to be set before ReadStory hands
  // it any story.
  m_ranges->SetTarget(this);
  ReadWordFonts(m_format, Table(TWordTable::SttbfFfn));
  for (const TWordFont& font : m_format.Fonts) {
    const int codePage = platform::CodePageOfCharset(font.charset);
    // The first font with a double-byte code page decides, and later ones are not looked at.
    // DecodeTwoByteUnit falls back on this page when the run's own font has none.
    if (platform::IsDoubleByteCodePage(codePage)) {
      m_eastAsianCodePage = codePage;
      break;
    }
  }
  if (m_fib.IsWord97()) {
    // The list definitions run from their table up to the overrides.
    const TWordTableSpan& lists = m_fib.Table(TWordTable::PlfLst);
    // The size comes from the distance between the two tables, not from the first one's length:
    // definitions at 1000 and overrides at 1600 give 600 bytes. The overrides must therefore lie
    // after the definitions, or no lists are read.
    const TWordTableSpan& overrides = m_fib.Table(TWordTable::PlfLfo);
    if (lists.lcb != 0 && overrides.lcb != 0 && overrides.fc > lists.fc)
      ReadWordLists(m_format, Slice(m_tableStream, lists.fc, overrides.fc - lists.fc), Table(TWordTable::PlfLfo));
  }
  ReadWordAssocTexts(Table(TWordTable::SttbfAssoc), m_fib.version, m_doc);
  if (m_fib.IsWord97()) ReadWordSummaryInformation(*m_context.WordStorage, m_doc);
  ReadWordStyleSheet(m_format, Table(TWordTable::Stshf));
  // Every paragraph starts from its style's formats, list included: a paragraph that switches
  // its style's list off keeps no list.
  m_context.ParListsResolved = true;
  // Property pages are numbered from the start of the main stream, so page 3 begins at three times
  // the page size. A page that is not wholly inside the stream is refused, not filled in part.
  const auto pageReader = [this](uint32_t pageNumber, TWordPage& page) {
    const uint64_t at = static_cast<uint64_t>(pageNumber) * kWordPageSize;
    if (at + kWordPageSize > m_word.size()) return false;
    std::copy_n(m_word.begin() + static_cast<ptrdiff_t>(at), kWordPageSize, page.begin());
    return true;
  };
  m_papBins.emplace(m_fib.version, TWordPropertyKind::Paragraph, Table(TWordTable::PlcfBtePapx), m_fib.IsComplex(), pageReader);
  m_chpBins.emplace(m_fib.version, TWordPropertyKind::Character, Table(TWordTable::PlcfBteChpx), m_fib.IsComplex(), pageReader);
  // Gives the format code bytes from the data stream, or from the main stream before Word 97. A
  // request that reaches past the end returns false and copies nothing.
  m_format.ReadData = [this](uint32_t position, std::span<uint8_t> out) {
    const std::vector<uint8_t>& data = m_fib.IsWord97() ? m_dataStream : m_word;
    if (position > data.size() || out.size() > data.size() - position) return false;
    std::copy_n(data.begin() + position, out.size(), out.begin());
    return true;
  };
  TWordPictureSources sources;
  sources.version = m_fib.version;
  sources.dataStream = m_fib.IsWord97() ? std::span<const uint8_t>(m_dataStream) : std::span<const uint8_t>(m_word);
  sources.wordStream = m_word;
  if (m_fib.IsWord97()) {
    sources.drawingData = Table(TWordTable::DggInfo);
    sources.mainAnchors = Table(TWordTable::PlcSpaMom);
    sources.headerAnchors = Table(TWordTable::PlcSpaHdr);
  }
  m_pictures = std::make_unique<TWordPictureReader>(m_context, sources);
}

bool TWordReader::Read() {
  // Tested before any stream is opened. The flag records that the user has already been told, so
  // that the caller can tell this failure from a silent one.
  if (m_fib.IsEncrypted()) {
    ShowInfoFmtW(kMsgEncrypted, m_context.Options.fileName.u16string());
    m_doc.Flags().Set(TDocFlag::ErrorAlreadyReported);
    return false;
  }
  m_format.Language = NormalizeLanguageId(m_fib.lid);
  OpenStreams();
  ReadWordDop(Table(TWordTable::Dop), m_fib.version, m_doc);
  // A request for the properties alone ends here, before fonts, styles and text are read.
  if (m_doc.Flags().Test(TDocFlag::PropertiesOnly)) {
    ReadWordDocumentProperties(Table(TWordTable::SttbfAssoc), m_fib.version, *m_context.WordStorage, m_doc);
    return true;
  }
  ReadTables();
  ReadText();
  return true;
}

// ---- Stories

void TWordReader::ReadText() {
  m_sectionTable.emplace(m_fib.version, Table(TWordTable::PlcfSed), m_word);
  // The document's existing section serves as the first one. BreakSection adds another at each
  // break, so the last entry is the section still being filled.
  m_sections.push_back(m_doc.Sections().back());
  // Word 97 files and fast-saved older ones have a piece table of their own. For other older files
  // one is made from the header, so that ReadStory can go through pieces in either case.
  m_pieces = m_fib.IsComplex() || m_fib.IsWord97() ? ParseWordPieceTable(Table(TWordTable::Clx), m_fib.version)
                                                   : PlainWordPieceTable(m_fib);
  // Such text has two bytes for each position, which the piece table does not say; DecodePiece
  // takes its step width from this flag.
  if (m_fib.HasTwoByteWord6Text())
    for (TWordPiece& piece : m_pieces.pieces) piece.eightBit = false;
  // The other stories move CurPar to paragraphs of their own, so the main text's paragraph is kept
  // here and put back both before the main story and after the last one.
  TPar* mainPar = m_context.CurPar;
  // The text boxes come before the main text and the headers, since HandleSpecial passes the
  // number of a box to InlineTextBox when it meets the box's anchor there.
  for (TWordStory story : {TWordStory::TextBoxes, TWordStory::HeaderTextBoxes, TWordStory::Main, TWordStory::Footnotes,
                           TWordStory::Endnotes, TWordStory::Headers}) {
    if (story == TWordStory::Main) {
      m_list = nullptr;
      m_context.CurPar = mainPar;
    }
    ReadStory(story);
    if (story == TWordStory::Main) mainPar = m_context.CurPar;
  }
  m_list = nullptr;
  m_context.CurPar = mainPar;

  // A last section break followed by nothing ends the text instead.
  const int32_t count = m_doc.ParCount();
  // Applies when the text ends in a section break and the paragraph opened after it stayed empty.
  // With breaks after A and B, three sections exist and the third has no text: B's break becomes a
  // paragraph mark and the third section goes.
  if (count >= 2 && m_doc.Par(count - 1).CharCount() == 0 && m_doc.Par(count - 2).GetSectionBreak() != kNoHandle &&
      m_sections.size() >= 2) {
    m_context.CurPar = &EndTextWithParagraphMark(m_context);
    TSection* dropped = m_sections.back();
    m_sections.pop_back();
    // The section is taken out of the document before it is deleted, so that the document is not
    // left with a pointer to freed memory.
    m_doc.TakeSection(dropped);
    delete dropped;
  }
  PutSectionsInOrder(m_context, m_sections);
}

std::unique_ptr<TPar> TWordReader::NewStoryPar() const {
  std::unique_ptr<TPar> par = NewPar(m_doc);
  par->Format() = m_context.DefaultParProps;
  return par;
}

void TWordReader::ReadStory(TWordStory story) {
  const uint32_t length = m_fib.storyLength[static_cast<size_t>(story)];
  if (length == 0) return;
  // Indexed by the story's number, so the entries must keep the order of the TWordStory values.
  // Count fills the place of a story that ReadText does not read.
  static constexpr TWordTable kFieldTables[] = {TWordTable::PlcfFldMom, TWordTable::PlcfFldFtn, TWordTable::PlcfFldHdr,
                                                TWordTable::Count,      TWordTable::PlcfFldEdn, TWordTable::PlcfFldTxbx,
                                                TWordTable::PlcfFldHdrTxbx};
  m_story = story;
  switch (story) {
    case TWordStory::TextBoxes:
    case TWordStory::HeaderTextBoxes: m_list = &m_boxStory; break;
    case TWordStory::Footnotes: m_list = &m_context.StoryPars[static_cast<size_t>(TStoryList::Footnotes)]; break;
    case TWordStory::Endnotes: m_list = &m_context.StoryPars[static_cast<size_t>(TStoryList::Endnotes)]; break;
    case TWordStory::Headers: m_list = &m_context.StoryPars[static_cast<size_t>(TStoryList::HeadersFooters)]; break;
    default: m_list = nullptr; break;
  }
  // A side story needs an open paragraph before its first character, while the main text goes on
  // in the paragraph the context already has.
  if (m_list != nullptr) {
    m_list->push_back(NewStoryPar());
    m_context.CurPar = m_list->back().get();
  }
  m_ranges->BeginStory(story, Table(kFieldTables[static_cast<size_t>(story)]));
  // The text of text boxes is read without tables.
  m_format.RefusesTables = story == TWordStory::TextBoxes || story == TWordStory::HeaderTextBoxes;
  // A field left open at the end of one story must not swallow the start of the next.
  m_skipFieldCode = false;
  const uint32_t storyStart = m_fib.StoryStart(story);
  // The closing paragraph mark of notes and headers is not part of their text.
  const bool closingMark = story == TWordStory::Footnotes || story == TWordStory::Endnotes || story == TWordStory::Headers;
  // The end is exclusive: footnotes that start at 100 with a length of 50 are read up to, but not
  // including, 149, while main text of that size would run to 150.
  const uint32_t readEnd = storyStart + length - (closingMark ? 1 : 0);
  const uint32_t readStart = storyStart + (story == TWordStory::Headers ? m_ranges->HeaderTextStart() : 0);
  for (const TWordPiece& piece : m_pieces.pieces) {
    // Pieces wholly outside the story are passed over. One that straddles a boundary is cut by
    // DecodePiece, as stories may share a piece.
    if (piece.cpEnd <= readStart || piece.cpStart >= readEnd) continue;
    DecodePiece(piece, readStart, readEnd);
  }
  m_ranges->EndStory();
  FinishStory(story);
}

void TWordReader::FinishStory(TWordStory story) {
  switch (story) {
    case TWordStory::TextBoxes:
    case TWordStory::HeaderTextBoxes:
      // What follows the last box boundary is no box's text.
      m_boxStory.clear();
      break;
    case TWordStory::Main: {
      const int32_t last = m_sectionTable->Count() - 1;
      // BreakSection gives a section its properties when a break closes it. The last section has
      // no break of its own here and gets them at the end of the story.
      ApplyWordSepToSection(m_sectionTable->Properties(last, m_pieceModifiers), *m_sections.front(), *m_sections.back());
      if (m_fib.storyLength[static_cast<size_t>(TWordStory::Headers)] != 0) {
        std::vector<int32_t> presence;
        // One entry for each section in the table's order, taken without piece modifiers.
        for (int32_t i = 0; i < m_sectionTable->Count(); ++i) presence.push_back(m_sectionTable->Properties(i, {}).slots[wsHeaderPresence]);
        const std::span<const uint8_t> dop = Table(TWordTable::Dop);
        m_ranges->NormalizeHeaders(dop.size() >= 2 ? dop[1] : 0, presence);
      }
      break;
    }
    default:
      DropStrayLastPar();
      break;
  }
}

// The paragraph the story's last mark opened holds no text of its own: its marks go to the
// paragraph before it. Only that one paragraph goes, never a paragraph of the text.
void TWordReader::DropStrayLastPar() {
  if (m_list == nullptr || m_list->size() < 2 || m_list->back()->CharCount() != 0) return;
  std::unique_ptr<TPar> stray = std::move(m_list->back());
  m_list->pop_back();
  TPar& last = *m_list->back();
  last.EditContent().AppendMemory(stray->Content());
  // The content was appended directly, so the paragraph's character count has to be worked out
  // again.
  last.RecountChars();
  m_context.CurPar = &last;
}

// ---- Paragraph lists of the stories

TPar* TWordReader::ParBeforeCurrent() {
  // The last paragraph is the one being filled, so the one before it is second from the end; a
  // story with a single paragraph has none.
  if (m_list != nullptr) return m_list->size() >= 2 ? (*m_list)[m_list->size() - 2].get() : nullptr;
  const int32_t count = m_doc.ParCount();
  return count >= 2 ? &m_doc.Par(count - 2) : nullptr;
}

int32_t TWordReader::StoryParCount() const {
  return m_list != nullptr ? static_cast<int32_t>(m_list->size()) : m_doc.ParCount();
}

void TWordReader::RemoveParBeforeCurrent() {
  if (m_list != nullptr) {
    if (m_list->size() >= 2) m_list->erase(m_list->end() - 2);
    return;
  }
  if (m_doc.ParCount() >= 2) m_doc.RemovePar(m_doc.ParCount() - 2);
}

std::vector<std::unique_ptr<TPar>> TWordReader::TakeParsBeforeCurrent() {
  std::vector<std::unique_ptr<TPar>> taken;
  if (m_list != nullptr) {
    // Takes everything except the open paragraph, in order. The list must hold at least that one,
    // which ReadStory puts there at the start.
    taken.assign(std::make_move_iterator(m_list->begin()), std::make_move_iterator(m_list->end() - 1));
    m_list->erase(m_list->begin(), m_list->end() - 1);
    return taken;
  }
  while (m_doc.ParCount() >= 2) taken.push_back(m_doc.RemovePar(0));
  return taken;
}

void TWordReader::AppendFinishedPars(std::vector<std::unique_ptr<TPar>> pars) {
  for (std::unique_ptr<TPar>& par : pars) {
    // Each paragraph goes in just before the open one, which keeps their order: with C open,
    // adding A and then B gives A, B, C.
    if (m_list != nullptr) m_list->insert(m_list->end() - 1, std::move(par));
    else m_doc.InsertPar(m_doc.ParCount() - 1, std::move(par));
  }
}

// ---- Properties

void TWordReader::LookUpParagraph(uint32_t position, bool force) {
  const bool changed = LookupWordParagraph(m_format, *m_papBins, position, m_lookedUpPap);
  // The lookup may find the same properties in a new piece whose modifiers differ, and for this
  // DecodePiece forces the merge.
  if (!changed && !force) return;
  MergeWordParagraph(m_format, m_lookedUpPap, m_pieceModifiers, m_pap);
  MergeCharacters();
}

void TWordReader::LookUpCharacters(uint32_t position, bool force) {
  // Asked at every character: most stay in the run of the one before.
  if (!force && m_chpBins->InLastRun(position)) return;
  const bool changed = LookupWordCharacters(m_format, *m_chpBins, position, m_runChp);
  if (changed || force) MergeCharacters();
}

void TWordReader::MergeCharacters() {
  // The waiting characters belong to the old format and must reach the paragraph before the tokens
  // of the new one.
  FlushText();
  MergeWordCharacters(m_format, m_runChp, m_pieceModifiers, m_chp);
  TCharProps chars{};
  std::copy_n(m_chp.begin(), kCharPropCount, chars.begin());
  // A paragraph about to start takes the whole state then.
  if (!m_paragraphPending) AppendCharPropTokens(m_context.CurPar->EditContent(), chars, &m_previousChars);
  m_previousChars = chars;
}

int TWordReader::RunCodePage() const {
  const int32_t charset = m_chp[wcCharset];
  // These charsets name no code page of their own, so the system's ANSI code page is used for
  // their bytes.
  if (charset == kSymbolCharset || charset == kDefaultFontCharset || !IsSet(charset)) return platform::SystemAnsiCodePage();
  return platform::CodePageOfCharset(charset);
}

void TWordReader::StartParagraph() {
  TPar& par = *m_context.CurPar;
  const int32_t pageBreakBefore = GetParProp(par.Format(), ppPageBreakBefore);
  const bool hasChars = par.CharCount() != 0;
  par.Format() = m_pap.format;
  // A paragraph that already has text, such as one going on after a drop cap, keeps the page break
  // setting from its start and takes all its other formats anew.
  if (hasChars) SetParProp(par.Format(), ppPageBreakBefore, pageBreakBefore);
  TCharProps chars{};
  std::copy_n(m_chp.begin(), kCharPropCount, chars.begin());
  TCharProps defaults{};
  GetDefaultCharProps(defaults);
  // An empty paragraph is compared with the default character properties; one that has text passes
  // no earlier state to compare with.
  AppendCharPropTokens(par.EditContent(), chars, hasChars ? nullptr : &defaults);
  m_previousChars = chars;
  m_paragraphPending = false;
}

void TWordReader::RestartParagraphState() { StartParagraph(); }

// The paragraph takes the formats found at its mark; only the page break before stays as its
// start had it, as when a paragraph restarts.
void TWordReader::TakeMarkFormat() {
  TPar& par = *m_context.CurPar;
  const int32_t pageBreakBefore = GetParProp(par.Format(), ppPageBreakBefore);
  par.Format() = m_pap.format;
  SetParProp(par.Format(), ppPageBreakBefore, pageBreakBefore);
}

void TWordReader::EndParagraph(bool withMark) {
  // Callers pass false when no paragraph mark is to be written, as after a cell end, row end or
  // section break, whose token closes the paragraph instead.
  if (withMark) RtfReaderAppendSpecial(m_context, scParagraphMark);
  std::unique_ptr<TPar> next = NewStoryPar();
  TPar* current = next.get();
  if (m_list != nullptr) m_list->push_back(std::move(next));
  else m_doc.InsertPar(m_doc.ParCount(), std::move(next));
  m_context.CurPar = current;
  // The new paragraph has only default formats so far. DecodePiece starts it with those of its
  // first character, or at the start of the next piece if this one ends here.
  m_paragraphPending = true;
  m_paragraphBoundary = true;
}

bool TWordReader::InsideTableOrRefused() const { return m_format.RefusesTables || GetParProp(m_pap.format, ppInTable) == 1; }

bool TWordReader::MakeDropCap() {
  const int32_t word = m_pap.dropCap;
  if (m_story != TWordStory::Main || !IsSet(word)) return false;
  // The low three bits hold the kind and the next five the number of lines: 0x19 is kind 1,
  // dropped, over 3 lines.
  const int32_t type = word & 7;
  TPar& par = *m_context.CurPar;
  // On false the caller ends the paragraph in the usual way, so an empty paragraph or one in a
  // table never becomes a drop cap.
  if ((type != kDropCapDropped && type != kDropCapInMargin) || par.CharCount() == 0 || InsideTableOrRefused()) return false;
  TField* dropCap = CreateFieldOfKind(TFieldKind::DropCap).release();
  dropCap->dropCap.type = static_cast<uint8_t>(type);
  dropCap->dropCap.lines = static_cast<uint8_t>((word >> 3) & 0x1F);
  if (IsSet(m_pap.dropCapDistance)) dropCap->dropCap.distance = m_pap.dropCapDistance;
  const int32_t spacing = GetParProp(m_pap.format, ppLineSpacing);
  // Only a negative spacing in mode 0 is passed on, with its sign; otherwise the field keeps its
  // initial line height.
  if (GetParProp(m_pap.format, ppLineSpacingMode) == 0 && IsSet(spacing) && spacing < 0) dropCap->dropCap.lineHeight = spacing;
  m_doc.AddRangeObject(dropCap);
  // The start token goes in at the very front and the end token at the back, so the range encloses
  // all the paragraph holds so far.
  InsertContentToken(par.EditContent(), 0, ttFieldStart, static_cast<int32_t>(dropCap->Handle()));
  par.AppendToken(ttFieldEnd, static_cast<int32_t>(dropCap->Handle()));
  par.RecountChars();
  // Makes DecodePiece fetch new formats for the following text, although no new paragraph was
  // opened.
  m_paragraphBoundary = true;
  return true;
}

// ---- Text

char16_t TWordReader::DecodeByte(uint8_t byte, int codePage) {
  if (byte < 0x80) return byte;
  // The table is built once for each code page. A byte that does not decode to exactly one unit is
  // stored as U+FFFD.
  auto [it, added] = m_highHalves.try_emplace(codePage);
  if (added) {
    for (int b = 0x80; b <= 0xFF; ++b) {
      const std::u16string text = platform::DecodeCodePage(std::string(1, static_cast<char>(b)), codePage);
      it->second[static_cast<size_t>(b - 0x80)] = text.size() == 1 ? text[0] : u'\uFFFD';
    }
  }
  return it->second[byte - 0x80u];
}

// East Asian Word 6/95 text: a double-byte character with its lead byte high and its trail byte
// low, any other character in the low byte. The run's font gives the code page when it has a
// double-byte one, else the document's East Asian font does. A unit that is neither (its high
// byte neither 0 nor a lead byte) gives its printable bytes, high first. Answers the count.
size_t TWordReader::DecodeTwoByteUnit(uint16_t unit, std::array<char16_t, 2>& out) {
  const auto high = static_cast<uint8_t>(unit >> 8);
  const auto low = static_cast<uint8_t>(unit);
  const int runCodePage = RunCodePage();
  // A special character is a code for HandleSpecial, not text, so its low byte is passed on
  // without going through a code page.
  if (m_chp[wcSpecial] == 1 || high == 0) {
    out[0] = m_chp[wcSpecial] == 1 ? low : DecodeByte(low, runCodePage);
    return 1;
  }
  const int codePage = platform::IsDoubleByteCodePage(runCodePage) ? runCodePage : m_eastAsianCodePage;
  if (platform::IsLeadByte(codePage, high)) {
    const std::u16string pair = platform::DecodeCodePage(std::string{static_cast<char>(high), static_cast<char>(low)}, codePage);
    if (pair.size() == 1) {
      out[0] = pair[0];
      return 1;
    }
  }
  // Reached when the two bytes form no character. The unit 0x4142 has a high byte that starts no
  // pair, so it gives "A" and then "B"; bytes below 32 are left out, and the count may be 0.
  size_t count = 0;
  for (const uint8_t byte : {high, low})
    if (byte >= 32) out[count++] = DecodeByte(byte, runCodePage);
  return count;
}

// Decodes the part of a piece that lies within the story's bounds. For each position the formats
// come first, then the events, then the character, because both later steps depend on the
// character properties.
void TWordReader::DecodePiece(const TWordPiece& piece, uint32_t readStart, uint32_t readEnd) {
  const uint32_t width = piece.eightBit ? 1 : 2;
  const uint32_t first = std::max(piece.cpStart, readStart);
  const uint32_t end = std::min(piece.cpEnd, readEnd);
  // A piece from position 10 at offset 2048 with two-byte text, read from position 15, starts at
  // 2048 + 5 * 2 = 2058.
  const uint64_t position = static_cast<uint64_t>(piece.fc) + static_cast<uint64_t>(first - piece.cpStart) * width;
  const std::span<const uint8_t> text = Slice(m_word, position, static_cast<uint64_t>(end - first) * width);
  m_pieceModifiers = PieceModifiers(m_pieces, piece.prm, m_fib.version);
  // Properties are stored by file offset and not by text position, so each lookup needs this
  // conversion.
  const auto fc = [&](uint32_t cp) { return static_cast<uint32_t>(position + static_cast<uint64_t>(cp - first) * width); };
  LookUpParagraph(fc(first), true);
  LookUpCharacters(fc(first), true);
  // A paragraph may run on from the piece before; only an empty one is started here, the other
  // keeps its formats until its mark.
  if (m_context.CurPar->CharCount() == 0) StartParagraph();
  for (uint32_t cp = first; cp < end; ++cp) {
    const size_t at = static_cast<size_t>(cp - first) * width;
    LookUpCharacters(fc(cp), false);
    const bool deleted = m_chp[wcDeleted] == 1;
    if (!m_ranges->NoEventAt(cp)) {
      // Text before this position must be in the paragraph before an event can add anything to it.
      // Events run at deleted characters too, which are skipped only afterwards.
      FlushText();
      if (!m_ranges->ProcessEvents(cp, deleted)) throw EWordAbort{};
    }
    // Deleted text is left out, but a character that ends a section is still handled, so that the
    // sections keep step with the table.
    if (deleted && !m_sectionTable->EndsAt(cp)) continue;
    std::array<char16_t, 2> chars{};
    size_t count = 1;
    if (width == 2) {
      const uint16_t unit = platform::ReadU16LE(text.data() + at);
      if (m_fib.HasTwoByteWord6Text()) {
        count = DecodeTwoByteUnit(unit, chars);
      } else {
        chars[0] = unit;
      }
    } else {
      const int codePage = RunCodePage();
      const uint8_t byte = text[at];
      // A double-byte character takes the next position too.
      if (platform::IsLeadByte(codePage, byte) && cp + 1 < end) {
        const std::u16string pair = platform::DecodeCodePage(std::string{static_cast<char>(byte), static_cast<char>(text[at + 1])}, codePage);
        chars[0] = pair.empty() ? u'\uFFFD' : pair[0];
        ++cp;
      } else {
        chars[0] = m_chp[wcSpecial] == 1 ? byte : DecodeByte(byte, codePage);
      }
    }
    const bool sixteenBit = width == 2 && !m_fib.HasTwoByteWord6Text();
    bool handled = false;
    for (size_t i = 0; i < count; ++i) {
      if (IsPlainCharacter(chars[i])) {
        m_pendingText.push_back(chars[i]);
        continue;
      }
      FlushText();
      // Cleared first, so that after the loop it tells whether this very character ended a
      // paragraph or a drop cap.
      m_paragraphBoundary = false;
      // A fast-saved file's paragraph may begin in text whose properties belong to another
      // paragraph: the properties of a paragraph are those at its mark (or cell mark).
      if ((chars[i] == 13 || chars[i] == 7) && m_fib.IsComplex() && m_chp[wcSpecial] != 1 && !m_skipFieldCode && !m_ranges->InFieldCode()) {
        LookUpParagraph(fc(cp), false);
        TakeMarkFormat();
      }
      HandleCharacter(cp, chars[i], sixteenBit);
      handled = true;
    }
    // Plain characters cannot end a paragraph, so the check below is needed only after a handled
    // one.
    if (!handled) continue;
    // The next paragraph takes the properties found at its first character; so does the text
    // that continues a drop-cap paragraph.
    if (m_paragraphBoundary && cp + 1 < end) {
      // After the last position there is nothing to look up here; the next piece begins with a
      // forced lookup of its own.
      LookUpParagraph(fc(cp + 1), false);
      StartParagraph();
    }
  }
  FlushText();
  // Events at the end position come after the last character, so the text is flushed before them.
  if (!m_ranges->ProcessEvents(end, false)) throw EWordAbort{};
}

// Has to refuse whatever HandleCharacter treats in a way of its own. A new case for a code of 32
// or above must be excluded here as well, or the character goes straight into the text.
bool TWordReader::IsPlainCharacter(char16_t c) const {
  return c >= 32 && c != 150 && c != 151 && c != 160 && m_chp[wcSpecial] != 1 && !m_skipFieldCode && !m_ranges->InFieldCode() &&
         SpecialCharCode(c) == 0;
}

void TWordReader::FlushText() {
  if (m_pendingText.empty()) return;
  RtfReaderAppendText(m_context, m_pendingText);
  m_pendingText.clear();
}

// The tests run in a fixed order: special characters, then a field instruction being dropped, then
// one being collected, and only then ordinary text. A code such as 19 therefore means different
// things depending on whether its run is marked special.
void TWordReader::HandleCharacter(uint32_t cp, char16_t c, bool sixteenBit) {
  if (m_chp[wcSpecial] == 1) {
    HandleSpecial(cp, c, sixteenBit);
    return;
  }
  if (m_skipFieldCode) {
    // The separator or the end of the field stops the skipping, so the field's result is kept as
    // plain text. The end mark after a result falls under the codes below 32 that are dropped
    // further down.
    if (c == 20 || c == 21) m_skipFieldCode = false;
    return;
  }
  if (m_ranges->InFieldCode()) {
    // Control characters inside an instruction are left out of the field's code.
    if (c >= 32) m_ranges->AppendFieldCode(c);
    return;
  }
  // In tables and text boxes a page or column break becomes a line break, and a section break ends
  // the paragraph instead.
  const bool breaksBecomeLines = InsideTableOrRefused();
  switch (c) {
    case 7: HandleCellMark(); return;
    case 9: RtfReaderAppendSpecial(m_context, scTab); return;
    case 11: RtfReaderAppendSpecial(m_context, scLineBreak); return;
    case 12:
      // Character 12 is both page break and section break; only the section table tells them
      // apart, and only the main text has sections.
      if (m_sectionTable->EndsAt(cp) && m_story == TWordStory::Main) {
        if (breaksBecomeLines) EndParagraph(true);
        else BreakSection(cp);
        return;
      }
      RtfReaderAppendSpecial(m_context, breaksBecomeLines ? scLineBreak : scPageBreak);
      return;
    case 13:
      if (!MakeDropCap()) EndParagraph(true);
      return;
    case 14: RtfReaderAppendSpecial(m_context, breaksBecomeLines ? scLineBreak : scColumnBreak); return;
    case 19: m_skipFieldCode = true; return;
    case 30: RtfReaderAppendSpecial(m_context, scNonBreakingHyphen); return;
    case 31: RtfReaderAppendSpecial(m_context, scOptionalHyphen); return;
    case 150: RtfReaderAppendChar(m_context, u'\u2013'); return;
    case 151: RtfReaderAppendChar(m_context, u'\u2014'); return;
    case 160: RtfReaderAppendSpecial(m_context, scNonBreakingSpace); return;
    default: break;
  }
  if (c < 32) return;
  if (const int special = SpecialCharCode(c); special != 0) {
    RtfReaderAppendSpecial(m_context, special);
    return;
  }
  RtfReaderAppendChar(m_context, c);
}

// Handles characters whose run is marked special. Here the code chooses an object or a field part,
// and the run's other properties say which one.
void TWordReader::HandleSpecial(uint32_t cp, char16_t c, bool sixteenBit) {
  switch (c) {
    case 1: {
      // The same code stands for a picture and for form field data, so the field has to be asked
      // first.
      if (TakeFormFieldData()) return;
      TWordPictureRun run;
      run.oleObject = m_chp[wcOle] == 1;
      run.picturePosition = m_chp[wcPicture];
      if (!m_pictures->ReadInlinePicture(run)) throw EWordAbort{};
      return;
    }
    case 2: RtfReaderAppendSpecial(m_context, scNoteNumber); return;
    case 8: {
      TWordPictureRun run;
      run.oleObject = m_chp[wcOle] == 1;
      run.picturePosition = m_chp[wcPicture];
      const bool header = m_story == TWordStory::Headers;
      const TWordAnchorStory anchor = m_story == TWordStory::Main ? TWordAnchorStory::Main
                                      : header                    ? TWordAnchorStory::Header
                                                                  : TWordAnchorStory::Other;
      // Anchors are given relative to the story: for a story that starts at 500, position 512 is
      // passed as 12. A negative box number in the answer means there is no text to bring in.
      const TWordDrawnObject drawn = m_pictures->ReadDrawnObject(run, static_cast<int32_t>(cp - m_fib.StoryStart(m_story)), anchor, true);
      if (drawn.textBoxNumber >= 0)
        m_ranges->InlineTextBox(header ? TWordStory::HeaderTextBoxes : TWordStory::TextBoxes, drawn.textBoxNumber);
      return;
    }
    case 19:
      m_ranges->FieldBegin(cp);
      // Only after FieldBegin, as TakeFormFieldData takes nothing unless a field's code is open.
      TakeFormFieldData();
      return;
    case 20: m_ranges->FieldSeparator(); return;
    case 21: m_ranges->FieldEnd(cp); return;
    default: break;
  }
  const bool symbolCode = c == 9 || c == 13 || c == 17 || c == 18 || c == 31 || c == 32 || c == 40 || c >= 42;
  if (!symbolCode) return;
  const int32_t symbol = m_chp[wcSymbol];
  if (IsSet(symbol)) {
    // The value packs the character above the font index: 0xF0B70003 is character 0xF0B7 in font
    // 3. It goes through unsigned, since a sign bit would otherwise spread into the shifted
    // result. A character of 0 means the one in the text.
    const auto character = static_cast<int32_t>(static_cast<uint32_t>(symbol) >> 16);
    const int32_t shown = character != 0 ? character : c;
    if (shown >= 32) AppendSymbolField(shown);
    return;
  }
  // Without a symbol, only true 16-bit text can still give one of the document's special
  // characters; everything else is dropped.
  if (sixteenBit) {
    if (const int special = SpecialCharCode(c); special != 0) RtfReaderAppendSpecial(m_context, special);
  }
}

// A character of a field's code marked as carrying data names the form field's data; Word marks
// a character after the instruction, other writers the field's begin.
bool TWordReader::TakeFormFieldData() {
  if (m_chp[wcFieldData] != 1 || !m_fib.IsWord97() || !m_ranges->InFieldCode()) return false;
  // For such a character the picture property holds the position of the form data in the data
  // stream.
  m_ranges->SetFieldFormData(ReadWordFormFieldData(m_dataStream, m_chp[wcPicture]));
  return true;
}

void TWordReader::AppendSymbolField(int32_t character) {
  const auto fontIndex = static_cast<size_t>(static_cast<uint32_t>(m_chp[wcSymbol]) & 0xFFFF);
  // An index beyond the font table falls back on the run's own font. If that has no record either,
  // the field is built with an empty font name.
  THandle font = fontIndex < m_format.Fonts.size() ? m_format.Fonts[fontIndex].record : static_cast<THandle>(m_chp[cpFont]);
  const TRegFont* record = TFontManager::FontOfHandle(font);
  std::unique_ptr<TField> owned = CreateField(kFieldTypeSymbol);
  TField* field = owned.release();
  field->text = BuildSymbolField(character, record != nullptr ? std::u16string_view(record->Name) : std::u16string_view());
  m_doc.AddRangeObject(field);
  TPar& par = *m_context.CurPar;
  par.AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
  // The shown character goes between the field's start and end tokens, so the order of these three
  // steps matters.
  RtfReaderAppendChar(m_context, static_cast<char16_t>(character));
  par.AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
}

void TWordReader::HandleCellMark() {
  const bool rowEnd = m_pap.row.rowEnd == 1;
  if (m_format.RefusesTables) {
    // Text boxes have no tables, so a cell becomes a paragraph of its own and the row end leaves
    // nothing behind.
    if (!rowEnd) EndParagraph(true);
    return;
  }
  if (rowEnd && IsSet(m_pap.row.cellCount)) {
    std::unique_ptr<TTableRow> row = BuildWordTableRow(m_pap.row);
    TPar& par = *m_context.CurPar;
    // A row-end paragraph holds the row's token alone, so whatever was written to it before is
    // removed.
    par.EditContent().Clear();
    par.RecountChars();
    SetParProp(par.Format(), ppInTable, 1);
    // The handle is read while the row is still owned here; the document receives the row on the
    // next line.
    par.AppendToken(ttRowEnd, static_cast<int32_t>(row->Handle()));
    m_doc.AddTableRow(row.release());
    EndParagraph(false);
    return;
  }
  if (rowEnd) {
    // A row end without a cell count cannot describe a row, so it becomes an ordinary paragraph
    // outside any table.
    SetParProp(m_context.CurPar->Format(), ppInTable, 0);
    EndParagraph(true);
    return;
  }
  // A cell mark that no table property reaches (property pages out of step with the text) still
  // ends its paragraph, so that the texts of the cells stay apart.
  if (GetParProp(m_pap.format, ppInTable) != 1) {
    EndParagraph(true);
    return;
  }
  // The mark's properties hold for the paragraph; those taken at its start may come from another
  // run that is not in the table.
  SetParProp(m_context.CurPar->Format(), ppInTable, 1);
  m_context.CurPar->AppendToken(ttCellEnd, 0);
  EndParagraph(false);
}

void TWordReader::BreakSection(uint32_t cp) {
  TSection& closing = *m_sections.back();
  m_context.CurPar->AppendToken(ttSectionBreak, static_cast<int32_t>(closing.Handle()));
  auto* next = new TSection(m_doc);
  // The copy is made before the closing section receives its properties, so the new section does
  // not start with those.
  next->Assign(closing);
  m_doc.AddSectionFront(next);
  const int32_t index = m_sectionTable->SectionAt(cp);
  ApplyWordSepToSection(m_sectionTable->Properties(index, m_pieceModifiers), *m_sections.front(), closing);
  // The kind of break is stored with the section after it but applied to the one being closed: the
  // break after section 0 reads the value of section 1.
  if (index + 1 < m_sectionTable->Count())
    ApplyWordBreakKind(m_sectionTable->Properties(index + 1, {}).slots[wsBreakKind], closing);
  m_sections.push_back(next);
  EndParagraph(false);
}

}  // namespace

bool ReadDocFile(TDocLoadContext& context) {
  bool read = false;
  {
    // The block ends the reader's life before the streams are released below, since it holds
    // references and spans into them.
    TWordReader reader(context);
    try {
      read = reader.Read();
    } catch (const EWordAbort&) {
      read = false;
    } catch (const std::exception&) {
      read = false;
    }
  }
  // Runs after a failure too, as an aborted reading may leave ranges open in the part of the text
  // already read.
  CloseOpenRanges(context);
  context.WordStorage.reset();
  context.WordStream.clear();
  context.WordStream.shrink_to_fit();
  return read;
}
