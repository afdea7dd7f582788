/*
 * Checks that text edits can be run, undone and redone without losing text, formats or the objects
 * that the text refers to. A sub-operation is created first and changes the document in Redo,
 * which also serves as its first run; Undo takes the change back. Most tests compare text dumps of
 * the document through ExpectToggles. Others check that the places of range objects stay right
 * after an edit, and that removed shapes, fields, rows and sections live as long as either the
 * document or the sub-operation holds their text. Field insertion and in-place replacement are
 * driven through the same Redo and Undo.
 */
#include "document/ops/InsDelOperation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/FormattedText.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/ops/FastReplaceTextOperation.h"
#include "document/ops/InsDelFieldOperation.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"

namespace {

// The alignment serves as a visible label for a paragraph format: value 2 shows up as {5=2} in a
// dump and the default 0 as nothing, so a dump tells which paragraph's format survived.
struct TAlignedPar {
  TContentBuilder content;
  int32_t alignment = 0;
};

// Replaces the main text with the paragraphs.
void SetMainText(TDoc& doc, const std::vector<TAlignedPar>& pars) {
  while (doc.StoryParCount(TStory::Main) > 0) doc.RemovePar(0);
  for (size_t i = 0; i < pars.size(); ++i) {
    std::unique_ptr<TPar> par = NewPar(doc);
    par->Format() = DefaultParFormat();
    SetParProp(par->Format(), ppAlignment, pars[i].alignment);
    pars[i].content.Into(*par);
    doc.InsertPar(static_cast<int32_t>(i), std::move(par), TStory::Main);
  }
  // The paragraphs were exchanged directly and not by an operation, so the section ranges have to
  // be marked for recomputing here.
  doc.Flags().Set(TDocFlag::SectionRangesStale);
}

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }

TTextRange Range(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  TTextRange r;
  SetTextRange(r, startPar, startChar, endPar, endChar);
  return r;
}

// Runs the sub-operation's first run, then undo, redo and undo again, checking each state.
void ExpectToggles(TDoc& doc, TSubOperation& sub, const std::string& changed) {
  // The second Undo matters: it shows that Redo recorded again what Undo needs. The document ends
  // as it began, so a caller can go on with another sub-operation on the same text.
  const std::string original = DumpDocument(doc);
  sub.Redo();
  EXPECT_EQ(DumpDocument(doc), changed);
  sub.Undo();
  EXPECT_EQ(DumpDocument(doc), original);
  sub.Redo();
  EXPECT_EQ(DumpDocument(doc), changed);
  sub.Undo();
  EXPECT_EQ(DumpDocument(doc), original);
}

// Each range object's place and nesting, the lists and the locked ranges, objects named by their
// texts.
std::string RangeObjectState(TDoc& doc) {
  // Brings the list up to date before reading it. When the stale flag is set, this reads the
  // places from the text; otherwise the result shows the places that the edit itself kept up.
  RefreshFieldList(doc);
  auto name = [](const TField* field) { return field != nullptr ? std::string(field->text.begin(), field->text.end()) : "-"; };
  auto at = [](const TTextPos& pos) { return std::to_string(pos.paragraph) + "." + std::to_string(pos.character); };
  std::string out;
  for (int list : {kAllRangeObjects, kBookmarkList, kLockedFragmentList, kIndexEntryList}) {
    for (const TField* field : doc.RangeObjects(list)) {
      out += name(field);
      // Places and nesting are written once, with the list of all objects; the other lists show
      // just which objects they hold and in what order.
      if (list == kAllRangeObjects)
        out += " " + at(field->range.start) + "-" + at(field->range.end) + " in " + name(field->enclosingAtStart) + "/" +
               name(field->enclosingAtEnd);
      out += "; ";
    }
    out += "\n";
  }
  for (int32_t i = 0; i < doc.lockedRanges->GetCount(); ++i)
    out += at(doc.lockedRanges->GetRange(i).start) + "-" + at(doc.lockedRanges->GetRange(i).end) + " ";
  return out;
}

}  // namespace

TEST(InsDelOperation, RangeObjectPlacesKeptUpByEditsMatchAFullRefresh) {
  TMemory typed;
  typed.AppendText(u"XY");
  TMemory split;
  split.AppendText(u"X");
  // A paragraph end inside inserted text takes two parts, the mark character and then the end with
  // its format. In the text below, the bare kParagraphEndUnit stands for an end that brings no
  // format of its own.
  AppendContentToken(split, ttSpecialChar, scParagraphMark);
  AppendParagraphEnd(split, DefaultParFormat());
  split.AppendText(u"Y");
  TMemory whole;
  whole.AppendText(u"new");
  AppendContentToken(whole, ttSpecialChar, scParagraphMark);
  whole.AppendWord(kParagraphEndUnit);
  struct TCase {
    const char* name;
    // A function and not a ready operation, because each case gets a fresh document and the
    // operation has to be created on that one.
    std::function<std::unique_ptr<TInsDelOperation>(TDoc&)> edit;
    bool keptUp;  // false: the edit moves marks, and the next lookup reads the whole text again
  };
  // Positions count characters, not boundary marks: in the first paragraph a to f are 0 to 5 and
  // the paragraph mark is 6. A therefore starts at 2, and removing 3 to 5 takes "de" along with
  // P's start mark between them. Inserting at 1.3 lands between "i" and "j", inside L, and
  // removing from 0.6 to 1.1 takes the paragraph mark and "g", which joins the paragraphs without
  // touching a boundary mark.
  const TCase cases[] = {
      {"typed before marks", [&](TDoc& d) { return TInsDelOperation::Insertion(d, TStory::Main, 0, 1, typed, TTextObjects::Held); }, true},
      {"typed at a start mark", [&](TDoc& d) { return TInsDelOperation::Insertion(d, TStory::Main, 0, 2, typed, TTextObjects::Held); }, true},
      {"split inside an object", [&](TDoc& d) { return TInsDelOperation::Insertion(d, TStory::Main, 1, 3, split, TTextObjects::Held); }, true},
      {"paragraphs appended", [&](TDoc& d) { return TInsDelOperation::Insertion(d, TStory::Main, d.ParCount(), 0, whole, TTextObjects::Held); }, true},
      {"removed before marks", [](TDoc& d) { return TInsDelOperation::Removal(d, TStory::Main, Range(0, 0, 0, 1), TTextObjects::Held); }, true},
      {"paragraphs joined", [](TDoc& d) { return TInsDelOperation::Removal(d, TStory::Main, Range(0, 6, 1, 1), TTextObjects::Held); }, true},
      {"removed with a mark", [](TDoc& d) { return TInsDelOperation::Removal(d, TStory::Main, Range(0, 3, 0, 5), TTextObjects::Held); }, false},
      {"removed across a whole object", [](TDoc& d) { return TInsDelOperation::Removal(d, TStory::Main, Range(1, 0, 2, 0), TTextObjects::Held); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDoc doc;
    // The document receives the pointer before the unique_ptr lets go of it, and the field is not
    // freed here. The text given to it is the name that RangeObjectState prints.
    auto named = [&doc](std::unique_ptr<TField> field, std::u16string_view text) {
      field->text = text;
      doc.AddRangeObject(field.get());
      return field.release()->Handle();
    };
    const THandle a = named(CreateBookmark(u"A"), u"A");
    const THandle p = named(CreateField(kFieldTypePage), u"P");
    const THandle l = named(CreateFieldOfKind(TFieldKind::LockedFragment), u"L");
    const THandle e = named(CreateField(kFieldTypeIndexEntry), u"E");
    // A spans all three paragraphs and encloses P and L, while E is empty and stands after A's
    // end. That gives the edits nested, multi-paragraph and zero-length objects to keep in place.
    SetMainText(doc, {{Text(u"ab").Start(a).Text(u"cd").Start(p).Text(u"e").End(p).Text(u"f").Mark()},
                      {Text(u"gh").Start(l).Text(u"ij").End(l).Text(u"k").Mark()},
                      {Text(u"l").End(a).Text(u"mn").Start(e).End(e).Mark()}});
    // The objects were added before the text existed. This makes the refresh read their places
    // from the text, so the edit starts from correct ones.
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
    RefreshFieldList(doc);
    std::unique_ptr<TInsDelOperation> sub = c.edit(doc);
    // Runs 0 and 2 apply the edit and run 1 takes it back, so places are compared after the first
    // run, the undo and the redo.
    for (int run = 0; run < 3; ++run) {
      if (run == 1) sub->Undo();
      else sub->Redo();
      EXPECT_EQ(!doc.Flags().Test(TDocFlag::RangeObjectsStale), c.keptUp) << run;
      const std::string kept = RangeObjectState(doc);
      // Forces the next call to read everything from the text. That fresh state is the yardstick
      // for the places kept up by the edit.
      doc.Flags().Set(TDocFlag::RangeObjectsStale);
      EXPECT_EQ(kept, RangeObjectState(doc)) << run;
    }
  }
}

TEST(InsDelOperation, RemovalsUndoToTheSameTextAndFormats) {
  struct TCase {
    const char* name;
    std::vector<TAlignedPar> pars;
    // The end is exclusive and format tokens do not count as characters: 0.1 to 0.4 in "abcdef"
    // removes "bcd". A range over whole trailing paragraphs ends at character 0 of the paragraph
    // number one past the last.
    TTextRange range;
    const char* removed;  // the document after the removal
  };
  // Formats in force at the end of the cut must reach the text that stays. Removing "abc" in the
  // second case leaves "d" behind both the bold and the italic token. When a cut joins paragraphs,
  // the last one's mark survives, so "o" and "ree" end up with alignment 3, that of the third
  // paragraph.
  const std::vector<TCase> cases = {
      {"inside a paragraph, formats kept after the cut",
       {{Text(u"ab").Token(cpBold, 1).Text(u"cd").Token(cpBold, 0).Text(u"ef").Mark()}},
       Range(0, 1, 0, 4),
       "0|aef<mark>\n"},
      {"from character 0 over a format change",
       {{TContentBuilder().Token(cpBold, 1).Text(u"ab").Token(cpItalic, 1).Text(u"cd").Mark()}},
       Range(0, 0, 0, 3),
       "0|<2:1><3:1>d<mark>\n"},
      {"across paragraphs with their formats",
       {{Text(u"one").Mark(), 1}, {Text(u"two").Mark(), 2}, {TContentBuilder().Token(cpSize, 30).Text(u"three").Mark(), 3}},
       Range(0, 1, 2, 2),
       "0|o<1:30>ree<mark> {5=3}\n"},
      {"a whole paragraph with its mark",
       {{Text(u"one").Mark(), 1}, {Text(u"two").Mark(), 2}},
       Range(0, 0, 1, 0),
       "0|two<mark> {5=2}\n"},
      {"whole trailing paragraphs up to the end of the document",
       {{Text(u"keep").Mark()}, {Text(u"a").Mark(), 2}, {Text(u"b").Mark(), 2}, {Text(u"c").Mark(), 1}},
       Range(1, 0, 4, 0),
       "0|keep<mark>\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDoc doc;
    SetMainText(doc, c.pars);
    TTextRange range = c.range;
    auto sub = TInsDelOperation::Removal(doc, TStory::Main, range, TTextObjects::None);
    ExpectToggles(doc, *sub, c.removed);
    // The main text is the document's whole content here, so its own count must follow the total
    // through removals and undos.
    EXPECT_EQ(doc.StoryParCount(TStory::Main), doc.ParCount());
  }
}

TEST(InsDelOperation, TrailingParagraphsWriteEachFormatOnlyWhenItChanges) {
  TDoc doc;
  SetMainText(doc, {{Text(u"keep").Mark()}, {Text(u"a").Mark(), 2}, {Text(u"b").Mark(), 2}, {Text(u"c").Mark(), 1}});
  auto sub = TInsDelOperation::Removal(doc, TStory::Main, Range(1, 0, 4, 0), TTextObjects::None);
  sub->Redo();
  TFormattedText parsed;
  ASSERT_EQ(ParseFormattedText(sub->Text(), parsed), TFormattedTextError::None);
  // After Redo the sub-operation holds the removed text, which parses into a, b and c. The first
  // is written with its format and c again because its alignment changes from 2 to 1; b can do
  // without.
  ASSERT_EQ(parsed.paragraphs.size(), 3u);
  EXPECT_TRUE(parsed.paragraphs[0].format);
  EXPECT_FALSE(parsed.paragraphs[1].format);  // b repeats a's format
  EXPECT_TRUE(parsed.paragraphs[2].format);
  sub->Undo();
}

TEST(InsDelOperation, InsertionsSplitAndJoinParagraphs) {
  TDoc doc;
  SetMainText(doc, {{Text(u"abc").Mark(), 1}});
  // "X", a paragraph end with format 2, "Y": the paragraph splits after "aX".
  TMemory text;
  text.AppendText(u"X");
  AppendContentToken(text, ttSpecialChar, scParagraphMark);
  TParFormat format = DefaultParFormat();
  SetParProp(format, ppAlignment, 2);
  AppendParagraphEnd(text, format);
  text.AppendText(u"Y");
  auto sub = TInsDelOperation::Insertion(doc, TStory::Main, 0, 1, text, TTextObjects::None);
  // The inserted paragraph end closes the first half, so "aX" takes the new format 2, while "Ybc"
  // keeps the original mark and with it format 1.
  ExpectToggles(doc, *sub, "0|aX<mark> {5=2}\n0|Ybc<mark> {5=1}\n");
  sub->Redo();
  // After a run the position is behind the inserted text, here after "Y" in the second paragraph.
  // After the undo it is back at character 1, where the text went in.
  EXPECT_EQ(sub->PositionAfter().paragraph, 1);
  EXPECT_EQ(sub->PositionAfter().character, 1);
  sub->Undo();
  EXPECT_EQ(sub->PositionAfter().character, 1);

  // Text that ends with a paragraph end: undoing joins the paragraphs with the format they had.
  TMemory ending;
  ending.AppendText(u"Z");
  AppendContentToken(ending, ttSpecialChar, scParagraphMark);
  AppendParagraphEnd(ending, format);
  auto split = TInsDelOperation::Insertion(doc, TStory::Main, 0, 2, ending, TTextObjects::None);
  ExpectToggles(doc, *split, "0|abZ<mark> {5=2}\n0|c<mark> {5=1}\n");
  split->Redo();
  // The text ends with a paragraph end, so the position after it is the start of the remaining "c"
  // and not the end of "abZ".
  EXPECT_EQ(split->PositionAfter().character, 0);
  split->Undo();

  // Appending whole paragraphs after the last one.
  TMemory whole;
  whole.AppendText(u"new");
  AppendContentToken(whole, ttSpecialChar, scParagraphMark);
  whole.AppendWord(kParagraphEndUnit);  // takes the format of the paragraph before
  // The paragraph number equals the count, one past the last, with character 0: this is how text
  // is added behind the document's final paragraph. The end unit has no format, so "new" takes
  // alignment 1 from "abc".
  auto append = TInsDelOperation::Insertion(doc, TStory::Main, doc.ParCount(), 0, whole, TTextObjects::None);
  ExpectToggles(doc, *append, "0|abc<mark> {5=1}\n0|new<mark> {5=1}\n");
}

TEST(InsDelOperation, LongParagraphsSplitNearTheirStart) {
  TDoc doc;
  const std::u16string longText(300, u'x');
  SetMainText(doc, {{Text(longText).Mark()}});
  TMemory text;
  AppendContentToken(text, ttSpecialChar, scParagraphMark);
  AppendParagraphEnd(text, DefaultParFormat());
  // The cut at character 2 leaves 298 of the 300 characters behind it, so nearly the whole text
  // belongs to the second paragraph, and the undo has to join it again.
  auto sub = TInsDelOperation::Insertion(doc, TStory::Main, 0, 2, text, TTextObjects::None);
  ExpectToggles(doc, *sub, "0|xx<mark>\n0|" + std::string(298, 'x') + "<mark>\n");
}

TEST(InsDelOperation, BoundaryMarksStayWhereTheyWere) {
  TDoc doc;
  auto* bookmark = new TField(TFieldKind::Bookmark);
  doc.AddRangeObject(bookmark);
  SetMainText(doc, {{Text(u"a").Start(bookmark->Handle()).Text(u"b").End(bookmark->Handle()).Mark()}});
  const std::string original = DumpDocument(doc);
  TMemory text;
  text.AppendText(u"XY");
  auto sub = TInsDelOperation::Insertion(doc, TStory::Main, 0, 1, text, TTextObjects::None);
  sub->Redo();
  const std::string h = std::to_string(bookmark->Handle());
  // Code 28 is a start mark and 29 an end mark, each with the object's handle. Text inserted at a
  // start mark's position goes behind the mark, so "XY" becomes part of the bookmark.
  EXPECT_EQ(DumpDocument(doc), "0|a<28:" + h + ">XYb<29:" + h + "><mark>\n");
  sub->Undo();
  EXPECT_EQ(DumpDocument(doc), original);
  EXPECT_EQ(doc.RangeObjects().size(), 1u);
}

TEST(InsDelOperation, MarksBeforeARemovedRangeGoWithIt) {
  TDoc doc;
  auto* bookmark = new TField(TFieldKind::Bookmark);
  doc.AddRangeObject(bookmark);
  const std::string h = std::to_string(bookmark->Handle());
  SetMainText(doc, {{Text(u"a").Start(bookmark->Handle()).Text(u"bc").End(bookmark->Handle()).Mark()}});
  // The range covers just "bc", yet the start mark in front of "b" has to go as well. If it
  // stayed, the text would hold a start without an end.
  auto sub = TInsDelOperation::Removal(doc, TStory::Main, Range(0, 1, 0, 3), TTextObjects::None);
  ExpectToggles(doc, *sub, "0|a<mark>\n");
}

TEST(InsDelOperation, ObjectsMoveWithTheirTextAndAreFreedOnce) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  auto* shape = new TShape;
  doc.AddShape(shape);
  auto* field = new TField(TFieldKind::Bookmark);
  doc.AddRangeObject(field);
  auto* row = new TTableRow;
  doc.AddTableRow(row);
  auto* floating = new TShape;
  doc.AddShape(floating);
  // A floating shape has no token of its own in the text. The anchor field stands there and names
  // the shape by handle, so removing the anchor's marks has to take the shape out too.
  auto* anchor = new TField(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(floating->Handle());
  doc.AddRangeObject(anchor);
  // The handles are copied now because the objects are freed further down, where the pointers can
  // no longer be used to ask for them.
  const THandle handles[] = {shape->Handle(), field->Handle(), row->Handle(), floating->Handle(), anchor->Handle()};
  SetMainText(doc, {{Text(u"x")
                         .Token(ttShape, static_cast<int32_t>(shape->Handle()))
                         .Start(field->Handle())
                         .Text(u"y")
                         .End(field->Handle())
                         .Start(anchor->Handle())
                         .End(anchor->Handle())
                         .Mark()},
                    {TContentBuilder().Text(u"cell").Token(ttRowEnd, static_cast<int32_t>(row->Handle()))},
                    {Text(u"end").Mark()}});
  EXPECT_TRUE(doc.HasFloatingShapes());
  {
    // The range takes the first two paragraphs whole and with them all five objects. They leave
    // the document's lists but stay alive in the sub-operation, which is why IsRemoved can still
    // be asked.
    auto sub = TInsDelOperation::Removal(doc, TStory::Main, Range(0, 0, 2, 0), TTextObjects::Held);
    sub->Redo();
    EXPECT_TRUE(shape->IsRemoved());
    EXPECT_TRUE(floating->IsRemoved());
    EXPECT_TRUE(doc.RangeObjects().empty());
    EXPECT_TRUE(doc.TableRows().empty());
    EXPECT_FALSE(doc.HasFloatingShapes());
    sub->Undo();
    EXPECT_FALSE(shape->IsRemoved());
    EXPECT_EQ(doc.RangeObjects().size(), 2u);
    EXPECT_EQ(doc.TableRows().size(), 1u);
    // The row end must carry the same handle again, so undo brings back the original row and not a
    // copy.
    EXPECT_EQ(doc.Par(1).GetEndObject(ttRowEnd), row->Handle());
  }
  // The sub-operation was dropped after an undo, when the text and its objects belonged to the
  // document again, so dropping it must not free them. The two registries are both asked because
  // the list mixes shapes and fields.
  for (THandle h : {handles[0], handles[1], handles[3], handles[4]})
    EXPECT_TRUE(ShapeHandles().IsLive(h) || FieldHandles().IsLive(h));  // the text is in the document
  {
    auto sub = TInsDelOperation::Removal(doc, TStory::Main, Range(0, 0, 2, 0), TTextObjects::Held);
    sub->Redo();
  }  // dropped while the text is outside: its objects go with it
  EXPECT_FALSE(ShapeHandles().IsLive(handles[0]));
  EXPECT_FALSE(FieldHandles().IsLive(handles[1]));
  EXPECT_FALSE(TableRowHandles().IsLive(handles[2]));
  EXPECT_FALSE(ShapeHandles().IsLive(handles[3]));
  EXPECT_FALSE(FieldHandles().IsLive(handles[4]));
  EXPECT_EQ(doc.Shapes().size(), 0u);
}

TEST(InsDelOperation, SectionBreaksReapplyTheZoomModeAndRepaginateTheirSection) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  auto* wide = new TSection(doc);
  wide->SetDefaults();
  // Double width makes the zoom tell which section is in force: in integer arithmetic 78000 / 1632
  // gives 47 for the wide page and 78000 / 816 gives 95 for the normal one.
  wide->pageSettings.pageWidth = 2 * 12240;
  doc.AddSectionFront(wide);
  SetMainText(doc, {{Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(wide->Handle()))}, {Text(u"b").Mark()}});
  doc.View().SetZoomMode(TZoomMode::PageWidth);
  EXPECT_EQ(doc.View().Zoom(), (800 - 20) * 100 / 1632);
  shown.layout.PlaceOnPage(doc, 0, 2);
  shown.layout.PlaceOnPage(doc, 1, 3);
  // Kept for the check at the end, when the section is freed and wide must not be read any more.
  const THandle section = wide->Handle();
  {
    // The range holds nothing but the section break. Without it "a" joins "b" and falls under the
    // remaining section.
    auto sub = TInsDelOperation::Removal(doc, TStory::Main, Range(0, 1, 1, 0), TTextObjects::Held);
    sub->Redo();
    EXPECT_EQ(DumpDocument(doc), "0|ab<mark>\n");
    EXPECT_EQ(doc.Sections().size(), 1u);
    EXPECT_EQ(doc.View().Zoom(), (800 - 20) * 100 / 816);
    // Paragraph 0 stands on page 2, and repagination is expected to begin one page earlier.
    EXPECT_EQ(doc.CurrentPostActions().firstPageToRepaginate, 1);
    doc.CurrentPostActions().Reset();
    sub->Undo();
    EXPECT_EQ(doc.Sections().size(), 2u);
    // Compared by address: undo has to return the very section that was taken out.
    EXPECT_EQ(&doc.SectionOfPar(0), wide);
    EXPECT_EQ(doc.View().Zoom(), (800 - 20) * 100 / 1632);
    // Leaves the break outside the document when the scope closes, so the sub-operation still
    // holds the section and frees it.
    sub->Redo();
  }
  EXPECT_FALSE(SectionHandles().IsLive(section));
}

TEST(InsDelFieldOperation, MarksHonourTheirSkipCounts) {
  TDoc doc;
  auto* other = new TField(TFieldKind::Bookmark);
  doc.AddRangeObject(other);
  SetMainText(doc, {{Text(u"a").Start(other->Handle()).Text(u"bc").End(other->Handle()).Mark()}});
  const std::string g = std::to_string(other->Handle());
  struct TCase {
    // The number of marks already at the start position that the new mark passes over: 0 puts it
    // before the other bookmark's start, 1 behind it.
    int32_t startSkip;
    const char* startMarks;  // %g: the other bookmark, %f: the new one
  };
  for (const TCase& c : {TCase{0, "<28:f><28:g>"}, TCase{1, "<28:g><28:f>"}}) {
    auto* field = new TField(TFieldKind::Bookmark);
    const std::string f = std::to_string(field->Handle());
    auto sub = std::make_unique<TInsDelFieldOperation>(doc, false, field);
    sub->startPar = 0;
    sub->startChar = 1;
    sub->startSkip = c.startSkip;
    sub->endPar = 0;
    sub->endChar = 2;
    std::string marks = c.startMarks;
    // Handles are written in decimal digits, so filling in the first one cannot add a letter that
    // the next search would find.
    marks.replace(marks.find('f'), 1, f);
    marks.replace(marks.find('g'), 1, g);
    ExpectToggles(doc, *sub, "0|a" + marks + "b<29:" + f + ">c<29:" + g + "><mark>\n");
    sub->Redo();
    EXPECT_EQ(doc.RangeObjects().size(), 2u);
    sub->Undo();
    EXPECT_EQ(doc.RangeObjects().size(), 1u);
    // Running and undoing twice must not use up or shift the skip count, or a later redo would put
    // the mark on the other side of its neighbour.
    EXPECT_EQ(sub->startSkip, c.startSkip);
  }  // each field is out of the document when its sub-operation goes, and is freed with it
}

TEST(FastReplaceTextOperation, ExchangesTextAndSpecialCharactersInPlace) {
  TDoc doc;
  SetMainText(doc, {{Text(u"ab").Token(cpBold, 1).Text(u"cd").Mark()}});
  // "XY" replaces "bc" one character at a time. The bold token between them is no character and
  // stays where it is, so "X" comes before it and "Y" after it.
  TFastReplaceTextOperation text(doc, 0, 1, u"XY");
  ExpectToggles(doc, text, "0|aX<2:1>Yd<mark>\n");
  // Character 4 is the paragraph mark behind "abcd". It is exchanged for a line break, and the
  // undo has to bring the mark back.
  TFastReplaceTextOperation2 mark(doc, 0, 4, TBreakCode::LineBreak);
  ExpectToggles(doc, mark, "0|ab<2:1>cd<23:7>\n");
}
