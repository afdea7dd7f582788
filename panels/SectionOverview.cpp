/*
 * Writes the report on one section as a single UTF-8 string, with control characters marking the
 * links, and returns it as UTF-16. SectionOverviewText brings the section ranges up to date,
 * checks the index and runs a TOverviewWriter, whose methods append to one shared text in category
 * order. A collapsed category contributes just its heading; its bit in the expanded set adds the
 * details. The ids written into the links are what the page receives on a click, so they must
 * agree with the constants in the header. Building the report can paginate the document, so it is
 * not a plain read.
 */
#include "panels/SectionOverview.h"

#include <array>
#include <climits>
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "base/MeasureUnits.h"
#include "base/PaperSizes.h"
#include "base/TextFormat.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/Section.h"
#include "platform/Utf.h"

namespace {

// Indexed by TOverviewCategory, so the order must follow the enum: category 3 is "Page Numbering".
constexpr std::string_view kCategoryNames[] = {"Breaks", "Page Settings", "Column Settings", "Page Numbering",
                                               "Line Numbers", "Headers/Footers", "Footnotes/Endnotes"};
// Indexed by a section's break type. The names are in lower case because CapitalLink raises the
// first letter when one opens a line.
constexpr std::string_view kBreakNames[] = {"continuous section break", "next page section break",
                                            "even page section break", "odd page section break"};
constexpr std::string_view kOrientations[] = {"portrait orientation", "landscape orientation"};
constexpr std::string_view kLineRestarts[] = {"restart numbering each page", "restart numbering each section",
                                              "continuous numbering"};
// Footnotes can show all three texts, endnotes just the first two.
constexpr std::string_view kNoteRestarts[] = {"numbering continues from previous section",
                                              "numbering restarts with each new section",
                                              "numbering restarts on each new page"};
// Header and footer kinds in report order, with their names and the pages they serve.
constexpr std::array<int, kHeaderLinkCount> kHeaderOrder = {hlHeader, hlFooter, hlEvenHeader, hlEvenFooter,
                                                            hlFirstHeader, hlFirstFooter};
// Indexed by the header kind b, not by the position in kHeaderOrder; kHeaderPages is read the same
// way, so the two tables must stay in step. Each entry is a full phrase because HeaderText swaps
// it in for "Odd Page header".
constexpr std::string_view kHeaderNames[] = {"Even Page header", "Odd Page header",  "Even Page footer",
                                             "Odd Page footer",  "First Page header", "First Page footer"};
constexpr std::string_view kHeaderPages[] = {"The Even pages of Section %d are", "The Odd pages of Section %d are",
                                             "The Even pages of Section %d are", "The Odd pages of Section %d are",
                                             "The First page of Section %d is",  "The First page of Section %d is"};

// The id stands in decimal between \x02 and \x03, and the visible text runs from there to the
// closing \x01. Link(9, "Change...") therefore carries id 9 and shows "Change...".
std::string Link(int id, std::string_view text) { return "\x01\x02" + std::to_string(id) + "\x03" + std::string(text) + "\x01"; }
// The box character is the whole link text, so the label that callers append after it is not part
// of the link.
std::string CheckLink(int id, bool on) { return Link(id, on ? "\x09" : "\x08"); }
std::string SectionName(int number) { return "Section " + std::to_string(number); }
// Numbers count from 1, which gives Section 1 the id 46. Number 0 would give 45, the id of the
// endnote options link.
std::string SectionLink(int number) { return Link(kLinkFirstSection + number, SectionName(number)); }

// A link whose text starts with a capital.
std::string CapitalLink(int id, std::string_view text) {
  std::string capital(text);
  // Changes the letters a to z and nothing else; an empty text or one that already starts with a
  // capital passes through as it is.
  if (!capital.empty() && capital[0] >= 'a' && capital[0] <= 'z') capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
  return Link(id, capital);
}

// Replaces every occurrence and continues behind the inserted text, so a replacement that contains
// the searched words, such as "Odd Page header" by itself, does not loop. The searched text must
// not be empty, since that would be found again at each position.
std::string Replace(std::string text, std::string_view what, std::string_view by) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) text.replace(at, what.size(), by);
  return text;
}

// Twips in the measurement unit in the general number format.
std::string Measure(int32_t twips) { return FormatFloatGeneral(TwipsToUnits(twips) / 100.0); }

// The pattern with each "%s" in turn replaced by the next argument.
std::string FormatArguments(std::string_view pattern, std::initializer_list<std::string> arguments) {
  std::string text(pattern);
  size_t at = 0;
  for (const std::string& argument : arguments) {
    // Starts behind the previous argument, so a "%s" inside an inserted text is not taken for a
    // placeholder. Arguments left over when no placeholder remains are dropped.
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, argument);
    at += argument.size();
  }
  return text;
}

std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// Gives the first numbers in the format, each followed by a comma: a count of 4 in plain digits
// reads "1, 2, 3, 4, ...". Notes go through their own formatter.
std::string NumberSample(int count, bool note, int format) {
  std::string sample;
  for (int n = 1; n <= count; ++n) sample += Utf8(note ? FormatNoteNumber(n, format) : FormatNumberAs(n, format)) + ", ";
  return sample + "...";
}

// A footnote belongs to the section in which its partner starts, both end paragraphs included;
// where the note text itself is stored does not matter. Notes without a partner are passed over.
// The field list is refreshed first because the loop reads the range objects from it.
bool HasFootnoteIn(TDoc& doc, const TSection& section) {
  RefreshFieldList(doc);
  for (TField* field : doc.RangeObjects(kAllRangeObjects))
    if (field->Kind() == TFieldKind::NoteText && field->noteKind == TNoteKind::Footnote && field->partner != nullptr &&
        field->partner->range.start.paragraph >= section.firstPar && field->partner->range.start.paragraph <= section.lastPar)
      return true;
  return false;
}

// The section's last page carries footnotes at its bottom, so the section after a continuous
// break starts on a new page.
bool FootnotesForceNewPage(TDoc& doc, const TSection& section) {
  return section.format.breakType == TSectionBreak::Continuous && section.footnotes.placement == 1 &&
         HasFootnoteIn(doc, section);
}

// A header or footer that holds no text: its paragraphs show nothing but their marks.
bool IsBlankContainer(TDoc& doc, const TField& container) {
  const std::u16string text = GetMultiParRangeText(doc, FieldRange(doc, container), rtPlain);
  // An empty text counts as blank too, because all_of is true for an empty range. Any character
  // besides line ends and spaces, even a tab, makes the container non-blank.
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n' || c == u' '; });
}

// Compares container addresses on the pages that exist now, so the answer covers the whole
// document only once pagination is complete; HeaderKind sees to that before it asks.
bool PagesUse(const TDoc& doc, const TField& container) {
  for (const TPage* page : doc.Pages())
    if (page->headerContainer == &container || page->footerContainer == &container) return true;
  return false;
}

// Holds the state of one report: the section described, the expanded set and the text written so
// far. It keeps references into the document, so it must not outlive a change to the section list;
// SectionOverviewText uses it as a temporary within one expression.
class TOverviewWriter {
 public:
  TOverviewWriter(TDoc& doc, int k, uint8_t expanded)
      : m_doc(doc), m_sections(doc.Sections()), m_k(k), m_section(*m_sections[static_cast<size_t>(k)]), m_expanded(expanded) {}

  // Call it once per writer, as the text is appended to and not cleared. A document with a single
  // section has no section breaks, so that category is left out and the report starts with the
  // page settings.
  std::string Build() {
    if (m_sections.size() > 1) Category(TOverviewCategory::Breaks);
    for (int c = 1; c <= 6; ++c) Category(static_cast<TOverviewCategory>(c));
    m_text += "\r\r";
    return m_text;
  }

 private:
  void Category(TOverviewCategory category) {
    const int c = static_cast<int>(category);
    // The category number is both the bit tested here and the id of the heading's links, so a
    // click can flip exactly this bit. Columns is number 2 and has the bit value 4.
    const bool open = (m_expanded & (1u << c)) != 0;
    m_text += "\r";
    // For the first category the text holds just the "\r" added above, so its size is 1 and no
    // separator is written. Later categories get one.
    if (m_text.size() > 1) m_text += "\r\x11\r";
    m_text += Link(c, open ? "\x06" : "\x07");
    // The name carries the same id as the symbol before it, so both open or close the category.
    m_text += "\x0C\x05\x02" + std::to_string(c) + "\x03" + std::string(kCategoryNames[c]) + (open ? ":" : "") + "\x0C\x05";
    if (!open) return;
    m_text += "\r";
    switch (category) {
      case TOverviewCategory::Breaks: return Breaks();
      case TOverviewCategory::PageSettings: return PageSettings();
      case TOverviewCategory::Columns: return Columns();
      case TOverviewCategory::PageNumbering: return PageNumbering();
      case TOverviewCategory::LineNumbers: return LineNumbers();
      case TOverviewCategory::HeadersFooters: return HeadersFooters();
      case TOverviewCategory::Notes: return Notes();
    }
  }

  int Number() const { return m_k + 1; }
  // Needs m_k > 0; callers test that first.
  const TSection& Previous() const { return *m_sections[static_cast<size_t>(m_k - 1)]; }
  // A section stores the kind of the break that ends it, so the break in front of section k is
  // found in section k - 1.
  bool ContinuousBefore() const { return m_k > 0 && Previous().format.breakType == TSectionBreak::Continuous; }
  static std::string_view BreakName(const TSection& section) {
    // Break types above 3 are shown with the last name and do not read past the table.
    return kBreakNames[std::min<size_t>(static_cast<size_t>(section.format.breakType), 3)];
  }

  void Breaks() {
    // The first section has no break before it and the last has none after it, so a middle section
    // reports two breaks and either end one.
    if (m_k > 0) {
      m_text += "\r" + FormatArguments("%s before.", {CapitalLink(kLinkBreakBefore, BreakName(Previous()))});
      if (FootnotesForceNewPage(m_doc, Previous()))
        m_text += "\r\r" + FormatArguments("\x0CNote:\x0C %s includes bottom-aligned footnotes on its last page. To avoid "
                                           "mixing footnotes from different sections on the same page, Section %d will start "
                                           "on a new page despite the fact that a continuous section break precedes it.",
                                           {SectionLink(m_k), std::to_string(Number())});
    }
    if (m_k + 1 < static_cast<int>(m_sections.size())) {
      m_text += "\r" + FormatArguments("%s after.", {CapitalLink(kLinkBreakAfter, BreakName(m_section))});
      if (FootnotesForceNewPage(m_doc, m_section))
        m_text += "\r\r" + FormatArguments("\x0CNote:\x0C Section %d includes bottom-aligned footnotes on its last page. To "
                                           "avoid mixing footnotes from different sections on the same page, %s will start on "
                                           "a new page despite the fact that a continuous section break precedes it.",
                                           {std::to_string(Number()), SectionLink(Number() + 1)});
    }
  }

  void PageSettings() {
    const TPageSettings& page = m_section.pageSettings;
    const int paper = FindPaperSize(page.pageWidth, page.pageHeight);
    const std::string unit = GetMeasureUnitName();
    // A size that matches no known paper is given by its measures in the current unit; otherwise
    // the paper's name is enough.
    const std::string paperText = paper == kCustomPaperSize
                                      ? "custom, " + Measure(page.pageWidth) + " x " + Measure(page.pageHeight) + unit
                                      : GetPaperSizeName(paper, false);
    m_text += "\r" + FormatArguments("Paper format: %s, %s. %s",
                                     {paperText, std::string(kOrientations[page.orientation == 1 ? 1 : 0]),
                                      Link(kLinkPaperFormat, "Change...")});
    m_text += "\r\rMargins: left " + Measure(page.marginLeft) + unit + ", top " + Measure(page.marginTop) + unit +
              ", right " + Measure(page.marginRight) + unit + ", bottom " + Measure(page.marginBottom) + unit + ", header " +
              Measure(page.headerDistance) + unit + ", footer " + Measure(page.footerDistance) + unit + ". " +
              Link(kLinkMargins, "Change...");
    if (ContinuousBefore()) {
      // After a continuous break the pages can take their format from an earlier section, so the
      // note names the one the document reports for this section's first paragraph. Its number
      // counts from 0, hence the + 1 for the link below.
      const TSection& pageSection = m_doc.PageSectionOfPar(m_section.firstPar);
      const std::string number = std::to_string(Number());
      // The section number occurs several times, so named marks are filled by Replace, which
      // handles repeats, and not by FormatArguments, which uses an argument once. For m_k = 2, %N
      // becomes 3 and %V a link to Section 2. The literal is split before "continuous" because its
      // c would be read as another digit of the \x0C escape.
      std::string note =
          "\x0CNote:\x0C The above settings are those of Section %N. Even so, the pages of Section %N currently display "
          "with the margins and page format of %P. This is because Section %N is separated from %V by \x0C"
          "continuous\x0C section break(s). If you want the Section %N pages to display with their own individual "
          "settings, you need to change the type of section break separating Section %N from %V.\r%L";
      note = Replace(note, "%N", number);
      note = Replace(note, "%P", SectionLink(pageSection.number + 1));
      note = Replace(note, "%V", SectionLink(m_k));
      note = Replace(note, "%L", Link(kLinkBreakBefore, "Click here to change break type."));
      m_text += "\r\r" + note;
    }
    m_text += "\r\r" + CheckLink(kLinkMirrorMargins, page.mirrorMargins == 1) + "Mirror margins in all the document sections";
  }

  void Columns() {
    const TSectionFormat& format = m_section.format;
    // A count of 0 is reported as one column, like a count of 1.
    if (format.columnCount <= 1) {
      m_text += "\r1 column. " + Link(kLinkColumns, "Change...");
      return;
    }
    m_text += "\r" + std::to_string(format.columnCount) + " columns; " +
              (format.equalWidth != 0 ? "equal column width" : "columns can have different widths") +
              (format.lineBetween == 1 ? "; line between columns" : "") + ". " + Link(kLinkColumns, "Change...");
  }

  void PageNumbering() {
    const int format = m_section.pageNumberFormat;
    // A negative start means that the numbering runs on; 0 is a real start number. The start is
    // written in the section's own number format.
    const std::string start = m_section.pageNumberStart < 0
                                  ? "numbering continues from previous section"
                                  : "numbering starts at " + Utf8(FormatNumberAs(m_section.pageNumberStart, format));
    m_text += "\rDefault number format: " + NumberSample(5, false, format) + "; " + start + ". " +
              Link(kLinkPageNumbering, "Change...");
  }

  void LineNumbers() {
    const TLineNumbering& lines = m_section.lineNumbering;
    // A step of 0 means that line numbering is off, and the other values are then not shown. With
    // numbering on, a distance of 0 reads "Auto", and restart values above 2 read as continuous.
    if (lines.countBy != 0) {
      m_text += "\rStart at: " + std::to_string(lines.start) + "; distance from text: " +
                (lines.distance == 0 ? std::string("Auto") : FormatMeasurement(lines.distance)) +
                "; count by: " + std::to_string(lines.countBy) + "; " +
                std::string(kLineRestarts[std::min<size_t>(lines.restart, 2)]) + ". ";
    } else {
      m_text += "\rNo line numbers. ";
    }
    m_text += Link(kLinkLineNumbers, "Change...");
  }

  // The patterns are written for the odd page header and adapted here: for the even page footer,
  // "No own Odd Page header. %s" becomes "No own Even Page footer. %s". The "%s" and "%d" marks
  // stay in place for the caller to fill.
  static std::string HeaderText(std::string_view pattern, int b) {
    return Replace(std::string(pattern), "Odd Page header", kHeaderNames[b]);
  }

  void HeadersFooters() {
    const std::string number = std::to_string(Number());
    // Built ahead of the branches because both end with this line.
    const std::string oddEven = "\r\r" + CheckLink(kLinkDifferentOddEven, m_section.pageSettings.facingPages == 1) +
                                "Different headers/footers on odd and even pages in all the document sections";
    // After a continuous break the section's own headers and footers are not shown on pages, so
    // they are merely listed, with links to view or delete them. Creating one and the first page
    // setting are not offered.
    if (ContinuousBefore()) {
      m_text += "\rThe document pages of Section " + number + " use headers and footers of previous section because Section " +
                number + " is separated from previous section by a \x0C" "Continuous\x0C Section Break.";
      const bool ownAny = std::any_of(m_section.headers.begin(), m_section.headers.end(), [](TField* f) { return f != nullptr; });
      if (ownAny) {
        m_text += " But Section " + number + " still has its own headers/footers that aren't used by any of the document pages:\r";
        for (int b : kHeaderOrder) {
          if (m_section.headers[static_cast<size_t>(b)] == nullptr) continue;
          m_text += "\r" + FormatArguments(HeaderText("Odd Page header. %s or %s", b),
                                           {Link(19 + 4 * b, "View"), Link(21 + 4 * b, "Delete")});
        }
      }
      m_text += oddEven;
      return;
    }
    // Puts an empty line between two kinds but not before the first.
    bool first = true;
    for (int b : kHeaderOrder) {
      if (!first) m_text += "\r";
      first = false;
      m_text += "\r";
      HeaderKind(b);
    }
    m_text += "\r\r" + CheckLink(kLinkDifferentFirstPage, m_section.pageSettings.differentFirstPage == 1) +
              "Different header and footer on the first page of Section " + number;
    m_text += oddEven;
  }

  // Reports one kind in one of three ways: the section has its own, it inherits one from an
  // earlier section, or there is none. The link ids are spaced by 4, so kind 1 uses 22 to 25 and
  // kind 5 ends at 41, just below kLinkDifferentFirstPage.
  void HeaderKind(int b) {
    const TField* own = m_section.headers[static_cast<size_t>(b)];
    // The literal is split before "Edit" because E is a hexadecimal digit and would be read as
    // part of the \xA0 escape.
    const std::string view = Link(19 + 4 * b, "View\xC2\xA0/\xC2\xA0" "Edit");
    const std::string remove = Link(21 + 4 * b, "Delete");
    const std::string create = Link(18 + 4 * b, "Create");
    if (own != nullptr) {
      if (IsBlankContainer(m_doc, *own)) {
        // In a later section a blank container still counts, since it takes the place of an
        // inherited one, so it can be viewed or deleted. The first section has nothing to inherit,
        // and there a blank one is reported as none.
        if (m_k > 0) m_text += FormatArguments(HeaderText("Blank Odd Page header. %s or %s", b), {view, remove});
        else m_text += FormatArguments(HeaderText("No own Odd Page header. %s", b), {create});
        return;
      }
      m_text += FormatArguments(HeaderText("Odd Page header. %s or %s", b), {view, remove});
      // Lays out the missing pages, starting behind those that exist, as a header used on a later
      // page would otherwise be reported as unused.
      if (!m_doc.Flags().Test(TDocFlag::AllPagesExist))
        m_doc.Layout().Paginate(m_doc, static_cast<int32_t>(m_doc.Pages().size()), INT32_MAX);
      if (!m_doc.Pages().empty() && !PagesUse(m_doc, *own))
        m_text += "\r\x0F\x0CNote:\x0C currently, none of the document pages use this " +
                  std::string(b == hlEvenFooter || b == hlFooter || b == hlFirstFooter ? "footer" : "header") + ".\x0F";
      return;
    }
    int found = -1;
    // Walks back and stops at the nearest earlier section with this kind. With m_k = 3 and headers
    // in sections 0 and 1, found is 1 and the link reads "Section 2".
    for (int s = m_k - 1; s >= 0 && found < 0; --s)
      if (m_sections[static_cast<size_t>(s)]->headers[static_cast<size_t>(b)] != nullptr) found = s;
    // A blank container in the first section counts as none, as it does in that section's own
    // report; a blank one further on is still named as the source.
    if (found < 0 || (found == 0 && IsBlankContainer(m_doc, *m_sections[0]->headers[static_cast<size_t>(b)]))) {
      m_text += FormatArguments(HeaderText("No own Odd Page header. %s", b), {create});
      return;
    }
    const std::string number = std::to_string(Number());
    const std::string createOwn = Link(20 + 4 * b, Replace(HeaderText("Create own Odd Page header for Section %d", b), "%d", number));
    std::string text = HeaderText("Section %d has no defined individual Odd Page header. ", b) +
                       std::string(kHeaderPages[b]) +
                       HeaderText(" currently using the Odd Page header of %s. %s.", b);
    // The numbers go in before the links, because FormatArguments fills "%s" marks and leaves "%d"
    // alone.
    text = Replace(text, "%d", number);
    m_text += FormatArguments(text, {SectionLink(found + 1), createOwn});
  }

  void Notes() {
    const TNoteOptions& foot = m_section.footnotes;
    const TNoteOptions& end = m_section.endnotes;
    m_text += "\rFootnote location: " + std::string(foot.placement == 1 ? "bottom of page" : "below text") +
              "; number format: " + NumberSample(4, true, foot.numberFormat) +
              "; footnote numbering starts at: " + Utf8(FormatNoteNumber(foot.startNumber, foot.numberFormat)) + "; " +
              std::string(kNoteRestarts[std::min<size_t>(foot.restart, 2)]) + ". " + Link(kLinkFootnoteOptions, "Change...");
    // Endnotes know two places and two restart rules here: a placement other than 3 reads as the
    // end of the section, and a restart other than 1 as continuing.
    m_text += "\r\rEndnote location: " + std::string(end.placement == 3 ? "end of document" : "end of section") +
              "; number format: " + NumberSample(4, true, end.numberFormat) +
              "; endnote numbering starts at: " + Utf8(FormatNoteNumber(end.startNumber, end.numberFormat)) + "; " +
              std::string(kNoteRestarts[end.restart == 1 ? 1 : 0]) + ". " + Link(kLinkEndnoteOptions, "Change...");
    m_text += "\r\r" + CheckLink(kLinkSuppressEndnotes, m_section.pageSettings.endnotesNotHere == 1) + "Suppress endnotes";
    // Bit 0 of the document's noteSeparators stands for footnotes and bit 1 for endnotes, so these
    // two boxes read the same in the report of any section.
    m_text += "\r\r" + CheckLink(kLinkFootnoteSeparators, (m_doc.noteSeparators & 1) != 0) +
              "Footnote separators in all the document sections";
    m_text += "\r\r" + CheckLink(kLinkEndnoteSeparators, (m_doc.noteSeparators & 2) != 0) +
              "Endnote separators in all the document sections";
  }

  TDoc& m_doc;
  // Must stay declared before m_section, which is initialized from it; members are initialized in
  // the order of declaration.
  const std::vector<TSection*>& m_sections;
  int m_k;
  const TSection& m_section;
  uint8_t m_expanded;
  std::string m_text;
};

}  // namespace

std::u16string SectionOverviewText(TDoc& doc, int k, uint8_t expanded) {
  // Comes first because the report compares paragraphs with the sections' first and last ones. An
  // index outside the section list then yields an empty text.
  doc.UpdateSectionRanges();
  if (k < 0 || k >= static_cast<int>(doc.Sections().size())) return {};
  return platform::Utf8ToUtf16(TOverviewWriter(doc, k, expanded).Build());
}
