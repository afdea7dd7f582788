/*
 * Builds the document's paragraphs from the parsed XML of a DOCX body, and from the notes, text
 * boxes and other stories read the same way. ReadDocxNode picks a reader by element and walks
 * through unknown elements. The current paragraph already exists when its w:p is read:
 * ReadParagraph fills it, writes its mark and opens the next through StartDocxParagraph. Readers
 * share the context, above all the current paragraph, the story list, the open ranges and the run
 * state that remembers which character properties are in force. ReadDocxStory swaps that state out
 * for a nested story and puts it back afterwards.
 */
#include "formats/docx/DocxBodyReader.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "formats/docx/DocxFormatting.h"
#include "formats/docx/DocxKeywords.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxPictureReader.h"
#include "formats/docx/DocxSectionReader.h"
#include "formats/docx/DocxTableReader.h"

namespace {

// Load.CurPar is used unchecked: StartDocxParagraph must have run before anything is appended.
TPar& CurPar(TDocxReadContext& context) { return *context.Load.CurPar; }

// The callers take an empty string for an absent attribute, so the result of the lookup itself is
// dropped.
std::u16string AttributeW(const TXML* node, std::string_view name) {
  std::u16string value;
  (void)node->GetAttributeW(name, value);
  return value;
}

// Only depth 1 counts: text outside tables and text in a nested table take no table-style
// formatting through this test.
bool InTopLevelTable(const TDocxReadContext& context) {
  return context.Body.block != nullptr && context.Body.block->tableDepth == 1;
}

// The paragraph before the current one in its list; null when it is the first.
TPar* ParBeforeCurrent(TDocxReadContext& context) {
  // The current paragraph is the last one of its list, so the one before stands at size - 2. While
  // a story is read its own list counts and not the document, which keeps a range end from leaving
  // the story.
  if (auto* list = context.Body.storyList) return list->size() >= 2 ? (*list)[list->size() - 2].get() : nullptr;
  const int32_t count = context.Doc.ParCount();
  return count >= 2 ? &context.Doc.Par(count - 2) : nullptr;
}

// False throughout a story, even in its first paragraph.
bool IsFirstDocumentPar(TDocxReadContext& context) {
  return context.Body.storyList == nullptr && context.Doc.ParCount() == 1;
}

// The search runs from the back because the range opened last is the likeliest to close. A reverse
// iterator's base() lies one element further on, hence the step before it: for {A, B} and B,
// base() is the end and next(it).base() is B. A range that is not listed changes nothing.
void DropOpenRange(TDocxReadContext& context, const TField* field) {
  auto& open = context.Load.OpenRanges;
  const auto it = std::find(open.rbegin(), open.rend(), field);
  if (it != open.rend()) open.erase(std::next(it).base());
}

// The field's end token, at the end of the paragraph before when the current one has no
// characters yet and that is wanted.
void AppendRangeEnd(TDocxReadContext& context, const TField& field, bool toParBefore) {
  TPar* target = context.Load.CurPar;
  if (toParBefore && target->CharCount() == 0) {
    if (TPar* before = ParBeforeCurrent(context)) target = before;
  }
  // The handle pairs this token with the ttFieldStart token that carries the same one.
  target->AppendToken(ttFieldEnd, static_cast<int32_t>(field.Handle()));
  DropOpenRange(context, &field);
}

// A range that got no text holds one space, so that it can be seen and selected.
using TRangeStart = TDocxRangeStart;
// Taken before the range's start token is written. Paragraph and length are both needed: after a
// paragraph break the new paragraph may happen to have the same length although the range is not
// empty.
TRangeStart MarkRangeStart(TDocxReadContext& context) { return {context.Load.CurPar, CurPar(context).CharCount()}; }
void SpaceWhenEmpty(TDocxReadContext& context, const TRangeStart& start) {
  if (context.Load.CurPar == start.par && CurPar(context).CharCount() == start.length) {
    RtfReaderAppendChar(context.Load, u' ');
  }
}

// The pending custom note mark is the text just appended.
void ClosePendingNoteMark(TDocxReadContext& context) {
  // ReadNoteReference leaves the range of a custom mark open, since the mark's text comes later in
  // the run. The pointer is cleared so that only the first text after the reference ends the
  // range.
  TDocxRunState* block = context.Body.block;
  if (block == nullptr || block->pendingCustomMark == nullptr) return;
  CurPar(context).AppendToken(ttFieldEnd, static_cast<int32_t>(block->pendingCustomMark->Handle()));
  block->pendingCustomMark = nullptr;
}

// ---- Run formatting.

bool IsOnOffSlot(int n) { return (n >= cpBold && n <= cpDoubleStrike) || (n >= cpSmallCaps && n <= cpEngrave); }

// Looks at every open range and not just the innermost, because the entries of a table of contents
// hold hyperlink and page fields of their own.
bool TocFieldOpen(const TDocxReadContext& context) {
  return std::any_of(context.Load.OpenRanges.begin(), context.Load.OpenRanges.end(), [](const TField* field) {
    return field != nullptr && field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeToc;
  });
}

// The run state's written values mirror what the tokens in the current paragraph have put in
// force, so a token is added only for a change: bold going 0, 1, 1, 0 gives two tokens. Adding a
// property token past this function would make the mirror wrong and suppress a later token that is
// needed.
void WriteCharProp(TDocxReadContext& context, int n, int32_t value) {
  TDocxRunState& block = *context.Body.block;
  if (value == block.written[static_cast<size_t>(n)]) return;
  CurPar(context).AppendToken(static_cast<uint8_t>(n), value);
  block.written[static_cast<size_t>(n)] = value;
}

// The run's own values, then its character style's, then the paragraph's defaults.
void ApplyRunProps(TDocxReadContext& context) {
  TDocxRunState& block = *context.Body.block;
  // The style index refers to the styles of the source file, not to the document's own list, and
  // an unset or invalid index means no character style.
  const TStyleList* charStyles = context.Load.SourceStyles.get();
  const int32_t styleIndex = block.run[cpCharStyle];
  const TStyle* style = charStyles != nullptr && styleIndex != kUnsetProp && charStyles->IsValidIndex(styleIndex)
                            ? &(*charStyles)[styleIndex]
                            : nullptr;
  // Inside a table of contents the underline and colour of the Hyperlink style are passed over, so
  // entries keep the look of their paragraph. Values set on the run itself still apply.
  const bool hyperlinkInToc = style != nullptr && style->Name == u"Hyperlink" && TocFieldOpen(context);
  for (int n = kCharPropCount - 1; n >= 0; --n) {
    int32_t value = block.run[static_cast<size_t>(n)];
    if (value == kUnsetProp && style != nullptr && n != cpCharStyle) {
      const bool skipped = hyperlinkInToc && (n == cpUnderline || n == cpColor);
      const int32_t styleValue = style->CharProps[static_cast<size_t>(n)];
      // On/off properties are brought to 0 or 1, so that two different non-zero values do not
      // count as a change in WriteCharProp.
      if (!skipped && styleValue != kUnsetProp) value = IsOnOffSlot(n) ? (styleValue != 0 ? 1 : 0) : styleValue;
    }
    // Example: a run says nothing about bold, its character style neither, the paragraph default
    // is 1; value becomes 1 here and the program default is not asked. With a style value of 0 the
    // text is not bold, because 0 is a set value and stops the search.
    if (value == kUnsetProp) value = block.parDefaults[static_cast<size_t>(n)];
    if (value == kUnsetProp) value = DefaultCharProps()[static_cast<size_t>(n)];
    WriteCharProp(context, n, value);
  }
}

// Every character property back to the program's defaults.
void WriteDefaultCharProps(TDocxReadContext& context) {
  // Goes through WriteCharProp, so text already at the defaults gets no tokens, and the mirror in
  // the run state stays right.
  for (int n = kCharPropCount - 1; n >= 0; --n) WriteCharProp(context, n, DefaultCharProps()[static_cast<size_t>(n)]);
}

// The table-style nodes and conditional parts in force, read from the first to the last, so
// that the one read last wins.
void ReadTableStyleRunProps(TDocxReadContext& context, TCharProps& props) {
  // Outside a top-level table the properties stay as the caller passed them.
  if (!InTopLevelTable(context)) return;
  const std::vector<TXML*> nodes = CollectConditionalFormats(context);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) ReadDocxRunProps(context, props, (*it)->FindChild("w:rPr"));
}

// ---- Paragraphs.

}  // namespace

// Appends a paragraph to the open story, or to the main text when there is none, and makes it
// current. The format may be a reference into the paragraph current until now: that one stays
// alive in its list.
void StartDocxParagraph(TDocxReadContext& context, const TParFormat& format) {
  std::unique_ptr<TPar> par = NewPar(context.Doc);
  par->Format() = format;
  // Taken before the move: ownership passes to the list, while the paragraph object stays where it
  // is.
  context.Load.CurPar = par.get();
  if (auto* list = context.Body.storyList) {
    list->push_back(std::move(par));
  } else {
    context.Doc.InsertPar(context.Doc.ParCount(), std::move(par), TStory::Main);
  }
  // A new paragraph holds no property tokens yet, so the program's defaults are in force in it.
  // Text that needs other values must be preceded by ApplyRunProps.
  if (context.Body.block != nullptr) context.Body.block->written = DefaultCharProps();
}

namespace {

// A new section follows the break that closes the current one.
void BreakSection(TDocxReadContext& context, const TXML* sectPr) {
  // The w:sectPr in a paragraph describes the section that ends with it, so it is read while that
  // section is still the last in the list; only then is the next one added.
  ReadDocxSection(context, sectPr);
  TSection& closing = *context.Body.sections.back();
  CurPar(context).AppendToken(ttSectionBreak, static_cast<int32_t>(closing.Handle()));
  auto* next = new TSection(context.Doc);
  next->SetDefaults();
  // New sections go to the front of the document's list but to the back of the reader's own, which
  // keeps the reading order. ReadDocxBody brings the two into line at the end.
  context.Doc.AddSectionFront(next);
  context.Body.sections.push_back(next);
}

// Turns the whole paragraph read so far into the drop cap's range and writes no paragraph mark, so
// the next w:p goes on in the same paragraph.
void MakeDropCap(TDocxReadContext& context) {
  TPar& par = CurPar(context);
  const TDocxDropCap& dropCap = context.DropCap;
  std::unique_ptr<TField> owned = CreateFieldOfKind(TFieldKind::DropCap);
  owned->dropCap.type = static_cast<uint8_t>(dropCap.kind);
  // The field stores a byte, so the value is clamped before the cast: 300 gives 255 and -1 gives
  // 0, where the cast alone would wrap round.
  owned->dropCap.lines = static_cast<uint8_t>(std::clamp(dropCap.lines, 0, 255));
  owned->dropCap.distance = std::clamp(dropCap.distance, 0, 0xFFFF);
  // An exact line spacing is stored negative, in the paragraph as in the record.
  const int32_t spacing = GetParProp(par.Format(), ppLineSpacing);
  const bool exact = GetParProp(par.Format(), ppLineSpacingMode) == 0 && spacing != kUnsetProp && spacing < 0;
  // Stays negative like the paragraph's own value; 0 stands for a line spacing that is not exact.
  owned->dropCap.lineHeight = exact ? spacing : 0;
  TField* field = owned.release();
  context.Doc.AddRangeObject(field);
  const auto handle = static_cast<int32_t>(field->Handle());
  // The start token goes in front of everything already there, past the paragraph's own append
  // methods, so the paragraph has to be told of the change from position 0.
  InsertContentToken(par.EditContent(), 0, ttFieldStart, handle);
  par.ContentChanged(0);
  par.AppendToken(ttFieldEnd, handle);
  // The next w:p continues this paragraph but resets the run state's written values to the
  // defaults. Without these tokens the drop cap's font and size would run on into the text after
  // it.
  WriteDefaultCharProps(context);
}

// When this is false the paragraph ends with an ordinary mark, even if its properties ask for a
// drop cap: so for an empty paragraph, a table cell, a header, footer or note.
bool CanEndInDropCap(const TDocxReadContext& context, const TPar& par) {
  return context.DropCap.kind != TDropCapKind::None && par.CharCount() > 0 && GetParProp(par.Format(), ppInTable) != 1 &&
         !context.InHeaderFooter && !context.InNote;
}

void ReadParagraph(TDocxReadContext& context, const TXML* p) {
  // A w:p met inside an open paragraph is skipped. ReadDocxStory clears the flag for its time,
  // which lets the paragraphs of notes and text boxes through.
  if (context.InParagraph) return;
  context.InParagraph = true;
  TPar& par = CurPar(context);
  // After a drop cap this paragraph continues the drop cap's and keeps its page break.
  const int32_t keptPageBreak = par.CharCount() > 0 ? GetParProp(par.Format(), ppPageBreakBefore) : kUnsetProp;
  // The conditions merged in for this paragraph hold for its runs and its mark as well, so they
  // are put back only at the very end.
  const std::string savedConditions = context.TableConditions;

  TParFormat format = AllUnsetParFormat();
  context.DropCap = {};
  // FindChild gives XmlEmptyNode() and not null for a missing child, which is why its results are
  // used and chained without a test.
  const TXML* pPr = p->FindChild("w:pPr");
  // Set only around the reading of the paragraph's own properties; the table-style properties read
  // below must find it false.
  context.InBodyParProps = context.Body.storyList == nullptr && !context.InHeaderFooter && !context.InNote;
  ReadDocxParProps(context, format, pPr, TInheritList::Yes);
  context.InBodyParProps = false;

  const TStyleList& styles = context.Doc.Styles();
  const int32_t styleIndex = std::max(0, GetParProp(format, ppStyle));
  const TStyle* style = styles.IsValidIndex(styleIndex) ? &styles[styleIndex] : nullptr;
  if (style != nullptr) {
    // The paragraph's own values are in the format already. Each merge fills what is still unset:
    // first from the style, then from the style's list level, the table style and last the
    // defaults, so changing the order changes which source wins.
    MergeParProps(format, style->ParFormat);
    const int32_t list = GetParProp(style->ParFormat, ppList);
    if (list != kUnsetProp && list != static_cast<int32_t>(kNoHandle)) {
      if (const TAutoList* autoList = AutoListHandles().Lookup(static_cast<THandle>(list))) {
        // The level indexes the list's levels, so a value outside 0 to kListLevelCount - 1 is
        // clamped to the nearest one.
        const int32_t level = std::clamp(GetParProp(style->ParFormat, ppListLevel), 0, kListLevelCount - 1);
        MergeParProps(format, autoList->levels[static_cast<size_t>(level)].parFormat);
      }
    }
  }
  if (InTopLevelTable(context)) {
    MergeCnfStyle(context, pPr->FindChild("w:cnfStyle"));
    const std::vector<TXML*> nodes = CollectConditionalFormats(context);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      TParFormat tableFormat = AllUnsetParFormat();
      ReadDocxParProps(context, tableFormat, (*it)->FindChild("w:pPr"), TInheritList::No);
      MergeParProps(format, tableFormat);
    }
  }
  MergeParProps(format, context.DefaultParFormat);
  // Waits for the last merge, so that a cleared tab can still cancel one that comes from the
  // style, the list or the defaults.
  RemoveClearedTabs(format);
  // The merged format replaces the one of the paragraph begun by the drop cap, and with it the
  // page break before; this saves the value.
  if (keptPageBreak != kUnsetProp) SetParProp(format, ppPageBreakBefore, keptPageBreak);
  par.Format() = format;

  TDocxRunState& block = *context.Body.block;
  // What a run falls back to: the style's character properties, with gaps filled from the file's
  // defaults. ApplyRunProps reads them for each run until the next w:p.
  block.parDefaults = style != nullptr ? style->CharProps : AllUnsetCharProps();
  for (size_t n = 0; n < block.parDefaults.size(); ++n) {
    if (block.parDefaults[n] == kUnsetProp) block.parDefaults[n] = context.DefaultCharProps[n];
  }
  // True for both ways to get here: a fresh paragraph has no property tokens, and one continued
  // after a drop cap was left at the defaults by MakeDropCap.
  block.written = DefaultCharProps();
  block.run = block.parDefaults;
  ApplyRunProps(context);

  for (const TXML* child : p->Children()) {
    if (child != pPr) ReadDocxNode(context, child);
  }

  // The current paragraph is fetched anew, since a text box among the children may have opened
  // others and par may no longer be the last.
  if (CanEndInDropCap(context, CurPar(context))) {
    MakeDropCap(context);
  } else {
    // The paragraph mark has formatting of its own, which does not come from the last run: the
    // table style first, then the w:rPr inside w:pPr, then the paragraph's defaults.
    block.run = AllUnsetCharProps();
    ReadTableStyleRunProps(context, block.run);
    ReadDocxRunProps(context, block.run, pPr->FindChild("w:rPr"));
    ApplyRunProps(context);
    const TXML* sectPr = pPr->FindChild("w:sectPr");
    const bool mainText = context.Body.storyList == nullptr && !context.InHeaderFooter && !context.InNote;
    // The section break takes the place of the paragraph mark. In a table or a story a w:sectPr is
    // passed over and the paragraph gets its normal mark.
    if (sectPr != XmlEmptyNode() && mainText && block.tableDepth == 0) {
      BreakSection(context, sectPr);
    } else {
      RtfReaderAppendSpecial(context.Load, scParagraphMark);
    }
    // The new paragraph only waits for the next w:p, which sets its format. If none follows in a
    // story, ReadDocxStory removes it again.
    StartDocxParagraph(context, CurPar(context).Format());
  }
  context.TableConditions = savedConditions;
  context.InParagraph = false;
}

// ---- Text.

void AppendDocxText(TDocxReadContext& context, std::u16string_view text) {
  // Start of the plain text not yet written. With two letters, a special character and a third
  // letter, i = 2 writes units 0 and 1, then the special character; runStart becomes 3 and the
  // third letter follows after the loop. Two special characters in a row write no empty text
  // between them.
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int special = SpecialCharCode(text[i]);
    if (special == 0) continue;
    if (i > runStart) RtfReaderAppendText(context.Load, text.substr(runStart, i - runStart));
    RtfReaderAppendSpecial(context.Load, special);
    runStart = i + 1;
  }
  if (runStart < text.size()) RtfReaderAppendText(context.Load, text.substr(runStart));
  ClosePendingNoteMark(context);
}

void ReadSymbol(TDocxReadContext& context, const TXML* sym) {
  const std::u16string font = AttributeW(sym, "w:font");
  if (font.empty()) return;
  TDocxRunState& block = *context.Body.block;
  // The font in force is read from the written values and not from the run's properties, where it
  // may be unset because it came from a style or a default.
  const int32_t runFont = block.written[cpFont];
  WriteCharProp(context, cpFont, static_cast<int32_t>(FontManager().FindOrAddFont(font, kDefaultCharset).Handle));
  const std::string code = DocxAttribute(sym, "w:char");
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value, 16);
  // The whole attribute must be one hexadecimal number that fits a single UTF-16 unit: "F0FC"
  // gives 0xF0FC, "12G" stops early at the G, and "1F600" is too large. In the failing cases no
  // character is written, but the font is still put back.
  if (error == std::errc() && end == code.data() + code.size() && !code.empty() && value > 0 && value <= 0xFFFF) {
    const char16_t unit = static_cast<char16_t>(value);
    RtfReaderAppendText(context.Load, std::u16string_view(&unit, 1));
  }
  WriteCharProp(context, cpFont, runFont);
  ClosePendingNoteMark(context);
}

void ReadBreak(TDocxReadContext& context, const TXML* br) {
  // Stays a line break for a missing or unknown w:type.
  int code = scLineBreak;
  switch (DocxValue(DocxAttribute(br, "w:type"))) {
    case dvPage: code = scPageBreak; break;
    case dvColumn: code = scColumnBreak; break;
    default: break;
  }
  // Page and column breaks belong to the main text outside tables.
  if (code != scLineBreak && (context.InHeaderFooter || context.InNote || context.Body.block->tableDepth > 0)) {
    code = scLineBreak;
  }
  RtfReaderAppendSpecial(context.Load, code);
}

// ---- Fields.

void CloseField(TDocxReadContext& context, TField* field, const TRangeStart& start) {
  // No field could be made from the code. The content read in between remains as ordinary text.
  if (field == nullptr) return;
  // Before the end token, so that the space lies inside the range.
  SpaceWhenEmpty(context, start);
  CurPar(context).AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
  DropOpenRange(context, field);
}

void ReadSimpleField(TDocxReadContext& context, const TXML* node) {
  const std::u16string code = AttributeW(node, "w:instr");
  // The position is noted before the field's start token, as CloseField compares it with the state
  // after the content.
  const TRangeStart start = MarkRangeStart(context);
  TField* field = NewFieldFromCode(context.Load, code, kAnyFieldType, context.InHeaderFooter);
  for (const TXML* child : node->Children()) ReadDocxNode(context, child);
  CloseField(context, field, start);
}

void ReadHyperlink(TDocxReadContext& context, const TXML* node) {
  THyperlinkTarget target;
  const std::u16string id = AttributeW(node, "r:id");
  if (!id.empty()) {
    const TDocxRelationship relationship = FindRelationship(context, id);
    // An id without a relationship leaves the address empty; the field is still made, with the
    // bookmark and screen tip if there are any.
    if (relationship.found) target.address = relationship.target;
  }
  target.bookmark = AttributeW(node, "w:anchor");
  target.screenTip = AttributeW(node, "w:tooltip");
  const TRangeStart start = MarkRangeStart(context);
  // The link is put into field-code form and goes through the same function as the fields written
  // as codes, so both end up as the same kind of field.
  TField* field = NewFieldFromCode(context.Load, BuildHyperlinkField(target), kFieldTypeHyperlink, false);
  for (const TXML* child : node->Children()) ReadDocxNode(context, child);
  CloseField(context, field, start);
}

bool AnyOuterLevelCollecting(const TDocxBodyState& body) {
  // The innermost level is left out by end() - 1, so the list must not be empty; the callers test
  // that first.
  return std::any_of(body.fields.begin(), body.fields.end() - 1, [](const TDocxOpenField& level) { return level.collecting; });
}

void MakeFieldOfLevel(TDocxReadContext& context, TDocxOpenField& level) {
  // Set even when no field comes out of the instruction, so that the end of the field does not try
  // a second time.
  level.made = true;
  level.start = MarkRangeStart(context);
  level.field = NewFieldFromCode(context.Load, level.instruction, kAnyFieldType, context.InHeaderFooter);
  if (level.field != nullptr && IsFormField(level.field->FieldType())) level.field->formField = std::move(level.formField);
}

// "w:ffData" of a field's begin: the form field's data; none without it.
std::optional<TFormFieldRecord> ReadFormFieldData(const TXML* fldChar) {
  const TXML* data = fldChar->FindChild("w:ffData");
  if (data == XmlEmptyNode()) return std::nullopt;
  const auto present = [](const TXML* node) { return node != XmlEmptyNode(); };
  TFormFieldRecord record;
  record.name = AttributeW(data->FindChild("w:name"), "w:val");
  if (const TXML* box = data->FindChild("w:checkBox"); present(box)) {
    record.type = TFormFieldType::CheckBox;
    const TXML* defaultState = box->FindChild("w:default");
    record.defaultChecked = present(defaultState) && DocxOnOff(defaultState);
    const TXML* checked = box->FindChild("w:checked");
    // Without a w:checked element the box shows its default state.
    record.checked = present(checked) ? DocxOnOff(checked) : record.defaultChecked;
    const TXML* size = box->FindChild("w:size");
    const TXML* sizeAuto = box->FindChild("w:sizeAuto");
    // The size is automatic when none is given, or when w:sizeAuto is switched on beside it; a
    // size alone is a fixed one.
    record.autoSize = !present(size) || (present(sizeAuto) && DocxOnOff(sizeAuto));
    record.size = std::clamp(DocxIntAttribute(size, "w:val", 0), 0, 3276);
  } else if (present(data->FindChild("w:ddList"))) {
    record.type = TFormFieldType::DropDown;
  } else {
    // Also reached when the data names no kind of field at all; the chain over missing children
    // then gives an empty default text.
    record.defaultText = AttributeW(data->FindChild("w:textInput")->FindChild("w:default"), "w:val");
  }
  return record;
}

// A form field without a result shows what Word draws for it; other fields a space.
void FillEmptyResult(TDocxReadContext& context, const TDocxOpenField& level) {
  // Something was written since the field began, so the result from the file is kept.
  if (context.Load.CurPar != level.start.par || CurPar(context).CharCount() != level.start.length) return;
  if (level.field->formField) {
    TDocxRunState* block = context.Body.block;
    const bool wingdings = block != nullptr && FormFieldResultInWingdings(*level.field);
    // The symbol font is only for the result's own characters. The font in force before is noted
    // here and restored after them, or the rest of the run would appear in Wingdings.
    const int32_t runFont = block != nullptr ? block->written[cpFont] : 0;
    if (wingdings) WriteCharProp(context, cpFont, static_cast<int32_t>(FontManager().WingdingsFont().Handle));
    RtfReaderAppendText(context.Load, FormFieldResultText(*level.field));
    if (wingdings) WriteCharProp(context, cpFont, runFont);
  } else {
    RtfReaderAppendChar(context.Load, u' ');
  }
}

// A complex field comes as begin, instruction, separate, result and end, spread over runs and even
// paragraphs. The instruction is gathered in a level of the stack; the field is made at the
// separator or, without a result, at the end. A field nested in an outer field's instruction is
// not made.
void ReadFieldChar(TDocxReadContext& context, const TXML* fldChar) {
  TDocxBodyState& body = context.Body;
  const TDocxValue type = DocxValue(DocxAttribute(fldChar, "w:fldCharType"));
  // Levels beyond the tracked ones only count, so their result text stays plain text.
  const bool untracked = body.openFieldLevels > static_cast<int32_t>(body.fields.size());
  switch (type) {
    case dvBegin:
      ++body.openFieldLevels;
      // At the limit the level is counted but not stored. Its separator and end are then
      // recognised as untracked and cannot be mistaken for those of the innermost stored level.
      if (!untracked && body.fields.size() < static_cast<size_t>(kMaxDocxFieldLevels)) {
        TDocxOpenField level;
        level.collecting = true;
        level.formField = ReadFormFieldData(fldChar);
        body.fields.push_back(std::move(level));
      }
      return;
    case dvSeparate: {
      if (untracked || body.fields.empty()) return;
      TDocxOpenField& level = body.fields.back();
      level.collecting = false;
      // A repeated separator does not make the field twice, and a field inside an outer
      // instruction is not made at all.
      if (!AnyOuterLevelCollecting(body) && !level.made) MakeFieldOfLevel(context, level);
      return;
    }
    case dvEnd: {
      // Whether the level is tracked was worked out above with the ending level still counted, so
      // the end of a surplus level lowers the count and leaves the stack alone. A stray end does
      // not take the count below 0.
      body.openFieldLevels = std::max(0, body.openFieldLevels - 1);
      if (untracked || body.fields.empty()) return;
      // Moved out before the pop, so the tests below see only the levels around it.
      TDocxOpenField level = std::move(body.fields.back());
      body.fields.pop_back();
      level.collecting = false;
      if (!body.fields.empty() && AnyOuterLevelCollecting(body)) return;
      if (std::any_of(body.fields.begin(), body.fields.end(), [](const TDocxOpenField& outer) { return outer.collecting; })) return;
      // Noted before MakeFieldOfLevel sets the flag. A field without a separator has no result to
      // show and stays empty, except a form field, which gets its drawn text.
      const bool hadResult = level.made;
      if (!level.made) MakeFieldOfLevel(context, level);
      if (level.field == nullptr) return;
      if (hadResult || level.field->formField) FillEmptyResult(context, level);
      // A field that ends right after a paragraph break ends with that paragraph, unless it
      // began in the new one (a field without a result), whose end cannot precede its start.
      const bool here = CurPar(context).CharCount() > 0 || IsFirstDocumentPar(context) || level.field->IsIndexEntry() ||
                        IsRangeStartAtParStart(context.Load, *level.field);
      // Example: the result closes paragraph A and the end stands first in the next w:p. The
      // current paragraph has no characters yet, so the token goes to the end of A, behind its
      // mark.
      AppendRangeEnd(context, *level.field, !here);
      return;
    }
    default: return;
  }
}

void ReadInstrText(TDocxReadContext& context, const TXML* node) {
  TDocxBodyState& body = context.Body;
  if (body.fields.empty() || body.openFieldLevels > static_cast<int32_t>(body.fields.size())) return;
  const bool collecting = std::any_of(body.fields.begin(), body.fields.end(), [](const TDocxOpenField& level) { return level.collecting; });
  // Appended, because an instruction may be split over several w:instrText elements. Text after
  // the separators, when no level collects any more, is dropped.
  if (collecting) body.fields.back().instruction += node->text;
}

void ReadPageNumber(TDocxReadContext& context) {
  const TRangeStart start = MarkRangeStart(context);
  TField* field = NewFieldFromCode(context.Load, u"PAGE", kFieldTypePage, false);
  // Without a field not even the digit is written, as it is only the field's first result.
  if (field == nullptr) return;
  RtfReaderAppendChar(context.Load, u'1');
  CloseField(context, field, start);
}

// ---- Bookmarks.

void ReadBookmarkStart(TDocxReadContext& context, const TXML* node) {
  if (context.InHeaderFooter) return;
  const std::u16string name = AttributeW(node, "w:name");
  // The first bookmark of a name wins. The end of a later one finds no pending entry for its id
  // and is passed over.
  if (name.empty() || context.Body.bookmarkNames.contains(name)) return;
  context.Body.bookmarkNames.insert(name);
  TField* bookmark = CreateBookmark(name).release();
  context.Doc.AddRangeObject(bookmark);
  context.Load.OpenRanges.push_back(bookmark);
  // The end element carries only the id, so the pair is kept until the end turns up.
  context.Body.pendingBookmarks.emplace_back(AttributeW(node, "w:id"), bookmark);
  CurPar(context).AppendToken(ttFieldStart, static_cast<int32_t>(bookmark->Handle()));
}

void ReadBookmarkEnd(TDocxReadContext& context, const TXML* node) {
  if (context.InHeaderFooter) return;
  auto& pending = context.Body.pendingBookmarks;
  const std::u16string id = AttributeW(node, "w:id");
  const auto it = std::find_if(pending.begin(), pending.end(), [&id](const auto& entry) { return entry.first == id; });
  if (it == pending.end()) return;
  // Refers to the field itself and not to the list's entry, so it stays valid after the erase.
  TField& bookmark = *it->second;
  pending.erase(it);
  // An end that comes right after a paragraph break is put into the paragraph before, unless the
  // bookmark started at the beginning of the current one; the end would otherwise precede its
  // start.
  AppendRangeEnd(context, bookmark, !IsRangeStartAtParStart(context.Load, bookmark));
}

// ---- Notes and text boxes.

void ReadNoteReference(TDocxReadContext& context, const TXML* node, TNoteKind kind) {
  // Notes are taken only from the text itself, not from inside another note, a header or a footer.
  if (context.InNote || context.InHeaderFooter) return;
  TDoc& doc = context.Doc;
  const std::string follows = DocxAttribute(node, "w:customMarkFollows");
  const bool customMark = follows == "1" || follows == "true" || follows == "on";
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  doc.AddRangeObject(reference);
  CurPar(context).AppendToken(ttFieldStart, static_cast<int32_t>(reference->Handle()));
  if (customMark) {
    // The mark is the text that follows in the run, so the end token has to wait for
    // ClosePendingNoteMark.
    context.Body.block->pendingCustomMark = reference;
  } else {
    reference->flags |= ffAutoNumber;
    RtfReaderAppendSpecial(context.Load, scNoteNumber);
    CurPar(context).AppendToken(ttFieldEnd, static_cast<int32_t>(reference->Handle()));
  }

  TField* noteText = CreateFieldOfKind(TFieldKind::NoteText).release();
  doc.AddRangeObject(noteText);
  // Reference and text are tied both ways, so each can be reached from the other.
  noteText->partner = reference;
  reference->partner = noteText;
  noteText->noteKind = reference->noteKind = kind;

  const bool endnote = kind == TNoteKind::Endnote;
  const TDocxPart& part = endnote ? context.EndnotesPart : context.FootnotesPart;
  const TXML* note = part.root->FindChildByAttribute(endnote ? "w:endnote" : "w:footnote", "w:id", AttributeW(node, "w:id"));
  std::vector<std::unique_ptr<TPar>> list =
      ReadDocxStory(context, note, part, TDocxStoryKind::Note, static_cast<int32_t>(noteText->Handle()));
  // Valid without a test, because ReadDocxStory returns at least one paragraph.
  TPar& last = *list.back();
  // A note without text still gets a paragraph with a space and its mark.
  if (last.CharCount() == 0) {
    last.AppendText(u" ");
    last.AppendToken(ttSpecialChar, scParagraphMark);
  }
  // Closes the range whose start token ReadDocxStory wrote into the first paragraph for the handle
  // passed to it.
  last.AppendToken(ttFieldEnd, static_cast<int32_t>(noteText->Handle()));
  auto& story = context.Load.StoryPars[static_cast<size_t>(endnote ? TStoryList::Endnotes : TStoryList::Footnotes)];
  // Notes are read when their reference is met, so their paragraphs stand in the order of the
  // references and not in the order of the notes part.
  for (std::unique_ptr<TPar>& par : list) story.push_back(std::move(par));
}

bool HasTextBoxFallback(const TXML* alternate, const TXML*& content) {
  // Takes the VML form of the text box. If a link of the chain is missing, the rest runs over the
  // empty node and the result is false.
  content = alternate->FindChild("mc:Fallback")->FindChild("w:pict")->FindChild("v:shape")->FindChild("v:textbox")->FindChild("w:txbxContent");
  return content != XmlEmptyNode();
}

// The text box's paragraphs join the text where it is anchored: its first paragraph continues
// the current one, the others follow, and the current paragraph's format goes on after them.
void ReadTextBox(TDocxReadContext& context, const TXML* content) {
  std::vector<std::unique_ptr<TPar>> list = ReadDocxStory(context, content, context.CurrentPart, TDocxStoryKind::TextBox, 0);
  // An empty text box leaves the current paragraph as it was, instead of splitting it.
  if (list.size() == 1 && list.front()->CharCount() == 0) return;
  TPar& current = CurPar(context);
  // A copy, since the current paragraph takes over the format of the box's first paragraph below.
  const TParFormat former = current.Format();
  const int32_t inTable = GetParProp(former, ppInTable);
  // The box's paragraphs were read apart from the table; they must be marked like their anchor to
  // stay in the same cell.
  for (std::unique_ptr<TPar>& par : list) SetParProp(par->Format(), ppInTable, inTable);
  // The box's content was written on the assumption that it starts from the defaults, so the
  // formatting of the text before the anchor has to be ended first.
  WriteDefaultCharProps(context);
  current.EditContent().AppendMemory(list.front()->Content());
  // The content is appended as a block past the paragraph's append methods, so the character count
  // and whatever depends on the content are refreshed by hand.
  current.RecountChars();
  current.ContentChanged(0);
  current.Format() = list.front()->Format();
  for (size_t i = 1; i < list.size(); ++i) {
    const TParFormat format = list[i]->Format();
    StartDocxParagraph(context, format);
    CurPar(context).EditContent().AppendMemory(list[i]->Content());
    CurPar(context).RecountChars();
    CurPar(context).ContentChanged(0);
  }
  StartDocxParagraph(context, former);
  // The continuing paragraph starts at the defaults, while the rest of the anchor's run still
  // needs the run's formatting.
  ApplyRunProps(context);
}

// ---- Runs.

void ReadRun(TDocxReadContext& context, const TXML* r) {
  TDocxRunState& block = *context.Body.block;
  // Covers a run without w:rPr: the paragraph's defaults with the table style over them.
  block.run = block.parDefaults;
  ReadTableStyleRunProps(context, block.run);
  ApplyRunProps(context);
  for (const TXML* child : r->Children()) {
    switch (DocxElement(child->tag)) {
      case deRPr:
        // Starts from unset values, not from the paragraph's defaults. ApplyRunProps asks the
        // character style only for unset properties, so filled-in defaults would hide the style.
        block.run = AllUnsetCharProps();
        ReadTableStyleRunProps(context, block.run);
        ReadDocxRunProps(context, block.run, child);
        ApplyRunProps(context);
        break;
      case deT: AppendDocxText(context, child->text); break;
      case deTab:
      case dePtab: RtfReaderAppendSpecial(context.Load, scTab); break;
      case deBr: ReadBreak(context, child); break;
      case deNoBreakHyphen: RtfReaderAppendSpecial(context.Load, scNonBreakingHyphen); break;
      case deSoftHyphen: RtfReaderAppendSpecial(context.Load, scOptionalHyphen); break;
      case deFootnoteRef:
      case deEndnoteRef: RtfReaderAppendSpecial(context.Load, scNoteNumber); break;
      case deFootnoteReference: ReadNoteReference(context, child, TNoteKind::Footnote); break;
      case deEndnoteReference: ReadNoteReference(context, child, TNoteKind::Endnote); break;
      case deSym: ReadSymbol(context, child); break;
      case dePgNum: ReadPageNumber(context); break;
      case deFldChar: ReadFieldChar(context, child); break;
      case deInstrText: ReadInstrText(context, child); break;
      case deDrawing: ReadDocxDrawing(context, child); break;
      case dePict:
      case deObject:
        if (TShape* shape = ReadVmlPicture(context, child)) {
          CurPar(context).AppendToken(ttShape, static_cast<int32_t>(shape->Handle()));
        }
        break;
      default:
        // For a text box only the fallback is read, so its text does not come in twice. Other
        // content of this kind is walked like an unknown element.
        if (child->tag == "mc:AlternateContent") {
          const TXML* content = nullptr;
          if (HasTextBoxFallback(child, content)) {
            ReadTextBox(context, content);
            break;
          }
        }
        ReadDocxNode(context, child);
        break;
    }
  }
}

}  // namespace

// Reads a block into a list of its own, which the caller places. The reading state around it is
// saved in locals and put back by hand, so every way out must pass the restoring lines: the
// context points to locals of this function until then.
std::vector<std::unique_ptr<TPar>> ReadDocxStory(TDocxReadContext& context, const TXML* block, const TDocxPart& part,
                                                 TDocxStoryKind kind, int32_t containerHandle) {
  TDocxBodyState& body = context.Body;
  std::vector<std::unique_ptr<TPar>> list;
  TPar* const outerPar = context.Load.CurPar;
  auto* const outerList = std::exchange(body.storyList, &list);
  TDocxRunState* const outerBlock = body.block;
  const TDocxPart outerPart = context.CurrentPart;
  // The reference or anchor sits in an open paragraph; with the flag still set, ReadParagraph
  // would skip the whole story.
  const bool outerInParagraph = std::exchange(context.InParagraph, false);
  const bool outerInNote = context.InNote;
  const bool outerInHeaderFooter = context.InHeaderFooter;
  const bool outerInTextBox = body.inTextBox;
  const std::string outerConditions = context.TableConditions;
  const TDocxDropCap outerDropCap = context.DropCap;
  TDocxTableBuild outerTable = std::move(body.table);
  // A moved-from object has no defined content, so the story gets a fresh table state. A table in
  // a note thus cannot disturb the one around the reference.
  body.table = {};
  // The flags are only switched on here, so a text box inside a note still counts as part of the
  // note.
  if (kind == TDocxStoryKind::Note) context.InNote = true;
  if (kind == TDocxStoryKind::HeaderFooter) context.InHeaderFooter = true;
  if (kind == TDocxStoryKind::TextBox) body.inTextBox = true;
  // Relationship ids are valid only within their own part, and a note may link to something under
  // an id the body uses too.
  context.CurrentPart = part;
  context.TableConditions.clear();

  TDocxRunState run;
  // With a run state of its own the story cannot end a custom note mark that is pending in the
  // text outside.
  body.block = &run;
  TParFormat format = context.DefaultParFormat;
  StartDocxParagraph(context, format);
  if (containerHandle != 0) CurPar(context).AppendToken(ttFieldStart, containerHandle);
  ReadDocxBlock(context, block);
  // The paragraph the last mark opened is not part of the story.
  if (list.size() > 1 && list.back()->CharCount() == 0) {
    std::unique_ptr<TPar> empty = std::move(list.back());
    list.pop_back();
    // Tokens without characters, such as range ends, would vanish with the dropped paragraph, so
    // they move to the one before it.
    if (run.pendingCustomMark == nullptr) {
      list.back()->EditContent().AppendMemory(empty->Content());
      list.back()->ContentChanged(0);
    }
  }

  body.table = std::move(outerTable);
  context.DropCap = outerDropCap;
  context.TableConditions = outerConditions;
  body.inTextBox = outerInTextBox;
  context.InHeaderFooter = outerInHeaderFooter;
  context.InNote = outerInNote;
  context.InParagraph = outerInParagraph;
  context.CurrentPart = outerPart;
  body.block = outerBlock;
  body.storyList = outerList;
  context.Load.CurPar = outerPar;
  return list;
}

namespace {

// The paragraphs of a block go into the current list with the run state of the block being read,
// or with one of their own when no block is open; the body's sections start with the document's
// current one.
class TBlockReading {
 public:
  // The run state is shared or owned depending on whether a block is open. Table cells inside a
  // paragraph list thus keep the formatting state around them, while the outermost reading
  // supplies one.
  explicit TBlockReading(TDocxReadContext& context) : m_body(context.Body), m_ownRun(m_body.block == nullptr) {
    if (m_ownRun) {
      m_body.block = &m_run;
      m_run.written = DefaultCharProps();
    }
    // Happens once, for the first reading. BreakSection relies on the list not being empty.
    if (m_body.sections.empty() && !context.Doc.Sections().empty()) m_body.sections.push_back(context.Doc.Sections().back());
  }
  // The shared state must not keep a pointer to m_run after this object is gone; a borrowed run
  // state is left to its owner.
  ~TBlockReading() {
    if (m_ownRun) m_body.block = nullptr;
  }
  // The shared state may point into this object, so a copy would clear that pointer while the
  // original still needs it.
  TBlockReading(const TBlockReading&) = delete;
  TBlockReading& operator=(const TBlockReading&) = delete;

 private:
  // Must stay before m_ownRun, whose initialiser reads it: members are initialised in the order of
  // declaration.
  TDocxBodyState& m_body;
  TDocxRunState m_run;
  bool m_ownRun;
};

}  // namespace

void ReadDocxBlock(TDocxReadContext& context, const TXML* block) {
  const TBlockReading reading(context);
  // The pointers are gathered first, so the loop does not depend on the block's child list staying
  // unchanged; the nodes themselves must live on.
  const std::vector<const TXML*> children(block->Children().begin(), block->Children().end());
  for (const TXML* child : children) ReadDocxNode(context, child);
}

TDocxPart ReadDocxBody(TDocxReadContext& context, const std::function<TDocxPart(const TDocxPartStream&)>& openMainPart) {
  // Has to exist before the part is opened, because the children arrive during that call and the
  // run readers use the run state unchecked.
  const TBlockReading reading(context);
  // The loader's progress bar runs over the file's size; the body's text shares it out.
  const bool progress = ProgressOnLoad && context.Load.FileSize > 0;
  TDocxPartStream stream;
  // Some writers split the text over several bodies; each holds a part of it.
  stream.streamsChildren = [](const TXML& element, size_t depth) { return depth == 1 && element.tag == "w:body"; };
  stream.take = [&](const TDocxPart& part, const TXML& child, double shareRead) {
    // Set for each child, as the part is returned only after all of them have been read.
    context.CurrentPart = part;
    ReadDocxNode(context, &child);
    // A file size of 200000 and a share of 0.25 give a step of 50000.
    if (progress) DocShell().StepProgress(static_cast<int32_t>(static_cast<double>(context.Load.FileSize) * shareRead));
  };
  const TDocxPart part = openMainPart(stream);
  context.CurrentPart = part;
  std::vector<TSection*>& sections = context.Body.sections;
  // BreakSection put each new section in front, so three sections stand as S3, S2, S1. Moving them
  // to the front from the last to the first gives S3, then S2, S3, then S1, S2, S3.
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    context.Doc.TakeSection(*it);
    context.Doc.AddSectionFront(*it);
  }
  return part;
}

void ReadDocxNode(TDocxReadContext& context, const TXML* node) {
  switch (DocxElement(node->tag)) {
    case deP: ReadParagraph(context, node); return;
    case deR: ReadRun(context, node); return;
    case deT: AppendDocxText(context, node->text); return;
    case deFldSimple: ReadSimpleField(context, node); return;
    case deHyperlink: ReadHyperlink(context, node); return;
    case deBookmarkStart: ReadBookmarkStart(context, node); return;
    case deBookmarkEnd: ReadBookmarkEnd(context, node); return;
    case deSectPr:
      // A w:sectPr outside a paragraph belongs to the last section, so no break is written. In a
      // story it is passed over.
      if (context.Body.storyList == nullptr && !context.InHeaderFooter && !context.InNote && !context.Body.sections.empty()) {
        ReadDocxSection(context, node);
      }
      return;
    case deTbl: ReadDocxTable(context, node); return;
    case deTr: ReadDocxRow(context, node); return;
    case deTc: ReadDocxCell(context, node); return;
    default: break;
  }
  // Text deleted under change tracking does not belong to the document as it now reads.
  if (node->tag == "w:delText") return;
  // Unknown elements are transparent, so the text inside wrappers such as w:ins is still read.
  for (const TXML* child : node->Children()) ReadDocxNode(context, child);
}
