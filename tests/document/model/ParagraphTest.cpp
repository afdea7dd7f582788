/*
 * Exercises TPar through its content stream, where text characters stand between tokens for
 * properties, range starts and ends, shapes and breaks. The tests build a stream with
 * TContentBuilder, put it into a paragraph, run an operation such as NormalizeParContent,
 * GetParText or SaveState, and compare the printed stream, character counts, flags or text. Range
 * marks and shape tokens carry object handles, so the objects have to outlive the work done on the
 * stream. The symbol font query and the handle reporter are shared by all paragraphs, so the tests
 * that set them reset them at the end.
 */
#include "document/model/Paragraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/ContentBuilder.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LayoutServices.h"
#include "document/model/Shape.h"

namespace {

// Objects the content of these tests refers to.
struct TObjects {
  TField bookmark{TFieldKind::Bookmark};
  TField field{TFieldKind::Field, 33};
  TField indexEntry{TFieldKind::Field, kFieldTypeIndexEntry};
  TField symbol{TFieldKind::Field, kFieldTypeSymbol};
  TField noteText{TFieldKind::NoteText};
  TField noteReference{TFieldKind::NoteReference};
  TField dropCap{TFieldKind::DropCap};
  TField anchor{TFieldKind::ShapeAnchor};
  TShape picture;
  TShape rule;
  TShape floating;
  TObjects() {
    // This property alone makes normalisation report pfHorizontalRule; the plain picture, placed
    // with the same ttShape token, gives pfInlineShape.
    rule.Props().SetProp(kShapePropFHorizRule, 1);
    // Links the anchor to its shape by handle, so that normalisation can get from the range start
    // in the text to the floating shape. It is done in the constructor body because floating is
    // declared after anchor and exists only by then.
    anchor.SetAnchoredShape(floating.Handle());
  }
};

// The table is built on the first call, so it is ready when kSymbolFont registers its font during
// static initialisation.
THandleTable<int>& Fonts() {
  static THandleTable<int> fonts(THandleKind::Font);
  return fonts;
}
int g_symbolFontRecord = 0;
const THandle kSymbolFont = Fonts().Register(&g_symbolFontRecord);

// Returns a paragraph made for the document but not yet in its list of paragraphs; the caller owns
// it and may hand it over with InsertPar.
std::unique_ptr<TPar> Par(TDoc& doc, const TContentBuilder& content) {
  std::unique_ptr<TPar> par = NewPar(doc);
  content.Into(*par);
  return par;
}

}  // namespace

TEST(Paragraph, NormalizationGivesCanonicalStreams) {
  // Declared before the document, so it is destroyed after it and the handles in the streams stay
  // valid throughout the test.
  TObjects o;
  TDoc doc;
  const int32_t bookmark = static_cast<int32_t>(o.bookmark.Handle());
  const int32_t field = static_cast<int32_t>(o.field.Handle());
  const int32_t xe = static_cast<int32_t>(o.indexEntry.Handle());
  const int32_t noteText = static_cast<int32_t>(o.noteText.Handle());
  const int32_t noteRef = static_cast<int32_t>(o.noteReference.Handle());
  // Prints a range start as DescribeContent does, as token 28 with the object's handle; 29 is a
  // range end. Handles are given out at run time, so the expected strings have to be put together
  // here.
  auto s = [](int32_t h) { return "<28:" + std::to_string(h) + ">"; };
  auto e = [](int32_t h) { return "<29:" + std::to_string(h) + ">"; };
  struct Case {
    const char* name;
    TContentBuilder content;
    std::string expected;
    int32_t count;
  };
  // The count covers text characters and the paragraph mark, not property tokens or range marks: a
  // field start, "x" and the mark give 2. In the expected strings 1, 2, 3 and 15 are size, bold,
  // italic and colour. A property token stays if it changes the value in force at the next
  // character, so bold on, "a", bold off, bold on, "b" becomes <2:1>ab. Without a mark, the single
  // "a" of the last case keeps the token behind it.
  const Case cases[] = {
      {"cancelling bold tokens", TContentBuilder().Token(cpBold, 1).Token(cpBold, 0).Text(u"ab").Mark(), "ab<mark>", 3},
      {"repeated value", TContentBuilder().Token(cpBold, 1).Text(u"a").Token(cpBold, 1).Text(u"b"), "<2:1>ab", 2},
      {"field start before properties", TContentBuilder().Token(cpItalic, 1).Start(field).Text(u"x").Mark(),
       s(field) + "<3:1>x<mark>", 2},
      {"trailing properties", TContentBuilder().Text(u"ab").Mark().Token(cpBold, 1).Token(cpItalic, 1), "ab<mark>", 3},
      {"undone change within a segment", TContentBuilder().Token(cpBold, 1).Text(u"a").Token(cpBold, 0).Token(cpBold, 1).Text(u"b").Mark(),
       "<2:1>ab<mark>", 3},
      {"later token of a slot wins", TContentBuilder().Token(cpSize, 30).Token(cpColor, 5).Token(cpSize, 40).Text(u"a").Mark(),
       "<15:5><1:40>a<mark>", 2},
      {"default value dropped", TContentBuilder().Token(cpSize, 24).Token(cpScale, 100).Text(u"a").Mark(), "a<mark>", 2},
      {"mark moves past several properties",
       TContentBuilder().Text(u"a").Token(cpItalic, 1).Token(cpBold, 1).End(field).Text(u"b").Mark(),
       "a" + e(field) + "<3:1><2:1>b<mark>", 3},
      {"note reference inside a bookmark start", TContentBuilder().Start(bookmark).Start(noteRef).Text(u"1").Mark(),
       s(noteRef) + s(bookmark) + "1<mark>", 2},
      {"note text after a bookmark end", TContentBuilder().Text(u"a").End(bookmark).Start(noteText).Text(u"b").Mark(),
       "a" + s(noteText) + e(bookmark) + "b<mark>", 3},
      {"other ends go before a note's end", TContentBuilder().Text(u"a").End(noteRef).End(field).Mark(),
       "a" + e(field) + e(noteRef) + "<mark>", 2},
      {"index entry end goes before other marks", TContentBuilder().Text(u"a").Start(bookmark).End(xe).Mark(),
       "a" + e(xe) + s(bookmark) + "<mark>", 2},
      {"index entry end stays after its own start", TContentBuilder().Text(u"a").Start(xe).End(xe).Mark(),
       "a" + s(xe) + e(xe) + "<mark>", 2},
      {"marks not reordered otherwise", TContentBuilder().Text(u"a").Start(bookmark).Start(field).Mark(),
       "a" + s(bookmark) + s(field) + "<mark>", 2},
      {"short content keeps trailing tokens", TContentBuilder().Text(u"a").Token(cpBold, 1), "a<2:1>", 1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPar> par = Par(doc, c.content);
    NormalizeParContent(*par);
    EXPECT_EQ(DescribeContent(par->Content()), c.expected) << c.name;
    EXPECT_EQ(par->CharCount(), c.count) << c.name;
    EXPECT_TRUE(par->HasFlag(pfNormalized)) << c.name;
  }
}

TEST(Paragraph, NormalizationSetsContentFlags) {
  TObjects o;
  TDoc doc;
  // Normalisation learns from this query whether a cpFont value names a symbol font.
  SetSymbolFontQuery([](THandle font) { return font == kSymbolFont; });
  // Registers the same record a second time. The query compares handles, so the two font cases
  // differ in nothing but the handle.
  const int32_t otherFont = static_cast<int32_t>(Fonts().Register(&g_symbolFontRecord));
  auto h = [](const auto& object) { return static_cast<int32_t>(object.Handle()); };
  struct Case {
    const char* name;
    TContentBuilder content;
    uint16_t flags;
  };
  // Each case isolates one flag. A floating shape shows up through its empty anchor range and sets
  // pfShapeAnchor, not pfInlineShape. A drop cap counts when its range opens the paragraph; with
  // one "a" before it the flag stays off.
  const Case cases[] = {
      {"plain", TContentBuilder().Text(u"a").Mark(), 0},
      {"symbol font", TContentBuilder().Token(cpFont, static_cast<int32_t>(kSymbolFont)).Text(u"a").Mark(), pfSymbolText},
      {"other font", TContentBuilder().Token(cpFont, otherFont).Text(u"a").Mark(), 0},
      {"SYMBOL field", TContentBuilder().Start(h(o.symbol)).Text(u"a").End(h(o.symbol)).Mark(), pfSymbolText},
      {"vertical offset", TContentBuilder().Token(cpVerticalOffset, 3).Text(u"a").Mark(), pfVerticalOffset},
      {"inline shape", TContentBuilder().Token(ttShape, h(o.picture)).Mark(), pfInlineShape},
      {"horizontal rule", TContentBuilder().Token(ttShape, h(o.rule)).Mark(), pfHorizontalRule},
      {"floating shape anchor", TContentBuilder().Text(u"ab").Start(h(o.anchor)).End(h(o.anchor)).Mark(), pfShapeAnchor},
      {"drop cap at the start", TContentBuilder().Start(h(o.dropCap)).Text(u"W").End(h(o.dropCap)).Text(u"ord").Mark(),
       pfDropCap},
      {"drop cap later", TContentBuilder().Text(u"a").Start(h(o.dropCap)).Text(u"W").End(h(o.dropCap)).Mark(), 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TPar> par = Par(doc, c.content);
    // Starts from wrong flags on purpose: the old pfInlineShape must go where the content has no
    // inline shape, while pfListLabel and pfWrapsAround do not come from the content and must
    // survive.
    par->SetFlags(pfWordListValid | pfListLabel | pfWrapsAround | pfInlineShape);
    NormalizeParContent(*par);
    EXPECT_EQ(par->Flags() & kNormalizationFlags, c.flags) << c.name;
    EXPECT_EQ(par->Flags() & (pfListLabel | pfWrapsAround), pfListLabel | pfWrapsAround) << c.name << ": other bits kept";
  }
  // The query outlives this test unless it is taken out again.
  SetSymbolFontQuery(nullptr);

  // Normalisation records where shapes stand.
  std::unique_ptr<TPar> par = Par(doc, TContentBuilder()
                                           .Text(u"ab")
                                           .Token(ttShape, h(o.picture))
                                           .Text(u"c")
                                           .Start(h(o.anchor))
                                           .End(h(o.anchor))
                                           .Mark());
  // Puts in ten made-up positions to show that normalising discards them, since they were measured
  // for the earlier content.
  par->ScreenPositions().assign(10, 1);
  NormalizeParContent(*par);
  EXPECT_EQ(o.picture.AnchorPar(), par.get());
  // Characters count from 0: "a" is 0, "b" 1, the picture 2 and "c" 3. The anchor range takes no
  // character itself, so the floating shape gets 4, the index of the mark that follows.
  EXPECT_EQ(o.picture.AnchorChar(), 2);
  ASSERT_EQ(par->AnchoredShapes().size(), 1u);
  EXPECT_EQ(par->AnchoredShapes()[0], &o.floating);
  EXPECT_EQ(o.floating.AnchorPar(), par.get());
  EXPECT_EQ(o.floating.AnchorChar(), 4);
  EXPECT_EQ(o.floating.AnchorObject(), &o.anchor);
  EXPECT_TRUE(par->ScreenPositions().empty());

  // A normalised paragraph is left alone until its content changes.
  par->AppendToken(cpBold, 1);
  par->AppendToken(cpItalic, 1);
  const int32_t withTokens = par->Content().Length();
  // Set by hand so that the next call finds the paragraph marked as done and leaves the two tokens
  // behind the mark, which it would otherwise drop.
  par->SetFlags(pfNormalized);
  NormalizeParContent(*par);
  EXPECT_EQ(par->Content().Length(), withTokens);
  // Reporting a change makes the next call do the work again, and the trailing tokens disappear.
  par->ContentChanged(0);
  NormalizeParContent(*par);
  EXPECT_TRUE(DescribeContent(par->Content()).ends_with("<mark>"));
}

TEST(Paragraph, StaleHandlesAreReportedNotFollowed) {
  // Static because the reporter lambda captures nothing and could not reach a local list.
  static std::vector<THandle> reported;
  THandleReporter previous = SetHandleReporter([](THandleKind, THandle handle) { reported.push_back(handle); });
  TDoc doc;
  THandle shape;
  THandle field;
  {
    // Both objects die at the end of this block while their handles live on, which gives the
    // paragraph two stale handles.
    TShape gone;
    TField goneField(TFieldKind::ShapeAnchor);
    shape = gone.Handle();
    field = goneField.Handle();
  }
  std::unique_ptr<TPar> par = Par(doc, TContentBuilder()
                                           .Token(cpBold, 1)
                                           .Start(static_cast<int32_t>(field))
                                           .Token(ttShape, static_cast<int32_t>(shape))
                                           .End(static_cast<int32_t>(field))
                                           .Mark());
  NormalizeParContent(*par);
  // The stale shape token still counts as a character, so the shape and the mark make 2; the range
  // marks around it add nothing.
  EXPECT_EQ(par->CharCount(), 2);
  // An object that cannot be found sets no flag, neither pfInlineShape for the shape nor
  // pfShapeAnchor for the field.
  EXPECT_EQ(par->Flags() & kNormalizationFlags, 0);
  EXPECT_NE(std::find(reported.begin(), reported.end(), shape), reported.end());
  EXPECT_NE(std::find(reported.begin(), reported.end(), field), reported.end());
  SetHandleReporter(previous);
}

TEST(Paragraph, PlainTextAndCharacterAccess) {
  TObjects o;
  TDoc doc;
  // No section is made for this handle; GetSectionBreak must hand back the value stored in the
  // token.
  const THandle section = 0x30000007;
  std::unique_ptr<TPar> par = Par(doc, TContentBuilder()
                                           .Token(cpBold, 1)
                                           .Text(u"ab")
                                           .Token(ttSpecialChar, scTab)
                                           .Start(static_cast<int32_t>(o.field.Handle()))
                                           .Token(cpItalic, 1)
                                           .Token(ttShape, static_cast<int32_t>(o.picture.Handle()))
                                           .End(static_cast<int32_t>(o.field.Handle()))
                                           .Token(ttCellEnd, 0)
                                           .Token(ttSectionBreak, static_cast<int32_t>(section))
                                           .End(static_cast<int32_t>(o.bookmark.Handle())));
  ASSERT_EQ(par->CharCount(), 6);
  {
    TParText text = GetParText(*par);
    // Each break or object turns into one control character: the shape becomes a newline, the cell
    // end 4 and the section break 3. Property tokens and range marks leave no trace.
    EXPECT_EQ(text.Text(), u"ab\t\n\x04\x03");
    EXPECT_EQ(text.Data()[text.Length()], 0);
  }
  struct Case {
    int32_t index;
    char16_t character;
    int32_t offset;
    int32_t endOffset;
  };
  // Offsets are in bytes: a text character takes 2 and a token 9. The bold token fills 0 to 9, so
  // "a" is at 9 to 11, and the tab token at 13 to 22. The field start and the italic token take
  // the next 18 bytes, which puts the shape at 40. An index outside the paragraph reads as
  // character 0, while its offsets are those of the nearest character: the first for -5, the last
  // for 6 and 1000.
  const Case cases[] = {
      {-5, 0, 9, 11}, {0, 'a', 9, 11}, {1, 'b', 11, 13}, {2, 9, 13, 22}, {3, 10, 40, 49},
      {4, 4, 58, 67}, {5, 3, 67, 76}, {6, 0, 67, 76}, {1000, 0, 67, 76},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParChar(*par, c.index), c.character) << c.index;
    EXPECT_EQ(par->CharToOffset(c.index), c.offset) << c.index;
    EXPECT_EQ(par->CharEndOffset(c.index), c.endOffset) << c.index;
  }
  EXPECT_EQ(par->GetSectionBreak(), section);
  // The bookmark end behind the section break is no character, so the break is the last one.
  EXPECT_EQ(par->GetLastChar(), 3);
  EXPECT_EQ(par->GetAnsiChar(2), '\t');
  EXPECT_EQ(par->GetAnsiChar(3), '\n');

  struct LastCase {
    const char* name;
    TContentBuilder content;
    char16_t last;
  };
  // The search for the last character steps back over range ends and property tokens; an empty
  // paragraph gives 0, not an error.
  const LastCase lasts[] = {
      {"trailing range end skipped", TContentBuilder().Text(u"ab").Mark().End(static_cast<int32_t>(o.field.Handle())), 2},
      {"text", TContentBuilder().Text(u"ab"), 'b'},
      {"trailing property token skipped", TContentBuilder().Text(u"ab").Token(cpBold, 1), 'b'},
      {"empty", TContentBuilder(), 0},
      {"only a mark", TContentBuilder().Mark(), 2},
  };
  for (const LastCase& c : lasts) {
    std::unique_ptr<TPar> p = Par(doc, c.content);
    EXPECT_EQ(p->GetLastChar(), c.last) << c.name;
    EXPECT_EQ(p->GetSectionBreak(), kNoHandle) << c.name;
  }
}

TEST(Paragraph, TextBuffersNestAndGoBack) {
  TDoc doc;
  std::unique_ptr<TPar> markOnly = Par(doc, TContentBuilder().Mark());
  std::unique_ptr<TPar> other = Par(doc, TContentBuilder().Text(u"xyz").Mark());
  // The depth is compared with this starting value, so the test does not depend on what the pool
  // held before.
  const int32_t depth = TextPoolDepth();
  {
    TParText a = GetParText(*markOnly);
    EXPECT_EQ(a.Text(), u"\x02");
    {
      TParText b = GetParText(*other);
      // Two texts alive at once need separate buffers, or reading the second paragraph would
      // overwrite the first text.
      EXPECT_NE(a.Data(), b.Data());
      EXPECT_EQ(b.Text(), u"xyz\x02");
      EXPECT_EQ(TextPoolDepth(), depth + 2);
      TParAnsiText c = other->GetAnsiText();
      EXPECT_EQ(c.Text(), "xyz\x02");
      EXPECT_EQ(TextPoolDepth(), depth + 3);
    }
    EXPECT_EQ(a.Text(), u"\x02");  // still intact
    // A move passes the buffer on without taking another. The depth stays one above the start, and
    // the buffer goes back once, when "moved" ends.
    TParText moved = std::move(a);
    EXPECT_EQ(TextPoolDepth(), depth + 1);
  }
  EXPECT_EQ(TextPoolDepth(), depth);

  // The pinned paragraph reads from its dedicated buffer; the give-back still balances.
  PinParText(*other);
  other->EditContent().SetLength(0);  // the pinned text stays what it was when pinned
  {
    TParText pinned = GetParText(*other);
    EXPECT_EQ(pinned.Text(), u"xyz\x02");
    EXPECT_EQ(GetParChar(*other, 1), 'y');
    // A pinned text still adds one to the depth although it reads from the dedicated buffer, so
    // taking and giving back stay in step.
    EXPECT_EQ(TextPoolDepth(), depth + 1);
  }
  EXPECT_EQ(TextPoolDepth(), depth);
  UnpinParText();
  // Once unpinned, the paragraph is read from its content again, which was emptied above.
  EXPECT_EQ(GetParChar(*other, 1), 0);

  TContentBuilder().Text(u"pq").Mark().Into(*other);
  PinParAnsiText(*other);
  TContentBuilder().Text(u"changed").Mark().Into(*other);
  // The 8-bit text has a pin of its own that works the same way: the replaced content stays unseen
  // until UnpinParAnsiText.
  EXPECT_EQ(other->GetAnsiText().Text(), "pq\x02");
  UnpinParAnsiText();
  EXPECT_EQ(other->GetAnsiText().Text(), "changed\x02");
  EXPECT_EQ(TextPoolDepth(), depth);

  // A destroyed paragraph does not stay pinned.
  std::unique_ptr<TPar> temporary = Par(doc, TContentBuilder().Text(u"t").Mark());
  PinParText(*temporary);
  PinParAnsiText(*temporary);
  const TPar* address = temporary.get();
  temporary.reset();
  std::unique_ptr<TPar> successor = Par(doc, TContentBuilder().Text(u"s").Mark());
  // The allocator may or may not reuse the address. If it does, a pin remembered by address alone
  // would give the new paragraph the text "t" of the old one.
  if (successor.get() == address) {
    EXPECT_EQ(GetParText(*successor).Text(), u"s\x02");
  }
  EXPECT_EQ(PinnedTextOf(*successor), nullptr);
}

// A long paragraph laid out page by page is pinned once a page: its text is built again only
// when the paragraph changed in between, in place or not.
TEST(Paragraph, PinnedTextIsKeptForTheUnchangedParagraph) {
  TDoc doc;
  std::unique_ptr<TPar> longPar = Par(doc, TContentBuilder().Text(u"abc").Mark());
  std::unique_ptr<TPar> header = Par(doc, TContentBuilder().Text(u"page 1").Mark());
  PinParText(*longPar);
  // Kept as a pointer, because the later comparison has to show that the same string is still
  // there and not an equal one built anew.
  const std::u16string* kept = PinnedTextOf(*longPar);
  UnpinParText();
  PinParText(*header);  // another paragraph pinned meanwhile
  UnpinParText();
  PinParText(*longPar);
  EXPECT_EQ(PinnedTextOf(*longPar), kept);
  EXPECT_EQ(*PinnedTextOf(*longPar), u"abc\x02");
  UnpinParText();

  // The length stays the same, so a comparison of lengths could not notice this change; the kept
  // text must be dropped all the same.
  longPar->EditContent().Data()[0] = 'x';  // the same length, changed in place
  PinParText(*longPar);
  EXPECT_EQ(*PinnedTextOf(*longPar), u"xbc\x02");
  UnpinParText();
  TContentBuilder().Text(u"new").Mark().Into(*longPar);
  PinParText(*longPar);
  EXPECT_EQ(*PinnedTextOf(*longPar), u"new\x02");
  UnpinParText();
}

TEST(Paragraph, AnsiTextFollowsTheLanguage) {
  TDoc doc;
  // Each language selects the code page for the text after it: 1033 (US English) uses 1252, 0x0408
  // (Greek) 1253 and 0x0419 (Russian) 1251. The second alpha stands in Russian text, whose code
  // page lacks it, and becomes "?". The shape gives one newline, which makes that alpha character
  // 10, the mark 11, and 12 the first index past the end.
  std::unique_ptr<TPar> par = Par(doc, TContentBuilder()
                                           .Token(cpLanguage, 1033)
                                           .Text(u"caf\u00E9 ")
                                           .Token(cpLanguage, 0x0408)
                                           .Text(u"\u03B1\u03B2\u03B3")
                                           .Token(ttShape, 0x50000009)
                                           .Token(cpLanguage, 0x0419)
                                           .Text(u"\u0416\u03B1")
                                           .Mark());
  TParAnsiText text = par->GetAnsiText();
  EXPECT_EQ(text.Text(), std::string("caf\xE9 \xE1\xE2\xE3\n\xC6?\x02"));
  EXPECT_EQ(par->GetAnsiChar(3), '\xE9');
  EXPECT_EQ(par->GetAnsiChar(5), '\xE1');
  EXPECT_EQ(par->GetAnsiChar(10), '?');
  EXPECT_EQ(par->GetAnsiChar(12), 0);
}

TEST(Paragraph, OutsideContentIsCheckedAndSanitised) {
  TDoc doc;
  std::unique_ptr<TPar> par = Par(doc, TContentBuilder().Text(u"keep").Mark());
  TContentBuilder bad;
  // 12 is not a shape handle, so the content is refused as a whole: not even the valid "x" before
  // it reaches the paragraph.
  bad.Text(u"x").Token(ttShape, 12);
  EXPECT_EQ(par->SetOutsideContent(bad.Memory().Data(), bad.Memory().Length()), TParContentError::WrongHandleKind);
  EXPECT_EQ(DescribeContent(par->Content()), "keep<mark>");
  EXPECT_EQ(par->CharCount(), 5);

  TContentBuilder good;
  good.Text(u"a\x0001" u"b").Mark();
  // Set beforehand to show that accepting new content clears it, so the paragraph will be
  // normalised again.
  par->SetFlags(pfNormalized);
  ASSERT_EQ(par->SetOutsideContent(good.Memory().Data(), good.Memory().Length()), TParContentError::None);
  EXPECT_EQ(DescribeContent(par->Content()), "a\\u65533b<mark>");
  EXPECT_EQ(par->CharCount(), 4);
  EXPECT_FALSE(par->HasFlag(pfNormalized));
  EXPECT_EQ(par->GetLastChar(), 2);

  // Appended text is cleaned in the same way. It goes behind the mark, at index 3, so the
  // replacement character has index 4 and "c" index 5.
  par->AppendText(u"\x001E" u"c");
  EXPECT_EQ(par->CharCount(), 6);
  EXPECT_EQ(GetParChar(*par, 4), 0xFFFD);
}

TEST(Paragraph, SaveAndRestoreState) {
  TDoc doc;
  std::unique_ptr<TPar> par = Par(doc, TContentBuilder().Text(u"before").Mark());
  TLine* line = doc.Layout().NewLine();
  line->CharCount = 7;
  par->Lines().push_back(line);
  par->SetFlags(pfLinesValid | pfVerticalOffset);

  TParState state;
  // Saving moves the lines into the state instead of copying them, so the paragraph is left
  // without lines and without pfLinesValid.
  par->SaveState(state);
  EXPECT_FALSE(par->HasFlag(pfLinesValid));
  EXPECT_TRUE(par->Lines().empty());
  ASSERT_EQ(state.lines.size(), 1u);

  TContentBuilder().Text(u"after!!").Mark().Into(*par);
  // Gives the paragraph a line that does not belong to the saved state; restoring must leave the
  // saved one alone in the list.
  par->Lines().push_back(doc.Layout().NewLine());
  par->RestoreState(state);
  EXPECT_EQ(DescribeContent(par->Content()), "before<mark>");
  EXPECT_EQ(par->CharCount(), 7);
  EXPECT_EQ(par->Flags(), pfLinesValid | pfVerticalOffset);
  ASSERT_EQ(par->Lines().size(), 1u);
  EXPECT_EQ(par->Lines()[0], line);
  // Restoring moves everything back and empties the state, so one saved state serves for one
  // restore.
  EXPECT_EQ(state.content.Length(), 0);
  EXPECT_TRUE(state.lines.empty());
}

TEST(Paragraph, IndexInTheDocumentAndListLabel) {
  TDoc doc;
  for (int i = 0; i < 3; ++i) doc.InsertPar(i, Par(doc, TContentBuilder().Mark()));
  TPar& last = doc.Par(2);
  EXPECT_EQ(last.GetIndex(), 2);
  // Removing hands the paragraph back to the caller. Those behind it move up by one, so the last
  // goes from 2 to 1, and the removed one has index -1.
  std::unique_ptr<TPar> first = doc.RemovePar(0);
  EXPECT_EQ(last.GetIndex(), 1);
  EXPECT_EQ(first->GetIndex(), -1);

  // The paragraph takes over its label and flags it with pfListLabel. The label belongs to no
  // document list, hence its index of -1.
  first->SetListLabel(NewPar(doc));
  ASSERT_NE(first->ListLabel(), nullptr);
  EXPECT_TRUE(first->ListLabel()->HasFlag(pfListLabel));
  EXPECT_EQ(first->ListLabel()->GetIndex(), -1);
}
