/*
 * Reads clipboard HTML into a document's paragraphs, fields, lists, tables and shapes. ReadHtml
 * cuts the page out of the data, has it parsed and runs a THtmlReader, whose ReadHtmlElement walks
 * the tree recursively and appends to the current paragraph, which is the last one of the main
 * story. On the way down an element adds its CSS declarations to m_stack and may open a list
 * level, row or cell; on the way up it closes them and restores what it changed. Paragraphs are
 * ended late, when the next content arrives after a block. The counter m_added tells an element
 * whether anything was added since it began.
 */
#include "formats/html/HtmlReader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "formats/ClipboardHtml.h"
#include "formats/ReaderFrame.h"
#include "formats/html/HtmlCss.h"
#include "formats/html/HtmlParser.h"
#include "formats/html/HtmlReaderPictures.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

using namespace html;

// An eighth of an inch in twips; it is also the least text width and height PrepareFormats accepts
// from the host page.
constexpr int32_t kMinColumnWidth = 180;
constexpr int32_t kDefaultRowPadding = 108;
// These codes mean bullets only in the symbol fonts that SetBulletCharacter sets along with them.
constexpr int32_t kBulletDot = 0xB7;
constexpr int32_t kBulletCircle = 0xB0;
constexpr int32_t kBulletSquare = 0xA7;

// The slot is a local static, built on first use, so it exists whenever registration or
// SetHtmlPictureDownload reaches for it.
TRequiredHookFor<THtmlPictureDownload>& PictureDownload() {
  static TRequiredHookFor<THtmlPictureDownload> download{"THtmlPictureDownload"};
  return download;
}
CORVANTA_REGISTER_HOOK_SLOT(PictureDownload);

// The node itself is not counted: a cell of an outermost table has one Table ancestor, a cell of a
// table nested in it has two.
int32_t CountAncestors(const THtmlNode& node, int32_t code) {
  int32_t count = 0;
  for (const THtmlNode* up = node.parent; up != nullptr; up = up->parent)
    if (up->code == code) ++count;
  return count;
}

// Looks at direct children only, so a list whose items sit deeper does not count as having them.
bool HasChild(const THtmlNode& node, std::initializer_list<int32_t> codes) {
  for (const auto& child : node.children)
    if (std::find(codes.begin(), codes.end(), child->code) != codes.end()) return true;
  return false;
}

// Changes ASCII letters alone, which is enough for the keywords it is compared with.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

// A length in twips, or a percentage as its negative; none for anything else.
std::optional<int32_t> WidthValue(std::u16string_view value, double fontHalfPoints, double baseHalfPoints) {
  const TCssLength length = ParseCssLength(value, fontHalfPoints, baseHalfPoints);
  // "50%" gives -50, so one integer can carry both kinds of width. The cap keeps the conversion to
  // an integer in range.
  if (length.IsPercent() && length.number > 0) return -static_cast<int32_t>(std::min(length.number, 1e6));
  if (length.twips && *length.twips > 0) return *length.twips;
  return std::nullopt;
}

// The row count includes the cell's own row; AddRowSpanCells passes it down reduced by one.
struct TCellSpans {
  int32_t columns = 1;
  int32_t rows = 1;
};

// Holds the state of one pass over one page. It keeps references to the load context and the
// parsed page, so both must outlive it, and its state is not reset for a second Read.
class THtmlReader {
 public:
  THtmlReader(TDocLoadContext& load, const THtmlDocument& page, std::string sourceUrl)
      : m_load(load), m_doc(load.Doc), m_page(page), m_sourceUrl(platform::Utf8ToUtf16(sourceUrl)) {}

  void Read() {
    // m_base must be filled first, because formats, widths and picture sizes are worked out from
    // it.
    PrepareFormats();
    m_emitted = DefaultCharProps();
    ReadHtmlElement(*m_page.body);
    // A block that ends the page has nothing after it to trigger its paragraph break, so the break
    // is made here.
    if (m_previousWasBlock && m_load.CurPar->CharCount() > 0) EndHtmlParagraph();
  }

 private:
  // ---- Preparation.

  void PrepareFormats() {
    TStyleList& styles = m_doc.Styles();
    if (styles.Count() == 0) styles.AddNormalStyle();
    TStyleList builtIn(TStyleListContents::BuiltIn);
    TImportStylesInfo headings(builtIn);
    // Headings the document lacks are imported so that ApplyParSettings can find them by their
    // built-in number; existing ones are not queued.
    for (int i = 0; i < builtIn.Count(); ++i)
      if (builtIn[i].IsHeading() && styles.IndexOfBuiltIn(builtIn[i].BuiltInId) < 0) headings.Queue.push_back(i);
    if (!headings.Queue.empty()) (void)styles.ImportStyles(headings, nullptr, false);

    m_base.chars = DefaultCharProps();
    // Half points: the first style's size, or 24 for 12 points.
    m_base.chars[cpSize] = styles[0].CharProps[cpSize] != kUnsetProp ? styles[0].CharProps[cpSize] : 24;
    // A paste takes font and language from the caret, size from the host's first style and the
    // text area from the section. Inside a host table new tables are not allowed, and their
    // content is read as ordinary blocks.
    if (const TDoc* target = m_load.Options.pasteTarget; target != nullptr && target->ParCount() > 0) {
      TDoc& host = const_cast<TDoc&>(*target);
      const int32_t parIndex = std::clamp(host.caret.paragraph, 0, host.ParCount() - 1);
      TCharProps atCaret = DefaultCharProps();
      CharPropsAt(host.Par(parIndex), std::max(0, host.caret.character), atCaret);
      m_base.chars[cpFont] = atCaret[cpFont];
      m_base.chars[cpLanguage] = atCaret[cpLanguage];
      const TStyleList& hostStyles = host.Styles();
      if (hostStyles.Count() > 0 && hostStyles[0].CharProps[cpSize] != kUnsetProp) m_base.chars[cpSize] = hostStyles[0].CharProps[cpSize];
      const TPageSettings& page = host.SectionOfPar(parIndex).pageSettings;
      // The lower bound keeps the text width positive even when the margins use up the page; later
      // code scales pictures and columns with it.
      m_base.textWidth = std::max(page.pageWidth - page.marginLeft - page.marginRight, kMinColumnWidth);
      m_base.textHeight = std::max(page.pageHeight - page.marginTop - page.marginBottom, kMinColumnWidth);
      m_tablesAllowed = GetParProp(host.Par(parIndex).Format(), ppInTable) != 1;
    }
  }

  // ---- Paragraphs and text.

  TPar& Par() { return *m_load.CurPar; }
  bool ParHasContent() { return Par().CharCount() > 0; }

  // Ends the current paragraph and opens the next one at the end of the main story. CurPar changes
  // here, so a paragraph reference taken earlier no longer names the current one.
  void EndHtmlParagraph() {
    const char16_t last = Par().GetLastChar();
    if (last != 4 && last != 5) RtfReaderAppendSpecial(m_load, scParagraphMark);
    std::unique_ptr<TPar> par = NewPar(m_doc);
    par->Format() = DefaultParFormat();
    // While a row is open its new paragraphs belong to the table; EndHtmlTableRow clears m_row
    // first so that the paragraph after a row does not.
    if (m_row != nullptr) SetParProp(par->Format(), ppInTable, 1);
    // The raw pointer is taken before the move hands the paragraph to the document.
    m_load.CurPar = par.get();
    m_doc.InsertPar(m_doc.StoryParCount(TStory::Main), std::move(par), TStory::Main);
    // A new paragraph starts from the default format, so the next EmitCharFormat writes whatever
    // differs from it again.
    m_emitted = DefaultCharProps();
    ++m_added;
  }

  // Writes just the properties that differ from m_emitted, the format last written in this
  // paragraph. Two bold texts in a row give one bold token; plain text after them gives one that
  // turns bold off. For a rule the colour is skipped, since AddRule puts it into the shape.
  void EmitCharFormat(bool forRule = false) {
    static constexpr std::array kLeftOut = {cpDoubleStrike, cpCharStyle, cpShadow, cpOutline, cpEmboss,
                                            cpEngrave,      cpScale,     cpVerticalOffset, cpKerning};
    for (int i = 0; i < kCharPropCount; ++i) {
      if (std::find(kLeftOut.begin(), kLeftOut.end(), i) != kLeftOut.end()) continue;
      if (forRule && i == cpColor) continue;
      const int32_t value = m_format.chars[static_cast<size_t>(i)];
      if (value == kUnsetProp || value == m_emitted[static_cast<size_t>(i)]) continue;
      Par().AppendToken(static_cast<uint8_t>(i), value);
      m_emitted[static_cast<size_t>(i)] = value;
    }
  }

  void AddHtmlText(std::u16string_view text) {
    if (text.empty()) return;
    EmitCharFormat();
    std::u16string run;
    const auto flush = [&] {
      RtfReaderAppendText(m_load, run);
      m_added += static_cast<int64_t>(run.size());
      run.clear();
    };
    // "ab", a line feed and "cd" become two paragraphs: the first run is flushed, the paragraph
    // ends, the format is written anew, then "cd" follows. m_added grows by 2 + 1 + 2 = 5.
    for (char16_t c : text) {
      if (c == 0) continue;
      if (c == u'\n') {
        flush();
        EndHtmlParagraph();
        EmitCharFormat();
        continue;
      }
      // Pending text must go out before the special character to keep the order.
      if (const int code = SpecialCharCode(c); code != 0) {
        flush();
        RtfReaderAppendSpecial(m_load, code);
        ++m_added;
        continue;
      }
      run += c;
    }
    flush();
  }

  // ---- Elements.

  bool InListItem(const THtmlNode& node) const { return m_list != nullptr && node.Ancestor(Li) != nullptr; }

  // Tells whether the tag really opens a list or table part here, or is read like a plain block.
  // The answer depends on m_list, m_rows and m_row, so ReadHtmlElement asks once, before it
  // changes them.
  bool IsStructure(const THtmlNode& node) const {
    const int32_t code = node.code;
    if (code == Li) return m_list != nullptr && node.parent != nullptr && (node.parent->code == Ol || node.parent->code == Ul);
    if (code == Ol || code == Ul) return HasChild(node, {Li});
    // An open row means the table stands in a cell; it is not built, and its text joins that cell.
    if (code == Table) return m_tablesAllowed && m_row == nullptr;
    if (code == Td || code == Th)
      return m_tablesAllowed && m_row != nullptr && m_list == nullptr && node.parent != nullptr &&
             node.parent->code == Tr && CountAncestors(node, Table) == 1;
    // Rows need an open table of their own, at least one direct cell and no list around them. The
    // ancestor count keeps rows of nested tables out.
    if (code == Tr)
      return m_tablesAllowed && m_rows != nullptr && m_list == nullptr && HasChild(node, {Td, Th}) &&
             CountAncestors(node, Table) == 1;
    return false;
  }

  void ReadHtmlElement(const THtmlNode& node) {
    const int32_t code = node.code;
    // Scripts, style sheets and the head hold no text of the page.
    if (code == Script || code == Style || code == Head || node.tag == "title") return;
    // Leaving here keeps m_previousWasBlock as it was, so an empty text between blocks does not
    // swallow the pending break.
    if (node.IsText() && node.text.empty()) return;
    // Entries of m_stack from this index on are the element's own; OwnValue searches them and the
    // last step drops them.
    const size_t stackStart = m_stack.size();
    TAutoList* const savedList = m_list;
    const int32_t savedLevel = m_level;
    // A node without a parent is not treated as a block, so the tree's root causes no break.
    const bool block = IsHtmlBlockTag(code) && node.parent != nullptr;
    const bool structure = block && IsStructure(node);
    const int64_t addedBefore = m_added;

    std::vector<std::unique_ptr<TTableRow>>* savedRows = m_rows;
    std::vector<std::unique_ptr<TTableRow>> rows;
    int32_t savedTableWidth = m_tableWidth;
    // Lists, tables and cells are opened before the paragraph break and the formats, which both
    // consult m_list, m_row and m_cell.
    if (structure) {
      if (code == Ol || code == Ul) StartListLevel(code == Ul);
      if (code == Table) {
        // Puts an empty paragraph between two tables that follow each other directly; without it
        // their rows would adjoin.
        if (!ParHasContent() && PreviousParInTable()) EndHtmlParagraph();
        m_rows = &rows;
        // A negative width is a percentage, so a table without a width of its own takes the full
        // text width.
        m_tableWidth = -100;
        // A table standing between the rows of another has spans and widths of its own.
        m_outerTables.push_back({std::move(m_rowSpans), std::move(m_cellWidths)});
        // A moved-from vector has no guaranteed content, so both are emptied explicitly.
        m_rowSpans.clear();
        m_cellWidths.clear();
      }
      if (code == Td || code == Th) StartCell();
    }

    // The paragraph break.
    bool settingsApply = true;
    // In "<div>a</div>b" the text "b" is no block, but the flag left by the div makes it start a
    // new paragraph.
    if (block || m_previousWasBlock) {
      // The row is opened before the break, so the paragraph the break creates is already marked
      // as in a table.
      if (structure && code == Tr) StartRow();
      if (ParHasContent()) {
        // Blocks inside a list item are parted by line breaks, because a new paragraph would carry
        // a bullet or number of its own. Items and nested lists do start paragraphs.
        if (InListItem(node) && code != Li && code != Ol && code != Ul) {
          EmitCharFormat();
          RtfReaderAppendSpecial(m_load, scLineBreak);
          ++m_added;
          settingsApply = false;
        } else {
          EndHtmlParagraph();
        }
      }
    }

    // Declarations and formats.
    if (!node.IsText()) {
      GatherHtmlDeclarations(node, m_page.rules, m_stack);
      for (size_t i = stackStart; i < m_stack.size(); ++i) m_stack[i].owner = &node;
      // Placed after the break, so the bookmark lands in the paragraph the element starts.
      if (const std::u16string* id = node.Attribute("id")) AddBookmark(*id);
      if (structure && (code == Td || code == Th)) ReadSpans(node);
    }
    // Text has no declarations and takes the format of the element around it.
    const THtmlNode& styled = node.IsText() ? *node.parent : node;
    m_format = ComputeHtmlCharFormat(m_stack, styled, m_base);
    const bool realCell = structure && (code == Td || code == Th);
    SettleBackground(realCell);
    // An empty paragraph still accepts settings, so with nested blocks the inner one is applied
    // last. Once there is content, later elements leave the paragraph alone.
    if (settingsApply && !ParHasContent()) ApplyParSettings(styled, realCell);

    if (structure && (code == Ol || code == Ul)) ApplyOwnListStyle(stackStart);
    std::u16string closingQuote;
    if (code == Q) {
      // Quotes come in pairs by nesting: the outermost uses entries 0 and 1, one inside it 2 and
      // 3. Missing entries are filled with plain double quotes, so the indexes stay in range.
      const int32_t depth = CountAncestors(node, Q);
      std::vector<std::u16string> quotes = m_format.quotes;
      while (quotes.size() < static_cast<size_t>(2 * (depth + 1))) quotes.emplace_back(u"\"");
      AddHtmlText(quotes[static_cast<size_t>(2 * depth)]);
      closingQuote = quotes[static_cast<size_t>(2 * depth + 1)];
    }
    if (node.IsText()) AddHtmlText(node.text);

    TField* link = nullptr;
    int64_t addedAtLink = 0;
    // A link inside another link is not opened, so link fields do not nest. StartLink may also
    // give null, and then no field end is written.
    if (code == A && node.Attribute("href") != nullptr && node.Ancestor(A) == nullptr) {
      link = StartLink(node);
      addedAtLink = m_added;
    } else if (code == Br) {
      EmitCharFormat();
      RtfReaderAppendSpecial(m_load, scLineBreak);
      ++m_added;
    } else if (code == Hr) {
      AddRule(node, stackStart);
    } else if (code == Img) {
      AddPicture(node, stackStart);
    } else if (structure && (code == Table || code == Td || code == Th)) {
      // Read before the children, while the element's own declarations are on top of the stack and
      // its cell is the last one.
      ReadWidth(code == Table, stackStart);
    }

    // Children overwrite m_format, so it is put back after each child; the closing quote and the
    // next child rely on it.
    const THtmlCharFormat ownFormat = m_format;
    for (const auto& child : node.children) {
      ReadHtmlElement(*child);
      m_format = ownFormat;
    }
    if (!closingQuote.empty()) AddHtmlText(closingQuote);
    // An element that added nothing still writes its character format into the paragraph.
    if (m_added == addedBefore) EmitCharFormat();

    if (link != nullptr) {
      // A link without content gets a space, so that its field has something to show.
      if (m_added == addedAtLink) AddHtmlText(u" ");
      Par().AppendToken(ttFieldEnd, static_cast<int32_t>(link->Handle()));
    }
    if (structure) {
      // An empty item ends its paragraph at once; otherwise the next item would reuse the empty
      // paragraph and this one would vanish.
      if (code == Li && m_added == addedBefore) EndHtmlParagraph();
      if (code == Ol || code == Ul) EndListLevel(code == Ol);
      if (code == Td || code == Th) EndCell();
      if (code == Tr) EndHtmlTableRow();
      if (code == Table) EndTable();
    }
    // Must follow EndTable, which still works on this table's rows through m_rows; that pointer
    // refers to a local of this call.
    if (code == Table && structure) {
      m_rows = savedRows;
      m_tableWidth = savedTableWidth;
      m_rowSpans = std::move(m_outerTables.back().rowSpans);
      m_cellWidths = std::move(m_outerTables.back().cellWidths);
      m_outerTables.pop_back();
    }
    m_list = savedList;
    m_level = savedLevel;
    m_stack.resize(stackStart);
    // Body is left out so that the flag of its last child survives for the final check in Read.
    if (code != Body) m_previousWasBlock = IsHtmlBlockTag(code);
  }

  // ---- Formats.

  void SettleBackground(bool realCell) {
    // Backgrounds become cell shading for a cell and highlight for other elements. Text whose
    // background equals the shading of its cell gets no highlight, as the cell already shows that
    // colour.
    const uint32_t background = m_format.background;
    if (background == kHtmlNoBackground) return;
    if (realCell) {
      if (m_cell) m_cell->shading = background;
      return;
    }
    if (m_cell && m_cell->shading == background) return;
    m_format.chars[cpHighlight] = static_cast<int32_t>(background);
  }

  void ApplyParSettings(const THtmlNode& element, bool realCell) {
    // Declarations become paragraph properties, in an order where later writes win: list indents
    // replace the margins set before them. Sides are numbered left, top, right, bottom.
    const THtmlParFormat settings = ComputeHtmlParFormat(m_stack, element, realCell, m_format.chars[cpSize], m_base);
    TParFormat& format = Par().Format();
    m_paddings = settings.paddings;
    if (settings.alignment) SetParProp(format, ppAlignment, *settings.alignment);
    if (settings.firstIndent) SetParProp(format, ppFirstIndent, *settings.firstIndent);
    if (settings.lineSpacingMode) {
      SetParProp(format, ppLineSpacingMode, *settings.lineSpacingMode);
      SetParProp(format, ppLineSpacing, settings.lineSpacing);
    }
    if (settings.margins[0] >= 0) SetParProp(format, ppLeftIndent, settings.margins[0]);
    // Margin and padding add up and negative values count as zero: 100 and 40 give 140, -1 and 40
    // give 40.
    SetParProp(format, ppSpaceBefore, std::max(settings.margins[1], 0) + std::max(settings.paddings[1], 0));
    SetParProp(format, ppSpaceAfter, std::max(settings.margins[3], 0) + std::max(settings.paddings[3], 0));
    if (m_list != nullptr) {
      const TListLevel& level = m_list->levels[static_cast<size_t>(m_level)];
      SetParProp(format, ppList, static_cast<int32_t>(m_list->Handle()));
      SetParProp(format, ppListLevel, m_level);
      SetParProp(format, ppLeftIndent, GetParProp(level.parFormat, ppLeftIndent));
      SetParProp(format, ppFirstIndent, GetParProp(level.parFormat, ppFirstIndent));
    }
    if (m_row != nullptr) SetParProp(format, ppInTable, 1);
    if (settings.headingLevel > 0) {
      // The style's position in the list is stored, not the heading level; a heading whose style
      // is absent keeps the paragraph's style.
      const int style = m_doc.Styles().IndexOfBuiltIn(settings.headingLevel);
      if (style >= 0) SetParProp(format, ppStyle, style);
    }
    // Borders and vertical alignment are taken from the cell's own element, not from blocks inside
    // it.
    if (realCell && m_cell) {
      if (settings.verticalAlignment) m_cell->verticalAlignment = static_cast<uint8_t>(*settings.verticalAlignment);
      for (size_t side = 0; side < 4; ++side)
        if (settings.borders[side]) m_cell->borders[side].border = *settings.borders[side];
    }
  }

  // The element's own value of a property, the last one written; null when it has none.
  const std::u16string* OwnValue(size_t stackStart, int32_t property) const {
    // The pointer leads into m_stack, so it must be used before further declarations are added or
    // dropped.
    const std::u16string* value = nullptr;
    for (size_t i = stackStart; i < m_stack.size(); ++i)
      if (m_stack[i].property == property) value = &m_stack[i].value;
    return value;
  }

  // ---- Bookmarks and links.

  void AddBookmark(const std::u16string& name) {
    // The first element with a given id wins and repeats are ignored. Fragments of a story get no
    // bookmarks.
    if (name.empty() || m_doc.Flags().Test(TDocFlag::StoryFragment) || !m_bookmarkNames.insert(name).second) return;
    TField* bookmark = CreateBookmark(name).release();
    m_doc.AddRangeObject(bookmark);
    // Start and end stand side by side, so the bookmark marks a place and encloses no text.
    Par().AppendToken(ttFieldStart, static_cast<int32_t>(bookmark->Handle()));
    Par().AppendToken(ttFieldEnd, static_cast<int32_t>(bookmark->Handle()));
  }

  TField* StartLink(const THtmlNode& node) {
    const std::u16string& href = *node.Attribute("href");
    THyperlinkTarget target;
    // "page#part" splits into the address "page" and the bookmark "part"; "#part" leaves the
    // address empty. A lone "#" leaves both empty, and no field is made.
    const size_t hash = href.find(u'#');
    target.address = href.substr(0, hash);
    if (hash != std::u16string::npos) target.bookmark = href.substr(hash + 1);
    if (const std::u16string* title = node.Attribute("title")) target.screenTip = *title;
    if (target.address.empty() && target.bookmark.empty()) return nullptr;
    TField* field = CreateField(kFieldTypeHyperlink).release();
    field->text = BuildHyperlinkField(target);
    m_doc.AddRangeObject(field);
    Par().AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
    return field;
  }

  // ---- Lists.

  static void SetBullet(TListLevel& level, int32_t depth) {
    // The three bullets repeat by depth: depth 4 gives 4 % 3 = 1, the circle.
    static constexpr std::array kBullets = {kBulletDot, kBulletCircle, kBulletSquare};
    const int32_t bullet = kBullets[static_cast<size_t>(depth % 3)];
    SetBulletCharacter(level, bullet);
  }

  // Character and font are set together, since the square is taken from Wingdings and the other
  // bullets from Symbol.
  static void SetBulletCharacter(TListLevel& level, int32_t bullet) {
    level.numberFormat = kListFormatBullet;
    level.numberText.assign(1, static_cast<char16_t>(bullet));
    TFontManager& fonts = FontManager();
    level.charProps[cpFont] = static_cast<int32_t>((bullet == kBulletSquare ? fonts.WingdingsFont() : fonts.SymbolFont()).Handle);
  }

  // The text begins with the level's index as a character code, not as a digit: level 2 gives the
  // character 2 followed by a full stop.
  static void SetNumbered(TListLevel& level, int32_t index, int32_t format) {
    level.numberFormat = format;
    level.numberText = std::u16string(1, static_cast<char16_t>(index)) + u".";
  }

  // Enters a list element. A list of the same kind as the current level goes one level deeper in
  // the same TAutoList; a change between bullets and numbers starts a new one. The caller restores
  // m_list and m_level afterwards.
  void StartListLevel(bool bulleted) {
    const bool continues =
        m_list != nullptr && (m_list->levels[static_cast<size_t>(m_level)].numberFormat == kListFormatBullet) == bulleted;
    if (continues) {
      m_level = std::min(m_level + 1, kListLevelCount - 1);
    } else {
      std::unique_ptr<TAutoList> list = CreateAutoList();
      for (int n = 0; n < kListLevelCount; ++n) {
        TListLevel& level = list->levels[static_cast<size_t>(n)];
        // Levels stay marked as unset until they are used; EndListLevel looks for this mark.
        level.numberFormat = kUnsetProp;
        level.charProps = AllUnsetCharProps();
        level.parFormat = AllUnsetParFormat();
        // Level 0 is indented by 720 twips and level 2 by 1440, with the first line hanging 360 to
        // the left.
        SetParProp(level.parFormat, ppLeftIndent, 720 + 360 * n);
        SetParProp(level.parFormat, ppFirstIndent, -360);
      }
      // A new list inside another begins one level deeper than its surroundings, so its indent
      // still grows.
      m_level = m_list != nullptr ? std::min(m_level + 1, kListLevelCount - 1) : 0;
      m_list = list.get();
      // The document now owns the list, and m_list is a plain pointer to it.
      m_doc.AutoLists().push_back(std::move(list));
    }
    TListLevel& level = m_list->levels[static_cast<size_t>(m_level)];
    if (bulleted) SetBullet(level, m_level);
    else SetNumbered(level, m_level, kListFormatDecimal);
  }

  void ApplyOwnListStyle(size_t stackStart) {
    static constexpr std::pair<std::u16string_view, int32_t> kTypes[] = {
        {u"decimal", kListFormatDecimal}, {u"decimal-leading-zero", kListFormatLeadingZero},
        {u"lower-roman", kListFormatLowerRoman}, {u"upper-roman", kListFormatUpperRoman},
        {u"lower-alpha", kListFormatLowerLetter}, {u"lower-latin", kListFormatLowerLetter},
        {u"upper-alpha", kListFormatUpperLetter}, {u"upper-latin", kListFormatUpperLetter},
        {u"none", kListFormatNone}};
    // The level was set up by StartListLevel with the default for its kind; words found here
    // replace that, and the last match wins. Words that name no known kind, such as a position,
    // are passed over.
    TListLevel& level = m_list->levels[static_cast<size_t>(m_level)];
    for (size_t i = stackStart; i < m_stack.size(); ++i) {
      if (m_stack[i].property != cssListStyle && m_stack[i].property != cssListStyleType) continue;
      for (const std::u16string& item : SplitCssValueList(m_stack[i].value)) {
        if (item == u"disc") SetBulletCharacter(level, kBulletDot);
        if (item == u"circle") SetBulletCharacter(level, kBulletCircle);
        if (item == u"square") SetBulletCharacter(level, kBulletSquare);
        for (const auto& [name, format] : kTypes) {
          if (item != name) continue;
          if (format == kListFormatNone) {
            level.numberFormat = kListFormatNone;
            level.numberText.clear();
          } else {
            SetNumbered(level, m_level, format);
          }
        }
      }
    }
  }

  // Gives the levels that no list element used the kind of the list now ending, so no level keeps
  // an unset format. Levels already set are not touched.
  void EndListLevel(bool numbered) {
    for (int n = 0; n < kListLevelCount; ++n) {
      TListLevel& level = m_list->levels[static_cast<size_t>(n)];
      if (level.numberFormat != kUnsetProp) continue;
      if (numbered) SetNumbered(level, n, kListFormatDecimal);
      else SetBullet(level, n);
    }
  }

  // ---- Tables.

  bool PreviousParInTable() {
    // The last paragraph is the current one, so the one before it is at count - 2.
    const int32_t count = m_doc.StoryParCount(TStory::Main);
    return count >= 2 && GetParProp(m_doc.Par(count - 2).Format(), ppInTable) == 1;
  }

  // Adds one entry to m_rows and one to m_rowSpans, which must stay in step because
  // AddRowSpanCells and SetColumnWidths index both by row. The row is owned by the table being
  // read until EndTable.
  void StartRow() {
    auto row = std::make_unique<TTableRow>();
    TRowFormat& format = row->format;
    format.paddings = {kDefaultRowPadding, 0, kDefaultRowPadding, 0};
    format.shading = kColorAuto;
    m_row = row.get();
    m_rowSpans.emplace_back();
    m_rows->push_back(std::move(row));
    m_cell = nullptr;
  }

  // The cells the row before continues into this row, up to the current column.
  void AddRowSpanCells() {
    // Example: the row above holds A with rowspan 2, then B. At column 0 A still has 2 rows, so a
    // merged cell with 1 row left is added here. At column 1 B has just one row, so the loop ends
    // and the next written cell lands under B.
    if (m_rows->size() < 2) return;
    const TTableRow& above = *(*m_rows)[m_rows->size() - 2];
    const std::vector<TCellSpans>& aboveSpans = m_rowSpans[m_rowSpans.size() - 2];
    for (;;) {
      TRowFormat& format = m_row->format;
      if (format.cellCount >= kMaxTableCells) return;
      int32_t column = 0;
      // Columns are compared by summed spans, not by cell index, since cells of the two rows can
      // differ in width.
      for (const TCellSpans& spans : m_rowSpans.back()) column += spans.columns;
      int32_t aboveColumn = 0;
      size_t index = 0;
      while (index < aboveSpans.size() && aboveColumn < column) aboveColumn += aboveSpans[index++].columns;
      // Stops when no cell above begins exactly at this column or when that cell does not reach
      // further down.
      if (index >= aboveSpans.size() || aboveColumn != column || aboveSpans[index].rows <= 1) return;
      const TCellFormat& source = above.format.cells[index];
      TCellFormat& cell = format.cells[static_cast<size_t>(format.cellCount)];
      InitCell(cell);
      // The merged area's lower edge is drawn by its lowest cell, so the bottom border is handed
      // down.
      cell.borders[3] = source.borders[3];
      cell.merged = 1;
      m_rowSpans.back().push_back({aboveSpans[index].columns, aboveSpans[index].rows - 1});
      ++format.cellCount;
      // A continued cell holds no text but still needs its own cell end and paragraph.
      Par().AppendToken(ttCellEnd, 0);
      EndHtmlParagraph();
    }
  }

  static void InitCell(TCellFormat& cell) {
    cell = TCellFormat{};
    // The boundary stays open until SetColumnWidths has seen the whole table.
    cell.rightBoundary = kUnsetProp;
    cell.paddings.fill(kUnsetProp);
    cell.shading = kColorAuto;
    for (TCellBorder& border : cell.borders) border.border = {.width = 0, .style = kBorderStyleNone, .color = kColorAuto, .spacing = 0};
  }

  void StartCell() {
    // A full row is closed and the cell goes into a fresh one. The check is repeated below because
    // cells continued from above may fill the row too.
    if (m_row->format.cellCount >= kMaxTableCells) {
      EndHtmlTableRow();
      StartRow();
    }
    AddRowSpanCells();
    if (m_row->format.cellCount >= kMaxTableCells) {
      EndHtmlTableRow();
      StartRow();
    }
    TRowFormat& format = m_row->format;
    // The slot at cellCount is filled in place; EndCell raises the count, so until then the cell
    // is not yet counted.
    m_cell = &format.cells[static_cast<size_t>(format.cellCount)];
    InitCell(*m_cell);
    // Holds one column and one row until ReadSpans fills in the attributes.
    m_rowSpans.back().emplace_back();
    m_cellWidths.resize(m_rows->size());
    m_cellWidths.back().push_back(kUnsetProp);
    // If the row was just replaced above, the current paragraph was created with no row open and
    // needs the mark here.
    SetParProp(Par().Format(), ppInTable, 1);
  }

  void ReadSpans(const THtmlNode& node) {
    TCellSpans& spans = m_rowSpans.back().back();
    const auto number = [&](std::string_view name) {
      const std::u16string* value = node.Attribute(name);
      if (value == nullptr) return 1;
      const std::string text = platform::Utf16ToUtf8(*value);
      // Text that is no number parses as 0 and is raised to 1, as are zero and negative values;
      // large ones are cut to kMaxTableCells.
      const long parsed = std::strtol(text.c_str(), nullptr, 10);
      return static_cast<int32_t>(std::clamp<long>(parsed, 1, kMaxTableCells));
    };
    spans.columns = number("colspan");
    spans.rows = number("rowspan");
    if (spans.rows > 1) m_cell->mergeStart = 1;
  }

  void ReadWidth(bool table, size_t stackStart) {
    const std::u16string* value = OwnValue(stackStart, cssWidth);
    if (value == nullptr) return;
    const std::optional<int32_t> width = WidthValue(*value, m_format.chars[cpSize], m_base.chars[cpSize]);
    if (!width) return;
    if (table) m_tableWidth = *width;
    else m_cellWidths.back().back() = *width;
  }

  void EndCell() {
    if (m_cell == nullptr) return;
    for (size_t side = 0; side < 4; ++side) m_cell->paddings[side] = m_paddings[side];
    ++m_row->format.cellCount;
    m_cell = nullptr;
    // The cell end has to be in the paragraph before it is ended. m_row is still set, so the next
    // paragraph stays in the table.
    Par().AppendToken(ttCellEnd, 0);
    EndHtmlParagraph();
  }

  void EndHtmlTableRow() {
    // Nothing to do without an open row, as each row is closed once.
    if (m_row == nullptr) return;
    // Adds the cells from above that lie to the right of the last written one. It needs m_row and
    // must precede the row end.
    AddRowSpanCells();
    // Text standing after the last cell gets its own paragraph, so the row end starts in an empty
    // one.
    if (ParHasContent()) EndHtmlParagraph();
    TTableRow* row = m_row;
    SetParProp(Par().Format(), ppInTable, 1);
    // The token names the row by its handle, although the document receives the row itself only in
    // EndTable.
    Par().AppendToken(ttRowEnd, static_cast<int32_t>(row->Handle()));
    m_row = nullptr;
    EndHtmlParagraph();
  }

  void EndTable() {
    std::vector<std::unique_ptr<TTableRow>>& rows = *m_rows;
    // Widths are settled while rows, spans and widths are still at hand; the loop after it hands
    // the rows over to the document.
    if (!rows.empty()) SetColumnWidths();
    for (std::unique_ptr<TTableRow>& row : rows) m_doc.AddTableRow(row.release());
    rows.clear();
    m_rowSpans.clear();
    m_cellWidths.clear();
  }

  // Example with a text width of 9000, a table at 100% and three columns, the first at 25%: it
  // gets 2250, the others (9000 - 2250) / 2 = 3375 each, and the right boundaries become 2250,
  // 5625 and 9000.
  void SetColumnWidths() {
    const std::vector<std::unique_ptr<TTableRow>>& rows = *m_rows;
    int32_t tableWidth = m_tableWidth < 0 ? static_cast<int32_t>(static_cast<int64_t>(m_base.textWidth) * std::min(-m_tableWidth, 100) / 100)
                                          : std::min(m_tableWidth, m_base.textWidth);
    // The widest row, counted in spanned columns, decides how many columns there are.
    int32_t columns = 0;
    for (const std::vector<TCellSpans>& spans : m_rowSpans) {
      int32_t sum = 0;
      for (const TCellSpans& cell : spans) sum += cell.columns;
      columns = std::max(columns, sum);
    }
    std::vector<int64_t> widths(static_cast<size_t>(columns), kUnsetProp);
    if (!m_cellWidths.empty()) {
      // Column widths come from the first row. It has no cells continued from above, so its spans
      // and widths match by index. A width is divided over the columns spanned: 50% over two gives
      // 25% each.
      size_t column = 0;
      for (size_t i = 0; i < m_rowSpans.front().size() && i < m_cellWidths.front().size(); ++i) {
        const TCellSpans& spans = m_rowSpans.front()[i];
        const int32_t width = m_cellWidths.front()[i];
        for (int32_t k = 0; k < spans.columns && column < widths.size(); ++k, ++column)
          if (width != kUnsetProp) widths[column] = width / spans.columns;
      }
    }
    int64_t set = 0;
    int32_t unset = 0;
    for (int64_t& width : widths) {
      // Percentages must become twips before the sum, since the remainder for unset columns is
      // figured in twips.
      if (width != kUnsetProp && width < 0) width = static_cast<int64_t>(tableWidth) * -width / 100;
      if (width == kUnsetProp) ++unset;
      else set += width;
    }
    // When the set columns leave too little room, unset ones still get the minimum, and the table
    // may then exceed its width.
    const int64_t share = unset > 0 ? std::max<int64_t>((tableWidth - set) / unset, kMinColumnWidth) : 0;
    for (int64_t& width : widths)
      if (width == kUnsetProp) width = share;
    for (size_t r = 0; r < rows.size(); ++r) {
      TRowFormat& format = rows[r]->format;
      int64_t edge = 0;
      size_t column = 0;
      for (int32_t c = 0; c < format.cellCount; ++c) {
        const int32_t span = r < m_rowSpans.size() && static_cast<size_t>(c) < m_rowSpans[r].size() ? m_rowSpans[r][static_cast<size_t>(c)].columns : 1;
        for (int32_t k = 0; k < span && column < widths.size(); ++k) edge += widths[column++];
        // Boundaries are running sums from the row's left edge, so a cell spanning two columns
        // ends where the second one does.
        format.cells[static_cast<size_t>(c)].rightBoundary = static_cast<int32_t>(std::min<int64_t>(edge, INT32_MAX));
      }
    }
  }

  // ---- Rules and pictures.

  void AddRule(const THtmlNode& node, size_t stackStart) {
    auto rule = std::make_unique<TShape>(&m_doc);
    TShapeProps& props = rule->Props();
    // Defaults are full width in tenths of a percent, grey and centred (1); attributes and styles
    // below replace them.
    props.SetProp(kShapePropPctHR, 1000);
    props.SetProp(kShapePropFillColor, 0x808080);
    props.SetProp(kShapePropAlignHR, 1);
    if (const std::u16string* align = node.Attribute("align")) {
      const std::u16string lower = Lower(*align);
      if (lower == u"left") props.SetProp(kShapePropAlignHR, 0);
      if (lower == u"right") props.SetProp(kShapePropAlignHR, 2);
    }
    InitHorizontalLineProps(props);
    const auto color = static_cast<uint32_t>(m_format.chars[cpColor]);
    // Just a colour set on the element itself fills the rule; an inherited text colour leaves it
    // grey.
    if (OwnValue(stackStart, cssColor) != nullptr && color != kColorAuto) props.SetProp(kShapePropFillColor, m_format.chars[cpColor]);
    if (const std::u16string* height = OwnValue(stackStart, cssHeight)) {
      const TCssLength length = ParseCssLength(*height, m_format.chars[cpSize], m_base.chars[cpSize]);
      const int32_t current = props.GetProp(kShapePropDxHeightHR);
      // A height can raise the value InitHorizontalLineProps left, but a smaller one is ignored.
      if (length.twips && *length.twips > 1 && (current == kUnsetProp || *length.twips >= current))
        props.SetProp(kShapePropDxHeightHR, *length.twips);
    }
    if (const std::u16string* width = OwnValue(stackStart, cssWidth)) {
      const TCssLength length = ParseCssLength(*width, m_format.chars[cpSize], m_base.chars[cpSize]);
      if (length.twips && *length.twips > 0) {
        props.SetProp(kShapePropDxWidthHR, std::min(*length.twips, m_base.textWidth));
        // Zero takes the percentage out of use, so the fixed width applies. Percentages are stored
        // in tenths: 50% gives 500.
        props.SetProp(kShapePropPctHR, 0);
      } else if (length.IsPercent() && length.number * 10 >= 10 && length.number * 10 <= 1000) {
        props.SetProp(kShapePropPctHR, static_cast<int32_t>(length.number * 10));
      }
    }
    // On failure the shape is still owned here and is freed with its pointer.
    if (!rule->MakeFillColorPicture()) return;
    TShape* added = rule.release();
    m_doc.AddShape(added);
    EmitCharFormat(true);
    Par().AppendToken(ttShape, static_cast<int32_t>(added->Handle()));
    ++m_added;
  }

  void AddPicture(const THtmlNode& node, size_t stackStart) {
    std::u16string address;
    // A candidate from srcset goes before src, which serves when there is no srcset or it yields
    // no address.
    if (const std::u16string* srcset = node.Attribute("srcset")) address = ChooseSrcsetCandidate(*srcset);
    if (address.empty())
      if (const std::u16string* src = node.Attribute("src")) address = *src;
    if (address.empty()) return;
    const THtmlPictureSource source = ResolveHtmlPictureSource(address, m_sourceUrl);
    const bool downloads = (LoadSaveOptions().flags & kLoadSaveFlagDownloadPictures) != 0;
    TShape* shape = nullptr;
    try {
      shape = LoadHtmlPicture(m_doc, source, downloads ? PictureDownload() : THtmlDownload());
    } catch (const std::exception&) {
      shape = nullptr;  // a damaged picture is left out, the text goes on
    }
    if (shape == nullptr) return;
    // Comes before the wrapping test, as it sets the wrapping and the scales used for the
    // rectangle below.
    SizePicture(*shape, stackStart);
    TShapeProps& props = shape->Props();
    if (props.wrapKind != swInline) {
      props.SetProp(kShapePropPosRelH, 0);
      props.position = {0, 0, props.naturalWidth * props.scaleX / 100, props.naturalHeight * props.scaleY / 100};
      // A floating picture is tied to its place in the text by an anchor field; an inline one is
      // put into the text as a shape token.
      std::unique_ptr<TField> anchor = CreateFieldOfKind(TFieldKind::ShapeAnchor);
      anchor->SetAnchoredShape(shape->Handle());
      TField* field = anchor.release();
      m_doc.AddRangeObject(field);
      Par().AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
      Par().AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
      ++m_added;
      return;
    }
    EmitCharFormat();
    Par().AppendToken(ttShape, static_cast<int32_t>(shape->Handle()));
    ++m_added;
  }

  void SizePicture(TShape& shape, size_t stackStart) {
    TShapeProps& props = shape.Props();
    if (const std::u16string* floating = OwnValue(stackStart, cssFloat)) {
      if (*floating == u"left" || *floating == u"right") {
        props.wrapKind = swSquare;
        props.SetProp(kShapePropPosH, *floating == u"left" ? saLeft : saRight);
      }
    }
    const auto scale = [&](int32_t property, int32_t natural) -> std::optional<int32_t> {
      const std::u16string* value = OwnValue(stackStart, property);
      if (value == nullptr || *value == u"auto" || natural <= 0) return std::nullopt;
      const TCssLength length = ParseCssLength(*value, m_format.chars[cpSize], m_base.chars[cpSize]);
      if (!length.twips || *length.twips <= 0) return std::nullopt;
      // The scale is a percentage of the natural size: 1500 twips wanted from a natural 3000 give
      // 50. The product is taken in 64 bits and clamped before narrowing.
      return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(*length.twips) * 100 / natural, 1, 100000));
    };
    std::optional<int32_t> x = scale(cssWidth, props.naturalWidth);
    std::optional<int32_t> y = scale(cssHeight, props.naturalHeight);
    if (!x && !y) x = y = 100;
    // With one side given the other takes the same scale, which keeps the proportions.
    if (!x) x = y;
    if (!y) y = x;
    const double width = static_cast<double>(props.naturalWidth) * *x / 100;
    const double height = static_cast<double>(props.naturalHeight) * *y / 100;
    // One factor shrinks both sides until the picture fits the text area: 12000 twips in a width
    // of 9000 give 0.75, so a scale of 100 becomes 75. Pictures are not enlarged by it, and no
    // scale falls below 5.
    double fit = 1;
    if (width > m_base.textWidth) fit = std::min(fit, m_base.textWidth / width);
    if (height > m_base.textHeight) fit = std::min(fit, m_base.textHeight / height);
    props.scaleX = std::max(5, static_cast<int32_t>(*x * fit));
    props.scaleY = std::max(5, static_cast<int32_t>(*y * fit));
    props.SetProp(kShapePropLockAspectRatio, 1);
  }

  TDocLoadContext& m_load;
  TDoc& m_doc;
  const THtmlDocument& m_page;
  std::u16string m_sourceUrl;
  THtmlBaseFormat m_base;
  bool m_tablesAllowed = true;

  // Declarations of the open elements, outermost first; each element removes its own when it ends.
  std::vector<TCssDeclaration> m_stack;
  THtmlCharFormat m_format;
  // What the tokens of the current paragraph have established so far, compared against m_format.
  TCharProps m_emitted{};
  std::array<int32_t, 4> m_paddings{};
  bool m_previousWasBlock = false;
  int64_t m_added = 0;  // paragraphs and characters added so far
  std::set<std::u16string> m_bookmarkNames;

  TAutoList* m_list = nullptr;
  int32_t m_level = 0;

  // Points to a local of the ReadHtmlElement call that reads the table; null outside tables.
  std::vector<std::unique_ptr<TTableRow>>* m_rows = nullptr;  // of the table being read
  TTableRow* m_row = nullptr;
  // Points into the cells of m_row and is null between cells.
  TCellFormat* m_cell = nullptr;
  int32_t m_tableWidth = -100;
  // Includes the cells continued from the row above, which m_cellWidths does not.
  std::vector<std::vector<TCellSpans>> m_rowSpans;  // per row of the table, per cell
  std::vector<std::vector<int32_t>> m_cellWidths;   // per row, per cell; kUnsetProp none
  struct TOuterTable {
    std::vector<std::vector<TCellSpans>> rowSpans;
    std::vector<std::vector<int32_t>> cellWidths;
  };
  std::vector<TOuterTable> m_outerTables;  // the tables a table being read stands in
};

}  // namespace

void SetHtmlPictureDownload(THtmlPictureDownload download) { PictureDownload() = std::move(download); }

// Data without a page, or a load of properties only, counts as success and adds nothing. An
// exception gives false, and what was read until then stays in the document.
bool ReadHtml(TDocLoadContext& context) {
  if (context.Doc.Flags().Test(TDocFlag::PropertiesOnly)) return true;
  const std::string_view data(reinterpret_cast<const char*>(context.ReadPos), static_cast<size_t>(context.WindowEnd - context.ReadPos));
  std::string_view page;
  if (!FindClipboardHtmlPage(data, page)) return true;
  try {
    const THtmlDocument document = ParseHtml(page);
    // The page reaches to the end of the data, so cutting its length off leaves the header, from
    // which the source address is read.
    THtmlReader reader(context, document, ReadSourceUrl(data.substr(0, data.size() - page.size())));
    reader.Read();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
