/*
 * Turns OpenDocument fields, tables of contents and notes into range objects of the document,
 * marked in the text by start and end tokens that carry the object's handle. ReadOdtField and
 * ReadOdtNote run while the body is being read and recurse through ReadOdtElements; the context's
 * current paragraph, phase and emitted formatting are the state they share with it.
 * LinkOdtTocEntries and RetargetOdtChapterFields scan the main text's paragraphs and the range
 * objects, so they have to run after the reading.
 */
#include "formats/odt/OdtFields.h"

#include <algorithm>
#include <array>
#include <string>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/ContentToken.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "formats/odt/OdtKeywords.h"
#include "formats/odt/OdtReadContext.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kSuperscript = 1;
constexpr int32_t kNormalPosition = 0;
constexpr std::u16string_view kOutlineLinkEnd = u"|outline";
// The eight characters of "|outline" and at least one character in front of them.
constexpr size_t kMinOutlineLinkLength = 9;

// Date and time elements of the same stamp share one type, since the picture switch tells them
// apart. A keyword not listed gets the table of contents type.
uint8_t FieldTypeOf(int keyword) {
  switch (keyword) {
    case Kw("text:title"): return 15;
    case Kw("text:subject"): return 16;
    case Kw("text:initial-creator"): return 17;
    case Kw("text:keywords"): return 18;
    case Kw("text:description"): return 19;
    case Kw("text:creator"): return 20;
    case Kw("text:creation-date"):
    case Kw("text:creation-time"): return 21;
    case Kw("text:modification-date"):
    case Kw("text:modification-time"): return 22;
    case Kw("text:print-date"):
    case Kw("text:print-time"): return 23;
    case Kw("text:page-count"): return 26;
    case Kw("text:word-count"): return kFieldTypeNumWords;
    case Kw("text:character-count"): return 28;
    case Kw("text:file-name"): return 29;
    case Kw("text:date"): return kFieldTypeDate;
    case Kw("text:time"): return kFieldTypeTime;
    case Kw("text:page-number"): return kFieldTypePage;
    case Kw("text:chapter"): return kFieldTypeStyleRef;
    default: return kFieldTypeToc;
  }
}

// 21 to 23 are the creation, modification and print stamps as FieldTypeOf numbers them.
bool HasDatePicture(uint8_t type) { return (type >= 21 && type <= 23) || type == kFieldTypeDate || type == kFieldTypeTime; }
bool HasNumberFormat(uint8_t type) { return (type >= 26 && type <= 28) || type == kFieldTypePage; }

// Opens a field at the end of the current paragraph and leaves it open: the caller must close it
// with an end token of the same handle, as ReadOdtFieldResult does. The field is added to the
// document before its handle is read, an order the other places here keep as well.
TField& StartOdtField(uint8_t type, std::u16string code, TOdtReadContext& context) {
  TField* field = CreateField(type).release();
  field->text = std::move(code);
  context.Doc.AddRangeObject(field);
  context.Load.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
  return *field;
}

// Reads the element's content as the field's result and closes the field. Paragraph and character
// count are compared before and after, so an element that produced no text gets a blank and the
// result is not empty.
void ReadOdtFieldResult(TXML* element, const TField& field, TOdtReadContext& context) {
  TPar* par = context.Load.CurPar;
  const int32_t count = par->CharCount();
  ReadOdtElements(element, context);
  if (context.Load.CurPar == par && par->CharCount() == count) AppendOdtText(u" ", context);
  TPar* end = context.Load.CurPar;
  // The content may have ended a paragraph and opened an empty one. The end token then goes into
  // the paragraph before it, so the field does not reach into text that follows; without such a
  // paragraph it stays in the current one.
  if (end->CharCount() == 0 && context.ParBeforeCurrent()) end = context.ParBeforeCurrent();
  end->AppendToken(ttFieldEnd, static_cast<int32_t>(field.Handle()));
}

// The code indexes the five names, so it must lie between 0 and 4; 3, for example, gives " \*
// roman".
std::u16string NumberFormatSwitch(std::u16string_view format) {
  static constexpr std::u16string_view kNames[] = {u"Arabic", u"alphabetic", u"ALPHABETIC", u"roman", u"ROMAN"};
  return u" \\* " + std::u16string(kNames[OdfNumFormatCode(format)]);
}

void ReadTableOfContents(TXML* element, TOdtReadContext& context) {
  // Outside the body, or when index fields are turned off, the entries are read as ordinary
  // content without a field around them.
  if (context.Doc.Flags().Test(TDocFlag::NoIndexFields) || context.Phase != TOdtPhase::Body) {
    ReadOdtElements(element, context);
    return;
  }
  const TXML* source = element->FindChild("text:table-of-content-source");
  if (HasOdfAttribute(source, "text:outline-level")) {
    int64_t level = 0;
    // Caps the level at 9 and takes 9 for text that is not a number: "3" gives 3, "12" and "x"
    // give 9. Without the attribute, TocLevel keeps its value.
    context.TocLevel = ParseOdfInt(OdfAttribute(source, "text:outline-level"), level)
                           ? static_cast<int32_t>(std::min<int64_t>(level, 9))
                           : 9;
  }
  const TField& field = StartOdtField(kFieldTypeToc, u"TOC \\h \\o \"1-9\"", context);
  // Saved instead of simply cleared afterwards, so an index inside another one does not end the
  // outer one's state.
  const bool saved = context.InToc;
  context.InToc = true;
  ReadOdtFieldResult(element, field, context);
  context.InToc = saved;
}

// The mark of a note: the automatic number, or the citation's own text ("?" for none).
void AppendNoteMark(TXML* citation, bool automatic, TOdtReadContext& context) {
  if (automatic) {
    RtfReaderAppendSpecial(context.Load, scNoteNumber);
    return;
  }
  TPar* par = context.Load.CurPar;
  const int32_t count = par->CharCount();
  ReadOdtElements(citation, context);
  if (context.Load.CurPar == par && par->CharCount() == count) AppendOdtText(u"?", context);
}

// Puts the mark between tokens that switch superscript on and off. With checkEmitted, a mark in
// text that is superscript already gets no tokens, since switching off after it would also change
// the text that follows. The number inside the note passes false because its tokens go into a new
// paragraph.
void AppendSuperscriptMark(TXML* citation, bool automatic, bool checkEmitted, TOdtReadContext& context) {
  TPar& par = *context.Load.CurPar;
  if (checkEmitted && context.Emitted[cpVerticalPosition] == kSuperscript) {
    AppendNoteMark(citation, automatic, context);
    return;
  }
  par.AppendToken(cpVerticalPosition, kSuperscript);
  AppendNoteMark(citation, automatic, context);
  context.Load.CurPar->AppendToken(cpVerticalPosition, kNormalPosition);
  // Keeps the record in step with the token just written; otherwise a later comparison with
  // Emitted would work from the old position.
  context.Emitted[cpVerticalPosition] = kNormalPosition;
}

// Ignores case for A to Z, so "Intro" and "INTRO" are one name, while accented letters still
// differ by case.
std::set<std::u16string, bool (*)(const std::u16string&, const std::u16string&)> BookmarkNames(const TDoc& doc) {
  auto less = [](const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
      auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
      return lower(x) < lower(y);
    });
  };
  // The plus turns the lambda, which captures nothing, into the plain function pointer that the
  // set's type names.
  std::set<std::u16string, bool (*)(const std::u16string&, const std::u16string&)> names(+less);
  for (const TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::Bookmark) names.insert(field->text);
  return names;
}

// A link without a recorded level gets 9, which lets LinkOdtTocEntries match it with outline
// levels 0 to 8.
int32_t TocLevelOf(const TField* link, const TOdtReadContext& context) {
  for (const auto& [field, level] : context.LinkTocLevels)
    if (field == link) return level;
  return 9;
}

}  // namespace

// Builds the field code first, with at most one switch or argument after the keyword, then opens
// the field and reads the element's content as its result. The conditions form one chain, so the
// first that fits decides.
void ReadOdtField(TXML* element, int keyword, TOdtReadContext& context) {
  if (keyword == Kw("text:table-of-content")) {
    ReadTableOfContents(element, context);
    return;
  }
  const uint8_t type = FieldTypeOf(keyword);
  std::u16string code(FieldKeyword(type));
  if (type == kFieldTypeStyleRef) {
    // A missing level counts as 1. The name is provisional: level 2 gives "Heading 2" here, and
    // RetargetOdtChapterFields later puts in the style the document uses for that level.
    const std::u16string level =
        HasOdfAttribute(element, "text:outline-level") ? OdfAttribute(element, "text:outline-level") : u"1";
    code += u" \"Heading " + level + u"\"";
    context.ChapterFieldRead = true;
  } else if (HasDatePicture(type) && HasOdfAttribute(element, "style:data-style-name")) {
    code += u" \\@ \"" + OdfDateStyleToFormat(OdfAttribute(element, "style:data-style-name"), context) + u"\"";
  } else if (HasNumberFormat(type) && HasOdfAttribute(element, "style:num-format")) {
    code += NumberFormatSwitch(OdfAttribute(element, "style:num-format"));
  } else if (keyword == Kw("text:file-name") && OdfAttribute(element, "text:display") == u"full") {
    code += u" \\p";
  }
  const TField& field = StartOdtField(type, std::move(code), context);
  ReadOdtFieldResult(element, field, context);
}

// Joins the parts of a date or time style into a picture: a short day, the text "/" and a short
// month give "d/M". Parts of other kinds are skipped.
std::u16string OdfDateStyleToFormat(std::u16string_view styleName, const TOdtReadContext& context) {
  const TXML* style = XmlEmptyNode();
  // The content's styles come first and the search stops at a hit, so they win over a style of the
  // same name in the styles part.
  for (const TXML* root : {context.Content, context.Styles}) {
    const TXML* styles = root->FindChild("office:automatic-styles");
    style = styles->FindChildByAttribute("number:date-style", "style:name", styleName);
    // Time fields name time styles, built of the same parts.
    if (style == XmlEmptyNode()) style = styles->FindChildByAttribute("number:time-style", "style:name", styleName);
    if (style != XmlEmptyNode()) break;
  }
  // Settled before the loop because the am-pm part may follow the hours whose letter depends on
  // it.
  const bool twelveHours = style->FindChild("number:am-pm") != XmlEmptyNode();
  std::u16string picture;
  for (const TXML* part : style->Children()) {
    const bool shortForm = OdfAttribute(part, "number:style") == u"short";
    const bool textual = OdfAttribute(part, "number:textual") == u"true";
    switch (FindOdfKeyword(part->tag)) {
      case Kw("number:day"): picture += shortForm ? u"d" : u"dd"; break;
      case Kw("number:day-of-week"): picture += shortForm ? u"ddd" : u"dddd"; break;
      case Kw("number:month"):
        if (textual)
          picture += shortForm ? u"MMM" : u"MMMM";
        else
          picture += shortForm ? u"M" : u"MM";
        break;
      case Kw("number:year"): picture += shortForm ? u"yy" : u"yyyy"; break;
      case Kw("number:hours"):
        if (twelveHours)
          picture += shortForm ? u"h" : u"hh";
        else
          picture += shortForm ? u"H" : u"HH";
        break;
      case Kw("number:minutes"): picture += shortForm ? u"m" : u"mm"; break;
      case Kw("number:seconds"): picture += shortForm ? u"s" : u"ss"; break;
      case Kw("number:am-pm"): picture += u"tt"; break;
      case Kw("number:text"):
        for (const TXML* text : part->Children()) picture += text->text;
        // The element's own text counts only when it has no child nodes.
        if (part->Count() == 0) picture += part->text;
        break;
      default: break;
    }
  }
  return picture;
}

// Works in three stages: the reference mark goes into the current paragraph, the note's paragraphs
// collect in a local list, and that list is then moved to the end of the footnote or endnote
// story. Phase is not Body while the note is read, so a note inside a note is skipped by the first
// test.
void ReadOdtNote(TXML* element, TOdtReadContext& context) {
  if (!HasOdfAttribute(element, "text:note-class") || context.Phase != TOdtPhase::Body ||
      context.Doc.Flags().Test(TDocFlag::StoryFragment))
    return;
  // A class other than "footnote" makes an endnote.
  const bool endnote = OdfAttribute(element, "text:note-class") != u"footnote";
  TDoc& doc = context.Doc;
  const bool inParagraph = context.InParagraph;
  context.InParagraph = false;

  TXML* citation = element->FindChild("text:note-citation");
  const bool automatic = !HasOdfAttribute(citation, "text:label");
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  if (automatic) reference->flags |= ffAutoNumber;
  doc.AddRangeObject(reference);
  TPar& referencePar = *context.Load.CurPar;
  referencePar.AppendToken(ttFieldStart, static_cast<int32_t>(reference->Handle()));
  AppendSuperscriptMark(citation, automatic, true, context);
  // Fetched again, because reading the citation can change the current paragraph.
  context.Load.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(reference->Handle()));

  context.Phase = endnote ? TOdtPhase::Endnote : TOdtPhase::Footnote;
  std::vector<std::unique_ptr<TPar>> pars;
  auto* savedList = context.StoryList;
  TPar* savedPar = context.Load.CurPar;
  // Points at a local vector, so the old list must be back in place before this function returns.
  context.StoryList = &pars;
  std::unique_ptr<TPar> first = NewPar(doc);
  first->Format() = context.Load.DefaultParProps;
  TPar& markPar = context.AddBlockPar(std::move(first));
  TField* noteText = CreateFieldOfKind(TFieldKind::NoteText).release();
  TField* number = CreateFieldOfKind(TFieldKind::NoteNumberMark).release();
  // Reference and note text point at each other, so either one leads to its counterpart.
  noteText->partner = reference;
  reference->partner = noteText;
  doc.AddRangeObject(noteText);
  doc.AddRangeObject(number);
  markPar.AppendToken(ttFieldStart, static_cast<int32_t>(noteText->Handle()));
  markPar.AppendToken(ttFieldStart, static_cast<int32_t>(number->Handle()));
  AppendSuperscriptMark(citation, automatic, false, context);
  context.Load.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(number->Handle()));

  // The note's first paragraph begins with the mark, after its own format.
  const TMemory& content = markPar.Content();
  // The finished mark is lifted out as bytes and a character count, so that it can be put at the
  // start of the note's real first paragraph. The copy must come before Clear, because content
  // refers to the paragraph's own memory.
  context.NoteMark.assign(content.Data(), content.Data() + content.Length());
  context.NoteMarkChars = markPar.CharCount();
  context.HasNoteMark = true;
  markPar.EditContent().Clear();
  markPar.RecountChars();
  // Formatting and list state belong to the text around the note. They are saved here and put back
  // after the body, and the body starts outside a list with depth -1, so a list in the note cannot
  // continue the outer one.
  const TCharProps emitted = context.Emitted;
  const TCharProps base = context.Base;
  const TCharProps wanted = context.Wanted;
  TAutoList* list = context.List;
  const int32_t depth = context.ListDepth;
  context.List = nullptr;
  context.ListDepth = -1;
  ReadOdtElements(element->FindChild("text:note-body"), context);
  context.Emitted = emitted;
  context.Base = base;
  context.Wanted = wanted;
  context.List = list;
  context.ListDepth = depth;

  // A last paragraph without characters would show as a blank line, yet may hold tokens, so its
  // content moves to the end of the paragraph before it. If it was the note's sole paragraph it is
  // dropped, and the next block builds a new one.
  if (!pars.empty() && pars.back()->CharCount() == 0) {
    std::unique_ptr<TPar> empty = context.RemoveLastBlockPar();
    if (!pars.empty()) {
      pars.back()->EditContent().AppendMemory(empty->Content());
      pars.back()->ContentChanged(0);
    }
  }
  if (pars.empty()) {
    // A note without paragraphs still shows its mark and a blank.
    TPar& only = context.AddBlockPar(NewPar(doc));
    only.Format() = context.Load.DefaultParProps;
    // Tested so that a mark which has been placed already is not written twice.
    if (context.HasNoteMark) {
      only.EditContent().Append(context.NoteMark.data(), static_cast<int32_t>(context.NoteMark.size()));
      only.ContentChanged(context.NoteMarkChars);
    }
    AppendOdtText(u" ", context);
    RtfReaderAppendSpecial(context.Load, scParagraphMark);
  }
  context.HasNoteMark = false;
  context.NoteMark.clear();
  // Closes the field that was opened ahead of the number in the mark, so it spans the whole note.
  // The block above guarantees that there is a last paragraph.
  pars.back()->AppendToken(ttFieldEnd, static_cast<int32_t>(noteText->Handle()));
  context.StoryList = savedList;
  context.Load.CurPar = savedPar;
  const TNoteKind kind = endnote ? TNoteKind::Endnote : TNoteKind::Footnote;
  noteText->noteKind = reference->noteKind = kind;
  auto& story = context.Load.StoryPars[static_cast<size_t>(endnote ? TStoryList::Endnotes : TStoryList::Footnotes)];
  for (std::unique_ptr<TPar>& par : pars) story.push_back(std::move(par));
  context.Phase = TOdtPhase::Body;
  context.InParagraph = inParagraph;
}

// Gives table of contents links that end in "|outline" real bookmarks to jump to. Links and
// headings are paired by order, not by text: one walk over the main text hands the next waiting
// link to the next paragraph whose outline level is below the link's level. With two links of
// level 2, the first two paragraphs at level 0 or 1 get them, and one at level 2 is passed over.
void LinkOdtTocEntries(TOdtReadContext& context) {
  TDoc& doc = context.Doc;
  auto names = BookmarkNames(doc);
  // Collected before the second loop, which adds bookmarks to the document's range objects and
  // could disturb a walk over them.
  std::vector<TField*> pending;
  const std::vector<TField*>& fields = doc.RangeObjects();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    TField* field = *it;
    if (field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeHyperlink) continue;
    const std::u16string bookmark = ParseHyperlinkField(field->text).bookmark;
    // A link whose bookmark exists has its target already and is left alone.
    if (names.contains(bookmark) || bookmark.size() < kMinOutlineLinkLength || !bookmark.ends_with(kOutlineLinkEnd)) continue;
    pending.push_back(field);
  }
  // Earliest link first.
  std::reverse(pending.begin(), pending.end());
  int counter = 1;
  size_t next = 0;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main) && next < pending.size(); ++i) {
    TPar& par = doc.Par(i);
    const int32_t level = GetParProp(par.Format(), ppOutlineLevel);
    TField* link = pending[next];
    if (level == kUnsetProp || level >= TocLevelOf(link, context)) continue;
    std::u16string name;
    // The set ignores case, so an existing "H1" makes the first new name "h2".
    do {
      name = u"h" + platform::Utf8ToUtf16(std::to_string(counter++));
    } while (names.contains(name));
    names.insert(name);
    TField* bookmark = CreateBookmark(name).release();
    doc.AddRangeObject(bookmark);
    const auto handle = static_cast<int32_t>(bookmark->Handle());
    // Both tokens go in at position 0, so the end is inserted first and the start then lands in
    // front of it. The result is an empty bookmark at the very start of the paragraph.
    InsertContentToken(par.EditContent(), 0, ttFieldEnd, handle);
    InsertContentToken(par.EditContent(), 0, ttFieldStart, handle);
    par.ContentChanged(0);
    // Parsing and rebuilding changes the bookmark and carries the other parsed parts of the target
    // over.
    THyperlinkTarget target = ParseHyperlinkField(link->text);
    target.bookmark = name;
    link->text = BuildHyperlinkField(target);
    ++next;
  }
}

// Points chapter fields at the styles the document really uses. It counts main text paragraphs per
// style, picks the most used style for each outline level, and rewrites the field codes. If
// "Heading 1" is unused and "Kapitel", also at level 0, has 12 paragraphs, STYLEREF "Heading 1"
// becomes STYLEREF "Kapitel".
void RetargetOdtChapterFields(TOdtReadContext& context) {
  TDoc& doc = context.Doc;
  TStyleList& styles = doc.Styles();
  std::vector<int32_t> counts(static_cast<size_t>(styles.Count()), 0);
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    const int32_t style = GetParProp(doc.Par(i).Format(), ppStyle);
    // The index check also guards the access to counts; styles at body text level are no headings
    // and are not counted.
    if (!styles.IsValidIndex(style) || GetParProp(styles[style].ParFormat, ppOutlineLevel) == kOdtBodyTextLevel) continue;
    ++counts[static_cast<size_t>(style)];
  }
  std::array<int, 9> chosen;
  // -1 marks a level for which no style is found; fields for that level keep their code.
  chosen.fill(-1);
  for (int i = styles.Count() - 1; i >= 0; --i) {
    const int32_t level = GetParProp(styles[i].ParFormat, ppOutlineLevel);
    if (level < 0 || level >= kOdtBodyTextLevel) continue;
    int& current = chosen[static_cast<size_t>(level)];
    // Walking down from the last style with a strict comparison lets the higher index win a tie. A
    // level whose styles are all unused still gets one of them.
    if (current < 0 || counts[static_cast<size_t>(i)] > counts[static_cast<size_t>(current)]) current = i;
  }
  const std::vector<TField*>& fields = doc.RangeObjects();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    TField* field = *it;
    if (field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeStyleRef) continue;
    const TStyleRefTarget target = ParseStyleRefField(styles, field->text);
    if (target.style < 0) continue;
    const std::u16string& display = styles[target.style].DisplayName;
    if (display.empty()) continue;
    // The level is read from the last character of the style's name: "Heading 3" gives 2. A name
    // that does not end in 1 to 9 falls outside 0 to 8, and its field stays as it is.
    const int level = display.back() - u'1';
    if (level < 0 || level > 8 || chosen[static_cast<size_t>(level)] < 0) continue;
    field->text = u"STYLEREF \"" + styles[chosen[static_cast<size_t>(level)]].DisplayName + u"\"";
  }
}
