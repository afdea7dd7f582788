/*
 * Turns field, bookmark and index entry groups into range objects of the document, each marked in
 * paragraph content by a start and an end token that carry its handle. ReadField lets the parser
 * read the group's body; on the way, the instruction comes back through
 * CreateFieldFromInstruction, which sets m_current, and the field is closed once the body is done.
 * Form field data takes the same path, waiting in m_formField until the instruction is complete. A
 * bookmark's two ends are separate groups, paired by name through the context's OpenRanges. Index
 * entries are read by a loop of their own and written start and end together.
 */
#include "formats/rtf/RtfFieldReader.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "formats/rtf/RtfGroupParser.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfStories.h"
#include "formats/rtf/RtfTextRuns.h"
#include "platform/CodePage.h"

namespace {

constexpr uint8_t kFieldTypeIncludePicture = 67;
constexpr uint8_t kFieldTypePrivate = 77;
constexpr char16_t kShapePlainCode = 10;

// The content offset of the object's token with the tag in the paragraph; -1 when none.
int32_t TokenOffset(const TPar& par, uint8_t tag, THandle handle) {
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    // The token stores the handle as a signed number, so it is cast back before the comparison.
    if (item.isToken && item.token.tag == tag && static_cast<THandle>(item.token.value) == handle) return item.offset;
  }
  return -1;
}

// A hyperlink ends among the tokens from offset on.
bool HyperlinkEndsAfter(const TPar& par, int32_t offset) {
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.offset < offset || !item.isToken || item.token.tag != ttFieldEnd) continue;
    // An end token says only which range it closes, so the kind and type come from looking up the
    // handle; one that finds no field is passed over.
    const TField* field = FieldHandles().Find(static_cast<THandle>(item.token.value));
    if (field != nullptr && field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeHyperlink) return true;
  }
  return false;
}

// The offset must be that of a token's first byte. The count is taken anew after the direct edit,
// because the code here decides by CharCount() whether a paragraph or a result is empty.
void RemoveToken(TPar& par, int32_t offset) {
  par.EditContent().Delete(offset, kTokenSize);
  par.RecountChars();
}

std::u16string Quoted(std::u16string_view text) { return u"\"" + EscapeFieldArgument(text) + u"\""; }

}  // namespace

TRtfFieldReader::TRtfFieldReader(TDocLoadContext& context, const TParts& parts) : m_context(context), m_parts(parts) {}

// Does nothing outside ReadField, or when the current field already exists: the first instruction
// that makes a field wins. If none could be made, m_current stays null and a later instruction in
// the same group may still make one.
void TRtfFieldReader::CreateFieldFromInstruction(const std::u16string& instruction) {
  // Taken out before the early return, so that data read for an ignored instruction cannot end up
  // on a later field.
  std::optional<TFormFieldRecord> formField = std::exchange(m_formField, std::nullopt);
  if (m_fieldDepth == 0 || m_current != nullptr) return;
  m_current = NewFieldFromCode(m_context, instruction, kAnyFieldType, m_parts.stories.InHeaderFooter());
  if (m_current != nullptr && IsFormField(m_current->FieldType())) m_current->formField = std::move(formField);
}

// Walks the group with its own depth count, starting at 1 because the opening words are already
// read past. If the source ends early, the values read so far still make a record.
void TRtfFieldReader::ReadFormField(size_t openingLength) {
  TRtfInput& input = m_parts.input;
  input.Advance(openingLength);
  TFormFieldRecord record;
  // Kept aside until the loop ends, since "\ffdefres" may follow "\ffres". A result of 25 with a
  // default of 1 gives a checked box, 1 is checked whatever the default, and 0 is unchecked.
  int32_t result = 0;
  for (int depth = 1; depth > 0;) {
    const int c = input.Peek(0);
    if (c < 0) break;
    if (c == '}') {
      --depth;
      input.Advance(1);
    } else if (c == '{') {
      const TRtfGroupWord word = input.GroupWord();
      if (word.keyword == kwFfname || word.keyword == kwFfdeftext) {
        input.Advance(word.openingLength);
        (word.keyword == kwFfname ? record.name : record.defaultText) = m_parts.parser.ReadDestinationText();
        // ReadDestinationText stops at the group's "}", which is taken here; depth was not raised
        // for this group, so it must not be lowered either.
        input.Advance(1);
      } else if (word.ignorable) {
        input.SkipGroup();
      } else {
        // Other groups are entered, so the words inside them count as if they stood directly in
        // the form field.
        ++depth;
        input.Advance(1);
      }
    } else if (c == '\\' && IsRtfLetter(input.Peek(1))) {
      TRtfToken token;
      const int keyword = input.ReadControlWord(token);
      const int32_t value = RtfParamValue(token);
      switch (keyword) {
        // Clamped before the cast, so that the enum only receives 0, 1 or 2: a parameter of 7
        // becomes 2.
        case kwFftype: record.type = static_cast<TFormFieldType>(std::clamp(value, 0, 2)); break;
        case kwFfres: result = value; break;
        case kwFfdefres: record.defaultChecked = value == 1; break;
        case kwFfsize: record.autoSize = value == 0; break;
        case kwFfhps: record.size = std::clamp(value, 0, 3276); break;
        default: break;
      }
    } else {
      // An escaped symbol goes as a pair; otherwise the brace of "\}" would be counted as the end
      // of a group.
      input.Advance(c == '\\' ? 2 : 1);
    }
    input.KeepFilled();
  }
  // 25 stands for "as the default".
  record.checked = result == 25 ? record.defaultChecked : result == 1;
  // Replaces data read earlier for the same instruction and waits for CreateFieldFromInstruction.
  m_formField = std::move(record);
}

void TRtfFieldReader::AppendPageNumberField() {
  TField* field = NewFieldFromCode(m_context, u"PAGE", kFieldTypePage, false);
  if (field == nullptr) return;
  // The field is completed right here, so it must not stay among the ranges still open.
  std::erase(m_context.OpenRanges, field);
  m_context.CurPar->AppendText(u"1");
  // With false the end token stays in this paragraph, directly after the "1".
  AppendEndToken(*field, false);
}

// Reads one field with its result; fields nested in the result come back here through
// ParseGroupBody.
void TRtfFieldReader::ReadField(size_t openingLength) {
  // A field inside another field's instruction makes no object; its whole group is skipped.
  if (m_parts.text.Discarding() || m_parts.text.InFieldInstruction()) {
    m_parts.input.SkipGroup();
    return;
  }
  m_parts.input.Advance(openingLength);
  // The outer field is put aside, so that a nested field starts without one and its instruction is
  // not taken for a repeated one of the outer field.
  TField* outer = m_current;
  m_current = nullptr;
  // Paragraph and character count together show whether the body added a result: 12 characters
  // before and 12 after in the same paragraph mean an empty one, while a result that moved on to
  // another paragraph is not empty.
  const TPar* parBefore = m_context.CurPar;
  const int32_t charsBefore = m_context.CurPar->CharCount();
  ++m_fieldDepth;
  m_parts.parser.ParseGroupBody(true);
  --m_fieldDepth;
  TField* field = m_current;
  m_current = outer;
  // Without a usable instruction there is no field, and what the body added stays as ordinary
  // content.
  if (field == nullptr) return;
  // Must come before DropField, which deletes the field and would leave a dangling pointer in the
  // list.
  std::erase(m_context.OpenRanges, field);
  const bool emptyResult = m_context.CurPar == parBefore && m_context.CurPar->CharCount() == charsBefore;
  if (emptyResult && !FillEmptyResult(*field)) {
    DropField(*field);
    return;
  }
  // An index entry's end stays in the current paragraph even when that is empty; other fields may
  // end in the paragraph before.
  AppendEndToken(*field, field->FieldType() != kFieldTypeIndexEntry);
}

bool TRtfFieldReader::FillEmptyResult(TField& field) {
  TPar& par = *m_context.CurPar;
  switch (field.FieldType()) {
    case kFieldTypeIndexEntry:
      // An index entry shows nothing in the text, so it is kept with its result empty.
      return true;
    case kFieldTypeIncludePicture:
      AppendPlaceholderPicture();
      return true;
    case kFieldTypeSymbol: {
      std::u16string fontName;
      const int32_t code = ParseSymbolField(field.text, fontName);
      // Codes below 32 are control characters, not symbols; the field stays, without a result.
      if (code < 32) return true;
      if (fontName.empty()) {
        par.AppendText(std::u16string(1, static_cast<char16_t>(code)));
        return true;
      }
      const TRegFont& font = FontManager().FindOrAddFont(fontName, kDefaultCharset);
      par.AppendToken(cpFont, static_cast<int32_t>(font.Handle));
      par.AppendText(std::u16string(1, static_cast<char16_t>(code)));
      // Back to the font in effect, or the text after the field would go on in the symbol's font.
      par.AppendToken(cpFont, m_parts.characters.Props()[cpFont]);
      return true;
    }
    case kFieldTypeFormCheckBox:
      par.AppendToken(cpFont, static_cast<int32_t>(FontManager().WingdingsFont().Handle));
      par.AppendText(FormFieldResultText(field));
      par.AppendToken(cpFont, m_parts.characters.Props()[cpFont]);
      return true;
    case kFieldTypeFormText:
      par.AppendText(FormFieldResultText(field));
      return true;
    case kFieldTypePrivate:
      // Makes ReadField remove the field altogether.
      return false;
    case kFieldTypeHyperlink: {
      // A linked picture before the field moves into it.
      if (par.CharCount() == 0 || par.GetLastChar() != kShapePlainCode) return false;
      // The last character is known to be a shape here, so its token is the picture: with 7
      // characters it is the one at index 6.
      const int32_t pictureOffset = par.CharToOffset(par.CharCount() - 1);
      // A hyperlink's end after the picture means that the picture already belongs to that link,
      // and it is left there.
      if (HyperlinkEndsAfter(par, pictureOffset)) return false;
      // The shape's handle has to be read before RemoveToken deletes the bytes it is stored in.
      const int32_t value = ReadContentToken(par.Content().Data() + pictureOffset).value;
      RemoveToken(par, pictureOffset);
      // Appending puts the picture behind the field's start token, and ReadField adds the end
      // token after it, so the order picture, start becomes start, picture, end.
      par.AppendToken(ttShape, value);
      return true;
    }
    default:
      par.AppendText(u"?");
      return true;
  }
}

void TRtfFieldReader::AppendPlaceholderPicture() {
  // A white square an inch wide stands for the linked picture until the field is updated.
  constexpr int32_t kPlaceholderSize = 1440;
  auto shape = std::make_unique<TShape>(&m_context.Doc);
  shape->Props().SetProp(kShapePropFillColor, 0xFFFFFF);
  // On failure the unique_ptr frees the shape, and the field is kept with an empty result.
  if (!shape->MakeFillColorPicture()) return;
  shape->Props().naturalWidth = shape->Props().naturalHeight = kPlaceholderSize;
  TShape* placed = shape.release();
  m_context.Doc.AddShape(placed);
  m_context.CurPar->AppendToken(ttShape, static_cast<int32_t>(placed->Handle()));
}

// Expects the field to be out of OpenRanges already. The start token is found through the field's
// handle and the document gives up its pointer, both before the delete, so nothing here refers to
// a freed field.
void TRtfFieldReader::DropField(TField& field) {
  TPar& par = *m_context.CurPar;
  if (const int32_t offset = TokenOffset(par, ttFieldStart, field.Handle()); offset >= 0) RemoveToken(par, offset);
  m_context.Doc.TakeRangeObject(&field);
  delete &field;
}

// When the result ends with a paragraph break, the current paragraph is a new, empty one. With
// toParBefore the end token then goes to the end of the paragraph before, so the range does not
// reach into the next one; if there is no such paragraph, it stays in the current one.
void TRtfFieldReader::AppendEndToken(TField& field, bool toParBefore) {
  TPar* target = m_context.CurPar;
  if (toParBefore && target->CharCount() == 0) {
    if (TPar* before = m_parts.stories.ParBeforeCurrent()) target = before;
  }
  target->AppendToken(ttFieldEnd, static_cast<int32_t>(field.Handle()));
}

void TRtfFieldReader::ReadBookmarkStart(size_t openingLength) {
  m_parts.input.Advance(openingLength);
  std::u16string name = m_parts.parser.ReadDestinationText();
  m_parts.input.Advance(1);
  // Checked only after the group is consumed, so an ignored bookmark leaves no text behind. Names
  // stay in the set after the bookmark ends, so the first of two equal names wins for the whole
  // document.
  if (m_parts.stories.InHeaderFooter() || m_bookmarkNames.contains(name)) return;
  m_bookmarkNames.insert(name);
  TField* bookmark = CreateBookmark(name).release();
  m_context.Doc.AddRangeObject(bookmark);
  // The list only borrows the pointer until ReadBookmarkEnd finds it by name.
  m_context.OpenRanges.push_back(bookmark);
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(bookmark->Handle()));
}

void TRtfFieldReader::ReadBookmarkEnd(size_t openingLength) {
  m_parts.input.Advance(openingLength);
  const std::u16string name = m_parts.parser.ReadDestinationText();
  m_parts.input.Advance(1);
  if (m_parts.text.Discarding()) return;
  auto& open = m_context.OpenRanges;
  // Searches from the range opened last; bookmarks may overlap, so the match need not be the last
  // element. An end without an open start is ignored.
  const auto it = std::find_if(open.rbegin(), open.rend(), [&name](const TField* field) {
    return field != nullptr && field->Kind() == TFieldKind::Bookmark && field->text == name;
  });
  if (it == open.rend()) return;
  TField& bookmark = **it;
  // A reverse iterator's base() lies one element further on: for the element at index 2 it is
  // index 3, so next(it).base() is the element itself. The reference to the bookmark is taken
  // before, as the erase invalidates the iterator.
  open.erase(std::next(it).base());
  AppendEndToken(bookmark, !IsRangeStartAtParStart(m_context, bookmark));
}

std::u16string TRtfFieldReader::ReadIndexArgument(size_t openingLength) {
  m_parts.input.Advance(openingLength);
  std::u16string text = m_parts.parser.ReadDestinationText();
  m_parts.input.Advance(1);
  return text;
}

// Collects the entry's parts in local strings and builds an XE instruction from them. The loop
// handles escapes and braces itself, since the text must go into those strings and not into the
// paragraph.
void TRtfFieldReader::ReadIndexEntry(size_t openingLength) {
  TRtfInput& input = m_parts.input;
  TRtfTextRuns& text = m_parts.text;
  if (text.Discarding() || text.InFieldInstruction() || m_parts.stories.InHeaderFooter()) {
    input.SkipGroup();
    return;
  }
  input.Advance(openingLength);
  std::u16string entry;
  std::u16string reading;
  std::u16string range;
  std::u16string crossReference;
  bool bold = false;
  bool italic = false;
  std::u16string* target = &entry;
  std::u16string* outerTarget = text.DestinationText();
  for (int depth = 1; depth > 0;) {
    // HandleUnicode is not told where to write and uses the destination text, so this has to
    // follow target, which changes at "\yxe", on each turn.
    text.SetDestinationText(target);
    const int c = input.Peek(0);
    if (c < 0) break;
    if (c == '}') {
      --depth;
      input.Advance(1);
    } else if (c == '{') {
      const TRtfGroupWord word = input.GroupWord();
      if (word.keyword == kwRxe) {
        range = ReadIndexArgument(word.openingLength);
      } else if (word.keyword == kwTxe) {
        crossReference = ReadIndexArgument(word.openingLength);
      } else if (word.ignorable || (word.keyword != kNoRtfKeyword && IsRtfDestination(word.keyword))) {
        input.SkipGroup();
      } else {
        // A plain formatting group is entered, and its text belongs to the entry.
        ++depth;
        input.Advance(1);
      }
    } else if (c == '\\' && IsRtfLetter(input.Peek(1))) {
      TRtfToken token;
      const int keyword = input.ReadControlWord(token);
      if (keyword == kwBxe) bold = true;
      if (keyword == kwIxe) italic = true;
      // From here on text goes to the reading, to the end of the group.
      if (keyword == kwYxe) target = &reading;
      if (keyword == kwU) text.HandleUnicode(RtfParamValue(token));
    } else if (c == '\\' && input.Peek(1) == '\'') {
      const std::string bytes = input.ReadHexEscapes();
      // With no hex digit nothing was decoded, so the two bytes of "\'" are stepped over to keep
      // the loop moving.
      if (bytes.empty()) input.Advance(2);
      *target += platform::DecodeCodePage(bytes, text.AnsiCodePage());
    } else if (c == '\\') {
      const int next = input.Peek(1);
      input.Advance(2);
      // Escaped colons, backslashes and braces stand for themselves; other control symbols add
      // nothing.
      if (next == ':' || next == '\\' || next == '{' || next == '}') target->push_back(static_cast<char16_t>(next));
    } else if (c < 32) {
      input.Advance(1);
    } else {
      std::string bytes;
      // The whole run is gathered before decoding, because a character of a multi-byte code page
      // may take several bytes. At the source's end Peek gives -1, which ends the run too.
      for (int b = c; b >= 32 && b != '\\' && b != '{' && b != '}'; b = input.Peek(0)) {
        bytes.push_back(static_cast<char>(b));
        input.Advance(1);
      }
      *target += platform::DecodeCodePage(bytes, text.AnsiCodePage());
    }
    input.KeepFilled();
  }
  // The destination still points at a local string and must be put back before any return below.
  text.SetDestinationText(outerTarget);
  if (entry.empty() || m_context.Doc.Flags().Test(TDocFlag::NoIndexFields)) return;
  // The switches follow in a fixed order; a bold entry Cats with no other parts gives XE "Cats"
  // \b.
  std::u16string code = u"XE " + Quoted(entry);
  if (!range.empty()) code += u" \\r " + Quoted(range);
  if (!crossReference.empty()) code += u" \\t " + Quoted(crossReference);
  if (!reading.empty()) code += u" \\y " + Quoted(reading);
  if (bold) code += u" \\b";
  if (italic) code += u" \\i";
  std::unique_ptr<TField> field = CreateField(kFieldTypeIndexEntry);
  field->text = std::move(code);
  TField* entryField = field.release();
  m_context.Doc.AddRangeObject(entryField);
  // Start and end are written together, so the entry never enters OpenRanges.
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(entryField->Handle()));
  m_context.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(entryField->Handle()));
}
