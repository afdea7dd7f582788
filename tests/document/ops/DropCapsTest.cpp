/*
 * Checks formatting, changing and removing drop caps, and typing at their edge. A drop cap is a
 * field around a paragraph's first letters, whose record holds type, lines, distance and height,
 * while size and vertical offset are ordinary character tokens next to it. The tests run an
 * operation with undo and redo, then compare the dump and the record of the field found again in
 * the paragraph.
 */
#include "document/ops/DropCaps.h"

#include <gtest/gtest.h>

#include <regex>

#include "base/FontManager.h"
#include "document/model/FieldList.h"
#include "tests/support/TextDocument.h"

namespace {

// The default font's handle, in the form a font token carries it and the dump prints it.
int32_t Arial() { return static_cast<int32_t>(FontManager().DefaultFont().Handle); }

// Clearing the selection and putting the caret at the start makes the first paragraph the one that
// is formatted, unless a test selects something itself.
struct TDropCapDoc : TTextDoc {
  TDropCapDoc(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {}) : TTextDoc(pars, fields) {
    InstallDropCapOperationMethods();
    doc().Selection().Clear();
    doc().caret = At(0, 0);
  }
  // The dump after the operation (checked through undo and redo) with drop-cap handles as "cap".
  std::string Format(const TDropCapSettings* settings, const std::u16string* font = nullptr) {
    const std::string dump =
        PerformUndoRedo(TOperationKind::FormatDropCaps, TDropCapsArgs{.settings = settings, .fontName = font});
    return WithCapNames(dump);
  }
  // Handles are given out at run time, so an expected dump cannot name them. Only tokens 28 and
  // 29, a field's start and end, are rewritten; a font token with the same number stays as it is.
  std::string WithCapNames(const std::string& dump) {
    std::string out = dump;
    RefreshFieldList(doc());
    for (TField* field : doc().RangeObjects()) {
      if (field->Kind() != TFieldKind::DropCap) continue;
      const std::string handle = std::to_string(field->Handle());
      out = std::regex_replace(out, std::regex("<(28|29):" + handle + ">"), "<$1:cap>");
    }
    return out;
  }
  TField* Cap(int32_t par = 0) {
    RefreshFieldList(doc());
    return DropCapOfPar(doc().Par(par));
  }
};

// Gives up ownership of the field, which the tests pass on to the document's field list. The
// height of 700 is a fixed mark that shows whether an operation has measured the drop cap again.
TField* CapOf(uint8_t lines, int32_t distance = 0) {
  TField* cap = CreateFieldOfKind(TFieldKind::DropCap).release();
  cap->dropCap = TDropCapRecord{.type = 1, .lines = lines, .distance = distance, .height = 700};
  return cap;
}

}  // namespace

TEST(DropCaps, TheFirstLetterGrowsWithTheLinesItSpans) {
  const TDropCapSettings three{.type = 1, .lines = 3, .distance = 0};
  TDropCapDoc d({{TContentBuilder().Token(cpFont, Arial()).Token(cpSize, 24).Text(u"Word text").Mark()}});
  const std::string arial = "<0:" + std::to_string(Arial()) + ">";
  EXPECT_EQ(d.Format(&three), "0|<28:cap>" + arial + "<1:108><20:-6>W<29:cap><1:24><20:0>ord text<mark>\n");
  ASSERT_NE(d.Cap(), nullptr);
  EXPECT_EQ(d.Cap()->dropCap.lines, 3);
  EXPECT_EQ(d.Cap()->dropCap.type, 1);
  // Three lines of 12-point text (276 twips each): the drop cap's line is about as high.
  const int32_t threeHeight = d.Cap()->dropCap.height;
  // Three lines make 828 twips; the bounds of 552 and 1104 leave one line either way, so the test
  // does not hang on exact font metrics.
  EXPECT_GT(threeHeight, 2 * 276);
  EXPECT_LT(threeHeight, 4 * 276);

  // Only the lines change: the character count and the rest of the record stay.
  const TDropCapSettings twoLines{.lines = 2};
  // Type is not given in these settings, and the record keeps its 1. The letter's size falls from
  // 108 to 68, while the text after it stays at 24.
  EXPECT_EQ(d.Format(&twoLines), "0|<28:cap>" + arial + "<1:68><20:-3>W<29:cap><1:24><20:0>ord text<mark>\n");
  ASSERT_NE(d.Cap(), nullptr);
  EXPECT_EQ(d.Cap()->dropCap.lines, 2);
  EXPECT_EQ(d.Cap()->dropCap.type, 1);
  EXPECT_LT(d.Cap()->dropCap.height, threeHeight);
}

TEST(DropCaps, ChangingTheLinesKeepsTheCharactersAndTheOtherSettings) {
  TField* cap = CapOf(2, 144);
  TDropCapDoc d({{TContentBuilder().Token(cpFont, Arial()).Start(cap->Handle()).Text(u"AB").End(cap->Handle()).Text(u"cd").Mark()}},
                {cap});
  const TDropCapSettings fourLines{.lines = 4};
  EXPECT_EQ(d.Format(&fourLines), "0|<28:cap><0:" + std::to_string(Arial()) + "><1:148><20:-9>AB<29:cap><1:24><20:0>cd<mark>\n");
  ASSERT_NE(d.Cap(), nullptr);
  // The field still ends behind "AB": a change of lines must not shrink it to a single letter.
  EXPECT_EQ(FieldRange(d.doc(), *d.Cap()).end.character, 2);
  EXPECT_EQ(d.Cap()->dropCap.lines, 4);
  EXPECT_EQ(d.Cap()->dropCap.distance, 144);
}

TEST(DropCaps, ParagraphsThatCannotHoldOneGetNone) {
  const TDropCapSettings settings{.type = 1, .lines = 3, .distance = 0};
  struct TCase {
    const char* name;
    TParDescription par;
  };
  // Each paragraph rules out a drop cap for one reason, and the operation has to report failure
  // and leave the document untouched.
  const TCase cases[] = {
      {"a leading blank", {Text(u" Word").Mark()}},
      {"a leading tab", {Text(u"\tWord").Mark()}},
      {"an empty paragraph", {TContentBuilder().Mark()}},
      {"a footnote", {Text(u"Word").Mark(), TStory::Footnotes}},
      {"a table cell", {Text(u"Word").Mark(), TStory::Main, true}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDropCapDoc d({c.par});
    const std::string before = DumpDocument(d.doc());
    EXPECT_FALSE(PerformOperation(d.doc(), TOperationKind::FormatDropCaps, TDropCapsArgs{.settings = &settings}));
    EXPECT_EQ(DumpDocument(d.doc()), before);
  }
}

TEST(DropCaps, RemovalGivesTheLettersTheFormattingThatFollows) {
  TField* cap = CapOf(3);
  TDropCapDoc d({{TContentBuilder()
                      .Token(cpSize, 80)
                      .Token(cpVerticalOffset, -6)
                      .Start(cap->Handle())
                      .Text(u"W")
                      .End(cap->Handle())
                      .Token(cpSize, 24)
                      .Token(cpVerticalOffset, 0)
                      .Text(u"ord")
                      .Mark()}},
                {cap});
  // The selection reaches past the drop cap's end, over "Wo". Once "W" takes the 24 and 0 that
  // follow it, the paragraph needs no size or offset tokens at all.
  d.doc().Selection().SetRange(0, 0, 0, 2);
  EXPECT_EQ(d.Format(nullptr), "0|Word<mark>\n");
  EXPECT_EQ(d.Cap(), nullptr);
}

TEST(DropCaps, TypingBeforeItsEndKeepsTheDropCapOverTheNewFirstLetters) {
  TField* cap = CapOf(3);
  TDropCapDoc d({{TContentBuilder()
                      .Token(cpSize, 80)
                      .Start(cap->Handle())
                      .Text(u"W")
                      .End(cap->Handle())
                      .Token(cpSize, 24)
                      .Text(u"ord")
                      .Mark()}},
                {cap});
  auto type = [&](int32_t at, std::u16string text) {
    return d.WithCapNames(
        d.PerformUndoRedo(TOperationKind::TypeText, TTypeTextArgs{.start = At(0, at), .end = At(0, at), .text = text}));
  };
  // The drop cap keeps its length of one letter: "Z" moves in, and "W" moves out and takes the
  // size 24 of the text behind it.
  EXPECT_EQ(type(0, u"Z"), "0|<28:cap><1:80>Z<29:cap><1:24>Word<mark>\n");
  ASSERT_NE(d.Cap(), nullptr);
  EXPECT_EQ(d.Cap()->dropCap.lines, 3);
  // Still the height given by CapOf, so typing has not measured the drop cap again.
  EXPECT_EQ(d.Cap()->dropCap.height, 700);

  // Typing after it leaves it alone.
  EXPECT_EQ(type(3, u"x"), "0|<28:cap><1:80>Z<29:cap><1:24>Woxrd<mark>\n");
}
