/*
 * Reads an RTF file into the document by recursive descent over its groups. ParseGroupBody takes
 * one item at a time and sends it on: nested groups to ParseGroup and HandleDestination, control
 * words to HandleControlWord, characters to the text runs. The part readers for characters,
 * paragraphs, tables, stories, fields, shapes and lists work on one shared input and on the
 * context's current paragraph, and some call back here to read nested groups. Formatting is scoped
 * by PushGroupState and PopGroupState, which must stay paired. ReadRtfFile is the entry and turns
 * most failures into false.
 */
#include "formats/rtf/RtfReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/FileMessage.h"
#include "base/FontManager.h"
#include "base/OptionRecords.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "formats/FormatTable.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "formats/rtf/RtfFieldReader.h"
#include "formats/rtf/RtfFontTable.h"
#include "formats/rtf/RtfGroupParser.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfListTables.h"
#include "formats/rtf/RtfParagraphWords.h"
#include "formats/rtf/RtfSectionWords.h"
#include "formats/rtf/RtfShapeReader.h"
#include "formats/rtf/RtfStories.h"
#include "formats/rtf/RtfStyleSheetReader.h"
#include "formats/rtf/RtfTableWords.h"
#include "formats/rtf/RtfTextRuns.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

constexpr int kProtectedHeaderSize = 42;

// Fonts with this charset get special treatment in ReadFontTable.
constexpr int32_t kMacRomanCharset = 77;

// What a closing "}" brings back. PushGroupState fills it by position, so the order of the fields
// must match the list there.
struct TRtfGroupState {
  TCharProps props{};
  int32_t charset = 0;
  TParFormat parFormat;
  int32_t skipCount = 1;
  bool discard = false;
};

class TRtfReader final : public TRtfGroupParser {
 public:
  // The parts hold references to one another and are built in the order of their declaration
  // below, so a part must be declared after those its constructor uses.
  explicit TRtfReader(TDocLoadContext& context)
      : m_context(context),
        m_doc(context.Doc),
        m_input(context),
        m_characters(context),
        m_paragraphs(context, m_characters),
        m_text(context, m_input, m_characters),
        m_tables(context, m_characters, m_paragraphs),
        m_sections(context),
        m_stories(context, {*this, m_input, m_text, m_paragraphs, m_tables, m_sections}),
        m_fields(context, {*this, m_input, m_text, m_characters, m_stories}),
        m_shapes(context, m_input, [this](bool saveState) { ParseGroupBody(saveState); }),
        m_lists(context, m_characters, m_paragraphs),
        m_propertiesOnly(m_doc.Flags().Test(TDocFlag::PropertiesOnly)) {}

  void Read() {
    // The document gets its sections in text order however the read ends.
    struct TSectionOrder {
      TRtfSectionWords& sections;
      ~TSectionOrder() { sections.PutSectionsInOrder(); }
    } sectionOrder{m_sections};
    // A protected file has a fixed header before the RTF text; a shorter input is skipped only as
    // far as it goes.
    if (m_context.Options.format == TDocFormat::Protected) m_input.Advance(std::min<size_t>(kProtectedHeaderSize, m_input.Available()));
    while (m_input.Peek(0) >= 0 && m_input.Peek(0) != '{') m_input.Advance(1);
    // Only the outermost group is read, and anything after its "}" is ignored. No state is saved
    // because nothing follows that could need it.
    if (m_input.Peek(0) == '{') ParseGroup(false);
  }

  // ---- Groups.

  // From just after "{" (and any opening words) to the matching "}", which is consumed.
  void ParseGroupBody(bool saveState) override {
    ++m_depth;
    if (saveState) PushGroupState();
    // Past the depth cap plain groups are read as part of this one, keeping their text: only
    // their nesting and the formatting they would restore are lost.
    int32_t flattened = 0;
    // Once m_stopped is set, every open level leaves its loop here, wherever the read position
    // stands.
    while (!m_stopped) {
      const int c = m_input.Peek(0);
      if (c < 0) {
        // The text ends inside a group: the file was cut off, and what followed is lost.
        m_context.ReadPartially = true;
        break;
      }
      if (c == '}') {
        m_input.Advance(1);
        // With two flattened groups open, the first two "}" only count down, and the third ends
        // this group.
        if (flattened-- == 0) break;
        continue;
      }
      // At the cap only plain groups are flattened. Destinations and ignorable groups go on to
      // HandleItem, which skips them whole.
      if (c == '{' && m_depth >= kMaxRtfGroupDepth && IsPlainGroup(m_input.GroupWord())) {
        m_input.Advance(1);
        ++flattened;
        continue;
      }
      HandleItem(c);
      m_input.KeepFilled();
    }
    if (saveState) PopGroupState();
    --m_depth;
  }

  void PushGroupState() override {
    // Pending tab stops and borders go into the format before it is copied; otherwise those stated
    // before the "{" would be missing from what the "}" restores.
    m_paragraphs.InternPendingTabs();
    m_paragraphs.InternPendingBorders();
    m_stack.push_back({m_characters.Props(), m_characters.Charset(), m_context.CurPar->Format(), m_text.SkipCount(),
                       m_text.Discarding()});
  }

  // Undoes the latest PushGroupState; the stack must not be empty.
  void PopGroupState() override {
    const TRtfGroupState state = m_stack.back();
    m_stack.pop_back();
    m_characters.Restore(state.props, state.charset);
    // The format goes into the paragraph that is current now. If the group ended paragraphs, that
    // is a later one than at the push, and it takes the outer group's format.
    m_context.CurPar->Format() = state.parFormat;
    m_text.SetSkipCount(state.skipCount);
    m_text.SetDiscarding(state.discard);
  }

  // Reads the text of the group up to its closing "}", which stays.
  std::u16string ReadDestinationText() override {
    std::u16string text;
    // The previous target is kept and put back, so one destination's text can be read while
    // another is being collected. Callers must advance over the "}" themselves.
    std::u16string* outer = m_text.DestinationText();
    m_text.SetDestinationText(&text);
    ReadDestinationBody(text);
    m_text.SetDestinationText(outer);
    return text;
  }

 private:

  // Decides from the group's opening words how it is read. A known destination goes to its
  // handler, an unknown group marked ignorable is skipped whole, and any other is read in place.
  void ParseGroup(bool saveState) {
    const TRtfGroupWord word = m_input.GroupWord();
    if (word.keyword != kNoRtfKeyword && IsRtfDestination(word.keyword)) {
      HandleDestination(word.keyword, word.openingLength);
      return;
    }
    if (word.ignorable) {
      m_input.SkipGroup();
      return;
    }
    // Only the brace is passed: the group's first word belongs to its body and is handled there.
    m_input.Advance(1);
    ParseGroupBody(saveState);
  }

  // A plain group only scopes formatting, so its content can be read as part of the group around
  // it.
  static bool IsPlainGroup(const TRtfGroupWord& word) {
    return !word.ignorable && (word.keyword == kNoRtfKeyword || !IsRtfDestination(word.keyword));
  }

  void HandleItem(int c) {
    switch (c) {
      case '\t':
      case '\n':
      case '\r':
      case 0xA0:
        m_input.Advance(1);
        // These characters do not go through the text run but are mapped one by one; in discarded
        // text they are consumed without effect.
        if (!m_text.Discarding()) m_text.AppendMapped(static_cast<char16_t>(c));
        return;
      case '\\':
        HandleBackslash();
        return;
      case '{':
        // Plain groups were already flattened by ParseGroupBody, so at the cap only destinations
        // and ignorable groups arrive here.
        if (m_depth >= kMaxRtfGroupDepth) {
          m_input.SkipGroup();
        } else {
          ParseGroup(true);
        }
        return;
      default:
        // Other control characters carry no text and are dropped.
        if (c < 32) {
          m_input.Advance(1);
        } else {
          ReadTextRun();
        }
    }
  }

  void HandleBackslash() {
    const int next = m_input.Peek(1);
    if (IsRtfLetter(next)) {
      TRtfToken token;
      const int keyword = m_input.ReadControlWord(token);
      HandleControlWord(token, keyword);
      return;
    }
    // A backslash before a line end counts as a paragraph end, like "\par".
    if (next == '\r' || next == '\n') {
      m_input.Advance(2);
      EndParagraph();
      return;
    }
    if (next == '\'') {
      // The escapes are decoded as one string and not byte by byte, because in some code pages a
      // character takes two bytes.
      std::string bytes = m_input.ReadHexEscapes();
      if (bytes.empty()) {
        // Nothing readable follows the "\'", so these two characters are passed over to keep the
        // loop moving.
        m_input.Advance(2);
      } else if (!m_text.Discarding()) {
        m_text.AppendDecodedBytes(bytes);
      }
      return;
    }
    // The symbol is consumed before the test for discarded text, so that it is passed over in
    // either case.
    m_input.Advance(2);
    if (m_text.Discarding()) return;
    switch (next) {
      case '-': m_text.AppendSpecial(scOptionalHyphen); break;
      case '_': m_text.AppendSpecial(scNonBreakingHyphen); break;
      case '~': m_text.AppendSpecial(scNonBreakingSpace); break;
      case '\\':
      case '{':
      case '}': RtfReaderAppendChar(m_context, static_cast<char16_t>(next)); break;
      default: break;  // other control symbols carry nothing for us
    }
  }

  void ReadTextRun() {
    if (m_propertiesOnly) {
      m_stopped = true;  // the body begins: the document information is behind
      return;
    }
    m_text.ReadTextRun();
  }

  void EndParagraph() {
    // Deleted text and field instructions make no paragraphs of their own, so their marks are
    // ignored.
    if (m_text.Discarding() || m_text.InFieldInstruction()) return;
    if (m_propertiesOnly) {
      m_stopped = true;
      return;
    }
    // Notes, headers and footers have no drop caps.
    if (!m_stories.InNote() && !m_stories.InHeaderFooter() && m_paragraphs.EndsInDropCap()) return;
    m_text.AppendSpecial(scParagraphMark);
    StartNewParagraph();
  }

  // The current paragraph is complete: a new one with a copy of its format follows.
  void StartNewParagraph() {
    // The order matters: the stated tab stops must be in the format before the test for "none
    // stated", and the borders must follow before the format is copied for the next paragraph.
    m_paragraphs.InternPendingTabs();
    m_context.TabStops.Clear();
    m_paragraphs.TakeStyleTabsWhenNoneStated();
    m_paragraphs.InternPendingBorders();
    const TParFormat format = m_context.CurPar->Format();
    std::unique_ptr<TPar> par = NewPar(m_doc);
    par->Format() = format;
    const TCharProps& props = m_characters.Props();
    for (int n = kCharPropCount - 1; n >= 0; --n) {
      // Only properties that are set and differ from the defaults need a token; the new paragraph
      // then continues with the character formatting in force.
      if (props[n] != m_context.DefaultCharProps[n] && props[n] != kUnsetProp)
        par->AppendToken(static_cast<uint8_t>(n), props[n]);
    }
    // The pointer is taken before the ownership moves into a list. Moving the unique_ptr leaves
    // the paragraph at its address, so the pointer stays valid.
    m_context.CurPar = par.get();
    // Notes, headers and footers collect their paragraphs in a list of their own; without one the
    // paragraph goes to the end of the main text.
    if (auto* list = m_stories.StoryList()) {
      list->push_back(std::move(par));
    } else {
      m_doc.InsertPar(m_doc.ParCount(), std::move(par), TStory::Main);
    }
  }

  // ---- Tables and sections.

  bool HandleTableWord(int keyword) {
    // True means that the word belongs to this group of words, even when it is ignored in the
    // present mode, so that no later handler sees it.
    switch (keyword) {
      case kwIntbl: m_tables.MarkInTable(); return true;
      case kwCell:
        if (m_text.Discarding() || m_text.InFieldInstruction()) return true;
        // A full row takes no more cells: the paragraph just ends.
        if (m_tables.AppendCellEnd()) {
          StartNewParagraph();
        } else {
          EndParagraph();
        }
        return true;
      case kwNestcell:
        // The model holds one table level: a nested table's cells stay paragraphs of the outer
        // cell, so that none of their text is lost.
        EndParagraph();
        return true;
      case kwRow:
        if (m_text.Discarding() || m_text.InFieldInstruction()) return true;
        // Each missing cell is a paragraph of its own, so that the row keeps one per cell.
        while (m_tables.AppendMissingCellEnd()) StartNewParagraph();
        m_tables.EndRow();
        StartNewParagraph();
        return true;
      case kwSect:
        if (m_text.InFieldInstruction()) return true;
        // Sections are the main text's: in a table or another story the break ends a paragraph.
        if (GetParProp(m_context.CurPar->Format(), ppInTable) != 0 || m_stories.StoryList() != nullptr) {
          EndParagraph();
          return true;
        }
        m_sections.BreakSection();
        StartNewParagraph();
        return true;
      default: return false;
    }
  }

  // Document settings, statistics and date parts. It stands last in HandleControlWord, which does
  // not use the result, so a word unknown here too is simply ignored.
  bool HandleDocumentWord(int keyword, const TRtfToken& token) {
    const int32_t n = RtfParamValue(token);
    const int32_t flag = RtfFlagValue(token);
    TDocFileSettings& settings = m_doc.fileSettings;
    THyphenationSettings& hyphenation = m_doc.layoutState.hyphenation;
    TAutoDocProps& autoProps = m_doc.properties.autoProps;
    switch (keyword) {
      case kwAnsicpg:
        // An unsupported code page falls back to 1252, and the settings record the page really
        // used.
        m_text.SetAnsiCodePage(platform::SupportedCodePageOr1252(n));
        settings.ansiCodePage = m_text.AnsiCodePage();
        return true;
      case kwMac: m_text.SetAnsiCodePage(platform::kCodePageMacRoman); return true;
      // A width below 1 would give no usable tab grid, so the default takes its place.
      case kwDeftab: m_doc.defaultTabWidth = n < 1 ? kDefaultTabWidth : n; return true;
      case kwDeflangcoding:
        if (n != 0) m_doc.fixedLanguage = n;
        return true;
      case kwZoridavuro: settings.isZoridaVuro = true; return true;
      case kwTblseltype: settings.tableSelectionKind = static_cast<uint8_t>(n); return true;
      case kwShpsel: settings.shapeSelection = true; return true;
      case kwWrttargtype:
        settings.writingTarget.set = true;
        settings.writingTarget.kind = static_cast<uint8_t>(n);
        return true;
      case kwWrttarg: settings.writingTarget.amount = n; return true;
      case kwWrttargrelto: settings.writingTarget.relativeTo = n; return true;
      case kwDskparnr:
        // Only positive caret positions are taken; 0 or less leaves the context as it is.
        if (n > 0) m_context.CaretPar = n;
        return true;
      case kwDskcharnr:
        if (n > 0) m_context.CaretChar = n;
        return true;
      case kwHyphauto: hyphenation.automatic = flag != 0; return true;
      case kwHyphcaps: hyphenation.capitals = flag != 0; return true;
      case kwHyphconsec: hyphenation.consecutiveLimit = n; return true;
      case kwHyphhotz: hyphenation.zone = n; return true;
      case kwViewscale: settings.zoom = n; return true;
      case kwViewzk: {
        static constexpr uint8_t kZoomModes[] = {0, 3, 1, 2};
        // The file's numbers are reordered for the model: 1 becomes 3, 2 becomes 1 and 3 becomes
        // 2. Numbers outside 0 to 3 leave the mode unchanged.
        if (n >= 0 && n < 4) settings.zoomMode = kZoomModes[n];
        return true;
      }
      case kwVersion: autoProps.revisionNumber = n; return true;
      case kwNofpages: autoProps.pageCount = n; return true;
      case kwNofwords: autoProps.wordCount = n; return true;
      case kwNofchars: autoProps.charCount = n; return true;
      case kwNofcharsws: autoProps.charCountWithSpaces = n; return true;
      case kwFtnalt: m_stories.MarkEndnote(); return true;
      case kwDeleted: m_text.SetDiscarding(flag != 0); return true;
      // The date words only fill m_date; ReadDate clears it before the group and encodes it
      // afterwards.
      case kwYr: m_date.year = n; return true;
      case kwMo: m_date.month = n; return true;
      case kwDy: m_date.day = n; return true;
      case kwHr: m_date.hour = n; return true;
      case kwMin: m_date.minute = n; return true;
      case kwSec: m_date.second = n; return true;
      default: return false;
    }
  }

  // Offers a word to the handlers in turn until one takes it. The order is part of the behaviour:
  // a word that two handlers know goes to the earlier one.
  void HandleControlWord(const TRtfToken& token, int keyword) {
    if (keyword == kNoRtfKeyword) return;
    if (keyword == kwU) {
      m_text.HandleUnicode(RtfParamValue(token));
      return;
    }
    if (keyword == kwUc) {
      m_text.SetSkipCount(std::max(0, RtfParamValue(token)));
      return;
    }
    // The lists come first, so that inside a list definition they can claim words that would
    // otherwise format the text.
    if (m_lists.HandleWord(keyword, token)) return;
    // The list tables keep only what levels format.
    if (m_lists.InTable() && !IsRtfListLevelWord(keyword)) return;
    // While a destination's text is being collected "\par" must not end the document's paragraph,
    // so it goes on to the handlers below.
    if (keyword == kwPar && m_text.DestinationText() == nullptr) {
      EndParagraph();
      return;
    }
    if (keyword == kwChpgn) {
      if (m_text.DestinationText() == nullptr && !m_text.Discarding()) m_fields.AppendPageNumberField();
      return;
    }
    if (m_text.HandleWord(keyword) || m_characters.HandleWord(keyword, token) || HandleTableWord(keyword) ||
        m_tables.HandleWord(keyword, token) || m_paragraphs.HandleWord(keyword, token) ||
        m_sections.HandleWord(keyword, token, m_stories.InNote() || m_stories.InHeaderFooter()))
      return;
    if (m_shapes.HandleWord(keyword, RtfParamValue(token))) return;
    HandleDocumentWord(keyword, token);
  }

  // ---- Destinations.

  void HandleDestination(int keyword, size_t openingLength) {
    // Cases that pass true to ParseGroupBody keep the group's formatting to itself; those that
    // pass false let it last beyond the group or save the state themselves.
    switch (keyword) {
      case kwInfo:
        m_input.Advance(openingLength);
        ParseGroupBody(false);
        // When only the document information is wanted, the reading ends with this group.
        m_stopped = m_propertiesOnly;
        return;
      case kwPicprop:
      case kwResult:
      case kwShpinst:
      case kwShppict:
      case kwSp:
        // These are wrappers: their content is read as if it stood in the surrounding group.
        m_input.Advance(openingLength);
        ParseGroupBody(false);
        return;
      case kwFldrslt:
        m_input.Advance(openingLength);
        ParseGroupBody(true);
        return;
      case kwField: m_fields.ReadField(openingLength); return;
      case kwBkmkstart: m_fields.ReadBookmarkStart(openingLength); return;
      case kwBkmkend: m_fields.ReadBookmarkEnd(openingLength); return;
      case kwXe: m_fields.ReadIndexEntry(openingLength); return;
      case kwFootnote: m_stories.ReadNote(openingLength); return;
      case kwHeader:
      case kwHeaderl:
      case kwHeaderr:
      case kwHeaderf:
      case kwFooter:
      case kwFooterl:
      case kwFooterr:
      case kwFooterf:
        m_stories.ReadHeaderFooter(keyword, openingLength);
        return;
      case kwFtnsep:
      case kwAftnsep:
        m_stories.ReadNoteSeparator(keyword, openingLength);
        return;
      case kwNesttableprops: {
        // A nested row's definition must not change the outer row's; some writers put the nested
        // cells' text in the group too, and that text is kept.
        m_input.Advance(openingLength);
        // The row being built is set aside and put back after the group, so that the nested
        // definition starts with a context of its own.
        TRtfTableWords::TContext outer = m_tables.TakeContext();
        ParseGroupBody(true);
        m_tables.RestoreContext(std::move(outer));
        return;
      }
      case kwNonesttables: break;  // the flat copy for readers without nested tables: ours keeps the cells
      case kwObject:
        if (m_text.Discarding() || m_text.InFieldInstruction()) break;
        m_input.Advance(openingLength);
        ParseGroupBody(true);
        return;
      case kwFldinst: {
        m_input.Advance(openingLength);
        // Words inside the instruction leave the reading modes as they were.
        const TRtfTextRuns::TModes modes = m_text.Modes();
        const bool bordersChanged = m_paragraphs.BordersChanged();
        const bool endnote = m_stories.EndnoteMarked();
        // From here on paragraph, cell, row and section words have no effect, while the characters
        // are collected as the instruction.
        m_text.SetInFieldInstruction(true);
        const std::u16string instruction = ReadDestinationText();
        m_text.SetModes(modes);
        m_paragraphs.SetBordersChanged(bordersChanged);
        m_stories.SetEndnoteMarked(endnote);
        // Passes the "}" that ReadDestinationText left. The field is created only after the outer
        // modes are back.
        m_input.Advance(1);
        m_fields.CreateFieldFromInstruction(instruction);
        return;
      }
      case kwTitle: ReadProperty(openingLength, m_doc.properties.title); return;
      case kwSubject: ReadProperty(openingLength, m_doc.properties.subject); return;
      case kwAuthor: ReadProperty(openingLength, m_doc.properties.author); return;
      case kwManager: ReadProperty(openingLength, m_doc.properties.manager); return;
      case kwCompany: ReadProperty(openingLength, m_doc.properties.company); return;
      case kwCategory: ReadProperty(openingLength, m_doc.properties.category); return;
      case kwKeywords: ReadProperty(openingLength, m_doc.properties.keywords); return;
      case kwDoccomm: ReadProperty(openingLength, m_doc.properties.comments); return;
      case kwOperator:
        ReadProperty(openingLength, m_doc.properties.autoProps.lastSavedBy);
        // Marks the name as given by the file, even when it is empty.
        m_doc.properties.autoProps.lastSavedBySet = 1;
        return;
      case kwCreatim:
      case kwRevtim:
      case kwPrintim:
        ReadDate(keyword, openingLength);
        return;
      case kwAutosavedorigname: ReadProperty(openingLength, m_context.OrigName); return;
      case kwAutosavedorigfmt: {
        std::u16string name;
        ReadProperty(openingLength, name);
        m_context.OrigFormat = static_cast<uint32_t>(FormatCodeFromName(platform::Utf16ToUtf8(name)));
        return;
      }
      case kwUd:
        m_input.Advance(openingLength);
        ParseGroupBody(true);
        return;
      case kwUpr:
        m_input.Advance(openingLength);
        ReadUpr();
        return;
      case kwFonttbl:
        m_input.Advance(openingLength);
        ReadFontTable();
        return;
      case kwColortbl:
        m_input.Advance(openingLength);
        ReadColorTable();
        return;
      case kwStylesheet:
        m_input.Advance(openingLength);
        ReadStyleSheet();
        return;
      case kwListtable:
      case kwListoverridetable:
        m_input.Advance(openingLength);
        ReadListTable();
        return;
      case kwList:
        m_input.Advance(openingLength);
        m_lists.BeginList();
        ParseGroupBody(true);
        return;
      case kwListlevel:
        // A level outside the list tables belongs to no list: its words and text are dropped.
        if (!m_lists.InTable()) break;
        m_input.Advance(openingLength);
        // Saved by hand because EndLevel has to run while the level's formatting is still in
        // force; restored any earlier, that formatting would be gone.
        PushGroupState();
        m_lists.BeginLevel();
        ParseGroupBody(false);
        m_lists.EndLevel();
        PopGroupState();
        return;
      case kwLeveltext: {
        m_input.Advance(openingLength);
        std::u16string text = ReadDestinationText();
        m_input.Advance(1);
        m_lists.SetLevelText(std::move(text));
        return;
      }
      case kwListoverride:
        m_input.Advance(openingLength);
        m_lists.BeginOverride();
        ParseGroupBody(true);
        m_lists.EndOverride();
        return;
      case kwLfolevel:
        m_input.Advance(openingLength);
        ParseGroupBody(true);
        m_lists.EndOverrideLevel();
        return;
      case kwPn:
        m_input.Advance(openingLength);
        m_lists.BeginNumbering();
        // No state is saved, so formatting words in this group that the lists do not claim stay in
        // force after it.
        ParseGroupBody(false);
        m_lists.EndNumbering();
        return;
      case kwPntxtb:
      case kwPntxta: {
        m_input.Advance(openingLength);
        std::u16string text = ReadDestinationText();
        m_input.Advance(1);
        m_lists.SetNumberingText(keyword == kwPntxtb, std::move(text));
        return;
      }
      case kwListpicture:
        m_input.Advance(openingLength);
        // While this is set, pictures go into the list tables' collection and not into the text.
        // It has to be cleared after the group, or later pictures would follow them.
        m_shapes.SetPictureList(&m_lists.Pictures());
        ParseGroupBody(true);
        m_shapes.SetPictureList(nullptr);
        m_lists.AttachPictures();
        return;
      case kwPict:
        m_input.Advance(openingLength);
        m_shapes.ReadPicture(m_text.Discarding());
        return;
      case kwShp:
        m_input.Advance(openingLength);
        m_shapes.ReadShape(m_stories.InNote() ? TRtfShapeReader::TShapePlace::Note : TRtfShapeReader::TShapePlace::Body);
        return;
      case kwSn:
        m_input.Advance(openingLength);
        m_shapes.ReadPropertyName();
        return;
      case kwSv:
        m_input.Advance(openingLength);
        m_shapes.ReadPropertyValue();
        return;
      case kwShptxt:
        m_input.Advance(openingLength);
        m_shapes.ReadTextBox();
        return;
      default: break;
    }
    m_input.SkipGroup();
  }

  // Appends the group's text to text and stops before its "}". Nested groups recurse into the same
  // string, and control words go through the usual handlers, so formatting words are still
  // tracked.
  void ReadDestinationBody(std::u16string& text) {
    ++m_depth;
    while (true) {
      const int c = m_input.Peek(0);
      if (c < 0 || c == '}') break;
      if (c == '{') {
        const TRtfGroupWord word = m_input.GroupWord();
        const bool nestedDestination = word.keyword != kNoRtfKeyword && IsRtfDestination(word.keyword);
        if (word.keyword == kwFormfield && m_text.InFieldInstruction()) {
          // An instruction's text must not be mixed with that of destinations inside it, so they
          // are skipped; form field data is the exception and has its own reader. In other
          // destinations a nested group is read as plain text unless it is ignorable or too deep.
          m_fields.ReadFormField(word.openingLength);
        } else if (word.ignorable || m_depth >= kMaxRtfGroupDepth || (m_text.InFieldInstruction() && nestedDestination)) {
          m_input.SkipGroup();
        } else {
          m_input.Advance(1);
          PushGroupState();
          ReadDestinationBody(text);
          PopGroupState();
          // The recursion left the nested group's "}" in place.
          m_input.Advance(1);
        }
      } else if (c == '\\') {
        ReadDestinationBackslash(text);
      } else if (c < 32) {
        m_input.Advance(1);
      } else {
        std::string bytes;
        // Collects the whole run up to the next brace, backslash or control character before
        // decoding, so that a two-byte character within it is not torn apart.
        for (int b = c; b >= 32 && b != '\\' && b != '{' && b != '}'; b = m_input.Peek(0)) {
          bytes.push_back(static_cast<char>(b));
          m_input.Advance(1);
        }
        text += platform::DecodeCodePage(bytes, m_text.AnsiCodePage());
      }
      m_input.KeepFilled();
    }
    --m_depth;
  }

  // The counterpart of HandleBackslash for collected text. Escaped braces and backslashes are
  // kept, so "\{" adds "{"; other symbols such as "\~" add nothing.
  void ReadDestinationBackslash(std::u16string& text) {
    const int next = m_input.Peek(1);
    if (IsRtfLetter(next)) {
      TRtfToken token;
      const int keyword = m_input.ReadControlWord(token);
      HandleControlWord(token, keyword);
      return;
    }
    if (next == '\'') {
      const std::string bytes = m_input.ReadHexEscapes();
      if (bytes.empty()) m_input.Advance(2);
      text += platform::DecodeCodePage(bytes, m_text.AnsiCodePage());
      return;
    }
    m_input.Advance(2);
    if (next == '\\' || next == '{' || next == '}') text.push_back(static_cast<char16_t>(next));
  }

  void ReadProperty(size_t openingLength, std::u16string& property) {
    m_input.Advance(openingLength);
    // Replaces the earlier value, so of two groups for the same property the last one counts.
    property = ReadDestinationText();
    m_input.Advance(1);
  }

  void ReadDate(int keyword, size_t openingLength) {
    // Cleared first, because a group may leave out some of its parts and must not inherit them
    // from the date before it.
    m_date = TDateParts{0, 0, 0, 0, 0, 0, 0};
    m_input.Advance(openingLength);
    ParseGroupBody(true);
    TDateTime value = EncodeDateTime(m_date);
    // A value below 1 counts as no date, and the present time takes its place.
    if (value < 1) value = Now();
    switch (keyword) {
      case kwCreatim: m_doc.creationTime = UnixSecondsOf(value); break;
      case kwRevtim: m_doc.properties.autoProps.revisionTime = value; break;
      default: m_doc.properties.autoProps.printTime = value; break;
    }
  }

  static int64_t UnixSecondsOf(TDateTime value) {
    return UnixSecondsFromLocalDateTime(value);
  }

  // "{\upr {ANSI alternative}{\*\ud {Unicode alternative}}}": only the Unicode one is read, as
  // any group is: its text (often in a group of its own) as well as its destinations.
  void ReadUpr() {
    while (m_input.Peek(0) >= 0 && m_input.Peek(0) <= ' ') m_input.Advance(1);
    // The first group is the ANSI alternative. It is skipped so that its content does not appear
    // twice.
    if (m_input.Peek(0) == '{') m_input.SkipGroup();
    while (m_input.Peek(0) >= 0 && m_input.Peek(0) <= ' ') m_input.Advance(1);
    if (m_input.Peek(0) == '{') {
      if (const TRtfGroupWord word = m_input.GroupWord(); word.keyword == kwUd) {
        m_input.Advance(word.openingLength);
        ParseGroupBody(true);
      } else {
        m_input.SkipGroup();
      }
    }
    // The rest of the group up to its "}".
    while (m_input.Peek(0) >= 0 && m_input.Peek(0) != '}') {
      if (m_input.Peek(0) == '{') {
        m_input.SkipGroup();
      } else {
        // Passing two characters at a backslash keeps an escaped "\}" from ending the group early.
        m_input.Advance(m_input.Peek(0) == '\\' ? 2 : 1);
      }
    }
    m_input.Advance(1);
  }

  // The fonts get their records; the first one read is the one "\plain" selects.
  void ReadFontTable() {
    const std::vector<TRtfFontTableEntry> fonts = ReadRtfFontTable(m_input, m_text);
    for (const TRtfFontTableEntry& font : fonts) {
      // The Mac Roman set names a Western font; its text still reads through the Mac table.
      const int32_t recordCharset = font.charset == kMacRomanCharset ? 0 : font.charset;
      const THandle record = FontManager().FindOrAddFont(font.name, recordCharset).Handle;
      m_characters.AddFont(TRtfFontEntry{font.number, static_cast<int32_t>(record), font.charset});
    }
    // Taken from the order in the file and not from the font numbers: if the first entry is font
    // 4, then 4 is the default.
    if (!fonts.empty() && !m_propertiesOnly) m_characters.SetDefaultFont(fonts.front().number);
  }

  // Read into a paragraph of its own, so that the tokens of level formats stay out of the text.
  void ReadListTable() {
    const std::unique_ptr<TPar> scratch = NewPar(m_doc);
    TPar* outer = m_context.CurPar;
    // The current paragraph is a plain pointer, so it must be set back before the scratch
    // paragraph is destroyed at the end of this method.
    m_context.CurPar = scratch.get();
    m_lists.BeginTable();
    ParseGroupBody(true);
    m_lists.EndTable();
    m_context.CurPar = outer;
  }

  void ReadStyleSheet() {
    // The style sheet has its own loop but shares the handling of words, text and destinations
    // through these hooks, so a formatting word works on a style as it does in the text.
    TRtfStyleSheetReader::THooks hooks;
    hooks.handleWord = [this](const TRtfToken& token, int keyword) { HandleControlWord(token, keyword); };
    hooks.readText = [this] { return ReadDestinationText(); };
    hooks.handleDestination = [this](const TRtfGroupWord& word) { HandleDestination(word.keyword, word.openingLength); };
    hooks.appendUnicode = [this](int32_t value, std::u16string& text) {
      std::u16string* outer = m_text.DestinationText();
      // HandleUnicode writes to the current destination text, so the style reader's string takes
      // that place for the one call.
      m_text.SetDestinationText(&text);
      m_text.HandleUnicode(value);
      m_text.SetDestinationText(outer);
    };
    TRtfStyleSheetReader(m_context, m_input, m_characters, m_paragraphs, std::move(hooks)).Read();
  }

  // "{\colortbl;\red..\green..\blue..;...}": an entry without components is automatic.
  void ReadColorTable() {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    // Whether the entry named a component at all. It tells black, "\red0\green0\blue0;", from an
    // empty entry, which is automatic.
    bool any = false;
    while (true) {
      const int c = m_input.PeekInGroup();
      if (c < 0) break;
      if (c == '{') {
        m_input.SkipGroup();
      } else if (c == ';') {
        m_input.Advance(1);
        // Red takes the lowest byte: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023. An
        // entry is added only at its ";", and the place in this sequence is its index, so empty
        // entries must be added too.
        m_characters.AddColor(any ? red | green << 8 | blue << 16 : kColorAuto);
        red = green = blue = 0;
        any = false;
      } else if (c == '\\' && IsRtfLetter(m_input.Peek(1))) {
        TRtfToken token;
        const int keyword = m_input.ReadControlWord(token);
        // Limited to one byte, because a larger value would spill into the next component: 300
        // becomes 255.
        const uint32_t value = static_cast<uint32_t>(std::clamp(RtfParamValue(token), 0, 255));
        if (keyword == kwRed) red = value;
        if (keyword == kwGreen) green = value;
        if (keyword == kwBlue) blue = value;
        any = any || keyword == kwRed || keyword == kwGreen || keyword == kwBlue;
      } else {
        m_input.Advance(c == '\\' ? 2 : 1);
      }
      m_input.KeepFilled();
    }
  }

  TDocLoadContext& m_context;
  TDoc& m_doc;
  TRtfInput m_input;
  TRtfCharacterWords m_characters;
  TRtfParagraphWords m_paragraphs;
  TRtfTextRuns m_text;
  TRtfTableWords m_tables;
  TRtfSectionWords m_sections;
  TRtfStories m_stories;
  TRtfFieldReader m_fields;
  TRtfShapeReader m_shapes;
  TRtfListTables m_lists;
  // Open levels of ParseGroupBody and ReadDestinationBody together, so the cap also bounds the
  // recursion when the two alternate.
  int m_depth = 0;
  // One entry for each PushGroupState still to be undone.
  std::vector<TRtfGroupState> m_stack;
  TDateParts m_date;
  // Loading for the document information only: reading stops after it, or where the body begins.
  bool m_propertiesOnly = false;
  // Ends every ParseGroupBody loop; it is set only when loading for the document information.
  bool m_stopped = false;
};

}  // namespace

TRtfReaderSettings& RtfReaderSettings() { return OptionRecords().Get<TRtfReaderSettings>(); }

// True when the text was read to its end or to a deliberate stop. A file cut off inside a group
// also gives true, with ReadPartially set in the context.
bool ReadRtfFile(TDocLoadContext& context) {
  TRtfReader reader(context);
  try {
    reader.Read();
  } catch (const EFileMessage&) {
    throw;
  } catch (const std::exception&) {
    // Ranges still open at the failure are closed here as on success, so that what was read up to
    // that point is not left with open ones.
    CloseOpenRanges(context);
    return false;
  }
  CloseOpenRanges(context);
  return true;
}
