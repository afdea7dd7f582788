/*
 * Writes a section of the model as a "w:sectPr" node, the reverse of ReadDocxSection, and each of
 * its headers and footers as a part of its own. WriteDocxSection adds the page, column, break and
 * note settings, then calls WriteDocxHeaderFooter for every slot, which links the new part to the
 * main part and goes back to the body writer for the text. Children are added in an order of
 * convenience, so the tree still has to pass through PutInDocxSchemaOrder before it is written
 * out.
 */
#include "formats/docx/DocxSectionWriter.h"

#include <string>

#include "base/DocxNames.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Section.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxBodyWriter.h"
#include "formats/docx/DocxWriteContext.h"

namespace {

// In these three arrays the index is the value stored in the model, so entries must not be
// reordered.
constexpr std::string_view kPageNumberFormats[] = {"decimal", "lowerLetter", "upperLetter", "lowerRoman", "upperRoman"};
constexpr std::string_view kNoteRestarts[] = {"continuous", "eachSect", "eachPage"};
constexpr std::string_view kNotePlacements[] = {"sectEnd", "pageBottom", "beneathText", "docEnd"};

// Note formats are numbered differently from page number formats: 1 is upperRoman here but
// lowerLetter in kPageNumberFormats, so the two cannot share a table.
std::string_view NoteNumberFormat(uint8_t format) {
  switch (format) {
    case 1: return "upperRoman";
    case 2: return "lowerRoman";
    case 3: return "upperLetter";
    case 4: return "lowerLetter";
    case 9: return "chicago";
    default: return "decimal";
  }
}

// A restart or placement beyond its array is left out instead of being written as a wrong name.
// The children are added with ranks 1, 3, 2 and 0, so sorting turns them into pos, numFmt,
// numStart, numRestart.
void WriteNoteOptions(TXML* sectPr, std::string_view name, const TNoteOptions& options) {
  TXML* node = sectPr->AddWChild(name);
  AddDocxValue(node, "numFmt", NoteNumberFormat(options.numberFormat));
  if (options.restart < std::size(kNoteRestarts)) AddDocxValue(node, "numRestart", kNoteRestarts[options.restart]);
  AddDocxValue(node, "numStart", options.startNumber);
  if (options.placement < std::size(kNotePlacements)) AddDocxValue(node, "pos", kNotePlacements[options.placement]);
}

// The break kind that starts the section is kept on the section before it.
TSectionBreak StartingBreak(TDoc& doc, const TSection& section) {
  // The first section has no paragraph before it, so this test also keeps the lookup below from
  // leaving the main story. For a section starting at paragraph 12, the break kind comes from the
  // section of paragraph 11.
  if (section.firstPar <= doc.StoryFirstPar(TStory::Main)) return TSectionBreak::NewPage;
  return doc.SectionOfPar(section.firstPar - 1).format.breakType;
}

}  // namespace

TDocxSectionWriter::TDocxSectionWriter(TDocxBodyWriter& body) : m_body(body) {}

void TDocxSectionWriter::WriteDocxSection(TSection& section, TXML* parent) {
  TDoc& doc = m_body.Context().Doc;
  TXML* sectPr = parent->AddWChild("sectPr");
  const TPageSettings& page = section.pageSettings;

  TXML* size = sectPr->AddWChild("pgSz");
  size->AddWAttributeInt("w", page.pageWidth);
  size->AddWAttributeInt("h", page.pageHeight);
  if (page.orientation == 1) size->AddWAttribute("orient", "landscape");

  TXML* margins = sectPr->AddWChild("pgMar");
  margins->AddWAttributeInt("top", page.marginTop);
  margins->AddWAttributeInt("right", page.marginRight);
  margins->AddWAttributeInt("bottom", page.marginBottom);
  margins->AddWAttributeInt("left", page.marginLeft);
  margins->AddWAttributeInt("header", page.headerDistance);
  margins->AddWAttributeInt("footer", page.footerDistance);

  if (page.differentFirstPage) sectPr->AddWChild("titlePg");

  const TSectionFormat& format = section.format;
  TXML* columns = sectPr->AddWChild("cols");
  if (!format.equalWidth) columns->AddWAttributeInt("equalWidth", 0);
  if (format.lineBetween) columns->AddWAttributeInt("sep", 1);
  columns->AddWAttributeInt("space", format.columnGap);
  // A single column needs neither a count nor widths, as the reader takes a missing "w:num" for 1.
  if (format.columnCount > 1) {
    columns->AddWAttributeInt("num", format.columnCount);
    if (!format.equalWidth) {
      for (size_t i = 0; i < format.columns.size(); ++i) {
        TXML* column = columns->AddWChild("col");
        column->AddWAttributeInt("w", format.columns[i].width);
        // The last column has no neighbour to be spaced from, so its gap is not written.
        if (i + 1 < format.columns.size()) column->AddWAttributeInt("space", format.columns[i].spaceAfter);
      }
    }
  }

  // A new page is the schema's default and gets no "w:type".
  switch (StartingBreak(doc, section)) {
    case TSectionBreak::Continuous: AddDocxValue(sectPr, "type", "continuous"); break;
    case TSectionBreak::EvenPage: AddDocxValue(sectPr, "type", "evenPage"); break;
    case TSectionBreak::OddPage: AddDocxValue(sectPr, "type", "oddPage"); break;
    default: break;
  }

  if (page.endnotesNotHere) sectPr->AddWChild("noEndnote");

  TXML* numbers = sectPr->AddWChild("pgNumType");
  if (section.pageNumberFormat < std::size(kPageNumberFormats))
    numbers->AddWAttribute("fmt", kPageNumberFormats[section.pageNumberFormat]);
  // The reader stores -1 when the file gives no start, so nothing is written for it.
  if (section.pageNumberStart != -1) numbers->AddWAttributeInt("start", section.pageNumberStart);

  WriteNoteOptions(sectPr, "footnotePr", section.footnotes);
  WriteNoteOptions(sectPr, "endnotePr", section.endnotes);

  const TLineNumbering& lines = section.lineNumbering;
  // A countBy of 0 means no line numbering, and the other line settings are then not written
  // either. The start goes out one lower than stored, undoing the reader's shift: 5 is written as
  // 4.
  if (lines.countBy > 0) {
    TXML* node = sectPr->AddWChild("lnNumType");
    node->AddWAttributeInt("countBy", lines.countBy);
    if (lines.distance > 0) node->AddWAttributeInt("distance", lines.distance);
    node->AddWAttributeInt("start", lines.start - 1);
    if (lines.restart == 1) node->AddWAttribute("restart", "newSection");
    if (lines.restart == 2) node->AddWAttribute("restart", "continuous");
  }

  for (int slot = 0; slot < kHeaderLinkCount; ++slot) WriteDocxHeaderFooter(section, slot, sectPr);
}

// Nothing is written for an unused slot, for a copy made while a header or footer is being edited,
// or where RangeReachesEnd is false. An empty header in a section starting at paragraph 40 is
// written if the saved range starts at 25, but not if it starts at 40 or later.
void TDocxSectionWriter::WriteDocxHeaderFooter(TSection& section, int slot, TXML* sectPr) {
  TDocxWriteContext& context = m_body.Context();
  TDoc& doc = context.Doc;
  TField* container = section.headers[static_cast<size_t>(slot)];
  if (container == nullptr) return;
  if (context.Write.HasFlag(sfCopy) && IsEditingHeaderFooter(doc)) return;
  const TTextRange& saved = context.Write.range;
  if (!RangeReachesEnd(section, saved)) return;
  // An empty one only matters where it replaces the header of an earlier section being saved.
  if (IsEmptyHeaderFooter(doc, *container) && saved.start.paragraph >= section.firstPar) return;

  const bool header = slot == hlEvenHeader || slot == hlHeader || slot == hlFirstHeader;
  // Headers and footers are counted separately across the whole document. Counting comes after the
  // early returns, so the file names run without gaps: header1.xml, header2.xml, footer1.xml.
  int32_t& counter = header ? context.headerCounter : context.footerCounter;
  ++counter;
  const std::string kind = header ? "header" : "footer";
  const std::string file = kind + std::to_string(counter) + ".xml";
  const std::u16string target(file.begin(), file.end());
  TXML* part = context.AddPart(header ? "w:hdr" : "w:ftr", u"word/" + target, OpenXmlContentType(kind), true);
  // The target is relative to the main part's folder, so the part added as "word/header1.xml" is
  // linked as "header1.xml". The id returned ties the reference below to that part.
  const std::string id = context.AddRelationship(context.MainPart, RelationshipUri("/" + kind), target, false);
  TXML* reference = sectPr->AddWChild(header ? "headerReference" : "footerReference");
  const std::string_view type = slot == hlEvenHeader || slot == hlEvenFooter ? "even"
                                : slot == hlHeader || slot == hlFooter       ? "default"
                                                                             : "first";
  reference->AddWAttribute("type", type);
  reference->AddAttribute("r:id", id);
  m_body.WriteDocxRange(FieldRange(doc, *container), part, part);
}
