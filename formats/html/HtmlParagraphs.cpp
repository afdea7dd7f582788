/*
 * Writes document paragraphs as HTML p elements with inline styles, appending to one output string
 * in document order. WriteParagraph opens the wrappers, then WriteContent walks the list label and
 * the paragraph's own content: text and breaks collect in m_run, while format tokens change
 * m_running. FlushRun turns the pending run into markup in m_running's format, so it has to come
 * before a change of that format and before anything is appended straight to the output.
 * StartRange and EndRange react to field boundaries and keep the open link, drop cap and note text
 * in members that the other methods consult.
 */
#include "formats/html/HtmlParagraphs.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "base/Colors.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/HandleTable.h"
#include "base/HtmlNames.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/SharedFont.h"
#include "base/Urls.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/ListNumbering.h"
#include "document/model/ParContent.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/model/Shape.h"
#include "formats/html/HtmlEscaping.h"
#include "formats/html/HtmlPictures.h"
#include "formats/html/HtmlStyles.h"

namespace {

// Marks automatic spacing before or after a paragraph; it is not a distance and must not reach the
// CSS as one.
constexpr int32_t kAutoSpace = -20;

bool IsBreakCode(char16_t code) { return code >= 2 && code <= 8; }

std::u16string AsciiToU16(const std::string &text) { return std::u16string(text.begin(), text.end()); }


// "name:" with a scheme of two or more letters; one letter is a drive.
bool HasScheme(std::u16string_view text) {
  // Only letters are counted: "mailto:x" gives n = 6 and has a scheme, "C:/x" gives 1 and has
  // none, and "h2:x" stops at the digit and has none either.
  size_t n = 0;
  while (n < text.size() && ((text[n] >= u'a' && text[n] <= u'z') || (text[n] >= u'A' && text[n] <= u'Z'))) ++n;
  return n >= 2 && n < text.size() && text[n] == u':';
}

// A file path relative to the document's folder, told relative to the page's
// folder so that the link still finds the file from the page.
std::u16string FileLinkTarget(std::u16string_view target, const THtmlLinkFolders &folders) {
  std::u16string path(target);
  std::replace(path.begin(), path.end(), u'\\', u'/');
  std::filesystem::path file(path);
  if (file.is_relative()) {
    // Without a document folder there is nothing to resolve against, so the path stays relative,
    // with only its slashes changed.
    if (folders.document.empty()) return path;
    file = folders.document / file;
  }
  file = file.lexically_normal();
  if (folders.page.empty()) return file.generic_u16string();
  // Compares the paths as text without reading the disk: with the document in C:/docs and the page
  // in C:/docs/out, "img/a.png" becomes "../img/a.png". Between different drives the result is
  // empty and the full path is used.
  const std::filesystem::path relative = file.lexically_relative(folders.page.lexically_normal());
  return relative.empty() ? file.generic_u16string() : relative.generic_u16string();
}

}  // namespace

int32_t ResolveAutoColor(TDoc &doc, int32_t parIndex, int32_t color, uint32_t pageBackground) {
  if (static_cast<uint32_t>(color) != kColorAuto) return color;
  uint32_t background = kColorAuto;
  const TParFormat &format = doc.Par(parIndex).Format();
  // The nearest background wins: the paragraph's own shading, then the cell's, then the row's,
  // then the page's. A negative paragraph shading counts as none.
  if (!IsParPropUnset(format, ppShading) && GetParProp(format, ppShading) >= 0) {
    background = static_cast<uint32_t>(GetParProp(format, ppShading));
  } else if (IsTablePar(doc, parIndex)) {
    if (const TTableRow *row = RowProps(doc, parIndex)) {
      const int32_t column = CellColumn(doc, parIndex);
      if (column >= 0 && column < row->format.cellCount) {
        background = row->format.cells[static_cast<size_t>(column)].shading;
      }
      if (background == kColorAuto) background = row->format.shading;
    }
  }
  if (background == kColorAuto && pageBackground != kNoPageBackground) background = pageBackground;
  // With no background known at any level, automatic colour becomes 0.
  if (background == kColorAuto) return 0;
  return static_cast<int32_t>(PickContrastingColor(0, background));
}

std::u16string HtmlLinkTarget(std::u16string_view address, std::u16string_view bookmark,
                              const THtmlLinkFolders &folders) {
  std::u16string target(address);
  if (StartsWithNoCase(target, u"www.")) {
    target.insert(0, u"http://");
  } else if (!target.empty() && target.front() != u'#' && !HasScheme(target)) {
    // Reached only by a non-empty address that is no "#" link and has no scheme, so it is taken
    // either as a web address lacking one or as a file path.
    target = LooksLikeWebAddress(target) ? EnsureUrlScheme(target) : FileLinkTarget(target, folders);
  }
  if (!bookmark.empty()) target += u"#" + std::u16string(bookmark);
  // Checked on the finished target. A refused one comes back empty, and StartRange then opens no
  // link, so the field's text is written without one.
  if (IsUnsafeLinkTarget(target)) return {};
  return target;
}

THtmlParagraphWriter::THtmlParagraphWriter(TDoc &doc, const THtmlPageDefaults &defaults, std::string &out,
                                           const std::filesystem::path &pageFile, uint32_t pageBackground,
                                           THtmlPictureWriter &pictures)
    : m_doc(doc), m_defaults(defaults), m_out(out), m_pageBackground(pageBackground), m_pictures(pictures) {
  // Made absolute so that FileLinkTarget can compare the two folders; an empty name leaves its
  // folder empty, which that function handles.
  if (!doc.fileName.empty()) m_folders.document = std::filesystem::absolute(doc.fileName).parent_path();
  if (!pageFile.empty()) m_folders.page = std::filesystem::absolute(pageFile).parent_path();
  // Labels are written as they are stored, so stale numbers have to be renewed before the first
  // paragraph.
  if (m_doc.Flags().Test(TDocFlag::ListNumbersStale)) RenumberLists(m_doc);
}

void THtmlParagraphWriter::WriteParagraphsUpTo(int32_t &current, int32_t last) {
  // The cursor belongs to the caller and ends at last + 1; if it is already past last, nothing is
  // written.
  for (; current <= last; ++current) WriteParagraph(current);
}

void THtmlParagraphWriter::SetProperty(int n, int32_t value) {
  // Automatic colour is resolved here against the background of paragraph m_par, so m_par has to
  // be set before any format is.
  m_running[n] = n == cpColor ? ResolveAutoColor(m_doc, m_par, value, m_pageBackground) : value;
}

void THtmlParagraphWriter::WriteParagraph(int32_t index) {
  TPar &par = m_doc.Par(index);
  m_par = index;
  m_openLink = nullptr;
  m_inToc = false;
  const TParFormat &source = par.Format();
  const int32_t borderSet = IsParPropUnset(source, ppBorderSet) ? 0 : GetParProp(source, ppBorderSet);
  // The frame's div may stay open over several paragraphs: it opens at the group's first and
  // closes at its last, so a group has to be written whole and in order.
  if (borderSet > 0) WriteBorderGroupStart(index, borderSet);
  const int32_t shading = IsParPropUnset(source, ppShading) ? -1 : GetParProp(source, ppShading);
  if (shading >= 0) m_out += "<div style=\"background:" + HtmlColorName(static_cast<uint32_t>(shading)) + "\">\r\n";

  TParFormat format = source;
  if (GetParProp(format, ppSpaceBefore) == kAutoSpace) SetParProp(format, ppSpaceBefore, 0);
  if (GetParProp(format, ppSpaceAfter) == kAutoSpace) SetParProp(format, ppSpaceAfter, 0);
  // Comes after automatic spacing has become 0, so that 0 is compared with the page's default and
  // left out when equal. All this happens on a copy; the document's format stays as it is.
  RemoveEqualParProps(format, m_defaults.paragraph);
  const std::string css = ParagraphCss(format);
  m_out += css.empty() ? std::string("<p>") : "<p style=\"" + css + "\">";

  for (TShape *shape : par.AnchoredShapes()) {
    if (!shape->IsRemoved()) WriteShape(shape->Handle(), 0);
  }
  // The label is written as text at the paragraph's start, in its own format.
  char16_t previous = 2;  // the start of a paragraph counts as after a break
  if (HasListLabel(par) && par.ListLabel()->CharCount() > 0) {
    ResetRunningFormat();
    TPar &label = *par.ListLabel();
    // The scale is kept at 1 or more because 0 is what the paragraph's own content passes. The
    // last code of the label is handed on through previous.
    WriteContent(label, previous, std::max(1, label.listState.pictureScale));
    FlushRun();
  }
  const TField *dropCap = par.HasFlag(pfDropCap) ? DropCapOfPar(par) : nullptr;
  if (dropCap) m_out += "<span style=\"float:left;margin-right:" + TwipsToPtText(dropCap->dropCap.distance) + "\">";
  // EndRange closes the floating span and clears this member when the drop cap's range ends;
  // StartRange compares against it to recognise the field.
  m_dropCap = dropCap;
  ResetRunningFormat();
  WriteContent(par, previous, 0);
  // The last run has to go out before the link closes, or its text would land behind the anchor.
  FlushRun();
  if (m_openLink) m_out += "</a>";
  m_openLink = nullptr;
  if (m_dropCap) m_out += "</span>";  // a drop cap whose range never ended
  m_dropCap = nullptr;
  m_inDropCap = false;

  // With nothing but the paragraph mark the p would collapse, so a blank in the format reached at
  // the end gives it height. Underline is taken off, or the blank would show a line.
  if (par.CharCount() <= 1 && !HasListLabel(par)) {
    TCharProps empty = m_running;
    RemoveEqualCharProps(empty, m_defaults.character);
    empty[cpUnderline] = kUnsetProp;
    const TRunMarkup markup = CharCssAndTags(empty, TCharCssMode::Run, m_defaults.character[cpSize]);
    m_out += markup.opening + "&nbsp;" + markup.closing;
  }
  m_out += "</p>\r\n";
  // The wrappers close in reverse order: the shading div lies inside the border div.
  if (shading >= 0) m_out += "</div>\r\n";
  if (borderSet > 0 && GetBorderGroupRange(m_doc, index).second == index) m_out += "</div>\r\n";
}

void THtmlParagraphWriter::WriteBorderGroupStart(int32_t index, int32_t borderSet) {
  const TBorderSet &set = GetBorderSet(borderSet);
  const TBorder &left = set.borders[bsLeft];
  const TBorder &top = set.borders[bsTop];
  const TBorder &right = set.borders[bsRight];
  const TBorder &bottom = set.borders[bsBottom];
  // The group's first paragraph opens the frame. A later one only gets the line between
  // paragraphs, drawn as the top border of an empty div, and nothing when that border has no
  // style.
  if (GetBorderGroupRange(m_doc, index).first == index) {
    m_out += "<div style=\"" + BordersCss(left, right, top, bottom) +
             PaddingCss(left.spacing, right.spacing, top.spacing, bottom.spacing) + "\">\r\n";
    return;
  }
  const TBorder &between = set.borders[bsBetween];
  if (between.style == kBorderStyleNone) return;
  m_out += "<div style=\"" + BorderCss(between, "border-top") + "padding-bottom:" + TwipsToPtText(between.spacing) +
           "\"></div>\r\n";
}

void THtmlParagraphWriter::WriteShape(THandle handle, int32_t labelScale) {
  TShape *shape = ShapeHandles().Lookup(handle);
  if (!shape) return;
  // Text collected so far goes out first, so that it stays ahead of the shape.
  FlushRun();
  m_out += m_pictures.ShapeMarkup(*shape, {IsTablePar(m_doc, m_par), labelScale});
}

void THtmlParagraphWriter::ResetRunningFormat() {
  GetDefaultCharProps(m_running);
  SetProperty(cpColor, m_running[cpColor]);
}

void THtmlParagraphWriter::WriteContent(TPar &par, char16_t &previous, int32_t labelScale) {
  const TMemory &content = par.Content();
  std::vector<TContentItem> items;
  // The items are gathered before the loop because a range token has to look ahead at the tokens
  // behind it.
  for (const TContentItem &item : TContentWalker(content.Data(), content.Length())) items.push_back(item);
  int32_t index = 0;
  for (size_t at = 0; at < items.size(); ++at) {
    const TContentItem &item = items[at];
    if (!item.isToken) {
      std::u16string text;
      // Offsets and sizes are in bytes, two for each UTF-16 unit: a size of 6 gives three
      // characters.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2) {
        text += ReadTextUnit(content.Data(), offset);
      }
      WriteText(text, IsBreakCode(previous));
      previous = text.back();
      // Advances even when WriteText drops the text, since WriteTab needs positions in the
      // paragraph, not in the output.
      index += static_cast<int32_t>(text.size());
      continue;
    }
    const TContentToken &token = item.token;
    if (token.tag <= cpLanguage) {
      FlushRun();
      SetProperty(token.tag, token.value);
      continue;
    }
    if (token.tag == ttFieldStart || token.tag == ttFieldEnd) {
      TField *field = FieldHandles().Lookup(static_cast<THandle>(token.value));
      if (!field) continue;
      FlushRun();
      // A link takes the format of its text, which follows the range tokens.
      size_t next = at + 1;
      while (next < items.size() && items[next].isToken &&
             (items[next].token.tag == ttFieldStart || items[next].token.tag == ttFieldEnd)) {
        ++next;
      }
      for (; next < items.size() && items[next].isToken && items[next].token.tag <= cpLanguage; ++next) {
        // Applied early so that OpenLink sees the format of the link's text. The loop meets the
        // same tokens again and ends with the same values.
        SetProperty(items[next].token.tag, items[next].token.value);
      }
      token.tag == ttFieldStart ? StartRange(*field) : EndRange(*field);
      continue;
    }
    // Format and range tokens do not get this far, so text still counts as following a break when
    // only such tokens stand between them.
    previous = PlainCode(token);
    if (TokenCountsAsCharacter(token.tag)) ++index;
    if (token.tag == ttShape) WriteShape(static_cast<THandle>(token.value), labelScale);
    if (token.tag != ttSpecialChar) continue;  // section, cell and row ends
    // The second byte of a tab holds its alignment and leader.
    switch (token.value & 0xFF) {
      case scColumnBreak:
      case scLineBreak:
      case scPageBreak:
        m_run += "<br>";
        break;
      case scTab:
        // The index is already past the tab, hence index - 1. Bits 12 to 15 hold the leader: a
        // value with 0x1000 set and the other three bits clear gives 1, a dot.
        WriteTab(par, index - 1, (token.value >> 12) & 0xF);
        break;
      case scNonBreakingSpace:
        m_run += "&nbsp;";
        break;
      case scNonBreakingHyphen:
        m_run += HtmlEscapeText(u"\u2011");
        break;
      case scOptionalHyphen:
        m_run += "&shy;";
        break;
      case scNoteNumber:
        WriteNoteNumber();
        break;
      case scParagraphMark:
        // A line that ends with a break would collapse.
        if (m_run.ends_with("<br>")) m_run += "&nbsp;";
        break;
      default:
        break;
    }
  }
}

void THtmlParagraphWriter::WriteTab(TPar &par, int32_t index, int32_t leader) {
  const int32_t lineIndex = FindLine(par, index, -1, TPreferPrevious::No);
  if (lineIndex < 0) {
    // No line was found for this character, so there is no width to measure and one blank stands
    // for the tab.
    m_run += "&nbsp;";
    return;
  }
  TLine &line = *par.Lines()[static_cast<size_t>(lineIndex)];
  TLayoutContext &context = LayoutContextOf(m_doc);
  const int32_t inLine = index - line.FirstChar;
  // The tab's width is the distance from its own position to the next character's, scaled by the
  // zoom in percent: 40 at a zoom of 150 gives 60.
  const int32_t width = MulDiv(GetLineCharX(context, line, inLine + 1) - GetLineCharX(context, line, inLine),
                               m_doc.View().EffectiveZoom(), 100);
  static constexpr std::array<char16_t, 4> kLeaders = {u' ', u'.', u'-', u'_'};
  const char16_t leaderChar = leader > 0 && leader < 4 ? kLeaders[static_cast<size_t>(leader)] : u' ';
  TSharedFont &font = FontManager().SelectFont(m_running, m_doc.View().FontHeightFromSize(m_running[cpSize]));
  const int32_t charWidth = std::max(1, font.GetCharWidth(leaderChar));
  const std::string text = leaderChar == u' ' ? std::string("&nbsp;") : std::string(1, static_cast<char>(leaderChar));
  // The tab is filled with whole characters: a width of 60 and a dot 4 wide give 15 dots. The
  // remainder is dropped, and a tab narrower than one character writes nothing.
  for (int32_t n = width / charWidth; n > 0; --n) m_run += text;
}

void THtmlParagraphWriter::WriteText(std::u16string_view text, bool afterBreak) {
  // StartRange has already written the note's number in place of this field's result, so its text
  // is dropped until EndRange.
  if (m_replacedField) return;
  if (afterBreak) {
    // HTML collapses blanks at the start of a line, and HtmlEscapeText leaves a single one as it
    // is, so leading blanks are written out here.
    while (!text.empty() && text.front() == u' ') {
      m_run += "&nbsp;";
      text.remove_prefix(1);
    }
  }
  if (IsSymbolFont(static_cast<THandle>(m_running[cpFont]))) {
    // Browsers lack the symbol fonts: each character goes as a picture of itself.
    for (const char16_t code : text) {
      FlushRun();
      m_out += m_pictures.SymbolGlyphMarkup(m_running, code);
    }
    return;
  }
  m_run += HtmlEscapeText(text);
}

void THtmlParagraphWriter::FlushRun() {
  if (m_run.empty()) return;
  TCharProps format = m_running;
  // Only differences from the page's defaults become CSS or tags. They are worked out on a copy
  // because m_running carries on into the next run.
  RemoveEqualCharProps(format, m_defaults.character);
  // The floating span places the drop cap; its lowering is for the editor's line.
  if (m_inDropCap) format[cpVerticalOffset] = kUnsetProp;
  // The link's own colour and underline come from the page's link style.
  if (m_openLink) {
    // Only a value equal to the link setting is removed; a different colour or underline stays on
    // the run.
    if (format[cpColor] == EditOptions().hyperlinkColor) format[cpColor] = kUnsetProp;
    if (format[cpUnderline] == EditOptions().hyperlinkUnderline) format[cpUnderline] = kUnsetProp;
  }
  const TRunMarkup markup = CharCssAndTags(format, TCharCssMode::Run, m_defaults.character[cpSize]);
  m_out += markup.opening + m_run + markup.closing;
  m_run.clear();
}

void THtmlParagraphWriter::OpenLink(TField &field, const std::u16string &target, std::u16string_view tip) {
  m_openLink = &field;
  m_out += "<a href=\"" + HtmlUrlAttribute(target) + "\"";
  if (!tip.empty()) m_out += " title=\"" + HtmlEscapeAttribute(tip) + "\"";
  // Links of a table of contents look like the page's other links.
  TCharProps format = m_running;
  if (m_inToc) {
    format[cpColor] = EditOptions().hyperlinkColor;
    format[cpUnderline] = EditOptions().hyperlinkUnderline;
  }
  const bool otherColor = format[cpColor] != EditOptions().hyperlinkColor;
  const bool struck = format[cpStrike] > 0 || format[cpDoubleStrike] > 0;
  const bool underlined = format[cpUnderline] > 0;
  if (otherColor || struck || format[cpUnderline] != EditOptions().hyperlinkUnderline) {
    m_out += " style=\"";
    if (otherColor) m_out += "color:" + HtmlColorName(static_cast<uint32_t>(format[cpColor])) + ";";
    if (struck || format[cpUnderline] != EditOptions().hyperlinkUnderline) {
      m_out += "text-decoration:";
      // This declaration replaces the page's own, so both lines have to be named: a link
      // underlined and struck gets "underline line-through", one with neither gets "none".
      m_out += underlined ? (struck ? "underline line-through" : "underline") : (struck ? "line-through" : "none");
    }
    m_out += "\"";
  }
  m_out += ">";
}

std::string THtmlParagraphWriter::NoteNumberText(const TField &reference) const {
  // A mark listed in the page's defaults comes first, then the reference's own number text, then
  // its plain number.
  if (const auto mark = m_defaults.noteMarks.find(&reference); mark != m_defaults.noteMarks.end())
    return HtmlEscapeText(mark->second);
  return !reference.noteNumberText.empty() ? HtmlEscapeText(reference.noteNumberText)
                                           : std::to_string(reference.noteNumber);
}

void THtmlParagraphWriter::WriteNoteNumber() {
  // Inside an open reference link the number is that reference's; elsewhere it is that of the note
  // being written. A note text is exchanged for its partner, the reference, before the number is
  // read.
  const TField *note = m_openLink && m_openLink->Kind() == TFieldKind::NoteReference ? m_openLink : m_noteText;
  if (note && note->Kind() == TFieldKind::NoteText) note = note->partner;
  if (note) m_run += NoteNumberText(*note);
}

void THtmlParagraphWriter::StartRange(TField &field) {
  // Handles make the ids: a reference with handle 12 whose note has 15 writes id "_12" and links
  // to "#_15"; the note writes id "_15" and its number links back to "#_12".
  const std::string number = std::to_string(static_cast<uint32_t>(field.Handle()));
  switch (field.Kind()) {
    case TFieldKind::Field: {
      if (field.FieldType() == kFieldTypeToc) m_inToc = true;
      // HTML does not allow one a element inside another, so the outer link stays and a field
      // within it adds only its text. Bookmarks and notes use a span there for the same reason.
      if (m_openLink) return;
      std::u16string target;
      std::u16string tip;
      const TField *note = nullptr;
      if (field.FieldType() == kFieldTypeHyperlink) {
        const THyperlinkTarget link = ParseHyperlinkField(field.text);
        target = HtmlLinkTarget(link.address, link.bookmark, m_folders);
        tip = link.screenTip;
      } else if (field.FieldType() == kFieldTypePageRef && field.IsHyperlinkRef()) {
        const TRefFieldTarget ref = ParsePageRefField(field.text);
        if (!ref.bookmark.empty()) target = u"#" + ref.bookmark;
      } else if (field.FieldType() == kFieldTypeNoteRef && field.IsHyperlinkRef()) {
        note = FindReferencedNote(m_doc, field);
        if (note && note->partner) {
          // Leads to the id that the NoteText case writes for the same handle.
          target = u"#_" + AsciiToU16(std::to_string(static_cast<uint32_t>(note->partner->Handle())));
        }
      }
      if (target.empty()) return;
      OpenLink(field, target, tip);
      // The note's own number stands for the field's result.
      if (note && (note->flags & ffAutoNumber)) {
        m_run += NoteNumberText(*note);
        FlushRun();
        m_replacedField = &field;
      }
      return;
    }
    case TFieldKind::DropCap:
      // True only for the field whose floating span WriteParagraph opened.
      m_inDropCap = &field == m_dropCap;
      return;
    case TFieldKind::Bookmark:
      if (field.flags & ffHidden) return;
      m_out += (m_openLink ? "<span id=\"" : "<a id=\"") + HtmlEscapeAttribute(field.text) +
               (m_openLink ? "\"></span>" : "\"></a>");
      return;
    case TFieldKind::NoteText:
      m_noteText = &field;
      m_out += (m_openLink ? "<span id=\"_" : "<a id=\"_") + number + (m_openLink ? "\"></span>" : "\"></a>");
      return;
    case TFieldKind::NoteReference: {
      if (m_openLink) {
        m_out += "<span id=\"_" + number + "\"></span>";
        return;
      }
      const std::string text = field.partner ? std::to_string(static_cast<uint32_t>(field.partner->Handle())) : "";
      m_out += "<a id=\"_" + number + "\"></a><a href=\"#_" + text + "\">";
      // Lets WriteNoteNumber pick this reference and EndRange close the anchor.
      m_openLink = &field;
      return;
    }
    case TFieldKind::NoteNumberMark:
      // The number in a note's text leads back to its reference.
      if (m_openLink || !m_noteText || !m_noteText->partner) return;
      m_out += "<a href=\"#_" + std::to_string(static_cast<uint32_t>(m_noteText->partner->Handle())) + "\">";
      m_openLink = &field;
      return;
    default:
      return;
  }
}

void THtmlParagraphWriter::EndRange(TField &field) {
  if (&field == m_replacedField) m_replacedField = nullptr;
  if (&field == m_dropCap) {
    m_out += "</span>";
    m_dropCap = nullptr;
    m_inDropCap = false;
    return;
  }
  if (&field == m_noteText) m_noteText = nullptr;
  // Other ranges may end inside a link; only the field that opened the anchor closes it.
  // WriteContent has flushed the run before, so the link's text lies inside.
  if (&field != m_openLink) return;
  m_out += "</a>";
  m_openLink = nullptr;
}
