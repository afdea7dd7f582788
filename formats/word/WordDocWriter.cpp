/*
 * Builds a Word 97 binary document in memory and hands it to the context's output as one compound
 * file. Text of the stories goes into m_main behind room reserved for the header block, the
 * position tables into m_table, and pictures, form field data and oversized paragraph lists into
 * m_data. Write settles fonts, note styles and the style sheet first, then WriteStories walks the
 * paragraphs, recording character and paragraph runs, fields, notes, bookmarks and sections by
 * position. WriteTables turns those records into tables once the text is complete, because it
 * appends to m_main and positions can no longer be derived from its size. The header block is
 * copied over the reserved room last, when all offsets and lengths are known.
 */
#include "formats/word/WordDocWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/DocNavigation.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/word/WordFib.h"
#include "formats/word/WordFormFieldData.h"
#include "formats/word/WordListWriter.h"
#include "formats/word/WordModifierWriter.h"
#include "formats/word/WordPictureWriter.h"
#include "formats/word/WordPropertiesWriter.h"
#include "formats/word/WordPropertyPages.h"
#include "formats/word/WordStyleSheetWriter.h"
#include "formats/word/WordWriterResources.h"
#include "platform/CodePageBytes.h"
#include "platform/CompoundFileFormat.h"
#include "platform/CompoundFileWriter.h"

namespace {

// The text starts right behind this block, so it is also the base of every byte offset given to
// the property runs and of the count in Cp.
constexpr uint32_t kFibSize = 1536;
// Set in the piece's file offset when the text is 8-bit; the offset is then stored doubled.
constexpr uint32_t kEightBitFc = 0x40000000;
// Size in bytes from which StoredParList moves a paragraph's list to m_data.
constexpr size_t kDataStreamListSize = 481;
constexpr int kWindowsLatin = 1252;
// These are built-in style ids of the program; WordStyleIndexOfBuiltIn turns them into the numbers
// used in the file.
constexpr int32_t kFootnoteReferenceStyle = 38;
constexpr int32_t kEndnoteReferenceStyle = 42;

// Stories in the writer's order; the field tables of each.
enum TStoryIndex : size_t { siMain = 0, siFootnotes = 1, siEndnotes = 2, siHeaders = 3, kStoryIndexCount = 4 };

// The 27 characters that Windows-1252 keeps at 0x80-0x9F. The five bytes it leaves without a
// character (0x81, 0x8D, 0x8F, 0x90, 0x9D) are not among them: other readers drop those bytes,
// so U+0081 and its kind make the text UTF-16.
constexpr std::array<char16_t, 27> kWindowsLatinExtras = {
    0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6,
    0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
    0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};

// U+20AC passes through the table and U+00E9 through the range 160 to 255, while U+0081 and U+0141
// fail and force UTF-16 on the whole text.
bool IsEightBitChar(char16_t c) {
  return c < 128 || (c >= 160 && c <= 255) ||
         std::find(kWindowsLatinExtras.begin(), kWindowsLatinExtras.end(), c) != kWindowsLatinExtras.end();
}

// Stores the low 16 bits, low byte first. Both bytes must already exist: the vector is not grown.
void PutShort(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLong(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutShort(bytes, at, value & 0xFFFF);
  PutShort(bytes, at + 2, value >> 16);
}

// A bookmark as WriteTables needs it, with positions counted from the start of its story. The end
// stays empty until the bookmark's end is met; a bookmark that never gets one is written with its
// start as its end.
struct TBookmarkEntry {
  std::u16string name;
  uint32_t start = 0;
  std::optional<uint32_t> end;
};

// One note reference met in the text. WriteNotes follows the reference's partner to the note's
// text, and the position and the automatic flag go into the reference table.
struct TNoteEntry {
  uint32_t referenceCp = 0;
  bool automatic = false;
  TField* reference = nullptr;
};

// Serves for one document only: Write moves the three stream buffers into the compound file at its
// end.
class TWordDocWriter {
 public:
  // The header block starts zeroed, so a table that is never set keeps offset 0 and length 0.
  explicit TWordDocWriter(TDocWriteContext& context)
      : m_context(context), m_doc(context.doc), m_chpx(TWordPropertyKind::Character),
        m_papx(TWordPropertyKind::Paragraph), m_fib(kFibSize, 0) {}

  std::vector<uint8_t> Write();

 private:
  // ---- Ids and modifiers
  TWordWriterIds Ids() const;
  // The returned functions hold a pointer to this writer and must not outlive it.
  TWordModifierEncoders Encoders() const;
  std::vector<uint8_t> ParModifiers(const TParFormat& format, bool styleMode) const;
  uint16_t WordStyleIndexOfBuiltIn(int32_t builtInId) const;

  // ---- Text
  bool NeedsUnicode() const;
  // Characters written so far in all stories, derived from the byte size: with m_main at 1546
  // bytes, UTF-16 text gives (1546 - 1536) / 2 = 5. Valid only while nothing but text follows the
  // header room, so m_textCharacters takes over once WriteTables runs, and m_unicode must be
  // settled before the first character.
  uint32_t Cp() const { return static_cast<uint32_t>((m_main.size() - kFibSize) / (m_unicode ? 2 : 1)); }
  uint32_t StoryCp() const { return Cp() - m_storyStartCp; }
  void WriteChar(char16_t c);
  void CloseCharRun();
  std::vector<uint8_t> RunModifiers(const TCharProps& props) const;
  void WriteSpecialRun(char16_t c, const TCharProps& props, std::initializer_list<std::pair<uint16_t, uint8_t>> extra,
                       std::span<const uint8_t> more = {});
  // Must run before a paragraph's text is written, because m_base and m_baseFormat are what its
  // runs and its list are compared with.
  void BeginGroup(int32_t style);

  // ---- Ranges and paragraphs
  uint32_t WriteRange(const TTextRange& range);
  void WriteParagraphText(int32_t index, int32_t first, int32_t last, const TTextRange& range);
  void WriteRangeObject(TField& field, bool start, int32_t parIndex, int32_t character);
  void WriteField(TField& field, bool start, int32_t parIndex, int32_t character);
  void WriteFormFieldData(const TFormFieldRecord& record);
  void EndOpenRanges(int32_t parIndex);
  void WriteHiddenBookmarks();
  void WriteInlinePicture(TShape& shape);
  void WriteCollapsedHeadingMark();
  std::vector<uint8_t> ParEndList(int32_t index);
  std::vector<uint8_t> ModifiersAgainstStyle(TParFormat format) const;
  std::vector<uint8_t> DropCapParList(int32_t index, const TDropCapRecord& record);
  std::vector<uint8_t> StoredParList(std::vector<uint8_t> modifiers);
  void WriteDropCapEnd(int32_t index, const TField& dropCap);
  void AppendRowModifiers(int32_t index, const TTableRow& row, std::vector<uint8_t>& out) const;
  void WriteParEnd(int32_t index, uint32_t markEnd);
  void WriteExtraParEnd(int32_t index);

  // ---- Stories and tables
  void WriteStories();
  void WriteNotes(TNoteKind kind);
  void WriteHeaders();
  bool HeaderSlotNeeded(const TSection& section, const TField* container) const;
  void WriteTables();
  void WritePieceTable();
  void SetTable(TWordTable table, const std::vector<uint8_t>& bytes);
  void SetSpan(TWordTable table, const TWordTableSpan& span);
  void WriteSections();
  void SetFibValue(uint32_t at, uint32_t value) { PutLong(m_fib, at, value); }

  TDocWriteContext& m_context;
  TDoc& m_doc;
  TWordWriterResources m_resources;
  TWordPictureWriter m_pictures;
  // Becomes the "WordDocument" stream: header room, the text of all stories, then the pages and
  // section lists that WriteTables appends.
  std::vector<uint8_t> m_main;
  // Becomes the "1Table" stream; the header block holds an offset and a length for each table in
  // it.
  std::vector<uint8_t> m_table;
  // Becomes the "Data" stream, left out when empty. Text and paragraph lists point into it by byte
  // offset, so it only ever grows at the end.
  std::vector<uint8_t> m_data;
  // One width for the text of all stories, since WritePieceTable describes them as a single piece.
  bool m_unicode = false;
  TWordPropertyPages m_chpx;
  TWordPropertyPages m_papx;
  std::vector<uint8_t> m_fib;

  // Character runs.
  TCharProps m_current{};
  // Character and paragraph formats of the style m_groupStyle, filled by BeginGroup.
  TCharProps m_base{};
  TParFormat m_baseFormat{};
  // The start value is no valid style index, so the first paragraph's style is resolved and not
  // taken as already current.
  int32_t m_groupStyle = -2;
  // Byte offset in m_main of the first character whose run has not yet been given to m_chpx. Runs
  // follow each other without gaps because each one starts where the last ended.
  size_t m_runStart = kFibSize;
  // The same for paragraphs and m_papx: the first byte that belongs to no finished paragraph yet.
  size_t m_parStart = kFibSize;
  // While set, RunModifiers puts the footnote or endnote reference style in front of a run's
  // differences. Close the open run before changing it.
  bool m_inNoteRef = false;
  TNoteKind m_noteRefKind = TNoteKind::Footnote;

  // Stories.
  TStoryIndex m_story = siMain;
  // Character position at which the current story begins, counted over all stories; StoryCp
  // subtracts it.
  uint32_t m_storyStartCp = 0;
  // Set while notes and headers are written. They lie outside the context's range, so tables in
  // them count as whole, and their paragraphs do not step the progress.
  bool m_inSubStories = false;
  // Lengths in characters, the closing mark of a note or header story included.
  std::array<uint32_t, kStoryIndexCount> m_storyLength{};
  // Holds one position for each field mark, parallel to m_fieldDescriptors; entries must be added
  // to both together.
  std::array<std::vector<uint32_t>, kStoryIndexCount> m_fieldCps;
  std::array<std::vector<std::array<uint8_t, 2>>, kStoryIndexCount> m_fieldDescriptors;
  // Index 0 is footnotes and 1 endnotes, here and in m_noteTexts.
  std::array<std::vector<TNoteEntry>, 2> m_notes;
  std::array<std::vector<uint32_t>, 2> m_noteTexts;
  std::vector<uint32_t> m_headerCps;
  // Each section with the position just after its last character. The last one is added by
  // WriteStories after all stories are written.
  std::vector<std::pair<uint32_t, TSection*>> m_sections;

  // Range objects.
  std::vector<TBookmarkEntry> m_bookmarks;
  // Holds indexes rather than pointers, because m_bookmarks may move its entries as it grows.
  std::map<const TField*, size_t> m_bookmarkOf;
  // Range objects whose start was written and whose end is still to come. An end that finds no
  // entry here is ignored.
  std::vector<TField*> m_openRanges;
  // A check box whose result is left out: readers draw the box from its data and would show both.
  const TField* m_resultLeftOut = nullptr;
  std::vector<std::u16string> m_hiddenBookmarks;
  bool m_hiddenWritten = false;
  // Runs on through the whole document so that each heading gets a name of its own.
  int32_t m_collapsedCounter = 0;
  // The lists already moved to m_data, with their offsets at the same index in m_dataListOffsets.
  std::vector<std::vector<uint8_t>> m_dataLists;
  std::vector<uint32_t> m_dataListOffsets;
  bool m_hasPictures = false;
  uint32_t m_textCharacters = 0;  // of all stories, once written
};

// ---- Ids and modifiers

TWordWriterIds TWordDocWriter::Ids() const {
  TWordWriterIds ids;
  ids.fontId = [this](THandle font) { return static_cast<uint16_t>(m_resources.FontId(font)); };
  // A style index out of range, or a style without a file number, is written as style 0.
  ids.styleIndex = [this](int32_t style) {
    const TStyleList& styles = m_doc.Styles();
    return static_cast<uint16_t>(styles.IsValidIndex(style) && styles[style].FileNumber >= 0 ? styles[style].FileNumber : 0);
  };
  ids.listNumber = [this](THandle list) { return m_context.ListNumber(list); };
  return ids;
}

// Paragraph modifiers in two forms. For a paragraph the format has already been reduced by
// ModifiersAgainstStyle, and its tabs are set against those in m_baseFormat, so BeginGroup must
// have run for its style. For a style definition the tabs are taken out of the general encoding
// and written as one operand at the end.
std::vector<uint8_t> TWordDocWriter::ParModifiers(const TParFormat& format, bool styleMode) const {
  const TStyleList& styles = m_doc.Styles();
  const int32_t styleIndex = GetParProp(format, ppStyle);
  const TStyle* style = styles.IsValidIndex(styleIndex) ? &styles[styleIndex] : nullptr;
  std::vector<uint8_t> out;
  const TWordWriterIds ids = Ids();
  if (!styleMode) {
    TWordParContext parContext{ids};
    if (style != nullptr) {
      const int32_t tabs = GetParProp(m_baseFormat, ppTabTable);
      parContext.styleTabTable = tabs == kUnsetProp ? 0 : tabs;
      parContext.styleIsHeading = style->IsHeading();
    }
    // When the context does not write table rows, the paragraphs must not claim to lie in a table
    // either.
    parContext.writeInTable = m_context.writeTableRows;
    AppendWordParModifiers(format, parContext, out);
    return out;
  }
  // A style states its tabs in full: every position of its base chain deleted, its own added.
  TParFormat withoutTabs = format;
  // Cleared in the copy only: styleIndex was read from the original format above and is needed for
  // the base chain below.
  ClearParProp(withoutTabs, ppStyle);
  ClearParProp(withoutTabs, ppTabTable);
  TWordParContext parContext{ids};
  parContext.styleIsHeading = style != nullptr && style->IsHeading();
  parContext.writeInTable = true;
  AppendWordParModifiers(withoutTabs, parContext, out);
  const int32_t own = GetParProp(format, ppTabTable);
  std::vector<int32_t> deleted;
  if (style != nullptr) {
    for (const int base : styles.GetBaseChain(styleIndex)) {
      const int32_t table = GetParProp(styles[base].ParFormat, ppTabTable);
      if (table == kUnsetProp) continue;
      for (const uint32_t stop : TabManager().Table(table).Stops()) {
        const int32_t position = UnpackTabStop(stop).position;
        // Several styles of the chain may have a stop at the same position, which is deleted once.
        if (std::find(deleted.begin(), deleted.end(), position) == deleted.end()) deleted.push_back(position);
      }
    }
  }
  // With bases that have stops at 720 and 1440 and a style that has 1440 and 2880, the operand
  // deletes 720 and 1440 and adds 1440 and 2880. The stop at 1440 survives because it is added
  // again.
  const std::vector<uint32_t> added = own == kUnsetProp ? std::vector<uint32_t>{} : TabManager().Table(own).Stops();
  if (!deleted.empty() || !added.empty()) {
    const std::vector<uint8_t> operand = WordTabOperand(deleted, added);
    AppendWordShort(out, 0xC60D);
    out.insert(out.end(), operand.begin(), operand.end());
  }
  return out;
}

TWordModifierEncoders TWordDocWriter::Encoders() const {
  TWordModifierEncoders encoders;
  encoders.charModifiers = [this](const TCharProps& props) {
    std::vector<uint8_t> out;
    AppendWordCharModifiers(props, Ids(), out);
    return out;
  };
  encoders.parModifiers = [this](const TParFormat& format, bool styleMode) { return ParModifiers(format, styleMode); };
  return encoders;
}

// Gives 0 when the document lacks the built-in style or the style has no file number.
uint16_t TWordDocWriter::WordStyleIndexOfBuiltIn(int32_t builtInId) const {
  const TStyleList& styles = m_doc.Styles();
  const int index = styles.IndexOfBuiltIn(builtInId);
  return static_cast<uint16_t>(styles.IsValidIndex(index) && styles[index].FileNumber >= 0 ? styles[index].FileNumber : 0);
}

// ---- Text

// 8-bit text when every character of the whole document and every field code fits Windows-1252.
bool TWordDocWriter::NeedsUnicode() const {
  // The decision covers the whole document and not just the written range. It has to fall before
  // the first character, since positions are computed from the character width.
  for (int32_t p = 0; p < m_doc.ParCount(); ++p) {
    const TMemory& content = m_doc.Par(p).Content();
    for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
      // Tokens cannot force UTF-16: the highest code written for one is 160, the non-breaking
      // space.
      if (item.isToken) continue;
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
        if (!IsEightBitChar(ReadTextUnit(content.Data(), offset))) return true;
    }
  }
  for (const TField* field : m_doc.RangeObjects()) {
    // Field codes are kept in the field and not in paragraph content, so the walk above does not
    // meet them. Bookmark names need no check because their table stores 16-bit units in either
    // case.
    if (field->Kind() != TFieldKind::Field) continue;
    if (std::any_of(field->text.begin(), field->text.end(), [](char16_t c) { return c > 255; })) return true;
  }
  return false;
}

void TWordDocWriter::WriteChar(char16_t c) {
  if (m_unicode) {
    AppendWordShort(m_main, c);
    return;
  }
  const std::optional<uint8_t> byte = c < 128 ? std::optional<uint8_t>(static_cast<uint8_t>(c))
                                              : platform::EncodeCharToByte(c, kWindowsLatin);
  // A character that cannot be encoded still takes its one byte; dropping it would shift the
  // positions recorded for everything after it.
  m_main.push_back(byte.value_or(static_cast<uint8_t>('?')));
}

std::vector<uint8_t> TWordDocWriter::RunModifiers(const TCharProps& props) const {
  std::vector<uint8_t> out;
  // The reference style comes first so that the run's own differences, which follow it, are
  // applied on top.
  if (m_inNoteRef) {
    AppendWordShort(out, 0x4A30);
    AppendWordShort(out, WordStyleIndexOfBuiltIn(m_noteRefKind == TNoteKind::Footnote ? kFootnoteReferenceStyle
                                                                                     : kEndnoteReferenceStyle));
  }
  TCharProps differences = props;
  // Works on a copy: what equals the paragraph style is dropped, and an empty list means the run
  // looks just as its style says.
  RemoveEqualCharProps(differences, m_base);
  AppendWordCharModifiers(differences, Ids(), out);
  return out;
}

// Gives the pending characters to m_chpx under the formatting in force now. Call it before
// m_current, m_base or m_inNoteRef changes, or text already written would take on the new state.
void TWordDocWriter::CloseCharRun() {
  if (m_runStart == m_main.size()) return;
  const std::vector<uint8_t> list = RunModifiers(m_current);
  m_chpx.AddRun(static_cast<uint32_t>(m_runStart), static_cast<uint32_t>(m_main.size()), list);
  m_runStart = m_main.size();
}

// A character in a run of its own: the differences of props, then the special modifiers.
void TWordDocWriter::WriteSpecialRun(char16_t c, const TCharProps& props,
                                     std::initializer_list<std::pair<uint16_t, uint8_t>> extra,
                                     std::span<const uint8_t> more) {
  // The pending run ends before the character and m_runStart moves behind it, so the special
  // modifiers touch no neighbouring text.
  CloseCharRun();
  WriteChar(c);
  std::vector<uint8_t> list = RunModifiers(props);
  for (const auto& [opcode, value] : extra) {
    AppendWordShort(list, opcode);
    AppendWordByte(list, value);
  }
  list.insert(list.end(), more.begin(), more.end());
  m_chpx.AddRun(static_cast<uint32_t>(m_runStart), static_cast<uint32_t>(m_main.size()), list);
  m_runStart = m_main.size();
}

// Runs store only what differs from the style of their group of paragraphs.
void TWordDocWriter::BeginGroup(int32_t style) {
  // With an unchanged style the open run goes on, so one run may span several paragraphs.
  if (style == m_groupStyle) return;
  // The pending run was written under the old style and has to be compared with it before m_base
  // is replaced below.
  CloseCharRun();
  m_groupStyle = style;
  const TStyleList& styles = m_doc.Styles();
  if (styles.IsValidIndex(style)) {
    ResolveStyleFormats(styles[style], &m_base, &m_baseFormat, TResolveFlags::KeepLanguage);
  } else {
    GetDefaultCharProps(m_base);
    GetDefaultParProps(m_baseFormat);
  }
}

// ---- Ranges and paragraphs

uint32_t TWordDocWriter::WriteRange(const TTextRange& range) {
  // The result counts everything written, added paragraph marks included. WriteStories stores it
  // as the length of the main story.
  const uint32_t before = Cp();
  m_context.paragraphCounter = 0;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
    TPar& par = m_doc.Par(p);
    BeginGroup(GetParProp(par.Format(), ppStyle));
    const int32_t first = p == range.start.paragraph ? range.start.character : 0;
    // The range's end is exclusive and WriteParagraphText takes an inclusive last character. A
    // range from paragraph 3, character 2, to paragraph 5, character 4, writes paragraph 3 from
    // character 2, all of paragraph 4 and characters 0 to 3 of paragraph 5.
    const int32_t end = p == range.end.paragraph ? range.end.character : par.CharCount();
    WriteParagraphText(p, first, end - 1, range);
  }
  CloseCharRun();
  return Cp() - before;
}

// Marks a collapsed heading with a bookmark of no characters at its start. Names the document
// already uses are passed over: if it has "_collapsedh_1", the first mark is "_collapsedh_2".
void TWordDocWriter::WriteCollapsedHeadingMark() {
  std::u16string name;
  do {
    const std::string number = std::to_string(++m_collapsedCounter);
    name = u"_collapsedh_" + std::u16string(number.begin(), number.end());
  } while (FindBookmark(m_doc, name) != nullptr);
  m_bookmarks.push_back({name, StoryCp(), StoryCp()});
}

// The picture's block goes to "Data"; the text holds a picture character naming it.
void TWordDocWriter::WriteInlinePicture(TShape& shape) {
  std::vector<uint8_t> location;
  AppendWordShort(location, 0x6A03);
  // The offset is taken before the block is appended, so it is where the block will begin.
  AppendWordLong(location, static_cast<uint32_t>(m_data.size()));
  const std::vector<uint8_t> block = m_pictures.InlinePictureBlock(shape);
  m_data.insert(m_data.end(), block.begin(), block.end());
  // Bullet pictures are stored in the text only to be found again: other readers must not show them.
  if (m_resources.IsPictureBullet(shape))
    WriteSpecialRun(1, m_current, {{0x0855, 1}, {0x083C, 1}}, location);
  else
    WriteSpecialRun(1, m_current, {{0x0855, 1}}, location);
  m_hasPictures = true;
}

// Where the range ends: the pictures of picture bullets inside their bookmark, then the caret
// and the writing target as bookmarks of no characters.
void TWordDocWriter::WriteHiddenBookmarks() {
  // Several places in WriteParagraphText may reach this for the same paragraph; the flag lets only
  // the first one write.
  if (m_hiddenWritten) return;
  m_hiddenWritten = true;
  if (!m_resources.pictureBullets.empty()) {
    const uint32_t start = StoryCp();
    for (TShape* picture : m_resources.pictureBullets) WriteInlinePicture(*picture);
    m_bookmarks.push_back({u"_PictureBullets", start, StoryCp()});
  }
  for (const std::u16string& name : m_hiddenBookmarks) m_bookmarks.push_back({name, StoryCp(), StoryCp()});
}

// Writes the characters first to last, both included, and ends the paragraph. Text units and the
// tokens that count as characters advance one shared position; the other tokens act at the
// position where they stand. Formatting is not written with the text but gathered in m_current and
// stored when a run closes.
void TWordDocWriter::WriteParagraphText(int32_t index, int32_t first, int32_t last, const TTextRange& range) {
  TPar& par = m_doc.Par(index);
  NormalizeParContent(par);
  const bool lastOfRange = index == range.end.paragraph;
  TCharProps props{};
  // A paragraph entered in its middle needs the state in force at that character, because the
  // property tokens before it are passed over.
  ParCharAttrsAt(m_doc, index, first, props);
  if (!SameCharProps(props, m_current)) {
    CloseCharRun();
    m_current = props;
  }
  const TParFormat& format = par.Format();
  if (first == 0 && m_story == siMain && GetParProp(format, ppCollapsed) == 1 &&
      GetParProp(format, ppOutlineLevel) >= 0 && GetParProp(format, ppOutlineLevel) < 9 &&
      GetParProp(format, ppInTable) != 1 && WriterOptions().collapsedHeadings == 0)
    WriteCollapsedHeadingMark();

  // Capped at the paragraph's final mark so that the bookmarks stand before it: in a paragraph of
  // 10 characters a range ending at 10 gives 9, one ending at 4 gives 4. In other paragraphs and
  // stories -1 matches no position.
  const int32_t hiddenAt = lastOfRange && m_story == siMain ? std::min(range.end.character, par.CharCount() - 1) : -1;
  const TMemory& content = par.Content();
  int32_t character = 0;
  std::optional<size_t> markEnd;
  bool pastLast = false;
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2, ++character) {
        if (character == hiddenAt) WriteHiddenBookmarks();
        if (character < first) continue;
        if (character > last) {
          pastLast = true;
          break;
        }
        // Characters of a left-out result are not written but still counted, as positions in the
        // paragraph must keep matching first and last.
        if (m_resultLeftOut == nullptr) WriteChar(ReadTextUnit(content.Data(), offset));
      }
      if (pastLast) break;
      continue;
    }
    const TContentToken& token = item.token;
    const bool counts = TokenCountsAsCharacter(token.tag);
    if (counts && character == hiddenAt) WriteHiddenBookmarks();
    if (character > last) {
      // Only the field ends right after the last character go with it.
      if (token.tag != ttFieldEnd) break;
      // An end whose start was not written is dropped by WriteRangeObject, so no unpaired field
      // mark arises here.
      if (TField* field = FieldHandles().Find(static_cast<THandle>(token.value)); field != nullptr && field->Kind() == TFieldKind::Field)
        WriteRangeObject(*field, false, index, character);
      continue;
    }
    if (character < first && counts) {
      ++character;
      continue;
    }
    // Tags below ttSpecialChar are character properties, the tag being the index into m_current.
    // The run is closed first so that the text before the token keeps its old formatting.
    if (token.tag < ttSpecialChar) {
      if (character >= first) {
        CloseCharRun();
        m_current[token.tag] = token.value;
      }
      continue;
    }
    switch (token.tag) {
      case ttSpecialChar:
        // The paragraph mark is written even inside a left-out result, which keeps the paragraphs
        // apart.
        if (m_resultLeftOut != nullptr && token.value != scParagraphMark) break;
        switch (token.value) {
          case scParagraphMark: WriteChar(13); break;
          case scColumnBreak: WriteChar(14); break;
          case scLineBreak: WriteChar(11); break;
          case scPageBreak: WriteChar(12); break;
          case scTab: WriteChar(9); break;
          case scNonBreakingSpace: WriteChar(160); break;
          case scNonBreakingHyphen: WriteChar(30); break;
          case scOptionalHyphen: WriteChar(31); break;
          case scNoteNumber: WriteSpecialRun(2, m_current, {{0x0855, 1}}); break;
          default: break;
        }
        break;
      case ttSectionBreak:
        // The written text ends here, so the break becomes a plain paragraph mark; WriteStories
        // adds the entry of the last section itself.
        if (lastOfRange) {
          WriteChar(13);
        } else {
          WriteChar(12);
          // Taken after the break character is written, so the recorded position lies just behind
          // it and the break belongs to the section it ends.
          if (TSection* section = SectionHandles().Find(static_cast<THandle>(token.value)))
            m_sections.emplace_back(Cp(), section);
        }
        break;
      case ttCellEnd:
      // Cells and rows end in the same character. A row's end is told apart by the row modifiers
      // that ParEndList adds to its paragraph.
      case ttRowEnd: WriteChar(7); break;
      case ttShape:
        if (m_resultLeftOut != nullptr) break;
        if (TShape* shape = ShapeHandles().Find(static_cast<THandle>(token.value))) WriteInlinePicture(*shape);
        break;
      case ttFieldStart:
      case ttFieldEnd:
        if (TField* field = FieldHandles().Find(static_cast<THandle>(token.value))) {
          // A drop cap writes no marks of its own. At its end the text so far becomes a separate
          // paragraph, but only when the paragraph is written from its first character.
          if (field->Kind() != TFieldKind::DropCap)
            WriteRangeObject(*field, token.tag == ttFieldStart, index, character);
          else if (token.tag == ttFieldEnd && first == 0 && par.HasFlag(pfDropCap))
            WriteDropCapEnd(index, *field);
        }
        break;
      default: break;
    }
    if (counts) {
      // Remembered because field ends may still be written behind this character, and the
      // paragraph's property run has to stop at the mark.
      if (character == last) markEnd = m_main.size();
      ++character;
    }
  }
  // Catches the case where the walk stopped before reaching hiddenAt, for instance a range that
  // ends at character 0 of a paragraph whose first token is a property.
  if (hiddenAt >= 0) WriteHiddenBookmarks();
  if (lastOfRange) EndOpenRanges(index);
  // A paragraph cut off by the range has no mark of its own yet. With 10 characters and a range
  // ending at 4, last is 3, which is below 9, so a mark is added.
  const bool partial = last < par.CharCount() - 1;
  if (partial) {
    WriteChar(13);
    markEnd = m_main.size();
  }
  WriteParEnd(index, markEnd.value_or(m_main.size()));
  ++m_context.paragraphCounter;
  if (!m_inSubStories) m_context.StepSaveProgress();
}

// Closes the last opened object first, which keeps nested fields properly nested. The loop ends
// because WriteRangeObject removes each entry before handling it.
void TWordDocWriter::EndOpenRanges(int32_t parIndex) {
  while (!m_openRanges.empty()) WriteRangeObject(*m_openRanges.back(), false, parIndex, 0);
}

// At the start this writes mark 19, the field code between two spaces and separator 20; the result
// follows from the paragraph walk, and the end writes mark 21. Index entries get no separator and
// no entries in the field table.
void TWordDocWriter::WriteField(TField& field, bool start, int32_t parIndex, int32_t character) {
  const bool indexEntry = field.FieldType() == kFieldTypeIndexEntry;
  std::vector<uint32_t>& cps = m_fieldCps[m_story];
  std::vector<std::array<uint8_t, 2>>& descriptors = m_fieldDescriptors[m_story];
  // The marks and the code use the formatting found just inside the field; the walk's own state is
  // put back afterwards so that the text that follows is unaffected.
  const TCharProps before = m_current;
  CloseCharRun();
  TCharProps inside{};
  ParCharAttrsAt(m_doc, parIndex, character + 1, inside);
  if (start) {
    inside[cpFont] = m_current[cpFont];
    if (!indexEntry) {
      // The position is taken before the mark is written and is therefore that of the mark itself.
      // The low five bits of each descriptor's first byte repeat the mark's code: 0x13 is 19, 0x94
      // gives 20 and 0x95 gives 21.
      cps.push_back(StoryCp());
      descriptors.push_back({0x13, field.FieldType()});
    }
    if (indexEntry)
      WriteSpecialRun(19, inside, {{0x0802, 1}, {0x0855, 1}});
    else
      WriteSpecialRun(19, inside, {{0x0855, 1}});
    m_current = inside;
    WriteChar(32);
    for (const char16_t c : field.text) WriteChar(c);
    WriteChar(32);
    CloseCharRun();
    if (field.formField && IsFormField(field.FieldType())) {
      WriteFormFieldData(*field.formField);
      // The outermost check box stays the owner, so one nested in its result cannot switch the
      // text back on too early.
      if (field.formField->type == TFormFieldType::CheckBox && m_resultLeftOut == nullptr) m_resultLeftOut = &field;
    }
    if (!indexEntry) {
      cps.push_back(StoryCp());
      descriptors.push_back({0x94, 0xFF});
      WriteSpecialRun(20, m_current, {{0x0855, 1}});
    }
    m_current = before;
    return;
  }
  // Cleared by the owning field only, after which the walk writes characters again.
  if (&field == m_resultLeftOut) m_resultLeftOut = nullptr;
  if (!indexEntry) {
    cps.push_back(StoryCp());
    descriptors.push_back({0x95, 0x80});
  }
  inside[cpFont] = m_current[cpFont];
  if (indexEntry)
    WriteSpecialRun(21, inside, {{0x0855, 1}, {0x0802, 1}});
  else
    WriteSpecialRun(21, inside, {{0x0855, 1}});
  m_current = before;
}

// The data goes to "Data"; a hidden character after the instruction names it, as Word has it.
void TWordDocWriter::WriteFormFieldData(const TFormFieldRecord& record) {
  std::vector<uint8_t> location;
  AppendWordShort(location, 0x6A03);
  AppendWordLong(location, static_cast<uint32_t>(m_data.size()));
  const std::vector<uint8_t> block = WordFormFieldDataBlock(record);
  m_data.insert(m_data.end(), block.begin(), block.end());
  WriteSpecialRun(1, m_current, {{0x0802, 1}, {0x0806, 1}, {0x0855, 1}}, location);
}

// Handles both ends of fields, bookmarks, note references and number marks, and the single mark of
// an anchored shape. Started objects wait in m_openRanges until their end comes or EndOpenRanges
// forces it.
void TWordDocWriter::WriteRangeObject(TField& field, bool start, int32_t parIndex, int32_t character) {
  if (!start) {
    const auto open = std::find(m_openRanges.begin(), m_openRanges.end(), &field);
    // The object began outside the written range, or is not of a kind that is tracked, and an end
    // alone would be unpaired.
    if (open == m_openRanges.end()) return;
    m_openRanges.erase(open);
  }
  switch (field.Kind()) {
    case TFieldKind::Field: WriteField(field, start, parIndex, character); break;
    case TFieldKind::Bookmark:
      // Leaves the switch rather than the method, so a hidden bookmark is tracked as open although
      // nothing is written for it.
      if ((field.flags & ffHidden) != 0) break;
      if (start) {
        m_bookmarkOf[&field] = m_bookmarks.size();
        m_bookmarks.push_back({field.text, StoryCp(), std::nullopt});
      } else if (const auto it = m_bookmarkOf.find(&field); it != m_bookmarkOf.end()) {
        m_bookmarks[it->second].end = StoryCp();
      }
      break;
    case TFieldKind::NoteReference:
      // At the start this keeps the text before the reference out of the reference style; at the
      // end it stores the reference while m_inNoteRef is still set.
      CloseCharRun();
      if (start) {
        const size_t kind = field.noteKind == TNoteKind::Endnote ? 1 : 0;
        m_notes[kind].push_back({StoryCp(), (field.flags & ffAutoNumber) != 0, &field});
        m_noteRefKind = field.noteKind;
      }
      m_inNoteRef = start;
      break;
    case TFieldKind::NoteNumberMark:
      CloseCharRun();
      m_inNoteRef = start;
      // The kind follows from the story being written, not from the mark.
      m_noteRefKind = m_story == siEndnotes ? TNoteKind::Endnote : TNoteKind::Footnote;
      break;
    case TFieldKind::ShapeAnchor:
      // An anchor covers no text, so its end needs nothing and it never enters m_openRanges.
      if (!start) return;
      if (TShape* shape = ShapeHandles().Find(field.AnchoredShape())) {
        // The shape is registered at the position of the anchor character, before that character
        // is written.
        m_pictures.AddFloatingShape(*shape, m_story == siHeaders ? TWordShapeGroup::Header : TWordShapeGroup::Main,
                                    static_cast<int32_t>(StoryCp()));
        WriteSpecialRun(8, m_current, {{0x0855, 1}});
        m_hasPictures = true;
      }
      return;
    default: return;
  }
  if (start) m_openRanges.push_back(&field);
}

// A row needs two facts about its table: whether all of it is written, and the leftmost text edge
// over all its rows. Rows with left edge 0 and padding 108, and left edge -50 and padding 100,
// give 108 and 50, hence 50.
void TWordDocWriter::AppendRowModifiers(int32_t index, const TTableRow& row, std::vector<uint8_t>& out) const {
  const TTextRange table = TableRange(m_doc, index);
  const bool wholeTable = m_inSubStories || (ComparePositions(table.start, m_context.range.start) >= 0 &&
                                             ComparePositions(table.end, m_context.range.end) <= 0);
  int32_t tableLeft = INT32_MAX;
  for (const TTableRow* other : TableRowsOf(m_doc, index)) {
    const TRowFormat& format = other->format;
    // The first cell's own left padding wins; where it is unset the row's padding counts.
    const int32_t cellLeft = format.cellCount > 0 ? format.cells[0].paddings[0] : kUnsetProp;
    tableLeft = std::min(tableLeft, format.leftEdge + (cellLeft == kUnsetProp ? format.paddings[0] : cellLeft));
  }
  AppendWordTableRowModifiers(row.format, wholeTable, tableLeft == INT32_MAX ? row.format.leftEdge : tableLeft, out);
}

// The paragraph's property list: its format less what its style gives, the hanging list tab.
std::vector<uint8_t> TWordDocWriter::ParEndList(int32_t index) {
  const TPar& par = m_doc.Par(index);
  TParFormat format = par.Format();
  // The page break goes to the drop cap's own paragraph, which is written first; kept here as
  // well, it would break the page a second time.
  if (par.HasFlag(pfDropCap)) SetParProp(format, ppPageBreakBefore, 0);
  const int32_t list = GetParProp(format, ppList);
  const int32_t left = GetParProp(format, ppLeftIndent);
  // With a hanging first line the text after the label has to start at the left indent. For a left
  // indent of 720 and a first-line indent of -360, a list tab is added at 720 unless a stop stands
  // there already.
  if (list != 0 && list != kUnsetProp && GetParProp(format, ppFirstIndent) < 0 && left > 0) {
    const int32_t own = GetParProp(format, ppTabTable);
    TTabTable table = own == kUnsetProp ? TTabTable{} : TabManager().Table(own);
    if (!table.HasTabStop(left)) {
      table.AddTabStop(left, TTabAlign::ListTab, TTabLeader::None);
      table.SortTabStops();
      SetParProp(format, ppTabTable, TabManager().InternTable(table));
    }
  }
  // A cell mark in a paragraph not marked as in the table is no cell mark to a reader, and the
  // rows after it fall apart: a paragraph that ends a cell is always written in the table.
  if (m_context.writeTableRows && EndsCell(m_doc, index)) SetParProp(format, ppInTable, 1);
  std::vector<uint8_t> modifiers = ModifiersAgainstStyle(format);
  if (m_context.writeTableRows)
    if (const TTableRow* row = TableRowHandles().Lookup(par.GetEndObject(ttRowEnd))) AppendRowModifiers(index, *row, modifiers);
  // Moved out last, because the row modifiers count towards the size that decides where the list
  // is stored.
  return StoredParList(std::move(modifiers));
}

// What the format sets beyond its style, the style index kept.
std::vector<uint8_t> TWordDocWriter::ModifiersAgainstStyle(TParFormat format) const {
  const int32_t style = GetParProp(format, ppStyle);
  // This may drop the style index along with the other equal properties, which is why it was saved
  // above and is set again afterwards.
  RemoveEqualParProps(format, m_baseFormat);
  SetParProp(format, ppStyle, style);
  // "Not in a table" is the file's default: stated outright after a table, other readers take
  // the next table for part of the one before it.
  if (GetParProp(format, ppInTable) == 0 && GetParProp(m_baseFormat, ppInTable) != 1) ClearParProp(format, ppInTable);
  return ParModifiers(format, false);
}

// The list of the drop cap's own paragraph: the default format at the drop cap's line height,
// kept with the text it drops into.
std::vector<uint8_t> TWordDocWriter::DropCapParList(int32_t index, const TDropCapRecord& record) {
  const TParFormat& own = m_doc.Par(index).Format();
  TParFormat format;
  GetDefaultParProps(format);
  SetParProp(format, ppLineSpacing, record.lineHeight);
  SetParProp(format, ppLineSpacingMode, 0);
  CopyParProp(format, ppLeftIndent, own);
  CopyParProp(format, ppPageBreakBefore, own);
  SetParProp(format, ppKeepWithNext, 1);
  CopyParProp(format, ppStyle, own);
  std::vector<uint8_t> modifiers = ModifiersAgainstStyle(format);
  AppendWordShort(modifiers, 0x261B);
  AppendWordByte(modifiers, record.type == 2 ? 160 : 32);
  AppendWordShort(modifiers, 0x442C);
  // The type sits in the low bits and the line count above them: type 1 over 3 lines gives 1 | 24
  // = 25.
  AppendWordShort(modifiers, static_cast<uint32_t>(record.type | record.lines * 8));
  if (record.distance > 0) {
    AppendWordShort(modifiers, 0x842F);
    AppendWordShort(modifiers, static_cast<uint32_t>(record.distance));
  }
  return StoredParList(std::move(modifiers));
}

// Ends the drop cap's text with a paragraph mark of its own. m_parStart then points behind that
// mark, so the rest of the paragraph gets its own run with the list from ParEndList.
void TWordDocWriter::WriteDropCapEnd(int32_t index, const TField& dropCap) {
  CloseCharRun();
  WriteChar(13);
  m_papx.AddRun(static_cast<uint32_t>(m_parStart), static_cast<uint32_t>(m_main.size()), DropCapParList(index, dropCap.dropCap));
  m_parStart = m_main.size();
}

// A list too big for a property page goes to "Data", an identical one shared.
std::vector<uint8_t> TWordDocWriter::StoredParList(std::vector<uint8_t> modifiers) {
  // The first two bytes stay with the paragraph; the rest moves to m_data behind a 16-bit length.
  // A list of 500 bytes leaves 498 there and shrinks to 8: the two bytes kept, a 2-byte opcode and
  // a 4-byte offset.
  if (modifiers.size() < kDataStreamListSize) return modifiers;
  const std::vector<uint8_t> rest(modifiers.begin() + 2, modifiers.end());
  uint32_t offset = 0;
  const auto found = std::find(m_dataLists.begin(), m_dataLists.end(), rest);
  if (found != m_dataLists.end()) {
    offset = m_dataListOffsets[static_cast<size_t>(found - m_dataLists.begin())];
  } else {
    offset = static_cast<uint32_t>(m_data.size());
    AppendWordShort(m_data, static_cast<uint32_t>(rest.size()));
    m_data.insert(m_data.end(), rest.begin(), rest.end());
    m_dataLists.push_back(rest);
    m_dataListOffsets.push_back(offset);
  }
  modifiers.resize(2);
  AppendWordShort(modifiers, 0x6646);
  AppendWordLong(modifiers, offset);
  return modifiers;
}

// Gives the paragraph's run to m_papx, from m_parStart up to and including its mark. Characters
// already written behind the mark count towards the next paragraph, except at the end of the main
// range, where no paragraph follows to take them.
void TWordDocWriter::WriteParEnd(int32_t index, uint32_t markEnd) {
  const std::vector<uint8_t> list = ParEndList(index);
  // A paragraph that wrote nothing adds no run.
  if (markEnd > m_parStart) m_papx.AddRun(static_cast<uint32_t>(m_parStart), markEnd, list);
  m_parStart = markEnd;
  if (m_main.size() > markEnd && index == m_context.range.end.paragraph && m_story == siMain) {
    // Field ends after the range's last mark get a paragraph of their own.
    CloseCharRun();
    WriteChar(13);
    CloseCharRun();
    m_papx.AddRun(static_cast<uint32_t>(m_parStart), static_cast<uint32_t>(m_main.size()), list);
    m_parStart = m_main.size();
  }
}

// A paragraph mark of its own with the paragraph's properties and those at its end.
void TWordDocWriter::WriteExtraParEnd(int32_t index) {
  CloseCharRun();
  WriteChar(13);
  const std::vector<uint8_t> list = ParEndList(index);
  m_papx.AddRun(static_cast<uint32_t>(m_parStart), static_cast<uint32_t>(m_main.size()), list);
  m_parStart = m_main.size();
  TPar& par = m_doc.Par(index);
  TCharProps atEnd{};
  // The maximum keeps the position at 0 for a paragraph without characters.
  CharPropsAt(par, std::max(0, par.CharCount() - 1), atEnd);
  std::vector<uint8_t> chars;
  // Encoded in full and not as differences from m_base, unlike the runs of ordinary text.
  AppendWordCharModifiers(atEnd, Ids(), chars);
  m_chpx.AddRun(static_cast<uint32_t>(m_runStart), static_cast<uint32_t>(m_main.size()), chars);
  m_runStart = m_main.size();
}

// ---- Stories

void TWordDocWriter::WriteStories() {
  // Reserves the header's room; Write copies the finished block over it at the very end.
  m_main.resize(kFibSize, 0);
  m_unicode = NeedsUnicode();
  GetDefaultCharProps(m_current);
  // The main story comes first because the note references it meets fill the lists that WriteNotes
  // works from.
  m_storyLength[siMain] = WriteRange(m_context.range);
  m_storyStartCp = Cp();
  m_inSubStories = true;
  // The order of these three calls is the order of the stories in the file, and each call advances
  // m_storyStartCp for the next. It differs from the order of TStoryIndex.
  WriteNotes(TNoteKind::Footnote);
  WriteHeaders();
  WriteNotes(TNoteKind::Endnote);
  // This closing mark counts in m_textCharacters but in no story's length: 100 characters of main
  // text and 20 of footnotes make 121.
  if (m_storyLength[siFootnotes] + m_storyLength[siHeaders] + m_storyLength[siEndnotes] > 0)
    WriteExtraParEnd(m_context.range.end.paragraph);
  m_inSubStories = false;
  CloseCharRun();
  // Kept now, as m_main soon holds more than text.
  m_textCharacters = Cp();
  // The last section ends with the text of all stories.
  m_sections.emplace_back(m_textCharacters, &m_doc.SectionOfPar(m_context.range.end.paragraph));
}

void TWordDocWriter::WriteNotes(TNoteKind kind) {
  const size_t k = kind == TNoteKind::Endnote ? 1 : 0;
  // Without notes the story keeps length 0 and neither of its tables is written.
  if (m_notes[k].empty()) return;
  m_story = kind == TNoteKind::Endnote ? siEndnotes : siFootnotes;
  const uint32_t start = Cp();
  int32_t lastPar = -1;
  for (const TNoteEntry& note : m_notes[k]) {
    // Pushed before the checks below, so a note without usable text still has its entry and the
    // table stays in step with the references.
    m_noteTexts[k].push_back(Cp() - start);
    if (note.reference->partner == nullptr) continue;
    const TTextRange text = FieldRange(m_doc, *note.reference->partner);
    if (text.start.paragraph < 0 || text.end.paragraph >= m_doc.ParCount()) continue;
    WriteRange(text);
    lastPar = text.end.paragraph;
  }
  const uint32_t total = Cp() - start;
  m_noteTexts[k].push_back(total);
  if (lastPar >= 0) WriteExtraParEnd(lastPar);
  else WriteChar(13);
  // Two notes of 5 and 8 characters give the entries 0, 5, 13 and 16, while the story's length is
  // 14 with its closing mark.
  m_noteTexts[k].push_back(total + 3);
  m_storyLength[m_story] = total + 1;
  m_storyStartCp += total + 1;
}

// A missing container needs no slot. In sections that begin after the range's start even an empty
// header is written, because a slot of no length makes Word show the previous section's header.
bool TWordDocWriter::HeaderSlotNeeded(const TSection& section, const TField* container) const {
  if (container == nullptr) return false;
  if (section.firstPar > m_context.range.start.paragraph) return true;
  return !IsEmptyHeaderFooter(m_doc, *container);
}

void TWordDocWriter::WriteHeaders() {
  if (m_context.activity.savingSelection && IsEditingHeaderFooter(m_doc)) return;
  // HeaderSlotNeeded compares each section's first paragraph with the range, so the section ranges
  // have to be current before it is asked.
  m_doc.UpdateSectionRanges();
  const std::vector<TSection*> sections = SectionsOfRange(m_doc, m_context.range);
  // Either separator bit being clear already calls for the story, even when no section has a
  // header.
  bool needed = (m_doc.noteSeparators & 3) != 3;
  for (const TSection* section : sections)
    for (const TField* container : section->headers) needed = needed || HeaderSlotNeeded(*section, container);
  if (!needed) return;
  m_story = siHeaders;
  const uint32_t start = Cp();
  m_headerCps.push_back(0);
  // The first six slots belong to the note separators, three under bit 1 and three under bit 2. A
  // set bit leaves its slots empty: with bit 1 clear and bit 2 set, the positions start 0, 2, 4,
  // 6, 6, 6, 6.
  for (int entry = 0; entry < 6; ++entry) {
    const bool hidden = entry < 3 ? (m_doc.noteSeparators & 1) == 0 : (m_doc.noteSeparators & 2) == 0;
    if (hidden) {
      // An empty separator: two paragraph marks of the default format.
      CloseCharRun();
      WriteChar(13);
      WriteChar(13);
      m_papx.AddRun(static_cast<uint32_t>(m_parStart), static_cast<uint32_t>(m_main.size()), {});
      m_parStart = m_main.size();
    }
    m_headerCps.push_back(Cp() - start);
  }
  int32_t lastPar = -1;
  for (const TSection* section : sections) {
    for (const TField* container : section->headers) {
      if (HeaderSlotNeeded(*section, container)) {
        const TTextRange range = FieldRange(m_doc, *container);
        WriteRange(range);
        WriteExtraParEnd(range.end.paragraph);
        lastPar = range.end.paragraph;
      }
      // Pushed for unneeded slots too. They repeat the last position and so have no length, while
      // later slots keep their place in the table.
      m_headerCps.push_back(Cp() - start);
    }
  }
  if (lastPar >= 0) WriteExtraParEnd(lastPar);
  else WriteChar(13);
  const uint32_t total = Cp() - start;
  m_headerCps.push_back(total);
  m_storyLength[siHeaders] = total;
  m_storyStartCp += total;
}

// ---- Tables

void TWordDocWriter::SetSpan(TWordTable table, const TWordTableSpan& span) {
  // A table of no length leaves its header entry at zero.
  if (span.lcb == 0) return;
  SetFibValue(Word97TableOffset(table), span.fc);
  SetFibValue(Word97TableOffset(table) + 4, span.lcb);
}

void TWordDocWriter::SetTable(TWordTable table, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return;
  // The offset is the table stream's size before the bytes are appended.
  SetSpan(table, {static_cast<uint32_t>(m_table.size()), static_cast<uint32_t>(bytes.size())});
  m_table.insert(m_table.end(), bytes.begin(), bytes.end());
}

void TWordDocWriter::WriteSections() {
  // The table is all positions followed by one 12-byte descriptor per section, which is why the
  // two are collected apart and joined at the end. The positions start with 0 and then give each
  // section's end, one more than there are descriptors.
  std::vector<uint8_t> cps;
  std::vector<uint8_t> descriptors;
  AppendWordLong(cps, 0);
  for (size_t i = 0; i < m_sections.size(); ++i) {
    const auto& [cp, section] = m_sections[i];
    AppendWordLong(cps, cp);
    // The break that begins a section is kept by the section before it.
    const TSection& breaking = i == 0 ? *section : *m_sections[i - 1].second;
    std::vector<uint8_t> modifiers;
    AppendWordSectionModifiers(*section, static_cast<int32_t>(breaking.format.breakType),
                               section->pageSettings.endnotesNotHere != 0, modifiers);
    AppendWordShort(descriptors, 0);
    // The offset of the length word that the next lines append to m_main, so it must be taken
    // before them.
    AppendWordLong(descriptors, static_cast<uint32_t>(m_main.size()));
    AppendWordShort(descriptors, 0);
    AppendWordLong(descriptors, 0);
    AppendWordShort(m_main, static_cast<uint32_t>(modifiers.size()));
    m_main.insert(m_main.end(), modifiers.begin(), modifiers.end());
  }
  cps.insert(cps.end(), descriptors.begin(), descriptors.end());
  SetTable(TWordTable::PlcfSed, cps);
}

// Describes the whole text as one piece, whichever stories it holds.
void TWordDocWriter::WritePieceTable() {
  const uint32_t characters = m_textCharacters;
  std::vector<uint8_t> clx;
  clx.push_back(0x02);
  // 16 bytes follow: two 4-byte positions and one 8-byte piece descriptor.
  AppendWordLong(clx, 12 * 2 - 8);
  AppendWordLong(clx, 0);
  AppendWordLong(clx, characters);
  AppendWordShort(clx, 0);
  // UTF-16 text is stored with its plain offset of 1536; for 8-bit text the result is 3072 |
  // 0x40000000 = 0x40000C00.
  AppendWordLong(clx, m_unicode ? kFibSize : (kFibSize * 2) | kEightBitFc);
  AppendWordShort(clx, 0);
  SetTable(TWordTable::Clx, clx);
}

void TWordDocWriter::WriteTables() {
  const uint32_t ccpText = m_storyLength[siMain], ccpFtn = m_storyLength[siFootnotes],
                 ccpHdd = m_storyLength[siHeaders], ccpEdn = m_storyLength[siEndnotes];
  // Property pages, drawings, headers and sections.
  SetTable(TWordTable::DggInfo, m_pictures.DrawingData(m_main));
  if (!m_headerCps.empty()) {
    std::vector<uint8_t> hdd;
    for (const uint32_t cp : m_headerCps) AppendWordLong(hdd, cp);
    SetTable(TWordTable::PlcfHdd, hdd);
  }
  const size_t chpxPages = m_chpx.PageCount();
  SetTable(TWordTable::PlcfBteChpx, m_chpx.WritePages(m_main));
  SetFibValue(116, static_cast<uint32_t>(chpxPages));
  const size_t papxPages = m_papx.PageCount();
  SetTable(TWordTable::PlcfBtePapx, m_papx.WritePages(m_main));
  SetFibValue(128, static_cast<uint32_t>(papxPages));
  {
    // One list-visibility page covering the text.
    m_main.resize((m_main.size() + kWordPageSize - 1) / kWordPageSize * kWordPageSize, 0);
    // End of the text as a byte offset: 1000 characters end at 2536 in 8-bit text and at 3536 in
    // UTF-16. Cp cannot be used here, since pages have been appended since.
    const uint32_t textEnd = kFibSize + (m_unicode ? 2 : 1) * m_textCharacters;
    std::vector<uint8_t> page(kWordPageSize, 0);
    PutLong(page, 0, kFibSize);
    PutLong(page, 4, textEnd);
    page[8] = 254;
    page[508] = 2;
    page[509] = page[510] = page[511] = 1;
    std::vector<uint8_t> lvc;
    AppendWordLong(lvc, kFibSize);
    AppendWordLong(lvc, textEnd);
    // The division is exact because m_main was just padded to a whole page, so this is the number
    // of the page appended next.
    AppendWordLong(lvc, static_cast<uint32_t>(m_main.size() / kWordPageSize));
    m_main.insert(m_main.end(), page.begin(), page.end());
    SetTable(TWordTable::PlcfBteLvc, lvc);
    SetFibValue(140, 1);
  }
  WriteSections();
  SetTable(TWordTable::PlcSpaHdr, m_pictures.ShapeTable(TWordShapeGroup::Header, static_cast<int32_t>(ccpHdd)));
  SetTable(TWordTable::PlcSpaMom, m_pictures.ShapeTable(TWordShapeGroup::Main, static_cast<int32_t>(ccpText)));

  // Notes.
  static constexpr std::array<std::pair<TWordTable, TWordTable>, 2> kNoteTables = {
      {{TWordTable::PlcffndRef, TWordTable::PlcffndTxt}, {TWordTable::PlcfendRef, TWordTable::PlcfendTxt}}};
  for (size_t k = 0; k < 2; ++k) {
    if (m_notes[k].empty()) continue;
    std::vector<uint8_t> references;
    // All positions come first, with one closing position, then a 16-bit flag for each reference
    // in the same order.
    for (const TNoteEntry& note : m_notes[k]) AppendWordLong(references, note.referenceCp);
    AppendWordLong(references, ccpText + ccpFtn + ccpHdd + 1);
    for (const TNoteEntry& note : m_notes[k]) AppendWordShort(references, note.automatic ? 1 : 0);
    SetTable(kNoteTables[k].first, references);
    std::vector<uint8_t> texts;
    for (const uint32_t cp : m_noteTexts[k]) AppendWordLong(texts, cp);
    SetTable(kNoteTables[k].second, texts);
  }

  // Bookmarks.
  if (!m_bookmarks.empty()) {
    // The end of the last story, without the extra paragraph mark that closes the text.
    const uint32_t last = ccpText + ccpFtn + ccpHdd + ccpEdn;
    // The ends in the order of their positions; each start names its end.
    std::vector<size_t> endOrder(m_bookmarks.size());
    for (size_t i = 0; i < endOrder.size(); ++i) endOrder[i] = i;
    std::stable_sort(endOrder.begin(), endOrder.end(), [this](size_t a, size_t b) {
      return m_bookmarks[a].end.value_or(m_bookmarks[a].start) < m_bookmarks[b].end.value_or(m_bookmarks[b].start);
    });
    // The inverse of endOrder. Bookmarks at 10 to 50 and 20 to 30 have their ends sorted as 30,
    // 50, so endOrder is 1, 0, and the first bookmark names end 1, the second end 0.
    std::vector<uint32_t> endIndex(m_bookmarks.size());
    for (size_t i = 0; i < endOrder.size(); ++i) endIndex[endOrder[i]] = static_cast<uint32_t>(i);
    std::vector<size_t> startOrder(m_bookmarks.size());
    for (size_t i = 0; i < startOrder.size(); ++i) startOrder[i] = i;
    std::stable_sort(startOrder.begin(), startOrder.end(),
                     [this](size_t a, size_t b) { return m_bookmarks[a].start < m_bookmarks[b].start; });
    std::vector<uint8_t> sortedNames;
    AppendWordShort(sortedNames, 0xFFFF);
    AppendWordShort(sortedNames, static_cast<uint32_t>(m_bookmarks.size()));
    AppendWordShort(sortedNames, 0);
    std::vector<uint8_t> starts;
    // Names and starts are written in the same order, and the end numbers below must follow it
    // too: a bookmark is identified by its place in all three.
    for (const size_t i : startOrder) {
      const std::u16string& name = m_bookmarks[i].name;
      // Longer names are cut to 255 units, and the stored length is that of the cut name.
      const size_t length = std::min<size_t>(name.size(), 255);
      AppendWordShort(sortedNames, static_cast<uint32_t>(length));
      for (size_t c = 0; c < length; ++c) AppendWordShort(sortedNames, name[c]);
      AppendWordLong(starts, m_bookmarks[i].start);
    }
    AppendWordLong(starts, last);
    for (const size_t i : startOrder) AppendWordLong(starts, endIndex[i]);
    std::vector<uint8_t> ends;
    for (const size_t i : endOrder) AppendWordLong(ends, m_bookmarks[i].end.value_or(m_bookmarks[i].start));
    AppendWordLong(ends, last);
    SetTable(TWordTable::SttbfBkmk, sortedNames);
    SetTable(TWordTable::PlcfBkf, starts);
    SetTable(TWordTable::PlcfBkl, ends);
  }

  // Fields: main, headers, footnotes, endnotes.
  static constexpr std::array<std::pair<TStoryIndex, TWordTable>, 4> kFieldTables = {
      {{siMain, TWordTable::PlcfFldMom}, {siHeaders, TWordTable::PlcfFldHdr}, {siFootnotes, TWordTable::PlcfFldFtn}, {siEndnotes, TWordTable::PlcfFldEdn}}};
  for (const auto& [story, table] : kFieldTables) {
    if (m_fieldCps[story].empty()) continue;
    std::vector<uint8_t> plc;
    for (const uint32_t cp : m_fieldCps[story]) AppendWordLong(plc, cp);
    // The story's length closes the positions; the 2-byte descriptors follow, one for each mark.
    AppendWordLong(plc, m_storyLength[story]);
    for (const auto& descriptor : m_fieldDescriptors[story]) plc.insert(plc.end(), descriptor.begin(), descriptor.end());
    SetTable(table, plc);
  }

  const TWordModifierEncoders encoders = Encoders();
  const TWordListTables lists = WriteWordLists(m_context, m_resources, encoders, m_table);
  SetSpan(TWordTable::PlfLst, lists.definitions);
  SetSpan(TWordTable::PlfLfo, lists.overrides);
  SetSpan(TWordTable::SttbListNames, lists.names);
  WritePieceTable();
  SetSpan(TWordTable::SttbfFfn, WriteWordFontTable(m_resources, m_table));
  SetSpan(TWordTable::Dop, WriteWordDop(m_context, m_table));
  SetSpan(TWordTable::SttbfAssoc, WriteWordAssocTexts(m_context, m_table));
}

std::vector<uint8_t> TWordDocWriter::Write() {
  RefreshFieldList(m_doc);
  PutShort(m_fib, 0, kWordIdentWord97);
  PutShort(m_fib, 2, 0x00C1);
  PutShort(m_fib, 6, 0x0409);
  PutShort(m_fib, 12, 0x0065);
  PutShort(m_fib, 32, 14);
  PutShort(m_fib, 62, 22);
  PutShort(m_fib, 152, 0x00A4);
  m_fib[1018] = 0x02;
  m_fib[1020] = 0xD9;
  PutShort(m_fib, 1466, 2);
  PutShort(m_fib, 1468, 0x010C);

  // Font ids have to exist before the style sheet is encoded, because its modifiers name fonts
  // through Ids.
  AssignWordFontIds(m_context, m_resources);
  AddWordNoteStyles(m_context, m_resources);
  // Takes the note styles out of the document again on every way out of Write, also when a
  // cancelled save unwinds through it.
  struct TStyleCleanup {
    TDocWriteContext& context;
    TWordWriterResources& resources;
    ~TStyleCleanup() { RemoveWordNoteStyles(context, resources); }
  } cleanup{m_context, m_resources};
  // Has to precede the stories: WriteInlinePicture asks whether a shape is a picture bullet, and
  // WriteHiddenBookmarks writes the collected ones.
  CollectPictureBullets(m_context, m_resources);

  // The program's own state travels as hidden bookmarks at the range's end.
  const TWriteActivity& activity = m_context.activity;
  const bool copy = m_context.HasFlag(sfCopy);
  const bool zoridaVuro = m_doc.fileSettings.isZoridaVuro;
  if (activity.safeCopy || (zoridaVuro && !copy) || (WriterOptions().saveCursorPosition && !copy)) {
    // While a header or footer is edited the caret stands in it, so the position saved for the
    // body text is used.
    const TTextPos caret = IsEditingHeaderFooter(m_doc) ? m_doc.Navigation().headerFooter.savedCaret : m_doc.caret;
    // A caret at the very start is not stored. One in paragraph 12 at character 5 becomes
    // "_CursorPos_12_5".
    if (caret.paragraph > 0 || caret.character > 0) {
      const std::string name = "_CursorPos_" + std::to_string(caret.paragraph) + "_" + std::to_string(caret.character);
      m_hiddenBookmarks.emplace_back(name.begin(), name.end());
    }
  }
  const TWritingTarget& target = m_doc.fileSettings.writingTarget;
  if (target.Stored() && (!copy || activity.safeCopy || activity.backup || zoridaVuro)) {
    const std::string name = "_WritingTarget_" + std::to_string(target.kind) + "_" + std::to_string(target.amount) +
                             "_" + std::to_string(target.relativeTo);
    m_hiddenBookmarks.emplace_back(name.begin(), name.end());
  }

  // The first table written, so it lies at the front of the table stream.
  const TWordTableSpan styles = WriteWordStyleSheet(m_context, m_resources, Encoders(), m_table);
  SetSpan(TWordTable::Stshf, styles);

  WriteStories();
  SetFibValue(24, kFibSize);
  // The end of the text, which has to be read before WriteTables appends to m_main.
  SetFibValue(28, static_cast<uint32_t>(m_main.size()));
  SetFibValue(Word97StoryLengthOffset(TWordStory::Main), m_storyLength[siMain]);
  SetFibValue(Word97StoryLengthOffset(TWordStory::Footnotes), m_storyLength[siFootnotes]);
  SetFibValue(Word97StoryLengthOffset(TWordStory::Headers), m_storyLength[siHeaders]);
  SetFibValue(Word97StoryLengthOffset(TWordStory::Endnotes), m_storyLength[siEndnotes]);
  WriteTables();
  // Set only now because m_hasPictures is known once all stories have been written.
  PutShort(m_fib, 10, 0x1200 | (m_hasPictures ? 0x0008 : 0));
  // The size without the padding that may follow below.
  SetFibValue(64, static_cast<uint32_t>(m_main.size()));
  // No header value set after this copy would reach the file.
  std::copy(m_fib.begin(), m_fib.end(), m_main.begin());
  // Some readers take the document stream only from whole sectors, never from the mini stream.
  if (m_main.size() < platform::compound::kMiniStreamCutoff) m_main.resize(platform::compound::kMiniStreamCutoff, 0);

  platform::TCompoundFileWriter storage;
  storage.AddStream(platform::TCompoundFileWriter::kRoot, u"WordDocument", std::move(m_main));
  storage.AddStream(platform::TCompoundFileWriter::kRoot, u"1Table", std::move(m_table));
  if (!m_data.empty()) storage.AddStream(platform::TCompoundFileWriter::kRoot, u"Data", std::move(m_data));
  TWordSummaryStreams summary = WriteWordSummary(m_context);
  storage.AddStream(platform::TCompoundFileWriter::kRoot, u"\005SummaryInformation", std::move(summary.summary));
  storage.AddStream(platform::TCompoundFileWriter::kRoot, u"\005DocumentSummaryInformation", std::move(summary.docSummary));
  return storage.Bytes();
}

}  // namespace

// Returns 0 on success and 2 on failure. The document is built completely in memory first, so a
// failure while building it sends nothing to the output.
uint8_t WriteWordDocument(TDocWriteContext& context) {
  // Any failure leaves the result at 2 without a message of its own: the caller reports it.
  try {
    const std::vector<uint8_t> bytes = TWordDocWriter(context).Write();
    context.output.WriteOutBytes(bytes.data(), bytes.size());
    if (!context.output.ToMemory()) context.output.FlushOutput();
  } catch (const ESaveAborted&) {
    return 2;
  } catch (const std::exception&) {
    return 2;
  }
  return 0;
}
