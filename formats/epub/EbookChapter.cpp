/*
 * Writes one topic of the document, a range of paragraphs, as an XHTML chapter, along with the
 * picture files it shows. Write alternates between tables and runs of paragraphs; WriteContent
 * walks a paragraph's text and tokens and collects text and markup in m_run, which Flush turns
 * into spans in m_line with the format then in m_running. Hence a flush has to come before a
 * format change and before markup is appended to m_line directly. TEpubState outlives the chapter
 * and carries picture files, manifest and field numbers from one chapter to the next.
 */
#include "formats/epub/EbookChapter.h"

#include "formats/epub/EpubPackage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Colors.h"
#include "base/ColorReduction.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/HandleTable.h"
#include "base/HtmlNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/html/HtmlEscaping.h"
#include "formats/html/HtmlParagraphs.h"
#include "formats/html/HtmlPictures.h"
#include "formats/html/HtmlTables.h"
#include "platform/Bitmap.h"
#include "platform/FileIo.h"
#include "platform/JpegCodec.h"
#include "platform/LocaleServices.h"
#include "platform/PngCodec.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTwipsPerPixel = 15;  // 96 pixels an inch
constexpr int32_t kEmuPerTwip = 635;
constexpr int32_t kElevenPoints = 22;
constexpr int kJpegQuality = 90;
constexpr const char *kXhtmlDtd = "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd";

// Used on text units and on the plain codes of tokens alike; WriteContent keeps blanks that follow
// such a code from collapsing.
bool IsBreakCode(char16_t code) { return code >= 2 && code <= 8; }

// Rounds to the nearest pixel: 1440 twips give 96, 1500 give 100, and 20 give 1 (from 1.33).
int32_t TwipsToPixels(int64_t twips) {
  return static_cast<int32_t>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

std::string Attribute(std::string_view utf8) { return HtmlEscapeAttribute(utf8); }

// A piece of the pending run: document text (escaped and cased when written) or markup.
struct TRunPiece {
  // Markup is copied out without escaping or casing. It waits in the run with the text so that a
  // line break or an inline picture keeps its place and shares the span.
  bool markup = false;
  std::u16string text;
};

// Lives for one chapter and is also the source that WriteHtmlTable asks for lengths, paddings,
// borders and cell classes.
class TChapterWriter : public THtmlTableClasses {
 public:
  TChapterWriter(TEpubState &state, int topic)
      : m_state(state), m_doc(state.doc), m_styles(state.styles), m_topic(topic) {
    const TEbookTopic &t = state.topics[static_cast<size_t>(topic)];
    m_image = t.image;
    m_first = t.firstPar;
    m_last = state.TopicLastPar(topic);
    // A negative notesFirstTopic makes this false for every topic.
    m_notes = state.notesFirstTopic >= 0 && topic >= state.notesFirstTopic && topic <= state.notesLastTopic;
    // The topic counts as the cover when the cover picture is set to fill the page, is not in a
    // table and stands in the topic's first paragraph, or in the second behind a hidden one: with
    // m_first 4 and coverPar 5, paragraph 4 must be hidden. m_first has to be set before this
    // test.
    if (state.cover && state.cover->Props().zoomToFitPage && !IsTablePar(m_doc, state.coverPar)) {
      m_cover = m_first == state.coverPar || (m_first + 1 == state.coverPar && IsHidden(m_first));
    }
  }

  int64_t Write() {
    const TEbookTopic &topic = m_state.topics[static_cast<size_t>(m_topic)];
    m_lines.emplace_back("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    m_lines.push_back(std::string("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"") + kXhtmlDtd + "\">");
    m_lines.push_back("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" + m_state.language + "\">");
    m_lines.emplace_back("<head>");
    m_lines.emplace_back("<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>");
    m_lines.emplace_back("<meta name=\"Generator\" content=\"Corvanta Word Zozavadiz 4.4.0.0\"/>");
    m_lines.push_back(std::string("<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
                      (m_cover ? "cover.css" : "style.css") + "\"/>");
    // XML 1.0 has no escape for the characters it forbids, so they are dropped before the
    // escaping.
    m_lines.push_back("<title>" + HtmlEscapeAttribute(DropXmlForbiddenChars(topic.title.value_or(u""))) + "</title>");
    m_lines.emplace_back("</head>");
    m_lines.emplace_back("<body>");

    int32_t current = m_first;
    // Both calls take current by reference and leave it behind what they wrote; the loop has no
    // step of its own.
    while (current <= m_last) {
      if (IsTablePar(m_doc, current)) {
        WriteTable(current);
        continue;
      }
      // The run stops just before the next table paragraph or at the topic's end.
      int32_t runLast = current;
      while (runLast < m_last && !IsTablePar(m_doc, runLast + 1)) ++runLast;
      WriteParagraphs(current, runLast);
    }
    // Ids from hidden paragraphs at the chapter's end found no later paragraph to stand in, so
    // they get one here. Failing that, a chapter without written paragraphs still needs one, as an
    // XHTML 1.1 body may not be empty.
    if (!m_pendingAnchors.empty()) {
      m_lines.push_back("<p>" + TakePendingAnchors() + "</p>");
    } else if (m_written == 0) {
      m_lines.emplace_back("<p></p>");
    }
    m_lines.emplace_back("</body>");
    m_lines.emplace_back("</html>");

    std::string file;
    // Line ends go between the lines, with none after the last. The size returned below is in
    // bytes of UTF-8, not in characters.
    for (size_t i = 0; i < m_lines.size(); ++i) file += (i ? "\r\n" : "") + m_lines[i];
    WriteEpubFile(m_state.ops / topic.File(), file);
    return static_cast<int64_t>(file.size());
  }

  // The table's classes.
  std::string Length(int32_t twips) const override { return EbookEm(twips, kElevenPoints); }
  std::string Padding(int32_t left, int32_t right, int32_t top, int32_t bottom) const override {
    return EbookPaddingCss(left, right, top, bottom);
  }
  std::string Borders(const TBorder &left, const TBorder &right, const TBorder &top,
                      const TBorder &bottom) const override {
    return EbookBordersCss(left, right, top, bottom);
  }
  int ClassOf(const std::string &css) override { return m_styles.CellClass(css); }

 private:
  bool IsHidden(int32_t par) const;
  // Empties the list as it hands it out, so a waiting id is written once; a second element with
  // the same id would make the chapter invalid.
  std::string TakePendingAnchors() {
    std::string anchors;
    for (const std::string &id : m_pendingAnchors) anchors += "<a id=\"" + id + "\"></a>";
    m_pendingAnchors.clear();
    return anchors;
  }
  std::string Number(const TField &field) const { return std::to_string(m_state.FieldNumber(&field)); }

  void WriteTable(int32_t &current);
  void WriteParagraphs(int32_t &current, int32_t last);
  void WriteParagraph(int32_t p);
  void WriteRuleParagraph(int32_t p, TShape &rule);
  void WriteContent(const TPar &par, bool label);
  void StartRange(TField &field);
  void EndRange(TField &field);
  void OpenLinkTo(TField &field, const std::string &target);
  std::u16string NoteMark(const TField &reference) const;
  void AddMark(const TField &reference);
  // The automatic number inside a note's text: its mark, linked back to the reference.
  void WriteNoteNumber();
  void AddText(std::u16string_view text) {
    if (m_autoNoteRef) return;  // the field's own result: the note's mark stands for it
    // Consecutive text joins into one piece; a markup piece in between starts a new one.
    if (!m_run.empty() && !m_run.back().markup) m_run.back().text += text;
    else m_run.push_back({false, std::u16string(text)});
  }
  void AddMarkup(std::string_view markup) { m_run.push_back({true, platform::Utf8ToUtf16(markup)}); }
  void Flush();
  void WriteRunText(const std::vector<TRunPiece> &pieces, const TCharProps &format);
  void WritePicture(TShape &shape);
  void WriteSymbolChar(char16_t code);
  // An automatic colour is resolved at once against the paragraph in m_par, so m_par must be set
  // before properties are applied.
  void SetProperty(int n, int32_t value) {
    m_running[static_cast<size_t>(n)] = n == cpColor ? ResolveAutoColor(m_doc, m_par, value, kNoPageBackground) : value;
  }
  // The default colour goes through SetProperty as well, so that an automatic one is resolved for
  // this paragraph.
  void ResetRunningFormat() {
    GetDefaultCharProps(m_running);
    SetProperty(cpColor, m_running[cpColor]);
  }

  TEpubState &m_state;
  TDoc &m_doc;
  TEbookStyles &m_styles;
  int m_topic;
  int32_t m_first = 0;
  int32_t m_last = 0;
  bool m_image = false;
  bool m_cover = false;
  bool m_notes = false;

  // Finished lines of the file; the markup of the open paragraph grows in m_line and moves here at
  // its end.
  std::vector<std::string> m_lines;
  std::string m_line;
  std::vector<TRunPiece> m_run;
  // Ids of hidden paragraphs, held until a written paragraph can take them.
  std::vector<std::string> m_pendingAnchors;
  // Paragraphs written so far, those in table cells included; 0 at the end calls for an empty
  // paragraph.
  int m_written = 0;

  int32_t m_par = 0;
  int m_level = 0;
  TCharProps m_running{};
  // The field whose link is open, null when none is. It also guards against a link inside a link,
  // which XHTML forbids.
  TField *m_openLink = nullptr;
  const TField *m_autoNoteRef = nullptr;  // a NOTEREF whose note's mark stands for its result
  const TField *m_noteText = nullptr;     // the note whose text is being written
  // While set, symbol-font text is written as text in the field's font instead of as pictures.
  TField *m_symbolField = nullptr;
  // Non-null while the floated span of the paragraph's drop cap is open.
  const TField *m_dropCap = nullptr;
  bool m_inDropCap = false;
  // Keeps the markup of a floating picture out of a character span.
  bool m_inPicture = false;
};

// An index outside the document counts as visible, which lets callers ask without a check of their
// own.
bool TChapterWriter::IsHidden(int32_t par) const {
  return par >= 0 && par < m_doc.ParCount() && IsHiddenEbookPar(m_doc, par);
}

// WriteHtmlTable drives the table and calls back for its cells. The first callback turns the
// markup so far into a line and writes the cell's paragraphs behind it; the second passes over a
// cell without writing. Both advance the one cursor cellPar, so the calls must come in document
// order.
void TChapterWriter::WriteTable(int32_t &current) {
  std::vector<TTableRow *> tableRows;
  const TTextRange table = GetTableRows(m_doc, current, tableRows);
  std::vector<const TRowFormat *> rows;
  for (const TTableRow *row : tableRows) rows.push_back(&row->format);
  int32_t cellPar = current;
  // The paragraph that ends a row lies between the last cell of one row and the first of the next
  // and belongs to no cell.
  auto skipRowEnd = [&] {
    if (cellPar <= table.end.paragraph && IsRowEnd(m_doc, cellPar)) ++cellPar;
  };
  // Marks where this table's lines begin; the trimming of line ends below leaves earlier lines
  // alone.
  const size_t firstLine = m_lines.size();
  std::string markup;
  THtmlTableCells cells{[&](int, int, std::string &out) {
                          skipRowEnd();
                          const int32_t cellLast = CellRange(m_doc, cellPar).end.paragraph;
                          // The cell's paragraphs become lines of their own between the table's.
                          out += "\r\n";
                          m_lines.push_back(std::move(out));
                          // A string that was moved from has no specified content, so it is
                          // cleared before the table goes on filling it.
                          out.clear();
                          // This also moves cellPar to the paragraph after the cell, because
                          // WriteParagraphs advances its argument.
                          WriteParagraphs(cellPar, cellLast);
                        },
                        [&](int, int) {
                          skipRowEnd();
                          cellPar = CellRange(m_doc, cellPar).end.paragraph + 1;
                        }};
  WriteHtmlTable(rows, markup, cells, this);
  // What remains is the markup behind the last written cell, or the whole table when no cell was
  // written.
  m_lines.push_back(std::move(markup));
  // The grid's own line breaks end each line of the table.
  for (size_t i = firstLine; i < m_lines.size(); ++i) {
    while (m_lines[i].ends_with("\r\n")) m_lines[i].resize(m_lines[i].size() - 2);
  }
  std::erase_if(m_lines, [](const std::string &line) { return line.empty(); });
  current = table.end.paragraph + 1;
}

// Leaves current at last + 1, on which both the main loop and the table's cell callback rely. Row
// ends are passed over without a line.
void TChapterWriter::WriteParagraphs(int32_t &current, int32_t last) {
  for (; current <= last; ++current) {
    if (IsRowEnd(m_doc, current)) continue;
    WriteParagraph(current);
  }
}

void TChapterWriter::WriteParagraph(int32_t p) {
  TPar &par = m_doc.Par(p);
  m_par = p;
  // A hidden paragraph leaves no line, but links may still point into it. Its ids are put off to
  // the next paragraph that takes them; hidden bookmarks get none.
  if (IsHidden(p)) {
    if (m_state.anchors.contains(p)) m_pendingAnchors.push_back("ncx" + std::to_string(p));
    for (const TField *field : m_doc.RangeObjects()) {
      if (field->range.start.paragraph != p) continue;
      if ((field->Kind() == TFieldKind::Bookmark && !(field->flags & ffHidden)) ||
          field->Kind() == TFieldKind::NoteReference)
        m_pendingAnchors.push_back("a" + Number(*field));
    }
    return;
  }
  const TParFormat &source = par.Format();
  const int32_t borderSet = IsParPropUnset(source, ppBorderSet) ? 0 : GetParProp(source, ppBorderSet);
  if (borderSet > 0) {
    const TBorderSet &set = GetBorderSet(borderSet);
    const auto group = GetBorderGroupRange(m_doc, p);
    // Paragraphs of one border group share a frame: the first opens the div and the last closes it
    // at the end of this method. Those after the first get just a line from the between border, if
    // it has a style.
    if (group.first == p) {
      const TBorder &l = set.borders[bsLeft], &t = set.borders[bsTop], &r = set.borders[bsRight], &b = set.borders[bsBottom];
      m_lines.push_back("<div style=\"" +
                        TrimSemicolons(EbookBordersCss(l, r, t, b) + EbookPaddingCss(l.spacing, r.spacing, t.spacing, b.spacing)) +
                        "\">");
    } else if (set.borders[bsBetween].style != kBorderStyleNone) {
      m_lines.push_back("<div style=\"" + EbookBorderCss(set.borders[bsBetween], "border-top") + "padding-bottom:" +
                        EbookEm(set.borders[bsBetween].spacing, kElevenPoints) + "\"></div>");
    }
  }
  const int32_t shading = IsParPropUnset(source, ppShading) ? -1 : GetParProp(source, ppShading);
  // This div opens inside the border's div, so it must be closed before that one.
  if (shading >= 0) m_lines.push_back("<div style=\"background:" + HtmlColorName(static_cast<uint32_t>(shading)) + "\">");

  // The level must be set before sizes in em are computed, as they are taken against the level's
  // font size.
  m_level = EbookParLevel(m_doc, p);
  const bool fullPage = static_cast<size_t>(p) < m_state.fullPage.size() && m_state.fullPage[static_cast<size_t>(p)];
  const TParFormat reduced = EbookReducedParFormat(m_doc, p, fullPage || m_image);
  const std::string tag = EbookLevelTag(m_level);

  TShape *rule = nullptr;
  if (par.HasFlag(pfHorizontalRule)) {
    const TMemory &content = par.Content();
    // Looks through the leading tokens alone: text before the shape, or another shape ahead of it,
    // makes this an ordinary paragraph.
    for (const TContentItem &item : TContentWalker(content.Data(), content.Length())) {
      if (!item.isToken) break;
      if (item.token.tag == ttShape) {
        TShape *shape = ShapeHandles().Lookup(static_cast<THandle>(item.token.value));
        if (shape && shape->IsHorizontalRule()) rule = shape;
        break;
      }
    }
  }
  if (rule) {
    WriteRuleParagraph(p, *rule);
  } else {
    m_line = "<" + tag + " class=\"" + (m_cover ? std::string("p0") : tag + std::to_string(m_styles.ParClass(m_level, reduced))) + "\">";
    m_line += TakePendingAnchors();
    if (m_state.anchors.contains(p)) m_line += "<a id=\"ncx" + std::to_string(p) + "\"></a>";
    m_dropCap = par.HasFlag(pfDropCap) ? DropCapOfPar(par) : nullptr;
    // The drop cap floats in a span opened here. EndRange closes it, or the code after the content
    // does when the range does not end in this paragraph.
    if (m_dropCap) m_line += "<span style=\"float:left;margin-right:" + EbookEm(m_dropCap->dropCap.distance, m_styles.LevelSize(m_level)) + "\">";

    const int32_t chars = par.CharCount();
    const char16_t firstChar = GetParChar(par, 0);
    const bool noteStart = m_doc.IsNotePar(p) && std::ranges::any_of(m_doc.RangeObjects(), [&](const TField *f) {
      return f->Kind() == TFieldKind::NoteText && f->range.start.paragraph == p;
    });
    // A count of 1 is an empty paragraph, and so is 2 when the first character is a column or page
    // break. A list label, an anchored shape or the start of a note's text makes content of it all
    // the same.
    const bool hasContent = chars > 2 || (chars == 2 && firstChar != scColumnBreak && firstChar != scPageBreak) ||
                            HasListLabel(par) || !par.AnchoredShapes().empty() || noteStart;
    if (hasContent) {
      ResetRunningFormat();
      for (TShape *shape : par.AnchoredShapes()) {
        if (!shape->IsRemoved()) WritePicture(*shape);
      }
      if (HasListLabel(par) && par.ListLabel()) WriteContent(*par.ListLabel(), true);
      // The label's own property tokens have changed the running format, so the paragraph's text
      // starts again from the defaults.
      ResetRunningFormat();
      WriteContent(par, false);
      // The collected run must be out before the closing tags. A link that runs on past the
      // paragraph is closed here, because an a element cannot span paragraphs, and clearing
      // m_autoNoteRef lets the next paragraph's text through again.
      Flush();
      if (m_openLink) m_line += "</a>";
      m_openLink = nullptr;
      m_autoNoteRef = nullptr;
      if (m_dropCap) m_line += "</span>";  // a drop cap whose range never ended
    } else {
      for (const TField *field : m_doc.RangeObjects()) {
        if (field->range.start.paragraph == p && field->Kind() == TFieldKind::Bookmark && !(field->flags & ffHidden))
          m_line += "<a id=\"a" + Number(*field) + "\"></a>";
      }
      // The no-break space keeps the empty paragraph's line from collapsing, and the format of the
      // paragraph mark gives that line its height. On the cover, or where the class adds nothing,
      // the span is left out.
      TCharProps mark = ParMarkCharProps(par);
      const TEbookCharRecord record{EbookCharPrep(mark, m_state.settings.fontSave), m_styles.LineHeightOf(par.Format())};
      const int n = m_styles.CharClass(m_level, record);
      const std::string prefix = m_level == 0 ? std::string("t") : "t" + tag;
      m_line += m_cover || m_styles.IsPlainRun(m_level, n)
                    ? std::string("\u00A0")
                    : "<span class=\"" + prefix + std::to_string(n) + "\">\u00A0</span>";
    }
    m_dropCap = nullptr;
    m_inDropCap = false;
    m_line += "</" + tag + ">";
  }
  m_lines.push_back(std::move(m_line));
  m_line.clear();
  ++m_written;
  if (shading >= 0) m_lines.emplace_back("</div>");
  if (borderSet > 0 && GetBorderGroupRange(m_doc, p).second == p) m_lines.emplace_back("</div>");
}

void TChapterWriter::WriteRuleParagraph(int32_t p, TShape &rule) {
  // No paragraph element is open here, so the ids stand on empty div elements before the rule.
  for (const TField *field : m_doc.RangeObjects()) {
    if (field->range.start.paragraph != p) continue;
    if ((field->Kind() == TFieldKind::Bookmark && !(field->flags & ffHidden)) || field->Kind() == TFieldKind::NoteReference)
      m_line += "<div id=\"a" + Number(*field) + "\"></div>";
  }
  const TShapeProps &props = rule.Props();
  const int32_t size = m_styles.LevelSize(m_level);
  std::string width;
  const int32_t percent = props.GetProp(kShapePropPctHR);
  // The percentage is in tenths: 10 to 1000 mean 1 to 100 %. The rest is split into two equal
  // margins, rounded down, so 755 gives a width of 75% and margins of 12%. Values outside the
  // range fall back to the width in twips, and that one to 100% when it is below 1.
  if (percent >= 10 && percent <= 1000) {
    const int32_t margin = std::max(0, 100 - percent / 10) / 2;
    width = std::to_string(percent / 10) + "%;margin-left:" + std::to_string(margin) + "%;margin-right:" +
            std::to_string(margin) + "%;";
  } else if (const int32_t twips = props.GetProp(kShapePropDxWidthHR); twips >= 1) {
    width = EbookEm(twips, size) + ";";
  } else {
    width = "100%;";
  }
  int32_t height = props.GetProp(kShapePropDxHeightHR);
  // Heights under 2 or over 31680 twips (22 inches) are replaced by 30 twips, which is 1.5 points.
  if (height < 2 || height > 31680) height = 30;
  static constexpr const char *kAlign[] = {";text-align:left;margin-left:0", "", ";text-align:right;margin-right:0"};
  const std::string alignment = kAlign[std::clamp(props.GetProp(kShapePropAlignHR), 0, 2)];
  // Properties other than the spacing before and after stay unset, so nothing else of the
  // paragraph's format reaches the rule's class.
  TParFormat spaces = AllUnsetParFormat();
  const TParFormat reduced = EbookReducedParFormat(m_doc, p, false);
  CopyParProp(spaces, ppSpaceBefore, reduced);
  CopyParProp(spaces, ppSpaceAfter, reduced);
  const std::string css = "width:" + width + "height:" + EbookEm(height, size) + ";background:" +
                          HtmlColorName(static_cast<uint32_t>(props.GetProp(kShapePropFillColor))) + ";border:0" +
                          alignment + ";" + EbookParCss(spaces, size);
  m_line += "<hr class=\"hr" + std::to_string(m_styles.RuleClass(css)) + "\"/>";
}

// Text goes into the run, while tokens change the running format, open and close ranges, or stand
// for a character or picture. The same walk serves the list label, for which field ranges are
// ignored.
void TChapterWriter::WriteContent(const TPar &par, bool label) {
  const TMemory &content = par.Content();
  // The items are copied into a vector because the field and line break branches look ahead by
  // index.
  std::vector<TContentItem> items;
  for (const TContentItem &item : TContentWalker(content.Data(), content.Length())) items.push_back(item);
  char16_t previous = 2;  // the start of the paragraph counts as after a break
  for (size_t at = 0; at < items.size(); ++at) {
    const TContentItem &item = items[at];
    if (!item.isToken) {
      std::u16string text;
      // Offsets and sizes are in bytes, two for a UTF-16 unit.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
        text += ReadTextUnit(content.Data(), offset);
      std::u16string_view rest(text);
      // Blanks at the start of a line would collapse in XHTML, so those after a break become
      // no-break spaces: two blanks and "ab" are written as two no-break spaces and "ab". Blanks
      // further on are left as they are.
      if (IsBreakCode(previous)) {
        while (!rest.empty() && rest.front() == u' ') {
          AddText(u"\u00A0");
          rest.remove_prefix(1);
        }
      }
      previous = text.back();
      const TRegFont *font = TFontManager::FontOfHandle(static_cast<THandle>(m_running[cpFont]));
      // Text in a symbol font is drawn glyph by glyph as pictures, once the waiting text has been
      // flushed ahead of it. Inside a symbol field it stays text.
      if (font && font->IsSymbol && !m_symbolField) {
        Flush();
        for (char16_t code : rest) WriteSymbolChar(code);
      } else {
        AddText(rest);
      }
      continue;
    }
    const TContentToken &token = item.token;
    // Tags up to cpLanguage are character properties. The waiting text was collected under the old
    // format and must be flushed before the new value is set.
    if (token.tag <= cpLanguage) {
      Flush();
      // The floated span places the drop cap, so its own vertical offset is not applied.
      if (m_inDropCap && token.tag == cpVerticalOffset) continue;
      SetProperty(token.tag, token.value);
      continue;
    }
    if (token.tag == ttFieldStart || token.tag == ttFieldEnd) {
      TField *field = FieldHandles().Lookup(static_cast<THandle>(token.value));
      if (!field || label) continue;
      // A link takes the format of its text, which follows the range tokens.
      size_t next = at + 1;
      // With the items field start, bookmark start, bold, text, the scan passes the bookmark and
      // applies bold before the link is opened, so a mark written by StartRange already has it.
      // The main loop meets these property tokens again and sets the same values.
      while (next < items.size() && items[next].isToken &&
             (items[next].token.tag == ttFieldStart || items[next].token.tag == ttFieldEnd))
        ++next;
      if (token.tag == ttFieldStart) {
        Flush();
        for (; next < items.size() && items[next].isToken && items[next].token.tag <= cpLanguage; ++next)
          SetProperty(items[next].token.tag, items[next].token.value);
        StartRange(*field);
      } else {
        EndRange(*field);
      }
      continue;
    }
    // Property and range tokens have left the loop body before this point, so a format change
    // between a break and the blanks behind it does not hide the break.
    previous = PlainCode(token);
    if (token.tag == ttShape) {
      if (TShape *shape = ShapeHandles().Lookup(static_cast<THandle>(token.value))) WritePicture(*shape);
      continue;
    }
    if (token.tag != ttSpecialChar) continue;
    switch (token.value & 0xFF) {
      case scLineBreak: {
        AddMarkup("<br/>");
        // The empty line between two breaks gets a no-break space to hold it open.
        const bool breakNext = at + 1 < items.size() && items[at + 1].isToken && IsBreakCode(PlainCode(items[at + 1].token));
        if (breakNext) AddText(u"\u00A0");
        break;
      }
      case scTab: AddText(u" "); break;
      case scNonBreakingSpace: AddText(u"\u00A0"); break;
      case scNonBreakingHyphen: AddText(u"\u2011"); break;
      case scNoteNumber: WriteNoteNumber(); break;
      default: break;
    }
  }
}

// Three sources are tried in order: the state's table of marks, the text kept on the reference,
// then its plain number.
std::u16string TChapterWriter::NoteMark(const TField &reference) const {
  if (const auto mark = m_state.noteMarks.find(&reference); mark != m_state.noteMarks.end()) return mark->second;
  return !reference.noteNumberText.empty() ? reference.noteNumberText
                                           : platform::Utf8ToUtf16(std::to_string(reference.noteNumber));
}

// The first flush keeps the mark apart from the text before it; the second puts it into m_line,
// where callers append the closing tag directly. With braces on, mark 3 becomes {3}. It must not
// run while m_autoNoteRef is set, since AddText would drop the mark.
void TChapterWriter::AddMark(const TField &reference) {
  const bool braces = m_state.settings.noteBraces;
  Flush();
  std::u16string mark = (braces ? u"{" : u"") + NoteMark(reference) + (braces ? u"}" : u"");
  AddText(mark);
  Flush();
}

void TChapterWriter::WriteNoteNumber() {
  const TField *reference = m_noteText ? m_noteText->partner : nullptr;
  // Outside the note topics, and for a note with a custom mark, nothing is written here; a custom
  // mark is ordinary text that the NoteNumberMark range links.
  if (!m_notes || !reference || !(reference->flags & ffAutoNumber)) return;
  // Within an open link the mark is written bare, as links cannot nest.
  if (m_openLink) {
    AddMark(*reference);
    return;
  }
  Flush();
  m_line += "<a href=\"" + Attribute(NoteHref(m_state, *reference)) + "\">";
  AddMark(*reference);
  m_line += "</a>";
}

// Appends to m_line directly, so the run must have been flushed before. The field is remembered
// because the end of its range closes the link.
void TChapterWriter::OpenLinkTo(TField &field, const std::string &target) {
  m_line += "<a href=\"" + Attribute(target) + "\">";
  m_openLink = &field;
}

void TChapterWriter::StartRange(TField &field) {
  const bool braces = m_state.settings.noteBraces;
  switch (field.Kind()) {
    case TFieldKind::Field: {
      if (field.FieldType() == kFieldTypeSymbol) {
        m_symbolField = &field;
        return;
      }
      std::string target;
      const TField *note = nullptr;
      if (field.FieldType() == kFieldTypeHyperlink) {
        const THyperlinkTarget link = ParseHyperlinkField(field.text);
        // With an address, the bookmark is a fragment of that target; without one, it names a
        // place in this book. With neither, EbookLinkTarget returns an empty text and no link is
        // made.
        if (!link.address.empty() || link.bookmark.empty()) {
          target = platform::Utf16ToUtf8(EbookLinkTarget(link.address, link.bookmark));
        } else {
          target = BookmarkHref(m_state, link.bookmark, m_topic);
        }
      } else if (field.FieldType() == kFieldTypePageRef && field.IsHyperlinkRef()) {
        target = BookmarkHref(m_state, ParsePageRefField(field.text).bookmark, m_topic);
      } else if (field.FieldType() == kFieldTypeNoteRef && field.IsHyperlinkRef()) {
        note = FindReferencedNote(m_doc, field);
        // A reference mark is exchanged for its partner, so the link leads to the note's text and
        // not to the mark in the main text.
        if (note) target = NoteHref(m_state, note->Kind() == TFieldKind::NoteReference && note->partner ? *note->partner : *note);
      }
      // A target that cannot be resolved, or a link already open, leaves the field's result
      // without a link of its own.
      if (target.empty() || m_openLink) return;
      OpenLinkTo(field, target);
      if (note && (note->flags & ffAutoNumber)) {
        // The mark has to be added before m_autoNoteRef is set, since AddText drops text from then
        // on.
        AddMark(note->Kind() == TFieldKind::NoteText && note->partner ? *note->partner : *note);
        m_autoNoteRef = &field;
      } else if (note && braces) {
        // The closing brace follows in EndRange, after the field's own result.
        AddText(u"{");
      }
      return;
    }
    case TFieldKind::DropCap:
      // Only the drop cap for which the paragraph opened its span counts; another one leaves the
      // flag off.
      m_inDropCap = &field == m_dropCap;
      return;
    case TFieldKind::Bookmark:
    case TFieldKind::NoteText:
      if (field.Kind() == TFieldKind::NoteText) m_noteText = &field;
      if (field.Kind() == TFieldKind::Bookmark && (field.flags & ffHidden)) return;
      Flush();
      // Inside an open link the id goes on a span, because one a element cannot hold another.
      m_line += (m_openLink ? "<span id=\"a" : "<a id=\"a") + Number(field) + (m_openLink ? "\"></span>" : "\"></a>");
      return;
    case TFieldKind::NoteReference:
      Flush();
      if (m_openLink) {
        m_line += "<span id=\"a" + Number(field) + "\"></span>";
        return;
      }
      // This id is the place to which the note's own mark links back.
      m_line += "<a id=\"a" + Number(field) + "\"></a>";
      if (field.partner) {
        OpenLinkTo(field, NoteHref(m_state, *field.partner));
      } else {
        m_line += "<a>";  // a reference whose note is gone
        m_openLink = &field;
      }
      // An automatic mark closes its link at once; EndRange then finds no open link for this field
      // and adds nothing. A custom mark is the text of the range itself, so its link stays open
      // until the range ends.
      if (field.flags & ffAutoNumber) {
        AddMark(field);
        m_line += "</a>";
        m_openLink = nullptr;
      } else if (braces) {
        AddText(u"{");
      }
      return;
    case TFieldKind::NoteNumberMark: {
      // An automatic number is written where its character stands; a custom mark links back here.
      const TField *reference = m_noteText ? m_noteText->partner : nullptr;
      if (!m_notes || !reference || (reference->flags & ffAutoNumber) || m_openLink) return;
      Flush();
      OpenLinkTo(field, NoteHref(m_state, *reference));
      if (braces) AddText(u"{");
      return;
    }
    default:
      return;
  }
}

void TChapterWriter::EndRange(TField &field) {
  const bool braces = m_state.settings.noteBraces;
  if (&field == m_symbolField) {
    // The flush comes while the field is still set, because WriteRunText takes the font from it.
    Flush();
    m_symbolField = nullptr;
    return;
  }
  if (&field == m_dropCap) {
    Flush();
    m_line += "</span>";
    // Tells WriteParagraph that the span has been closed, so that it does not close it a second
    // time.
    m_dropCap = nullptr;
    m_inDropCap = false;
    return;
  }
  if (&field == m_noteText) m_noteText = nullptr;
  if (&field == m_autoNoteRef) {
    m_run.clear();  // the field's own result; the mark stands for it
    m_autoNoteRef = nullptr;
    if (&field == m_openLink) {
      m_line += "</a>";
      m_openLink = nullptr;
    }
    return;
  }
  // Other ranges can end while a link is open, so the link is closed by the field that opened it
  // and by no other.
  if (&field != m_openLink) return;
  const bool customNote = field.Kind() == TFieldKind::NoteReference || field.Kind() == TFieldKind::NoteNumberMark ||
                          (field.Kind() == TFieldKind::Field && field.FieldType() == kFieldTypeNoteRef);
  if (customNote && braces) AddText(u"}");
  Flush();
  m_line += "</a>";
  m_openLink = nullptr;
}

void TChapterWriter::Flush() {
  if (m_run.empty()) return;
  std::vector<TRunPiece> pieces;
  pieces.swap(m_run);
  // Without small capitals the whole run takes one format and needs no splitting.
  if (m_running[cpSmallCaps] <= 0 || m_running[cpSmallCaps] == kUnsetProp) {
    WriteRunText(pieces, m_running);
    return;
  }
  // Small capitals: the small letters in upper case at 80 %, everything else as it is.
  TCharProps small = m_running;
  // An unset size counts as 24 half-points, or 12 points; 80 % of it is 19.2, rounded to 19.
  const int32_t size = m_running[cpSize] == kUnsetProp ? 24 : m_running[cpSize];
  small[cpSize] = static_cast<int32_t>(std::lround(size * 0.8));
  TCharProps big = m_running;
  // Switched off here so that WriteRunText leaves the case of these characters alone, while small
  // keeps it on and is written in upper case.
  big[cpSmallCaps] = 0;
  std::vector<TRunPiece> segment;
  bool lower = false;
  auto emit = [&] {
    if (!segment.empty()) WriteRunText(segment, lower ? small : big);
    segment.clear();
  };
  for (const TRunPiece &piece : pieces) {
    if (piece.markup) {
      segment.push_back(piece);
      continue;
    }
    for (char16_t c : piece.text) {
      // A character counts as small when upper-casing changes it, so digits, blanks and signs go
      // with the capitals: "Ab1" becomes three segments. Markup joins the segment it falls into.
      const bool isLower = platform::UpperCaseText(std::u16string(1, c)) != std::u16string(1, c);
      if (isLower != lower) {
        emit();
        lower = isLower;
      }
      if (!segment.empty() && !segment.back().markup) segment.back().text += c;
      else segment.push_back({false, std::u16string(1, c)});
    }
  }
  emit();
}

void TChapterWriter::WriteRunText(const std::vector<TRunPiece> &pieces, const TCharProps &running) {
  TCharProps format = running;
  if (m_symbolField) {
    std::u16string fontName;
    (void)ParseSymbolField(m_symbolField->text, fontName);
    if (!fontName.empty()) format[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(fontName, 0).Handle);
  }
  // Inside a link opened by a NOTEREF field the run's own vertical position is dropped.
  if (m_openLink && m_openLink->Kind() == TFieldKind::Field && m_openLink->FieldType() == kFieldTypeNoteRef)
    format[cpVerticalPosition] = 0;
  // An unset property is tested apart, so that its marker value does not read as switched on.
  const bool upper = (format[cpSmallCaps] > 0 && format[cpSmallCaps] != kUnsetProp) ||
                     (format[cpAllCaps] > 0 && format[cpAllCaps] != kUnsetProp);
  const TEbookCharRecord record{EbookCharPrep(format, m_state.settings.fontSave),
                                m_styles.LineHeightOf(m_doc.Par(m_par).Format())};
  const int n = m_styles.CharClass(m_level, record);
  // There is no span on the cover, which has its own stylesheet, none around a floating picture,
  // and none where the class adds nothing to the paragraph's.
  const bool span = !m_styles.IsPlainRun(m_level, n) && !m_cover && !m_inPicture;
  std::string text;
  for (const TRunPiece &piece : pieces) {
    if (piece.markup) {
      text += platform::Utf16ToUtf8(piece.text);
      continue;
    }
    const std::u16string clean = DropXmlForbiddenChars(piece.text);
    // The case is changed before the escaping; the other way round an escaped ampersand would turn
    // into &AMP;, which XML does not know.
    text += HtmlEscapeText(upper ? platform::UpperCaseText(clean) : clean);
  }
  // A run of nothing but forbidden characters leaves no empty span behind.
  if (text.empty()) return;
  if (span) {
    m_line += "<span class=\"t" + (m_level == 0 ? std::string() : EbookLevelTag(m_level)) + std::to_string(n) + "\">" +
              text + "</span>";
  } else {
    m_line += text;
  }
}

// Stores the picture's file if the book lacks it and adds an img element to the run. JPEG data is
// taken over as it is, and so is PNG data outside the cover. A cover of another kind is encoded as
// JPEG, other pictures as PNG.
void TChapterWriter::WritePicture(TShape &shape) {
  if (shape.IsHorizontalRule()) return;
  TDocGraphic &graphic = shape.Graphic();
  const bool isCover = &shape == m_state.cover;
  // The number is taken before it is known whether a file will be written. It is given back when
  // the picture yields no bytes or is already stored, so the numbering has no gaps.
  const std::string id = isCover ? std::string("cover") : "img" + std::to_string(++m_state.imageCounter);
  std::string file;
  std::vector<uint8_t> bytes;
  std::string mediaType;
  int32_t fileWidth = 0;
  int32_t fileHeight = 0;
  if (graphic.Kind() == TGraphicKind::Jpeg || isCover) {
    file = id + ".jpg";
    mediaType = "image/jpeg";
    if (graphic.Kind() == TGraphicKind::Jpeg) {
      bytes = graphic.FileBytes();
      // The decoded image serves for its size alone. Without one both sizes stay 0, so a pixel
      // size computed below differs from them and is written out.
      if (const platform::TBitmap *raster = graphic.GetRasterImage()) {
        fileWidth = raster->Width();
        fileHeight = raster->Height();
      }
    } else if (std::unique_ptr<platform::TBitmap> bitmap = graphic.CreateBitmap()) {
      bytes = platform::EncodeJpeg(*bitmap, kJpegQuality);
      fileWidth = bitmap->Width();
      fileHeight = bitmap->Height();
    }
    if (m_image && isCover) m_state.coverChapter = m_state.topics[static_cast<size_t>(m_topic)].File();
  } else {
    file = id + ".png";
    mediaType = "image/png";
    if (graphic.Kind() == TGraphicKind::Png) {
      bytes = graphic.FileBytes();
      if (const platform::TBitmap *raster = graphic.GetRasterImage()) {
        fileWidth = raster->Width();
        fileHeight = raster->Height();
      }
    } else if (std::unique_ptr<platform::TBitmap> bitmap = graphic.CreateBitmap()) {
      if (graphic.Kind() == TGraphicKind::Metafile) ConvertToPalettedBitmap(*bitmap);
      bytes = platform::EncodePng(*bitmap);
      fileWidth = bitmap->Width();
      fileHeight = bitmap->Height();
    }
  }
  if (bytes.empty()) {
    // A damaged picture that cannot be read is left out rather than ending the book.
    if (!isCover) --m_state.imageCounter;
    return;
  }
  const fs::path images = m_state.ops / "images";
  fs::create_directories(images);

  // Equal pictures outside image topics share one file and one manifest item.
  const auto earlier = m_image ? m_state.pictureFiles.end()
                               : std::ranges::find_if(m_state.pictureFiles, [&](const auto &f) { return f.second == bytes; });
  if (earlier != m_state.pictureFiles.end()) {
    if (!isCover) --m_state.imageCounter;
    file = earlier->first;
  } else {
    platform::WriteFileAtomically(images / file, bytes.data(), bytes.size());
    m_state.pictureFiles.emplace_back(file, bytes);
    m_state.manifest.push_back({id, "images/" + file, mediaType});
  }
  if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);

  const TShapeProps &props = shape.Props();
  const bool fitInCell = props.zoomToFitPage && IsTablePar(m_doc, m_par);
  // The waiting text is flushed first, so that the floating picture is written by itself and
  // outside a span.
  if (shape.IsFloating()) {
    Flush();
    m_inPicture = true;
  }
  // The quote of the last attribute stays open: an addition below starts by closing it and leaves
  // its own open, and the alt part at the end closes the last one.
  std::string markup = "<img src=\"images/" + file;
  // Natural size in twips times the scale in per cent: 3000 at 50 gives 1500, which is 100 pixels.
  const int32_t width = props.naturalWidth * props.scaleX / 100;
  const int32_t height = props.naturalHeight * props.scaleY / 100;
  if (fitInCell) {
    markup += "\" style=\"width:100%;max-height:100%";
  } else if (m_image) {
    // In an image topic the longer side fills the page and the other is limited to it.
    markup += height > width ? "\" style=\"height:100%;max-width:100%" : "\" style=\"width:100%;max-height:100%";
  } else if (props.wrapKind == swTopAndBottom) {
    markup += "\" style=\"display:block";
  } else if (shape.IsFloating()) {
    const int32_t size = m_styles.LevelSize(m_level);
    // Wrap distances are in EMU and are brought to twips first: 114300 / 635 = 180.
    auto distance = [&](int id2) { return EbookEm(props.GetProp(id2) / kEmuPerTwip, size); };
    const bool right = props.GetProp(kShapePropPosH) == saRight;
    // The margins stand in the order top, right, bottom, left. The side on which the picture
    // floats gets 0, and the opposite one keeps its distance from the text.
    markup += std::string("\" style=\"float:") + (right ? "right" : "left") + ";margin:" + distance(kShapePropWrapDistTop) +
              " " + (right ? std::string("0") : distance(kShapePropWrapDistRight)) + " " +
              distance(kShapePropWrapDistBottom) + " " + (right ? distance(kShapePropWrapDistLeft) : std::string("0"));
  }
  if (!m_image && !fitInCell) {
    int32_t pixelWidth = TwipsToPixels(width);
    int32_t pixelHeight = TwipsToPixels(height);
    // A floating picture with a set position takes its size from that rectangle instead of from
    // the scale.
    if (shape.IsFloating() && !props.IsPositionUnset() && props.position.Width() > 0) {
      pixelWidth = TwipsToPixels(props.position.Width());
      pixelHeight = TwipsToPixels(props.position.Height());
    }
    // The size is left out when it equals the file's own, which a reader uses by itself, and when
    // a side comes to 0.
    if (pixelWidth > 0 && pixelHeight > 0 && (pixelWidth != fileWidth || pixelHeight != fileHeight))
      markup += "\" width=\"" + std::to_string(pixelWidth) + "\" height=\"" + std::to_string(pixelHeight);
  }
  markup += "\" alt=\"" + file + "\"/>";
  AddMarkup(markup);
  // An inline picture stays in the run instead and shares the span with the text around it.
  if (m_inPicture) {
    Flush();
    m_inPicture = false;
  }
}

// The key carries five properties and leaves the others unset, so a difference in the others
// cannot lead to a second picture. Equal bytes share one file, and a new number is taken just for
// a glyph not stored before.
void TChapterWriter::WriteSymbolChar(char16_t code) {
  TCharProps key;
  key.fill(kUnsetProp);
  for (int slot : {cpFont, cpSize, cpBold, cpItalic, cpColor}) key[static_cast<size_t>(slot)] = m_running[static_cast<size_t>(slot)];
  const std::vector<uint8_t> bytes = DrawSymbolGlyph(key, code);
  const auto earlier = std::ranges::find_if(m_state.pictureFiles, [&](const auto &f) { return f.second == bytes; });
  std::string file;
  if (earlier != m_state.pictureFiles.end()) {
    file = earlier->first;
  } else {
    const std::string id = "img" + std::to_string(++m_state.imageCounter);
    file = id + ".png";
    fs::create_directories(m_state.ops / "images");
    platform::WriteFileAtomically(m_state.ops / "images" / file, bytes.data(), bytes.size());
    m_state.pictureFiles.emplace_back(file, bytes);
    m_state.manifest.push_back({id, "images/" + file, "image/png"});
  }
  AddMarkup("<img src=\"images/" + file + "\" alt=\"" + file + "\"/>");
  Flush();
}

}  // namespace

// Gives the target of a link out of the book, or an empty text when the link is to be dropped.
// Leading blanks and control characters are removed first, since they would hide the prefix from
// the tests below.
std::u16string EbookLinkTarget(std::u16string_view address, std::u16string_view bookmark) {
  std::u16string target(address);
  while (!target.empty() && (target.front() == u' ' || target.front() < 0x20)) target.erase(0, 1);
  if (StartsWithNoCase(target, u"www.")) {
    target.insert(0, u"http://");
  } else if (!StartsWithNoCase(target, u"http://") && !StartsWithNoCase(target, u"https://") &&
             !StartsWithNoCase(target, u"mailto:")) {
    // A bare mail address is kept as one; every other scheme and every file path goes.
    const size_t at = target.find(u'@');
    // The @ may be neither first nor last, and a colon, slash, backslash or blank rules the text
    // out, so file paths and other schemes fail here.
    const bool mail = at != std::u16string::npos && at > 0 && at + 1 < target.size() &&
                      target.find_first_of(u":/\\ ") == std::u16string::npos;
    if (!mail) return {};
    target.insert(0, u"mailto:");
  }
  if (!bookmark.empty()) target += u"#" + std::u16string(bookmark);
  return DropXmlForbiddenChars(target);
}

// An unknown bookmark gives an empty text, and StartRange then makes no link. A target in the
// current chapter needs the fragment alone, such as #a7; one in another chapter gets its file name
// in front. With a negative currentTopic there is no current file to match, so the name stays.
std::string BookmarkHref(TEpubState &state, std::u16string_view name, int currentTopic) {
  const TField *bookmark = FindBookmark(state.doc, name);
  if (!bookmark) return {};
  const int topic = state.ChapterTopicOf(bookmark->range.start.paragraph);
  const std::string anchor = "#a" + std::to_string(state.FieldNumber(bookmark));
  if (topic < 0) return anchor;
  const std::string file = state.topics[static_cast<size_t>(topic)].File();
  const std::string current = currentTopic >= 0 ? state.topics[static_cast<size_t>(currentTopic)].File() : std::string();
  return (file == current ? std::string() : file) + anchor;
}

// Names the file even for a note in the same chapter, unlike BookmarkHref. The fragment must keep
// the form of the ids that StartRange writes, the letter a and the field's number.
std::string NoteHref(TEpubState &state, const TField &field) {
  const int topic = state.ChapterTopicOf(field.range.start.paragraph);
  const std::string file = topic >= 0 ? state.topics[static_cast<size_t>(topic)].File() : std::string();
  return file + "#a" + std::to_string(state.FieldNumber(&field));
}

int64_t WriteEbookChapter(TEpubState &state, int topic) { return TChapterWriter(state, topic).Write(); }
