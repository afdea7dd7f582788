/*
 * Writes a range of the document's paragraphs as WordprocessingML under a container node.
 * WriteDocxRange hands top-level tables to the table writer and other paragraphs to
 * WriteDocxParagraph, which walks the content unit by unit, keeping the character formatting in
 * m_state.runState. Runs are made only when something must go into them, with the formatting in
 * force then, so a change of formatting has to end the current run first. Fields, bookmarks and
 * notes stay in m_state.openRanges from start to end, also across paragraphs. A note's text goes
 * through WriteDocxRange again, with a state of its own.
 */
#include "formats/docx/DocxBodyWriter.h"

#include <algorithm>

#include "base/DocxNames.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxPictureWriter.h"
#include "formats/docx/DocxPropsWriter.h"
#include "formats/docx/DocxSectionWriter.h"
#include "formats/docx/DocxStylesWriter.h"
#include "formats/docx/DocxTableWriter.h"
#include "formats/docx/DocxWriteContext.h"

namespace {

// The tag of a property token is also its index in TCharProps, as the walk in WriteDocxParagraph
// relies on.
bool IsPropertyToken(const TContentToken& token) { return token.tag < ttSpecialChar; }

// Either one UTF-16 unit of text or one whole token.
struct TContentUnit {
  bool isToken = false;
  char16_t code = 0;
  TContentToken token;
};

// Flattens the content into a list that can be indexed, because the paragraph walk looks both
// behind its start and ahead of the current token.
std::vector<TContentUnit> ContentUnits(const TPar& par) {
  std::vector<TContentUnit> units;
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken) {
      units.push_back({true, PlainCode(item.token), item.token});
      continue;
    }
    // Offsets and sizes are in bytes, two to a text unit: an item at offset 10 of size 6 gives the
    // units at 10, 12 and 14.
    for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
      units.push_back({false, ReadTextUnit(content.Data(), offset), {}});
  }
  return units;
}

// Positions in a TTextRange count these units only; the other tokens stand between characters and
// take up no position.
bool CountsAsCharacter(const TContentUnit& unit) { return !unit.isToken || TokenCountsAsCharacter(unit.token.tag); }

// Once such a unit is met, the walk writes no more text of the paragraph, but range ends behind it
// still count.
bool EndsParagraphContent(const TContentUnit& unit) {
  return unit.isToken && (IsParagraphEndToken(unit.token) || (unit.token.tag == ttSpecialChar && unit.token.value >= 2 &&
                                                                                                  unit.token.value <= 5));
}

// The unit index of character n (units past the end give the count).
size_t UnitOfChar(const std::vector<TContentUnit>& units, int32_t n) {
  int32_t chars = 0;
  size_t i = 0;
  // Stops right behind the n-th counted unit, before any uncounted token that follows. With the
  // units "a", property, "b", n = 1 gives index 1, the property, and n = 0 gives 0.
  for (; i < units.size() && chars < n; ++i)
    if (CountsAsCharacter(units[i])) ++chars;
  return i;
}

// A negative style value falls back to style 0.
int32_t ParStyle(const TParFormat& format) { return std::max(GetParProp(format, ppStyle), 0); }

bool IsOpen(const std::vector<TField*>& ranges, const TField* field) {
  return std::find(ranges.begin(), ranges.end(), field) != ranges.end();
}

}  // namespace

TDocxBodyWriter::TDocxBodyWriter(TDocxWriteContext& context)
    : m_context(context),
      m_pictures(std::make_unique<TDocxPictureWriter>(context)),
      m_sections(std::make_unique<TDocxSectionWriter>(*this)),
      m_tables(std::make_unique<TDocxTableWriter>(*this)) {}

// Defaulted here, where the three writer classes are complete types, as unique_ptr needs to delete
// them.
TDocxBodyWriter::~TDocxBodyWriter() = default;

void TDocxBodyWriter::WriteDocxBody(TXML* documentRoot) {
  // A body already in the context is appended to; only a missing one is made.
  if (m_context.Body == nullptr) m_context.Body = documentRoot->AddWChild("body");
  const TTextRange& range = m_context.Write.range;
  WriteDocxRange(range, documentRoot, m_context.Body);
  TDoc& doc = m_context.Doc;
  // A clip that ends at the end of its last paragraph keeps that paragraph's mark apart.
  if (m_context.Write.activity.savingSelection && range.end.paragraph < doc.ParCount() &&
      range.end.character >= doc.Par(range.end.paragraph).CharCount())
    m_context.Body->AddWChild("p");
}

void TDocxBodyWriter::WriteDocxRange(const TTextRange& range, TXML* partRoot, TXML* container) {
  TDoc& doc = m_context.Doc;
  doc.UpdateSectionRanges();
  // A note or header written from inside a paragraph keeps that paragraph's state.
  TRunningState outer = std::exchange(m_state, TRunningState{});
  // The fresh state has no open ranges, so EndOpenRanges at the end of a note closes the note's
  // own fields and bookmarks and not those around its reference.
  m_state.range = range;
  m_state.partRoot = partRoot;

  const int32_t first = range.start.paragraph;
  // The range may end past the last paragraph; the loop must not.
  const int32_t last = std::min(range.end.paragraph, doc.ParCount() - 1);
  const bool mainText = doc.StoryOfPar(first) == TStory::Main;
  for (int32_t par = first; par <= last;) {
    // Only at depth 0 does a table paragraph start a table; deeper ones are written as paragraphs
    // here, or the same table would be started again. WriteDocxTable returns the index to go on
    // with, hence the loop without a step of its own.
    if (IsTablePar(doc, par) && m_state.tableDepth == 0) {
      par = m_tables->WriteDocxTable(par, container);
      continue;
    }
    // An end of -1 means the whole rest of the paragraph. For a range from paragraph 3, character
    // 5 to paragraph 5, character 2, paragraph 3 is written from 5 on, paragraph 4 whole, and
    // paragraph 5 up to character 2.
    WriteDocxParagraph(par, par == first ? range.start.character : 0, par == range.end.paragraph ? range.end.character : -1,
                       container);
    if (mainText) {
      ++m_context.Write.paragraphCounter;
      m_context.Write.StepSaveProgress();
    }
    ++par;
  }
  // The last section has no break paragraph to carry its properties, so they go straight into the
  // container, after the last paragraph. A selection, or a range that stops short of the section's
  // end, gets none.
  if (mainText && !m_context.Write.activity.savingSelection && last >= first) {
    TSection& section = doc.SectionOfPar(last);
    if (RangeReachesEnd(section, range)) m_sections->WriteDocxSection(section, container);
  }

  m_state = std::move(outer);
}

// Resolves each style once and keeps the result by index; an index out of range is treated as
// style 0. The styles must not change while this writer is in use.
const TDocxBodyWriter::TStyleFormats& TDocxBodyWriter::StyleFormats(int32_t style) {
  const TStyleList& styles = m_context.Doc.Styles();
  if (style < 0 || style >= styles.Count()) style = 0;
  const auto found = m_styleFormats.find(style);
  if (found != m_styleFormats.end()) return found->second;
  TStyleFormats& formats = m_styleFormats[style];
  // Without styles even index 0 would be out of range, so the defaults stand in.
  if (styles.Count() == 0) {
    GetDefaultCharProps(formats.chars);
    formats.format = DefaultParFormat();
  } else {
    EffectiveDocxStyleFormats(styles[style], formats.chars, formats.format);
  }
  return formats;
}

// Shares one "w:pPr" between the paragraph's format, its mark's formatting and a section break,
// since a paragraph may have only one.
TXML* TDocxBodyWriter::ParagraphPropsNode() {
  if (m_state.paragraphProps == nullptr) m_state.paragraphProps = m_state.paragraph->AddWChild("pPr");
  return m_state.paragraphProps;
}

// Writes only what differs from the paragraph's style. With dropCapFrame set,
// m_state.pendingDropCap must not be null, as the line height comes from it.
void TDocxBodyWriter::WriteParagraphProps(const TParFormat& own, bool dropCapFrame) {
  TParFormat format = own;
  if (dropCapFrame) {
    // The drop cap stands in a frame of its own lines; the paragraph's format follows it.
    format = DefaultParFormat();
    SetParProp(format, ppLineSpacing, m_state.pendingDropCap->dropCap.lineHeight);
    SetParProp(format, ppLineSpacingMode, 0);
    CopyParProp(format, ppLeftIndent, own);
    // The frame comes first, so it carries the page break; WriteDocxParagraph clears the break for
    // the text that follows.
    CopyParProp(format, ppPageBreakBefore, own);
    // Keeps the frame on the same page as the text it belongs to.
    SetParProp(format, ppKeepWithNext, 1);
    SetParProp(format, ppShading, static_cast<int32_t>(kColorAuto));
    CopyParProp(format, ppStyle, own);
  }
  const int32_t style = ParStyle(own);
  const TParFormat& styleFormat = StyleFormats(style).format;
  // A value equal to the style's is cleared: left indent 720 over a style with 720 is left out,
  // while 0 over 720 is written as 0. The style reference itself is exempt from the comparison.
  TParFormat written = format;
  for (int n = 0; n < kParPropCount; ++n)
    if (n != ppStyle && GetParProp(written, n) == GetParProp(styleFormat, n)) ClearParProp(written, n);
  // "w:ind" carries both indents or neither.
  if (!IsParPropUnset(written, ppFirstIndent) || !IsParPropUnset(written, ppLeftIndent)) {
    // If the style has first indent 360 and left indent 720, and the paragraph 360 and 0, only the
    // left one differs, yet both are written.
    CopyParProp(written, ppFirstIndent, format);
    CopyParProp(written, ppLeftIndent, format);
  }
  // Being in a table shows in the nesting of the elements, not in a paragraph property.
  ClearParProp(written, ppInTable);
  m_state.paragraphProps = WriteDocxParProps(m_context, written, m_state.paragraph, style);
}

// Writes the characters from firstChar up to endChar, or to the end for -1, as a new "w:p"; a drop
// cap makes it two. The properties come first, then range ends left over from the paragraph
// before, the content, and last the formatting of the mark.
void TDocxBodyWriter::WriteDocxParagraph(int32_t parIndex, int32_t firstChar, int32_t endChar, TXML* container) {
  TDoc& doc = m_context.Doc;
  TPar& par = doc.Par(parIndex);
  NormalizeParContent(par);
  m_state.paragraph = container->AddWChild("p");
  m_state.paragraphProps = nullptr;
  m_state.run = nullptr;
  m_state.parStyle = ParStyle(par.Format());
  const TStory story = doc.StoryOfPar(parIndex);
  m_state.inNoteStory = story == TStory::Footnotes || story == TStory::Endnotes;
  m_state.noteStory = story == TStory::Endnotes ? TNoteKind::Endnote : TNoteKind::Footnote;

  // A range that starts inside the paragraph gets no drop cap frame.
  m_state.pendingDropCap = firstChar == 0 ? DropCapOfPar(par) : nullptr;
  if (m_state.pendingDropCap != nullptr) {
    const TDropCapRecord& record = m_state.pendingDropCap->dropCap;
    // Set only around the WriteParagraphProps call, so that no later paragraph turns into a frame.
    m_context.dropCap = {record.type == 2 ? TDocxDropCapKind::Margin : TDocxDropCapKind::Drop, record.lines, record.distance};
  }
  WriteParagraphProps(par.Format(), m_state.pendingDropCap != nullptr);
  m_context.dropCap = {};

  // The walk starts at firstChar and misses the property tokens before it, so the formatting in
  // force there is fetched up front.
  ParCharAttrsAt(doc, parIndex, firstChar, m_state.runState);

  // These ranges ended behind the previous paragraph's mark, where no run could follow; they close
  // here, before any text of this one.
  std::vector<TField*> deferred = std::exchange(m_state.deferredEnds, {});
  for (TField* field : deferred) WriteDocxRangeMark(*field, false);

  const std::vector<TContentUnit> units = ContentUnits(par);
  size_t begin = UnitOfChar(units, firstChar);
  // Range starts right before the first character belong to it.
  while (begin > 0 && firstChar > 0 && units[begin - 1].isToken && units[begin - 1].token.tag == ttFieldStart) --begin;
  // Range ends right behind the last character belong to it too. With the units "a", field end and
  // endChar 1, UnitOfChar gives 1 and the loop moves on to 2, so the end is written.
  size_t end = endChar < 0 ? units.size() : UnitOfChar(units, endChar);
  while (end < units.size() && units[end].isToken && units[end].token.tag == ttFieldEnd) ++end;

  const bool lastOfRange = parIndex == m_state.range.end.paragraph;
  bool contentEnded = false;
  TSection* breakSection = nullptr;
  for (size_t i = begin; i < end; ++i) {
    const TContentUnit& unit = units[i];
    if (!unit.isToken) {
      // A field whose result is left out drops its text here, while its formatting and range marks
      // are still followed.
      if (contentEnded || m_state.resultLeftOut) continue;
      AppendText(unit.code);
      continue;
    }
    const TContentToken& token = unit.token;
    if (token.tag == ttFieldEnd) {
      TField* field = FieldHandles().Find(static_cast<THandle>(token.value));
      if (field == nullptr) continue;
      if (field == m_state.pendingDropCap) {
        // The rest of the paragraph follows the framed drop cap as a paragraph of its own.
        m_state.pendingDropCap = nullptr;
        m_state.paragraph = container->AddWChild("p");
        m_state.paragraphProps = nullptr;
        m_state.run = nullptr;
        TParFormat rest = par.Format();
        // The framed drop cap already has the page break; a second one would part the text from
        // it.
        SetParProp(rest, ppPageBreakBefore, 0);
        WriteParagraphProps(rest, false);
        continue;
      }
      // The range takes in the paragraph mark, so its end moves to the start of the next
      // paragraph. The last paragraph of the range has no next one and writes it at once.
      if (contentEnded && !lastOfRange) {
        if (IsOpen(m_state.openRanges, field)) m_state.deferredEnds.push_back(field);
        continue;
      }
      WriteDocxRangeMark(*field, false);
      continue;
    }
    if (contentEnded) continue;
    if (IsPropertyToken(token)) {
      // A run's properties are fixed when CurrentDocxRun makes it, so a real change needs a new
      // run; a repeated value lets the run go on.
      if (m_state.runState[token.tag] != token.value) EndRun();
      m_state.runState[token.tag] = token.value;
      continue;
    }
    switch (token.tag) {
      case ttSpecialChar:
        if (EndsParagraphContent(unit))
          contentEnded = true;
        else if (!m_state.resultLeftOut)
          WriteSpecialChar(token.value);
        break;
      case ttCellEnd:
      case ttRowEnd: contentEnded = true; break;
      case ttSectionBreak:
        breakSection = SectionHandles().Find(static_cast<THandle>(token.value));
        contentEnded = true;
        break;
      case ttShape:
        if (m_state.resultLeftOut) break;
        if (TShape* shape = ShapeHandles().Find(static_cast<THandle>(token.value)))
          m_pictures->WriteDocxShape(*shape, m_state.partRoot, CurrentDocxRun());
        break;
      case ttFieldStart: {
        TField* field = FieldHandles().Find(static_cast<THandle>(token.value));
        if (field == nullptr) break;
        // WriteDocxNote makes the reference run as soon as the range starts, so the properties
        // behind the start token are taken in beforehand and i moves past them.
        if (field->Kind() == TFieldKind::NoteReference) {
          // The reference mark's own formatting goes with the reference run.
          for (; i + 1 < end && units[i + 1].isToken && IsPropertyToken(units[i + 1].token); ++i)
            m_state.runState[units[i + 1].token.tag] = units[i + 1].token.value;
          EndRun();
        }
        WriteDocxRangeMark(*field, true);
        break;
      }
      default: break;
    }
  }
  // Ranges that go on beyond the written part are closed here, so that each field begin and
  // bookmark start gets its end.
  if (lastOfRange) EndOpenRanges();
  WriteParagraphMarkProps(par);
  // The break's section properties come last in "w:pPr".
  if (breakSection != nullptr) m_sections->WriteDocxSection(*breakSection, ParagraphPropsNode());
  m_state.run = nullptr;
  m_state.pendingDropCap = nullptr;
}

// After the walk the run state holds the formatting at the paragraph's end, which is what its mark
// has. Character styles are not written for the mark.
void TDocxBodyWriter::WriteParagraphMarkProps(const TPar& par) {
  const TCharProps styleChars = StyleFormats(ParStyle(par.Format())).chars;
  TCharProps mark = m_state.runState;
  for (int n = 0; n < kCharPropCount; ++n)
    if (mark[n] == styleChars[n]) mark[n] = kUnsetProp;
  mark[cpCharStyle] = kUnsetProp;
  // Returns before ParagraphPropsNode could make a node with nothing to put in it.
  if (std::all_of(mark.begin(), mark.end(), [](int32_t value) { return value == kUnsetProp; })) return;
  WriteDocxRunProps(m_context, mark, ParagraphPropsNode());
}

// Ends the innermost range first. The loop comes to its end because WriteDocxRangeMark removes
// each range it closes.
void TDocxBodyWriter::EndOpenRanges() {
  while (!m_state.openRanges.empty()) WriteDocxRangeMark(*m_state.openRanges.back(), false);
}

// Returns the open run or makes one with the current formatting, leaving out what the paragraph
// style already gives. Callers must change the run state and the style flags only with no run
// open.
TXML* TDocxBodyWriter::CurrentDocxRun() {
  if (m_state.run != nullptr) return m_state.run;
  m_state.run = m_state.paragraph->AddWChild("r");
  TDoc& doc = m_context.Doc;
  TCharProps base = StyleFormats(m_state.parStyle).chars;
  TCharProps props = m_state.runState;
  int32_t noteStyle = -1;
  if (m_state.footnoteStyleActive) noteStyle = m_context.footnoteReferenceStyle;
  if (m_state.endnoteStyleActive) noteStyle = m_context.endnoteReferenceStyle;
  if (noteStyle >= 0 && noteStyle < doc.Styles().Count()) {
    TCharProps noteProps = AllUnsetCharProps();
    // Starting from unset values shows what the reference style itself sets. If the paragraph
    // style has size 20 and the reference style 16, a run of size 16 compares with 16 and its size
    // is left out.
    ResolveStyleFormats(doc.Styles()[noteStyle], &noteProps, nullptr, TResolveFlags::StartUnset);
    for (int n = 0; n < kCharPropCount; ++n)
      if (noteProps[n] != kUnsetProp) base[n] = noteProps[n];
  }
  for (int n = 0; n < kCharPropCount; ++n)
    if (props[n] == base[n]) props[n] = kUnsetProp;
  if (props[cpCharStyle] == kNoCharStyle) props[cpCharStyle] = kUnsetProp;
  // Set after the comparison, so the reference style is named in every such run and replaces the
  // run's own character style.
  if (noteStyle >= 0) props[cpCharStyle] = noteStyle;
  if (m_state.inFieldCode) props[cpFont] = kUnsetProp;
  WriteDocxRunProps(m_context, props, m_state.run);
  return m_state.run;
}

TXML* TDocxBodyWriter::CurrentDocxText() {
  TXML* run = CurrentDocxRun();
  const auto& children = run->Children();
  // Text joins the last "w:t" only if nothing came after it: "a", tab, "b" gives "w:t", "w:tab",
  // "w:t" in that order.
  if (!children.empty() && children.back()->tag == "w:t") return children.back();
  return run->AddWChild("t");
}

void TDocxBodyWriter::AppendText(char16_t c) { CurrentDocxText()->text.push_back(c); }

void TDocxBodyWriter::WriteSpecialChar(int32_t value) {
  switch (value) {
    case scColumnBreak: CurrentDocxRun()->AddWChild("br")->AddWAttribute("type", "column"); break;
    case scLineBreak: CurrentDocxRun()->AddWChild("br")->AddWAttribute("type", "textWrapping"); break;
    case scPageBreak: CurrentDocxRun()->AddWChild("br")->AddWAttribute("type", "page"); break;
    case scTab: CurrentDocxRun()->AddWChild("tab"); break;
    case scNonBreakingSpace: AppendText(u'\u00A0'); break;
    case scNonBreakingHyphen: CurrentDocxRun()->AddWChild("noBreakHyphen"); break;
    case scOptionalHyphen: CurrentDocxRun()->AddWChild("softHyphen"); break;
    case scNoteNumber: {
      // In the text a note's reference element is its mark; a mark that no note holds (one in a
      // header or footer) is kept as a mark all the same.
      const bool inReference = std::any_of(m_state.openRanges.begin(), m_state.openRanges.end(),
                                           [](const TField* field) { return field->Kind() == TFieldKind::NoteReference; });
      if (inReference) break;
      const bool endnote = m_state.inNoteStory && m_state.noteStory == TNoteKind::Endnote;
      CurrentDocxRun()->AddWChild(endnote ? "endnoteRef" : "footnoteRef");
      break;
    }
    default: break;
  }
}

// Gives the field character a run to itself. The node stays valid after EndRun, so form field data
// can still be added to it.
TXML* TDocxBodyWriter::WriteFieldCharRun(const char* type) {
  EndRun();
  TXML* fieldChar = CurrentDocxRun()->AddWChild("fldChar");
  fieldChar->AddWAttribute("fldCharType", type);
  EndRun();
  return fieldChar;
}

void TDocxBodyWriter::WriteFormFieldData(TXML* fieldChar, const TFormFieldRecord& record) {
  TXML* data = fieldChar->AddWChild("ffData");
  data->AddWChild("name")->AddWAttributeW("val", record.name);
  // Without a "w:val" the element means true.
  data->AddWChild("enabled");
  switch (record.type) {
    case TFormFieldType::CheckBox: {
      TXML* box = data->AddWChild("checkBox");
      if (record.autoSize) {
        box->AddWChild("sizeAuto");
      } else {
        box->AddWChild("size")->AddWAttributeInt("val", record.size);
      }
      box->AddWChild("default")->AddWAttributeInt("val", record.defaultChecked ? 1 : 0);
      box->AddWChild("checked")->AddWAttributeInt("val", record.checked ? 1 : 0);
      break;
    }
    case TFormFieldType::DropDown: data->AddWChild("ddList"); break;
    case TFormFieldType::Text: {
      TXML* input = data->AddWChild("textInput");
      if (!record.defaultText.empty()) input->AddWChild("default")->AddWAttributeW("val", record.defaultText);
      break;
    }
  }
}

// The id is the object's index in the document's list, so a bookmark's start and end agree: the
// third object gets 2. The map is filled on first use; an object not in the list gives -1.
int32_t TDocxBodyWriter::RangeObjectId(const TField& field) {
  if (m_rangeObjectIds.empty()) {
    const std::vector<TField*>& list = m_context.Doc.RangeObjects();
    for (size_t i = 0; i < list.size(); ++i) m_rangeObjectIds.emplace(list[i], static_cast<int32_t>(i));
  }
  const auto it = m_rangeObjectIds.find(&field);
  return it == m_rangeObjectIds.end() ? -1 : it->second;
}

void TDocxBodyWriter::WriteDocxRangeMark(TField& field, bool start) {
  if (!start) {
    const auto it = std::find(m_state.openRanges.begin(), m_state.openRanges.end(), &field);
    // An end whose start was not written, as when the range begins inside a field, leaves no
    // trace.
    if (it == m_state.openRanges.end()) return;
    m_state.openRanges.erase(it);
    switch (field.Kind()) {
      case TFieldKind::Field:
        // Only the field that began the omission ends it; a field nested in it does not.
        if (&field == m_state.resultLeftOut) m_state.resultLeftOut = nullptr;
        WriteFieldCharRun("end");
        break;
      case TFieldKind::Bookmark:
        // A hidden bookmark is tracked like the others but writes neither its start nor its end.
        if ((field.flags & ffHidden) == 0) {
          EndRun();
          m_state.paragraph->AddWChild("bookmarkEnd")->AddWAttributeInt("id", RangeObjectId(field));
        }
        break;
      case TFieldKind::NoteReference:
      case TFieldKind::NoteNumberMark:
        EndRun();
        m_state.footnoteStyleActive = m_state.endnoteStyleActive = false;
        break;
      default: break;
    }
    return;
  }
  switch (field.Kind()) {
    case TFieldKind::Field: {
      // Must be set before the first run is made, as CurrentDocxRun leaves the font out of field
      // code runs.
      m_state.inFieldCode = true;
      TXML* begin = WriteFieldCharRun("begin");
      if (field.formField) WriteFormFieldData(begin, *field.formField);
      TXML* instruction = CurrentDocxRun()->AddWChild("instrText");
      instruction->text = u" " + field.text + u" ";
      EndRun();
      // A check box shows its state from the form field data, so its result is dropped until its
      // end mark and no "separate" is written. Index entries and fields inside a dropped result
      // get none either.
      if (field.formField && field.formField->type == TFormFieldType::CheckBox && !m_state.resultLeftOut) {
        m_state.resultLeftOut = &field;
      } else if (!field.IsIndexEntry() && !m_state.resultLeftOut) {
        WriteFieldCharRun("separate");
      }
      m_state.inFieldCode = false;
      break;
    }
    case TFieldKind::Bookmark:
      if ((field.flags & ffHidden) == 0) {
        EndRun();
        TXML* mark = m_state.paragraph->AddWChild("bookmarkStart");
        mark->AddWAttributeInt("id", RangeObjectId(field));
        mark->AddWAttributeW("name", field.text);
      }
      break;
    case TFieldKind::NoteReference: WriteDocxNote(field); break;
    case TFieldKind::NoteNumberMark:
      EndRun();
      (m_state.noteStory == TNoteKind::Endnote ? m_state.endnoteStyleActive : m_state.footnoteStyleActive) = true;
      break;
    case TFieldKind::ShapeAnchor:
      // An anchor is a point: the shape is written at once and the range never opened, so its end
      // mark is ignored.
      if (TShape* shape = ShapeHandles().Find(field.AnchoredShape())) {
        EndRun();
        m_pictures->WriteDocxShape(*shape, m_state.partRoot, CurrentDocxRun());
        EndRun();
      }
      return;
    default: return;
  }
  // Added only now, after WriteDocxNote has put the outer state back. From here on
  // WriteSpecialChar finds the note reference open and leaves out its number mark.
  m_state.openRanges.push_back(&field);
}

void TDocxBodyWriter::WriteDocxNote(TField& reference) {
  TField* noteText = reference.partner;
  const TNoteKind kind = noteText != nullptr ? noteText->noteKind : reference.noteKind;
  const bool endnote = kind == TNoteKind::Endnote;
  TXML* part = MakeDocxNotesPart(kind);
  // The separator notes take ids 0 and 1, so both counters must start at 1 or higher.
  const int32_t id = endnote ? ++m_context.endnoteId : ++m_context.footnoteId;
  TXML* note = part->AddWChild(endnote ? "endnote" : "footnote");
  note->AddWAttributeInt("id", id);
  // Swaps m_state for the length of the note and restores it, so the reference run below lands in
  // the paragraph that holds the reference.
  if (noteText != nullptr) WriteDocxRange(FieldRange(m_context.Doc, *noteText), part, note);
  EndRun();
  (endnote ? m_state.endnoteStyleActive : m_state.footnoteStyleActive) = true;
  TXML* mark = CurrentDocxRun()->AddWChild(endnote ? "endnoteReference" : "footnoteReference");
  // The mark's own text follows as ordinary content and keeps the reference style, since the style
  // flag stays set until the range ends.
  if ((reference.flags & ffAutoNumber) == 0) mark->AddWAttributeInt("customMarkFollows", 1);
  mark->AddWAttributeInt("id", id);
  EndRun();
}

TXML* TDocxBodyWriter::MakeDocxNotesPart(TNoteKind kind) {
  const bool endnote = kind == TNoteKind::Endnote;
  // A reference to the context's pointer, so the part made below is found by the next note, and
  // the relationship and separators are written once.
  TXML*& part = endnote ? m_context.EndnotesPart : m_context.FootnotesPart;
  if (part != nullptr) return part;
  const std::string_view name = endnote ? "endnotes" : "footnotes";
  part = m_context.AddPart(endnote ? "w:endnotes" : "w:footnotes", endnote ? u"word/endnotes.xml" : u"word/footnotes.xml",
                           OpenXmlContentType(name), true);
  m_context.AddRelationship(m_context.MainPart, RelationshipUri("/" + std::string(name)),
                            endnote ? u"endnotes.xml" : u"footnotes.xml", false);
  // Bit 1 stands for the footnotes' separator line, bit 2 for the endnotes'.
  const bool lineOn = (m_context.Doc.noteSeparators & (endnote ? 2 : 1)) != 0;
  // Each name serves as the note's type and as the element that draws the line; its index is the
  // note's id.
  const char* const types[2] = {"separator", "continuationSeparator"};
  for (int id = 0; id < 2; ++id) {
    TXML* note = part->AddWChild(endnote ? "endnote" : "footnote");
    note->AddWAttribute("type", types[id]);
    note->AddWAttributeInt("id", id);
    TXML* paragraph = note->AddWChild("p");
    TXML* spacing = paragraph->AddWChild("pPr")->AddWChild("spacing");
    spacing->AddWAttributeInt("after", 0);
    // With the "auto" rule the value counts 240ths of a line, so this is single spacing.
    spacing->AddWAttributeInt("line", 240);
    spacing->AddWAttribute("lineRule", "auto");
    // With the line off the separator note stays, with an empty paragraph, and no line shows.
    if (lineOn) paragraph->AddWChild("r")->AddWChild(types[id]);
  }
  return part;
}
