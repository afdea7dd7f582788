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

bool IsPropertyToken(const TContentToken& token) { return token.tag < ttSpecialChar; }

struct TContentUnit {
  bool isToken = false;
  char16_t code = 0;
  TContentToken token;
};

std::vector<TContentUnit> ContentUnits(const TPar& par) {
  std::vector<TContentUnit> units;
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken) {
      units.push_back({true, PlainCode(item.token), item.token});
      continue;
    }
    for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
      units.push_back({false, ReadTextUnit(content.Data(), offset), {}});
  }
  return units;
}

bool CountsAsCharacter(const TContentUnit& unit) { return !unit.isToken || TokenCountsAsCharacter(unit.token.tag); }

bool EndsParagraphContent(const TContentUnit& unit) {
  return unit.isToken && (IsParagraphEndToken(unit.token) || (unit.token.tag == ttSpecialChar && unit.token.value >= 2 &&
                                                                                                  unit.token.value <= 5));
}

// The unit index of character n (units past the end give the count).
size_t UnitOfChar(const std::vector<TContentUnit>& units, int32_t n) {
  int32_t chars = 0;
  size_t i = 0;
  for (; i < units.size() && chars < n; ++i)
    if (CountsAsCharacter(units[i])) ++chars;
  return i;
}

// The effective formats of the style (of the first style for an index out of the list).
void StyleFormats(const TDoc& doc, int32_t style, TCharProps& chars, TParFormat& format) {
  if (doc.Styles().Count() == 0) {
    GetDefaultCharProps(chars);
    format = DefaultParFormat();
    return;
  }
  if (style < 0 || style >= doc.Styles().Count()) style = 0;
  EffectiveDocxStyleFormats(doc.Styles()[style], chars, format);
}

TCharProps StyleCharProps(const TDoc& doc, int32_t style) {
  TCharProps chars;
  TParFormat format;
  StyleFormats(doc, style, chars, format);
  return chars;
}

TParFormat StyleParFormat(const TDoc& doc, int32_t style) {
  TCharProps chars;
  TParFormat format;
  StyleFormats(doc, style, chars, format);
  return format;
}

int32_t ParStyle(const TParFormat& format) { return std::max(GetParProp(format, ppStyle), 0); }

}  // namespace

TDocxBodyWriter::TDocxBodyWriter(TDocxWriteContext& context)
    : m_context(context),
      m_pictures(std::make_unique<TDocxPictureWriter>(context)),
      m_sections(std::make_unique<TDocxSectionWriter>(*this)),
      m_tables(std::make_unique<TDocxTableWriter>(*this)) {}

TDocxBodyWriter::~TDocxBodyWriter() = default;

void TDocxBodyWriter::WriteDocxBody(TXML* documentRoot) {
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
  const TTextRange outerRange = std::exchange(m_range, range);
  TXML* const outerPart = std::exchange(m_partRoot, partRoot);
  TXML* const outerContainer = std::exchange(m_container, container);
  TXML* const outerParagraph = std::exchange(m_paragraph, nullptr);
  TXML* const outerProps = std::exchange(m_paragraphProps, nullptr);
  TXML* const outerRun = std::exchange(m_run, nullptr);
  const TCharProps outerState = m_runState;
  std::vector<TField*> outerOpen = std::exchange(m_openRanges, {});
  std::vector<TField*> outerDeferred = std::exchange(m_deferredEnds, {});
  const int32_t outerDepth = std::exchange(m_tableDepth, 0);
  const bool outerFootnoteStyle = std::exchange(m_footnoteStyleActive, false);
  const bool outerEndnoteStyle = std::exchange(m_endnoteStyleActive, false);

  const int32_t first = range.start.paragraph;
  const int32_t last = std::min(range.end.paragraph, doc.ParCount() - 1);
  const bool mainText = doc.StoryOfPar(first) == TStory::Main;
  for (int32_t par = first; par <= last;) {
    if (IsTablePar(doc, par) && m_tableDepth == 0) {
      par = m_tables->WriteDocxTable(par, container);
      continue;
    }
    WriteDocxParagraph(par, par == first ? range.start.character : 0, par == range.end.paragraph ? range.end.character : -1,
                       container);
    if (mainText) {
      ++m_context.Write.paragraphCounter;
      m_context.Write.StepSaveProgress();
    }
    ++par;
  }
  if (mainText && !m_context.Write.activity.savingSelection && last >= first) {
    TSection& section = doc.SectionOfPar(last);
    if (RangeReachesEnd(section, range)) m_sections->WriteDocxSection(section, container);
  }

  m_footnoteStyleActive = outerFootnoteStyle;
  m_endnoteStyleActive = outerEndnoteStyle;
  m_tableDepth = outerDepth;
  m_deferredEnds = std::move(outerDeferred);
  m_openRanges = std::move(outerOpen);
  m_runState = outerState;
  m_run = outerRun;
  m_paragraphProps = outerProps;
  m_paragraph = outerParagraph;
  m_container = outerContainer;
  m_partRoot = outerPart;
  m_range = outerRange;
}

TField* TDocxBodyWriter::DropCapOf(int32_t par) const {
  for (TField* field : m_context.Doc.RangeObjects())
    if (field->Kind() == TFieldKind::DropCap && field->range.start.paragraph == par) return field;
  return nullptr;
}

TXML* TDocxBodyWriter::ParagraphPropsNode() {
  if (m_paragraphProps == nullptr) m_paragraphProps = m_paragraph->AddWChild("pPr");
  return m_paragraphProps;
}

void TDocxBodyWriter::WriteParagraphProps(const TParFormat& own, bool dropCapFrame) {
  TParFormat format = own;
  if (dropCapFrame) {
    // The drop cap stands in a frame of its own lines; the paragraph's format follows it.
    format = DefaultParFormat();
    SetParProp(format, ppLineSpacing, m_pendingDropCap->dropCap.lineHeight);
    SetParProp(format, ppLineSpacingMode, 0);
    CopyParProp(format, ppLeftIndent, own);
    CopyParProp(format, ppPageBreakBefore, own);
    SetParProp(format, ppKeepWithNext, 1);
    SetParProp(format, ppShading, static_cast<int32_t>(kColorAuto));
    CopyParProp(format, ppStyle, own);
  }
  const int32_t style = ParStyle(own);
  const TParFormat styleFormat = StyleParFormat(m_context.Doc, style);
  TParFormat written = format;
  for (int n = 0; n < kParPropCount; ++n)
    if (n != ppStyle && GetParProp(written, n) == GetParProp(styleFormat, n)) ClearParProp(written, n);
  // "w:ind" carries both indents or neither.
  if (!IsParPropUnset(written, ppFirstIndent) || !IsParPropUnset(written, ppLeftIndent)) {
    CopyParProp(written, ppFirstIndent, format);
    CopyParProp(written, ppLeftIndent, format);
  }
  ClearParProp(written, ppInTable);
  m_paragraphProps = WriteDocxParProps(m_context, written, m_paragraph, style);
}

void TDocxBodyWriter::WriteDocxParagraph(int32_t parIndex, int32_t firstChar, int32_t endChar, TXML* container) {
  TDoc& doc = m_context.Doc;
  TPar& par = doc.Par(parIndex);
  NormalizeParContent(par);
  m_paragraph = container->AddWChild("p");
  m_paragraphProps = nullptr;
  m_run = nullptr;
  m_parStyle = ParStyle(par.Format());
  const TStory story = doc.StoryOfPar(parIndex);
  m_inNoteStory = story == TStory::Footnotes || story == TStory::Endnotes;
  m_noteStory = story == TStory::Endnotes ? TNoteKind::Endnote : TNoteKind::Footnote;

  m_pendingDropCap = firstChar == 0 && par.HasFlag(pfDropCap) ? DropCapOf(parIndex) : nullptr;
  if (m_pendingDropCap != nullptr) {
    const TDropCapRecord& record = m_pendingDropCap->dropCap;
    m_context.dropCap = {record.type == 2 ? TDocxDropCapKind::Margin : TDocxDropCapKind::Drop, record.lines, record.distance};
  }
  WriteParagraphProps(par.Format(), m_pendingDropCap != nullptr);
  m_context.dropCap = {};

  ParCharAttrsAt(doc, parIndex, firstChar, m_runState);

  std::vector<TField*> deferred = std::exchange(m_deferredEnds, {});
  for (TField* field : deferred) WriteDocxRangeMark(*field, false, parIndex);

  const std::vector<TContentUnit> units = ContentUnits(par);
  size_t begin = UnitOfChar(units, firstChar);
  // Range starts right before the first character belong to it.
  while (begin > 0 && firstChar > 0 && units[begin - 1].isToken && units[begin - 1].token.tag == ttFieldStart) --begin;
  size_t end = endChar < 0 ? units.size() : UnitOfChar(units, endChar);
  while (end < units.size() && units[end].isToken && units[end].token.tag == ttFieldEnd) ++end;

  const bool lastOfRange = parIndex == m_range.end.paragraph;
  bool contentEnded = false;
  TSection* breakSection = nullptr;
  for (size_t i = begin; i < end; ++i) {
    const TContentUnit& unit = units[i];
    if (!unit.isToken) {
      if (contentEnded) continue;
      AppendText(unit.code);
      continue;
    }
    const TContentToken& token = unit.token;
    if (token.tag == ttFieldEnd) {
      TField* field = FieldHandles().Find(static_cast<THandle>(token.value));
      if (field == nullptr) continue;
      if (field == m_pendingDropCap) {
        // The rest of the paragraph follows the framed drop cap as a paragraph of its own.
        m_pendingDropCap = nullptr;
        m_paragraph = container->AddWChild("p");
        m_paragraphProps = nullptr;
        m_run = nullptr;
        TParFormat rest = par.Format();
        SetParProp(rest, ppPageBreakBefore, 0);
        WriteParagraphProps(rest, false);
        continue;
      }
      if (contentEnded && !lastOfRange) {
        if (std::find(m_openRanges.begin(), m_openRanges.end(), field) != m_openRanges.end()) m_deferredEnds.push_back(field);
        continue;
      }
      WriteDocxRangeMark(*field, false, parIndex);
      continue;
    }
    if (contentEnded) continue;
    if (IsPropertyToken(token)) {
      if (m_runState[token.tag] != token.value) EndRun();
      m_runState[token.tag] = token.value;
      continue;
    }
    switch (token.tag) {
      case ttSpecialChar:
        if (EndsParagraphContent(unit))
          contentEnded = true;
        else
          WriteSpecialChar(token.value, parIndex);
        break;
      case ttCellEnd:
      case ttRowEnd: contentEnded = true; break;
      case ttSectionBreak:
        breakSection = SectionHandles().Find(static_cast<THandle>(token.value));
        contentEnded = true;
        break;
      case ttShape:
        if (TShape* shape = ShapeHandles().Find(static_cast<THandle>(token.value)))
          m_pictures->WriteDocxShape(*shape, m_partRoot, CurrentDocxRun());
        break;
      case ttFieldStart: {
        TField* field = FieldHandles().Find(static_cast<THandle>(token.value));
        if (field == nullptr) break;
        if (field->Kind() == TFieldKind::NoteReference) {
          // The reference mark's own formatting goes with the reference run.
          for (; i + 1 < end && units[i + 1].isToken && IsPropertyToken(units[i + 1].token); ++i)
            m_runState[units[i + 1].token.tag] = units[i + 1].token.value;
          EndRun();
        }
        WriteDocxRangeMark(*field, true, parIndex);
        break;
      }
      default: break;
    }
  }
  if (lastOfRange) EndOpenRanges();
  WriteParagraphMarkProps(par);
  // The break's section properties come last in "w:pPr".
  if (breakSection != nullptr) m_sections->WriteDocxSection(*breakSection, ParagraphPropsNode());
  m_run = nullptr;
  m_pendingDropCap = nullptr;
}

void TDocxBodyWriter::WriteParagraphMarkProps(const TPar& par) {
  const TCharProps styleChars = StyleCharProps(m_context.Doc, ParStyle(par.Format()));
  TCharProps mark = m_runState;
  for (int n = 0; n < kCharPropCount; ++n)
    if (mark[n] == styleChars[n]) mark[n] = kUnsetProp;
  mark[cpCharStyle] = kUnsetProp;
  if (std::all_of(mark.begin(), mark.end(), [](int32_t value) { return value == kUnsetProp; })) return;
  WriteDocxRunProps(m_context, mark, ParagraphPropsNode());
}

void TDocxBodyWriter::EndOpenRanges() {
  while (!m_openRanges.empty()) WriteDocxRangeMark(*m_openRanges.back(), false, m_range.end.paragraph);
}

TXML* TDocxBodyWriter::CurrentDocxRun() {
  if (m_run != nullptr) return m_run;
  m_run = m_paragraph->AddWChild("r");
  TDoc& doc = m_context.Doc;
  TCharProps base = StyleCharProps(doc, m_parStyle);
  TCharProps props = m_runState;
  int32_t noteStyle = -1;
  if (m_footnoteStyleActive) noteStyle = m_context.footnoteReferenceStyle;
  if (m_endnoteStyleActive) noteStyle = m_context.endnoteReferenceStyle;
  if (noteStyle >= 0 && noteStyle < doc.Styles().Count()) {
    TCharProps noteProps = AllUnsetCharProps();
    ResolveStyleFormats(doc.Styles()[noteStyle], &noteProps, nullptr, TResolveFlags::StartUnset);
    for (int n = 0; n < kCharPropCount; ++n)
      if (noteProps[n] != kUnsetProp) base[n] = noteProps[n];
  }
  for (int n = 0; n < kCharPropCount; ++n)
    if (props[n] == base[n]) props[n] = kUnsetProp;
  if (props[cpCharStyle] == kNoCharStyle) props[cpCharStyle] = kUnsetProp;
  if (noteStyle >= 0) props[cpCharStyle] = noteStyle;
  if (m_inFieldCode) props[cpFont] = kUnsetProp;
  WriteDocxRunProps(m_context, props, m_run);
  return m_run;
}

TXML* TDocxBodyWriter::CurrentDocxText() {
  TXML* run = CurrentDocxRun();
  const auto& children = run->Children();
  if (!children.empty() && children.back()->tag == "w:t") return children.back();
  return run->AddWChild("t");
}

void TDocxBodyWriter::AppendText(char16_t c) { CurrentDocxText()->text.push_back(c); }

void TDocxBodyWriter::WriteSpecialChar(int32_t value, int32_t par) {
  (void)par;
  switch (value) {
    case scColumnBreak: CurrentDocxRun()->AddWChild("br")->AddWAttribute("type", "column"); break;
    case scLineBreak: CurrentDocxRun()->AddWChild("br")->AddWAttribute("type", "textWrapping"); break;
    case scPageBreak: CurrentDocxRun()->AddWChild("br")->AddWAttribute("type", "page"); break;
    case scTab: CurrentDocxRun()->AddWChild("tab"); break;
    case scNonBreakingSpace: AppendText(u'\u00A0'); break;
    case scNonBreakingHyphen: CurrentDocxRun()->AddWChild("noBreakHyphen"); break;
    case scOptionalHyphen: CurrentDocxRun()->AddWChild("softHyphen"); break;
    case scNoteNumber:
      if (m_inNoteStory) CurrentDocxRun()->AddWChild(m_noteStory == TNoteKind::Endnote ? "endnoteRef" : "footnoteRef");
      break;
    default: break;
  }
}

void TDocxBodyWriter::WriteFieldCharRun(const char* type) {
  EndRun();
  CurrentDocxRun()->AddWChild("fldChar")->AddWAttribute("fldCharType", type);
  EndRun();
}

int32_t TDocxBodyWriter::RangeObjectId(const TField& field) const {
  const std::vector<TField*>& list = m_context.Doc.RangeObjects();
  const auto it = std::find(list.begin(), list.end(), &field);
  return static_cast<int32_t>(it - list.begin());
}

void TDocxBodyWriter::WriteDocxRangeMark(TField& field, bool start, int32_t par) {
  (void)par;
  if (!start) {
    const auto it = std::find(m_openRanges.begin(), m_openRanges.end(), &field);
    if (it == m_openRanges.end()) return;
    m_openRanges.erase(it);
    switch (field.Kind()) {
      case TFieldKind::Field: WriteFieldCharRun("end"); break;
      case TFieldKind::Bookmark:
        if ((field.flags & ffHidden) == 0) {
          EndRun();
          m_paragraph->AddWChild("bookmarkEnd")->AddWAttributeInt("id", RangeObjectId(field));
        }
        break;
      case TFieldKind::NoteReference:
      case TFieldKind::NoteNumberMark:
        EndRun();
        m_footnoteStyleActive = m_endnoteStyleActive = false;
        break;
      default: break;
    }
    return;
  }
  switch (field.Kind()) {
    case TFieldKind::Field: {
      m_inFieldCode = true;
      WriteFieldCharRun("begin");
      TXML* instruction = CurrentDocxRun()->AddWChild("instrText");
      instruction->text = u" " + field.text + u" ";
      EndRun();
      if (!field.IsIndexEntry()) WriteFieldCharRun("separate");
      m_inFieldCode = false;
      break;
    }
    case TFieldKind::Bookmark:
      if ((field.flags & ffHidden) == 0) {
        EndRun();
        TXML* mark = m_paragraph->AddWChild("bookmarkStart");
        mark->AddWAttributeInt("id", RangeObjectId(field));
        mark->AddWAttributeW("name", field.text);
      }
      break;
    case TFieldKind::NoteReference: WriteDocxNote(field); break;
    case TFieldKind::NoteNumberMark:
      EndRun();
      (m_noteStory == TNoteKind::Endnote ? m_endnoteStyleActive : m_footnoteStyleActive) = true;
      break;
    case TFieldKind::ShapeAnchor:
      if (TShape* shape = ShapeHandles().Find(field.AnchoredShape())) {
        EndRun();
        m_pictures->WriteDocxShape(*shape, m_partRoot, CurrentDocxRun());
        EndRun();
      }
      return;
    default: return;
  }
  m_openRanges.push_back(&field);
}

void TDocxBodyWriter::WriteDocxNote(TField& reference) {
  TField* noteText = reference.partner;
  const TNoteKind kind = noteText != nullptr ? noteText->noteKind : reference.noteKind;
  const bool endnote = kind == TNoteKind::Endnote;
  TXML* part = MakeDocxNotesPart(kind);
  const int32_t id = endnote ? ++m_context.endnoteId : ++m_context.footnoteId;
  TXML* note = part->AddWChild(endnote ? "endnote" : "footnote");
  note->AddWAttributeInt("id", id);
  if (noteText != nullptr) {
    const int32_t parStyle = m_parStyle;
    const bool inNoteStory = m_inNoteStory;
    const TNoteKind noteStory = m_noteStory;
    const TCharProps state = m_runState;
    WriteDocxRange(FieldRange(m_context.Doc, *noteText), part, note);
    m_runState = state;
    m_noteStory = noteStory;
    m_inNoteStory = inNoteStory;
    m_parStyle = parStyle;
  }
  EndRun();
  (endnote ? m_endnoteStyleActive : m_footnoteStyleActive) = true;
  TXML* mark = CurrentDocxRun()->AddWChild(endnote ? "endnoteReference" : "footnoteReference");
  if ((reference.flags & ffAutoNumber) == 0) mark->AddWAttributeInt("customMarkFollows", 1);
  mark->AddWAttributeInt("id", id);
  EndRun();
}

TXML* TDocxBodyWriter::MakeDocxNotesPart(TNoteKind kind) {
  const bool endnote = kind == TNoteKind::Endnote;
  TXML*& part = endnote ? m_context.EndnotesPart : m_context.FootnotesPart;
  if (part != nullptr) return part;
  const std::string_view name = endnote ? "endnotes" : "footnotes";
  part = m_context.AddPart(endnote ? "w:endnotes" : "w:footnotes", endnote ? u"word/endnotes.xml" : u"word/footnotes.xml",
                           OpenXmlContentType(name), true);
  m_context.AddRelationship(m_context.MainPart, RelationshipUri("/" + std::string(name)),
                            endnote ? u"endnotes.xml" : u"footnotes.xml", false);
  const bool lineOn = (m_context.Doc.noteSeparators & (endnote ? 2 : 1)) != 0;
  const char* const types[2] = {"separator", "continuationSeparator"};
  for (int id = 0; id < 2; ++id) {
    TXML* note = part->AddWChild(endnote ? "endnote" : "footnote");
    note->AddWAttribute("type", types[id]);
    note->AddWAttributeInt("id", id);
    TXML* paragraph = note->AddWChild("p");
    TXML* spacing = paragraph->AddWChild("pPr")->AddWChild("spacing");
    spacing->AddWAttributeInt("after", 0);
    spacing->AddWAttributeInt("line", 240);
    spacing->AddWAttribute("lineRule", "auto");
    if (lineOn) paragraph->AddWChild("r")->AddWChild(types[id]);
  }
  return part;
}
