/*
 * Turns a "w:sectPr" node into settings of the last section in the body state. ReadDocxSection
 * walks the child elements and hands the larger ones to helpers, several of which replace unusable
 * values with defaults. A header or footer reference opens its own part; the paragraphs go to the
 * shared story of headers and footers, while the section keeps a pointer to the field that
 * encloses them. Two results reach beyond a single child: the text width is worked out after the
 * loop, and the break kind goes to the section before.
 */
#include "formats/docx/DocxSectionReader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/ContentToken.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "formats/docx/DocxBodyReader.h"
#include "formats/docx/DocxKeywords.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxReadContext.h"
#include "formats/docx/DocxSettings.h"

namespace {

// The section can hold this many columns of unequal width.
constexpr size_t kMaxSectionColumns = 45;
constexpr int32_t kMaxLineNumberDistance = 31680;

// Any type other than even or first, an unknown one included, lands in the default slot.
int HeaderSlot(TDocxValue type, bool footer) {
  if (type == dvEven) return footer ? hlEvenFooter : hlEvenHeader;
  if (type == dvFirst) return footer ? hlFirstFooter : hlFirstHeader;
  return footer ? hlFooter : hlHeader;
}

// References met while a note, header or footer is being read are ignored, so a header cannot pull
// in further headers. A second reference of the same type in one section takes over the slot.
void ReadHeaderFooter(TDocxReadContext& context, TSection& section, const TXML* reference, bool footer) {
  if (context.InNote || context.InHeaderFooter || context.Body.storyList != nullptr) return;
  std::u16string type;
  std::u16string id;
  if (!reference->GetAttributeW("w:type", type) || !reference->GetAttributeW("r:id", id)) return;
  const TDocxPart part = OpenPartById(context, id, TDocxSpace::Keep);
  // The field is made before its text because the story reader and the closing token both need its
  // handle. If the story turns out empty, the unique_ptr frees the field, which has not been added
  // to the document yet.
  std::unique_ptr<TField> container = CreateFieldOfKind(TFieldKind::HeaderFooter);
  std::vector<std::unique_ptr<TPar>> list =
      ReadDocxStory(context, part.root, part, TDocxStoryKind::HeaderFooter, static_cast<int32_t>(container->Handle()));
  if (list.size() == 1 && list.front()->CharCount() == 0) return;  // an empty or missing part: no header
  list.back()->AppendToken(ttFieldEnd, static_cast<int32_t>(container->Handle()));
  TField* field = container.release();
  context.Doc.AddRangeObject(field);
  section.headers[static_cast<size_t>(HeaderSlot(DocxValue(type), footer))] = field;
  auto& story = context.Load.StoryPars[static_cast<size_t>(TStoryList::HeadersFooters)];
  for (std::unique_ptr<TPar>& par : list) story.push_back(std::move(par));
}

// An on/off attribute other than "w:val".
bool IsOnText(std::string_view value) { return value.empty() || value == "1" || value == "true" || value == "on"; }

// With equal widths the "w:num" count stands and the "w:col" children are ignored. Otherwise the
// usable children decide: "w:num" of 3 with two columns of nonzero width gives 2, and with none
// gives 1. A missing "w:equalWidth" leaves the section's present setting in force.
void ReadColumns(const TXML* cols, TSectionFormat& format) {
  std::string value;
  if (cols->GetAttribute("w:equalWidth", value)) format.equalWidth = IsOnText(value) ? 1 : 0;
  format.columnCount = std::max(1, DocxIntAttribute(cols, "w:num", 1));
  if (cols->GetAttribute("w:sep", value)) format.lineBetween = IsOnText(value) ? 1 : 0;
  format.columnGap = DocxIntAttribute(cols, "w:space", 720);
  if (format.equalWidth != 0) return;
  format.columns.clear();
  for (const TXML* col : cols->Children()) {
    if (col->tag != "w:col" || format.columns.size() >= kMaxSectionColumns) continue;
    const int32_t width = DocxIntAttribute(col, "w:w", 0);
    if (width == 0) continue;
    format.columns.push_back({.width = width, .spaceAfter = DocxIntAttribute(col, "w:space", 720)});
  }
  format.columnCount = std::max<int32_t>(1, static_cast<int32_t>(format.columns.size()));
}

// The numbers are indexes into the writer's kPageNumberFormats, so the two must change together;
// an unknown name becomes 0, decimal.
uint8_t PageNumberFormat(std::string_view value) {
  switch (DocxValue(value)) {
    case dvLowerLetter: return 1;
    case dvUpperLetter: return 2;
    case dvLowerRoman: return 3;
    case dvUpperRoman: return 4;
    default: return 0;
  }
}

// Values out of range fall back instead of being clamped: a countBy of 101 becomes 0, which the
// writer takes as no line numbering. The start is widened to 64 bits before 1 is added, so the
// largest file value cannot overflow. A file start of 4 is stored as 5, while 32767 would give
// 32768 and falls back to 1.
void ReadLineNumbering(const TXML* node, TLineNumbering& numbering) {
  const int32_t countBy = DocxIntAttribute(node, "w:countBy", 0);
  numbering.countBy = countBy >= 0 && countBy <= 100 ? countBy : 0;
  const int32_t distance = DocxIntAttribute(node, "w:distance", 0);
  numbering.distance = distance >= 0 && distance <= kMaxLineNumberDistance ? distance : 0;
  const std::string restart = DocxAttribute(node, "w:restart");
  numbering.restart = restart == "newSection" ? 1 : DocxValue(restart) == dvContinuous ? 2 : 0;
  // Stored one above the file's value; 0 counts from 1.
  const int64_t start = static_cast<int64_t>(DocxIntAttribute(node, "w:start", 0)) + 1;
  numbering.start = start >= 1 && start <= 32767 ? static_cast<int32_t>(start) : 1;
}

TSectionBreak BreakKind(std::string_view value) {
  switch (DocxValue(value)) {
    case dvContinuous: return TSectionBreak::Continuous;
    case dvEvenPage: return TSectionBreak::EvenPage;
    case dvOddPage: return TSectionBreak::OddPage;
    default: return TSectionBreak::NewPage;
  }
}

}  // namespace

void ReadDocxSection(TDocxReadContext& context, const TXML* sectPr) {
  std::vector<TSection*>& sections = context.Body.sections;
  if (sections.empty()) return;
  TSection& section = *sections.back();
  // The document-wide note options go in first, so that the section's own note nodes are read on
  // top of them.
  section.footnotes = context.FootnoteOptions;
  section.endnotes = context.EndnoteOptions;
  TPageSettings& page = section.pageSettings;
  for (const TXML* child : sectPr->Children()) {
    switch (DocxElement(child->tag)) {
      // These defaults fill in attributes missing from a node that is present; without the node
      // the section keeps the values it has.
      case dePgSz:
        page.pageWidth = DocxIntAttribute(child, "w:w", 12240);
        page.pageHeight = DocxIntAttribute(child, "w:h", 15840);
        page.orientation = DocxAttribute(child, "w:orient") == "landscape" ? 1 : 0;
        break;
      case dePgMar:
        // Top and bottom lose their sign, so -1440 is stored as 1440; left and right keep theirs.
        page.marginTop = std::abs(DocxIntAttribute(child, "w:top", 1440));
        page.marginBottom = std::abs(DocxIntAttribute(child, "w:bottom", 1440));
        page.marginLeft = DocxIntAttribute(child, "w:left", 1440);
        page.marginRight = DocxIntAttribute(child, "w:right", 1440);
        page.headerDistance = DocxIntAttribute(child, "w:header", 720);
        page.footerDistance = DocxIntAttribute(child, "w:footer", 720);
        break;
      case deCols: ReadColumns(child, section.format); break;
      case dePgNumType:
        section.pageNumberStart = DocxIntAttribute(child, "w:start", -1);
        section.pageNumberFormat = PageNumberFormat(DocxAttribute(child, "w:fmt"));
        break;
      case deLnNumType: ReadLineNumbering(child, section.lineNumbering); break;
      case deTitlePg: page.differentFirstPage = DocxOnOff(child) ? 1 : 0; break;
      case deNoEndnote: page.endnotesNotHere = DocxOnOff(child) ? 1 : 0; break;
      case deFootnotePr: ReadDocxNoteOptions(child, section.footnotes); break;
      case deEndnotePr: ReadDocxNoteOptions(child, section.endnotes); break;
      case deHeaderReference: ReadHeaderFooter(context, section, child, false); break;
      case deFooterReference: ReadHeaderFooter(context, section, child, true); break;
      // The first section has none before it to hold the value, so its "w:type" is dropped.
      case deType:
        // The kind of break that starts this section is kept by the section before it.
        if (sections.size() >= 2) sections[sections.size() - 2]->format.breakType = BreakKind(DocxAttribute(child, "w:val"));
        break;
      default: break;
    }
  }
  // Has to follow the loop, since the size and the margins may come in either order. A width of
  // 12240 with margins of 1440 on both sides gives 9360.
  page.textWidth = page.pageWidth - page.marginLeft - page.marginRight;
  section.completeFormat = true;
}
